// The download road against the simulator on a pseudo-terminal: the
// instrument information read, and the import of an image file from disk.
#include "download/DownloadRoad.h"
#include "InstrumentSimulator.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "link/LinkClock.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/CradleSupport.h"
#include "support/LinkTestSupport.h"
#include "support/PanelTestSupport.h"
#include "support/QStringPrinter.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using Fault = InstrumentSimulator::Fault;

namespace {

using paneltest::countOf;
using roadtest::Line;

using roadtest::LinkedInstrument;
using roadtest::Recorder;
using roadtest::text;

} // namespace

TEST(DownloadInstrumentInfo, NoInstrumentConnectedReadsNothing)
{
    linktest::LogFolder folder;
    uclZnif link;
    clsInstrument instrument;
    Recorder rec;
    EXPECT_FALSE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
    ASSERT_EQ(rec.info.size(), 1);
    EXPECT_EQ(rec.info[0].text, text(5417));
    EXPECT_EQ(rec.info[0].severity, Severity::Failure);
    ASSERT_EQ(rec.log.size(), 1);
    EXPECT_TRUE(rec.log[0].startsWith(
        QLatin1String("----Instrument Download Failed--- MORVEX No response. Date = ")));
    EXPECT_GT(rec.log[0].size(), text(5522).size()) << "the date follows \"Date = \"";
    EXPECT_EQ(rec.shown, 0);
}

TEST_F(LinkedInstrument, ReadFillsTheInstrumentAndTheHistoryBoard)
{
    EXPECT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
    EXPECT_EQ(instrument.SerialNo(), QString::fromLatin1(sim.instrument().serialNo));
    EXPECT_EQ(instrument.CommFlags(), kFlagTrue);
    EXPECT_EQ(rec.shown, 1);
    ASSERT_EQ(rec.info.size(), 2);
    EXPECT_EQ(rec.info[0].text, text(5414));
    EXPECT_EQ(rec.info[1].text, text(5415));
    EXPECT_EQ(rec.info[1].severity, Severity::Progress);
    // Bump results, then calibration results, then the flag clear.
    const QList<QByteArray> &c = sim.commands();
    const qsizetype bo = c.indexOf("BO,R,"), so = c.indexOf("SO,R,"), mx = c.indexOf("MX,R,");
    EXPECT_TRUE(bo >= 0 && so > bo && mx > so) << bo << " " << so << " " << mx;
    EXPECT_GE(countOf(QStringLiteral("SELECT COUNT(*) FROM cLatestHist")), 1);
    ASSERT_EQ(rec.log.size(), 2);
    EXPECT_TRUE(rec.log[0].startsWith(QLatin1String("---Instrument Download Start Sequence---. Date = ")));
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(
                "^---Instrument Download Finished---\\. Date = .+\\[Time = \\d\\d:\\d\\d:\\d\\d\\]\r\n$"))
            .match(rec.log[1])
            .hasMatch())
        << rec.log[1].toStdString();
}

TEST_F(LinkedInstrument, LatestCalibrationUnansweredLeavesTheReadGood)
{
    sim.injectFault(Fault::Nak, -1, "SO,R,");
    EXPECT_TRUE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
    EXPECT_EQ(rec.texts().last(), text(5415));
    EXPECT_FALSE(sim.commands().contains("MX,R,"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM cLatestHist")), 0);
}

TEST_F(LinkedInstrument, FailedReadIsReportedAsFailureAlthoughTheInstrumentAnswered)
{
    struct Case {
        const char *name;
        std::function<void(InstrumentSimulator &)> fault;
        bool clockLine;
    };
    const QList<Case> cases{
        {"refused reply", [](InstrumentSimulator &s) { s.injectFault(Fault::Nak, -1, "XP,R,"); }, false},
        {"unreadable clock", [](InstrumentSimulator &s) { s.instrument().clockText = "251302030405"; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec = Recorder();
        sim.clearFaults();
        c.fault(sim);
        const bool savedDebug = AppGlobals::DebugMode;
        AppGlobals::DebugMode = false; // the old rule showed the success text here
        EXPECT_FALSE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
        AppGlobals::DebugMode = savedDebug;
        QStringList expected{text(5414), text(5416)};
        if (c.clockLine)
            expected << text(5590);
        EXPECT_EQ(rec.texts(), expected);
        EXPECT_EQ(rec.info[1].severity, Severity::Failure);
        EXPECT_EQ(rec.shown, 0);
        ASSERT_EQ(rec.log.size(), 3);
        EXPECT_EQ(rec.log[1], text(5520));
        EXPECT_TRUE(rec.log[2].startsWith(QLatin1String("---Instrument Download Failed---. Date = ")));
        sim.instrument() = SimInstrument();
    }
}

// A read asked while another operation holds the link sends nothing and
// says so, not that the read failed: the instrument was not asked anything.
TEST_F(LinkedInstrument, ReadRefusedByTheBusyLinkSaysNothingWasSent)
{
    clsInstrument other;
    bool read = true;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [&](const QByteArray &t) {
        if (t.startsWith("VS,R,") && rec.info.isEmpty())
            read = DownloadRoad::DownloadInstrumentInfo(link, other, rec.hooks());
    });
    ASSERT_TRUE(link.GetRomNo(&instrument));
    QObject::disconnect(&sim, &InstrumentSimulator::commandReceived, &link, nullptr);
    EXPECT_FALSE(read);
    EXPECT_EQ(rec.texts(), (QStringList{text(5414), text(20042)}));
    EXPECT_EQ(rec.info.value(1).severity, Severity::Failure);
    EXPECT_EQ(rec.log.value(1), text(20042));
    EXPECT_EQ(sim.commands().count("VS,R,"), 1) << "nothing more was sent";
    EXPECT_EQ(sim.commands().count("VP,R,"), 1);
}

TEST_F(LinkedInstrument, CancelDuringTheReadSendsOneInstrumentNumberRead)
{
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [this](const QByteArray &t) {
        if (t.startsWith("XP,R,"))
            link.setCancel(true);
    });
    EXPECT_FALSE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
    EXPECT_EQ(rec.texts(), (QStringList{text(5414), text(5462)}));
    EXPECT_EQ(rec.info[1].severity, Severity::Failure);
    EXPECT_TRUE(rec.log.last().startsWith(QLatin1String("---Process to Canceled---. Date = ")));
    // The instrument may still be answering the cancelled read when the
    // follow-up goes out; it arrives after it.
    EXPECT_TRUE(linktest::waitUntil([&] { return sim.commands().last() == QByteArray("IN,R,"); }));
    EXPECT_FALSE(link.Cancel());
}

// The instrument read lifted off while the link waits for its latest
// bump-test results, another one put on or nobody: the read is of an
// instrument no longer there. Nothing more goes out (the calibration results
// of the one put on are never asked for, nor stored under the serial number
// read), the read fails, and the operator is told which instrument was taken
// off before the failure.
TEST(DownloadInstrumentInfo, InstrumentLiftedDuringTheLatestResultsFailsTheRead)
{
    for (bool putOn : {true, false}) {
        SCOPED_TRACE(putOn ? "another put on" : "nobody put on");
        TrendDataScope scope;
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        InstrumentSimulator a;
        InstrumentSimulator b;
        a.instrument().serialNo = "SIMREAD001";
        b.instrument().serialNo = "SIMPUTON01";
        cradle::Line line(&a);
        uclZnif link;
        cradle::setUpLink(link);
        cradle::Watchdog watchdog(link, line);
        ASSERT_TRUE(linktest::waitUntil([&] { return link.Status() == uclZnif::StatusAccepted; }, 10000));
        Recorder rec;
        // The window says it in its information box.
        QObject::connect(&link, &uclZnif::TakenOffMessage, &link, [&](const QString &t) {
            rec.info << Line{t, Severity::Failure};
        });
        QObject::connect(&a, &InstrumentSimulator::commandReceived, &link, [&](const QByteArray &t) {
            if (t.startsWith("BO,R,"))
                line.swap(putOn ? &b : nullptr);
        });
        clsInstrument instrument;
        EXPECT_FALSE(DownloadRoad::DownloadInstrumentInfo(link, instrument, rec.hooks()));
        ASSERT_TRUE(a.commands().contains("BO,R,"));
        if (putOn) {
            ASSERT_TRUE(linktest::waitUntil([&] { return link.Connected(); }, 10000));
        }
        QCoreApplication::processEvents();
        for (const QByteArray &f : b.commands())
            EXPECT_TRUE(f.startsWith("RC,R,")) << f.toStdString() << " went to the one put on";
        EXPECT_FALSE(a.commands().contains("SO,R,"));
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM cLatestHist")), 0);
        EXPECT_EQ(instrument.CommFlags(), 0);
        EXPECT_EQ(rec.shown, 0);
        EXPECT_EQ(rec.texts(),
                  (QStringList{text(5414), text(uclZnif::TextTakenOff, {"SIMREAD001"}), text(5416)}));
    }
}

// What a switch-off says of itself once the link was made or lost during
// it, after the operation was told of the instrument taken off: nothing when
// the link stayed; that the switch-off was never sent when it was held
// back; that it is not known whether the instrument switched off when it
// went out and the line went before its answer.
TEST_F(LinkedInstrument, CutSwitchOffSaysWhatIsKnownOfIt)
{
    QObject::connect(&link, &uclZnif::TakenOffMessage, &link, [&](const QString &t) {
        rec.info << Line{t, Severity::Failure};
    });
    const QString takenOff = text(uclZnif::TextTakenOffUnread);
    {
        SCOPED_TRACE("the link stayed");
        uclZnif::OperationScope operation(link);
        EXPECT_TRUE(link.BodyPowerOff());
        EXPECT_FALSE(DownloadRoad::SwitchOffCut(link, rec.hooks()));
        EXPECT_EQ(rec.texts(), QStringList());
    }
    {
        SCOPED_TRACE("held back");
        rec = Recorder();
        sim.clearLog();
        uclZnif::OperationScope operation(link);
        // The line closed and opened again since the operation began.
        link.setPortOpen(false);
        link.setPortOpen(true);
        EXPECT_FALSE(link.BodyPowerOff());
        EXPECT_TRUE(DownloadRoad::SwitchOffCut(link, rec.hooks()));
        EXPECT_EQ(rec.texts(), (QStringList{takenOff, text(DownloadRoad::kSwitchOffNotSentText)}));
        EXPECT_FALSE(sim.commands().contains("RO,W,"));
    }
    {
        SCOPED_TRACE("sent and never answered");
        rec = Recorder();
        uclZnif::OperationScope operation(link);
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [&](const QByteArray &t) {
            if (t.startsWith("RO,W,"))
                pty.unplug();
        });
        EXPECT_FALSE(link.BodyPowerOff());
        EXPECT_TRUE(DownloadRoad::SwitchOffCut(link, rec.hooks()));
        EXPECT_EQ(rec.texts(), (QStringList{takenOff, text(DownloadRoad::kSwitchOffUnknownText)}));
        EXPECT_TRUE(sim.commands().contains("RO,W,"));
    }
    EXPECT_EQ(rec.info.last().severity, Severity::Failure);
    EXPECT_TRUE(rec.log.contains(QStringLiteral("--- ") + text(DownloadRoad::kSwitchOffUnknownText) +
                                 QStringLiteral(" ---")));
}

// ------------------------------------------------------------------ import

TEST(ImportImage, StoresTheSameRowsAsTheStoreSequenceOnTheImage)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString source = scope.file(QStringLiteral("elsewhere.bin"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storeimage::image({}));
    }
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    Recorder rec;
    const DownloadRoad::ImportResult r = DownloadRoad::ImportImage(source, image, nullptr, rec.hooks());
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(r.imageOk);
    QFile a(source), b(image);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(r.store.found(), 3 + 2 + 3 + 2 + 3 + 4 + 2);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
    EXPECT_TRUE(rec.texts().contains(text(5420)));

    // The image where it lies: imported in place, a second time adds nothing.
    const qint64 rows = countOf(QStringLiteral("SELECT COUNT(*) FROM Interval_Event"));
    const DownloadRoad::ImportResult again = DownloadRoad::ImportImage(image, image, nullptr, rec.hooks());
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Interval_Event")), rows);
}

TEST(ImportImage, FileThatIsNoImageChangesNothing)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    const QString image = scope.file(QStringLiteral("MORVEX.DAT"));
    {
        QFile f(image);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old image");
    }
    const QString shortFile = scope.file(QStringLiteral("short.dat"));
    {
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storeimage::image({}).left(4096));
    }
    for (const QString &source : {shortFile, scope.file(QStringLiteral("missing.dat")), scope.path()}) {
        SCOPED_TRACE(source.toStdString());
        Recorder rec;
        const DownloadRoad::ImportResult r = DownloadRoad::ImportImage(source, image, nullptr, rec.hooks());
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.imageOk);
        EXPECT_FALSE(r.error.isEmpty());
        ASSERT_EQ(rec.info.size(), 1);
        EXPECT_EQ(rec.info[0].text, text(5477, {source}));
        EXPECT_EQ(rec.info[0].severity, Severity::Failure);
    }
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old image"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head")), 0);
}
