// The log stage of a download against the simulator on a pseudo-terminal:
// the memory image comes over the line into MORVEX.DAT and every log of it is
// stored; a cancel stores nothing and leaves the previous image and rows as
// they were; a failed block stays a failure that stores the logs off it.
#include "EventEncoders.h"
#include "InstrumentSimulator.h"
#include "SimFrame.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "download/DownloadRoad.h"
#include "download/LogStoreSequence.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/MemoryMap.h"
#include "shared/modMainTexts.h"
#include "support/CradleSupport.h"
#include "support/LanguageScope.h"
#include "support/LinkTestSupport.h"
#include "support/PanelTestSupport.h"
#include "support/RecordSamples.h"
#include "support/RoadTestSupport.h"
#include "support/SentFrames.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

using Fault = InstrumentSimulator::Fault;
using paneltest::countOf;
using roadtest::Line;
using roadtest::Recorder;
using roadtest::text;
using simlink::readFile;
using simlink::writeFile;

namespace {

// Logs of the default builder image: every kind but snapshots.
constexpr qsizetype kBuilderLogs = 3 + 2 + 3 + 2 + 3 + 4 + 2;

// No date of a stored row is masked: two dumps of one database compare as they are.
const QDateTime kLogsNoMask(QDate(9999, 1, 1), QTime(0, 0));

// The database's rows less the history board, which every good instrument
// read replaces (an import reads no instrument).
QStringList storedLogRows(const QDateTime &since = kLogsNoMask)
{
    return roadtest::logRows(since);
}

// The simulator with the builder's image on a pseudo-terminal, the link
// connected to it, a database and program folder of their own. One per test
// case: an unplugged line cannot be plugged in again.
struct Rig {
    TrendDataScope scope;
    InstrumentSimulator sim;
    SimPty pty{&sim};
    uclZnif link;
    clsInstrument instrument;
    Recorder rec;
    std::unique_ptr<roadtest::StallClock> stall;
    QString imagePath = scope.file(QStringLiteral("MORVEX.DAT"));
    QByteArray simImage = storeimage::image({});
    int blocks = 0;
    // Runs for each block asked for, with its 1-based number.
    std::function<void(int)> onBlock;
    // The link's count of the commands it had sent when the simulator's log began.
    qint64 logBegan = 0;

    void clearLog() { logBegan = linktest::clearLogOnceArrived(sim, link.Resends()); }

    bool start()
    {
        sim.instrument().image = simImage;
        if (!modMain::CreateLogDatabase(AppGlobals::DatabasePath) || !roadtest::connectLink(link, pty))
            return false;
        clearLog();
        link.setDumpSettleTicks(0);
        stall = std::make_unique<roadtest::StallClock>(sim, link);
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [this](const QByteArray &t) {
            if (t.startsWith("EP,R,") && onBlock)
                onBlock(++blocks);
            else if (t.startsWith("EP,R,"))
                ++blocks;
        });
        return true;
    }

    // A fault on the nth block asked for (count answers from there on, -1 all).
    void faultAtBlock(Fault fault, int nth, int count = 1)
    {
        onBlock = [this, fault, nth, count](int n) {
            if (n == nth)
                sim.injectFault(fault, count, "EP,R,");
        };
    }

    // A previous download's image and rows, which a failed one must keep;
    // returns the rows.
    QStringList storePreviousImage()
    {
        storeimage::Counts c;
        c.intervals = 1;
        c.alarms = 1;
        c.alarmEvents = 1;
        c.troubleEvents = 0;
        c.powerEvents = 1;
        c.settingEvents = 0;
        c.historys = 1;
        previousImage = storeimage::image(c);
        EXPECT_TRUE(writeFile(imagePath, previousImage));
        Recorder quiet;
        EXPECT_TRUE(DownloadRoad::ImportImage(imagePath, imagePath, &instrument, quiet.hooks()).ok());
        return roadtest::dumpDatabase(AppGlobals::DatabasePath, kLogsNoMask);
    }
    QByteArray previousImage;

    DownloadRoad::LogsResult downloadLogs(bool completelyRead = false)
    {
        return DownloadRoad::DownloadLogs(link, instrument, imagePath, completelyRead, rec.hooks());
    }

    // The panel's complete download without its windows: the log stage only
    // after a good instrument read.
    std::optional<DownloadRoad::LogsResult> completeDownload()
    {
        if (!DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()))
            return std::nullopt;
        return downloadLogs();
    }

    qsizetype countCommands(const QByteArray &head) const
    {
        return std::count_if(sim.commands().begin(), sim.commands().end(),
                             [&](const QByteArray &t) { return t.startsWith(head); });
    }
    bool instrumentCleared() const
    {
        return sim.instrument().image != simImage || countCommands("XC,") > 0 || countCommands("RO,") > 0;
    }
};

} // namespace

TEST(DownloadLogs, NoInstrumentConnectedTouchesNothing)
{
    TrendDataScope scope;
    uclZnif link;
    clsInstrument instrument;
    Recorder rec;
    DownloadPanelState::RunState = DownloadPanelState::RunCompleteDownload;
    const DownloadRoad::LogsResult r = DownloadRoad::DownloadLogs(
        link, instrument, scope.file(QStringLiteral("MORVEX.DAT")), false, rec.hooks());
    EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::NotConnected);
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(rec.info.size(), 1);
    EXPECT_EQ(rec.info[0].text, text(5422));
    EXPECT_EQ(rec.info[0].severity, Severity::Failure);
    ASSERT_EQ(rec.log.size(), 1);
    EXPECT_TRUE(rec.log[0].startsWith(
        QLatin1String("---Interval Trend Download Failed. MORVEX No response---. Date = ")));
    // Neither the progress window nor the run state is touched.
    EXPECT_TRUE(rec.captions.isEmpty());
    EXPECT_EQ(rec.closed, 0);
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunCompleteDownload);
    DownloadPanelState::RunState = DownloadPanelState::RunIdle;
    EXPECT_FALSE(QFile::exists(scope.file(QStringLiteral("MORVEX.DAT"))));
}

TEST(DownloadLogs, CompleteDownloadStoresEveryLogAsTheImportOfTheSameImage)
{
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    QStringList downloaded;
    QByteArray image;
    clsInstrument instrument;
    {
        Rig rig;
        ASSERT_TRUE(rig.start());
        DownloadPanelState::RunState = DownloadPanelState::RunCompleteDownload;
        int runStateAtStore = -1;
        qsizetype commandsAtClose = -1;
        DownloadRoad::Hooks hooks = rig.rec.hooks();
        hooks.closeProgress = [&] {
            ++rig.rec.closed;
            commandsAtClose = rig.sim.commands().size();
        };
        const auto info = hooks.info;
        hooks.info = [&](const QString &t, Severity c) {
            if (t == text(5418)) // the store sequence's first line
                runStateAtStore = DownloadPanelState::RunState;
            info(t, c);
        };
        ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, hooks));
        rig.clearLog();
        const DownloadRoad::LogsResult r =
            DownloadRoad::DownloadLogs(rig.link, rig.instrument, rig.imagePath, false, hooks);
        EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Downloaded);
        EXPECT_TRUE(r.ok());
        EXPECT_FALSE(r.retried);
        EXPECT_EQ(r.store.found(), kBuilderLogs);
        EXPECT_EQ(r.store.failed(), 0);

        // The used parts of every area came over: the file is the instrument's memory.
        image = readFile(rig.imagePath);
        EXPECT_TRUE(image == rig.simImage);
        EXPECT_FALSE(QFile::exists(rig.imagePath + QStringLiteral(".download")));
        // Window, run state and the lines of the stage.
        EXPECT_EQ(rig.rec.captions, QStringList{text(6056)});
        EXPECT_EQ(rig.rec.closed, 1);
        EXPECT_TRUE(rig.rec.labels.isEmpty());
        EXPECT_EQ(runStateAtStore, DownloadPanelState::RunIdle);
        EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
        EXPECT_TRUE(rig.rec.hasLine(text(5465), Severity::Progress));
        for (const Line &l : rig.rec.info)
            EXPECT_NE(l.severity, Severity::Failure) << l.text.toStdString();
        EXPECT_FALSE(rig.rec.texts().contains(text(20073))) << "the whole memory came over, not a part";
        // Blocks, then one instrument-number read, and nothing that clears the instrument.
        const QList<QByteArray> &c = rig.sim.commands();
        ASSERT_FALSE(c.isEmpty());
        EXPECT_EQ(c.last(), QByteArray("IN,R,"));
        EXPECT_EQ(rig.countCommands("EP,R,"), c.size() - 1);
        EXPECT_EQ(commandsAtClose, c.size()) << "the read goes out before the window closes";
        EXPECT_EQ(rig.link.BinDumpPath(), rig.imagePath);
        EXPECT_FALSE(rig.instrumentCleared());

        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
        downloaded = storedLogRows(since);
        instrument = rig.instrument;
    }

    // The same image imported from disk into a database of its own.
    EXPECT_GT(downloaded.size(), kBuilderLogs);
    roadtest::expectSameRows(downloaded, roadtest::importedLogRows(image, instrument, since));
}

TEST(DownloadLogs, OneBlockTimeOutIsFollowedByTheOneRetry)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
    rig.faultAtBlock(Fault::Silence, 5);
    const DownloadRoad::LogsResult r = rig.downloadLogs();
    EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Downloaded);
    EXPECT_TRUE(r.retried);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(rig.rec.labels, QStringList{QStringLiteral("One more time !")});
    EXPECT_FALSE(rig.rec.texts().contains(text(5466)));
    EXPECT_EQ(rig.rec.texts().count(text(5418)), 1) << "the store sequence runs once";
    EXPECT_EQ(r.store.found(), kBuilderLogs);
    EXPECT_TRUE(readFile(rig.imagePath) == rig.simImage);
    // The retry starts the transfer from its first block again.
    EXPECT_GT(rig.blocks, 5 + 4);
}

TEST(DownloadLogs, CancelStopsTheTransferAndKeepsThePreviousImageAndRows)
{
    // Cancel as the progress window gives it: the link's cancel request and
    // the window's flag, at a block in the middle or on the very first one.
    for (const int atBlock : {1, 6}) {
        SCOPED_TRACE(atBlock);
        Rig rig;
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
        const QStringList before = rig.storePreviousImage();
        rig.rec = Recorder();
        rig.clearLog();
        rig.onBlock = [&](int n) {
            if (n == atBlock) {
                rig.link.setCancel(true);
                rig.rec.cancelFlag = true;
            }
        };
        const DownloadRoad::LogsResult r = rig.downloadLogs();
        EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Cancelled);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.retried);
        // The window reports the cancel itself: no failure text, no store.
        EXPECT_EQ(rig.rec.texts(), QStringList{text(5465)});
        EXPECT_EQ(rig.rec.closed, 1);
        EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
        EXPECT_LE(rig.blocks, atBlock + 1) << "no block asked for after the cancel";
        // The instrument is put back in step and the cancel request cleared.
        EXPECT_TRUE(linktest::waitUntil([&] { return rig.sim.commands().last() == QByteArray("IN,R,"); }));
        EXPECT_FALSE(rig.link.Cancel());
        EXPECT_TRUE(readFile(rig.imagePath) == rig.previousImage);
        EXPECT_FALSE(QFile::exists(rig.imagePath + QStringLiteral(".download")));
        EXPECT_EQ(roadtest::dumpDatabase(AppGlobals::DatabasePath, kLogsNoMask), before);
        EXPECT_FALSE(rig.instrumentCleared());
    }
}

TEST(DownloadLogs, CancelBetweenTheAttemptsStopsTheRetry)
{
    // The operator's Cancel comes with the time-out: the link's request is
    // the time-out's own, only the window's flag tells them apart.
    Rig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
    rig.onBlock = [&](int n) {
        if (n == 3) {
            rig.sim.injectFault(Fault::Silence, 1, "EP,R,");
            rig.rec.cancelFlag = true;
        }
    };
    const DownloadRoad::LogsResult r = rig.downloadLogs();
    EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Cancelled);
    EXPECT_FALSE(r.retried);
    EXPECT_TRUE(rig.rec.labels.isEmpty());
    EXPECT_EQ(rig.blocks, 3);
    EXPECT_FALSE(QFile::exists(rig.imagePath));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
}

// Every fault the simulator can play, during the instrument read or in the
// middle of the image transfer: the complete download ends either with every
// log stored from an exact image or with a failure in red (which, after a
// failed block, stores the logs off the unread blocks), and the instrument's
// memory is never cleared.
TEST(DownloadLogs, CompleteReadAsksForTheBlocksFromTheFirstOnInOrder)
{
    // The whole memory is 8192 blocks; its first twenty tell the whole read
    // from the used-parts read (which starts at the power events' last block).
    Rig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
    rig.clearLog();
    rig.onBlock = [&](int n) {
        if (n == 20) {
            rig.link.setCancel(true);
            rig.rec.cancelFlag = true;
        }
    };
    const DownloadRoad::LogsResult r = rig.downloadLogs(true);
    EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Cancelled);
    // Every block once, in order from the first, then the instrument-number
    // read, each sent again only where its answer was late: the rest of the
    // cancelled block never reaches the read.
    QList<QByteArray> expected;
    for (int block = 0; block < 20; ++block)
        expected << "EP,R," + QByteArray::number(block, 16).toUpper().rightJustified(4, '0');
    expected << "IN,R,";
    EXPECT_TRUE(
        sentframes::InOrderAllowingResends(rig.sim.commands(), expected, rig.link.Resends(), rig.logBegan));
    EXPECT_FALSE(QFile::exists(rig.imagePath));
}

TEST(DownloadLogs, KindThatFailsToStoreMakesTheDownloadAFailure)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
    {
        // A database that lost the power events' table: their logs cannot be stored.
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE Power_Event"), {}));
    }
    const DownloadRoad::LogsResult r = rig.downloadLogs();
    EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Downloaded);
    EXPECT_FALSE(r.ok());
    const LogStore::KindReport *power = r.store.report(LogStore::Kind::PowerEvents);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->failed, 4);
    EXPECT_EQ(r.store.failed(), 4);
    // The four power blocks are one log of the instrument, as the data
    // panel would have listed it.
    const QString lost =
        modMain::LoadResText(5493, {LogStore::KindName(LogStore::Kind::PowerEvents), QStringLiteral("1")});
    bool red = false;
    for (const Line &l : rig.rec.info)
        red = red || (l.severity == Severity::Failure && l.text == lost);
    EXPECT_TRUE(red) << rig.rec.texts().join(QLatin1Char('\n')).toStdString();
    // The other kinds are stored all the same.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
}

namespace {

// FailedAtOnce: a failure the instrument stated (a refused or damaged
// block), which is final: no retry, and that block is not asked for again.
// A failed block still lets the other logs be stored (Failed with a store).
enum class Expect { Stored, Failed, FailedAtOnce, Either };

struct FaultCase {
    const char *name;
    std::function<void(Rig &)> inject;
    Expect expect;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

// Split answers come in two writes 5 ms apart (enough to reach the link as
// two reads, short enough for many of them).
void splitReplies(Rig &r, int count, const QByteArray &command)
{
    r.sim.setSplit(0, 5);
    if (command.isEmpty())
        r.sim.injectFault(Fault::Split, count);
    else
        r.faultAtBlock(Fault::Split, 5, count);
}

const FaultCase kFaultCases[] = {
    {"RefusedBlock", [](Rig &r) { r.faultAtBlock(Fault::Nak, 5); }, Expect::FailedAtOnce},
    {"SilentBlockRetried", [](Rig &r) { r.faultAtBlock(Fault::Silence, 5); }, Expect::Stored},
    {"SilentBlocksFromThenOn", [](Rig &r) { r.faultAtBlock(Fault::Silence, 5, -1); }, Expect::Failed},
    // A damaged block is a failure without a time-out: no retry.
    {"BlockWithBadChecksum", [](Rig &r) { r.faultAtBlock(Fault::BadChecksum, 5); }, Expect::FailedAtOnce},
    {"BlockRepliesInTwoParts", [](Rig &r) { splitReplies(r, 40, "EP,R,"); }, Expect::Stored},
    {"GarbageAfterABlock", [](Rig &r) { r.faultAtBlock(Fault::ExtraBytes, 5); }, Expect::Either},
    {"UnpluggedMidDownload", [](Rig &r) { r.faultAtBlock(Fault::Disconnect, 5); }, Expect::Failed},
    {"RefusedInstrumentRead", [](Rig &r) { r.sim.injectFault(Fault::Nak, -1, "XP,R,"); }, Expect::Failed},
    {"SilentInstrumentReadOnce", [](Rig &r) { r.sim.injectFault(Fault::Silence, 1, "XP,R,"); },
     Expect::Stored},
    {"InstrumentReadWithBadChecksum", [](Rig &r) { r.sim.injectFault(Fault::BadChecksum, 1, "XP,R,"); },
     Expect::Either},
    {"FirstRepliesInTwoParts", [](Rig &r) { splitReplies(r, 40, {}); }, Expect::Stored},
    {"GarbageAfterEveryReply", [](Rig &r) { r.sim.injectFault(Fault::ExtraBytes, -1); }, Expect::Either},
    {"UnpluggedDuringTheInstrumentRead", [](Rig &r) { r.sim.injectFault(Fault::Disconnect, 1, "XP,R,"); },
     Expect::Failed},
};

class FaultMatrix : public ::testing::TestWithParam<FaultCase> {};

} // namespace

TEST_P(FaultMatrix, CompleteDownloadEndsInACompleteStoreOrAClearFailure)
{
    const FaultCase &c = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.start());
    rig.storePreviousImage();
    const QStringList before = storedLogRows();
    const qint64 headsBefore = countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head"));
    c.inject(rig);

    const std::optional<DownloadRoad::LogsResult> r = rig.completeDownload();
    const bool stored = r && r->ok();
    if (c.expect != Expect::Either) {
        EXPECT_EQ(stored, c.expect == Expect::Stored);
    }
    if (c.expect == Expect::FailedAtOnce) {
        ASSERT_TRUE(r.has_value());
        EXPECT_FALSE(r->retried);
        ASSERT_EQ(r->failedBlocks.size(), 1);
        EXPECT_EQ(rig.countCommands(
                      "EP,R," + QByteArray::number(r->failedBlocks[0], 16).toUpper().rightJustified(4, '0')),
                  1);
        EXPECT_TRUE(rig.rec.labels.isEmpty()) << "no \"One more time !\"";
    }
    bool red = false;
    for (const Line &l : rig.rec.info)
        red = red || l.severity == Severity::Failure;
    EXPECT_FALSE(rig.instrumentCleared());
    EXPECT_FALSE(QFile::exists(rig.imagePath + QStringLiteral(".download")));
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    if (stored) {
        EXPECT_FALSE(red);
        // Whole, after a retry too: nothing speaks of a part downloaded.
        EXPECT_FALSE(rig.rec.texts().contains(text(20073)));
        EXPECT_TRUE(readFile(rig.imagePath) == rig.simImage);
        EXPECT_EQ(r->store.found(), kBuilderLogs);
        EXPECT_EQ(r->store.failed(), 0);
        EXPECT_GT(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), headsBefore);
    } else {
        EXPECT_TRUE(red) << "a failure is shown in red";
        EXPECT_TRUE(!r || r->outcome == DownloadRoad::LogsResult::Failed);
        if (r) {
            EXPECT_EQ(rig.rec.texts().count(text(5466)), 1);
            EXPECT_TRUE(std::any_of(rig.rec.log.begin(), rig.rec.log.end(), [](const QString &l) {
                return l.startsWith(QLatin1String("<<< Download failed >>> "));
            })) << "the communication log says why";
        }
        if (r && r->storeRan) {
            // Blocks failed: the logs off them are stored, the rest stays
            // on the instrument, the earlier rows stay as they were.
            EXPECT_FALSE(r->failedBlocks.isEmpty());
            EXPECT_EQ(r->store.failed(), 0);
            EXPECT_LE(r->store.found(), kBuilderLogs);
            // Headed, after the cut, by the interval trend's store line.
            EXPECT_EQ(rig.rec.texts().count(text(5419)), 1);
            EXPECT_GE(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), headsBefore);
        } else {
            EXPECT_FALSE(rig.rec.texts().contains(text(5418))) << "no store sequence";
            EXPECT_FALSE(rig.rec.texts().contains(text(5419))) << "no store sequence";
            EXPECT_TRUE(readFile(rig.imagePath) == rig.previousImage);
            EXPECT_EQ(storedLogRows(), before);
        }
    }
    RecordProperty("outcome", stored ? (r->retried ? "stored after a retry" : "stored") : "failed");
}

INSTANTIATE_TEST_SUITE_P(SimulatorFaults, FaultMatrix, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase> &i) {
                             return std::string(i.param.name);
                         });

namespace {

// A kind with information lines and where the instrument keeps it.
struct KindLines {
    LogStore::Kind kind;
    MemoryMap::Area area;
    int noData;   // "MORVEX ... No Data."
    int complete; // "MORVEX ... Download Complete."
};

const KindLines kKindLines[] = {
    {LogStore::Kind::Intervals, MemoryMap::IntervalTrend, 5443, 5420},
    {LogStore::Kind::SnapShots, MemoryMap::Snapshot, 5471, 5469},
    {LogStore::Kind::Alarms, MemoryMap::AlarmTrend, 5444, 5425},
    {LogStore::Kind::AlarmEvents, MemoryMap::AlarmEvent, 5451, 5449},
    {LogStore::Kind::TroubleEvents, MemoryMap::TroubleEvent, 5456, 5454},
    {LogStore::Kind::PowerEvents, MemoryMap::PowerEvent, 5461, 5459},
    {LogStore::Kind::SettingEvents, MemoryMap::SettingEvent, 5491, 5489},
};

// "~1: Not Read In Full From The Instrument, ..."
constexpr int kNotReadInFull = 20071;

// What went over the line, block by block, from the simulator's side: each
// request with the attempt it belongs to (the link begins every attempt with
// a fresh image) and whether the instrument's answer was the block itself,
// whole and good.
struct FrameLog : QObject {
    struct Request {
        int block;
        int attempt;
        bool good = false;
    };
    QList<Request> requests;
    int attempt = 0;
    QByteArray pending; // what the simulator sent since the last request

    FrameLog(InstrumentSimulator &sim, uclZnif &link)
    {
        QObject::connect(&link, &uclZnif::DumpMessage, this, [this](const QString &m) {
            if (m == QLatin1String("Initialize Local Image"))
                ++attempt;
        });
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, this,
                         [this, &sim](const QByteArray &t) {
                             settle(sim);
                             if (t.startsWith("EP,R,"))
                                 requests.append({t.mid(5, 4).toInt(nullptr, 16), attempt});
                         });
        QObject::connect(&sim, &InstrumentSimulator::transmit, this,
                         [this](const QByteArray &bytes) { pending += bytes; });
    }
    // Judges the answer to the last request once nothing more belongs to it.
    void settle(InstrumentSimulator &sim)
    {
        if (!requests.isEmpty() && !requests.last().good) {
            const int b = requests.last().block;
            requests.last().good =
                pending == SimFrame::BlockReply(b, sim.instrument().image.mid(qint64(b) * 512, 512));
        }
        pending.clear();
    }
    // The blocks whose read failed in one attempt: asked for, and the last
    // answer to them in that attempt not the block.
    QList<int> failedIn(int a) const
    {
        QHash<int, bool> last;
        QList<int> order;
        for (const Request &r : requests)
            if (r.attempt == a) {
                if (!last.contains(r.block))
                    order << r.block;
                last[r.block] = r.good;
            }
        QList<int> out;
        for (const int b : order)
            if (!last.value(b))
                out << b;
        return out;
    }
    // The same, attempt by attempt, each block once.
    QList<int> failed() const
    {
        QList<int> out;
        for (int a = 1; a <= attempt; ++a)
            for (const int b : failedIn(a))
                if (!out.contains(b))
                    out << b;
        return out;
    }
    // Blocks some attempt was answered with whole and good.
    QSet<int> goodInAnyAttempt() const
    {
        QSet<int> out;
        for (const Request &r : requests)
            if (r.good)
                out.insert(r.block);
        return out;
    }
    // Blocks the final attempt was answered with whole and good, at any
    // moment of it: the attempt whose image is stored.
    QSet<int> goodInFinalAttempt() const
    {
        QSet<int> out;
        for (const Request &r : requests)
            if (r.attempt == attempt && r.good)
                out.insert(r.block);
        return out;
    }
};

QList<int> blocksIn(const MemoryMap::Area &area, const QList<int> &blocks)
{
    QList<int> out;
    for (const int b : blocks)
        if (qint64(b) * uclZnif::ImageBlockSize < area.end() &&
            area.base < qint64(b + 1) * uclZnif::ImageBlockSize && !out.contains(b))
            out << b;
    return out;
}

struct UnplugCase {
    const char *name;
    bool completelyRead;
    // The block request at which the line goes, from the number a whole
    // download asks for.
    std::function<int(int asked)> at;
};

void PrintTo(const UnplugCase &c, std::ostream *os)
{
    *os << c.name;
}

// Random moments with a fixed seed, drawn from the whole download's requests.
int seededMoment(int asked, quint32 seed)
{
    return 1 + int(QRandomGenerator(seed).bounded(asked));
}

const UnplugCase kUnplugCases[] = {
    {"UsedPartsFirstBlock", false, [](int) { return 1; }},
    {"UsedPartsMiddleBlock", false, [](int asked) { return (asked + 1) / 2; }},
    {"UsedPartsLastBlock", false, [](int asked) { return asked; }},
    {"UsedPartsSeeded1", false, [](int asked) { return seededMoment(asked, 9201); }},
    {"UsedPartsSeeded2", false, [](int asked) { return seededMoment(asked, 9202); }},
    {"UsedPartsSeeded3", false, [](int asked) { return seededMoment(asked, 9203); }},
    {"WholeMemoryInThePowerEvents", true, [](int) { return 3; }},
    {"WholeMemoryInTheSnapshots", true,
     [](int) { return MemoryMap::Snapshot.base / uclZnif::ImageBlockSize + 5; }},
};

class UnpluggedLogStage : public ::testing::TestWithParam<UnplugCase> {};

} // namespace

// The line goes away during the log stage: each kind's line says what the
// instrument's frames showed. "No Data" only for a kind whose every block
// the download needed was answered and whose area holds no log; the complete
// line only where every block was answered; otherwise the kind was not read
// in full. One of the three for each kind, never two.
TEST_P(UnpluggedLogStage, EachKindsLineIsTrueToTheBlocksAnswered)
{
    const UnplugCase &c = GetParam();
    // The whole download alone: the blocks it needs and the logs of each kind.
    QList<int> needed;
    QHash<int, qsizetype> logs;
    {
        Rig whole;
        ASSERT_TRUE(whole.start());
        FrameLog blocks(whole.sim, whole.link);
        const DownloadRoad::LogsResult r = whole.downloadLogs(c.completelyRead);
        ASSERT_TRUE(r.ok());
        for (const FrameLog::Request &request : blocks.requests)
            needed << request.block;
        for (const KindLines &k : kKindLines)
            logs[int(k.kind)] = r.store.report(k.kind)->found;
    }
    const int at = c.at(int(needed.size()));
    ASSERT_GE(at, 1);
    ASSERT_LE(at, needed.size());
    SCOPED_TRACE("unplugged at request " + std::to_string(at) + " of " + std::to_string(needed.size()));

    Rig rig;
    ASSERT_TRUE(rig.start());
    FrameLog blocks(rig.sim, rig.link);
    rig.faultAtBlock(Fault::Disconnect, at);
    DownloadRoad::Hooks hooks = rig.rec.hooks();
    hooks.hiddenMode = true; // every kind with information lines shows them
    const DownloadRoad::LogsResult r =
        DownloadRoad::DownloadLogs(rig.link, rig.instrument, rig.imagePath, c.completelyRead, hooks);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(rig.instrumentCleared());

    blocks.settle(rig.sim);
    const QSet<int> answered = blocks.goodInFinalAttempt();
    const QStringList shown = rig.rec.texts();
    for (const KindLines &k : kKindLines) {
        const QString name = LogStore::KindName(k.kind);
        SCOPED_TRACE(name.toStdString());
        const QList<int> area = blocksIn(k.area, needed);
        const bool wholeAnswered =
            std::all_of(area.begin(), area.end(), [&](int b) { return answered.contains(b); });
        const qsizetype noData = shown.count(text(k.noData));
        const qsizetype complete = shown.count(text(k.complete));
        const qsizetype notRead = shown.count(text(kNotReadInFull, {name}));
        // Without an image to scan no kind is reported at all.
        EXPECT_EQ(noData + complete + notRead, r.storeRan ? 1 : 0) << shown.join('\n').toStdString();
        if (noData > 0) {
            EXPECT_TRUE(wholeAnswered) << "no data said of an area not read";
            EXPECT_EQ(logs.value(int(k.kind)), 0) << "no data said of a kind the instrument holds";
        }
        if (complete > 0) {
            EXPECT_TRUE(wholeAnswered) << "complete said of an area not read";
        }
        if (notRead > 0) {
            EXPECT_FALSE(wholeAnswered) << "not read said of an area read whole";
            EXPECT_TRUE(rig.rec.hasLine(text(kNotReadInFull, {name}), Severity::Failure));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, UnpluggedLogStage, ::testing::ValuesIn(kUnplugCases),
                         [](const ::testing::TestParamInfo<UnplugCase> &i) {
                             return std::string(i.param.name);
                         });

namespace {

// "~1" of a numbered text read back out of a line of it: empty when the line
// is not that text.
std::optional<QString> argumentOf(int number, const QString &line)
{
    const QString marker = QStringLiteral("\u0001");
    const QString pattern = text(number, {marker});
    const qsizetype at = pattern.indexOf(marker);
    const QString head = pattern.left(at);
    const QString tail = pattern.mid(at + 1);
    if (at < 0 || !line.startsWith(head) || !line.endsWith(tail) || line.size() < head.size() + tail.size())
        return std::nullopt;
    return line.mid(head.size(), line.size() - head.size() - tail.size());
}

// The spans a line names, "0132, 0133-023F", each as its first and last block.
QList<std::pair<int, int>> namedSpans(const QString &list)
{
    QList<std::pair<int, int>> spans;
    for (const QString &item : list.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QStringList ends = item.split(QLatin1Char('-'));
        spans.append({ends.value(0).toInt(nullptr, 16), ends.value(ends.size() - 1).toInt(nullptr, 16)});
    }
    return spans;
}

// Every block a line names.
QList<int> namedBlocks(const QString &list)
{
    QList<int> blocks;
    for (const auto &[first, last] : namedSpans(list))
        for (int b = first; b <= last; ++b)
            blocks << b;
    return blocks;
}

// A list of spans reads as the blocks it names only when each span runs
// forward and begins past the block after the one before: touching spans
// are one span.
void expectJoinedSpans(const QString &list)
{
    int before = -2;
    for (const auto &[first, last] : namedSpans(list)) {
        EXPECT_LE(first, last) << list.toStdString();
        EXPECT_GT(first, before + 1) << "spans out of order or not joined: " << list.toStdString();
        before = last;
    }
}

// The builder's default image with one area used to its end: every unit
// of it holds a log.
QByteArray fullAreaImage(const MemoryMap::Area &area)
{
    storeimage::Counts c;
    struct Count {
        const MemoryMap::Area &area;
        int *count;
    };
    for (const Count &k :
         {Count{MemoryMap::PowerEvent, &c.powerEvents}, Count{MemoryMap::SettingEvent, &c.settingEvents},
          Count{MemoryMap::AlarmEvent, &c.alarmEvents}, Count{MemoryMap::TroubleEvent, &c.troubleEvents},
          Count{MemoryMap::History, &c.historys}})
        if (k.area.base == area.base)
            *k.count = area.unitCount;
    QByteArray bytes = storeimage::image(c);
    if (area.base == MemoryMap::Snapshot.base) {
        for (int k = 0; k < area.unitCount; ++k) {
            SnapshotEncoder::BlockDef d = recordsample::snapshot(
                "SN-STORE", k % 2, QDateTime(QDate(2024, 3, 1), QTime(8, 0)).addSecs(60 * k));
            d.logNo = quint16(k + 1);
            const QByteArray block = SnapshotEncoder::encodeBlock(d);
            bytes.replace(SnapshotEncoder::blockOffset(k), block.size(), block);
        }
    }
    return bytes;
}

int firstBlockOf(const MemoryMap::Area &area)
{
    return area.base / uclZnif::ImageBlockSize;
}
int lastBlockOf(const MemoryMap::Area &area)
{
    return int(area.end() / uclZnif::ImageBlockSize) - 1;
}
// The block in the middle of the area: never its first, never its last.
int middleBlockOf(const MemoryMap::Area &area)
{
    return (firstBlockOf(area) + lastBlockOf(area) + 1) / 2;
}

QByteArray blockRequest(int block)
{
    return "EP,R," + QByteArray::number(block, 16).toUpper().rightJustified(4, '0');
}

// The fault on the second time the download asks for the block.
void faultOnSecondAsk(Rig &rig, Fault fault, int block)
{
    rig.onBlock = [&rig, fault, request = blockRequest(block), seen = 0](int) mutable {
        if (rig.sim.commands().last() == request && ++seen == 2)
            rig.sim.injectFault(fault, 1, request);
    };
}

struct CutCase {
    const char *name;
    bool completelyRead;
    // Puts the fault in, given the blocks the whole download asks for in order.
    std::function<void(Rig &, const QList<int> &needed)> inject;
    // The instrument's memory; the builder's default image when not given.
    std::function<QByteArray()> image = {};
};

void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << c.name;
}

// The request, 1-based, at which the whole download asks for `block`.
int requestOf(const QList<int> &needed, int block)
{
    return int(needed.indexOf(block)) + 1;
}

// A seeded fault: a kind the instrument or the line may give, at a request
// drawn from the whole download's.
void seededFault(Rig &rig, const QList<int> &needed, quint32 seed)
{
    QRandomGenerator random(seed);
    const Fault faults[] = {Fault::Disconnect, Fault::Nak, Fault::BadChecksum};
    const Fault fault = faults[random.bounded(3)];
    rig.faultAtBlock(fault, 1 + int(random.bounded(int(needed.size()))));
}

const CutCase kCutCases[] = {
    {"UsedPartsLostAtTheFirstBlock", false,
     [](Rig &r, const QList<int> &) { r.faultAtBlock(Fault::Disconnect, 1); }},
    // In the alarm trend's second unit: the rest of that area and the areas
    // after it are never asked for.
    {"UsedPartsLostMidArea", false,
     [](Rig &r, const QList<int> &n) { r.faultAtBlock(Fault::Disconnect, requestOf(n, 0x132)); }},
    // The setting events, fetched last.
    {"UsedPartsLostInTheLastArea", false,
     [](Rig &r, const QList<int> &n) { r.faultAtBlock(Fault::Disconnect, requestOf(n, 0x81)); }},
    // The last block of a transfer read whole: one block is missing, nothing else.
    {"UsedPartsOneRefusedBlock", false,
     [](Rig &r, const QList<int> &n) { r.faultAtBlock(Fault::Nak, requestOf(n, 0x110)); }},
    // Refused blocks end their own transfer only: three failures, each with
    // the rest of its transfer unread, and the download goes on.
    {"UsedPartsThreeRefusedBlocks", false,
     [](Rig &r, const QList<int> &) {
         for (const QByteArray block : {"0002", "0105", "0301"})
             r.sim.injectFault(Fault::Nak, 1, "EP,R," + block);
     }},
    // A refused probe ends the whole sequence.
    {"UsedPartsRefusedProbe", false, [](Rig &r, const QList<int> &) { r.faultAtBlock(Fault::Nak, 1); }},
    // Silent from the fifth request on: a time-out, the retry, and the retry
    // failing at its first block.
    {"UsedPartsSilentThroughTheRetry", false,
     [](Rig &r, const QList<int> &) { r.faultAtBlock(Fault::Silence, 5, -1); }},
    // The interval trend's last block, read first: the rest of the ring is
    // never asked for.
    {"UsedPartsLostAtTheIntervalProbe", false,
     [](Rig &r, const QList<int> &n) {
         r.faultAtBlock(Fault::Disconnect, requestOf(n, uclZnif::ImageLastBlock));
     }},
    // A block of the alarm trends silent every time: its time-out ends the
    // sequence in both attempts, in the middle of the area.
    {"UsedPartsSilentBlockInTheAlarmTrend", false,
     [](Rig &r, const QList<int> &) { r.sim.injectFault(Fault::Silence, -1, "EP,R,0105"); }},
    {"UsedPartsSeeded1", false, [](Rig &r, const QList<int> &n) { seededFault(r, n, 9901); }},
    {"UsedPartsSeeded2", false, [](Rig &r, const QList<int> &n) { seededFault(r, n, 9902); }},
    {"UsedPartsSeeded3", false, [](Rig &r, const QList<int> &n) { seededFault(r, n, 9903); }},
    {"UsedPartsSeeded4", false, [](Rig &r, const QList<int> &n) { seededFault(r, n, 9904); }},
    {"WholeMemoryLostAtTheFirstBlock", true,
     [](Rig &r, const QList<int> &) { r.faultAtBlock(Fault::Disconnect, 1); }},
    {"WholeMemoryLostMidArea", true,
     [](Rig &r, const QList<int> &) {
         r.faultAtBlock(Fault::Disconnect, MemoryMap::Snapshot.base / 512 + 7);
     }},
    {"WholeMemoryLastBlockRefused", true,
     [](Rig &r, const QList<int> &n) { r.faultAtBlock(Fault::Nak, int(n.size())); }},
    {"WholeMemorySeeded", true, [](Rig &r, const QList<int> &n) { seededFault(r, n, 9905); }},
    // The power events used to their end, a block in their middle refused
    // once: the area's last block, read first, stays read.
    {"UsedPartsFullAreaRefusedMidway", false,
     [](Rig &r, const QList<int> &) {
         r.sim.injectFault(Fault::Nak, 1, blockRequest(middleBlockOf(MemoryMap::PowerEvent)));
     },
     [] { return fullAreaImage(MemoryMap::PowerEvent); }},
    // The same area's last block refused when the walk through the area
    // reaches it again: its first read stands.
    {"UsedPartsFullAreaLastBlockRefusedAgain", false,
     [](Rig &r, const QList<int> &) { faultOnSecondAsk(r, Fault::Nak, lastBlockOf(MemoryMap::PowerEvent)); },
     [] { return fullAreaImage(MemoryMap::PowerEvent); }},
};

using CutParam = std::tuple<CutCase, modMain::TextLanguage>;

class CutTransferLines : public ::testing::TestWithParam<CutParam> {};

} // namespace

// A transfer cut part way (a lost line, refused or damaged blocks, a
// silence through the retry), in English and Japanese: the information box
// names as failed exactly the blocks the instrument was asked for and did
// not answer with the block; it names as not downloaded because of the
// failure only blocks that no good answer brought after the last failed
// read and that the stored image leaves blank; between them they name every
// block the whole download reads that the stored image does not hold as
// the instrument holds it. Before the store of the part that came over, one
// line says that the transfer has ended and that part's logs are stored.
TEST_P(CutTransferLines, NameWhatTheFrameLogShows)
{
    const CutCase &c = std::get<0>(GetParam());
    LanguageScope language(std::get<1>(GetParam()));
    // The blocks the whole download reads, in order.
    QList<int> needed;
    if (c.completelyRead) {
        for (int b = 0; b <= uclZnif::ImageLastBlock; ++b)
            needed << b;
    } else {
        Rig whole;
        if (c.image)
            whole.simImage = c.image();
        ASSERT_TRUE(whole.start());
        FrameLog log(whole.sim, whole.link);
        ASSERT_TRUE(whole.downloadLogs(false).ok());
        for (const FrameLog::Request &r : log.requests)
            if (!needed.contains(r.block))
                needed << r.block;
    }

    Rig rig;
    if (c.image)
        rig.simImage = c.image();
    ASSERT_TRUE(rig.start());
    FrameLog log(rig.sim, rig.link);
    c.inject(rig, needed);
    const DownloadRoad::LogsResult r = rig.downloadLogs(c.completelyRead);
    log.settle(rig.sim);
    ASSERT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
    const QStringList shown = rig.rec.texts();
    const std::string box = shown.join(QString()).toStdString();

    // The failed blocks, exactly, in the order they failed.
    const QList<int> failed = log.failed();
    QStringList failedNames;
    for (const int b : failed)
        failedNames << QString::number(b, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    const qsizetype failedLines = std::count_if(
        shown.begin(), shown.end(), [](const QString &l) { return argumentOf(5481, l).has_value(); });
    if (failed.isEmpty()) {
        EXPECT_EQ(failedLines, 0) << box;
    } else {
        EXPECT_EQ(failedLines, 1) << box;
        EXPECT_TRUE(rig.rec.hasLine(text(5481, {failedNames.join(QStringLiteral(", "))}), Severity::Failure))
            << box;
        EXPECT_TRUE(rig.rec.log.contains(QStringLiteral("<<< Blocks whose read failed >>> ") +
                                         failedNames.join(QStringLiteral(", "))));
    }

    // The blocks not read because of the failure: none of them answered
    // with the block at any moment of any attempt (a retry keeps what the
    // attempt before it read), none of them named as failed; touching spans
    // are named as one.
    QList<int> notRead;
    qsizetype notReadLines = 0;
    for (const Line &l : rig.rec.info)
        if (const std::optional<QString> list = argumentOf(20072, l.text)) {
            ++notReadLines;
            notRead = namedBlocks(*list);
            expectJoinedSpans(*list);
            EXPECT_EQ(l.severity, Severity::Failure);
            EXPECT_TRUE(rig.rec.log.contains(
                QStringLiteral("<<< Blocks not read because of the failure >>> ") + *list));
        }
    EXPECT_LE(notReadLines, 1) << box;
    const QSet<int> readGood = log.goodInAnyAttempt();
    for (const int b : notRead) {
        ASSERT_FALSE(readGood.contains(b)) << "block " << b << " was read good\n" << box;
        ASSERT_FALSE(failed.contains(b)) << "block " << b << " named twice\n" << box;
    }

    // Every block of the whole download that the image stored lacks is named.
    const QByteArray image = r.storeRan ? readFile(rig.imagePath) : QByteArray();
    for (const int b : needed) {
        const bool held = readGood.contains(b) && (!r.storeRan || image.mid(qint64(b) * 512, 512) ==
                                                                      rig.simImage.mid(qint64(b) * 512, 512));
        if (!held) {
            ASSERT_TRUE(failed.contains(b) || notRead.contains(b)) << "block " << b << " not named\n" << box;
        }
    }
    // Every block an attempt was answered with whole and good is in the
    // stored image as the instrument holds it, whatever failed after it;
    // nothing else the lines name is (a block that failed in one attempt,
    // or failed when asked for again, may have been read good in another).
    if (r.storeRan) {
        for (const int b : readGood) {
            ASSERT_EQ(image.mid(qint64(b) * 512, 512), rig.simImage.mid(qint64(b) * 512, 512))
                << "block " << b << " was read good\n"
                << box;
        }
        for (const int b : failed + notRead) {
            if (!readGood.contains(b)) {
                ASSERT_EQ(image.mid(qint64(b) * 512, 512), QByteArray(512, char(0xFF))) << "block " << b;
            }
        }
    }

    // The store of the part that came over says first what it is, after the
    // failure's lines and before the kinds' own.
    const qsizetype intro = shown.indexOf(text(20073));
    if (r.storeRan) {
        ASSERT_GE(intro, 0) << box;
        EXPECT_EQ(shown.count(text(20073)), 1);
        EXPECT_TRUE(rig.rec.hasLine(text(20073), Severity::Progress));
        EXPECT_LT(shown.indexOf(text(5466)), intro);
        for (qsizetype i = intro + 1; i < shown.size(); ++i) {
            EXPECT_FALSE(argumentOf(5481, shown[i]) || argumentOf(20072, shown[i])) << box;
        }
        EXPECT_EQ(shown.value(intro + 1), text(5419)) << "the kinds' store lines follow at once";
    } else {
        EXPECT_LT(intro, 0) << box;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CutTransferLines,
                         ::testing::Combine(::testing::ValuesIn(kCutCases),
                                            ::testing::Values(modMain::TextLanguage::English,
                                                              modMain::TextLanguage::Japanese)),
                         [](const ::testing::TestParamInfo<CutParam> &i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) == modMain::TextLanguage::Japanese ? "_JP" : "_EN");
                         });

namespace {

struct FullAreaCase {
    const char *name;
    MemoryMap::Area area;
    Fault fault;
    bool completelyRead = false;
    // The fault hits the area's last block when the walk through the area
    // asks for it again, not the block in its middle.
    bool lastBlockAgain = false;
};

void PrintTo(const FullAreaCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each area the used-parts download reads by its last block first, used to
// its end, and a block in its middle that fails once.
const FullAreaCase kFullAreaCases[] = {
    {"PowerEvents", MemoryMap::PowerEvent, Fault::Nak},
    {"SettingEvents", MemoryMap::SettingEvent, Fault::Nak},
    {"Snapshots", MemoryMap::Snapshot, Fault::Nak},
    {"AlarmEvents", MemoryMap::AlarmEvent, Fault::Nak},
    {"TroubleEvents", MemoryMap::TroubleEvent, Fault::Nak},
    {"Historys", MemoryMap::History, Fault::Nak},
    {"PowerEventsDamaged", MemoryMap::PowerEvent, Fault::BadChecksum},
    // The line goes: the sequence ends there, the area's last block stays read.
    {"HistorysUnplugged", MemoryMap::History, Fault::Disconnect},
    // The whole memory in order: nothing is read again, nothing read is lost.
    {"PowerEventsWholeMemory", MemoryMap::PowerEvent, Fault::Nak, true},
    // Nothing is missing: every block of the area was read good once.
    {"SettingEventsLastBlockRefusedAgain", MemoryMap::SettingEvent, Fault::Nak, false, true},
};

class FullAreaBlockFails : public ::testing::TestWithParam<FullAreaCase> {};

} // namespace

// The download keeps every block it was answered with whole and good, in
// the attempt whose image is stored: the image holds each of them as the
// instrument does, the box names as not read only blocks that were not, and
// the logs stored are row for row those of the blocks read (the instrument's
// image with every other block erased, imported).
TEST_P(FullAreaBlockFails, EveryBlockReadGoodIsKeptAndItsLogsStored)
{
    const FullAreaCase &c = GetParam();
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    const int last = lastBlockOf(c.area);
    const int failing = c.lastBlockAgain ? last : middleBlockOf(c.area);
    QStringList downloaded;
    QByteArray readable;
    clsInstrument instrument;
    {
        Rig rig;
        rig.simImage = fullAreaImage(c.area);
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
        FrameLog log(rig.sim, rig.link);
        if (c.lastBlockAgain)
            faultOnSecondAsk(rig, c.fault, failing);
        else
            rig.sim.injectFault(c.fault, 1, blockRequest(failing));
        const DownloadRoad::LogsResult r = rig.downloadLogs(c.completelyRead);
        log.settle(rig.sim);
        ASSERT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
        ASSERT_TRUE(r.storeRan);
        EXPECT_EQ(r.failedBlocks, QList<int>{failing});
        EXPECT_FALSE(rig.instrumentCleared());
        const QStringList shown = rig.rec.texts();
        const std::string box = shown.join(QLatin1Char('\n')).toStdString();

        const QSet<int> good = log.goodInFinalAttempt();
        // The used-parts read asks for the area's last block first; the
        // whole memory in order reads on past the failed block to it.
        EXPECT_TRUE(good.contains(last));
        const QByteArray image = readFile(rig.imagePath);
        readable = QByteArray(rig.simImage.size(), char(MemoryMap::ErasedByte));
        for (const int b : good) {
            const qint64 at = qint64(b) * uclZnif::ImageBlockSize;
            readable.replace(at, uclZnif::ImageBlockSize, rig.simImage.mid(at, uclZnif::ImageBlockSize));
        }
        ASSERT_TRUE(image == readable) << "the image is not the blocks read good\n" << box;

        // Of this area, the box names as not read exactly the blocks of it
        // that were not read good, but the failed one.
        QList<int> notRead;
        for (const QString &l : shown)
            if (const std::optional<QString> list = argumentOf(20072, l)) {
                notRead = namedBlocks(*list);
                expectJoinedSpans(*list);
            }
        QList<int> named;
        QList<int> unread;
        for (int b = firstBlockOf(c.area); b <= last; ++b) {
            if (notRead.contains(b))
                named << b;
            if (!good.contains(b) && b != failing)
                unread << b;
        }
        EXPECT_EQ(named, unread) << box;
        EXPECT_TRUE(rig.rec.hasLine(text(5481, {QString::fromLatin1(blockRequest(failing).mid(5))}),
                                    Severity::Failure))
            << box;
        downloaded = storedLogRows(since);
        instrument = rig.instrument;
    }

    const QStringList imported = roadtest::importedLogRows(readable, instrument, since);
    ASSERT_GT(imported.size(), kBuilderLogs);
    roadtest::expectSameRows(downloaded, imported);
}

INSTANTIATE_TEST_SUITE_P(Areas, FullAreaBlockFails, ::testing::ValuesIn(kFullAreaCases),
                         [](const ::testing::TestParamInfo<FullAreaCase> &i) {
                             return std::string(i.param.name);
                         });

// A download that fails with nothing to store: the image could not be made,
// or the image that came over whole could not replace the image file. The
// box says the download failed and nothing of blocks or of a store.
TEST(DownloadLogs, FailureWithNothingStoredSaysNothingOfAStore)
{
    for (const bool imageMade : {false, true}) {
        SCOPED_TRACE(imageMade ? "image not replaced" : "image not made");
        Rig rig;
        ASSERT_TRUE(rig.start());
        if (imageMade)
            ASSERT_TRUE(QDir().mkpath(rig.imagePath)); // a folder where the image goes
        else
            rig.imagePath = rig.scope.file(QStringLiteral("no such folder/MORVEX.DAT"));
        const DownloadRoad::LogsResult r = rig.downloadLogs();
        EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
        EXPECT_FALSE(r.storeRan);
        EXPECT_EQ(rig.blocks > 0, imageMade);
        const QStringList shown = rig.rec.texts();
        EXPECT_EQ(shown, (QStringList{text(5465), text(5466)})) << shown.join(QString()).toStdString();
    }
}

namespace {

// The block of each request a used-parts download of `image` makes, in order.
QList<int> requestsFor(const QByteArray &image)
{
    Rig whole;
    whole.simImage = image;
    if (!whole.start())
        return {};
    FrameLog log(whole.sim, whole.link);
    if (!whole.downloadLogs(false).ok())
        return {};
    QList<int> asked;
    for (const FrameLog::Request &r : log.requests)
        asked << r.block;
    return asked;
}

// The image a download holds that read exactly `good` of the instrument's
// memory: those blocks as the instrument has them, every other one erased.
QByteArray onlyBlocks(const QByteArray &memory, const QSet<int> &good)
{
    QByteArray out(memory.size(), char(MemoryMap::ErasedByte));
    for (const int b : good) {
        const qint64 at = qint64(b) * uclZnif::ImageBlockSize;
        out.replace(at, uclZnif::ImageBlockSize, memory.mid(at, uclZnif::ImageBlockSize));
    }
    return out;
}

// Of the power events the builder placed one a unit from the area's start,
// those lying wholly in `good` blocks.
int powerEventsIn(const QSet<int> &good, int placed)
{
    const qint64 unit = MemoryMap::PowerEvent.unitSize;
    int n = 0;
    for (int k = 0; k < placed; ++k) {
        const qint64 begin = MemoryMap::PowerEvent.base + k * unit;
        if (good.contains(int(begin / uclZnif::ImageBlockSize)) &&
            good.contains(int((begin + unit - 1) / uclZnif::ImageBlockSize)))
            ++n;
    }
    return n;
}

// The power area of `image` filled again with events of another year: the
// same places, other bytes.
void powerEventsOfAnotherYear(QByteArray &image)
{
    for (int k = 0; k < MemoryMap::PowerEvent.unitCount; ++k) {
        const IntervalEncoder::PackedDate d{
            25, quint8(1 + (k / 28) % 12), quint8(1 + k % 28), quint8(k % 24), 30, 0};
        const QByteArray event = EventEncoders::powerEventBlock(quint16(k), d, quint8((k + 1) % 2));
        image.replace(MemoryMap::PowerEvent.base + k * MemoryMap::PowerEvent.unitSize, event.size(), event);
    }
}

// Every block of the power area a line of text 20072 names.
QList<int> powerBlocksNamedNotRead(const Recorder &rec)
{
    QList<int> named;
    for (const Line &l : rec.info)
        if (const std::optional<QString> list = argumentOf(20072, l.text)) {
            expectJoinedSpans(*list);
            for (const int b : namedBlocks(*list))
                if (b <= lastBlockOf(MemoryMap::PowerEvent))
                    named << b;
        }
    return named;
}

// The power area's blocks that were neither read good nor named as failed.
QList<int> powerBlocksUnread(const QSet<int> &good, const QList<int> &failed)
{
    QList<int> out;
    for (int b = firstBlockOf(MemoryMap::PowerEvent); b <= lastBlockOf(MemoryMap::PowerEvent); ++b)
        if (!good.contains(b) && !failed.contains(b))
            out << b;
    return out;
}

} // namespace

// The power events used to the end of their area. The first attempt is
// answered every block but its last one, which is silent: the one retry
// follows and is refused a block in the middle of the area. Every block
// either attempt read good is kept, so every power event lies in what was
// read and all are stored; nothing is named as not read. A second download
// from the same instrument, refused the same block once (no retry), holds
// only what it read itself: the instrument's events have changed meanwhile,
// and none of the first download's blocks stand in for the ones it could
// not read.
TEST(DownloadLogs, BlocksReadGoodInTheAttemptBeforeTheRetryAreKept)
{
    const QByteArray memory = fullAreaImage(MemoryMap::PowerEvent);
    const QList<int> asked = requestsFor(memory);
    ASSERT_FALSE(asked.isEmpty());
    const int refused = middleBlockOf(MemoryMap::PowerEvent);

    Rig rig;
    rig.simImage = memory;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(rig.link, rig.instrument, rig.rec.hooks()));
    {
        FrameLog log(rig.sim, rig.link);
        rig.onBlock = [&rig, last = int(asked.size()), request = blockRequest(refused)](int n) {
            if (n == last) {
                rig.sim.injectFault(Fault::Silence, 1, "EP,R,");
                rig.sim.injectFault(Fault::Nak, 1, request);
            }
        };
        const DownloadRoad::LogsResult r = rig.downloadLogs();
        log.settle(rig.sim);
        rig.onBlock = {};
        ASSERT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
        ASSERT_TRUE(r.retried);
        ASSERT_TRUE(r.storeRan);
        const std::string box = rig.rec.texts().join(QLatin1Char('\n')).toStdString();

        // What went over the line: the first attempt read every block but
        // its last, the retry every block but the refused one.
        ASSERT_EQ(log.attempt, 2);
        EXPECT_EQ(log.failedIn(1), QList<int>{asked.last()});
        EXPECT_EQ(log.failedIn(2), QList<int>{refused});
        const QSet<int> good = log.goodInAnyAttempt();
        for (const int b : asked)
            ASSERT_TRUE(good.contains(b)) << "block " << b << " was never read good";

        EXPECT_TRUE(readFile(rig.imagePath) == onlyBlocks(memory, good)) << box;
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Power_Event")),
                  MemoryMap::PowerEvent.unitCount);
        EXPECT_EQ(powerEventsIn(good, MemoryMap::PowerEvent.unitCount), MemoryMap::PowerEvent.unitCount);
        EXPECT_EQ(r.store.report(LogStore::Kind::PowerEvents)->notStored, 0);
        // Nothing is missing: no block is named as not read.
        for (const Line &l : rig.rec.info)
            EXPECT_FALSE(argumentOf(20072, l.text).has_value()) << box;
        EXPECT_FALSE(rig.rec.texts().contains(text(20071, {LogStore::KindName(LogStore::Kind::PowerEvents)})))
            << box;
    }

    // The second download, of events written since.
    QByteArray changed = memory;
    powerEventsOfAnotherYear(changed);
    rig.sim.instrument().image = changed;
    rig.rec = Recorder();
    const qint64 eventsStored = countOf(QStringLiteral("SELECT COUNT(*) FROM Power_Event"));
    FrameLog log(rig.sim, rig.link);
    rig.sim.injectFault(Fault::Nak, 1, blockRequest(refused));
    const DownloadRoad::LogsResult r = rig.downloadLogs();
    log.settle(rig.sim);
    ASSERT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
    ASSERT_FALSE(r.retried);
    ASSERT_TRUE(r.storeRan);
    const std::string box = rig.rec.texts().join(QLatin1Char('\n')).toStdString();
    const QSet<int> good = log.goodInAnyAttempt();
    EXPECT_FALSE(good.contains(refused));
    EXPECT_TRUE(readFile(rig.imagePath) == onlyBlocks(changed, good)) << box;
    EXPECT_EQ(powerBlocksNamedNotRead(rig.rec), powerBlocksUnread(good, {refused})) << box;
    // Only the events of the blocks read now are new rows.
    const int readNow = powerEventsIn(good, MemoryMap::PowerEvent.unitCount);
    EXPECT_LT(readNow, MemoryMap::PowerEvent.unitCount);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Power_Event")) - eventsStored, readNow);
}

// The instrument swapped on the cradle between the attempts: the retry is of
// another instrument (and may send it nothing), so it starts clean and
// nothing the first instrument gave in the attempt before is kept or stored.
TEST(DownloadLogs, RetryAfterTheInstrumentWasSwappedKeepsNothingOfTheAttemptBefore)
{
    const QByteArray memory = fullAreaImage(MemoryMap::PowerEvent);
    const QList<int> asked = requestsFor(memory);
    ASSERT_FALSE(asked.isEmpty());

    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    InstrumentSimulator a;
    InstrumentSimulator b;
    a.instrument().serialNo = "SIMFIRST01";
    b.instrument().serialNo = "SIMSECOND2";
    a.instrument().image = memory;
    b.instrument().image = memory;
    cradle::Line line(&a);
    uclZnif link;
    cradle::setUpLink(link);
    link.setDumpSettleTicks(0);
    cradle::Watchdog watchdog(link, line);
    ASSERT_TRUE(linktest::waitUntil([&] { return link.Status() == uclZnif::StatusAccepted; }, 10000));
    clsInstrument instrument;
    Recorder rec;
    ASSERT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
    ASSERT_EQ(instrument.SerialNo().trimmed(), QStringLiteral("SIMFIRST01"));

    // The window says it in its information box.
    QObject::connect(&link, &uclZnif::TakenOffMessage, &link, [&](const QString &t) {
        rec.info << Line{t, Severity::Failure};
    });
    FrameLog log(a, link);
    int requests = 0;
    QObject::connect(&a, &InstrumentSimulator::commandReceived, &link, [&](const QByteArray &t) {
        if (t.startsWith("EP,R,") && ++requests == int(asked.size()))
            a.injectFault(Fault::Silence, 1, "EP,R,");
    });
    DownloadRoad::Hooks hooks = rec.hooks();
    hooks.progressLabel = [&](const QString &label) {
        rec.labels << label;
        line.swap(&b); // between the attempts
    };
    const QString imagePath = scope.file(QStringLiteral("MORVEX.DAT"));
    const DownloadRoad::LogsResult r = DownloadRoad::DownloadLogs(link, instrument, imagePath, false, hooks);
    log.settle(a);
    EXPECT_EQ(r.outcome, DownloadRoad::LogsResult::Failed);
    ASSERT_TRUE(r.retried);
    ASSERT_EQ(rec.labels, QStringList{QStringLiteral("One more time !")});
    // The first attempt read every block of the first instrument but its last.
    EXPECT_EQ(log.failedIn(1), QList<int>{asked.last()});
    EXPECT_FALSE(log.goodInAnyAttempt().isEmpty());
    for (const QByteArray &f : b.commands())
        EXPECT_FALSE(f.startsWith("EP,R,")) << f.toStdString() << " went to the one put on";
    // Nothing of the power area counts as read: every block of it is named.
    EXPECT_EQ(powerBlocksNamedNotRead(rec), powerBlocksUnread({}, r.failedBlocks))
        << rec.texts().join(QLatin1Char('\n')).toStdString();
    if (QFile::exists(imagePath)) {
        EXPECT_TRUE(readFile(imagePath) == onlyBlocks(memory, {}))
            << "a block of the first instrument was kept";
    }
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Power_Event")), 0);
    EXPECT_TRUE(rec.texts().contains(text(uclZnif::TextTakenOff, {QStringLiteral("SIMFIRST01")})));
}
