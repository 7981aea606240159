// The layout pass of the main window: the arithmetic lives in modLayout, this
// file reads the controls' current state and applies the results.
#include "ui/shell/frmMain.h"

#include "shared/modMain.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/StatusLamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVariant>

using namespace modLayout;

namespace {
QString languageCode()
{
    return modMain::LoadResText(101);
}
} // namespace

void frmMain::SetColumnWidths(VsGrid *grid, const ColumnWidths &widths)
{
    for (const auto &[col, w] : widths)
        grid->setColWidth(col, w);
}

void frmMain::LayoutWindow()
{
    if (isMinimized() || m_inLayout)
        return;
    // Step 2: the minimum outer size. A correction resizes the window, which
    // runs a nested pass; the outer one then goes on at the corrected size.
    const QRect outer = frameGeometry();
    const OuterSize fixed = EnforceMinimum(twips(outer.width()), twips(outer.height()));
    if (px(fixed.width) > outer.width() || px(fixed.height) > outer.height())
        resize(width() + std::max(px(fixed.width) - outer.width(), 0),
               height() + std::max(px(fixed.height) - outer.height(), 0));

    m_inLayout = true;
    const double sw = twips(m_inner->width()), sh = twips(m_inner->height());
    const Frame f = PanelFrame(sw, sh);
    for (QGroupBox *fr : fraMenu)
        place(fr, f.panel);
    const double W = f.panel.width, H = f.panel.height;
    switch (VisiblePanel()) {
    case PanelDownload: LayoutDownload(W, H); break;
    case PanelInstrument: LayoutInstruments(W, H); break;
    case PanelData: LayoutLog(W, H); break;
    case PanelBrowse: LayoutBrowse(W, H); break;
    case PanelHistory: LayoutHistory(W, H, f.panel.left, f.panel.top); break;
    case PanelOption: LayoutOption(W, H); break;
    case PanelTime: LayoutTime(W, H, f.panel.left); break;
    default: break;
    }
    const auto buttons = MenuButtons(sw, sh);
    for (int k = 0; k < MenuButtonCount; ++k)
        place(cmdInst[k], buttons[k]);
    m_inLayout = false;
}

void frmMain::LayoutDownload(double W, double H)
{
    DownloadSizes s;
    s.lblTitle0Width = twips(lblTitle[0]->sizeHint().width());
    s.lblTitle0Height = twips(lblTitle[0]->sizeHint().height());
    // Lamp labels keep their design size unless their text needs more.
    const int lampLabel[4] = {0, 1, 8, 9};
    for (int i = 0; i < 4; ++i)
        s.lampLabelWidth[i] =
            std::max(s.lampLabelWidth[i], twips(lblStatus[lampLabel[i]]->sizeHint().width()));
    const DownloadLayout d = modLayout::LayoutDownload(W, H, s);
    place(fraDown[0], d.fraDown0);
    for (int i = 0; i < 4; ++i) {
        place(shpStatus[i], d.lamps[i]);
        place(lblStatus[lampLabel[i]], d.lampLabels[i]);
    }
    place(lblTitle[0], d.lblTitle0);
    place(rtbLog, d.rtbLog);
    place(fraDown[3], d.fraDown3);
    place(fraDown[1], d.fraDown1);
    place(chkAutoLoad[0], d.chkAutoLoad0);
    place(chkAutoLoad[1], d.chkAutoLoad1);
    place(fraDown[2], d.fraDown2);
    for (int k = 0; k < 6; ++k)
        place(cmdDown[k], d.cmdDown[k]);
    place(fraDown3Ceneter, d.fraDown3Center);
    picOptionToSovar->hide();
    cmdDown[5]->hide();
    place(cmdInportDat, d.cmdInportDat);
}

void frmMain::LayoutInstruments(double W, double H)
{
    const InstrumentsLayout l = modLayout::LayoutInstruments(W, H, CurrentBumpFunction());
    place(fraInst, l.fraInst);
    place(fraInstCeneter, l.fraInstCenter);
    place(vfgInst, l.vfgInst);
    if (l.bumpShown) {
        place(vfgBump, *l.vfgBump);
        vfgBump->show();
    } else {
        vfgBump->hide();
    }
    const InstColumns ic = InstColumnWidths(vfgInst->Cols(), languageCode(),
                                            twips(vfgInst->width()), twips(vfgBump->width()));
    SetColumnWidths(vfgInst, ic.inst);
    SetColumnWidths(vfgBump, ic.bump);
    place(vfgInstSensor, l.vfgInstSensor);
    SetColumnWidths(vfgInstSensor,
                    SensorColumnWidths(vfgInstSensor->Cols(), twips(vfgInstSensor->width())));
}

void frmMain::LayoutLog(double W, double H)
{
    const LogLayout l = modLayout::LayoutLog(W, H);
    place(tvwLog, l.tvwLog);
    place(fraLog, l.fraLog);
    place(fraLogCenter, l.fraLogCenter);
    place(lvwLog, l.lvwLog);
    place(vfgLog, l.vfgLog);
    place(cmdDetail, l.cmdDetail);
    place(chkRawData, l.chkRawData);
    SetColumnWidths(vfgLog, LogColumnWidths(vfgLog->Cols(), languageCode(), twips(vfgLog->width())));
}

void frmMain::LayoutBrowse(double W, double H)
{
    BrowseInputs in;
    in.W = W;
    in.H = H;
    in.view = optBrowse[0]->isChecked()   ? BrowseView::Table
              : optBrowse[1]->isChecked() ? BrowseView::Graph
                                          : BrowseView::Neither;
    in.summaryShown = !vfgSummary->isHidden();
    in.types = SelectedLogTypes;
    in.fraUnitTag = fraUnit->property("Tag").toString();
    in.fraIrTag = fraIr->property("Tag").toString();
    in.browseCols = vfgBrowse->Cols();
    in.summaryCols = vfgSummary->Cols();
    for (int c = 0; c < vfgBrowse->Cols(); ++c)
        in.browseWidths.push_back(vfgBrowse->ColWidth(c));
    const QRect g = qtzGraph->geometry();
    in.graph = {twips(g.x()), twips(g.y()), twips(g.width()), twips(g.height())};
    in.optWidth = twips(optBrowse[0]->width());
    in.chkEventWidth = twips(chkEvent->width());
    in.chkOutlineWidth = twips(chkOutline->width());
    for (int i = 0; i < 9; ++i)
        in.chkBrowseWidth[i] = twips(chkBrowse[i]->width());
    in.lblTitle1Width = twips(lblTitle[1]->sizeHint().width());
    in.lblTitle1Height = twips(lblTitle[1]->sizeHint().height());

    const BrowseLayout l = modLayout::LayoutBrowse(in);
    vfgBrowse->setVisible(l.vfgBrowseShown);
    qtzGraph->setVisible(l.qtzGraphShown);
    fraAlarmCAT->setVisible(l.fraAlarmCatShown);
    if (l.fraUnitShown)
        fraUnit->setVisible(*l.fraUnitShown);
    if (l.fraIrShown)
        fraIr->setVisible(*l.fraIrShown);
    if (l.chkBrowseShown)
        for (QCheckBox *c : chkBrowse)
            c->setVisible(*l.chkBrowseShown);
    lblTitle[1]->setVisible(l.zoomShown);
    cmbBrowse->setVisible(l.zoomShown);
    chkEvent->setVisible(l.chkEventShown);
    chkOutline->setVisible(l.chkOutlineShown);

    place(optBrowse[0], l.optTable);
    place(optBrowse[1], l.optGraph);
    place(chkEvent, l.chkEvent);
    place(chkOutline, l.chkOutline);
    if (l.vfgSummary)
        place(vfgSummary, *l.vfgSummary);
    place(vfgBrowse, l.vfgBrowse);
    if (l.qtzGraph)
        place(qtzGraph, *l.qtzGraph);
    for (int k = 0; k < 9; ++k)
        place(chkBrowse[k], l.chkBrowse[k]);
    place(lblTitle[1], l.lblTitle1);
    place(cmbBrowse, l.cmbBrowse);
    place(fraUnit, l.fraUnit);
    place(fraIr, l.fraIr);
    place(fraAlarmCAT, l.fraAlarmCat);
    for (int k : {0, 2, 3, 4})
        place(cmdBrowse[k], l.cmdBrowse[k]);
    SetColumnWidths(vfgBrowse, l.browseColumns);
    SetColumnWidths(vfgSummary, l.summaryColumns);
}

void frmMain::LayoutHistory(double W, double H, double L, double T)
{
    const double optH = twips(optHistory[0]->sizeHint().height());
    const HistoryLayout l = modLayout::LayoutHistory(W, H, L, T, std::max(optH, 252.0));
    place(fraMenu41, l.fraMenu41);
    for (int i = 0; i < 3; ++i)
        place(optHistory[i], l.optHistory[i]);
    place(vfgHistory, l.vfgHistory);
    SetColumnWidths(vfgHistory, HistoryColumnWidths(vfgHistory->Cols(), twips(vfgHistory->width())));
    place(cmdLastCal, l.cmdLastCal);
    place(fraMenu42, l.fraMenu42);
    for (int i = 0; i < 3; ++i)
        place(optBumpHistory[i], l.optBumpHistory[i]);
    place(vfgBumpHistory, l.vfgBumpHistory);
    SetColumnWidths(vfgBumpHistory,
                    HistoryColumnWidths(vfgBumpHistory->Cols(), twips(vfgBumpHistory->width())));
    place(cmdLastBump, l.cmdLastBump);
    fraMenu42->show();
}

void frmMain::LayoutOption(double W, double H)
{
    OptionSizes s;
    s.cmdOptionHeight = twips(cmdOption[0]->height());
    const bool status = !fraOption[1]->isHidden();
    const OptionLayout l = modLayout::LayoutOption(W, H, status, s);
    place(fraOption[0], l.fraOption0);
    place(fraOptionCenter0, l.fraOptionCenter0);
    if (status) {
        place(fraOption[1], l.fraOption1);
        for (int k = 0; k < 4; ++k)
            place(cmdOption[k], l.cmdOption[k]);
        place(fraOptionCenter1, l.fraOptionCenter1);
    } else {
        place(fraOption[2], l.fraOption2);
        place(vfgCal, l.vfgCal);
        for (int k = 0; k < 3; ++k)
            place(cmdCal[k], l.cmdCal[k]);
    }
    place(vfgOption, l.vfgOption);
    SetColumnWidths(vfgOption,
                    OptionColumnWidths(vfgOption->Cols(), languageCode(), twips(vfgOption->width())));
    SetColumnWidths(vfgCal, CalColumnWidths(twips(vfgCal->width())));
    vfgOption->viewport()->update();
}

void frmMain::LayoutTime(double W, double H, double L)
{
    const TimeLayout l = modLayout::LayoutTime(W, H, L, twips(cmbSerial->width()),
                                               twips(cmbSerial->height()));
    place(cmbSerial, l.cmbSerial);
    place(vfgTimeSummary, l.vfgTimeSummary);
    place(Frame1, l.frame1);
    place(cmdSave, l.cmdSave);
}
