// A store that starts while the check of the log database after the start
// has not answered waits for it, says so with the check's progress, then
// stores every log; nothing is written while it waits. The check is stood in
// for by the test holding the writes and letting them go once the wait has
// been said. A check that lets go of the database (it found it damaged), and
// the end of the program during the wait, store nothing and lose nothing.
#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "download/AutoDownload.h"
#include "download/DownloadPanelState.h"
#include "download/DownloadRoad.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LogDatabase.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/AutoRunLink.h"
#include "support/LanguageScope.h"
#include "support/PanelTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using paneltest::countOf;
using roadtest::text;

// How many logs of each kind the sample image holds, as the image builder
// placed them.
qsizetype placedLogs(const storeimage::Counts &c)
{
    return c.intervals + c.alarms + c.alarmEvents + c.troubleEvents + c.historys + c.powerEvents +
           c.settingEvents;
}

QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Stands for the check after the start: holds the database's writes from
// its making until the first line of a wait has been said, then reports its
// last step and answers (the database's hash taken at that moment, to show
// nothing was written meanwhile). `answer` may change the program's state as
// the check's answer would, before the writes are let go.
class HeldCheck {
public:
    explicit HeldCheck(const QString &path) : m_path(path)
    {
        LogDatabase::HoldWrites(path, modMain::LoadResText(CauseTexts::kDatabaseBeingChecked));
        LogDatabase::ReportHoldProgress(3, 4);
        m_before = hashOf(path);
    }
    ~HeldCheck() { LogDatabase::ReleaseWrites(); }
    HeldCheck(const HeldCheck &) = delete;
    HeldCheck &operator=(const HeldCheck &) = delete;

    std::function<void()> answer;

    // Wraps the road's information lines: a wait said lets the check answer
    // from the event loop the wait runs.
    void watch(DownloadRoad::Hooks &hooks, const QString &waitLine)
    {
        auto shown = hooks.info;
        hooks.info = [this, shown, waitLine](const QString &t, Severity s) {
            if (shown)
                shown(t, s);
            if (t == waitLine && !m_answering) {
                m_answering = true;
                QTimer::singleShot(0, [this] {
                    m_atAnswer = hashOf(m_path);
                    LogDatabase::ReportHoldProgress(4, 4);
                    if (answer)
                        answer();
                    LogDatabase::ReleaseWrites();
                });
            }
        };
    }
    bool answered() const { return m_answering; }
    bool unchangedUntilAnswer() const { return !m_before.isEmpty() && m_before == m_atAnswer; }

private:
    QString m_path;
    QByteArray m_before, m_atAnswer;
    bool m_answering = false;
};

QString languageName(modMain::TextLanguage language)
{
    return language == modMain::TextLanguage::Japanese ? QStringLiteral("Japanese")
                                                       : QStringLiteral("English");
}

} // namespace

// A debug import of MORVEX.DAT during the check: said, with the progress,
// then every log the image builder placed is stored once the check answered,
// as an import into a database never held stores them.
TEST(StoreWaitsForCheck, ImportDuringTheCheckStoresEveryLogOnceItAnswered)
{
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    const storeimage::Counts counts;
    clsInstrument fresh;
    const QStringList expected = roadtest::importedLogRows(storeimage::image(counts), fresh, since);
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const LanguageScope texts(language);
        SCOPED_TRACE(languageName(language).toStdString());
        TrendDataScope scope;
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
        ASSERT_TRUE(simlink::writeFile(image, storeimage::image(counts)));
        HeldCheck check(AppGlobals::DatabasePath);
        roadtest::Recorder rec;
        DownloadRoad::Hooks hooks = rec.hooks();
        const QString waitLine = text(DownloadRoad::kStoreWaitsForCheckText, {QStringLiteral("75")});
        check.watch(hooks, waitLine);

        clsInstrument instrument;
        const DownloadRoad::ImportResult r = DownloadRoad::ImportImage(image, image, &instrument, hooks);

        EXPECT_TRUE(check.answered());
        EXPECT_TRUE(check.unchangedUntilAnswer()) << "written to while the check ran";
        EXPECT_TRUE(r.ok()) << r.store.databaseError.toStdString();
        EXPECT_EQ(r.store.found(), placedLogs(counts));
        for (const LogStore::KindReport &k : r.store.kinds)
            EXPECT_EQ(k.stored, k.found) << LogStore::KindName(k.kind).toStdString();
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), counts.intervals);
        roadtest::expectSameRows(roadtest::logRows(since), expected);
        // Said first, with the check's progress, then that it answered,
        // before the first kind's line.
        const QStringList lines = rec.texts();
        const qsizetype waitAt = lines.indexOf(waitLine);
        const qsizetype answeredAt = lines.indexOf(text(DownloadRoad::kCheckAnsweredText));
        const qsizetype firstKind = lines.indexOf(text(5418));
        ASSERT_GE(waitAt, 0) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_LT(waitAt, answeredAt);
        EXPECT_LT(answeredAt, firstKind);
        EXPECT_TRUE(rec.log.contains(QStringLiteral("--- ") + waitLine + QStringLiteral(" ---")));
    }
}

// A file not held is stored into at once, nothing said of a check.
TEST(StoreWaitsForCheck, NoCheckNoWaitNoLine)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image({})));
    roadtest::Recorder rec;
    const DownloadRoad::ImportResult r = DownloadRoad::ImportImage(image, image, nullptr, rec.hooks());
    EXPECT_TRUE(r.ok());
    const QString waitStart = text(DownloadRoad::kStoreWaitsForCheckText, {QStringLiteral("0")}).left(20);
    for (const QString &line : rec.texts())
        EXPECT_FALSE(line.startsWith(waitStart)) << line.toStdString();
}

namespace {

struct AutoRunDuringCheck : roadtest::AutoRunLink {
    int ends = 0;
    AutoDownload::Options options()
    {
        AutoDownload::Options o;
        o.removeData = true;
        o.terminate = true;
        o.imagePath = scope.file(QStringLiteral("MORVEX.DAT"));
        o.framDumpPath = scope.file(QStringLiteral("DumpEF.DAT"));
        return o;
    }
    void waitsThenStoresEveryLog(modMain::TextLanguage language);
    void letGoDuringTheWait(const QString &unreadCause);
    AutoDownload::Hooks hooks(const DownloadRoad::Hooks &road)
    {
        AutoDownload::Hooks h;
        h.road = road;
        h.cancelled = h.road.cancelled;
        h.endProgram = [this] { ++ends; };
        return h;
    }
};

} // namespace

// An automatic download right after the start, during the check: the
// instrument's latest results wait for it first (said, with the progress),
// then every log the image builder placed is stored, the instrument cleared
// and switched off as after any good run.
void AutoRunDuringCheck::waitsThenStoresEveryLog(modMain::TextLanguage language)
{
    const LanguageScope texts(language);
    const storeimage::Counts counts;
    memory.setImage(storeimage::image(counts));
    HeldCheck check(AppGlobals::DatabasePath);
    DownloadRoad::Hooks road = rec.hooks();
    const QString waitLine = text(DownloadRoad::kResultsWaitForCheckText, {QStringLiteral("75")});
    check.watch(road, waitLine);
    const AutoDownload::Result r = AutoDownload::Run(link, instrument, options(), hooks(road));

    EXPECT_TRUE(check.answered());
    EXPECT_TRUE(check.unchangedUntilAnswer()) << "written to while the check ran";
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.logs.store.found(), placedLogs(counts));
    for (const LogStore::KindReport &k : r.logs.store.kinds)
        EXPECT_EQ(k.stored, k.found) << LogStore::KindName(k.kind).toStdString();
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), counts.intervals);
    EXPECT_GE(countOf(QStringLiteral("SELECT COUNT(*) FROM cLatestHist")), 1);
    EXPECT_EQ(r.removal, AutoDownload::Result::Removal::Done);
    EXPECT_TRUE(r.poweredOff);
    EXPECT_TRUE(rec.hasLine(waitLine, Severity::Progress))
        << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rec.hasLine(text(DownloadRoad::kResultsCheckAnsweredText), Severity::Progress));
    EXPECT_TRUE(rec.hasLine(text(5410), Severity::AutoResult));
}

TEST_F(AutoRunDuringCheck, WaitsForTheCheckThenStoresEveryLogEnglish)
{
    waitsThenStoresEveryLog(modMain::TextLanguage::English);
}

TEST_F(AutoRunDuringCheck, WaitsForTheCheckThenStoresEveryLogJapanese)
{
    waitsThenStoresEveryLog(modMain::TextLanguage::Japanese);
}

// The check's answer lets go of the database (AppGlobals::DatabasePath
// cleared, as the damage box does) while the logs wait: nothing is written
// to the file, the run says why the logs were not stored, and the
// instrument is neither cleared nor switched off; its logs stay on it and
// the image is kept. Why the program let go is said as the check found it:
// the file damaged (unreadCause empty), or not readable (moved away, a disk
// error) with its cause, never that it was found damaged.
void AutoRunDuringCheck::letGoDuringTheWait(const QString &unreadCause)
{
    memory.setImage(storeimage::image({}));
    const QString path = AppGlobals::DatabasePath;
    const QByteArray before = hashOf(path);
    HeldCheck check(path);
    check.answer = [&unreadCause] {
        AppGlobals::DatabasePath.clear();
        DatabaseCheckWait::SetLetGoCause(unreadCause);
    };
    DownloadRoad::Hooks road = rec.hooks();
    check.watch(road, text(DownloadRoad::kResultsWaitForCheckText, {QStringLiteral("75")}));
    const AutoDownload::Result r = AutoDownload::Run(link, instrument, options(), hooks(road));

    EXPECT_TRUE(check.answered());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(hashOf(path), before);
    EXPECT_NE(r.removal, AutoDownload::Result::Removal::Done);
    EXPECT_EQ(ops.dataClears(), 0);
    EXPECT_FALSE(ops.poweredOff());
    EXPECT_EQ(memory.image(), storeimage::image({})) << "the instrument keeps its logs";
    EXPECT_EQ(hashOf(scope.file(QStringLiteral("MORVEX.DAT"))),
              QCryptographicHash::hash(storeimage::image({}), QCryptographicHash::Sha256))
        << "the image is kept";
    const bool damaged = unreadCause.isEmpty();
    const QStringList said = rec.texts();
    EXPECT_TRUE(rec.hasLine(damaged ? text(DownloadRoad::kResultsNotStoredLetGoText, {path})
                                    : text(20265, {path, unreadCause}),
                            Severity::Failure))
        << said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rec.hasLine(damaged ? text(DownloadRoad::kNotStoredLetGoText, {path})
                                    : text(20264, {path, unreadCause}),
                            Severity::Failure))
        << said.join(QLatin1Char('\n')).toStdString();
    if (!damaged) {
        EXPECT_FALSE(said.contains(text(DownloadRoad::kNotStoredLetGoText, {path})));
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(AutoRunDuringCheck, DatabaseLetGoDuringTheWaitStoresNothingAndClearsNothing)
{
    letGoDuringTheWait(QString());
}

TEST_F(AutoRunDuringCheck, DatabaseLetGoUnreadDuringTheWaitSaysWhy)
{
    letGoDuringTheWait(modMain::LoadResText(CauseTexts::kFileGone));
}

// The program ends during the wait: the wait stops, nothing is written, and
// the import says the logs were not stored; the image stays.
TEST(StoreWaitsForCheck, EndOfTheProgramDuringTheWaitStoresNothing)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image({})));
    const QByteArray before = hashOf(AppGlobals::DatabasePath);
    LogDatabase::HoldWrites(AppGlobals::DatabasePath, QStringLiteral("held"));
    roadtest::Recorder rec;
    DownloadRoad::Hooks hooks = rec.hooks();
    bool ending = false;
    const QString waitLine = text(DownloadRoad::kStoreWaitsForCheckText, {QStringLiteral("0")});
    auto shown = hooks.info;
    hooks.info = [&](const QString &t, Severity s) {
        shown(t, s);
        if (t == waitLine)
            QTimer::singleShot(0, [&ending] { ending = true; });
    };
    hooks.ending = [&ending] { return ending; };
    // A wait deaf to the end would never return: the test lets go of the
    // writes after a long while so as to fail rather than hang.
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&guardFired] {
        guardFired = true;
        LogDatabase::ReleaseWrites();
    });
    guard.start(30000);
    const DownloadRoad::ImportResult r = DownloadRoad::ImportImage(image, image, nullptr, hooks);
    EXPECT_FALSE(guardFired) << "the wait did not stop for the end of the program";
    EXPECT_TRUE(ending);
    EXPECT_TRUE(LogDatabase::WritesHeld(AppGlobals::DatabasePath))
        << "the wait stopped before the check answered";
    LogDatabase::ReleaseWrites();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.store.found(), 0);
    EXPECT_EQ(hashOf(AppGlobals::DatabasePath), before);
    EXPECT_EQ(hashOf(image), QCryptographicHash::hash(storeimage::image({}), QCryptographicHash::Sha256));
    EXPECT_TRUE(rec.hasLine(text(DownloadRoad::kNotStoredEndingText), Severity::Failure));
}
