#include "shared/DatabaseCheckWait.h"

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace DatabaseCheckWait {

namespace {
// How often the wait looks at the hold, the check's progress and the
// program's end: the check hands its answer over on the window's thread, so
// nothing tells the wait itself.
constexpr int kLookMs = 50;

QString sameFileKey(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}
} // namespace

int Percent()
{
    int done = 0, total = 0;
    LogDatabase::HoldProgress(done, total);
    if (total <= 0)
        return -1;
    return int(qBound(qint64(0), qint64(done) * 100 / total, qint64(100)));
}

Outcome Wait(const QString &path, const Watch &watch)
{
    if (path.isEmpty() || !LogDatabase::WritesHeld(path))
        return Outcome::Free;
    const auto ending = [&watch] { return watch.ending && watch.ending(); };
    int shown = Percent();
    if (watch.progress)
        watch.progress(shown);
    if (ending())
        return Outcome::Ending;
    {
        QEventLoop loop;
        QTimer look;
        look.setInterval(kLookMs);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (!LogDatabase::WritesHeld(path) || ending()) {
                loop.quit();
                return;
            }
            const int now = Percent();
            if (now != shown) {
                shown = now;
                if (watch.progress)
                    watch.progress(now);
            }
        });
        look.start();
        loop.exec();
    }
    // Still held: the loop was ended from outside, by the end of the program.
    if (ending() || LogDatabase::WritesHeld(path))
        return Outcome::Ending;
    // What the write relies on is asked again: the check's answer may have
    // let go of the file meanwhile.
    if (AppGlobals::DatabasePath.isEmpty() || sameFileKey(AppGlobals::DatabasePath) != sameFileKey(path))
        return Outcome::LetGo;
    return Outcome::Free;
}

} // namespace DatabaseCheckWait
