// A store onto a disk that fills part way: at every amount of room, what each
// kind's line and the database update line say is what the database holds
// once the store is over, counted in the database itself (a kind's line
// counts the logs the data panel lists that are not held whole); the
// instrument's logs count as stored only when every one of them is.
#include "download/LogStoreSequence.h"
#include "shared/AppGlobals.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/PanelTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TmpfsDisk.h"
#include "support/TrendTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

using LogStore::Kind;

// The rows that hold each kind's logs, and how many a log of the image has:
// the builder puts two events in each event block, one calibration or bump
// test in each history block.
struct FillingKindRows {
    Kind kind;
    const char *sql;
    qint64 perLog = 1;
};
const FillingKindRows kFillingKindRows[] = {
    {Kind::Intervals, "SELECT COUNT(*) FROM Log_head WHERE Types IN (1, 9)"},
    {Kind::SnapShots, "SELECT COUNT(*) FROM Log_head WHERE Types IN (11, 13, 16)"},
    {Kind::Alarms, "SELECT COUNT(*) FROM Log_head WHERE Types = 2"},
    {Kind::AlarmEvents, "SELECT COUNT(*) FROM Alarm_Event", 2},
    {Kind::TroubleEvents, "SELECT COUNT(*) FROM Trouble_Event", 2},
    {Kind::Historys, "SELECT (SELECT COUNT(*) FROM cHistory) + (SELECT COUNT(*) FROM Bump)"},
    {Kind::PowerEvents, "SELECT COUNT(*) FROM Power_Event"},
    {Kind::SettingEvents, "SELECT COUNT(*) FROM Setting_Event"},
};

// The logs of the image, kind by kind, as the image builder placed them.
qsizetype fillingFound(const storeimage::Counts &c, Kind kind)
{
    switch (kind) {
    case Kind::Intervals:
        return c.intervals;
    case Kind::SnapShots:
        return 0;
    case Kind::Alarms:
        return c.alarms;
    case Kind::AlarmEvents:
        return c.alarmEvents;
    case Kind::TroubleEvents:
        return c.troubleEvents;
    case Kind::Historys:
        return c.historys;
    case Kind::PowerEvents:
        return c.powerEvents;
    case Kind::SettingEvents:
        return c.settingEvents;
    }
    return 0;
}

// How many of the kind's logs, as the data panel lists them, the database
// does not hold whole: a trend is a log of its own, but the image's event
// blocks all come from one instrument, so each event kind is one log, and
// its histories two (calibrations, and bump tests every third block).
qsizetype fillingLogsShort(const storeimage::Counts &c, Kind kind)
{
    const auto shortOf = [](const char *sql, qint64 whole) {
        return paneltest::countOf(QString::fromLatin1(sql)) < whole ? 1 : 0;
    };
    switch (kind) {
    case Kind::Intervals:
        return c.intervals -
               paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types IN (1, 9)"));
    case Kind::SnapShots:
        return 0;
    case Kind::Alarms:
        return c.alarms - paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 2"));
    case Kind::AlarmEvents:
        return shortOf("SELECT COUNT(*) FROM Alarm_Event", 2 * qint64(c.alarmEvents));
    case Kind::TroubleEvents:
        return shortOf("SELECT COUNT(*) FROM Trouble_Event", 2 * qint64(c.troubleEvents));
    case Kind::Historys: {
        const qint64 bumps = c.historys / 3;
        return shortOf("SELECT COUNT(*) FROM cHistory", c.historys - bumps) +
               shortOf("SELECT COUNT(*) FROM Bump", bumps);
    }
    case Kind::PowerEvents:
        return shortOf("SELECT COUNT(*) FROM Power_Event", c.powerEvents);
    case Kind::SettingEvents:
        return shortOf("SELECT COUNT(*) FROM Setting_Event", c.settingEvents);
    }
    return 0;
}

// How many of the kind's logs its lines say were not stored: the number of
// its last failure line ("~1: ~2 Log(s) Could Not Be Stored."), 0 without one.
qsizetype fillingToldNotStored(const QList<roadtest::Line> &lines, Kind kind, qsizetype found)
{
    qsizetype told = 0;
    for (const roadtest::Line &l : lines) {
        for (qsizetype n = 1; n <= found; ++n) {
            if (l.severity == Severity::Failure &&
                l.text == modMain::LoadResText(5493, {LogStore::KindName(kind), QString::number(n)}))
                told = n;
        }
    }
    return told;
}

storeimage::Counts fillingCounts()
{
    storeimage::Counts c;
    c.intervals = 4;
    c.intervalWords = 900;
    c.alarms = 3;
    c.alarmEvents = 30;
    c.troubleEvents = 20;
    c.powerEvents = 40;
    c.settingEvents = 10;
    c.historys = 12;
    return c;
}

class StoreFillingDisk : public ::testing::TestWithParam<modMain::TextLanguage> {};

std::string fillingBox(const QList<roadtest::Line> &lines)
{
    std::string out;
    for (const roadtest::Line &l : lines)
        out += l.text.toStdString() + "\n";
    return out;
}

} // namespace

TEST_P(StoreFillingDisk, EveryKindsLineIsWhatTheDatabaseHolds)
{
    UserScope user(GetParam());
    TrendDataScope scope;
    const storeimage::Counts counts = fillingCounts();
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    ASSERT_TRUE(simlink::writeFile(image, storeimage::image(counts)));

    // The amounts of room: 16 KiB to 400 KiB, and one with room for all.
    QList<qint64> rooms;
    for (qint64 kib = 16; kib <= 400; kib += 24)
        rooms << kib * 1024;
    rooms << 1536 * 1024;
    int failedStores = 0, wholeStores = 0, partStores = 0;
    for (const qint64 room : std::as_const(rooms)) {
        SCOPED_TRACE("room " + std::to_string(room / 1024) + " KiB");
        TmpfsDisk disk(2 << 20);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason();
        AppGlobals::DataLocation = disk.Root();
        AppGlobals::DatabasePath = disk.Root() + QStringLiteral("/MORVEX.db");
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(disk.LeaveRoom(room));

        QList<roadtest::Line> lines;
        const LogStore::Result result = roadtest::storeKeepingLines(image, lines);

        // Room again, so that the count cannot fail for want of it.
        disk.Free();
        bool updateFailedSaid = false;
        for (const roadtest::Line &l : std::as_const(lines))
            updateFailedSaid = updateFailedSaid || l.text == modMain::LoadResText(5476);
        qint64 held = 0, missing = 0;
        for (const FillingKindRows &k : kFillingKindRows) {
            const qsizetype found = fillingFound(counts, k.kind);
            const qint64 eventRows = paneltest::countOf(QString::fromLatin1(k.sql));
            ASSERT_GE(eventRows, 0) << LogStore::KindName(k.kind).toStdString();
            ASSERT_EQ(eventRows % k.perLog, 0) << LogStore::KindName(k.kind).toStdString();
            const qint64 rows = eventRows / k.perLog;
            held += rows;
            missing += found - rows;
            EXPECT_EQ(fillingToldNotStored(lines, k.kind, found), fillingLogsShort(counts, k.kind))
                << LogStore::KindName(k.kind).toStdString() << "\n"
                << fillingBox(lines);
        }
        // "No log of this download was stored" only where none is.
        if (updateFailedSaid) {
            EXPECT_EQ(held, 0) << fillingBox(lines);
        }
        // Only a store of every log may let the instrument be cleared.
        EXPECT_EQ(result.ok(), missing == 0) << fillingBox(lines);
        // A store short of room says so, once: the system's "no space"
        // would only say it again.
        if (missing > 0) {
            const QString words;
            bool causeSaid = false;
            for (const roadtest::Line &l : std::as_const(lines)) {
                causeSaid = causeSaid ||
                            l.text == modMain::LoadResText(20182, {AppGlobals::dataFolder(), words}) ||
                            l.text == modMain::LoadResText(20182, {disk.Root(), words});
            }
            EXPECT_TRUE(causeSaid) << fillingBox(lines);
        }
        if (missing == 0)
            ++wholeStores;
        else if (held == 0)
            ++failedStores;
        else
            ++partStores;
    }
    // The amounts reach from a store that keeps nothing to one that keeps all.
    EXPECT_GT(failedStores + partStores, 0);
    EXPECT_GT(wholeStores, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreFillingDisk,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<modMain::TextLanguage> &i) {
                             return i.param == modMain::TextLanguage::Japanese ? std::string("Japanese")
                                                                               : std::string("English");
                         });
