// The automatic run against the simulator on a pseudo-terminal: the whole
// sequence on a good image, a corrupted log that keeps the instrument's logs
// where they are, the failures that stop the run early, the hidden mode's
// time-stamped copies.
#include "download/AutoDownload.h"
#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "shared/modSettings.h"
#include "support/AutoRunLink.h"
#include "support/AutoRunSupport.h"
#include "support/LanguageScope.h"
#include "support/LinkTestSupport.h"
#include "support/PanelTestSupport.h"
#include "support/RoadTestSupport.h"
#include "support/StoreImageSupport.h"
#include "support/TrendTestSupport.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

using Fault = InstrumentSimulator::Fault;
using Removal = AutoDownload::Result::Removal;

namespace {

using paneltest::countOf;
using roadtest::Line;
using roadtest::text;

struct AutoRun : roadtest::AutoRunLink {
    int pauses = 0, resets = 0, ends = 0, dumps = 0;
    QList<bool> finished;

    AutoDownload::Options options(bool remove, bool terminate)
    {
        AutoDownload::Options o;
        o.removeData = remove;
        o.terminate = terminate;
        o.imagePath = scope.file(QStringLiteral("MORVEX.DAT"));
        o.framDumpPath = scope.file(QStringLiteral("DumpEF.DAT"));
        return o;
    }
    AutoDownload::Hooks hooks()
    {
        AutoDownload::Hooks h;
        h.road = rec.hooks();
        h.cancelled = h.road.cancelled;
        h.pause = [this] { ++pauses; };
        h.resetAfterPowerOff = [this] { ++resets; };
        h.finished = [this](bool ok) { finished << ok; };
        h.endProgram = [this] {
            EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
            ++ends;
        };
        h.dumpFram = [this](const QString &) { ++dumps; };
        return h;
    }
    bool logHas(const QString &start) const
    {
        for (const QString &l : rec.log)
            if (l.startsWith(start))
                return true;
        return false;
    }
    bool sent(const QByteArray &head) const
    {
        for (const QByteArray &c : sim.commands())
            if (c.startsWith(head))
                return true;
        return false;
    }
};

} // namespace

TEST_F(AutoRun, GoodImageIsStoredClearedSwitchedOffAndEndsTheProgram)
{
    memory.setImage(storeimage::image({}));
    const AutoDownload::Result r = AutoDownload::Run(link, instrument, options(true, true), hooks());

    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.infoRead);
    EXPECT_TRUE(r.logs.ok());
    for (const LogStore::KindReport &k : r.logs.store.kinds)
        EXPECT_EQ(k.stored, k.found) << LogStore::KindName(k.kind).toStdString();
    for (int types : {1, 2, 3, 5, 6, 7, 10, 14})
        EXPECT_GE(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = %1").arg(types)), 1)
            << types;
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);

    // Cleared after the download, then switched off, each after its pause.
    EXPECT_EQ(r.removal, Removal::Done);
    EXPECT_EQ(ops.dataClears(), 1);
    EXPECT_EQ(memory.image(), storeimage::image({0, 0, 0, 0, 0, 0, 0, 0})) << "every log area erased";
    EXPECT_TRUE(ops.poweredOff());
    EXPECT_TRUE(r.poweredOff);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(resets, 1);
    const QList<QByteArray> &c = sim.commands();
    EXPECT_LT(c.lastIndexOf("EP,R,"), c.indexOf("XC,W,"));
    EXPECT_LT(c.indexOf("XC,W,"), c.indexOf("RO,W,"));

    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_TRUE(r.endProgram);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);

    ASSERT_FALSE(rec.info.isEmpty());
    EXPECT_EQ(rec.info.first().text, text(5401));
    EXPECT_EQ(rec.info.first().severity, Severity::AutoStart);
    EXPECT_TRUE(rec.hasLine(text(5434), Severity::Progress));
    EXPECT_EQ(rec.info.last().text, text(5410));
    EXPECT_EQ(rec.info.last().severity, Severity::AutoResult);
    for (const Line &l : rec.info)
        EXPECT_NE(l.severity, Severity::Failure) << l.text.toStdString();
    EXPECT_TRUE(rec.log.first().startsWith(QLatin1String("---Start Automatic Download---. Date = ")));
    EXPECT_TRUE(rec.log.contains(text(5557)));
    EXPECT_TRUE(logHas(QStringLiteral("---Automatic Mode Camplate Finished---. Date = ")));
}

TEST_F(AutoRun, CorruptedLogStoresTheRestAndClearsNothing)
{
    memory.setImage(autorun::imageWithCorruptedHistory());
    const QByteArray before = memory.image();
    const AutoDownload::Result r = AutoDownload::Run(link, instrument, options(true, true), hooks());

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.logs.outcome, DownloadRoad::LogsResult::Downloaded);
    EXPECT_FALSE(r.logs.store.ok());
    EXPECT_EQ(r.logs.store.report(LogStore::Kind::Historys)->failed, 1);
    // What could be stored is stored.
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 3);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 14")), 1);

    EXPECT_EQ(r.removal, Removal::NotReached);
    EXPECT_FALSE(sent("XC,"));
    EXPECT_EQ(memory.image(), before);
    EXPECT_FALSE(sent("RO,"));
    EXPECT_FALSE(ops.poweredOff());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(pauses, 0);
    EXPECT_FALSE(r.endProgram);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(finished, QList<bool>{false});

    EXPECT_TRUE(rec.texts().contains(
        text(5493, {LogStore::KindName(LogStore::Kind::Historys), QStringLiteral("1")})));
    EXPECT_EQ(rec.info.last().text, text(5411));
    EXPECT_EQ(rec.info.last().severity, Severity::Failure);
    EXPECT_FALSE(rec.texts().contains(text(5410)));
    EXPECT_TRUE(logHas(QStringLiteral("---Automatic Mode Failed Finished---. Date = ")));
}

TEST_F(AutoRun, FailedStepStopsTheLaterOnesAndIsReportedAsFailure)
{
    memory.setImage(storeimage::image({1, 4, 0, 0, 0, 0, 0, 0}));
    struct Case {
        const char *name;
        std::function<void(AutoRun &)> arrange;
        bool logsRun;
        Removal removal;
        bool powerOffSent;
        int why = 0; // the line that says why, right before the failure
        // The run's last line: what failed ("MORVEX Automatic Download
        // Failed." only while the logs are not all stored).
        int last = 5411;
    };
    const QList<Case> cases{
        {"cancel in the information step", [](AutoRun &t) { t.rec.cancelFlag = true; }, false,
         Removal::NotReached, false},
        {"information refused", [](AutoRun &t) { t.sim.injectFault(Fault::Nak, -1, "XP,R,"); }, false,
         Removal::NotReached, false},
        {"image block refused", [](AutoRun &t) { t.sim.injectFault(Fault::Nak, -1, "EP,R,"); }, true,
         Removal::NotReached, false},
        {"removal refused", [](AutoRun &t) { t.sim.injectFault(Fault::Nak, -1, "XC,W,"); }, true,
         Removal::Failed, false, 0, 20188},
        {"switch-off refused", [](AutoRun &t) { t.sim.injectFault(Fault::Nak, -1, "RO,W,"); }, true,
         Removal::Done, true, DownloadRoad::kSwitchOffRefusedText, 20186},
        {"switch-off not answered", [](AutoRun &t) { t.sim.injectFault(Fault::Silence, -1, "RO,W,"); }, true,
         Removal::Done, true, DownloadRoad::kSwitchOffUnansweredText, 20186},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rec.cancelFlag = false;
        sim.clearFaults();
        sim.clearLog();
        rec.info.clear();
        rec.log.clear();
        resets = ends = 0;
        c.arrange(*this);
        const AutoDownload::Result r = AutoDownload::Run(link, instrument, options(true, true), hooks());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.logsRun, c.logsRun);
        EXPECT_EQ(sent("EP,R,"), c.logsRun);
        EXPECT_EQ(r.removal, c.removal);
        EXPECT_EQ(sent("RO,W,"), c.powerOffSent);
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(ends, 0);
        EXPECT_FALSE(r.endProgram);
        EXPECT_EQ(rec.info.last().text, text(c.last));
        EXPECT_EQ(rec.info.last().severity, Severity::Failure);
        EXPECT_FALSE(rec.texts().contains(text(5410)));
        if (c.last != 5411) {
            // The logs were stored, every one.
            EXPECT_TRUE(r.logs.wholeImage);
            EXPECT_TRUE(r.logs.store.ok());
            EXPECT_FALSE(rec.texts().contains(text(5411)));
        }
        EXPECT_TRUE(logHas(QStringLiteral("---Automatic Mode Failed Finished---")));
        if (c.why) {
            ASSERT_GE(rec.info.size(), 2);
            EXPECT_EQ(rec.info[rec.info.size() - 2].text, text(c.why));
            EXPECT_EQ(rec.info[rec.info.size() - 2].severity, Severity::Failure);
            EXPECT_TRUE(rec.log.contains(QStringLiteral("--- ") + text(c.why) + QStringLiteral(" ---")));
        }
        if (c.removal == Removal::Failed) {
            EXPECT_TRUE(rec.hasLine(text(5435), Severity::Failure));
            EXPECT_FALSE(rec.hasLine(text(5434), Severity::Progress));
            EXPECT_TRUE(rec.log.contains(text(5558)));
        }
        EXPECT_EQ(DownloadPanelState::RunState, DownloadPanelState::RunIdle);
    }
}

// The first attempt's block 0000 is silent, and the retry is refused block
// 007F, which the first attempt read good: every block was read good in one
// attempt or the other, so every log is stored whole. The run's last line
// says so, and that with a block failed on the way MORVEX was neither cleared
// nor switched off, never "MORVEX Automatic Download Failed."; in English and
// Japanese, the failed blocks named as the simulator failed them.
TEST_F(AutoRun, WholeImageOverTwoAttemptsSaysWhatFailed)
{
    memory.setImage(storeimage::image({1, 4, 0, 0, 0, 0, 0, 0}));
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        SCOPED_TRACE(language == modMain::TextLanguage::Japanese ? "Japanese" : "English");
        UserScope user(language);
        sim.clearFaults();
        sim.clearLog();
        rec = roadtest::Recorder();
        int silenced = 0;
        sim.injectFault(Fault::Silence, 1, "EP,R,0000");
        const QMetaObject::Connection retryRefused =
            QObject::connect(&sim, &InstrumentSimulator::commandReceived, &link, [&](const QByteArray &t) {
                if (t.startsWith("EP,R,0000") && ++silenced == 1)
                    sim.injectFault(Fault::Nak, 1, "EP,R,007F");
            });
        const AutoDownload::Result r = AutoDownload::Run(link, instrument, options(true, false), hooks());
        QObject::disconnect(retryRefused);
        const std::string box = rec.texts().join(QLatin1Char('\n')).toStdString();

        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.logs.retried);
        EXPECT_EQ(r.logs.outcome, DownloadRoad::LogsResult::Failed);
        EXPECT_EQ(r.logs.failedBlocks, (QList<int>{0x0000, 0x007F}));
        EXPECT_TRUE(r.logs.wholeImage);
        EXPECT_TRUE(r.logs.store.ok()) << box;
        EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE Types = 1")), 1);
        EXPECT_TRUE(rec.hasLine(text(5481, {QStringLiteral("0000, 007F")}), Severity::Failure)) << box;
        EXPECT_FALSE(sent("XC,"));
        EXPECT_FALSE(sent("RO,"));
        ASSERT_FALSE(rec.info.isEmpty());
        EXPECT_EQ(rec.info.last().text, text(20187)) << box;
        EXPECT_EQ(rec.info.last().severity, Severity::Failure);
        EXPECT_FALSE(rec.texts().contains(text(5411))) << box;
    }
}

TEST_F(AutoRun, HiddenModeKeepsStampedCopiesThenSwitchesOff)
{
    memory.setImage(storeimage::image({1, 4, 0, 0, 0, 0, 0, 0}));
    AutoDownload::Options o = options(false, false);
    o.hiddenMode = true;
    o.started = QDateTime(QDate(2019, 5, 31), QTime(23, 59, 58));
    AutoDownload::Hooks h = hooks();
    // The listing is written in lower case, as the FRAM dump names it.
    h.dumpFram = [this](const QString &path) {
        ++dumps;
        EXPECT_EQ(path, scope.file(QStringLiteral("DumpEF.DAT")));
        QFile f(scope.file(QStringLiteral("DumpEF.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("listing");
    };
    const AutoDownload::Result r = AutoDownload::Run(link, instrument, o, h);

    EXPECT_TRUE(r.ok) << r.renameFailures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.stamp, QStringLiteral("20190531235958"));
    EXPECT_EQ(dumps, 1);
    const QStringList files =
        QDir(scope.path()).entryList({QStringLiteral("*.DAT"), QStringLiteral("*.dat")});
    EXPECT_TRUE(files.contains(QStringLiteral("MORVEX20190531235958.DAT"))) << files.join(' ').toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("DumpEF20190531235958.DAT"))) << files.join(' ').toStdString();
    EXPECT_FALSE(files.contains(QStringLiteral("MORVEX.DAT")));
    EXPECT_FALSE(files.contains(QStringLiteral("DumpEF.dat")));
    EXPECT_EQ(r.removal, Removal::NotAsked);
    EXPECT_FALSE(sent("XC,"));
    EXPECT_TRUE(ops.poweredOff());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(ends, 0) << "termination not asked";
}

TEST(AutoDownloadNames, StampReplacesEveryDatOfTheNameOnly)
{
    EXPECT_EQ(AutoDownload::TimeStamp(QDateTime(QDate(2019, 5, 31), QTime(23, 59, 58))),
              QStringLiteral("20190531235958"));
    EXPECT_EQ(AutoDownload::TimeStamp(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("20200102030405"));
    struct Case {
        const char *name, *stamped;
    };
    for (const Case &c :
         {Case{"MORVEX.DAT", "MORVEX1.DAT"}, Case{"DumpEF.DAT", "DumpEF1.DAT"},
          Case{"A.DAT.DAT", "A1.DAT1.DAT"}, Case{"MORVEX.dat", "MORVEX.dat"}, Case{"NODATA", "NODATA"}})
        EXPECT_EQ(AutoDownload::StampedName(QLatin1String(c.name), QStringLiteral("1")),
                  QLatin1String(c.stamped))
            << c.name;
}

TEST(AutoDownloadNames, RenameChangesOnlyTheNameAndNeverReplaces)
{
    QTemporaryDir dir;
    // A folder whose own name holds ".DAT" keeps it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("OLD.DAT")));
    const QString folder = dir.filePath(QStringLiteral("OLD.DAT"));
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("MORVEX.DAT"), "new");
    QString to, why;
    ASSERT_TRUE(
        AutoDownload::RenameWithStamp(folder + QStringLiteral("/MORVEX.DAT"), QStringLiteral("7"), &to, &why))
        << why.toStdString();
    EXPECT_EQ(to, folder + QStringLiteral("/MORVEX7.DAT"));
    EXPECT_TRUE(QFile::exists(to));

    // An existing target is never replaced: both files stay as they were.
    write(QStringLiteral("MORVEX.DAT"), "newer");
    EXPECT_FALSE(AutoDownload::RenameWithStamp(folder + QStringLiteral("/MORVEX.DAT"), QStringLiteral("7"),
                                               &to, &why));
    EXPECT_TRUE(why.contains(QLatin1String("exists"))) << why.toStdString();
    QFile kept(folder + QStringLiteral("/MORVEX7.DAT"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("new"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/MORVEX.DAT")));

    // Missing file, name without ".DAT".
    EXPECT_FALSE(AutoDownload::RenameWithStamp(folder + QStringLiteral("/DumpEF.DAT"), QStringLiteral("7"),
                                               &to, &why));
    EXPECT_TRUE(why.contains(QLatin1String("not found"))) << why.toStdString();
    write(QStringLiteral("plain"), "x");
    EXPECT_FALSE(
        AutoDownload::RenameWithStamp(folder + QStringLiteral("/plain"), QStringLiteral("7"), &to, &why));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/plain")));
}

// The line after a removal that failed with every log stored says what to do
// next, in both languages: clear the logs with the Download panel's command
// and switch MORVEX off with its Power Off, each named by its caption.
TEST(AutoDownloadLines, RemovalFailedSaysToClearAndSwitchOffWithTheCommands)
{
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        LanguageScope texts(language);
        const QString line = modMain::LoadResText(20188);
        const QString clear = modMain::LoadResText(5040), powerOff = modMain::LoadResText(5041);
        ASSERT_FALSE(clear.isEmpty());
        const qsizetype clearAt = line.indexOf(clear);
        EXPECT_GE(clearAt, 0) << line.toStdString();
        // Cleared first, then switched off: the switch-off is named after the
        // clearing (the line's own "switched off" aside).
        EXPECT_GT(line.indexOf(powerOff, clearAt), clearAt) << line.toStdString();
    }
}
