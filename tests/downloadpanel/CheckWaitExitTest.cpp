// The wait for the check of the log database in the running main window,
// with the simulator on a pseudo-terminal as the instrument:
// - Exit, then Yes to the closing question, in the wait's window ends the
//   program as the main window's Exit does (settings written, lock file
//   released), for every operation that waits: the automatic run's
//   information read, the Instrument Info command, the Complete Download, the
//   log download's store, the debug import and a deletion; after the Yes
//   nothing more is asked of the instrument (no memory block, no clear, no
//   switch-off), as the simulator's own record shows;
// - a deletion answered while the check runs holds the program: an
//   instrument put on during its wait, in the automatic mode with removal,
//   has its run only once the deletion has ended, and the deletion deletes
//   what the tree node held when the operator answered, never a log that
//   run stored.
// No test relies on a hang: a wait that Exit does not end, or a run that
// never comes, fails with what was shown after a bounded wait.
#include "InstrumentSimulator.h"
#include "SampleImages.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "records/LogHead.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modMain.h"
#include "shared/modPassword.h"
#include "shared/modSettings.h"
#include "support/LinkTestSupport.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/PasswordTyper.h"
#include "support/SimLinkSupport.h"
#include "support/StoreImageSupport.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace {

constexpr const char *kWaitPassword = "PW-WAIT";
// The closing question, "End ?".
constexpr int kEndQuestion = 5373;
// Long enough for any wait of these tests on a loaded machine; reached only
// when the program does not do what is asked.
constexpr int kBoundMs = 30000;

enum class Waiting { AutoRun, InstrumentInfo, CompleteDownload, LogData, Import, FolderDeletion };

struct WaitCase {
    const char *name;
    Waiting what;
    int notStoredText; // the line that says what the end left unstored; 0: none
};

void PrintTo(const WaitCase &c, std::ostream *os)
{
    *os << c.name;
}

bool asksBlock(const QByteArray &c)
{
    return c.startsWith("EP,R,");
}
bool asksClear(const QByteArray &c)
{
    return c.startsWith("XC,W");
}
bool asksSwitchOff(const QByteArray &c)
{
    return c.startsWith("RO,W");
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

QWidget *shownWaitWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(CheckWaitWindow::kObjectName) && w->isVisible())
            return w;
    return nullptr;
}

// The main window over the simulator, in a folder of its own: what the
// simulator was asked and when, the boxes answered, the end recorded.
class WaitWindow {
public:
    WaitWindow(modMain::TextLanguage language, bool autoMode, bool debugMode, bool attachNow)
        : m_scope(language)
    {
        AppGlobals::CommandLineDataPath.clear();
        AppGlobals::HiddenMode = false;
        AppGlobals::DebugMode = debugMode;
        modSettings::ClearPollDelay = 1;
        modPassword::SetProgramPassword(QString::fromLatin1(kWaitPassword));
        ops.attach(sim);
        pty = std::make_unique<SimPty>(&sim);
        if (attachNow)
            attach();
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &sim, [this](const QByteArray &c) {
            asked.append({c, yesGiven, ended});
        });
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r.text;
            if (r.text.endsWith(modMain::LoadResText(kEndQuestion))) {
                yesGiven = true;
                return QMessageBox::Yes;
            }
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        QFile ini(iniPath());
        ini.open(QIODevice::WriteOnly);
        ini.write(
            QByteArray("COMM Settings\t921600,n,8,1\r\nTimeout\t1\r\nRetry\t1\r\n") +
            (autoMode ? "Auto Load Mode\tTrue\tTrue\tFalse\r\n" : "Auto Load Mode\tFalse\tFalse\tFalse\r\n"));
    }
    ~WaitWindow()
    {
        LogDatabase::ReleaseWrites();
        MsgBox::SetHandler({});
        if (window) {
            window->tmrInter->stop();
            window->Unload();
        }
        window.reset();
        qunsetenv(modAddLib::ExtraPortsVariable);
    }
    WaitWindow(const WaitWindow &) = delete;
    WaitWindow &operator=(const WaitWindow &) = delete;

    // The converter with the instrument on it appears to the port finder.
    void attach() { qputenv(modAddLib::ExtraPortsVariable, pty->slavePath().toUtf8()); }

    bool load()
    {
        window = std::make_unique<frmMain>();
        window->ReopenEveryTicks = 1;
        window->CheckEveryTicks = 1;
        window->AutoPauseTicks = 1;
        window->TerminateProgram = [this] {
            ++ends;
            ended = true;
        };
        return pty->isOpen() && window->Load() == frmMain::LoadResult::Ready;
    }
    // The check after the start has not answered: the writes are held.
    void holdWrites()
    {
        LogDatabase::HoldWrites(AppGlobals::DatabasePath, QStringLiteral("checked"));
        LogDatabase::ReportHoldProgress(1, 4);
    }

    QString iniPath() const { return m_scope.dir.filePath(QStringLiteral("MORVEX.ini")); }
    QString lockPath() const { return m_scope.dir.filePath(QStringLiteral("MORVEX.LCK")); }
    QString imagePath() const { return m_scope.dir.filePath(QStringLiteral("MORVEX.DAT")); }
    QString lines() const { return window ? window->rtbLog->Lines().join(QLatin1Char('\n')) : QString(); }
    bool shown(int n, const QVariantList &args = {}) const
    {
        QString t = modMain::LoadResText(n, args);
        while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        return window && window->rtbLog->Lines().contains(t);
    }
    qint64 count(const QString &where) const
    {
        LogDatabase db;
        QVariant v;
        if (!db.open(AppGlobals::DatabasePath) ||
            !db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE ") + where, {}, v))
            return -1;
        return v.toLongLong();
    }

    // The data panel with the tree of what the database holds.
    LogNavigator &showData()
    {
        window->resize(window->px(13000), window->px(9500));
        window->SelectMenuPanel(mainwindowtest::kMenuData);
        LogNavigator &nav = window->dataPanel()->navigator();
        nav.setStale(true);
        window->MakeLogTree();
        return nav;
    }
    // Right-click on a tree node, then the menu's Delete with the password
    // typed into its window.
    void deleteNode(LogNavigator &nav, const QString &key)
    {
        QTreeWidget *view = window->dataPanel()->tvwLog;
        QTreeWidgetItem *item = nav.treeItem(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        view->scrollToItem(item);
        mainwindowtest::click(view->viewport(), view->visualItemRect(item).center(), Qt::RightButton);
        nav.deleteMenu()->hide();
        const PasswordTyper typer(QString::fromLatin1(kWaitPassword));
        nav.deleteMenu()->actions().first()->trigger();
    }

    // What the simulator took after the Yes: blocks, clears, switch-offs.
    std::string askedAfterYes() const
    {
        std::string out;
        for (const Asked &a : asked)
            if (a.afterYes && (asksBlock(a.command) || asksClear(a.command) || asksSwitchOff(a.command)))
                out += a.command.toStdString() + " ";
        return out;
    }
    qsizetype askedAfterEnd() const
    {
        qsizetype n = 0;
        for (const Asked &a : asked)
            n += a.afterEnd ? 1 : 0;
        return n;
    }

    struct Asked {
        QByteArray command;
        bool afterYes;
        bool afterEnd;
    };
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    std::unique_ptr<SimPty> pty;
    std::unique_ptr<frmMain> window;
    QList<Asked> asked;
    QStringList boxes;
    bool yesGiven = false;
    bool ended = false;
    int ends = 0;

private:
    mainwindowtest::WindowScope m_scope;
};

class ExitInTheWait : public ::testing::TestWithParam<std::tuple<WaitCase, modMain::TextLanguage>> {};

MORVEX_NO_LOCALE_RUNS(ExitInTheWait,
                      "checks what the simulator was asked, the program's end and the files it "
                      "leaves, in each language's texts, not a font");

enum class NodeDeleted { IntervalFolder, Root };

class DeletionInTheWait : public ::testing::TestWithParam<std::tuple<NodeDeleted, modMain::TextLanguage>> {};

MORVEX_NO_LOCALE_RUNS(DeletionInTheWait, "checks what the simulator was asked and what the database holds, "
                                         "not a font");

} // namespace

TEST_P(ExitInTheWait, EndsTheProgramAsExitDoesAndAsksNothingMoreOfTheInstrument)
{
    const WaitCase &c = std::get<0>(GetParam());
    const bool debug = c.what == Waiting::LogData || c.what == Waiting::Import;
    WaitWindow w(std::get<1>(GetParam()), c.what == Waiting::AutoRun, debug, true);
    w.memory.setImage(storeimage::image({}));
    ASSERT_TRUE(w.load());
    if (c.what == Waiting::Import) {
        ASSERT_TRUE(simlink::writeFile(w.imagePath(), storeimage::image({})));
    }
    LogNavigator *nav = nullptr;
    QString folder;
    if (c.what == Waiting::FolderDeletion) {
        ASSERT_TRUE(storeimage::storeImage(w.imagePath(), storeimage::image({})));
        nav = &w.showData();
        for (int i = 0; i < nav->tree().count() && folder.isEmpty(); ++i)
            if (LogNodeKey::Letter(nav->tree().node(i).key) == u'I')
                folder = nav->tree().node(i).key;
        ASSERT_FALSE(folder.isEmpty());
    }
    const qint64 logsBefore = w.count(QStringLiteral("1 = 1"));
    // Whatever the Exit writes is the end's own.
    ASSERT_TRUE(QFile::remove(w.iniPath()));
    ASSERT_TRUE(QFile::exists(w.lockPath()));
    w.holdWrites();
    const QByteArray databaseBefore = fileHash(AppGlobals::DatabasePath);

    // Exit in the wait's window once it shows.
    bool exitClicked = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QWidget *wait = shownWaitWindow()) {
            look.stop();
            exitClicked = true;
            wait->findChild<QPushButton *>(QStringLiteral("cmdCheckWaitExit"))->click();
        }
    });
    look.start();
    // A wait deaf to Exit would never return: the check answers after a
    // long while, so that the test fails, saying so, rather than hangs.
    bool guardFired = false, waitStood = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        waitStood = shownWaitWindow() != nullptr;
        LogDatabase::ReleaseWrites();
    });
    guard.start(kBoundMs);

    w.window->show();
    DownloadPanel &panel = *w.window->downloadPanel();
    if (c.what != Waiting::AutoRun && c.what != Waiting::FolderDeletion && c.what != Waiting::Import) {
        const int command = c.what == Waiting::CompleteDownload ? 0
                            : c.what == Waiting::InstrumentInfo ? 1
                                                                : 2;
        ASSERT_TRUE(
            linktest::waitUntil([&] { return panel.cmdDown[size_t(command)]->isEnabled(); }, kBoundMs))
            << w.lines().toStdString();
        panel.cmdDown[size_t(command)]->click();
    } else if (c.what == Waiting::Import) {
        panel.cmdInportDat->click();
    } else if (c.what == Waiting::FolderDeletion) {
        w.deleteNode(*nav, folder);
    }
    const bool ended = linktest::waitUntil([&] { return w.ended || guardFired; }, 2 * kBoundMs) && w.ended;
    look.stop();
    guard.stop();
    EXPECT_FALSE(waitStood) << "Exit + Yes did not end the wait; the information box:\n"
                            << w.lines().toStdString();
    ASSERT_TRUE(exitClicked) << "the wait's window never showed: " << w.lines().toStdString();
    ASSERT_TRUE(w.yesGiven) << "Exit asked no closing question";
    ASSERT_TRUE(ended) << "Exit + Yes in the wait did not end the program; the information box:\n"
                       << w.lines().toStdString();
    linktest::pump(300);

    EXPECT_EQ(w.ends, 1);
    EXPECT_EQ(w.askedAfterYes(), "") << "asked of the instrument after the Yes";
    EXPECT_EQ(w.askedAfterEnd(), 0) << "asked of the instrument after the end";
    // As the Exit button: the settings written, the lock file released.
    EXPECT_TRUE(QFile::exists(w.iniPath())) << "the settings were not saved";
    EXPECT_FALSE(QFile::exists(w.lockPath())) << "the lock file was not released";
    EXPECT_EQ(fileHash(AppGlobals::DatabasePath), databaseBefore) << "written to during the wait";
    EXPECT_EQ(w.count(QStringLiteral("1 = 1")), logsBefore);
    if (c.notStoredText) {
        EXPECT_TRUE(w.shown(c.notStoredText)) << w.lines().toStdString();
    }
    // The automatic run is cut where the Exit came: nothing cleared or off.
    EXPECT_EQ(w.ops.dataClears(), 0);
    EXPECT_FALSE(w.ops.poweredOff());
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ExitInTheWait,
    ::testing::Combine(::testing::Values(WaitCase{"AutoRun", Waiting::AutoRun, 20248},
                                         WaitCase{"InstrumentInfo", Waiting::InstrumentInfo, 20248},
                                         WaitCase{"CompleteDownload", Waiting::CompleteDownload, 20248},
                                         WaitCase{"LogData", Waiting::LogData, 20244},
                                         WaitCase{"Import", Waiting::Import, 20244},
                                         WaitCase{"FolderDeletion", Waiting::FolderDeletion, 0}),
                       ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese)),
    [](const ::testing::TestParamInfo<std::tuple<WaitCase, modMain::TextLanguage>> &i) {
        return std::string(std::get<0>(i.param).name) +
               (std::get<1>(i.param) == modMain::TextLanguage::Japanese ? "Japanese" : "English");
    });

// A deletion answered while the check runs, and an instrument in the
// automatic mode with removal put on the converter during its wait: the
// instrument's run comes only after the deletion has ended (nothing of it
// asked while the deletion stands), and the deletion takes exactly what the
// node held at the answer; every interval log of the instrument, as the image
// builder placed them, is in the database afterwards.
TEST_P(DeletionInTheWait, AnInstrumentPutOnDuringItIsDownloadedAfterItAndKeepsItsLogs)
{
    const NodeDeleted node = std::get<0>(GetParam());
    WaitWindow w(std::get<1>(GetParam()), true, false, false);
    // On the instrument: interval logs only, so every interval log in the
    // database at the end is one of them.
    storeimage::Counts onInstrument;
    onInstrument.alarms = onInstrument.alarmEvents = onInstrument.troubleEvents = 0;
    onInstrument.powerEvents = onInstrument.settingEvents = onInstrument.historys = 0;
    w.memory.setImage(storeimage::image(onInstrument));
    ASSERT_TRUE(w.load());
    // In the database: one interval log and the builder's logs of the other kinds.
    storeimage::Counts stored;
    stored.intervals = 1;
    ASSERT_TRUE(storeimage::storeImage(w.imagePath(), storeimage::image(stored)));
    LogNavigator &nav = w.showData();
    QString key = LogNodeKey::RootKey(0);
    for (int i = 0; i < nav.tree().count() && node == NodeDeleted::IntervalFolder; ++i)
        if (LogNodeKey::Letter(nav.tree().node(i).key) == u'I') {
            key = nav.tree().node(i).key;
            break;
        }
    const QString interval = QStringLiteral("Types = %1").arg(LogTypes::Interval);
    const QString other = QStringLiteral("Types <> %1").arg(LogTypes::Interval);
    const qint64 otherAtAnswer = w.count(other);
    ASSERT_EQ(w.count(interval), stored.intervals);
    ASSERT_GT(otherAtAnswer, 0);
    w.holdWrites();

    const QString mark = QStringLiteral("\x01");
    const QString runOwnWait = modMain::LoadResText(20245, {mark}).section(mark, 0, 0);
    // Once the wait shows: the instrument is put on; the check answers once
    // it is connected and its run either waits (said) or has ended.
    bool waitShown = false, answeredInTime = false;
    QDeadlineTimer bound;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!waitShown) {
            if (!shownWaitWindow())
                return;
            waitShown = true;
            bound = QDeadlineTimer(kBoundMs);
            w.attach();
            return;
        }
        // The run waits for the deletion (said), or, run inside the wait, has
        // come to its own wait for the check or to its end.
        const bool connected = w.window->uclZN5840->Connected();
        const bool runWaits =
            w.shown(20047) || w.lines().contains(runOwnWait) || w.shown(5410) || w.shown(5411);
        if ((connected && runWaits) || bound.hasExpired()) {
            look.stop();
            answeredInTime = !bound.hasExpired();
            LogDatabase::ReleaseWrites();
        }
    });
    look.start();
    w.deleteNode(nav, key);
    look.stop();
    LogDatabase::ReleaseWrites();
    const qsizetype askedInTheDeletion = w.asked.size();
    QStringList inTheDeletion;
    for (const WaitWindow::Asked &a : std::as_const(w.asked))
        if (asksBlock(a.command) || asksClear(a.command) || asksSwitchOff(a.command))
            inTheDeletion << QString::fromLatin1(a.command.left(9));
    ASSERT_TRUE(waitShown) << "the deletion did not wait for the check";
    ASSERT_TRUE(answeredInTime) << "the instrument put on was not connected, or its run neither waited nor "
                                   "began: "
                                << w.lines().toStdString();
    EXPECT_TRUE(inTheDeletion.isEmpty())
        << "asked inside the deletion: " << inTheDeletion.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(w.shown(20047)) << "the run did not wait for the deletion: " << w.lines().toStdString();

    // The run follows the deletion: downloaded, stored, cleared, switched off.
    ASSERT_TRUE(linktest::waitUntil([&] { return w.shown(5410) || w.shown(5411); }, kBoundMs))
        << w.lines().toStdString();
    EXPECT_TRUE(w.shown(5410)) << w.lines().toStdString();
    bool blockAfter = false;
    for (qsizetype i = askedInTheDeletion; i < w.asked.size(); ++i)
        blockAfter = blockAfter || asksBlock(w.asked[i].command);
    EXPECT_TRUE(blockAfter) << "no block asked after the deletion";
    EXPECT_EQ(w.ops.dataClears(), 1);
    EXPECT_TRUE(w.ops.poweredOff());

    // The deletion took what the node held at the answer; the run's logs are all there.
    EXPECT_EQ(w.count(interval), onInstrument.intervals) << w.lines().toStdString();
    EXPECT_EQ(w.count(other), node == NodeDeleted::Root ? 0 : otherAtAnswer);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, DeletionInTheWait,
    ::testing::Combine(::testing::Values(NodeDeleted::IntervalFolder, NodeDeleted::Root),
                       ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese)),
    [](const ::testing::TestParamInfo<std::tuple<NodeDeleted, modMain::TextLanguage>> &i) {
        return std::string(std::get<0>(i.param) == NodeDeleted::Root ? "Root" : "IntervalFolder") +
               (std::get<1>(i.param) == modMain::TextLanguage::Japanese ? "Japanese" : "English");
    });
