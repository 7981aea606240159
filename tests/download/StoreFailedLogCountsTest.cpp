// "~1: ~2 Log(s) Could Not Be Stored." counts logs as the data panel lists
// them: a trend or snapshot is a log of its own, but the blocks of an event
// or history kind are gathered into one log per instrument (and, for the
// histories, calibration or bump test); the power and setting-change blocks
// into one log of the instrument connected. Images from the image builder
// with blocks of a few instruments placed at random; the expected counts
// come from where the builder put each block, and a store of the same image
// into a working database shows that many logs of each kind. The store is
// made to fail whole (the database let go of, every new log refused by the
// engine, the engine rolling the whole store back part way) and for one
// instrument only.
#include "download/LogStoreSequence.h"
#include "records/LogHead.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/PanelTestSupport.h"
#include "support/RecordSamples.h"
#include "support/RoadTestSupport.h"
#include "support/SimLinkSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>

namespace {

// The IDs an instrument writes into its blocks; each differs from another
// in one ID only, so a count that ignores one of them is seen.
struct FailedCountsInstrument {
    const char *user;
    const char *station;
    const char *serial;
};
const FailedCountsInstrument kFailedCountsInstruments[] = {
    {"U1", "S1", "SER-1"}, {"U2", "S1", "SER-1"}, {"U1", "S2", "SER-1"}, {"U1", "S1", "SER-2"}};
// The instrument whose logs the engine refuses in the one-instrument case.
constexpr int kRefusedInstrument = 1; // user U2

// How many logs the builder placed, by kind (in store order), all of them and
// those of the refused instrument.
struct FailedCountsPlaced {
    std::array<int, LogStore::KindCount> all{};
    std::array<int, LogStore::KindCount> refused{};
};

// The Log_head kinds each store kind writes.
QList<int> failedCountsTypes(LogStore::Kind kind)
{
    switch (kind) {
    case LogStore::Kind::Intervals:
        return {LogTypes::Interval};
    case LogStore::Kind::SnapShots:
        return {LogTypes::Snapshot, LogTypes::LeakCheck, LogTypes::Benzene};
    case LogStore::Kind::Alarms:
        return {LogTypes::AlarmTrend};
    case LogStore::Kind::AlarmEvents:
        return {LogTypes::AlarmEvents};
    case LogStore::Kind::TroubleEvents:
        return {LogTypes::TroubleEvents};
    case LogStore::Kind::Historys:
        return {LogTypes::Calibration, LogTypes::BumpTest};
    case LogStore::Kind::PowerEvents:
        return {LogTypes::PowerEvents};
    case LogStore::Kind::SettingEvents:
        return {LogTypes::SettingEvents};
    }
    return {};
}

IntervalEncoder::HeaderA failedCountsHeader(int k, const FailedCountsInstrument &who)
{
    IntervalEncoder::HeaderA h = storeimage::header(k);
    h.userId = who.user;
    h.stationId = who.station;
    h.serialNo = who.serial;
    return h;
}

// An image of two interval trends and an alarm trend (another user's),
// two snapshots, and blocks of every event kind and of the histories: a few
// of each, from instruments picked at random.
QByteArray failedCountsImage(std::mt19937 &random, FailedCountsPlaced &placed)
{
    using namespace EventEncoders;
    storeimage::Counts c;
    c.intervals = 2;
    c.alarms = 1;
    c.alarmEvents = c.troubleEvents = c.powerEvents = c.settingEvents = c.historys = 0;
    imagebuilder::ImageBuilder image;
    image.bytes() = storeimage::image(c);
    placed.all[size_t(LogStore::Kind::Intervals)] = 2;
    placed.all[size_t(LogStore::Kind::Alarms)] = 1;
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(recordsample::putBlock(
            image, k, recordsample::snapshot("SN-COUNT", 0, QDateTime(QDate(2024, 4, 1 + k), QTime(9, 0)))));
    placed.all[size_t(LogStore::Kind::SnapShots)] = 2;

    const int instruments = int(std::size(kFailedCountsInstruments));
    // The instruments (and history kinds) a kind's blocks came from.
    const auto tally = [&placed](LogStore::Kind kind, const QSet<int> &sources,
                                 const QSet<int> &refusedSources) {
        placed.all[size_t(kind)] = int(sources.size());
        placed.refused[size_t(kind)] = int(refusedSources.size());
    };
    for (const LogStore::Kind kind : {LogStore::Kind::AlarmEvents, LogStore::Kind::TroubleEvents}) {
        QSet<int> sources, refused;
        const int blocks = 3 + int(random() % 6);
        for (int k = 0; k < blocks; ++k) {
            const int who = int(random() % unsigned(instruments));
            const IntervalEncoder::HeaderA h = failedCountsHeader(k, kFailedCountsInstruments[who]);
            if (kind == LogStore::Kind::AlarmEvents)
                EXPECT_TRUE(image.put(kAlarmEventArea + k * kEventBlockSize,
                                      alarmEventBlock(h, {{0, 1, quint16(0x0010 + k)}, {1, 2, 0x0020}})));
            else
                EXPECT_TRUE(image.put(kTroubleEventArea + k * kEventBlockSize,
                                      troubleEventBlock(h, {{1, 0x20}, {15, 0x21}})));
            sources.insert(who);
            if (who == kRefusedInstrument)
                refused.insert(who);
        }
        tally(kind, sources, refused);
    }
    {
        QSet<int> sources, refused;
        const int blocks = 3 + int(random() % 8);
        for (int k = 0; k < blocks; ++k) {
            const int who = int(random() % unsigned(instruments));
            const bool bump = random() % 2 == 0;
            HistoryEncoder::BlockDef d = storeimage::historyBlock(k);
            d.userId = kFailedCountsInstruments[who].user;
            d.stationId = kFailedCountsInstruments[who].station;
            d.serialNo = kFailedCountsInstruments[who].serial;
            d.gases[0].code = bump ? 66 : 2;
            d.entries[0].code = bump ? 0xB0 : 0xA0;
            EXPECT_TRUE(recordsample::putBlock(image, k, d));
            sources.insert(who * 2 + (bump ? 1 : 0));
            if (who == kRefusedInstrument)
                refused.insert(who * 2 + (bump ? 1 : 0));
        }
        tally(LogStore::Kind::Historys, sources, refused);
    }
    // Power and setting-change blocks carry no IDs: all of them are one log
    // of the instrument connected (one with blank IDs here).
    const int powers = 1 + int(random() % 6);
    for (int k = 0; k < powers; ++k) {
        const PackedDate d{24, 5, quint8(1 + k), quint8(k), 10, 0};
        EXPECT_TRUE(
            image.put(kPowerArea + k * kEventBlockSize, powerEventBlock(quint16(k), d, quint8(k % 2))));
    }
    placed.all[size_t(LogStore::Kind::PowerEvents)] = 1;
    const int settings = 1 + int(random() % 4);
    for (int k = 0; k < settings; ++k) {
        const PackedDate d{24, 6, quint8(1 + k), 12, quint8(k), 0};
        EXPECT_TRUE(image.put(kSettingArea + k * kSettingBlockSize,
                              settingEventBlock(d, "P1", QByteArray(501, char(0x11 + k)))));
    }
    placed.all[size_t(LogStore::Kind::SettingEvents)] = 1;
    return image.bytes();
}

// How the store is made to fail.
enum class FailedCountsWay {
    LetGo,           // the program let go of its database: no path to store into
    EveryLogRefused, // the engine refuses every new log
    RolledBack,      // the engine rolls the whole store back at the first trouble-event log
    OneInstrument,   // the engine refuses every log of one instrument
};

struct FailedCountsCase {
    const char *name;
    FailedCountsWay way;
};

const FailedCountsCase kFailedCountsCases[] = {
    {"database let go of", FailedCountsWay::LetGo},
    {"every new log refused", FailedCountsWay::EveryLogRefused},
    {"the whole store rolled back", FailedCountsWay::RolledBack},
    {"one instrument's logs refused", FailedCountsWay::OneInstrument},
};

class StoreFailedLogCounts : public ::testing::TestWithParam<modMain::TextLanguage> {};

} // namespace

TEST_P(StoreFailedLogCounts, EachKindCountsTheLogsTheDataPanelWouldHaveShown)
{
    UserScope user(GetParam());
    // Images of their own in each language.
    std::mt19937 random(GetParam() == modMain::TextLanguage::Japanese ? 20261218 : 20261219);
    for (const FailedCountsCase &c : kFailedCountsCases) {
        {
            SCOPED_TRACE(c.name);
            FailedCountsPlaced placed;
            const QByteArray bytes = failedCountsImage(random, placed);

            // A working database shows that many logs of each kind.
            {
                TrendDataScope scope;
                const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
                ASSERT_TRUE(simlink::writeFile(image, bytes));
                ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
                QList<roadtest::Line> lines;
                ASSERT_TRUE(roadtest::storeKeepingLines(image, lines).ok()) << roadtest::boxText(lines);
                for (int k = 0; k < LogStore::KindCount; ++k) {
                    QStringList types;
                    for (const int t : failedCountsTypes(LogStore::Kind(k)))
                        types << QString::number(t);
                    const QString in = QStringLiteral(" WHERE Types IN (%1)").arg(types.join(u','));
                    EXPECT_EQ(paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head") + in),
                              placed.all[size_t(k)])
                        << LogStore::KindName(LogStore::Kind(k)).toStdString();
                    EXPECT_EQ(paneltest::countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head") + in +
                                                 QStringLiteral(" AND UserID = 'U2'")),
                              placed.refused[size_t(k)])
                        << LogStore::KindName(LogStore::Kind(k)).toStdString();
                }
            }

            TrendDataScope scope;
            const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
            ASSERT_TRUE(simlink::writeFile(image, bytes));
            ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
            {
                LogDatabase db;
                ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
                QString trigger;
                if (c.way == FailedCountsWay::EveryLogRefused)
                    trigger =
                        QStringLiteral("BEFORE INSERT ON Log_head BEGIN SELECT RAISE(ABORT, 'refused'); END");
                else if (c.way == FailedCountsWay::RolledBack)
                    trigger = QStringLiteral("BEFORE INSERT ON Log_head WHEN NEW.Types = %1 BEGIN SELECT "
                                             "RAISE(ROLLBACK, 'rolled back'); END")
                                  .arg(LogTypes::TroubleEvents);
                else if (c.way == FailedCountsWay::OneInstrument)
                    trigger = QStringLiteral("BEFORE INSERT ON Log_head WHEN NEW.UserID = '%1' BEGIN SELECT "
                                             "RAISE(ABORT, 'refused'); END")
                                  .arg(QLatin1String(kFailedCountsInstruments[kRefusedInstrument].user));
                if (!trigger.isEmpty()) {
                    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER refuse_logs ") + trigger))
                        << db.lastError().toStdString();
                }
            }
            if (c.way == FailedCountsWay::LetGo)
                AppGlobals::DatabasePath.clear();

            QList<roadtest::Line> lines;
            const LogStore::Result result = roadtest::storeKeepingLines(image, lines);
            EXPECT_FALSE(result.ok());
            for (int k = 0; k < LogStore::KindCount; ++k) {
                const LogStore::Kind kind = LogStore::Kind(k);
                SCOPED_TRACE(LogStore::KindName(kind).toStdString());
                const int expected = c.way == FailedCountsWay::OneInstrument ? placed.refused[size_t(k)]
                                                                             : placed.all[size_t(k)];
                const QList<int> said = roadtest::kindFailureCounts(lines, kind);
                if (expected == 0) {
                    EXPECT_TRUE(said.isEmpty()) << roadtest::boxText(lines);
                    continue;
                }
                // The last line said of the kind tells what the store lost.
                ASSERT_FALSE(said.isEmpty()) << roadtest::boxText(lines);
                EXPECT_EQ(said.last(), expected) << roadtest::boxText(lines);
                for (const int n : said)
                    EXPECT_LE(n, expected) << roadtest::boxText(lines);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreFailedLogCounts,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<modMain::TextLanguage> &i) {
                             return i.param == modMain::TextLanguage::Japanese ? std::string("Japanese")
                                                                               : std::string("English");
                         });
