#include "shared/DatabaseCheckWait.h"

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace DatabaseCheckWait {

namespace {
// How often the wait looks at the hold, the check's progress and the
// program's end: the check hands its answer over on the window's thread, so
// nothing tells the wait itself.
constexpr int kLookMs = 50;

// Why the program let go of the file on the check's answer: empty for a
// file found damaged.
QString g_letGoCause;
// The check is held off by another program (SetHeldElsewhere).
bool g_heldElsewhere = false;

QString sameFileKey(const QString &path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

// The twin of text in the table; a text without one is a fault of the
// program's own, said in the text itself rather than passed over.
template <size_t N>
int twinOf(const TextTwin (&table)[N], int text)
{
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [text](const TextTwin &t) { return t.text == text; });
    return it == std::end(table) ? 0 : it->twin;
}
} // namespace

void SetHeldElsewhere(bool held)
{
    g_heldElsewhere = held;
    if (held) {
        // Tried again, the check begins at its first page.
        int done = 0, total = 0;
        LogDatabase::HoldProgress(done, total);
        LogDatabase::ReportHoldProgress(0, total);
    }
}

State Now()
{
    State s;
    int done = 0, total = 0;
    LogDatabase::HoldProgress(done, total);
    s.heldElsewhere = g_heldElsewhere && done == 0;
    if (total > 0)
        s.percent = int(qBound(qint64(0), qint64(done) * 100 / total, qint64(100)));
    return s;
}

QString Words(int waitText, const State &state, const QString &path)
{
    if (state.heldElsewhere) {
        const int twin = twinOf(kWaitTexts, waitText);
        return twin ? modMain::LoadResText(twin, {path})
                    : QStringLiteral("[%1: no words for another program's hold]").arg(waitText);
    }
    return modMain::LoadResText(waitText, {QString::number(qMax(0, state.percent))});
}

void SetLetGoCause(const QString &unreadableCause)
{
    g_letGoCause = unreadableCause;
}

QString LetGoWords(int letGoText, const QString &path)
{
    if (g_letGoCause.isEmpty())
        return modMain::LoadResText(letGoText, {path});
    const int twin = twinOf(kLetGoTexts, letGoText);
    return twin ? modMain::LoadResText(twin, {path, g_letGoCause})
                : QStringLiteral("[%1: no words for a file not read]").arg(letGoText);
}

Outcome Wait(const QString &path, const Watch &watch)
{
    if (path.isEmpty() || !LogDatabase::WritesHeld(path))
        return Outcome::Free;
    const auto ending = [&watch] { return watch.ending && watch.ending(); };
    State shown = Now();
    if (watch.changed)
        watch.changed(shown);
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
            const State now = Now();
            if (!(now == shown)) {
                shown = now;
                if (watch.changed)
                    watch.changed(now);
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

Outcome OpenForWriting(LogDatabase &db, const QString &was,
                       const std::function<Outcome(const QString &)> &wait)
{
    db.close();
    // The program let go of the file the operation read, or has another
    // one, or none, now: what was read from it is not written anywhere.
    const auto letGo = [&was] {
        const QString now = AppGlobals::DatabasePath;
        if (now.isEmpty())
            return !was.isEmpty();
        return (!was.isEmpty() && sameFileKey(now) != sameFileKey(was)) || LogDatabase::LetGoOf(now);
    };
    if (letGo())
        return Outcome::LetGo;
    const QString path = AppGlobals::DatabasePath;
    if (!path.isEmpty() && LogDatabase::WritesHeld(path)) {
        const Outcome waited = wait ? wait(path) : Wait(path);
        if (waited != Outcome::Free)
            return waited;
        // The check's answer may have let go of the file meanwhile.
        if (letGo() || sameFileKey(AppGlobals::DatabasePath) != sameFileKey(path))
            return Outcome::LetGo;
    }
    db.open(AppGlobals::DatabasePath);
    return Outcome::Free;
}

} // namespace DatabaseCheckWait
