// The store sequence on builder images: the rows it stores are the rows the
// kinds store on their own, a second run adds nothing, failures are reported.
#include "download/LogStoreSequence.h"
#include "download/DownloadPanelState.h"
#include "model/clsInstrument.h"
#include "records/clsAlarmEvents.h"
#include "records/clsAlarms.h"
#include "records/clsHistorys.h"
#include "records/clsIntervals.h"
#include "records/clsPowerEvents.h"
#include "records/clsSettingEvents.h"
#include "records/clsTroubleEvents.h"
#include "shared/CommLog.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/AutoRunSupport.h"
#include "support/PanelTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using LogStore::Kind;

namespace {

using paneltest::countOf;
using roadtest::Line;

using roadtest::dumpDatabase;

// Holds what each test hands to the store and what the store says back: the instrument, the panel
// lines with their severity and the communication log lines. The TrendDataScope is no member: each
// test makes its own before it uses AppGlobals::DatabasePath, and one test needs two of them, one
// after the other.
class StoreSequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        instrument.setRomNumber(4711);
        instrument.setSerialNo(QStringLiteral("INST-1"));
        instrument.setStationID(QStringLiteral("HALL"));
        // The apostrophe is there on purpose: pasted unescaped into an SQL text it would end the
        // string literal early and break the statement.
        instrument.setUserID(QStringLiteral("O'Brien"));
    }

    // The open is checked with EXPECT because gtest's ASSERT macros work only in functions that
    // return void. The QFile closes when the function returns, so the image is fully on disk
    // before a test passes its path to the store.
    QString writeImage(TrendDataScope &scope, const storeimage::Counts &counts)
    {
        const QString path = scope.file(QStringLiteral("MORVEX.DAT"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storeimage::image(counts));
        return path;
    }

    // The callbacks append to the fixture's lists, which keep growing over several runs. A test
    // that looks at the panel lines of a later run has to clear info first. The database path is
    // read at the time of the call, so the scope must exist by then.
    LogStore::Options options()
    {
        LogStore::Options o;
        o.info = [this](const QString &text, Severity severity) { info << Line{text, severity}; };
        o.commLog = [this](const QString &text) { commLog << text; };
        o.databasePath = AppGlobals::DatabasePath;
        return o;
    }

    // Keeps the order and number of the lines, so an index found in this list also fits info,
    // where the severity is.
    QStringList infoTexts() const
    {
        QStringList out;
        for (const Line &l : info)
            out << l.text;
        return out;
    }

    clsInstrument instrument;
    QList<Line> info;
    QStringList commLog;
};

} // namespace

// Stores the same image twice into separate fresh databases, once kind by kind and once through
// the sequence, and compares the dumps row by row. A row that the sequence adds, drops or changes
// shows up as a difference.
TEST_F(StoreSequence, StoresTheRowsEveryKindStoresOnItsOwn)
{
    // One moment before both stores serves both dumps, so that they are taken on the same terms.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    QStringList golden;
    {
        // The block ends the first scope before the second one is made. Only the dumped strings
        // outlive it.
        TrendDataScope scope;
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        const QString image = writeImage(scope, {});
        autorun::storeEveryKind(image, instrument); // the golden side
        golden = dumpDatabase(AppGlobals::DatabasePath, since);
    }

    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = writeImage(scope, {});
    const LogStore::Result result = LogStore::Run(image, &instrument, options());
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.committed);
    EXPECT_FALSE(result.archived);

    // The logs of the image, kind by kind (the event and history kinds keep
    // one header row per instrument and kind).
    EXPECT_EQ(result.report(Kind::Intervals)->found, 3);
    EXPECT_EQ(result.report(Kind::Alarms)->found, 2);
    EXPECT_EQ(result.report(Kind::AlarmEvents)->found, 3);
    EXPECT_EQ(result.report(Kind::TroubleEvents)->found, 2);
    EXPECT_EQ(result.report(Kind::Historys)->found, 3);
    EXPECT_EQ(result.report(Kind::PowerEvents)->found, 4);
    EXPECT_EQ(result.report(Kind::SettingEvents)->found, 2);
    for (const LogStore::KindReport &k : result.kinds)
        EXPECT_EQ(k.stored, k.found) << LogStore::KindName(k.kind).toStdString();
    struct Expect {
        int types;
        qint64 rows;
    };
    // Trend logs have a header row each, three for type 1 and two for type 2. The other types have
    // a single row however many records were found, so the four power events do not make four
    // rows.
    for (const Expect &e : {Expect{1, 3}, Expect{2, 2}, Expect{3, 1}, Expect{5, 1}, Expect{6, 1},
                            Expect{7, 1}, Expect{10, 1}, Expect{14, 1}})
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = %1").arg(e.types)),
                  e.rows)
            << "Types " << e.types;
    // Alarm trends keep their samples in their trend files only.
    for (const char *table : {"Interval_Event", "Alarm_Event", "Trouble_Event", "Power_Event",
                              "Setting_Event", "cHistory", "Bump"})
        EXPECT_GT(countOf(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0) << table;

    const QStringList stored = dumpDatabase(AppGlobals::DatabasePath, since);
    EXPECT_EQ(stored.size(), golden.size());
    // The loop runs to the shorter length, as the size check above does not stop the test when the
    // dumps differ in length. The first differing row does stop it, since one missing row would
    // shift all the rows after it.
    for (qsizetype i = 0; i < std::min(stored.size(), golden.size()); ++i)
        ASSERT_EQ(stored[i].toStdString(), golden[i].toStdString()) << "row " << i;
}

TEST_F(StoreSequence, SecondRunAddsNothingAndReportsComplete)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = writeImage(scope, {});
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(LogStore::Run(image, &instrument, options()).ok());
    const QStringList first = dumpDatabase(AppGlobals::DatabasePath, since);
    // Without this the texts checked below could come from the first run.
    info.clear();

    const LogStore::Result again = LogStore::Run(image, &instrument, options());
    // Logs that are in the database already do not count as failures.
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.failed(), 0);
    // Same rows; only the history kinds' header rows are written anew.
    QStringList second = dumpDatabase(AppGlobals::DatabasePath, since);
    // Drops the Log_head rows of types 3 and 10. The bar after the number keeps a filter for 3
    // from also taking a type such as 30.
    auto withoutHistoryHeads = [](QStringList rows) {
        rows.removeIf([](const QString &r) {
            return r.startsWith(QLatin1String("Log_head|")) &&
                   (r.contains(QLatin1String("|Types=3|")) || r.contains(QLatin1String("|Types=10|")));
        });
        return rows;
    };
    // Only the number of rows is compared, because the header rows written anew may differ in
    // content. The second count is needed as well: one lost event row and one surplus history
    // header would cancel out in the first.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(withoutHistoryHeads(second).size(), withoutHistoryHeads(first).size());
    EXPECT_TRUE(infoTexts().contains(modMain::LoadResText(5420)));
    EXPECT_TRUE(infoTexts().contains(modMain::LoadResText(5425)));
}

TEST_F(StoreSequence, LinesOfEveryKindInSequenceOrder)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    storeimage::Counts counts;
    // With no alarm trends the kind writes its start line and then the no-data line, two lines
    // where the interval kind writes three.
    counts.alarms = 0; // one kind without data
    const QString image = writeImage(scope, counts);
    const LogStore::Result result = LogStore::Run(image, &instrument, options());
    ASSERT_TRUE(result.ok());

    const Severity green = Severity::Progress;
    const Severity noData = Severity::NoData;
    // Snapshots stand in the sequence when their records are built in.
    QList<std::pair<int, Severity>> expected{{5418, green}, {5419, green}, {5420, green}};
    if (result.report(Kind::SnapShots)->available)
        expected << std::pair{5467, green} << std::pair{5471, noData};
    // Together with the three interval lines this makes 11, or 13 when snapshots are available.
    // The image holds no snapshots, so that kind ends in its no-data line.
    expected << std::pair{5423, green} << std::pair{5444, noData} << std::pair{5447, green}
             << std::pair{5448, green} << std::pair{5449, green} << std::pair{5452, green}
             << std::pair{5453, green} << std::pair{5454, green};
    // Histories write no line; power and setting events only in hidden mode.
    ASSERT_EQ(info.size(), expected.size()) << infoTexts().join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(info[i].text, modMain::LoadResText(expected[i].first)) << i;
        EXPECT_EQ(info[i].severity, expected[i].second) << i;
    }
    EXPECT_TRUE(info[2].text.endsWith(QLatin1String("\r\n"))); // "~c" texts end in a line break

    // Communication log: every kind's start and finished lines around the
    // hand-over's two lines; the alarm trend's "Started" wording.
    const QString log = commLog.join(QLatin1Char('\n'));
    // Searching the joined text proves only that these lines are present, not their order. The
    // checks of the first and last line below pin the two ends of the sequence.
    for (const char *wanted :
         {"---Interval Trend Download Start Sequence---. Date = ",
          "---Interval Trend Download Finished---. Date = ", "---Alarm Trend Download Started---",
          "---Alarm Events Download Finished---", "---Trouble Events Download Start Sequence---",
          "---Power Events Download Finished---", "---Setting Events Download Finished---",
          "--- Dump List Download Started. ---("})
        EXPECT_TRUE(log.contains(QLatin1String(wanted))) << wanted;
    EXPECT_TRUE(commLog.first().startsWith(QLatin1String("---Interval Trend Download Start Sequence---")));
    EXPECT_TRUE(commLog.last().startsWith(QLatin1String("---Setting Events Download Finished---")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\[Time = \\d\\d:\\d\\d:\\d\\d\\]"))
                    .match(commLog.last())
                    .hasMatch());
    // Seven numbered kinds, snapshot's fixed lines when present, eight hand-overs each side.
    const int kinds = result.report(Kind::SnapShots)->available ? 8 : 7;
    // Each kind has two hand-over lines, and each but the histories two of its own. Seven kinds
    // give 14 + 12 = 26 lines, eight give 16 + 14 = 30. The count has to come before the
    // hidden-mode run, which appends to the same list.
    EXPECT_EQ(commLog.size(), 2 * kinds + 2 * (kinds - 1) /* histories have no lines of their own */);

    // Hidden mode adds the power and setting lines.
    info.clear();
    // This run meets a database that already holds the logs, and the power and setting kinds must
    // still write their lines.
    LogStore::Options hidden = options();
    hidden.hiddenMode = true;
    ASSERT_TRUE(LogStore::Run(image, &instrument, hidden).ok());
    const QStringList texts = infoTexts();
    for (int n : {5457, 5458, 5459, 5487, 5488, 5489})
        EXPECT_TRUE(texts.contains(modMain::LoadResText(n))) << n;
}

TEST_F(StoreSequence, EmptyImageShowsNoDataAndStoresNothing)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = writeImage(scope, storeimage::Counts{0, 0, 0, 0, 0, 0, 0, 0});
    LogStore::Options o = options();
    o.hiddenMode = true;
    // The null instrument goes with an image that holds no logs, so the run has to get through the
    // kinds without needing one.
    const LogStore::Result result = LogStore::Run(image, nullptr, o);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.found(), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
    // Hidden mode is on so that the power and setting kinds also show their no-data lines.
    for (int n : {5443, 5444, 5451, 5456, 5461, 5491}) {
        const auto it = std::find_if(info.begin(), info.end(),
                                     [&](const Line &l) { return l.text == modMain::LoadResText(n); });
        ASSERT_NE(it, info.end()) << n;
        EXPECT_EQ(it->severity, Severity::NoData) << n;
    }
}

TEST_F(StoreSequence, FailedLogIsRolledBackAloneAndTheKindReportsIt)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    {
        // Interval trends cannot write their events: their Log_head rows must not stay.
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Interval_Event")));
    }
    // A communication log to archive.
    CommLog::Write(QStringLiteral("before the store"));
    const QString image = writeImage(scope, {});
    LogStore::Options o = options();
    o.commLog = nullptr; // the real communication log
    const LogStore::Result result = LogStore::Run(image, &instrument, o);

    EXPECT_FALSE(result.ok());
    const LogStore::KindReport *intervals = result.report(Kind::Intervals);
    EXPECT_EQ(intervals->found, 3);
    EXPECT_EQ(intervals->failed, 3);
    // Found splits into stored and failed, here 3 = 0 + 3. The total of 3 over all kinds below
    // then shows that no other kind had a failure.
    EXPECT_EQ(intervals->stored, 0);
    EXPECT_EQ(result.failed(), 3);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 0);
    // The other kinds are stored all the same.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 2")), 2);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 14")), 1);

    // Complete text, then the failure in red, right after the kind.
    const QString failure =
        modMain::LoadResText(5493, {QStringLiteral("Interval Trend"), QStringLiteral("3")});
    // Comparing with the written-out text proves that both placeholders were filled. Without it, a
    // broken resource text would be looked up and found just as broken.
    EXPECT_EQ(failure, QStringLiteral("Interval Trend: 3 Log(s) Could Not Be Stored.\r\n"));
    const QStringList texts = infoTexts();
    const int at = int(texts.indexOf(failure));
    // A missing text gives -1, and the line before is read below, so the index must be at least 1.
    ASSERT_GT(at, 0);
    EXPECT_EQ(info[at].severity, Severity::Failure);
    EXPECT_EQ(texts[at - 1], modMain::LoadResText(5420));

    // The communication log up to the failed kind went to ErrorLogs, with the
    // reasons; the next kind starts a new log.
    EXPECT_TRUE(result.archived);
    const QStringList archives =
        QDir(scope.file(QStringLiteral("ErrorLogs"))).entryList({QStringLiteral("SerialLog_*.log")});
    // Must hold before first() is called on the list.
    ASSERT_EQ(archives.size(), 1);
    QFile archived(scope.file(QStringLiteral("ErrorLogs/") + archives.first()));
    ASSERT_TRUE(archived.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(archived.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("before the store")));
    EXPECT_TRUE(text.contains(QLatin1String("---Interval Trend Download Finished---")));
    // The table name can only come from the reason of the failure, as the kind's own lines do not
    // contain it.
    EXPECT_TRUE(text.contains(QLatin1String("Interval_Event")));
    QFile current(CommLog::Path());
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    const QString rest = QString::fromUtf8(current.readAll());
    // The earlier line is gone from the current log, so archiving moves the text and does not just
    // copy it.
    EXPECT_FALSE(rest.contains(QLatin1String("before the store")));
    EXPECT_TRUE(rest.contains(QLatin1String("---Alarm Trend Download Started---")));
}

TEST_F(StoreSequence, KindThatFailsMakesTheResultAFailureEvenWhenItsLinesAreHidden)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = writeImage(scope, {});
    LogStore::Options o = options();
    o.archiveOnFailure = false;
    // The override supplies the reports, so the result depends on these numbers and not on the
    // image. It covers two ways to fail: a log that could not be stored (5 found, 4 stored, 1
    // failed) and a scan error with no failed log at all.
    o.kindOverride = [](Kind kind, const QString &, clsInstrument &) {
        LogStore::KindReport r;
        if (kind == Kind::PowerEvents) {
            r.found = 5;
            r.stored = 4;
            r.failed = 1;
        }
        if (kind == Kind::Historys)
            r.scanError = QStringLiteral("The block at offset 524288 cannot be taken");
        return r;
    };
    const LogStore::Result result = LogStore::Run(image, &instrument, o);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.archived);
    const QStringList texts = infoTexts();
    // Outside hidden mode the power kind shows no line, but its failure shows.
    EXPECT_FALSE(texts.contains(modMain::LoadResText(5459)));
    // contains() on a string list compares whole entries, so the line break at the end is part of
    // the check.
    EXPECT_TRUE(texts.contains(QStringLiteral("Power Events: 1 Log(s) Could Not Be Stored.\r\n")));
    EXPECT_TRUE(
        texts.contains(modMain::LoadResText(5472, {QStringLiteral("Calibration/Bump Test History")})));
    // The panel names only the kind whose scan failed. The reason itself goes to the communication
    // log as an entry of its own.
    EXPECT_TRUE(commLog.contains(QStringLiteral("The block at offset 524288 cannot be taken")));
}

TEST_F(StoreSequence, StoresIntoTheDatabaseItIsHandedAndMakesNone)
{
    TrendDataScope scope;
    // The default database is made too, so that rows stored into the wrong one would be counted
    // there.
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString handed = scope.file(QStringLiteral("Handed.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(handed));
    const QString image = writeImage(scope, {});
    // If the open fails, the query is skipped and the empty QVariant gives 0. The EXPECT then
    // reports the cause, so a 0 from an unopened file does not pass unnoticed.
    auto heads = [](const QString &path) {
        LogDatabase db;
        QVariant n;
        EXPECT_TRUE(db.open(path) && db.scalar(QStringLiteral("SELECT count(*) FROM Log_head"), {}, n));
        return n.toLongLong();
    };

    LogStore::Options o = options();
    o.databasePath = handed;
    ASSERT_TRUE(LogStore::Run(image, &instrument, o).ok());
    EXPECT_GT(heads(handed), 0);
    EXPECT_EQ(heads(AppGlobals::DatabasePath), 0);

    // A database file that is not there fails the logs and is not made.
    o.databasePath = scope.file(QStringLiteral("none.db"));
    o.archiveOnFailure = false;
    const LogStore::Result missing = LogStore::Run(image, &instrument, o);
    EXPECT_FALSE(missing.ok());
    EXPECT_GT(missing.failed(), 0);
    // SQLite by default creates a missing file when it opens one, so this shows that the store
    // does not leave an empty database at a mistyped path.
    EXPECT_FALSE(QFile::exists(o.databasePath));
}
