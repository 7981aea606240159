#include "ui/shell/frmMain.h"

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/StatusLamp.h"
#include "ui/shell/WrapButton.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLocale>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>

namespace {
// The part number shown in the title and on the splash card.
const QString PartNumber = QStringLiteral("03217");
const QString NoGasName = QStringLiteral("----------");
} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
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
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.6em; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0 2px; }"
        // The history panel holds two captioned boards at its own top; its own
        // frame and caption would lie under the first board's.
        "QGroupBox[boardHolder=\"true\"] { border: none; }"
        "QGroupBox[boardHolder=\"true\"]::title { color: transparent; }"));
    BuildControls();
    m_lock = std::make_unique<ShellStartup::DatabaseLock>();
    uclZN5840 = new uclZnif(this);
    tmrInter = new QTimer(this);
    connect(tmrInter, &QTimer::timeout, this, &frmMain::tmrInter_Timer);
    ConnectDownloadPanel();
    ConnectAutoModeBoxes();
    // Design size of the window before the settings give it one.
    resize(px(modLayout::MinWindowWidth), px(modLayout::MinWindowHeight));
    UpdateMinimumSize();
}

frmMain::~frmMain() = default;

int frmMain::px(double t) const
{
    return int(std::lround(t * logicalDpiX() / 1440.0));
}

double frmMain::twips(int pixels) const
{
    return pixels * 1440.0 / logicalDpiX();
}

void frmMain::place(QWidget *w, const modLayout::TwipRect &r) const
{
    // A control hidden by the layout may be given a negative size; clamp it.
    w->setGeometry(px(r.left), px(r.top), std::max(px(r.width), 0), std::max(px(r.height), 0));
}

// ---------------------------------------------------------------- controls
namespace {
template <class T>
T *make(QWidget *parent, const QString &name, const frmMain *m, double w = 0, double h = 0)
{
    T *c = new T(parent);
    c->setObjectName(name);
    if (w > 0 && h > 0)
        c->resize(m->px(w), m->px(h));
    return c;
}
QString idx(const char *base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}
} // namespace

void frmMain::BuildControls()
{
    for (int i = 0; i < 7; ++i) {
        fraMenu[i] = make<QGroupBox>(m_inner, idx("fraMenu", i), this);
        fraMenu[i]->hide();
    }
    for (int i = 0; i < 7; ++i) {
        cmdInst[i] = make<WrapButton>(m_inner, idx("cmdInst", i), this);
        connect(cmdInst[i], &QPushButton::clicked, this, [this, i] { SelectMenuPanel(i); });
    }
    // Designed captions: the language texts replace most of them; the Time
    // panel's captions stay as designed in both languages.
    cmdInst[6]->setText(QStringLiteral("Time"));
    fraMenu[6]->setTitle(QStringLiteral("Time"));

    BuildDownloadPanel();
    BuildInstrumentPanel();
    BuildDataPanel();
    AttachNavigator();
    BuildBrowsePanel();
    BuildHistoryPanel();
    BuildOptionPanel();
    BuildTimePanel();
}

void frmMain::BuildDownloadPanel()
{
    QWidget *p = fraMenu[PanelDownload];
    for (int i = 0; i < 4; ++i)
        fraDown[i] = make<QGroupBox>(p, idx("fraDown", i), this);
    fraDown[0]->resize(fraDown[0]->width(), px(612));
    fraDown[1]->resize(fraDown[1]->width(), px(1095));
    for (int i = 0; i < 4; ++i)
        shpStatus[i] = make<StatusLamp>(fraDown[0], idx("shpStatus", i), this, 200, 200);
    const int lampLabel[4] = {0, 1, 8, 9};
    for (int i = 0; i < 4; ++i)
        lblStatus[lampLabel[i]] =
            make<QLabel>(fraDown[0], idx("lblStatus", lampLabel[i]), this, i == 0 ? 1092 : 852, 252);
    lblStatus[8]->setText(QStringLiteral("Cal.Unit"));
    lblStatus[9]->setText(QStringLiteral("Cal.Gas"));
    lblTitle[0] = make<QLabel>(p, idx("lblTitle", 0), this);
    rtbLog = make<InfoBox>(p, QStringLiteral("rtbLog"), this);

    // The connected instrument: three captions and three value boxes, centred.
    fraDown3Ceneter = make<QWidget>(fraDown[3], QStringLiteral("fraDown3Ceneter"), this, 5055, 975);
    for (int r = 0; r < 3; ++r) {
        lblStatus[2 + r] = make<QLabel>(fraDown3Ceneter, idx("lblStatus", 2 + r), this);
        lblStatus[5 + r] = make<QLabel>(fraDown3Ceneter, idx("lblStatus", 5 + r), this);
        place(lblStatus[2 + r], {0, r * 330.0, 2535, 300});
        place(lblStatus[5 + r], {2595, r * 330.0, 2460, 300});
        lblStatus[5 + r]->setFrameShape(QFrame::Panel);
        lblStatus[5 + r]->setFrameShadow(QFrame::Sunken);
    }
    picOptionToSovar = make<QWidget>(fraDown[3], QStringLiteral("picOptionToSovar"), this, 5055, 330);
    lblStatus[11] = make<QLabel>(picOptionToSovar, idx("lblStatus", 11), this);
    txtSuffix = make<QLineEdit>(picOptionToSovar, QStringLiteral("txtSuffix"), this);
    place(lblStatus[11], {0, 0, 2535, 300});
    place(txtSuffix, {2595, 0, 2460, 300});
    picOptionToSovar->hide();
    lblStatus[10] = make<QLabel>(fraDown[0], idx("lblStatus", 10), this);
    lblStatus[10]->hide();

    for (int i = 0; i < 3; ++i)
        chkAutoLoad[i] = make<QCheckBox>(fraDown[1], idx("chkAutoLoad", i), this);
    place(chkAutoLoad[2], {120, 720, 3375, 219}); // never moved by the layout
    for (int i = 0; i < 6; ++i)
        cmdDown[i] = make<QPushButton>(fraDown[2], idx("cmdDown", i), this);
    cmdInportDat = make<QPushButton>(fraDown[2], QStringLiteral("cmdInportDat"), this);
    cmdInportDat->setText(QStringLiteral("LOCAL BIN.DAT IMPORT"));
}

void frmMain::BuildInstrumentPanel()
{
    QWidget *p = fraMenu[PanelInstrument];
    fraInst = make<QGroupBox>(p, QStringLiteral("fraInst"), this);
    fraInstCeneter = make<QWidget>(fraInst, QStringLiteral("fraInstCeneter"), this, 2415, 3015);
    // Captions with their values under them.
    const int order[10] = {0, 3, 1, 4, 2, 5, 6, 7, 8, 9};
    for (int r = 0; r < 10; ++r) {
        const int i = order[r];
        lblInst[i] = make<QLabel>(fraInstCeneter, idx("lblInst", i), this);
        place(lblInst[i], {0, r * 300.0, 2415, 285});
        if (i == 3 || i == 4 || i == 5 || i == 7 || i == 9) {
            lblInst[i]->setFrameShape(QFrame::Panel);
            lblInst[i]->setFrameShadow(QFrame::Sunken);
        }
    }
    vfgInst = make<VsGrid>(p, QStringLiteral("vfgInst"), this);
    vfgBump = make<VsGrid>(p, QStringLiteral("vfgBump"), this);
    vfgInstSensor = make<VsGrid>(p, QStringLiteral("vfgInstSensor"), this);
}

void frmMain::BuildDataPanel()
{
    QWidget *p = fraMenu[PanelData];
    tvwLog = make<QTreeWidget>(p, QStringLiteral("tvwLog"), this);
    tvwLog->setHeaderHidden(true);
    fraLog = make<QGroupBox>(p, QStringLiteral("fraLog"), this);
    fraLogCenter = make<QWidget>(fraLog, QStringLiteral("fraLogCenter"), this, 2655, 975);
    for (int i = 0; i < 3; ++i) {
        chkLog[i] = make<QCheckBox>(fraLogCenter, idx("chkLog", i), this);
        place(chkLog[i], {0, i * 337.5, 2655, 300});
    }
    lvwLog = make<QTreeWidget>(p, QStringLiteral("lvwLog"), this);
    lvwLog->setRootIsDecorated(false);
    lvwLog->setHeaderLabels({QString()});
    vfgLog = make<VsGrid>(p, QStringLiteral("vfgLog"), this);
    cmdDetail = make<QPushButton>(p, QStringLiteral("cmdDetail"), this);
    chkRawData = make<QCheckBox>(p, QStringLiteral("chkRawData"), this, 1215, 465);
    chkRawData->setText(QStringLiteral("Export Raw Data"));
    cmdLogInst = make<QPushButton>(p, QStringLiteral("cmdLogInst"), this);
    cmdLogInst->hide();
}

void frmMain::BuildBrowsePanel()
{
    QWidget *p = fraMenu[PanelBrowse];
    for (int i = 0; i < 2; ++i)
        optBrowse[i] = make<QRadioButton>(p, idx("optBrowse", i), this, 855, 252);
    chkEvent = make<QCheckBox>(p, QStringLiteral("chkEvent"), this, 1215, 252);
    chkOutline = make<QCheckBox>(p, QStringLiteral("chkOutline"), this, 1455, 252);
    for (int i = 0; i < 5; ++i)
        cmdBrowse[i] = make<WrapButton>(p, idx("cmdBrowse", i), this);
    cmdBrowse[1]->resize(px(675), px(252));
    cmdBrowse[1]->hide();
    vfgSummary = make<VsGrid>(p, QStringLiteral("vfgSummary"), this);
    vfgSummary->hide();
    vfgBrowse = make<VsGrid>(p, QStringLiteral("vfgBrowse"), this);
    qtzGraph = make<QFrame>(p, QStringLiteral("qtzGraph"), this);
    static_cast<QFrame *>(qtzGraph)->setFrameShape(QFrame::StyledPanel);
    const double chkWidths[9] = {1935, 1875, 1995, 2415, 2415, 2415, 1395, 1092, 1092};
    for (int i = 0; i < 9; ++i)
        chkBrowse[i] = make<QCheckBox>(p, idx("chkBrowse", i), this, chkWidths[i], 252);
    lblTitle[1] = make<QLabel>(p, idx("lblTitle", 1), this);
    cmbBrowse = make<QComboBox>(p, QStringLiteral("cmbBrowse"), this, 1020, 345);

    const QString units[3] = {QStringLiteral("%LEL"), QStringLiteral("ppm"), QStringLiteral("vol%")};
    fraUnit = make<QGroupBox>(p, QStringLiteral("fraUnit"), this, 3495, 585);
    fraUnit->setTitle(QStringLiteral("CAT Range Select"));
    for (int i = 0; i < 3; ++i) {
        optHC[i] = make<QRadioButton>(fraUnit, idx("optHC", i), this);
        optHC[i]->setText(units[i]);
        place(optHC[i], {120 + 840.0 * i, 240, 800, 252});
    }
    optHC[0]->setChecked(true);
    for (int i = 0; i < 6; ++i) {
        lblCatCh[i] = make<QLabel>(fraUnit, idx("lblCatCh", i), this);
        place(lblCatCh[i], {2640 + 120.0 * i, 240, 135, 255});
    }
    fraIr = make<QGroupBox>(p, QStringLiteral("fraIr"), this, 2775, 585);
    fraIr->setTitle(QStringLiteral("IR Range Select"));
    for (int i = 0; i < 2; ++i) {
        optIr[i] = make<QRadioButton>(fraIr, idx("optIr", i), this);
        optIr[i]->setText(units[i == 0 ? 0 : 2]);
        place(optIr[i], {120 + 960.0 * i, 240, 800, 252});
    }
    optIr[0]->setChecked(true);
    for (int i = 0; i < 6; ++i) {
        lblIrCh[i] = make<QLabel>(fraIr, idx("lblIrCh", i), this);
        place(lblIrCh[i], {1920 + 120.0 * i, 240, 135, 255});
    }
    fraAlarmCAT = make<QGroupBox>(p, QStringLiteral("fraAlarmCAT"), this, 2655, 585);
    fraAlarmCAT->setTitle(QStringLiteral("CAT Range Select"));
    for (int i = 0; i < 3; ++i) {
        optHCGrid[i] = make<QRadioButton>(fraAlarmCAT, idx("optHCGrid", i), this);
        optHCGrid[i]->setText(units[i]);
        place(optHCGrid[i], {120 + 840.0 * i, 240, 800, 252});
    }
    optHCGrid[1]->setChecked(true);
    fraUnit->hide();
    fraIr->hide();
    fraAlarmCAT->hide();
}

void frmMain::BuildHistoryPanel()
{
    QWidget *p = fraMenu[PanelHistory];
    p->setProperty("boardHolder", true);
    fraMenu41 = make<QGroupBox>(p, QStringLiteral("fraMenu41"), this);
    fraMenu42 = make<QGroupBox>(p, QStringLiteral("fraMenu42"), this);
    for (int i = 0; i < 3; ++i) {
        optHistory[i] = make<QRadioButton>(fraMenu41, idx("optHistory", i), this);
        optBumpHistory[i] = make<QRadioButton>(fraMenu42, idx("optBumpHistory", i), this);
    }
    vfgHistory = make<VsGrid>(fraMenu41, QStringLiteral("vfgHistory"), this);
    vfgBumpHistory = make<VsGrid>(fraMenu42, QStringLiteral("vfgBumpHistory"), this);
    cmdLastCal = make<QPushButton>(fraMenu41, QStringLiteral("cmdLastCal"), this);
    cmdLastBump = make<QPushButton>(fraMenu42, QStringLiteral("cmdLastBump"), this);
}

void frmMain::BuildOptionPanel()
{
    QWidget *p = fraMenu[PanelOption];
    for (int i = 0; i < 3; ++i)
        fraOption[i] = make<QGroupBox>(p, idx("fraOption", i), this);
    fraOption[2]->hide();

    fraOptionCenter0 = make<QWidget>(fraOption[0], QStringLiteral("fraOptionCenter0"), this, 3135, 4335);
    for (int i = 0; i < 9; ++i) {
        cmdOptionDisp[i] = make<QPushButton>(fraOptionCenter0, idx("cmdOptionDisp", i), this);
        place(cmdOptionDisp[i], {0, i * 495.0, 3135, 375});
    }
    cmdOptionDisp[8]->setText(QStringLiteral("FRAM DUMP"));

    // Status rows: caption at the left, value at the right.
    fraOptionCenter1 = make<QWidget>(fraOption[1], QStringLiteral("fraOptionCenter1"), this, 6255, 4230);
    QWidget *c1 = fraOptionCenter1;
    for (int i = 0; i < 15; ++i)
        lblOption[i] = make<QLabel>(i == 9 || i == 12 ? p : c1, idx("lblOption", i), this);
    lblOption[9]->hide();
    lblOption[12]->hide();
    lblO4 = make<QLabel>(c1, QStringLiteral("lblO4"), this);
    for (int i = 0; i < 5; ++i)
        txtOption[i] = make<QLineEdit>(c1, idx("txtOption", i), this);
    for (int i = 0; i < 2; ++i)
        Check1[i] = make<QCheckBox>(c1, idx("Check1", i), this);
    chkBleShutoff = make<QCheckBox>(c1, QStringLiteral("chkBleShutoff"), this);
    struct Row { QWidget *caption, *value; } rows[] = {
        {lblOption[0], txtOption[0]}, {lblOption[1], txtOption[1]}, {lblOption[2], txtOption[2]},
        {lblOption[3], lblOption[5]}, {lblOption[4], lblOption[6]}, {lblOption[7], txtOption[3]},
        {lblOption[8], txtOption[4]}, {lblOption[10], lblOption[11]}, {lblO4, chkBleShutoff},
        {lblOption[13], Check1[0]},   {lblOption[14], Check1[1]},
    };
    double top = 0;
    for (const Row &r : rows) {
        place(r.caption, {0, top, 3600, 330});
        place(r.value, {3660, top, 2595, 330});
        top += 390;
    }
    for (int i : {5, 6, 11}) {
        lblOption[i]->setFrameShape(QFrame::Panel);
        lblOption[i]->setFrameShadow(QFrame::Sunken);
    }

    for (int i = 0; i < 4; ++i)
        cmdOption[i] = make<WrapButton>(p, idx("cmdOption", i), this, 1500, 495);
    vfgCal = make<VsGrid>(fraOption[2], QStringLiteral("vfgCal"), this);
    for (int i = 0; i < 3; ++i)
        cmdCal[i] = make<QPushButton>(fraOption[2], idx("cmdCal", i), this);
    vfgOption = make<VsGrid>(p, QStringLiteral("vfgOption"), this);
}

void frmMain::BuildTimePanel()
{
    QWidget *p = fraMenu[PanelTime];
    cmbSerial = make<QComboBox>(p, QStringLiteral("cmbSerial"), this, 2895, 315);
    vfgTimeSummary = make<VsGrid>(p, QStringLiteral("vfgTimeSummary"), this);
    Frame1 = make<QGroupBox>(p, QStringLiteral("Frame1"), this);
    const char *kinds[9] = {"Setting",     "Power Event", "Trouble Event",
                            "Interval Trend", "Alarm Event", "Alarm Trend",
                            "Calibration", "Bump Test",   "Snap"};
    for (int i = 0; i < 9; ++i) {
        chkItem[i] = make<QCheckBox>(Frame1, idx("chkItem", i), this);
        chkItem[i]->setText(QString::fromLatin1(kinds[i]));
        place(chkItem[i], {120 + 2385.0 * (i % 3), 180 + 300.0 * (i / 3), 2325, 285});
    }
    cmdSave = make<QPushButton>(p, QStringLiteral("cmdSave"), this);
    cmdSave->setText(QStringLiteral("Export"));
}

// ---------------------------------------------------------------- texts
void frmMain::ApplyLanguageTexts()
{
    // A text missing from the table ends the assignments there; captions not
    // yet reached keep their designed text.
    auto text = [](int number, QString &out) {
        if (!modMain::HasResText(number))
            return false;
        out = modMain::LoadResText(number);
        return true;
    };
    QString s;
    auto set = [&](auto *control, int number) {
        if (!text(number, s))
            return false;
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(control)>, QGroupBox>)
            control->setTitle(s);
        else
            control->setText(s);
        return true;
    };
#define TXT(control, number)                                                                       \
    if (!set(control, number))                                                                     \
        return;

    if (!text(5001, s))
        return;
    setWindowTitle(s + QStringLiteral(" [P.No.") + PartNumber + QStringLiteral("]"));
    TXT(cmdInst[0], 5002) TXT(cmdInst[1], 5003) TXT(cmdInst[2], 5004) TXT(cmdInst[3], 5009)
    TXT(cmdInst[4], 5006) TXT(cmdInst[5], 5007)

    // Download panel
    TXT(fraMenu[0], 5002) TXT(fraDown[0], 5021) TXT(lblStatus[0], 5022) TXT(lblStatus[1], 5023)
    TXT(lblTitle[0], 5012) TXT(fraDown[3], 5025) TXT(lblStatus[2], 5026) TXT(lblStatus[3], 5027)
    TXT(lblStatus[4], 5028) TXT(lblStatus[11], 5048) TXT(fraDown[1], 5032)
    TXT(chkAutoLoad[0], 5033) TXT(chkAutoLoad[1], 5034) TXT(chkAutoLoad[2], 5063)
    TXT(fraDown[2], 5035) TXT(cmdDown[0], 5036) TXT(cmdDown[1], 5037) TXT(cmdDown[2], 5038)
    TXT(cmdDown[3], 5040) TXT(cmdDown[4], 5041) TXT(cmdDown[5], 5047)
    lblTitle[0]->adjustSize();

    // Instruments panel
    TXT(fraMenu[1], 5051) TXT(fraInst, 5052) TXT(lblInst[0], 5053) TXT(lblInst[1], 5054)
    TXT(lblInst[2], 5055) TXT(lblInst[6], 5056) TXT(lblInst[8], 5060)

    // Data panel
    TXT(fraMenu[2], 5101) TXT(chkLog[0], 5102) TXT(chkLog[1], 5104) TXT(chkLog[2], 5103)
    TXT(cmdDetail, 5005) TXT(cmdLogInst, 5025)

    // Data view panel
    TXT(fraMenu[3], 5151) TXT(optBrowse[0], 5152) TXT(optBrowse[1], 5153)
    for (int i = 0; i <= 6; ++i)
        chkBrowse[i]->setText(SettingsGasName(i));
    TXT(chkBrowse[7], 5154) TXT(chkBrowse[8], 5155) TXT(lblTitle[1], 5156)
    lblTitle[1]->adjustSize();
    TXT(cmdBrowse[0], 5161) TXT(cmdBrowse[1], 5157) TXT(cmdBrowse[2], 5158)
    TXT(cmdBrowse[3], 5159) TXT(cmdBrowse[4], 9101) TXT(chkEvent, 5160) TXT(chkOutline, 5164)

    // History panel
    TXT(fraMenu[4], 5254) TXT(fraMenu41, 5254) TXT(optHistory[0], 5251) TXT(optHistory[1], 5252)
    TXT(optHistory[2], 5253) TXT(cmdLastCal, 5161) TXT(fraMenu42, 5258)
    TXT(optBumpHistory[0], 5255) TXT(optBumpHistory[1], 5256) TXT(optBumpHistory[2], 5257)
    TXT(cmdLastBump, 5161)

    // Option panel
    TXT(fraMenu[5], 5201) TXT(fraOption[0], 5202)
    for (int i = 1; i <= 6; ++i) {
        // Text 5204 has no placeholder: every colour button reads the same.
        if (!modMain::HasResText(5204))
            return;
        cmdOptionDisp[i]->setText(modMain::LoadResText(5204, SettingsGasName(i - 1)));
    }
    TXT(cmdOptionDisp[7], 5226) TXT(fraOption[1], 5208) TXT(lblOption[0], 5209)
    TXT(lblOption[1], 5210) TXT(lblOption[2], 5211) TXT(lblOption[3], 5212)
    TXT(lblOption[4], 5213) TXT(lblOption[7], 5223) TXT(lblOption[8], 5224)
    TXT(cmdOption[0], 5214) TXT(cmdOption[1], 5215) TXT(cmdOption[2], 5216)
    TXT(cmdOption[3], 5221) TXT(fraOption[2], 5216)
    if (!text(5217, s))
        return;
    vfgCal->setFormatString(s);
    TXT(cmdCal[0], 5218) TXT(cmdCal[1], 5219) TXT(cmdCal[2], 5220) TXT(lblOption[10], 8071)
    TXT(lblO4, 5237) TXT(lblOption[13], 8139) TXT(lblOption[14], 8140)
#undef TXT
    FitCaptions();
}

void frmMain::FitCaptions()
{
    // Controls that the layout only moves keep their design width, unless the
    // caption of the language in force needs more: then they grow to it.
    auto fit = [this](QWidget *w, double designWidth) {
        const int need = w->sizeHint().width();
        w->resize(std::max(px(designWidth), need), w->height());
    };
    for (int i = 0; i < 2; ++i)
        fit(optBrowse[i], 855);
    fit(chkEvent, 1215);
    fit(chkOutline, 1455);
    const double chkWidths[9] = {1935, 1875, 1995, 2415, 2415, 2415, 1395, 1092, 1092};
    for (int i = 0; i < 9; ++i)
        fit(chkBrowse[i], chkWidths[i]);
    fit(chkRawData, 1215);
}

// ---------------------------------------------------------------- menu
void frmMain::SelectMenuPanel(int index)
{
    if (index < 0 || index > 6)
        return;
    int frame = -1;
    switch (index) {
    case 0:
        ShowLinkStatus();
        frame = PanelDownload;
        break;
    case 1:
        ShowInstrument();
        frame = PanelInstrument;
        break;
    case 2:
        // The data button stays disabled while the tree is rebuilt and repainted.
        cmdInst[2]->setEnabled(false);
        MakeLogTree();
        RefreshLogPanel();
        cmdInst[2]->setEnabled(true);
        frame = PanelData;
        break;
    case 3:
        ShowCalHistory();
        ShowBumpHistory();
        frame = PanelHistory;
        break;
    case 4:
        ShowOptions();
        frame = PanelOption;
        break;
    case 5:
        close(); // the closing question decides
        return;
    case 6:
        ListSerials();
        frame = PanelTime;
        break;
    }
    for (QGroupBox *f : fraMenu)
        f->hide();
    fraMenu[frame]->show();
    fraMenu[frame]->repaint();
    if (index == 2)
        lvwLog->setFocus();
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
        uclZN5840->AddLog(modMain::LoadResText(5541, QLocale().toString(QDateTime::currentDateTime(),
                                                                        QLocale::ShortFormat)));
        FirstActivation = false;
    }
    LayoutWindow();
}

// ---------------------------------------------------------------- info and rows
void frmMain::AddInfo(const QString &text, qint32 colour)
{
    rtbLog->AddInfo(text, colour);
}

bool frmMain::PutGridRow(VsGrid &grid, qint64 row, int startCol, bool fill,
                         const QVariantList &values)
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
    LayoutWindow();
}

void frmMain::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        ShowStartPanel();
}

void frmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    UpdateMinimumSize();
}

void frmMain::UpdateMinimumSize()
{
    // The minimum is the outer size; the frame's share comes off the client area.
    const int frameW = frameGeometry().width() - geometry().width();
    const int frameH = frameGeometry().height() - geometry().height();
    setMinimumSize(std::max(px(modLayout::MinWindowWidth) - frameW, 0),
                   std::max(px(modLayout::MinWindowHeight) - frameH, 0));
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
    // disabled then); otherwise it is asked.
    if (!cmdInst[5]->isEnabled()) {
        e->ignore();
        return;
    }
    const QString question = modMain::LoadResText(5373);
    if (MsgBox::Show(this, question, QStringLiteral("MORVEX"), QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::Question) != QMessageBox::Yes) {
        e->ignore();
        return;
    }
    tmrInter->stop();
    uclZN5840->setPortOpen(false);
    Unload();
    e->accept();
}

