// A memory block that fails every time (a worn cell, a noisy line) against
// the simulator on a pseudo-terminal: the download goes on with the next
// transfer, the blocks it could not read are erased in the image and named,
// a log lying on them is left out and named, and every other log is stored
// row for row as the import of the instrument's image without the unread
// parts stores it. The download stays a failure and clears nothing.
#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "download/DownloadRoad.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/MemoryMap.h"
#include "support/PanelTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using Fault = InstrumentSimulator::Fault;
using paneltest::countOf;
using roadtest::Recorder;
using roadtest::text;
using simlink::readFile;

namespace {

constexpr int kBlock = 512;
const QDateTime kNoMask(QDate(9999, 1, 1), QTime(0, 0));

QByteArray blockName(int block)
{
    return QByteArray::number(block, 16).toUpper().rightJustified(4, '0');
}

void erase(QByteArray &image, qint64 begin, qint64 end)
{
    for (qint64 i = begin; i < end; ++i)
        image[i] = char(MemoryMap::ErasedByte);
}

// Where the interval logs of the image begin: each log written alone after
// the ones before it, as the image's builder lays them out.
QList<quint32> intervalStarts(const storeimage::Counts &c)
{
    QByteArray scratch(MemoryMap::ImageSize, char(MemoryMap::ErasedByte));
    QList<quint32> starts;
    quint32 page = IntervalEncoder::kRingBase;
    for (int n = 0; n < c.intervals; ++n) {
        starts << page;
        page = IntervalEncoder::writeLogs(scratch, page, {storeimage::intervalLog(n, c.intervalWords)});
    }
    starts << page; // one past the last log
    return starts;
}

struct Case {
    const char *name;
    storeimage::Counts counts;
    Fault fault;
    // The block that fails every time, from the image's counts.
    std::function<int(const storeimage::Counts &)> failingBlock;
    // The instrument's image as far as this download can read it: the
    // unread parts erased, a log lying on them erased whole.
    std::function<void(QByteArray &, const storeimage::Counts &)> readable;
    LogStore::Kind kind;      // the kind that loses logs
    qsizetype namedNotStored; // logs found on the unread parts and left out
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

storeimage::Counts withLongIntervals()
{
    storeimage::Counts c;
    c.intervalWords = 600; // about six blocks a log
    return c;
}

// Inside the second interval log's data: that log and the ones after it in
// the ring are not read; the first is.
int intervalBlock(const storeimage::Counts &c)
{
    return int(intervalStarts(c)[1] / kBlock) + 2;
}

const Case kCases[] = {
    {"IntervalRingRefused", withLongIntervals(), Fault::Nak, intervalBlock,
     [](QByteArray &image, const storeimage::Counts &c) {
         erase(image, intervalStarts(c)[1], qint64(uclZnif::ImageLastBlock) * kBlock);
     },
     LogStore::Kind::Intervals, 1},
    {"IntervalRingDamaged", withLongIntervals(), Fault::BadChecksum, intervalBlock,
     [](QByteArray &image, const storeimage::Counts &c) {
         erase(image, intervalStarts(c)[1], qint64(uclZnif::ImageLastBlock) * kBlock);
     },
     LogStore::Kind::Intervals, 1},
    // The second history log's block: the rest of the area is not read.
    {"HistoryAreaDamaged", storeimage::Counts{}, Fault::BadChecksum,
     [](const storeimage::Counts &) { return MemoryMap::History.base / kBlock + 1; },
     [](QByteArray &image, const storeimage::Counts &) {
         erase(image, MemoryMap::History.base + kBlock, MemoryMap::History.end());
     },
     LogStore::Kind::Historys, 0},
    // Silent every time: the time-out ends the sequence and its one retry;
    // the setting events, read after the histories, are not read either.
    {"HistoryAreaSilent", storeimage::Counts{}, Fault::Silence,
     [](const storeimage::Counts &) { return MemoryMap::History.base / kBlock + 1; },
     [](QByteArray &image, const storeimage::Counts &) {
         erase(image, MemoryMap::History.base + kBlock, MemoryMap::History.end());
         erase(image, MemoryMap::SettingEvent.base, MemoryMap::SettingEvent.end());
     },
     LogStore::Kind::Historys, 0},
    // A block in the first recording's samples: that recording is found by
    // its headers and left out; the second one is stored.
    {"AlarmTrendRingRefused", storeimage::Counts{}, Fault::Nak,
     [](const storeimage::Counts &) { return MemoryMap::AlarmTrend.base / kBlock + 3; },
     [](QByteArray &image, const storeimage::Counts &) {
         erase(image, MemoryMap::AlarmTrend.unit(0), MemoryMap::AlarmTrend.unit(1));
     },
     LogStore::Kind::Alarms, 1},
};

class BlockFailure : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(BlockFailure, EveryLogOffTheUnreadBlocksIsStoredAsFromTheImage)
{
    const Case &c = GetParam();
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    const QByteArray clean = storeimage::image(c.counts);
    const int failing = c.failingBlock(c.counts);
    QStringList downloaded;
    clsInstrument instrument;
    {
        TrendDataScope scope;
        InstrumentSimulator sim;
        SimPty pty{&sim};
        uclZnif link;
        Recorder rec;
        sim.instrument().image = clean;
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(roadtest::connectLink(link, pty));
        link.setDumpSettleTicks(0);
        roadtest::StallClock stall(sim, link);
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
        ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
        sim.clearLog();
        sim.injectFault(c.fault, -1, "EP,R," + blockName(failing));
        const QString imagePath = scope.file(QStringLiteral("MORVEX.DAT"));

        const DownloadRoad::LogsResult r =
            DownloadRoad::DownloadLogs(link, instrument, imagePath, false, rec.hooks());

        EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.retried, c.fault == Fault::Silence) << "only a time-out is tried again";
        EXPECT_EQ(r.failedBlocks, QList<int>{failing});
        ASSERT_TRUE(r.storeRan);
        EXPECT_EQ(r.store.failed(), 0);
        const LogStore::KindReport *kind = r.store.report(c.kind);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->notStored, c.namedNotStored);
        EXPECT_EQ(kind->notStoredNames.size(), c.namedNotStored);
        for (const LogStore::KindReport &k : r.store.kinds) {
            if (k.kind != c.kind) {
                EXPECT_EQ(k.notStored, 0) << LogStore::KindName(k.kind).toStdString();
            }
        }

        // Red, with the failed block named in both places, and each log left out.
        EXPECT_TRUE(rec.hasLine(text(5466), Severity::Failure));
        EXPECT_TRUE(rec.hasLine(text(5481, {QString::fromLatin1(blockName(failing))}), Severity::Failure));
        EXPECT_TRUE(rec.log.contains(QStringLiteral("<<< Blocks whose read failed >>> ") +
                                     QString::fromLatin1(blockName(failing))));
        for (const QString &name : kind->notStoredNames) {
            EXPECT_TRUE(rec.hasLine(text(5482, {name}), Severity::Failure)) << name.toStdString();
            EXPECT_TRUE(
                rec.log.contains(QStringLiteral("<<< Not stored, part of it was not read >>> ") + name));
        }

        // The scanned image never holds bytes the download did not read.
        const QByteArray image = readFile(imagePath);
        ASSERT_EQ(image.size(), clean.size());
        for (const uclZnif::BlockSpan &span : link.UnreadBlocks()) {
            const QByteArray part =
                image.mid(qint64(span.first) * kBlock, qint64(span.last - span.first + 1) * kBlock);
            EXPECT_EQ(part.count(char(MemoryMap::ErasedByte)), part.size())
                << span.first << ".." << span.last;
        }
        EXPECT_FALSE(QFile::exists(imagePath + QStringLiteral(".download")));

        // Nothing clears or switches off the instrument.
        for (const QByteArray &command : sim.commands()) {
            EXPECT_FALSE(command.startsWith("XC,")) << command.toStdString();
            EXPECT_FALSE(command.startsWith("RO,")) << command.toStdString();
        }
        EXPECT_EQ(sim.instrument().image, clean);
        EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
        downloaded = roadtest::logRows(since);
    }

    // The same instrument's image with only what this download could read,
    // imported into a database of its own.
    QByteArray readable = clean;
    c.readable(readable, c.counts);
    const QStringList imported = roadtest::importedLogRows(readable, instrument, since);
    EXPECT_GT(imported.size(), 10);
    roadtest::expectSameRows(downloaded, imported);
}

INSTANTIATE_TEST_SUITE_P(OneBadBlock, BlockFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// A later download of the same instrument with the block read again stores
// the logs the failed one left out, and only those.
TEST(BlockFailureThenGoodDownload, StoresTheLogsLeftOut)
{
    TrendDataScope scope;
    InstrumentSimulator sim;
    SimPty pty{&sim};
    uclZnif link;
    clsInstrument instrument;
    Recorder rec;
    const storeimage::Counts counts = withLongIntervals();
    sim.instrument().image = storeimage::image(counts);
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(roadtest::connectLink(link, pty));
    link.setDumpSettleTicks(0);
    roadtest::StallClock stall(sim, link);
    ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
    const QString imagePath = scope.file(QStringLiteral("MORVEX.DAT"));

    sim.injectFault(Fault::BadChecksum, -1, "EP,R," + blockName(intervalBlock(counts)));
    const DownloadRoad::LogsResult first =
        DownloadRoad::DownloadLogs(link, instrument, imagePath, false, rec.hooks());
    EXPECT_FALSE(first.ok());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 1);

    sim.clearFaults();
    const DownloadRoad::LogsResult second =
        DownloadRoad::DownloadLogs(link, instrument, imagePath, false, rec.hooks());
    EXPECT_TRUE(second.ok());
    EXPECT_TRUE(second.failedBlocks.isEmpty());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), counts.intervals);
    EXPECT_EQ(readFile(imagePath), sim.instrument().image);
}
