// Every operation of the link against two simulated instruments of their own,
// each on a line of its own: at each frame of a short operation (the first, a
// middle and the last of a long one), while it waits for the answer and once
// the answer was taken, the first instrument is lifted off as a real line has
// it (its line goes, the link closes the port, the operation's wait ends
// there), and the second put on (at the last frame, also nobody); a
// stand-in for the window's watchdog opens the port on the second and
// connects at its next beat.
// Judged from the second instrument's own frame log: it takes the connection
// polls and nothing of the operation, which fails and says in the
// communication log that nothing more went out; the operator is told once,
// before the operation has returned, naming the first instrument by the
// serial number it gave on its connection, if any; and the model the
// operation read into does not count as read from the second.
#include "LinkTestLink.h"
#include "support/CradleSupport.h"
#include "support/LinkTestSupport.h"
#include "support/QStringPrinter.h"

#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "model/clsInstrument.h"
#include "shared/OaDate.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// One instrument: its line side, its memory and its operations.
struct CradleInstrument {
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    explicit CradleInstrument(const QByteArray &serialNo)
    {
        ops.attach(sim);
        memory.setImage(QByteArray(1024 * 1024, char(0xFF)));
        sim.instrument().serialNo = serialNo;
    }
};

struct SwapLink;

struct LinkOperation {
    const char *name;
    // Runs before the frames are counted (a read the operation needs).
    std::function<bool(SwapLink &)> prepare;
    std::function<bool(SwapLink &)> run;
};

std::ostream &operator<<(std::ostream &os, const LinkOperation &o)
{
    return os << o.name;
}

struct SwapLink : ::testing::TestWithParam<LinkOperation> {
    linktest::LogFolder log;
    QTemporaryDir dir;
    std::unique_ptr<CradleInstrument> a;
    std::unique_ptr<CradleInstrument> b;
    cradle::Line line;
    TestLink link;
    cradle::Watchdog watchdog{link, line};
    clsInstrument model;
    // The operation began with the first instrument's serial number read on
    // its connection.
    bool serialRead = false;
    qint16 clearDelay = modSettings::ClearPollDelay;

    void SetUp() override
    {
        modSettings::ClearPollDelay = 1;
        link.setPausePollMs(20);
        link.setTimeout(1);
        link.setRetry(3);
        link.setSerialComm(true);
        link.setSettings(QStringLiteral("921600,n,8,1"));
    }
    void TearDown() override { modSettings::ClearPollDelay = clearDelay; }

    // A fresh pair, the first on the cradle, the link connected to it.
    void freshCradle()
    {
        // The rest of a reply given up on in the run before is thrown away
        // first: the new pair's answers are not taken for it.
        linktest::waitUntil([&] { return !link.Draining(); }, 5000);
        link.setPortOpen(false);
        link.setConnectStatus(uclZnif::NotConnected);
        line = cradle::Line();
        a = std::make_unique<CradleInstrument>("SIMA000001");
        b = std::make_unique<CradleInstrument>("SIMB000001");
        line = cradle::Line(&a->sim);
        serialRead = false;
        // The watchdog opens the port and connects.
        ASSERT_TRUE(linktest::waitUntil([&] { return link.Connected(); }, 15000));
        ASSERT_TRUE(linktest::waitUntil([&] { return link.Status() == uclZnif::StatusAccepted; }, 15000));
    }
    qsizetype heldBackLines() const
    {
        return log.lines().count(
            QStringLiteral("= link made or lost during the operation: nothing more sent ="));
    }
    // The second instrument's frames but the connection polls.
    QList<QByteArray> toSecond() const
    {
        QList<QByteArray> out;
        for (const QByteArray &f : b->sim.commands())
            if (!f.startsWith("RC,R,"))
                out << f;
        return out;
    }
};

// The first gas library of the model with two entries and more, as a
// change's parameters ("CC,II"); empty when none.
QByteArray otherGas(const clsInstrument &m)
{
    for (int c = 0; c < clsInstrument::kLibraryChannels; ++c)
        if (m.L9GasSize(c) >= 2)
            return QByteArray::number(c, 16).toUpper().rightJustified(2, '0') + ",01";
    return {};
}

bool readModel(SwapLink &t)
{
    const bool read = t.link.GetInstrument(&t.model);
    t.serialRead = t.serialRead || read;
    return read;
}

const LinkOperation kOperations[] = {
    {"DataClear", {}, [](SwapLink &t) { return t.link.BodyDataClear(); }},
    {"PowerDataClear", {}, [](SwapLink &t) { return t.link.PowerDataClear(); }},
    {"FactoryDefaults", {}, [](SwapLink &t) { return t.link.DefaultInstrument(); }},
    {"PowerOff", {}, [](SwapLink &t) { return t.link.BodyPowerOff(); }},
    {"ClockSet", readModel, [](SwapLink &t) { return t.link.SetDateTime(OaDate::now()); }},
    {"Pump", {}, [](SwapLink &t) { return t.link.SetPump(true); }},
    {"ZeroCalibration", {}, [](SwapLink &t) { return t.link.ZeroCal(QStringLiteral("11111")); }},
    {"SpanCalibration", {}, [](SwapLink &t) { return t.link.SpanCal(QStringLiteral("11111")); }},
    {"InformationRead", {}, readModel},
    {"GasChange", readModel,
     [](SwapLink &t) {
         const QByteArray gas = otherGas(t.model);
         return !gas.isEmpty() && t.link.chgLK(&t.model, gas);
     }},
    {"ImageDownload",
     {},
     [](SwapLink &t) { return t.link.GetFastBinDump(t.dir.filePath(QStringLiteral("MORVEX.DAT"))); }},
    {"FramListing",
     {},
     [](SwapLink &t) { return t.link.GetRomDump2(t.dir.filePath(QStringLiteral("DumpEF.DAT"))); }},
};

} // namespace

TEST_P(SwapLink, NoFrameOfTheOperationReachesTheNextInstrument)
{
    const LinkOperation &op = GetParam();
    // The operation alone, to count its frames.
    freshCradle();
    if (op.prepare) {
        ASSERT_TRUE(op.prepare(*this));
    }
    a->sim.clearLog();
    ASSERT_TRUE(op.run(*this)) << "the operation fails alone";
    const int last = int(a->sim.commands().size());
    ASSERT_GT(last, 0);
    QList<int> frames;
    for (int k = 1; k <= last; ++k)
        if (last <= 12 || k == 1 || k == (last + 1) / 2 || k == last)
            frames << k;
    for (int frame : frames) {
        for (bool answered : {false, true}) {
            for (bool putOn : {true, false}) {
                // Nobody put on: the link lost alone, at the last frame while
                // its answer is awaited. (The main window's table has it at
                // every frame.)
                if (!putOn && (answered || frame != last))
                    continue;
                SCOPED_TRACE((answered ? "answered frame " : "unanswered frame ") + std::to_string(frame) +
                             " of " + std::to_string(last) +
                             (putOn ? ", another put on" : ", nobody put on"));
                freshCradle();
                if (op.prepare) {
                    ASSERT_TRUE(op.prepare(*this));
                }
                // What the operation reads is its own only while it runs.
                model.setCommFlags(0);
                a->sim.clearLog();
                bool swapped = false, running = true, swappedRunning = false, armed = false;
                // The frame whose answer gave the first instrument's serial number.
                int serialFrame = 0;
                QObject hook;
                const auto doSwap = [&] {
                    if (swapped)
                        return;
                    swapped = true;
                    swappedRunning = running;
                    line.swap(putOn ? &b->sim : nullptr);
                };
                int taken = 0;
                QObject::connect(&a->sim, &InstrumentSimulator::commandReceived, &hook,
                                 [&](const QByteArray &t) {
                                     if (swapped)
                                         return;
                                     ++taken;
                                     if (t.startsWith("IN,R,"))
                                         serialFrame = taken;
                                     if (taken != frame)
                                         return;
                                     if (answered)
                                         armed = true;
                                     else
                                         doSwap();
                                 });
                QObject::connect(&link, &uclZnif::statusChanged, &hook, [&](int status) {
                    if (!armed || status == uclZnif::StatusAwaitRead || status == uclZnif::StatusAwaitWrite ||
                        status == uclZnif::StatusAwaitBlock)
                        return;
                    armed = false;
                    QTimer::singleShot(0, &hook, doSwap);
                });
                QStringList told;
                QObject::connect(&link, &uclZnif::TakenOffMessage, &hook,
                                 [&](const QString &text) { told << text; });
                const qsizetype toldBefore = heldBackLines();
                const QStringList logBefore = log.lines();
                const bool ok = op.run(*this);
                running = false;
                const bool changed = link.InstrumentChanged();
                const bool stopped = link.StoppedAsChanged();
                const QStringList toldWhileRunning = told;
                ASSERT_TRUE(linktest::waitUntil([&] { return swapped; }, 3000)) << "the moment never came";
                if (putOn) {
                    // The second instrument connected: whatever was still
                    // to go out of the operation had its chance to reach it.
                    ASSERT_TRUE(linktest::waitUntil([&] { return link.Connected(); }, 15000));
                }
                QCoreApplication::processEvents();
                EXPECT_EQ(toSecond(), QList<QByteArray>()) << "sent to the instrument put on";
                if (!swappedRunning)
                    continue;
                EXPECT_FALSE(ok) << "the operation ended well without its instrument";
                EXPECT_TRUE(changed);
                // A frame held back is said in the communication log, once.
                EXPECT_EQ(heldBackLines() - toldBefore, stopped ? 1 : 0);
                // The operator is told once, before the operation's result,
                // of the instrument by its serial number if it had given it.
                const bool serialGiven =
                    serialRead ||
                    (serialFrame > 0 && (serialFrame < frame || (serialFrame == frame && answered)));
                const QString words = serialGiven
                                          ? modMain::LoadResText(uclZnif::TextTakenOff, {"SIMA000001"})
                                          : modMain::LoadResText(uclZnif::TextTakenOffUnread);
                EXPECT_EQ(toldWhileRunning, QStringList{words});
                EXPECT_EQ(told, toldWhileRunning) << "told again after the operation";
                const QString logged = QStringLiteral("--- ") + words + QStringLiteral(" ---");
                EXPECT_EQ(log.lines().count(logged) - logBefore.count(logged), 1);
                // Nothing the operation read counts as read from the one on
                // the line now.
                EXPECT_FALSE(link.ReadOnThisLink(model));
                EXPECT_EQ(model.CommFlags(), 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, SwapLink, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<LinkOperation> &i) {
                             return std::string(i.param.name);
                         });
