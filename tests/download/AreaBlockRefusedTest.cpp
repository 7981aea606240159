// One block refused at every ask, in each log area in turn, against the
// simulator on a pseudo-terminal: the block that decides how much of its
// area the used-parts download fetches (a region's last block, an alarm
// trend unit's first, the interval ring's last). The refused block costs its
// own area's logs at most: every other area is read and stored whole, and the
// logs of its own area that do not touch it are stored too. The texts name
// the blocks the simulator did not answer good, in English and Japanese.
#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "download/DownloadRoad.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/MemoryMap.h"
#include "shared/modMainTexts.h"
#include "support/LanguageScope.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QObject>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

constexpr int kAreaBlock = 512;

QByteArray areaBlockName(int block)
{
    return QByteArray::number(block, 16).toUpper().rightJustified(4, '0');
}

int areaLastBlock(const MemoryMap::Area &area)
{
    return area.end() / kAreaBlock - 1;
}

struct AreaCase {
    const char *name;
    int refused;
    // The instrument's image as this download can read it: what the refused
    // block carries erased (a recording whose head lies on it, whole).
    std::function<void(QByteArray &)> readable;
    bool japanese = false;
};

void PrintTo(const AreaCase &c, std::ostream *os)
{
    *os << c.name;
}

void eraseBytes(QByteArray &image, qint64 begin, qint64 end)
{
    image.replace(begin, end - begin, QByteArray(end - begin, char(MemoryMap::ErasedByte)));
}

const auto kNothingLost = [](QByteArray &) {};

// The first alarm trend unit: the recording in it is lost with its head.
const auto kFirstAlarmUnitLost = [](QByteArray &image) {
    eraseBytes(image, MemoryMap::AlarmTrend.unit(0), MemoryMap::AlarmTrend.unit(1));
};

const AreaCase kAreaCases[] = {
    {"PowerEventsLastBlock", areaLastBlock(MemoryMap::PowerEvent), kNothingLost},
    {"AlarmTrendFirstUnitHead", MemoryMap::AlarmTrend.base / kAreaBlock, kFirstAlarmUnitLost},
    {"SnapshotsLastBlock", areaLastBlock(MemoryMap::Snapshot), kNothingLost},
    {"IntervalRingLastBlock", areaLastBlock(MemoryMap::IntervalTrend), kNothingLost},
    {"AlarmEventsLastBlock", areaLastBlock(MemoryMap::AlarmEvent), kNothingLost},
    {"TroubleEventsLastBlock", areaLastBlock(MemoryMap::TroubleEvent), kNothingLost},
    {"HistoriesLastBlock", areaLastBlock(MemoryMap::History), kNothingLost},
    {"SettingEventsLastBlock", areaLastBlock(MemoryMap::SettingEvent), kNothingLost},
    {"AlarmTrendFirstUnitHeadJapanese", MemoryMap::AlarmTrend.base / kAreaBlock, kFirstAlarmUnitLost, true},
    {"PowerEventsLastBlockJapanese", areaLastBlock(MemoryMap::PowerEvent), kNothingLost, true},
};

class AreaBlockRefused : public ::testing::TestWithParam<AreaCase> {};

// The areas' blocks, each as the fast download asks for them.
const MemoryMap::Area kAreasAsked[] = {
    MemoryMap::PowerEvent, MemoryMap::SettingEvent, MemoryMap::AlarmTrend, MemoryMap::Snapshot,
    MemoryMap::AlarmEvent, MemoryMap::TroubleEvent, MemoryMap::History,    MemoryMap::IntervalTrend,
};

} // namespace

TEST_P(AreaBlockRefused, CostsOnlyItsOwnAreasLogs)
{
    const AreaCase &c = GetParam();
    UserScope user(c.japanese ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    const storeimage::Counts counts;
    const QByteArray clean = storeimage::image(counts);
    // The refused block holds no log of its own but where the case says so.
    QByteArray readable = clean;
    c.readable(readable);
    QStringList downloaded;
    clsInstrument instrument;
    {
        TrendDataScope scope;
        InstrumentSimulator sim;
        SimPty pty{&sim};
        uclZnif link;
        roadtest::Recorder rec;
        sim.instrument().image = clean;
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(roadtest::connectLink(link, pty));
        link.setDumpSettleTicks(0);
        roadtest::StallClock stall(sim, link);
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
        ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));

        // Which blocks were asked for, and which the simulator answered with
        // the block itself, whole and good.
        QList<int> asked;
        QSet<int> good;
        QByteArray pending;
        const auto judge = [&] {
            if (!asked.isEmpty()) {
                const int b = asked.last();
                if (pending == SimFrame::BlockReply(b, clean.mid(qint64(b) * kAreaBlock, kAreaBlock)))
                    good.insert(b);
            }
            pending.clear();
        };
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [&](const QByteArray &t) {
            judge();
            if (t.startsWith("EP,R,"))
                asked << t.mid(5, 4).toInt(nullptr, 16);
        });
        QObject::connect(&sim, &InstrumentSimulator::transmit, &link,
                         [&](const QByteArray &bytes) { pending += bytes; });
        sim.injectFault(InstrumentSimulator::Fault::Nak, -1, "EP,R," + areaBlockName(c.refused));

        const DownloadRoad::LogsResult r = DownloadRoad::DownloadLogs(
            link, instrument, scope.file(QStringLiteral("MORVEX.DAT")), false, rec.hooks());
        judge();
        const std::string box = rec.texts().join(QLatin1Char('\n')).toStdString();

        EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Failed) << box;
        EXPECT_FALSE(r.retried) << "a refused block is not tried again";
        ASSERT_TRUE(r.storeRan) << box;
        EXPECT_EQ(r.store.failed(), 0) << box;

        // The simulator refused that block and answered every other good.
        QList<int> notGood;
        for (const int b : asked)
            if (!good.contains(b) && !notGood.contains(b))
                notGood << b;
        EXPECT_EQ(notGood, QList<int>{c.refused}) << box;
        // Every area was asked for: the refused block ended none but its own
        // probe.
        for (const MemoryMap::Area &area : kAreasAsked) {
            bool any = false;
            for (const int b : asked)
                any = any || (qint64(b) * kAreaBlock >= area.base && qint64(b) * kAreaBlock < area.end() &&
                              b != c.refused);
            EXPECT_TRUE(any) << "no block asked from the area at " << area.base << "\n" << box;
        }

        // Told in the language in force: the block refused, and nothing else
        // missing because of it.
        EXPECT_TRUE(rec.hasLine(roadtest::text(5466), Severity::Failure)) << box;
        EXPECT_TRUE(rec.hasLine(roadtest::text(5481, {QString::fromLatin1(areaBlockName(c.refused))}),
                                Severity::Failure))
            << box;
        const QString notReadHead = roadtest::text(20072, {QString()}).trimmed();
        for (const QString &line : rec.texts())
            EXPECT_FALSE(line.startsWith(notReadHead)) << box;
        downloaded = roadtest::logRows(since);
    }

    // The instrument's image with only what the refused block holds taken
    // out, imported into a database of its own.
    const QStringList imported = roadtest::importedLogRows(readable, instrument, since);
    EXPECT_GT(imported.size(), 10);
    roadtest::expectSameRows(downloaded, imported);
}

INSTANTIATE_TEST_SUITE_P(EveryArea, AreaBlockRefused, ::testing::ValuesIn(kAreaCases),
                         [](const ::testing::TestParamInfo<AreaCase> &i) {
                             return std::string(i.param.name);
                         });
