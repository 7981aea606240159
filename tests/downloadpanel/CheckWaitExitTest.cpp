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
// - once Exit + Yes has ended a wait, nothing waiting for the link starts:
//   an instrument put on during a deletion's or an import's wait, its
//   automatic run waiting for that operation, has no run, and the simulator
//   takes nothing after the Yes;
// - the automatic run's progress window stays heard above the wait's window:
//   a click on its Cancel (through the window, as the operator's) ends the
//   wait and the run fails, with no block, no clear and no switch-off;
// - a box that only tells, said while a download runs (a deletion refused),
//   stands while the download goes on to its end.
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
#include "support/SmallScreens.h"
#include "support/StoreImageSupport.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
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
    // The builder's image stored and the data panel showing it: the key of
    // its first interval folder (empty when none, or nothing stored).
    QString storedIntervalFolder(LogNavigator *&nav)
    {
        if (!storeimage::storeImage(imagePath(), storeimage::image({})))
            return {};
        nav = &showData();
        for (int i = 0; i < nav->tree().count(); ++i)
            if (LogNodeKey::Letter(nav->tree().node(i).key) == u'I')
                return nav->tree().node(i).key;
        return {};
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
        folder = w.storedIntervalFolder(nav);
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

namespace {

// A left click as the window system gives it: to the button's window, where
// a modal window shuts it out, never straight to the button.
void clickThroughWindow(QWidget *button)
{
    QWidget *top = button->window();
    QWindow *handle = top->windowHandle();
    ASSERT_NE(handle, nullptr) << "the button's window is not on screen";
    const QPoint centre = button->rect().center();
    const QPointF inWindow(button->mapTo(top, centre));
    const QPointF global(button->mapToGlobal(centre));
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, inWindow, global, Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    }
}

// Clicks Exit in the wait's window; the handler answers the question Yes.
void exitInTheWait(QWidget *wait)
{
    wait->findChild<QPushButton *>(QStringLiteral("cmdCheckWaitExit"))->click();
}

enum class WaitingOperation { FolderDeletion, Import };

class EndWithARunWaiting
    : public ::testing::TestWithParam<std::tuple<WaitingOperation, modMain::TextLanguage>> {};

MORVEX_NO_LOCALE_RUNS(EndWithARunWaiting,
                      "checks what the simulator was asked and the program's end, not a font");

class CancelInTheRunsWait : public ::testing::TestWithParam<modMain::TextLanguage> {};

MORVEX_NO_LOCALE_RUNS(CancelInTheRunsWait, "checks what the simulator was asked and the run's result lines, "
                                           "not a font");

class BoxDuringADownload : public ::testing::TestWithParam<modMain::TextLanguage> {};

MORVEX_NO_LOCALE_RUNS(BoxDuringADownload,
                      "counts what the simulator was asked while a box stood, not a font");

std::string languageName(modMain::TextLanguage language)
{
    return language == modMain::TextLanguage::Japanese ? "Japanese" : "English";
}

} // namespace

// An instrument in the automatic mode put on while a deletion or an import
// waits for the check: its run waits for that operation (said), and Exit +
// Yes in the wait's window ends the program with the run never started and
// nothing at all sent after the Yes.
TEST_P(EndWithARunWaiting, NothingWaitingForTheLinkStartsAfterTheYes)
{
    const WaitingOperation what = std::get<0>(GetParam());
    const bool import = what == WaitingOperation::Import;
    WaitWindow w(std::get<1>(GetParam()), true, import, false);
    w.memory.setImage(storeimage::image({}));
    ASSERT_TRUE(w.load());
    LogNavigator *nav = nullptr;
    QString folder;
    if (import) {
        ASSERT_TRUE(simlink::writeFile(w.imagePath(), storeimage::image({})));
    } else {
        folder = w.storedIntervalFolder(nav);
        ASSERT_FALSE(folder.isEmpty());
    }
    const qint64 logsBefore = w.count(QStringLiteral("1 = 1"));
    w.holdWrites();

    // Once the wait shows, the instrument is put on; once it is connected
    // and its run said to wait, Exit.
    bool attached = false, exitClicked = false, guardFired = false, portClosedAtYes = false;
    qsizetype askedAtYes = -1;
    QDeadlineTimer bound;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *wait = shownWaitWindow();
        if (!wait)
            return;
        if (!attached) {
            attached = true;
            bound = QDeadlineTimer(kBoundMs);
            w.attach();
            return;
        }
        if (bound.hasExpired()) {
            look.stop();
            guardFired = true;
            LogDatabase::ReleaseWrites();
            return;
        }
        if (!w.window->uclZN5840->Connected() || !w.shown(20047))
            return;
        look.stop();
        exitClicked = true;
        askedAtYes = w.asked.size();
        exitInTheWait(wait);
        portClosedAtYes = !w.window->uclZN5840->PortOpen();
    });
    look.start();
    w.window->show();
    if (import)
        w.window->downloadPanel()->cmdInportDat->click();
    else
        w.deleteNode(*nav, folder);
    look.stop();
    ASSERT_TRUE(attached) << "the wait's window never showed: " << w.lines().toStdString();
    ASSERT_FALSE(guardFired) << "the instrument put on was not connected, or its run did not wait: "
                             << w.lines().toStdString();
    ASSERT_TRUE(exitClicked);
    ASSERT_TRUE(w.yesGiven) << "Exit asked no closing question";
    EXPECT_TRUE(portClosedAtYes) << "the link's port stayed open after the Yes";
    // Whatever was queued for the link has had its turn.
    ASSERT_TRUE(linktest::waitUntil([&] { return w.ended; }, kBoundMs)) << w.lines().toStdString();
    linktest::pump(300);

    EXPECT_EQ(w.ends, 1);
    QStringList afterYes;
    for (qsizetype i = askedAtYes; i < w.asked.size(); ++i)
        afterYes << QString::fromLatin1(w.asked[i].command.left(9));
    EXPECT_TRUE(afterYes.isEmpty()) << "asked of the instrument after the Yes: "
                                    << afterYes.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(w.shown(5401)) << "the waiting run started: " << w.lines().toStdString();
    EXPECT_EQ(w.ops.dataClears(), 0);
    EXPECT_FALSE(w.ops.poweredOff());
    EXPECT_EQ(w.count(QStringLiteral("1 = 1")), logsBefore);
    EXPECT_FALSE(QFile::exists(w.lockPath())) << "the lock file was not released";
}

INSTANTIATE_TEST_SUITE_P(
    Operations, EndWithARunWaiting,
    ::testing::Combine(::testing::Values(WaitingOperation::FolderDeletion, WaitingOperation::Import),
                       ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese)),
    [](const ::testing::TestParamInfo<std::tuple<WaitingOperation, modMain::TextLanguage>> &i) {
        return std::string(std::get<0>(i.param) == WaitingOperation::Import ? "Import" : "FolderDeletion") +
               languageName(std::get<1>(i.param));
    });

// The automatic run waits for the check to store the instrument's latest
// results; Cancel in its progress window, clicked through the window system
// while the wait's window stands, ends the wait: the run fails as cancelled,
// nothing more is asked of the instrument and the program goes on.
TEST_P(CancelInTheRunsWait, EndsTheWaitAndTheRunFailsWithNoClearNoSwitchOff)
{
    WaitWindow w(GetParam(), true, false, true);
    w.memory.setImage(storeimage::image({}));
    ASSERT_TRUE(w.load());
    w.holdWrites();
    const QByteArray databaseBefore = fileHash(AppGlobals::DatabasePath);

    frmUpload &upload = w.window->UploadWindow();
    bool clicked = false, cancelOffAfter = false, guardFired = false;
    qsizetype askedAtCancel = -1;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!shownWaitWindow() || !upload.isVisible() || !upload.cmdUpload->isVisible())
            return;
        look.stop();
        clicked = true;
        askedAtCancel = w.asked.size();
        smallscreens::shot(upload, QStringLiteral("cancel-in-the-wait-") +
                                       QString::fromStdString(languageName(GetParam())));
        clickThroughWindow(upload.cmdUpload);
        cancelOffAfter = !upload.cmdUpload->isEnabled();
    });
    look.start();
    // A wait deaf to the Cancel would stand until the check answers: it
    // answers after a long while, so that the test fails rather than hangs.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        LogDatabase::ReleaseWrites();
    });
    guard.start(kBoundMs);
    w.window->show();
    const bool runEnded = linktest::waitUntil([&] { return w.shown(5410) || w.shown(5411); }, 2 * kBoundMs);
    look.stop();
    guard.stop();
    ASSERT_TRUE(clicked) << "the run's wait never showed: " << w.lines().toStdString();
    ASSERT_TRUE(runEnded) << w.lines().toStdString();
    EXPECT_FALSE(guardFired) << "the Cancel did not end the wait";
    EXPECT_TRUE(cancelOffAfter) << "Cancel still offered after the click";
    EXPECT_TRUE(w.shown(5411)) << w.lines().toStdString();
    EXPECT_FALSE(w.shown(5410)) << w.lines().toStdString();
    EXPECT_TRUE(w.shown(20250)) << w.lines().toStdString();
    EXPECT_FALSE(w.shown(20248)) << "a Cancel said as the end of the program: " << w.lines().toStdString();
    QStringList afterCancel;
    for (qsizetype i = askedAtCancel; i < w.asked.size(); ++i) {
        const QByteArray &c = w.asked[i].command;
        if (asksBlock(c) || c.startsWith("XC,") || c.startsWith("RO,"))
            afterCancel << QString::fromLatin1(c.left(9));
    }
    EXPECT_TRUE(afterCancel.isEmpty())
        << "asked after the Cancel: " << afterCancel.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(w.ops.dataClears(), 0);
    EXPECT_FALSE(w.ops.poweredOff());
    EXPECT_EQ(fileHash(AppGlobals::DatabasePath), databaseBefore);
    EXPECT_EQ(w.ends, 0) << "a Cancel is no end of the program";
}

INSTANTIATE_TEST_SUITE_P(Languages, CancelInTheRunsWait,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<modMain::TextLanguage> &i) {
                             return languageName(i.param);
                         });

// A deletion asked for while a Complete Download runs is refused with a box
// that only tells. The box stands, unanswered, while the download reads its
// blocks and stores them to its end; the test answers it only then (or, when
// the download stalls behind it, after a long while, and fails).
TEST_P(BoxDuringADownload, StandsWhileTheDownloadGoesOnToItsEnd)
{
    WaitWindow w(GetParam(), false, false, true);
    // The real boxes: one that waited for its OK would hold what runs below it.
    MsgBox::SetHandler({});
    w.memory.setImage(storeimage::image({}));
    ASSERT_TRUE(w.load());
    ASSERT_TRUE(storeimage::storeImage(w.imagePath(), storeimage::image({})));
    LogNavigator &nav = w.showData();
    const QString refused = modMain::LoadResText(20260);
    LinkHold &hold = *w.window->Hold();

    // The deletion is asked for once the download reads its first block.
    bool deletionAsked = false;
    QObject::connect(&w.sim, &InstrumentSimulator::commandReceived, &w.sim, [&](const QByteArray &c) {
        if (deletionAsked || !asksBlock(c))
            return;
        deletionAsked = true;
        QTimer::singleShot(0, w.window.get(), [&] { w.deleteNode(nav, LogNodeKey::RootKey(0)); });
    });
    QPointer<QMessageBox> box;
    qsizetype askedAtBox = -1, askedWhileStood = -1;
    bool endedWhileStood = false, guardFired = false;
    QDeadlineTimer bound;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!box) {
            // The box shows the text as laid out for it (a Japanese ending kept whole).
            const QString shown = MsgBox::KeepEndsWhole(refused);
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(t); b && b->isVisible() && b->text() == shown)
                    box = b;
            if (!box)
                return;
            askedAtBox = w.asked.size();
            bound = QDeadlineTimer(kBoundMs);
            smallscreens::shot(*box, QStringLiteral("box-during-a-download-") +
                                         QString::fromStdString(languageName(GetParam())));
        }
        endedWhileStood = !hold.Held();
        guardFired = bound.hasExpired();
        if (!endedWhileStood && !guardFired)
            return;
        look.stop();
        askedWhileStood = w.asked.size() - askedAtBox;
        box->button(QMessageBox::Ok)->click();
    });
    look.start();
    w.window->show();
    DownloadPanel &panel = *w.window->downloadPanel();
    ASSERT_TRUE(linktest::waitUntil([&] { return panel.cmdDown[0]->isEnabled(); }, kBoundMs))
        << w.lines().toStdString();
    panel.cmdDown[0]->click();
    ASSERT_TRUE(linktest::waitUntil([&] { return !hold.Held() && askedWhileStood >= 0; }, 2 * kBoundMs))
        << w.lines().toStdString();
    look.stop();
    ASSERT_TRUE(deletionAsked);
    ASSERT_GE(askedAtBox, 0) << "no box said the deletion was refused";
    EXPECT_FALSE(guardFired) << "the download stood still behind the box";
    EXPECT_TRUE(endedWhileStood);
    EXPECT_GT(askedWhileStood, 0) << "nothing asked of the instrument while the box stood";
    EXPECT_TRUE(linktest::waitUntil([&] { return box.isNull(); }, kBoundMs)) << "the box outlived its OK";
}

INSTANTIATE_TEST_SUITE_P(Languages, BoxDuringADownload,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<modMain::TextLanguage> &i) {
                             return languageName(i.param);
                         });
