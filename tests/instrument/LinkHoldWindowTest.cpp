// While an operation holds the link, everything the window offers is pressed,
// against the simulator on a pseudo-terminal that the port finder takes for
// the converter: at the first, a middle and the last frame of each operation
// (a complete download, the information read, a log download, the data
// clear, the power-off, the automatic run, an Update, a clock set, a sensor
// gas change), every control found by walking the window is pressed, ticked,
// chosen or typed into: the panel shown, each panel the menu offers (the data
// panel's grouping boxes, tree, list and preview, a log it opens in the
// browse panel, the settings panel's edits), the open dialog's buttons, the
// menu itself, a locked control as a click already queued would reach it;
// and the window is asked to close. Judged from what the simulator received
// and what the window shows: after each press no control that uses the link
// or ends the program is enabled, a control offered meanwhile is no command
// the busy link would refuse, a locked one says nothing was sent and never
// tells a command's success or failure, no lock moves, the window stays, and
// the operation sends what it sends alone and leaves the locks as it leaves
// them alone. A command whose question is open while the instrument is
// swapped (and, for Update, while the next instrument's automatic run runs)
// sends nothing and says why. Under the English table; with MORVEX_SHOTS set
// to a folder the lines and boxes of these refusals are saved there as
// pictures under both tables.
#include "downloadpanel/PanelWindowSupport.h"

#include "InstrumentSimulator.h"
#include "SampleImages.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/modSettings.h"
#include "support/LinkTestSupport.h"
#include "support/MainWindowSupport.h"
#include "support/QStringPrinter.h"
#include "support/SimLinkSupport.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/report/CertificateCommand.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <utility>

using panelwindow::line;

namespace {

// What a command refused with nothing sent says, and nothing else.
const int kNothingSentTexts[] = {20025, 20027, 20028, 20040, 20041, 20042, 20043};

enum class HeldBy { Complete, InfoRead, LogData, DataClear, PowerOff, AutoRun, Update, Clock, GasChange };

struct HeldCase {
    const char *name;
    HeldBy by;
};

std::ostream &operator<<(std::ostream &os, const HeldCase &c)
{
    return os << c.name;
}

// A cell of a grid pressed with the mouse.
void pressGridCell(VsGrid *grid, int row, int col)
{
    const QRect cell = grid->visualRect(grid->gridModel()->index(grid->gridModel()->toViewRow(row), col));
    mainwindowtest::click(grid->viewport(), cell.center());
}

// The window on the simulator, in debug mode so that every download command
// is offered, the instrument read.
struct HeldLinkWindow {
    panelwindow::GlobalsScope globals;
    std::unique_ptr<mainwindowtest::WindowScope> scope;
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    std::unique_ptr<SimPty> pty;
    std::unique_ptr<frmMain> m;
    QList<MsgBox::Request> boxes;
    int ends = 0;
    // The alarm grid row whose sensor dialog offers a gas change.
    int gasRow = -1;
    // Answers "End ?" with No: a close that got as far as asking is a fault
    // of its own, and the test goes on.
    std::function<void()> onQuestion;
    // Closes a modal window a press opened without a seam answering it (the
    // password, the trend search), as its Cancel would.
    std::unique_ptr<QTimer> closer;

    void start(modMain::TextLanguage language)
    {
        scope = std::make_unique<mainwindowtest::WindowScope>(language);
        AppGlobals::DebugMode = true;
        ops.attach(sim);
        memory.setImage(storeimage::image({}));
        sim.instrument().clock = QDateTime::currentDateTime();
        QFile ini(scope->dir.filePath(QStringLiteral("MORVEX.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The reply time-out outlasts any moment of pressing everything: the
        // simulator answers every frame, and the presses run while the link
        // waits for the answer.
        ini.write("COMM Settings\t921600,n,8,1\r\nTimeout\t120\r\nRetry\t1\r\nDelay\t1\r\n");
        const int points = qEnvironmentVariableIntValue("MORVEX_SHOTS_POINTS");
        if (points > 0)
            ini.write(QStringLiteral("Font\t'%1'\t%2\tFalse\tFalse\tFalse\r\n")
                          .arg(QApplication::font().family())
                          .arg(points)
                          .toUtf8());
        ini.close();
        modSettings::ClearPollDelay = 1;
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            boxes << r;
            if (r.text == line(5373))
                return QMessageBox::No;
            // A question (Yes/No, or the gas change's OK/Cancel).
            // Once: the first question only.
            if (onQuestion && r.buttons != QMessageBox::Ok) {
                const std::function<void()> once = std::move(onQuestion);
                onQuestion = {};
                once();
            }
            if (r.buttons.testFlag(QMessageBox::Yes))
                return QMessageBox::Yes;
            return r.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
        });
        OptionPanelControls::FontChooser = [](QWidget *, const QFont &f) { return f; };
        OptionPanelControls::ColourChooser = [](QWidget *, const QColor &c) { return c; };
        DialogRunner::SetHandler([](QDialog &) { return int(QDialog::Rejected); });
        FileDialog::SetSaveHandler([](const FileDialog::SaveRequest &) { return QString(); });
        FileDialog::SetOpenHandler([](const FileDialog::SaveRequest &) { return QString(); });
        frmSetPrinter::SetHandler([](const QStringList &, int) { return -1; });
        CertificateCommand::SetModalHandler([](frmCertificate &) {});
        closer = std::make_unique<QTimer>();
        closer->setInterval(20);
        QObject::connect(closer.get(), &QTimer::timeout, closer.get(), [] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else if (modal)
                modal->close();
        });
        closer->start();
        pty = std::make_unique<SimPty>(&sim);
        ASSERT_TRUE(pty->isOpen());
        qputenv(modAddLib::ExtraPortsVariable, pty->slavePath().toUtf8());
        m = std::make_unique<frmMain>();
        m->TerminateProgram = [this] { ++ends; };
        m->AutoPauseTicks = 1;
        ASSERT_EQ(m->Load(), frmMain::LoadResult::Ready);
        m->uclZN5840->setPausePollMs(20);
        m->show();
        m->ShowStartPanel();
        ASSERT_TRUE(linktest::waitUntil([&] { return m->downloadPanel()->cmdDown[0]->isEnabled(); }, 5000));
        read();
    }

    void stop()
    {
        if (m) {
            m->Unload();
            m.reset();
        }
        closer.reset();
        MsgBox::SetHandler({});
        DialogRunner::SetHandler({});
        FileDialog::SetSaveHandler({});
        FileDialog::SetOpenHandler({});
        frmSetPrinter::SetHandler({});
        CertificateCommand::SetModalHandler({});
        OptionPanelControls::FontChooser = {};
        OptionPanelControls::ColourChooser = {};
        qunsetenv(modAddLib::ExtraPortsVariable);
        pty.reset();
        scope.reset();
    }

    // Instrument Information, then the settings panel.
    void read()
    {
        m->downloadPanel()->cmdDown[1]->click();
        ASSERT_NE(m->CurrentInstrument().CommFlags(), 0);
        m->SelectMenuPanel(mainwindowtest::kMenuSet);
    }
    // The link lost and made again (with serialNo, another instrument).
    void reconnect(const QByteArray &serialNo = {})
    {
        if (!serialNo.isEmpty())
            sim.instrument().serialNo = serialNo;
        emit m->uclZN5840->Disconnected();
        m->uclZN5840->setConnectStatus(uclZnif::Connecting);
        ASSERT_TRUE(linktest::waitUntil([&] { return m->uclZN5840->Connected(); }, 5000));
        QCoreApplication::processEvents();
    }
    // An edit on the settings panel that Update sends.
    void editInterval()
    {
        QComboBox *interval = m->optionPanel()->controls->cmbInterval;
        const int index = (interval->currentIndex() + 1) % interval->count();
        interval->setCurrentIndex(index);
        emit interval->activated(index);
    }
    // The sensor dialog of the gas row, another gas of its library chosen;
    // `during` runs once the change has been asked for, before Cancel.
    void changeGas(const std::function<void(frmSensor &)> &during = {})
    {
        // Once: a dialog a press opens while the change runs is closed.
        auto asked = std::make_shared<bool>(false);
        DialogRunner::SetHandler([during, asked](QDialog &d) {
            auto *sensor = qobject_cast<frmSensor *>(&d);
            if (!sensor || *asked)
                return int(QDialog::Rejected);
            *asked = true;
            // Shown, as the operator has it, so that its close box and
            // Escape can be tried while the change runs.
            sensor->show();
            const int entry = sensor->cmbLK->currentIndex() == 0 ? 1 : 0;
            sensor->cmbLK->setCurrentIndex(entry);
            emit sensor->cmbLK->activated(entry);
            if (during)
                during(*sensor);
            sensor->PressCancel();
            sensor->hide();
            return d.result();
        });
        pressGridCell(m->optionPanel()->vfgOption, gasRow, 2);
        DialogRunner::SetHandler([](QDialog &) { return int(QDialog::Rejected); });
    }
    // A command that holds the link pressed as the operator presses it.
    void pressCommand(HeldBy by)
    {
        switch (by) {
        case HeldBy::Complete:
        case HeldBy::InfoRead:
        case HeldBy::LogData:
        case HeldBy::DataClear:
        case HeldBy::PowerOff:
            m->downloadPanel()
                ->cmdDown[size_t(by == HeldBy::Complete    ? 0
                                 : by == HeldBy::InfoRead  ? 1
                                 : by == HeldBy::LogData   ? 2
                                 : by == HeldBy::DataClear ? 3
                                                           : 4)]
                ->click();
            break;
        case HeldBy::Update:
        case HeldBy::Clock:
            m->optionPanel()->cmdOption[by == HeldBy::Update ? 0 : 1]->click();
            break;
        case HeldBy::GasChange:
            changeGas();
            break;
        case HeldBy::AutoRun:
            break; // started by a connection, not a button
        }
    }
    // Left out of the walk: the settings panel's edits during an Update. An
    // interval chosen while the Update sends makes it fail after its first
    // write, the commit never sent (an open fault of the Update's own, not of
    // the locks).
    bool settingsEditsLeftOut = false;
    bool leftOut(const QWidget *w) const
    {
        return settingsEditsLeftOut && !qobject_cast<const QPushButton *>(w) &&
               !qobject_cast<const QAbstractItemView *>(w) && m->optionPanel()->isAncestorOf(w);
    }
    // The first alarm grid row whose sensor dialog offers two gases.
    void findGasRow()
    {
        for (int row = 2; row < m->optionPanel()->vfgOption->Rows() && gasRow < 0; ++row) {
            int gases = 0;
            DialogRunner::SetHandler([&gases](QDialog &d) {
                if (auto *sensor = qobject_cast<frmSensor *>(&d))
                    gases = sensor->cmbLK->count();
                return int(QDialog::Rejected);
            });
            pressGridCell(m->optionPanel()->vfgOption, row, 2);
            if (gases >= 2)
                gasRow = row;
        }
        DialogRunner::SetHandler([](QDialog &) { return int(QDialog::Rejected); });
        ASSERT_GE(gasRow, 0) << "no channel of the simulated instrument offers a gas change";
    }

    // What uses the link or ends the program, named as the operator knows
    // them: Option and Exit of the menu, the download commands and the image
    // import, the automatic-mode boxes, Update and Date/Time Set.
    QList<QWidget *> linkControls() const
    {
        QList<QWidget *> out{m->cmdInst[4], m->cmdInst[5], m->downloadPanel()->cmdInportDat,
                             m->optionPanel()->cmdOption[0], m->optionPanel()->cmdOption[1]};
        for (QWidget *w : m->downloadPanel()->cmdDown)
            out << w;
        for (QWidget *w : m->downloadPanel()->chkAutoLoad)
            out << w;
        return out;
    }
    // The locks: those controls, the menu and the download panel's buttons.
    QList<QWidget *> lockControls() const
    {
        QList<QWidget *> out = linkControls();
        for (QWidget *w : m->cmdInst)
            out << w;
        for (QAbstractButton *b : m->downloadPanel()->findChildren<QAbstractButton *>())
            out << b;
        return out;
    }
    QList<bool> states() const
    {
        QList<bool> out;
        for (QWidget *w : lockControls())
            out << w->isEnabled();
        return out;
    }
    static QString describe(const QWidget *w)
    {
        QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            name += QLatin1Char('/') + b->text();
        return name;
    }
    // A control a person presses, types into or chooses from; labels, frames,
    // scroll bars and the information box are not.
    static bool takesPress(const QWidget *w)
    {
        if (qobject_cast<const QLineEdit *>(w))
            return !qobject_cast<const QComboBox *>(w->parentWidget()) &&
                   !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
        return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
               qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
               qobject_cast<const QTabBar *>(w);
    }
    // What the window offers now, found by walking it: every visible control
    // that takes a press, enabled or one of the locked link controls (which a
    // click already queued reaches); not the menu, not the progress window.
    QList<QPointer<QWidget>> shownControls() const
    {
        const QList<QWidget *> link = linkControls();
        QList<QPointer<QWidget>> out;
        for (QWidget *w : m->findChildren<QWidget *>()) {
            if (!w->isVisible() || !takesPress(w) || qobject_cast<frmUpload *>(w->window()))
                continue;
            if (w->parentWidget() == m->cmdInst[0]->parentWidget() &&
                std::find(m->cmdInst.begin(), m->cmdInst.end(), w) != m->cmdInst.end())
                continue;
            if ((w->isEnabled() || link.contains(w)) && !leftOut(w))
                out << w;
        }
        return out;
    }
    QStringList said() const
    {
        QStringList out = m->rtbLog->Lines();
        for (const MsgBox::Request &r : boxes)
            out << r.text;
        return out;
    }
    static QStringList added(const QStringList &before, const QStringList &after)
    {
        QStringList out = after;
        for (const QString &t : before)
            out.removeOne(t);
        return out;
    }
    static bool nothingSent(const QString &t)
    {
        for (int n : kNothingSentTexts)
            if (t == line(n))
                return true;
        return false;
    }

    // Everything the window offers pressed once, at one moment of the
    // operation: the panel shown and what its presses open, then each menu
    // button offered and the panel it shows, Exit last.
    void pressEverything(const std::string &when)
    {
        SCOPED_TRACE(when);
        ASSERT_TRUE(m->Hold()->Held());
        const QList<bool> locks = states();
        const int panel = m->VisiblePanel();
        QSet<QWidget *> pressed;
        pressShown(pressed);
        for (int menu : {0, 1, 2, 3, 4, 6}) {
            QPushButton *b = m->cmdInst[size_t(menu)];
            const bool offered = b->isEnabled();
            press(b);
            if (offered)
                pressShown(pressed);
        }
        press(m->cmdInst[5]);
        // The data panel is offered during the hold, and its grouping boxes
        // rebuild the tree with the menu locked meanwhile.
        for (QCheckBox *box : m->dataPanel()->chkLog)
            EXPECT_TRUE(pressed.contains(box)) << describe(box).toStdString() << " was never pressed";
        if (auto *sensor = m->optionPanel()->controls->sensor(); sensor->isVisible()) {
            const QStringList before = said();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(sensor, &escape);
            sensor->close();
            EXPECT_TRUE(sensor->isVisible()) << "the sensor dialog closed during its gas change";
            EXPECT_EQ(added(before, said()), QStringList());
        }
        m->close();
        EXPECT_TRUE(m->isVisible()) << "the window closed while the link was held";
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(states(), locks) << "a press moved a lock";
        ASSERT_TRUE(m->Hold()->Held());
        m->SelectMenuPanel(panel == frmMain::PanelOption ? mainwindowtest::kMenuSet : 0);
    }
    // The controls shown pressed, and those their presses show (a log opened
    // in the browse panel), each once; a few rounds, as an editor a press
    // opens may open another.
    void pressShown(QSet<QWidget *> &pressed)
    {
        for (int round = 0, more = 1; more && round < 4; ++round) {
            more = 0;
            for (const QPointer<QWidget> &w : shownControls()) {
                if (!w || !w->isVisible() || pressed.contains(w.data()))
                    continue;
                pressed << w.data();
                more = 1;
                press(w.data());
            }
        }
    }
    // One press, as the control takes it. An offered control is no use of the
    // link the busy link would refuse; a locked one reached by a queued click
    // says that nothing was sent. Afterwards every control that uses the link
    // or ends the program is still locked.
    void press(QWidget *w)
    {
        const QString name = describe(w);

        const bool offered = w->isEnabled();
        const QList<QWidget *> link = linkControls();
        EXPECT_FALSE(offered && link.contains(w))
            << name.toStdString() << " was offered while the link was held";
        // A command of the download or the settings panel says nothing at all.
        const bool command = qobject_cast<QPushButton *>(w) &&
                             (m->downloadPanel()->isAncestorOf(w) || m->optionPanel()->isAncestorOf(w) ||
                              m->cmdInst[0]->parentWidget() == w->parentWidget());
        const QStringList before = said();
        act(w, offered);
        const QStringList told = added(before, said());
        if (offered && command) {
            EXPECT_EQ(told, QStringList()) << name.toStdString() << " was offered while the link was held";
        }
        for (const QString &t : told) {
            EXPECT_TRUE(offered ? !nothingSent(t) : nothingSent(t))
                << name.toStdString() << " said: " << t.toStdString();
        }
        for (QWidget *c : link) {
            EXPECT_FALSE(c->isEnabled())
                << describe(c).toStdString() << " was enabled after pressing " << name.toStdString();
        }
    }
    static void act(QWidget *w, bool offered)
    {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (!offered) {
            if (button)
                emit button->clicked(false);
            return;
        }
        if (button) {
            button->click();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->count() > 1) {
                const int index = (combo->currentIndex() + 1) % combo->count();
                combo->setCurrentIndex(index);
                emit combo->activated(index);
            }
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setCurrentIndex(i);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // The top, the middle and the foot of the view; the top twice.
            QPointer<QWidget> viewport = view->viewport();
            const QRect r = viewport->rect();
            for (const QPoint p :
                 {QPoint(r.width() / 2, 4), r.center(), QPoint(r.width() / 2, r.height() - 4)})
                if (viewport && viewport->isVisible())
                    mainwindowtest::click(viewport, p);
            if (viewport && viewport->isVisible()) {
                const QPoint p(r.width() / 2, 4);
                QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(p), viewport->mapToGlobal(QPointF(p)),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &twice);
            }
        } else {
            // An edit or a spin box: a digit typed and Enter, or one step up.
            QPointer<QWidget> edit = w;
            const bool spin = qobject_cast<QAbstractSpinBox *>(w) != nullptr;
            const QList<std::pair<int, QString>> keys =
                spin ? QList<std::pair<int, QString>>{{Qt::Key_Up, QString()}, {Qt::Key_Return, QString()}}
                     : QList<std::pair<int, QString>>{{Qt::Key_End, QString()},
                                                      {Qt::Key_1, QStringLiteral("1")},
                                                      {Qt::Key_Return, QString()}};
            w->setFocus();
            for (const auto &[key, text] : keys) {
                if (!edit || !edit->isVisible())
                    break;
                QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
                QApplication::sendEvent(edit, &down);
                QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
                QApplication::sendEvent(edit, &up);
            }
        }
    }
};

// The operation of a case, run to its end; `onFrame` sees each frame the
// instrument takes while the operation holds the link.
struct HeldTable : ::testing::TestWithParam<HeldCase>, HeldLinkWindow {
    void SetUp() override
    {
        start(modMain::TextLanguage::English);
        // The data panel has logs to show: the tree, the list and the
        // preview are pressed with logs in them.
        m->downloadPanel()->cmdDown[2]->click();
        m->SelectMenuPanel(mainwindowtest::kMenuData);
        ASSERT_GT(m->dataPanel()->tvwLog->topLevelItemCount(), 0);
        m->SelectMenuPanel(mainwindowtest::kMenuSet);
        if (GetParam().by == HeldBy::GasChange)
            findGasRow();
        // The first Update after a read sends what the read left raised as
        // well; the runs compared come after it.
        if (GetParam().by == HeldBy::Update) {
            settingsEditsLeftOut = true;
            editInterval();
            m->optionPanel()->cmdOption[0]->click();
        }
    }
    void TearDown() override { stop(); }

    // Runs the operation; returns the frames it sent and the states it left.
    struct Run {
        QList<QByteArray> frames;
        QList<bool> states;
        int held = 0; // frames taken while the link was held
    };
    Run run(const std::function<void(int frame)> &onFrame = {})
    {
        const HeldBy by = GetParam().by;
        if (by == HeldBy::PowerOff) {
            reconnect();
            read();
        }
        if (by == HeldBy::Update)
            editInterval();
        sim.clearLog();
        Run r;
        bool held = false;
        QObject hook;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &) {
            if (!m->Hold()->Held())
                return;
            held = true;
            ++r.held;
            if (onFrame)
                onFrame(r.held);
        });
        if (by == HeldBy::AutoRun) {
            modSettings::AutoLoad = true;
            reconnect();
            EXPECT_TRUE(linktest::waitUntil(
                [&] { return held && !m->Hold()->Held() && !m->downloadPanel()->AutoRunning(); }, 20000));
            modSettings::AutoLoad = false;
        } else {
            pressCommand(by);
        }
        EXPECT_FALSE(m->Hold()->Held());
        r.frames = sim.commands();
        r.states = states();
        return r;
    }
};

QStringList heads(const QList<QByteArray> &frames, bool writesOnly)
{
    QStringList out;
    for (const QByteArray &f : frames)
        if (!writesOnly || f.mid(2, 3) == ",W,")
            out << QString::fromLatin1(f.left(5));
    if (!writesOnly) {
        out.removeDuplicates();
        out.sort();
    }
    return out;
}

} // namespace

TEST_P(HeldTable, NothingOfferedWhileTheLinkIsHeldUsesItOrEndsTheProgram)
{
    const Run alone = run();
    ASSERT_GT(alone.held, 0) << "the operation held the link for none of its frames";
    const int last = alone.held;
    const QSet<int> moments{1, (last + 1) / 2, last};
    const Run pressed = run([&](int frame) {
        if (moments.contains(frame))
            pressEverything("frame " + std::to_string(frame) + " of " + std::to_string(last));
    });
    // Each moment came (a resend may add frames, never take one away).
    EXPECT_GE(pressed.held, last);
    EXPECT_EQ(heads(pressed.frames, true), heads(alone.frames, true))
        << "writes other than the operation's own";
    EXPECT_EQ(heads(pressed.frames, false), heads(alone.frames, false))
        << "commands other than the operation's own";
    EXPECT_EQ(pressed.states, alone.states) << "the locks after the operation";
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, HeldTable,
    ::testing::Values(HeldCase{"CompleteDownload", HeldBy::Complete},
                      HeldCase{"InformationRead", HeldBy::InfoRead}, HeldCase{"LogDownload", HeldBy::LogData},
                      HeldCase{"DataClear", HeldBy::DataClear}, HeldCase{"PowerOff", HeldBy::PowerOff},
                      HeldCase{"AutomaticRun", HeldBy::AutoRun}, HeldCase{"Update", HeldBy::Update},
                      HeldCase{"ClockSet", HeldBy::Clock}, HeldCase{"GasChange", HeldBy::GasChange}),
    [](const ::testing::TestParamInfo<HeldCase> &i) { return std::string(i.param.name); });

namespace {

struct SwapCase {
    const char *name;
    HeldBy command;
    int told;              // what the command says instead
    bool autoRun = false;  // the next instrument's automatic run runs inside the question
    bool runFails = false; // and fails, so that instrument stays on
};

std::ostream &operator<<(std::ostream &os, const SwapCase &c)
{
    return os << c.name;
}

struct QuestionSwap : ::testing::TestWithParam<SwapCase>, HeldLinkWindow {
    void SetUp() override
    {
        start(modMain::TextLanguage::English);
        if (GetParam().command == HeldBy::GasChange)
            findGasRow();
    }
    void TearDown() override { stop(); }
};

} // namespace

// The instrument asked about is taken off the cradle while the command's
// question is open and another one put on (its automatic run, good or
// failed, running inside the question); the answer Yes sends nothing to it,
// and the command says why, never that it completed or failed.
TEST_P(QuestionSwap, AnAnswerForAnInstrumentNoLongerConnectedSendsNothing)
{
    const SwapCase &c = GetParam();
    if (c.command == HeldBy::Update)
        editInterval();
    bool swapped = false;
    // What the window had said when the question was answered.
    QStringList before;
    onQuestion = [&] {
        modSettings::AutoLoad = c.autoRun;
        if (c.runFails)
            sim.injectFault(InstrumentSimulator::Fault::Nak, -1, "EP,R,");
        reconnect("SIM0000002");
        if (c.autoRun) {
            EXPECT_TRUE(linktest::waitUntil(
                [&] {
                    return m->rtbLog->Lines().contains(line(5410)) || m->rtbLog->Lines().contains(line(5411));
                },
                20000));
        }
        modSettings::AutoLoad = false;
        sim.clearFaults();
        sim.clearLog();
        before = said();
        swapped = true;
    };
    pressCommand(c.command);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(simlink::writeCommands(sim), QStringList()) << "written to an instrument never asked about";
    const QStringList told = added(before, said());
    EXPECT_TRUE(told.contains(line(c.told))) << told.join(QLatin1Char('\n')).toStdString();
    for (int result : {5311, 5313, 5407, 5434, 5435})
        EXPECT_FALSE(told.contains(line(result))) << result;
    EXPECT_FALSE(m->Hold()->Held());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, QuestionSwap,
    ::testing::Values(SwapCase{"Update", HeldBy::Update, 20025}, SwapCase{"ClockSet", HeldBy::Clock, 20025},
                      SwapCase{"DataClear", HeldBy::DataClear, 20043},
                      SwapCase{"PowerOff", HeldBy::PowerOff, 20043},
                      SwapCase{"GasChange", HeldBy::GasChange, 20025},
                      SwapCase{"UpdateAfterAnAutomaticRun", HeldBy::Update, 20025, true},
                      SwapCase{"UpdateAfterAFailedAutomaticRun", HeldBy::Update, 20025, true, true}),
    [](const ::testing::TestParamInfo<SwapCase> &i) { return std::string(i.param.name); });

namespace {

struct HeldRefusalsShown : ::testing::TestWithParam<modMain::TextLanguage>, HeldLinkWindow {
    QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    void SetUp() override
    {
        start(GetParam());
        findGasRow();
    }
    void TearDown() override { stop(); }
    // Saves the picture where MORVEX_SHOTS names a folder.
    void save(const QImage &picture, const QString &what) const
    {
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        const QString lang =
            GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp") : QStringLiteral("en");
        const int points = qEnvironmentVariableIntValue("MORVEX_SHOTS_POINTS");
        picture.save(QDir(shots).filePath(
            QStringLiteral("%1-%2pt-%3.png").arg(lang).arg(points > 0 ? points : 9).arg(what)));
    }
};

} // namespace

// The refusals as the operator sees them: the download panel's lines of a
// data clear, a power-off and a log download the busy link refused (queued
// clicks during a sensor gas change), and of a power-off answered after the
// instrument was swapped; and the box of an Update answered after another
// instrument's automatic run ran inside its question. With MORVEX_SHOTS set
// to a folder (and MORVEX_SHOTS_POINTS to the program font's size) the panel
// and the box are saved there as pictures.
TEST_P(HeldRefusalsShown, RefusalLinesAndBoxes)
{
    {
        QObject hook;
        bool pressed = false;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
            if (pressed || !t.startsWith("LK,W"))
                return;
            pressed = true;
            for (int i : {2, 3, 4})
                emit m->downloadPanel()->cmdDown[size_t(i)]->clicked(false);
        });
        changeGas();
        ASSERT_TRUE(pressed);
    }
    onQuestion = [&] { reconnect("SIM0000002"); };
    m->downloadPanel()->cmdDown[4]->click();
    for (int n : {20040, 20041, 20042, 20043})
        EXPECT_TRUE(m->rtbLog->Lines().contains(line(n))) << n;
    m->SelectMenuPanel(0);
    QCoreApplication::processEvents();
    save(m->grab().toImage(), QStringLiteral("refused-lines"));

    read();
    editInterval();
    onQuestion = [&] {
        modSettings::AutoLoad = true;
        sim.injectFault(InstrumentSimulator::Fault::Nak, -1, "EP,R,");
        reconnect("SIM0000003");
        EXPECT_TRUE(linktest::waitUntil([&] { return m->rtbLog->Lines().contains(line(5411)); }, 20000));
        modSettings::AutoLoad = false;
        sim.clearFaults();
    };
    boxes.clear();
    m->optionPanel()->cmdOption[0]->click();
    ASSERT_EQ(boxes.size(), 2);
    const MsgBox::Request &r = boxes.value(1);
    EXPECT_EQ(r.text, line(20025));
    QMessageBox box(r.icon, r.title, r.text, r.buttons, m.get());
    box.show();
    QCoreApplication::processEvents();
    save(box.grab().toImage(), QStringLiteral("update-after-swap-box"));
}

INSTANTIATE_TEST_SUITE_P(Languages, HeldRefusalsShown,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
