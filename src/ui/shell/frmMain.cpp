#include "ui/shell/frmMain.h"

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/PanelKit.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/time/TimePanel.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/WrapButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QSize>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {
// The part number shown in the title and on the splash card.
const QString PartNumber = QStringLiteral("03217");
} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent), m_state(std::make_unique<ViewState>()), m_hold(std::make_unique<LinkHold>())
{
    setObjectName(QStringLiteral("frmMain"));
    m_inner = new QWidget(this);
    m_inner->setObjectName(QStringLiteral("inner"));
    setCentralWidget(m_inner);
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);
    // Frames with their caption set into the top border line, so that content
    // placed 240 twips below the frame's top lies inside it.
    setStyleSheet(PanelKit::FrameStyleSheet() +
                  // The history panel holds two captioned boards at its own top; its own
                  // frame and caption would lie under the first board's.
                  QStringLiteral("QGroupBox[boardHolder=\"true\"] { border: none; }"
                                 "QGroupBox[boardHolder=\"true\"]::title { color: transparent; }"));
    BuildControls();
    m_lock = std::make_unique<ShellStartup::DatabaseLock>();
    uclZN5840 = new uclZnif(this);
    tmrInter = new QTimer(this);
    connect(tmrInter, &QTimer::timeout, this, &frmMain::tmrInter_Timer);
    m_download->AttachLink();
    connect(uclZN5840, &uclZnif::Disconnected, this, &frmMain::OnLinkLost);
    // A box that only tells never stands in the way of the operation under way.
    MsgBox::SetOperationRunning([this] { return m_hold->Held() || m_download->AutoRunning(); });
    TerminateProgram = [this] {
        Unload();
        QCoreApplication::exit(0);
    };
    // Design size of the window before the settings give it one; the
    // minimum is the outer size.
    resize(px(modLayout::MinWindowWidth), px(modLayout::MinWindowHeight));
    m_sizing.SetLeastOuter(QSize(px(modLayout::MinWindowWidth), px(modLayout::MinWindowHeight)));
}

frmMain::~frmMain()
{
    MsgBox::SetOperationRunning({});
    // The panels go while the window they ask things of is still whole.
    delete m_inner;
    // The trend folder belongs to the database this window opened.
    AppGlobals::DataFolder.clear();
}

TwipScale frmMain::Scale() const
{
    return TwipScale(this);
}

int frmMain::px(double t) const
{
    return Scale().px(t);
}

double frmMain::twips(int pixels) const
{
    return Scale().twips(pixels);
}

void frmMain::place(QWidget *w, const modLayout::TwipRect &r) const
{
    Scale().place(w, r);
}

// ---------------------------------------------------------------- controls
void frmMain::BuildControls()
{
    m_download = new DownloadPanel(*this, m_inner);
    rtbLog = new InfoBox(m_download);
    rtbLog->setObjectName(QStringLiteral("rtbLog"));
    m_download->SetInfoBox(rtbLog);
    m_instrument = new InstrumentPanel(*this, m_inner);
    AttachNavigator();
    m_browse = new BrowsePanel(*this, m_inner);
    m_history = new HistoryPanel(*this, m_inner);
    m_option = new OptionPanel(*this, m_inner);
    m_time = new TimePanel(*this, m_inner);
    const std::array<MenuPanel *, 7> panels = Panels();
    for (int i = 0; i < 7; ++i) {
        fraMenu[i] = panels[i];
        fraMenu[i]->setObjectName(PanelKit::Indexed("fraMenu", i));
        fraMenu[i]->hide();
    }
    for (int i = 0; i < 7; ++i) {
        cmdInst[i] = PanelKit::Make<WrapButton>(m_inner, PanelKit::Indexed("cmdInst", i), Scale());
        // A click queued before the button was locked does nothing.
        connect(cmdInst[i], &QPushButton::clicked, this, [this, i] {
            if (cmdInst[size_t(i)]->isEnabled())
                SelectMenuPanel(i);
        });
    }
    // Designed caption: the language texts leave the Time button as it is.
    cmdInst[6]->setText(QStringLiteral("Time"));
    // What an operation holding the link locks: every command that uses the
    // link or ends the program.
    // The download commands, Update and Date/Time Set act on the connected
    // instrument: the link's state decides them at every operation's end.
    for (QWidget *w : m_download->cmdDown)
        m_hold->AddInstrumentControl(w);
    m_hold->AddInstrumentControl(m_option->cmdOption[0]);
    m_hold->AddInstrumentControl(m_option->cmdOption[1]);
    m_hold->SetInstrumentPresent([this] { return uclZN5840 && uclZN5840->Connected(); });
    m_hold->AddControl(m_download->cmdInportDat);
    for (QWidget *w : m_download->chkAutoLoad)
        m_hold->AddControl(w);
    m_hold->AddControl(cmdInst[4]); // the Option panel, whose commands use the link
    m_hold->AddControl(cmdInst[5]);
}

std::array<MenuPanel *, 7> frmMain::Panels() const
{
    return {m_download, m_instrument, m_data, m_browse, m_history, m_option, m_time};
}

ViewState &frmMain::State()
{
    return *m_state;
}

void frmMain::ReportBrowseFailure(const QString &text)
{
    AddInfo(text, VbRgb(192, 0, 0));
}

bool frmMain::CurrentGasEnabled(int slot)
{
    return CurrentInstrument().GasEnabled(slot) != 0;
}

void frmMain::LayoutBrowse()
{
    LayoutWindow();
}

void frmMain::SummaryHidden()
{
    // The window goes back to the height it had before it grew for the graph
    // under the summary, unless the user has sized it since; the layout pass
    // grows it again by what the graph may still lack there.
    m_sizing.GiveBack();
}

void frmMain::ShowDataPanel()
{
    SelectMenuPanel(PanelData);
}

// ---------------------------------------------------------------- texts
void frmMain::ApplyLanguageTexts()
{
    // A text missing from the table ends the assignments there; captions not
    // yet reached keep their designed text.
    if (!modMain::HasResText(5001))
        return;
    setWindowTitle(modMain::LoadResText(5001) + QStringLiteral(" [P.No.") + PartNumber + QStringLiteral("]"));
    const int menuTexts[6] = {5002, 5003, 5004, 5009, 5006, 5007};
    for (int i = 0; i < 6; ++i)
        if (!PanelKit::SetCaption(cmdInst[i], menuTexts[i]))
            return;
    for (MenuPanel *panel : Panels())
        if (!panel->ApplyLanguageTexts())
            return;
    for (MenuPanel *panel : Panels())
        panel->FitCaptions(Scale());
}

// ---------------------------------------------------------------- menu
void frmMain::SelectMenuPanel(int index)
{
    if (index < 0 || index > 6)
        return;
    int frame = -1;
    switch (index) {
    case 0:
        m_download->ShowLinkStatus();
        frame = PanelDownload;
        break;
    case 1:
        m_instrument->ShowInstrument();
        frame = PanelInstrument;
        break;
    case 2:
        // The data button stays disabled while the tree is rebuilt and repainted.
        cmdInst[2]->setEnabled(false);
        MakeLogTree();
        m_data->navigator().RefreshLogPanel();
        cmdInst[2]->setEnabled(true);
        frame = PanelData;
        break;
    case 3:
        m_history->ShowCalHistory();
        m_history->ShowBumpHistory();
        frame = PanelHistory;
        break;
    case 4:
        m_option->ShowOptions();
        frame = PanelOption;
        break;
    case 5:
        close(); // the closing question decides
        return;
    case 6:
        m_time->ListSerials();
        frame = PanelTime;
        break;
    }
    for (QGroupBox *f : fraMenu)
        f->hide();
    fraMenu[frame]->show();
    fraMenu[frame]->repaint();
    if (index == 2)
        m_data->lvwLog->setFocus();
    LayoutWindow();
}

int frmMain::VisiblePanel() const
{
    for (int i = 0; i < 7; ++i)
        if (!fraMenu[i]->isHidden())
            return i;
    return -1;
}

void frmMain::ShowStartPanel()
{
    if (FirstActivation) {
        for (QGroupBox *f : fraMenu) {
            f->move(0, f->y());
            f->hide();
        }
        fraMenu[PanelDownload]->show();
        uclZN5840->AddLog(modMain::LoadResText(
            5541, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)));
        FirstActivation = false;
    }
    LayoutWindow();
}

// ---------------------------------------------------------------- info and rows
void frmMain::AddInfo(const QString &text, qint32 colour)
{
    rtbLog->AddInfo(text, colour);
}

void frmMain::AddInfoAgain(const QString &was, const QString &text, qint32 colour)
{
    rtbLog->AddInfoAgain(was, text, colour);
}

bool frmMain::PutGridRow(VsGrid &grid, qint64 row, int startCol, bool fill, const QVariantList &values)
{
    if (row < 0 || row >= grid.Rows())
        return false;
    const int cols = grid.Cols();
    qint64 last = qint64(startCol) + values.size() - 1;
    if (last >= cols)
        last = cols - 1;
    QString lastText;
    int c = startCol;
    for (; c <= last; ++c) {
        const QVariant &v = values.at(c - startCol);
        if (!v.isValid() || v.isNull())
            return false; // no text form
        lastText = v.toString();
        grid.setTextMatrix(int(row), c, lastText);
    }
    if (fill)
        for (; c < cols; ++c)
            grid.setTextMatrix(int(row), c, lastText);
    return true;
}

// ---------------------------------------------------------------- events
void frmMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // A height the program did not give is the user's: it stays while the
    // panel shows what it shows now (a maximise and its restore are not).
    m_sizing.OnResize(*e, ShownHeightFor());
    LayoutWindow();
}

void frmMain::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (m_sizing.OnChange(*e))
        LayoutWindow();
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        ShowStartPanel();
}

void frmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The frame is known now: the minimum and the size the load asked for
    // are its outer ones.
    m_sizing.OnShow();
    // The start panel comes with the first show, not only with the first
    // activation: without a window manager the window is not activated
    // until the user clicks in it, and that late first activation would put
    // the download panel over the panel the click chose. The activation,
    // when it comes, finds the start panel shown and only lays out.
    if (FirstActivation)
        ShowStartPanel();
}

void frmMain::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    // A window manager reports the frame after the window showed.
    m_sizing.OnMove();
}

void frmMain::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+Shift (Alt may be held too) with L or N switches the link's own log.
    const Qt::KeyboardModifiers m = e->modifiers();
    if ((m & Qt::ControlModifier) && (m & Qt::ShiftModifier) &&
        (e->key() == Qt::Key_L || e->key() == Qt::Key_N)) {
        const bool on = e->key() == Qt::Key_L;
        uclZN5840->setLOGEnable(on);
        uclZN5840->AddLog(on ? QStringLiteral("LOGEnable = True") : QStringLiteral("LOGEnable = False"));
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void frmMain::closeEvent(QCloseEvent *e)
{
    // Closing is refused silently while an operation runs (the Exit button is
    // disabled then) or holds the link; otherwise it is asked.
    if (!cmdInst[5]->isEnabled() || m_hold->Held() || uclZN5840->Busy()) {
        e->ignore();
        return;
    }
    const QString question = modMain::LoadResText(5373);
    if (MsgBox::Show(this, question, QStringLiteral("MORVEX"), QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::Question) != QMessageBox::Yes) {
        e->ignore();
        return;
    }
    CloseLinkForEnd();
    Unload();
    e->accept();
}
