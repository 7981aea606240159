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
// sends nothing and says why. Each command refused while the link is held
// says its own text, and a line pulled during a sensor gas change clears the
// instrument's serial number and IDs as a line pulled on an idle link does.
// The instrument an operation began with lifted off as a real line has it
// (its line goes, the port closes, the watchdog opens the next one) and
// another one of its own (its serial number, its logs) put on, or nobody, at
// the first, a middle and the last frame, before and after its answer:
// nothing of the operation reaches the new one, the window says once which
// instrument was taken off and then the operation's own result, and the new
// one's automatic run goes through whole; in the automatic run itself, 0.3 s
// after the log stage, neither the removal nor the power-off reaches it; at
// the switch-off of Power Off and of the automatic run, what is known of it.
// Under the English table; with MORVEX_SHOTS set
// to a folder the lines and boxes of these refusals are saved there as
// pictures under both tables.
#include "downloadpanel/PanelWindowSupport.h"

#include "InstrumentSimulator.h"
#include "SampleImages.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "link/LinkGlobals.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modSettings.h"
#include "support/AutoRunSupport.h"
#include "support/DownloadCommandPress.h"
#include "support/LinkTestSupport.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/QStringPrinter.h"
#include "support/SimLinkSupport.h"
#include "ui/dialogs/DialogRunner.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/report/CertificateCommand.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/StatusLamp.h"
#include "ui/shell/frmMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
    // The lines of the instruments lifted off the cradle (putOnCradle).
    std::vector<std::unique_ptr<SimPty>> lifted;
    std::unique_ptr<frmMain> m;
    QList<MsgBox::Request> boxes;
    // How many lines the information box held when each box was shown.
    QList<qsizetype> linesAtBox;
    int ends = 0;
    // The alarm grid row whose sensor dialog offers a gas change.
    int gasRow = -1;
    // The instruments of their own a test has put on the cradle.
    int otherSerials = 0;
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
            linesAtBox << (m ? m->rtbLog->Lines().size() : 0);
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
        lifted.clear();
        scope.reset();
    }

    // Instrument Information, then the settings panel.
    void read()
    {
        ASSERT_TRUE(mainwindowtest::ReadInstrument(*m));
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
            if (w->isEnabled() || link.contains(w))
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
        ASSERT_TRUE(mainwindowtest::PressUntil(*m, 2, [&] {
            m->SelectMenuPanel(mainwindowtest::kMenuData);
            return m->dataPanel()->tvwLog->topLevelItemCount() > 0;
        }));
        m->SelectMenuPanel(mainwindowtest::kMenuSet);
        if (GetParam().by == HeldBy::GasChange)
            findGasRow();
        // The first Update after a read sends what the read left raised as
        // well; the runs compared come after it.
        if (GetParam().by == HeldBy::Update) {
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
    // The box scrolled back to the first of the refusals: the four of them
    // need more lines than it shows at a large font.
    const QTextBlock first = m->rtbLog->document()->find(line(20042)).block();
    m->rtbLog->verticalScrollBar()->setValue(
        int(m->rtbLog->document()->documentLayout()->blockBoundingRect(first).top()));
    QCoreApplication::processEvents();
    save(m->grab().toImage(), QStringLiteral("refused-lines-scrolled"));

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

namespace {

// A command and the words it answers with when the link is held: its own.
struct OwnWords {
    const char *name;
    bool settingsPanel; // a command of the settings panel; else of the download panel
    int index;
    int text;
};

const OwnWords kOwnWords[] = {
    {"CompleteDownload", false, 0, 20042},
    {"InstrumentInformation", false, 1, 20042},
    {"LogData", false, 2, 20042},
    {"DataClear", false, 3, 20041},
    {"PowerOff", false, 4, 20040},
    {"GetAndSave", false, 5, 20042},
    {"Update", true, 0, 20028},
    {"ClockSet", true, 1, 20028},
};

struct RefusedInOwnWords : ::testing::TestWithParam<HeldCase>, HeldLinkWindow {
    void SetUp() override
    {
        start(modMain::TextLanguage::English);
        if (GetParam().by == HeldBy::GasChange)
            findGasRow();
        if (GetParam().by == HeldBy::Update)
            editInterval();
    }
    void TearDown() override { stop(); }
};

} // namespace

// Each command clicked while another operation holds the link (a click
// queued before its lock) says what did not happen to it, in its own text and
// no other: a data clear never answers as a power-off, a download never as a
// data clear. A command of the settings panel says it in the information box
// and in its box.
TEST_P(RefusedInOwnWords, EachCommandSaysItsOwnText)
{
    bool pressed = false;
    QObject hook;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &) {
        if (pressed || !m->Hold()->Held())
            return;
        pressed = true;
        for (const OwnWords &w : kOwnWords) {
            SCOPED_TRACE(w.name);
            QPushButton *b = w.settingsPanel ? m->optionPanel()->cmdOption[size_t(w.index)]
                                             : m->downloadPanel()->cmdDown[size_t(w.index)];
            const QStringList before = said();
            emit b->clicked(false);
            const QStringList expected =
                w.settingsPanel ? QStringList{line(w.text), line(w.text)} : QStringList{line(w.text)};
            EXPECT_EQ(added(before, said()), expected);
        }
    });
    pressCommand(GetParam().by);
    ASSERT_TRUE(pressed) << "the operation never held the link";
    EXPECT_FALSE(m->Hold()->Held());
}

INSTANTIATE_TEST_SUITE_P(
    HeldBy, RefusedInOwnWords,
    ::testing::Values(HeldCase{"InformationRead", HeldBy::InfoRead}, HeldCase{"LogDownload", HeldBy::LogData},
                      HeldCase{"Update", HeldBy::Update}, HeldCase{"GasChange", HeldBy::GasChange}),
    [](const ::testing::TestParamInfo<HeldCase> &i) { return std::string(i.param.name); });

namespace {

// When the line goes away: on an idle link, or during a sensor gas change
// (before the instrument answered the change, once it had taken it, or at a
// frame of the read that follows it).
enum class PullAt { IdleLink, ChangeUnanswered, ChangeTaken, ChangeReread };

struct PullCase {
    const char *name;
    PullAt at;
};

std::ostream &operator<<(std::ostream &os, const PullCase &c)
{
    return os << c.name;
}

struct PulledLink : ::testing::TestWithParam<PullCase>, HeldLinkWindow {
    void SetUp() override
    {
        start(modMain::TextLanguage::English);
        if (GetParam().at != PullAt::IdleLink)
            findGasRow();
    }
    void TearDown() override { stop(); }

    // The serial number and the IDs as each panel shows them, each panel
    // shown as the operator shows it.
    QStringList fields()
    {
        QStringList out;
        m->SelectMenuPanel(0);
        for (QLabel *l : {m->downloadPanel()->lblStatus[5], m->downloadPanel()->lblStatus[6],
                          m->downloadPanel()->lblStatus[7]})
            out << l->text();
        m->SelectMenuPanel(mainwindowtest::kMenuInstrument);
        for (int i : {3, 4, 5})
            out << m->instrumentPanel()->lblInst[size_t(i)]->text();
        m->SelectMenuPanel(mainwindowtest::kMenuSet);
        for (int i : {0, 1, 2})
            out << m->optionPanel()->txtOption[size_t(i)]->text();
        return out;
    }
};

} // namespace

// The line pulled (the converter's terminal closed) clears the instrument's
// serial number and IDs on every panel, whatever ran when it went: a gas
// change that ends without its instrument shows it no more than an idle link.
TEST_P(PulledLink, TheInstrumentFieldsAreClearedWhateverRan)
{
    const QString serial = QString::fromLatin1(sim.instrument().serialNo);
    ASSERT_TRUE(fields().contains(serial)) << "the instrument read is not shown";
    const PullAt at = GetParam().at;

    // The frames of the read after a gas change (the connection polls
    // between them are none of its own): one gas change counted.
    int rereadFrames = 0;
    if (at == PullAt::ChangeReread) {
        QObject count;
        bool changed = false;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &count, [&](const QByteArray &t) {
            if (changed && !t.startsWith("RC,R"))
                ++rereadFrames;
            changed = changed || t.startsWith("LK,W");
        });
        changeGas();
        ASSERT_GT(rereadFrames, 0);
    }
    // A frame of the read, chosen at random.
    const int pullFrame = rereadFrames > 0 ? 1 + int(QRandomGenerator::global()->bounded(rereadFrames)) : 0;
    SCOPED_TRACE("pulled at frame " + std::to_string(pullFrame) + " of the read's " +
                 std::to_string(rereadFrames));

    bool pulled = false;
    if (at == PullAt::IdleLink) {
        pty->unplug();
        pulled = true;
    } else {
        QObject hook;
        int frame = 0;
        bool changeSent = false;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
            if (pulled)
                return;
            if (t.startsWith("LK,W")) {
                changeSent = true;
                if (at == PullAt::ChangeUnanswered) {
                    pty->unplug();
                    pulled = true;
                } else if (at == PullAt::ChangeTaken) {
                    // Once its acknowledgement is on the line.
                    QTimer::singleShot(0, pty.get(), [&] { pty->unplug(); });
                    pulled = true;
                }
                return;
            }
            // The connection polls are no frames of the read.
            if (changeSent && at == PullAt::ChangeReread && !t.startsWith("RC,R") && ++frame == pullFrame) {
                pty->unplug();
                pulled = true;
            }
        });
        changeGas();
    }
    ASSERT_TRUE(pulled);
    // The lost link told and the lamp grey, however the loss was noticed.
    LinkGlobals::LastReceiveTick = LinkGlobals::TickCount() - 4000;
    ASSERT_TRUE(linktest::waitUntil(
        [&] {
            return m->rtbLog->Lines().contains(line(5492)) &&
                   m->downloadPanel()->shpStatus[1]->BackColor() == QColor(160, 160, 160);
        },
        10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(fields(), QStringList(9, QString()));
    EXPECT_FALSE(m->optionPanel()->cmdOption[0]->isEnabled());
    EXPECT_FALSE(m->optionPanel()->cmdOption[1]->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Moments, PulledLink,
                         ::testing::Values(PullCase{"IdleLink", PullAt::IdleLink},
                                           PullCase{"GasChangeUnanswered", PullAt::ChangeUnanswered},
                                           PullCase{"GasChangeTaken", PullAt::ChangeTaken},
                                           PullCase{"GasChangeReread", PullAt::ChangeReread}),
                         [](const ::testing::TestParamInfo<PullCase> &i) {
                             return std::string(i.param.name);
                         });

namespace {

// "Another operation is using the link to MORVEX: the automatic download of
// the MORVEX connected now starts when that operation has finished. Keep
// MORVEX connected until then."
constexpr int kAutoRunWaitsText = 20047;
// The automatic run's start and results, and the power-off reset's line.
constexpr int kAutoStartText = 5401;
constexpr int kAutoGoodText = 5410;
constexpr int kAutoFailedText = 5411;

// What becomes of the instrument put on during the hold before the hold ends.
enum class Meanwhile {
    Stays,        // it stays on the cradle
    SwappedAgain, // it is taken off and a third one put on
    TakenOff,     // it is taken off and nothing answers the connection polls
};

// The frames without the connection polls, which every connection sends.
QList<QByteArray> withoutPolls(const QList<QByteArray> &frames)
{
    QList<QByteArray> out;
    for (const QByteArray &f : frames)
        if (!f.startsWith("RC,R,"))
            out << f;
    return out;
}

// The information box's lines, the empty last line left out.
QStringList boxLines(const HeldLinkWindow &w)
{
    QStringList out = w.m->rtbLog->Lines();
    out.removeAll(QString());
    return out;
}

// What the window and the simulator showed after an automatic run.
struct AutoRunSeen {
    QList<QByteArray> frames;
    QList<bool> states;
    QStringList lines;
};

// Taken off and another instrument put on, as the operator does it; with
// `autoLoad` the automatic mode is on for it. Returns once the connection
// handling has run.
void putOnAnother(HeldLinkWindow &w, const QByteArray &serialNo, bool autoLoad)
{
    modSettings::AutoLoad = autoLoad;
    const auto waitsTold = [&w] { return boxLines(w).count(line(kAutoRunWaitsText)); };
    const qsizetype before = waitsTold();
    w.reconnect(serialNo);
    // While the link is held, the queued start of the run comes to say that
    // it waits.
    if (autoLoad && w.m->Hold()->Held())
        linktest::waitUntil([&] { return waitsTold() > before; }, 5000);
}

// An instrument connected without automatic mode and read, ready for the
// operation `by` (an Update with an edit to send, the first Update after
// the read already sent, as in the table's set-up).
void prepareOperation(HeldLinkWindow &w, HeldBy by, const QByteArray &serialNo)
{
    putOnAnother(w, serialNo, false);
    w.read();
    if (by == HeldBy::Update) {
        w.editInterval();
        w.m->optionPanel()->cmdOption[0]->click();
        w.editInterval();
    }
}

// Waits until an automatic run has said its result and nothing holds the
// link or waits for it.
bool autoRunEnded(const HeldLinkWindow &w)
{
    return linktest::waitUntil(
        [&] {
            const QStringList lines = boxLines(w);
            return (lines.contains(line(kAutoGoodText)) || lines.contains(line(kAutoFailedText))) &&
                   !w.m->Hold()->Held() && !w.m->downloadPanel()->AutoRunning() &&
                   !w.m->downloadPanel()->AutoRunWaiting();
        },
        20000);
}

// Another instrument's automatic run alone, connected on an idle link after
// the same preparation as the operation's.
AutoRunSeen autoRunAlone(HeldLinkWindow &w, HeldBy by)
{
    prepareOperation(w, by, "SIM0000A01");
    w.m->rtbLog->clear();
    w.sim.clearLog();
    putOnAnother(w, "SIM0000B01", true);
    EXPECT_TRUE(autoRunEnded(w)) << boxLines(w).join('\n').toStdString();
    modSettings::AutoLoad = false;
    return {withoutPolls(w.sim.commands()), w.states(), boxLines(w)};
}

struct SwapSeen {
    bool swapped = false;       // the moment came
    bool heldAtConnect = false; // the new instrument connected while the operation held the link
    int toldWaits = 0;          // how often the box said that a run waits, by the hold's end
    QList<QByteArray> during;   // frames from the new instrument's connection to the operation's end
    AutoRunSeen after;          // from the operation's end on
    QList<bool> statesAtEnd;    // the locks when the operation had ended
};

// The operation of `by` runs again; at its held frame `frame` (0: in its
// store, once the link is idle and the hold still taken) the instrument is
// taken off and another put on with automatic mode on, and then `meanwhile`
// happens before the hold ends.
SwapSeen runWithSwap(HeldLinkWindow &w, HeldBy by, int frame, Meanwhile meanwhile)
{
    prepareOperation(w, by, "SIM0000A02");
    w.m->rtbLog->clear();
    w.sim.clearLog();
    SwapSeen s;
    qsizetype swapAt = -1;
    const auto swap = [&] {
        s.swapped = true;
        swapAt = w.sim.commands().size();
        putOnAnother(w, "SIM0000B02", true);
        s.heldAtConnect = w.m->Hold()->Held();
        if (meanwhile == Meanwhile::SwappedAgain)
            putOnAnother(w, "SIM0000C02", true);
        if (meanwhile == Meanwhile::TakenOff) {
            w.sim.injectFault(InstrumentSimulator::Fault::Silence, -1, "RC,R,");
            emit w.m->uclZN5840->Disconnected();
        }
        s.toldWaits = int(boxLines(w).count(line(kAutoRunWaitsText)));
    };
    int held = 0;
    QObject hook;
    QObject::connect(&w.sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &) {
        if (!s.swapped && w.m->Hold()->Held() && ++held == frame)
            swap();
    });
    // The store yields to the event loop between its logs: looked at on
    // every turn of it.
    QTimer storing;
    QObject::connect(&storing, &QTimer::timeout, &hook, [&] {
        if (frame == 0 && !s.swapped && held > 0 && w.m->Hold()->Held() && !w.m->uclZN5840->Busy() &&
            DownloadPanelState::RunState == DownloadPanelState::RunIdle)
            swap();
    });
    storing.start(0);
    if (by == HeldBy::AutoRun)
        w.m->downloadPanel()->RunAutoDownload();
    else
        w.pressCommand(by);
    storing.stop();
    const qsizetype endAt = w.sim.commands().size();
    if (swapAt >= 0)
        s.during = withoutPolls(w.sim.commands().mid(swapAt, endAt - swapAt));
    s.statesAtEnd = w.states();
    w.m->rtbLog->clear();
    if (meanwhile == Meanwhile::TakenOff) {
        // The waiting run's call comes from the event loop and finds its
        // instrument gone.
        EXPECT_TRUE(linktest::waitUntil([&] { return !w.m->downloadPanel()->AutoRunWaiting(); }, 5000));
        QCoreApplication::processEvents();
    } else {
        EXPECT_TRUE(autoRunEnded(w)) << boxLines(w).join('\n').toStdString();
    }
    modSettings::AutoLoad = false;
    w.sim.clearFaults();
    s.after = {withoutPolls(w.sim.commands().mid(endAt)), w.states(), boxLines(w)};
    return s;
}

// The held frames at which the new instrument connects: the first, a middle
// and the last, and for the operations that store logs, the store.
QList<int> swapMoments(HeldBy by, int last)
{
    QList<int> out;
    for (int frame : {1, (last + 1) / 2, last})
        if (!out.contains(frame))
            out << frame;
    if (by == HeldBy::LogData || by == HeldBy::AutoRun)
        out << 0;
    return out;
}

std::string momentName(int frame, int last)
{
    return frame == 0 ? std::string("the store")
                      : "frame " + std::to_string(frame) + " of " + std::to_string(last);
}

} // namespace

// Automatic mode on, another instrument connects while the operation holds
// the link (at its first, a middle and its last frame, and in its store):
// the window says its run waits, none of the run's frames goes out until
// the operation has ended, then the run goes through whole, as it does
// alone, and leaves the locks as it leaves them alone.
TEST_P(HeldTable, AnInstrumentConnectedDuringTheHoldIsDownloadedWhenItEnds)
{
    const HeldBy by = GetParam().by;
    const Run alone = run();
    ASSERT_GT(alone.held, 0) << "the operation held the link for none of its frames";
    const QStringList ownHeads = heads(withoutPolls(alone.frames), false);
    const AutoRunSeen autoAlone = autoRunAlone(*this, by);
    ASSERT_TRUE(autoAlone.lines.contains(line(kAutoGoodText))) << autoAlone.lines.join('\n').toStdString();
    for (int frame : swapMoments(by, alone.held)) {
        SCOPED_TRACE(momentName(frame, alone.held));
        const SwapSeen s = runWithSwap(*this, by, frame, Meanwhile::Stays);
        ASSERT_TRUE(s.swapped) << "the moment never came";
        EXPECT_TRUE(s.heldAtConnect) << "the instrument connected after the hold had ended";
        EXPECT_EQ(s.toldWaits, 1) << "the box did not say once that the run waits";
        // Until the operation ended, only its own commands went out.
        for (const QString &head : heads(s.during, false))
            EXPECT_TRUE(ownHeads.contains(head)) << head.toStdString() << " went out during the hold";
        EXPECT_EQ(heads(s.after.frames, true), heads(autoAlone.frames, true)) << "the run's writes";
        EXPECT_EQ(heads(s.after.frames, false), heads(autoAlone.frames, false)) << "the run's commands";
        EXPECT_EQ(s.after.lines, autoAlone.lines) << "what the run said";
        EXPECT_EQ(s.after.states, autoAlone.states) << "the locks after the run";
        EXPECT_FALSE(m->Hold()->Held());
        EXPECT_EQ(ends, 0);
    }
}

namespace {

struct MeanwhileCase {
    const char *name;
    HeldBy by;
    bool store; // the instrument is put on in the store, else at the middle frame
    Meanwhile meanwhile;
};

std::ostream &operator<<(std::ostream &os, const MeanwhileCase &c)
{
    return os << c.name;
}

struct AutoRunMeanwhile : ::testing::TestWithParam<MeanwhileCase>, HeldLinkWindow {
    void SetUp() override { start(modMain::TextLanguage::English); }
    void TearDown() override { stop(); }
};

} // namespace

// The instrument put on during the hold is taken off again before the hold
// ends: with a third one put on, one run goes through whole, for the one on
// the cradle; with none, no run starts at all, nothing is sent and no lock
// moves after the operation's end.
TEST_P(AutoRunMeanwhile, NoRunForAnInstrumentGoneBeforeTheHoldEnds)
{
    const MeanwhileCase &c = GetParam();
    const AutoRunSeen autoAlone = autoRunAlone(*this, c.by);
    int middle = 0;
    if (!c.store) {
        // The operation alone, to find its middle frame.
        prepareOperation(*this, c.by, "SIM0000A03");
        int held = 0;
        QObject hook;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook,
                         [&](const QByteArray &) { held += m->Hold()->Held() ? 1 : 0; });
        pressCommand(c.by);
        middle = (held + 1) / 2;
        ASSERT_GT(middle, 0);
    }
    const SwapSeen s = runWithSwap(*this, c.by, middle, c.meanwhile);
    ASSERT_TRUE(s.swapped);
    EXPECT_TRUE(s.heldAtConnect);
    if (c.meanwhile == Meanwhile::SwappedAgain) {
        EXPECT_EQ(s.toldWaits, 2) << "each instrument put on is told to wait";
        EXPECT_EQ(heads(s.after.frames, true), heads(autoAlone.frames, true)) << "one run, whole";
        EXPECT_EQ(heads(s.after.frames, false), heads(autoAlone.frames, false));
        EXPECT_EQ(s.after.lines, autoAlone.lines);
        EXPECT_EQ(s.after.states, autoAlone.states);
    } else {
        EXPECT_EQ(s.toldWaits, 1);
        EXPECT_EQ(s.after.frames, QList<QByteArray>()) << "sent after the hold to an instrument gone";
        for (int text : {kAutoStartText, kAutoGoodText, kAutoFailedText})
            EXPECT_FALSE(s.after.lines.contains(line(text))) << text;
        EXPECT_EQ(s.after.states, s.statesAtEnd) << "a lock moved after the operation";
    }
    EXPECT_FALSE(m->Hold()->Held());
    EXPECT_EQ(ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Instruments, AutoRunMeanwhile,
    ::testing::Values(
        MeanwhileCase{"SwappedAgainDuringTheStore", HeldBy::LogData, true, Meanwhile::SwappedAgain},
        MeanwhileCase{"TakenOffDuringTheStore", HeldBy::LogData, true, Meanwhile::TakenOff},
        MeanwhileCase{"SwappedAgainDuringARead", HeldBy::InfoRead, false, Meanwhile::SwappedAgain},
        MeanwhileCase{"TakenOffDuringAnUpdate", HeldBy::Update, false, Meanwhile::TakenOff}),
    [](const ::testing::TestParamInfo<MeanwhileCase> &i) { return std::string(i.param.name); });

namespace {

struct ImportHold : ::testing::Test, HeldLinkWindow {
    void SetUp() override { start(modMain::TextLanguage::English); }
    void TearDown() override { stop(); }
};

} // namespace

// The image import (debug mode) holds the link while it stores the image
// file on disk: an instrument connected with automatic mode on during the
// import's store gets nothing sent but the connection poll, and the image
// file is not rewritten, until the import has ended; then its run goes
// through whole and downloads into the image file.
TEST_F(ImportHold, AnInstrumentConnectedDuringTheImportWaitsForItsEnd)
{
    const AutoRunSeen autoAlone = autoRunAlone(*this, HeldBy::InfoRead);
    prepareOperation(*this, HeldBy::InfoRead, "SIM0000A04");
    // An image on disk that is not the instrument's: a download over it
    // would show.
    const QString imagePath = m->downloadPanel()->ImageFilePath;
    const QByteArray onDisk = autorun::imageWithCorruptedHistory();
    ASSERT_FALSE(onDisk == memory.image());
    ASSERT_TRUE(simlink::writeFile(imagePath, onDisk));
    QPushButton *import = m->downloadPanel()->cmdInportDat;
    m->SelectMenuPanel(0);
    ASSERT_TRUE(import->isVisible() && import->isEnabled());
    m->rtbLog->clear();
    sim.clearLog();

    bool swapped = false, heldAtConnect = false, toldWaits = false, importing = false;
    QTimer storing;
    QObject::connect(&storing, &QTimer::timeout, [&] {
        // Called back inside the click: the import is under way.
        if (swapped || !importing)
            return;
        swapped = true;
        putOnAnother(*this, "SIM0000B04", true);
        heldAtConnect = m->Hold()->Held();
        toldWaits = boxLines(*this).contains(line(kAutoRunWaitsText));
    });
    importing = true;
    storing.start(0);
    import->click();
    importing = false;
    storing.stop();
    ASSERT_TRUE(swapped) << "the import never yielded";
    EXPECT_TRUE(heldAtConnect) << "the instrument connected after the import";
    EXPECT_TRUE(toldWaits);
    EXPECT_EQ(withoutPolls(sim.commands()), QList<QByteArray>()) << "sent during the import";
    EXPECT_TRUE(simlink::readFile(imagePath) == onDisk) << "the image file was rewritten during the import";

    const qsizetype endAt = sim.commands().size();
    m->rtbLog->clear();
    EXPECT_TRUE(autoRunEnded(*this)) << boxLines(*this).join('\n').toStdString();
    modSettings::AutoLoad = false;
    const QList<QByteArray> after = withoutPolls(sim.commands().mid(endAt));
    EXPECT_EQ(heads(after, true), heads(autoAlone.frames, true));
    EXPECT_EQ(heads(after, false), heads(autoAlone.frames, false));
    EXPECT_EQ(boxLines(*this), autoAlone.lines);
    EXPECT_EQ(states(), autoAlone.states);
    EXPECT_FALSE(simlink::readFile(imagePath) == onDisk) << "the run after the import downloaded no image";
}

namespace {

// The words that say the instrument with this serial number was taken off
// during the operation that ran on it.
QString takenOffLine(const QByteArray &serialNo)
{
    return line(uclZnif::TextTakenOff, {QString::fromLatin1(serialNo)});
}
// What is known of a switch-off cut short: sent and never answered, or
// never sent.
constexpr int kSwitchOffUnknownText = 20062;
constexpr int kSwitchOffNotSentText = 20063;

// Another instrument for the cradle, with its own serial number and logs
// (fewer and other ones than the fixture's instrument holds).
struct OtherInstrument {
    InstrumentSimulator sim;
    SimMemory memory{sim};
    SimOperations ops{&memory};
    explicit OtherInstrument(const QByteArray &serialNo)
    {
        ops.attach(sim);
        storeimage::Counts c;
        c.intervals = 2;
        c.alarms = 1;
        c.powerEvents = 5;
        c.historys = 4;
        memory.setImage(storeimage::image(c));
        sim.instrument().serialNo = serialNo;
        sim.instrument().clock = QDateTime::currentDateTime();
    }
};

// A new serial number for each instrument a test puts on.
QByteArray nextSerial(HeldLinkWindow &w)
{
    return "SIMSWAP" + QByteArray::number(++w.otherSerials).rightJustified(3, '0');
}

// The logs stored under a serial number.
int storedLogs(const QByteArray &serialNo)
{
    LogDatabase db;
    QVariant count;
    if (!db.open(AppGlobals::DatabasePath) ||
        !db.scalar(QStringLiteral("SELECT COUNT(*) FROM Log_head WHERE SerialNo = ?"),
                   {QString::fromLatin1(serialNo)}, count))
        return -1;
    db.close();
    return count.toInt();
}

// The frames with a frame sent again right after itself (a resend) once.
QList<QByteArray> withoutResends(const QList<QByteArray> &frames)
{
    QList<QByteArray> out;
    for (const QByteArray &f : frames)
        if (out.isEmpty() || out.last() != f)
            out << f;
    return out;
}

// The instrument on the cradle lifted off and `next` put on in its place
// (none: nobody), as a real line has it: the one lifted takes its line with
// it (what it still had to answer is lost), the serial layer reports the
// line lost, the link closes the port and the wait of whatever operation
// stood on the line ends there, and the window says the link is lost. The
// one put on comes with a line of its own, which the converter finder lists
// from then on: the watchdog opens it at its next beat and the connection
// polls find the instrument. Returns at once, also from inside the lifted
// instrument's own handling of a frame: nothing is connected inside the
// operation's wait. The watchdog beats at every tick here, so that a test
// does not wait its two seconds.
void putOnCradle(HeldLinkWindow &w, InstrumentSimulator *next)
{
    w.m->ReopenEveryTicks = 1;
    w.m->CheckEveryTicks = 1;
    // A frame the serial port still holds goes on the line before the lift.
    QCoreApplication::processEvents();
    if (w.pty) {
        w.pty->unplug();
        w.lifted.push_back(std::move(w.pty));
    }
    if (next) {
        w.pty = std::make_unique<SimPty>(next);
        qputenv(modAddLib::ExtraPortsVariable, w.pty->slavePath().toUtf8());
    } else {
        qunsetenv(modAddLib::ExtraPortsVariable);
    }
}

// The fixture's instrument back on the cradle, connected on a link of its
// own, without automatic mode, nothing holding the link.
void backOnCradle(HeldLinkWindow &w)
{
    modSettings::AutoLoad = false;
    const quint64 before = w.m->uclZN5840->ConnectionCount();
    putOnCradle(w, &w.sim);
    EXPECT_TRUE(linktest::waitUntil(
        [&] {
            return w.m->uclZN5840->ConnectionCount() != before && w.m->uclZN5840->Connected() &&
                   !w.m->Hold()->Held() && !w.m->downloadPanel()->AutoRunning() &&
                   !w.m->downloadPanel()->AutoRunWaiting();
        },
        10000))
        << boxLines(w).join('\n').toStdString();
}

// What the window said since it held `lines` lines and had shown `boxes`
// boxes: the lines and the boxes' texts in the order said.
QStringList saidSince(const HeldLinkWindow &w, qsizetype lines, qsizetype boxes)
{
    const QStringList all = w.m->rtbLog->Lines();
    QStringList out;
    qsizetype next = qMin(lines, all.size());
    for (qsizetype b = boxes; b < w.boxes.size(); ++b) {
        const qsizetype at = qMin(w.linesAtBox.value(b, all.size()), all.size());
        while (next < at)
            out << all[next++];
        out << w.boxes[b].text;
    }
    while (next < all.size())
        out << all[next++];
    out.removeAll(QString());
    return out;
}

// Waits until the automatic run of `b` has switched it off and nothing holds
// the link or waits for it.
bool otherRunEnded(const HeldLinkWindow &w, const OtherInstrument &b)
{
    return linktest::waitUntil(
        [&] {
            return b.ops.poweredOff() && !w.m->Hold()->Held() && !w.m->downloadPanel()->AutoRunning() &&
                   !w.m->downloadPanel()->AutoRunWaiting();
        },
        20000);
}

// What an automatic run of a fresh instrument sends and says alone.
struct OtherRunAlone {
    QList<QByteArray> frames;
    QStringList lines;
    int stored = 0;
};

OtherRunAlone otherRunAlone(HeldLinkWindow &w)
{
    OtherInstrument b(nextSerial(w));
    w.m->rtbLog->clear();
    modSettings::AutoLoad = true;
    putOnCradle(w, &b.sim);
    EXPECT_TRUE(otherRunEnded(w, b)) << boxLines(w).join('\n').toStdString();
    const OtherRunAlone alone{withoutResends(withoutPolls(b.sim.commands())), boxLines(w),
                              storedLogs(b.sim.instrument().serialNo)};
    backOnCradle(w);
    return alone;
}

// When the instrument is swapped: while the operation waits for the answer
// to its held frame `frame` (the answer never comes), or once that answer
// was taken, at the operation's next wait (a pause, the next reply, a poll,
// the store).
struct SwapMoment {
    int frame;
    bool answered;
};

struct CradleSwapSeen {
    bool came = false;           // the moment came
    bool duringHold = false;     // and the operation still held the link
    QList<QByteArray> beforeRun; // what the new instrument took until the operation had ended
    QStringList opSaid;          // said from the swap to the operation's end (lines and boxes, in order)
    QList<QByteArray> runFrames; // the new instrument's frames, without polls and resends
    QStringList runLines;        // the box's lines from the operation's end on
    int stored = 0;              // logs stored under the new instrument's serial number
};

// The serial number of the instrument the table's operations run on.
const QByteArray kSwappedSerial = "SIM0000A05";

// The operation `by` runs on the fixture's instrument, read as for the
// table; at `moment` it is taken off and a fresh instrument put on with
// automatic mode on (with `putOn`), or nobody.
CradleSwapSeen runWithCradleSwap(HeldLinkWindow &w, HeldBy by, SwapMoment moment, bool putOn)
{
    backOnCradle(w);
    prepareOperation(w, by, kSwappedSerial);
    w.m->rtbLog->clear();
    w.boxes.clear();
    w.linesAtBox.clear();
    w.sim.clearLog();
    OtherInstrument b(nextSerial(w));
    CradleSwapSeen s;
    qsizetype linesAtSwap = 0;
    qsizetype boxesAtSwap = 0;
    const auto swap = [&] {
        if (s.came)
            return;
        s.came = true;
        s.duringHold = w.m->Hold()->Held();
        linesAtSwap = w.m->rtbLog->Lines().size() - 1; // the empty last line
        boxesAtSwap = w.boxes.size();
        modSettings::AutoLoad = true;
        putOnCradle(w, putOn ? &b.sim : nullptr);
    };
    int held = 0;
    bool armed = false;
    QObject hook;
    QObject::connect(&w.sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &) {
        if (s.came || !w.m->Hold()->Held() || ++held != moment.frame)
            return;
        if (moment.answered)
            armed = true;
        else
            swap();
    });
    QObject::connect(w.m->uclZN5840, &uclZnif::statusChanged, &hook, [&](int status) {
        if (!armed || status == uclZnif::StatusAwaitRead || status == uclZnif::StatusAwaitWrite ||
            status == uclZnif::StatusAwaitBlock)
            return;
        armed = false;
        QTimer::singleShot(0, &hook, swap);
    });
    if (by == HeldBy::AutoRun)
        w.m->downloadPanel()->RunAutoDownload();
    else
        w.pressCommand(by);
    // The operation has ended: all the new instrument took so far was for
    // the operation (its own run waits for the event loop).
    s.beforeRun = withoutPolls(b.sim.commands());
    s.opSaid = saidSince(w, linesAtSwap, boxesAtSwap);
    // The new instrument's run from here on (at once when it came after the
    // operation).
    w.m->rtbLog->clear();
    if (!s.came)
        linktest::waitUntil([&] { return s.came; }, 3000);
    if (s.came && putOn) {
        EXPECT_TRUE(otherRunEnded(w, b)) << boxLines(w).join('\n').toStdString();
        s.runFrames = withoutResends(withoutPolls(b.sim.commands()));
        s.runLines = boxLines(w);
        s.stored = storedLogs(b.sim.instrument().serialNo);
    }
    modSettings::AutoLoad = false;
    return s;
}

// Each operation's own words of its result: of success, which it must not
// say once its instrument was taken off before its end, and of failure, one
// of which it says then.
struct ResultTexts {
    QList<int> success;
    QList<int> failure;
};

ResultTexts resultTexts(HeldBy by)
{
    switch (by) {
    case HeldBy::Complete:
        return {{}, {5416, 5466}};
    case HeldBy::InfoRead:
        return {{5415}, {5416}};
    case HeldBy::LogData:
        return {{}, {5466}};
    case HeldBy::DataClear:
        return {{5434}, {5435}};
    case HeldBy::PowerOff:
        return {{5407}, {kSwitchOffUnknownText, kSwitchOffNotSentText}};
    case HeldBy::AutoRun:
        return {{kAutoGoodText}, {kAutoFailedText}};
    // A failure says how far it got: refused or cut before the store, the
    // store not confirmed or its answer never come; the clock set with only
    // its read-back failed, its setting not confirmed, its write unanswered.
    case HeldBy::Update:
        return {{5311, 5429}, {5313, 20095, 20096}};
    case HeldBy::Clock:
        return {{5311, 5429}, {5313, 20092, 20093, 20094}};
    case HeldBy::GasChange:
        return {{}, {20019, 20025, 20026}};
    }
    return {};
}

// Whether the operation's last frame is the read that puts the instrument
// back in step after its transfer, whose outcome does not matter.
bool endsWithStepRead(HeldBy by)
{
    return by == HeldBy::Complete || by == HeldBy::LogData;
}

} // namespace

// Automatic mode on, the instrument an operation began with is taken off, as
// a real line has it, and another one (its own serial number and logs) put
// on in its place, or nobody: while the operation waits for an answer, and
// once an answer was taken, at its first, a middle and its last frame.
// Nothing of the operation reaches the new instrument. Whenever the
// instrument went during the operation, the window says once which one was
// taken off; cut short at a frame, the operation says it before its own
// result, which is its failure (the switch-off: what is known of it), never
// its success. The new instrument's own run goes through whole and stores its
// logs.
TEST_P(HeldTable, NothingOfTheOperationReachesTheInstrumentPutOnInItsPlace)
{
    const HeldBy by = GetParam().by;
    const Run alone = run();
    ASSERT_GT(alone.held, 0) << "the operation held the link for none of its frames";
    const int last = alone.held;
    const OtherRunAlone runAlone = otherRunAlone(*this);
    ASSERT_TRUE(runAlone.lines.contains(line(kAutoGoodText))) << runAlone.lines.join('\n').toStdString();
    ASSERT_GT(runAlone.stored, 0);
    QList<SwapMoment> moments;
    for (int frame : {1, (last + 1) / 2, last})
        for (bool answered : {false, true})
            if (std::none_of(moments.cbegin(), moments.cend(),
                             [&](const SwapMoment &m) { return m.frame == frame && m.answered == answered; }))
                moments << SwapMoment{frame, answered};
    const QString takenOff = takenOffLine(kSwappedSerial);
    // The window's own lines of a link lost (with the settings edited for
    // the instrument dropped) and made again.
    QStringList linkLines{line(20016), line(5492), line(5432), line(kAutoRunWaitsText)};
    for (int dropped : {5367, 5368, 5369})
        linkLines << line(dropped, {QString::fromLatin1(kSwappedSerial)});
    for (const SwapMoment &moment : moments) {
        // Nobody put on while the answer is awaited: the link lost alone.
        for (bool putOn : {true, false}) {
            if (!putOn && moment.answered)
                continue;
            SCOPED_TRACE((moment.answered ? "answered " : "unanswered ") + momentName(moment.frame, last) +
                         (putOn ? ", another put on" : ", nobody put on"));
            const CradleSwapSeen s = runWithCradleSwap(*this, by, moment, putOn);
            ASSERT_TRUE(s.came) << "the moment never came";
            EXPECT_EQ(s.beforeRun, QList<QByteArray>()) << "the operation sent to the instrument put on";
            if (s.duringHold) {
                const std::string said = s.opSaid.join('\n').toStdString();
                EXPECT_EQ(s.opSaid.count(takenOff), 1) << said;
                // Cut short at a frame, the operation says it before anything
                // else of its own: only the window's lines of the lost link
                // (and of the one put on) come before it.
                const qsizetype told = s.opSaid.indexOf(takenOff);
                if (!moment.answered || moment.frame < last) {
                    for (qsizetype i = 0; i < told; ++i)
                        EXPECT_TRUE(linkLines.contains(s.opSaid[i])) << s.opSaid[i].toStdString() << "\n"
                                                                     << said;
                }
                // Its result is then a failure, unless all it still sent
                // was the read that puts the instrument back in step after
                // a transfer that came over whole.
                if (moment.frame < last || (!moment.answered && !endsWithStepRead(by))) {
                    for (int text : resultTexts(by).success)
                        EXPECT_FALSE(s.opSaid.contains(line(text))) << text << "\n" << said;
                    qsizetype result = -1;
                    for (int text : resultTexts(by).failure)
                        if (const qsizetype at = s.opSaid.indexOf(line(text));
                            at >= 0 && (result < 0 || at < result))
                            result = at;
                    EXPECT_GT(result, told) << said;
                    // The switch-off went out and was never answered.
                    if (by == HeldBy::PowerOff || (by == HeldBy::AutoRun && moment.frame == last)) {
                        EXPECT_EQ(s.opSaid.indexOf(line(kSwitchOffUnknownText)), told + 1) << said;
                    }
                }
            }
            if (putOn) {
                EXPECT_EQ(s.runFrames, runAlone.frames) << "the new instrument's run";
                EXPECT_EQ(s.runLines, runAlone.lines) << "what the new instrument's run said";
                EXPECT_EQ(s.stored, runAlone.stored) << "the new instrument's logs stored";
            }
            EXPECT_FALSE(m->Hold()->Held());
            EXPECT_EQ(ends, 0);
        }
    }
}

namespace {

struct RemovalSwapCase {
    const char *name;
    bool removeData;
    modMain::TextLanguage language;
};

std::ostream &operator<<(std::ostream &os, const RemovalSwapCase &c)
{
    return os << c.name;
}

struct AutoRunSwap : ::testing::TestWithParam<RemovalSwapCase>, HeldLinkWindow {
    void SetUp() override { start(GetParam().language); }
    void TearDown() override
    {
        modSettings::AutoRemoveData = false;
        stop();
    }
};

} // namespace

// Automatic mode, with and without the data removal: instrument A is
// downloaded, and 0.3 s after it answered the last read of its log stage it
// is lifted off and B (its own serial number, its logs not downloaded) put
// on, while the run stores A's logs or waits its 2 s. Neither the removal nor
// the power-off reaches B: B takes nothing before its own run, which
// downloads and stores its logs whole before any removal or power-off of its
// own. A's logs are stored, A was neither cleared nor switched off, and A's
// run says it failed and why. With MORVEX_SHOTS set the information box is
// saved there as a picture.
TEST_P(AutoRunSwap, TheRemovalAndPowerOffNeverReachTheNextInstrument)
{
    const RemovalSwapCase &c = GetParam();
    // The run's own pauses, as long as the operator has them.
    m->AutoPauseTicks = 20;
    modSettings::AutoRemoveData = c.removeData;
    OtherInstrument a(nextSerial(*this));
    OtherInstrument b(nextSerial(*this));
    const int logsOfB = [&] {
        // B's logs as a run alone stores them, on an instrument of its own.
        OtherInstrument alone(nextSerial(*this));
        modSettings::AutoRemoveData = false;
        m->AutoPauseTicks = 1;
        modSettings::AutoLoad = true;
        alone.memory.setImage(b.memory.image());
        putOnCradle(*this, &alone.sim);
        EXPECT_TRUE(otherRunEnded(*this, alone));
        modSettings::AutoRemoveData = c.removeData;
        m->AutoPauseTicks = 20;
        return storedLogs(alone.sim.instrument().serialNo);
    }();
    ASSERT_GT(logsOfB, 0);
    m->rtbLog->clear();

    bool swapped = false, blocksRead = false;
    QObject hook;
    QTimer lift;
    lift.setSingleShot(true);
    lift.setInterval(300);
    QObject::connect(&lift, &QTimer::timeout, &hook, [&] {
        swapped = true;
        putOnCradle(*this, &b.sim);
    });
    // The log stage ends with a read of the instrument's ID once the blocks
    // came over: lifted 0.3 s after its answer.
    QObject::connect(&a.sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
        blocksRead = blocksRead || t.startsWith("EP,R");
        if (blocksRead && t.startsWith("IN,R") && !lift.isActive() && !swapped)
            lift.start();
    });
    // B's switch-off resets the window, which empties the box: what it said
    // is read as B is switched off.
    QStringList lines;
    bool shot = false;
    QObject::connect(&b.sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
        if (t.startsWith("RO,W"))
            lines = boxLines(*this);
        // With MORVEX_SHOTS set, the window as B's own run begins: the box
        // scrolled to A's stop, as the operator finds it.
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (shot || shots.isEmpty() || t.startsWith("RC,R"))
            return;
        shot = true;
        const QTextBlock stop =
            m->rtbLog->document()->find(takenOffLine(a.sim.instrument().serialNo)).block();
        m->rtbLog->verticalScrollBar()->setValue(
            int(m->rtbLog->document()->documentLayout()->blockBoundingRect(stop).top()));
        QDir().mkpath(shots);
        m->grab().toImage().save(
            QDir(shots).filePath(QStringLiteral("%1-taken-off-during-run.png").arg(c.name)));
    });
    m->SelectMenuPanel(0);
    putOnCradle(*this, &a.sim);
    ASSERT_TRUE(linktest::waitUntil([&] { return swapped; }, 20000)) << "A's log stage never ended";
    ASSERT_TRUE(otherRunEnded(*this, b)) << boxLines(*this).join('\n').toStdString();
    modSettings::AutoLoad = false;

    const QList<QByteArray> toB = withoutPolls(b.sim.commands());
    ASSERT_FALSE(toB.isEmpty());
    EXPECT_FALSE(toB.first().startsWith("XC,W") || toB.first().startsWith("RO,W"))
        << toB.first().toStdString();
    // B's first frame is its own run's first: the same as A's run began with.
    EXPECT_EQ(toB.first(), withoutPolls(a.sim.commands()).first());
    const auto firstOf = [&](const char *head) {
        for (qsizetype i = 0; i < toB.size(); ++i)
            if (toB[i].startsWith(head))
                return i;
        return qsizetype(-1);
    };
    qsizetype lastBlock = -1;
    for (qsizetype i = 0; i < toB.size(); ++i)
        if (toB[i].startsWith("EP,R"))
            lastBlock = i;
    ASSERT_GE(lastBlock, 0) << "B's logs were never read";
    if (c.removeData) {
        EXPECT_GT(firstOf("XC,W"), lastBlock) << "B cleared before its logs were read";
        EXPECT_EQ(b.ops.dataClears(), 1);
    } else {
        EXPECT_EQ(firstOf("XC,W"), -1);
    }
    EXPECT_GT(firstOf("RO,W"), lastBlock);
    EXPECT_EQ(storedLogs(b.sim.instrument().serialNo), logsOfB) << "B's logs stored";
    // A: its logs stored, neither cleared nor switched off.
    EXPECT_GT(storedLogs(a.sim.instrument().serialNo), 0);
    EXPECT_EQ(a.ops.dataClears(), 0);
    EXPECT_FALSE(a.ops.poweredOff());
    // What the box said until B was switched off: A's run stopped and
    // failed, saying why, and announced B's run; then B's run, good so far;
    // afterwards B's result.
    const QString takenOffA = takenOffLine(a.sim.instrument().serialNo);
    const qsizetype takenOff = lines.indexOf(takenOffA);
    const qsizetype failed = lines.indexOf(line(kAutoFailedText));
    const qsizetype waits = lines.indexOf(line(kAutoRunWaitsText));
    const qsizetype bStarts = lines.lastIndexOf(line(kAutoStartText));
    EXPECT_GE(takenOff, 0) << lines.join('\n').toStdString();
    EXPECT_GT(failed, takenOff);
    EXPECT_GE(waits, 0);
    EXPECT_GT(bStarts, failed);
    EXPECT_EQ(lines.count(takenOffA), 1);
    EXPECT_EQ(lines.count(line(kAutoStartText)), 2);
    EXPECT_FALSE(lines.contains(line(kAutoGoodText))) << "A's run said it was good";
    EXPECT_EQ(lines.count(line(5434)), c.removeData ? 1 : 0); // B's own removal only
    EXPECT_FALSE(lines.contains(line(5435)));
    if (c.removeData) {
        EXPECT_GT(lines.indexOf(line(5434)), bStarts) << "a removal said before B's run";
    }
    EXPECT_TRUE(boxLines(*this).contains(line(kAutoGoodText))) << "B's run";
}

INSTANTIATE_TEST_SUITE_P(
    Removal, AutoRunSwap,
    ::testing::Values(RemovalSwapCase{"WithRemoval", true, modMain::TextLanguage::English},
                      RemovalSwapCase{"WithoutRemoval", false, modMain::TextLanguage::English},
                      RemovalSwapCase{"WithRemovalJapanese", true, modMain::TextLanguage::Japanese}),
    [](const ::testing::TestParamInfo<RemovalSwapCase> &i) { return std::string(i.param.name); });

namespace {

struct SwitchOffCase {
    const char *name;
    HeldBy by; // Power Off, or the automatic run's switch-off
    modMain::TextLanguage language;
};

std::ostream &operator<<(std::ostream &os, const SwitchOffCase &c)
{
    return os << c.name;
}

struct SwitchOffCut : ::testing::TestWithParam<SwitchOffCase>, HeldLinkWindow {
    void SetUp() override { start(GetParam().language); }
    void TearDown() override { stop(); }

    // The colour of the box's line that reads `text`.
    QColor colourOf(const QString &text) const
    {
        for (QTextBlock b = m->rtbLog->document()->begin(); b.isValid(); b = b.next())
            if (b.text() == text)
                return b.begin().fragment().charFormat().foreground().color();
        return {};
    }
};

} // namespace

// The instrument lifted off while the switch-off waits for its answer, and
// another one put on, automatic mode off: the window says the link is lost,
// then which instrument was taken off, then that it is not known whether it
// switched off, in red, and never that the switch-off is complete; the
// automatic run says then that it failed. Only after that does the one put
// on connect, and nothing switches it off. With MORVEX_SHOTS set the
// window and the information box are saved there as pictures.
TEST_P(SwitchOffCut, TheLostLinkIsSaidThenWhatIsKnownOfTheSwitchOff)
{
    const SwitchOffCase &c = GetParam();
    const QByteArray serial = "SIMOFF0001";
    prepareOperation(*this, c.by, serial);
    OtherInstrument b(nextSerial(*this));
    m->SelectMenuPanel(0);
    m->rtbLog->clear();
    QObject hook;
    bool lifted = false;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
        if (lifted || !t.startsWith("RO,W"))
            return;
        lifted = true;
        putOnCradle(*this, &b.sim);
    });
    if (c.by == HeldBy::AutoRun)
        m->downloadPanel()->RunAutoDownload();
    else
        pressCommand(c.by);
    ASSERT_TRUE(lifted) << "the switch-off was never sent";
    ASSERT_TRUE(linktest::waitUntil([&] { return boxLines(*this).contains(line(5432)); }, 10000))
        << boxLines(*this).join('\n').toStdString();
    QCoreApplication::processEvents();

    QStringList expected{line(20016), line(5492), takenOffLine(serial), line(kSwitchOffUnknownText)};
    if (c.by == HeldBy::AutoRun)
        expected << line(kAutoFailedText);
    expected << line(5432);
    const QStringList lines = boxLines(*this);
    const qsizetype from = lines.indexOf(line(20016));
    ASSERT_GE(from, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(from), expected);
    if (c.by == HeldBy::PowerOff) {
        EXPECT_EQ(lines.mid(0, from), QStringList{line(5406)});
    }
    EXPECT_FALSE(lines.contains(line(5407)));
    for (const QString &t : {takenOffLine(serial), line(kSwitchOffUnknownText)})
        EXPECT_EQ(colourOf(t), QColor(255, 0, 0)) << t.toStdString();
    EXPECT_FALSE(b.ops.poweredOff());
    EXPECT_TRUE(m->cmdInst[5]->isEnabled()) << "Exit";

    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        m->grab().toImage().save(QDir(shots).filePath(QStringLiteral("%1-switch-off-cut.png").arg(c.name)));
        m->rtbLog->grab().toImage().save(
            QDir(shots).filePath(QStringLiteral("%1-switch-off-cut-box.png").arg(c.name)));
    }
}

MORVEX_LOCALE_RUNS(SwitchOffCut, Japanese);

INSTANTIATE_TEST_SUITE_P(
    Operations, SwitchOffCut,
    ::testing::Values(SwitchOffCase{"PowerOff", HeldBy::PowerOff, modMain::TextLanguage::English},
                      SwitchOffCase{"AutomaticRun", HeldBy::AutoRun, modMain::TextLanguage::English},
                      SwitchOffCase{"PowerOffJapanese", HeldBy::PowerOff, modMain::TextLanguage::Japanese},
                      SwitchOffCase{"AutomaticRunJapanese", HeldBy::AutoRun,
                                    modMain::TextLanguage::Japanese}),
    [](const ::testing::TestParamInfo<SwitchOffCase> &i) { return std::string(i.param.name); });

namespace {

// An operation holds the link when another instrument connects with
// automatic mode on, and a click on a download command lies in the queue:
// it reaches its button as soon as the hold ends and the controls come
// back, before the waiting run's start.
struct QueuedCase {
    const char *name;
    HeldBy held;   // the operation under way when the instrument connects
    HeldBy queued; // the command whose click was queued
};

std::ostream &operator<<(std::ostream &os, const QueuedCase &c)
{
    return os << c.name;
}

LinkHold::Use queuedUse(HeldBy by)
{
    return by == HeldBy::InfoRead ? LinkHold::Use::InformationRead : LinkHold::Use::Download;
}

QPushButton *queuedButton(const HeldLinkWindow &w, HeldBy by)
{
    return w.m->downloadPanel()->cmdDown[by == HeldBy::InfoRead ? 1 : 2];
}

// Sees the button come back from the lock and clicks it from the queue,
// once, while a run waits for the link.
class QueuedClick : public QObject {
public:
    QueuedClick(HeldLinkWindow &w, QPushButton *button) : m_w(w), m_button(button)
    {
        button->installEventFilter(this);
    }
    bool clicked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_button && event->type() == QEvent::EnabledChange && m_button->isEnabled() &&
            !clicked && !m_w.m->Hold()->Held() && m_w.m->downloadPanel()->AutoRunWaiting()) {
            clicked = true;
            QPointer<QPushButton> button = m_button;
            QMetaObject::invokeMethod(
                this,
                [button] {
                    if (button)
                        button->click();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    HeldLinkWindow &m_w;
    QPushButton *m_button;
};

struct QueuedBeforeTheRun : ::testing::TestWithParam<QueuedCase>, HeldLinkWindow {
    void SetUp() override { start(modMain::TextLanguage::English); }
    void TearDown() override { stop(); }
};

} // namespace

// The run promised by 20047 waits for the command clicked before it as well:
// 20047 is said once, the queued command's frames go out as they do alone,
// then the run's, whole, as alone.
TEST_P(QueuedBeforeTheRun, AWaitingRunGoesAfterACommandQueuedBeforeIt)
{
    const QueuedCase &c = GetParam();
    const AutoRunSeen autoAlone = autoRunAlone(*this, c.held);
    ASSERT_TRUE(autoAlone.lines.contains(line(kAutoGoodText))) << autoAlone.lines.join('\n').toStdString();

    // The queued command alone, on an instrument connected and read.
    prepareOperation(*this, c.held, "SIM0000A05");
    sim.clearLog();
    pressCommand(c.queued);
    const QList<QByteArray> queuedAlone = withoutPolls(sim.commands());
    ASSERT_FALSE(queuedAlone.isEmpty());

    // The held operation alone, for its middle frame.
    prepareOperation(*this, c.held, "SIM0000A06");
    int middle = 0;
    {
        int held = 0;
        QObject count;
        QObject::connect(&sim, &InstrumentSimulator::commandReceived, &count,
                         [&](const QByteArray &) { held += m->Hold()->Held() ? 1 : 0; });
        pressCommand(c.held);
        middle = (held + 1) / 2;
    }
    ASSERT_GT(middle, 0);

    prepareOperation(*this, c.held, "SIM0000A07");
    m->rtbLog->clear();
    sim.clearLog();
    QueuedClick click(*this, queuedButton(*this, c.queued));
    // Each frame with the operation that held the link when it came.
    QList<std::pair<LinkHold::Use, QByteArray>> frames;
    bool swapped = false;
    int heldFrames = 0;
    QObject hook;
    // The box as it was when the run's power-off went out: the reset after
    // it clears the box.
    QStringList beforeReset;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
        frames << std::make_pair(m->Hold()->Holder(), t);
        if (t.startsWith("RO,W"))
            beforeReset = boxLines(*this);
        if (!swapped && m->Hold()->Held() && ++heldFrames == middle) {
            swapped = true;
            putOnAnother(*this, "SIM0000B07", true);
        }
    });
    pressCommand(c.held);
    // The held operation has ended: what follows comes from the event loop.
    const qsizetype heldEnd = frames.size();
    ASSERT_TRUE(swapped) << "the moment never came";
    EXPECT_TRUE(autoRunEnded(*this)) << boxLines(*this).join('\n').toStdString();
    modSettings::AutoLoad = false;
    ASSERT_TRUE(click.clicked) << "the command never came back while the run waited";

    EXPECT_EQ(beforeReset.count(line(kAutoRunWaitsText)), 1) << "20047 said once";
    EXPECT_EQ(beforeReset.count(line(kAutoStartText)), 1) << beforeReset.join('\n').toStdString();
    // From the held operation's end on: the queued command's frames, then
    // the run's, and none of any other.
    QList<QByteArray> queuedFrames, runFrames;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const auto &[use, frame] = frames[i];
        if (frame.startsWith("RC,R,"))
            continue;
        if (i < heldEnd) {
            EXPECT_NE(use, LinkHold::Use::AutomaticRun) << "the run went out during the hold";
        } else if (use == LinkHold::Use::AutomaticRun) {
            runFrames << frame;
        } else if (use == queuedUse(c.queued) && runFrames.isEmpty()) {
            queuedFrames << frame;
        } else {
            ADD_FAILURE() << "sent by operation " << int(use) << " after the hold: " << frame.toStdString();
        }
    }
    EXPECT_EQ(heads(queuedFrames, true), heads(queuedAlone, true)) << "the queued command's writes";
    EXPECT_EQ(heads(queuedFrames, false), heads(queuedAlone, false)) << "the queued command's frames";
    EXPECT_EQ(heads(runFrames, true), heads(autoAlone.frames, true)) << "the run's writes";
    EXPECT_EQ(heads(runFrames, false), heads(autoAlone.frames, false)) << "the run's frames";
    EXPECT_EQ(boxLines(*this), autoAlone.lines) << "what the run said";
    EXPECT_EQ(states(), autoAlone.states) << "the locks after the run";
    EXPECT_FALSE(m->Hold()->Held());
    EXPECT_EQ(ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, QueuedBeforeTheRun,
    ::testing::Values(QueuedCase{"LogDataAfterAnInformationRead", HeldBy::InfoRead, HeldBy::LogData},
                      QueuedCase{"InformationReadAfterALogDownload", HeldBy::LogData, HeldBy::InfoRead},
                      QueuedCase{"LogDataAfterACompleteDownload", HeldBy::Complete, HeldBy::LogData}),
    [](const ::testing::TestParamInfo<QueuedCase> &i) { return std::string(i.param.name); });

namespace {

struct WaitingRunShown : ::testing::TestWithParam<modMain::TextLanguage>, HeldLinkWindow {
    void SetUp() override { start(GetParam()); }
    void TearDown() override { stop(); }
};

} // namespace

// In each language: an instrument put on while the information read holds
// the link is told once that its run waits, and the run follows the read.
// With MORVEX_SHOTS set to a folder the window is saved there as a picture
// while the line is shown.
TEST_P(WaitingRunShown, TheWaitingLineOnceAndTheRunAfterTheRead)
{
    m->SelectMenuPanel(0);
    m->rtbLog->clear();
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    bool swapped = false;
    // The box as it was when the run's power-off went out: the reset after
    // it clears the box.
    QStringList lines;
    QObject hook;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
        if (t.startsWith("RO,W"))
            lines = boxLines(*this);
        if (swapped || !m->Hold()->Held())
            return;
        swapped = true;
        putOnAnother(*this, "SIM0000B08", true);
        EXPECT_TRUE(boxLines(*this).contains(line(kAutoRunWaitsText)));
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            const int points = qEnvironmentVariableIntValue("MORVEX_SHOTS_POINTS");
            m->grab().toImage().save(QDir(shots).filePath(
                QStringLiteral("%1-%2pt-auto-run-waits.png")
                    .arg(GetParam() == modMain::TextLanguage::Japanese ? QStringLiteral("jp")
                                                                       : QStringLiteral("en"))
                    .arg(points > 0 ? points : 9)));
        }
    });
    pressCommand(HeldBy::InfoRead);
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(autoRunEnded(*this)) << boxLines(*this).join('\n').toStdString();
    modSettings::AutoLoad = false;
    EXPECT_TRUE(boxLines(*this).contains(line(kAutoGoodText))) << boxLines(*this).join('\n').toStdString();
    EXPECT_EQ(lines.count(line(kAutoRunWaitsText)), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.count(line(kAutoStartText)), 1);
    EXPECT_LT(lines.indexOf(line(kAutoRunWaitsText)), lines.indexOf(line(kAutoStartText)));
}

INSTANTIATE_TEST_SUITE_P(Languages, WaitingRunShown,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));

namespace {

// An operation cut by the instrument lifted off at one of its frames, with
// nobody put on in its place.
struct LostLinkCase {
    const char *name;
    HeldBy by;
    QByteArray cutAt; // the frame at whose arrival the instrument is lifted off
};

std::ostream &operator<<(std::ostream &os, const LostLinkCase &c)
{
    return os << c.name;
}

struct CommandsFollowTheLink : ::testing::TestWithParam<LostLinkCase>, HeldLinkWindow {
    void SetUp() override { start(modMain::TextLanguage::English); }
    void TearDown() override { stop(); }

    // The controls that act on a connected instrument, enabled or not: the
    // six download commands, Update and Date/Time Set.
    QList<bool> instrumentCommands() const
    {
        QList<bool> out;
        for (QPushButton *b : m->downloadPanel()->cmdDown)
            out << b->isEnabled();
        out << m->optionPanel()->cmdOption[0]->isEnabled() << m->optionPanel()->cmdOption[1]->isEnabled();
        return out;
    }
};

} // namespace

// Whatever operation the link was lost in, with nobody connected when it
// ends, its own end gives no command back: the download commands, Update and
// Date/Time Set stay disabled however long nobody connects, and only the
// next instrument's connection opens the download commands again.
TEST_P(CommandsFollowTheLink, NoCommandComesBackWithoutAnInstrument)
{
    const LostLinkCase &c = GetParam();
    if (c.by == HeldBy::Update)
        prepareOperation(*this, c.by, "SIMLOST001");
    m->rtbLog->clear();
    QObject hook;
    bool lifted = false;
    QObject::connect(&sim, &InstrumentSimulator::commandReceived, &hook, [&](const QByteArray &t) {
        if (lifted || !t.startsWith(c.cutAt))
            return;
        lifted = true;
        putOnCradle(*this, nullptr);
    });
    if (c.by == HeldBy::AutoRun) {
        // The run starts on the next connection, and the instrument may be
        // gone again before a wait for the connection would see it.
        modSettings::AutoLoad = true;
        emit m->uclZN5840->Disconnected();
        m->uclZN5840->setConnectStatus(uclZnif::Connecting);
    } else {
        pressCommand(c.by);
    }
    ASSERT_TRUE(linktest::waitUntil(
        [&] {
            return lifted && !m->Hold()->Held() && !m->downloadPanel()->AutoRunning() &&
                   !m->uclZN5840->Connected() &&
                   m->downloadPanel()->shpStatus[1]->BackColor() == QColor(160, 160, 160);
        },
        20000))
        << "cut at " << c.cutAt.toStdString() << ": " << boxLines(*this).join('\n').toStdString();
    // Watchdog beats and queued events with nobody on the cradle.
    for (int beat = 0; beat < 10; ++beat) {
        linktest::pump(20);
        EXPECT_EQ(instrumentCommands(), QList<bool>(8, false)) << "beat " << beat << "\n"
                                                               << boxLines(*this).join('\n').toStdString();
    }
    EXPECT_TRUE(m->cmdInst[5]->isEnabled()) << "Exit";

    backOnCradle(*this);
    QCoreApplication::processEvents();
    // Debug mode: the connection opens all five; Update and Date/Time Set
    // wait for this instrument's read.
    EXPECT_EQ(instrumentCommands(), (QList<bool>{true, true, true, true, true, false, false, false}));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CommandsFollowTheLink,
    ::testing::Values(LostLinkCase{"PowerOffAtItsSwitchOff", HeldBy::PowerOff, "RO,W"},
                      LostLinkCase{"CompleteDownloadInItsLogStage", HeldBy::Complete, "EP,R"},
                      LostLinkCase{"CompleteDownloadInItsInformationRead", HeldBy::Complete, "XP,R"},
                      LostLinkCase{"LogDownload", HeldBy::LogData, "EP,R"},
                      LostLinkCase{"AutomaticRunInItsLogStage", HeldBy::AutoRun, "EP,R"},
                      LostLinkCase{"InstrumentInformation", HeldBy::InfoRead, "XP,R"},
                      LostLinkCase{"DataClear", HeldBy::DataClear, "XC,W"},
                      LostLinkCase{"ClockSet", HeldBy::Clock, "HC,W"},
                      LostLinkCase{"Update", HeldBy::Update, "DW,W"}),
    [](const ::testing::TestParamInfo<LostLinkCase> &i) { return std::string(i.param.name); });
