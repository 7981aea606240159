#include "ui/panels/instrument/InstrumentPanel.h"

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/modSettings.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/instrument/InstrumentPanelHost.h"

#include <QLabel>

#include <algorithm>

using PanelKit::Indexed;
using PanelKit::Make;

InstrumentPanel::InstrumentPanel(InstrumentPanelHost &host, QWidget *parent) : MenuPanel(parent), m_host(host)
{
    const TwipScale s(this);
    fraInst = Make<QGroupBox>(this, QStringLiteral("fraInst"), s);
    fraInstCeneter = Make<QWidget>(fraInst, QStringLiteral("fraInstCeneter"), s, 2415, 3015);
    // Captions with their values under them.
    const int order[10] = {0, 3, 1, 4, 2, 5, 6, 7, 8, 9};
    for (int r = 0; r < 10; ++r) {
        const int i = order[r];
        lblInst[i] = Make<QLabel>(fraInstCeneter, Indexed("lblInst", i), s);
        s.place(lblInst[i], {0, r * 300.0, 2415, 285});
        if (i == 3 || i == 4 || i == 5 || i == 7 || i == 9) {
            lblInst[i]->setFrameShape(QFrame::Panel);
            lblInst[i]->setFrameShadow(QFrame::Sunken);
        }
    }
    vfgInst = Make<VsGrid>(this, QStringLiteral("vfgInst"), s);
    vfgBump = Make<VsGrid>(this, QStringLiteral("vfgBump"), s);
    vfgInstSensor = Make<VsGrid>(this, QStringLiteral("vfgInstSensor"), s);
    // The gas names each row: it stays in view when a grid scrolls sideways.
    for (VsGrid *grid : {vfgInst, vfgBump, vfgInstSensor})
        grid->setFixedColsInView(true);
}

void InstrumentPanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    using namespace modLayout;
    // The identity labels keep their design width unless a caption or value
    // in force needs more and the frame has the room.
    InstrumentsSizes sizes;
    sizes.captionGrowth = PanelKit::CaptionGrowth(this, s);
    double need = 0;
    for (const QLabel *label : lblInst)
        if (!label->isHidden())
            need = std::max(need, s.twips(label->sizeHint().width()));
    // The frame widens only when a label needs more than the design's
    // centre: the grids beside it give up the width.
    sizes.labelNeed = need;
    const InstrumentsLayout l =
        LayoutInstruments(frame.width, frame.height, m_host.CurrentInstrument().BumpFunction(), sizes);
    s.place(fraInst, l.fraInst);
    s.place(fraInstCeneter, l.fraInstCenter);
    for (QLabel *label : lblInst)
        label->resize(fraInstCeneter->width(), label->height());
    s.place(vfgInst, l.vfgInst);
    if (l.bumpShown) {
        s.place(vfgBump, *l.vfgBump);
        vfgBump->show();
    } else {
        vfgBump->hide();
    }
    s.place(vfgInstSensor, l.vfgInstSensor);
    placeColumns(s);
}

void InstrumentPanel::placeColumns(const TwipScale &s)
{
    using namespace modLayout;
    const InstColumns ic = InstColumnWidths(vfgInst->Cols(), PanelKit::LanguageCode(),
                                            s.twips(vfgInst->width()), s.twips(vfgBump->width()));
    PanelKit::SetColumnWidths(vfgInst, ic.inst);
    PanelKit::SetColumnWidths(vfgBump, ic.bump);
    PanelKit::SetColumnWidths(vfgInstSensor,
                              SensorColumnWidths(vfgInstSensor->Cols(), s.twips(vfgInstSensor->width())));
}

bool InstrumentPanel::ApplyLanguageTexts()
{
    using PanelKit::SetCaption;
    return SetCaption(this, 5051) && SetCaption(fraInst, 5052) && SetCaption(lblInst[0], 5053) &&
           SetCaption(lblInst[1], 5054) && SetCaption(lblInst[2], 5055) && SetCaption(lblInst[6], 5056) &&
           SetCaption(lblInst[8], 5060);
}

void InstrumentPanel::ShowInstrument()
{
    InstrumentPanelFill::Fill(*this, {m_host.CurrentInstrument(), InstrumentDefaults(),
                                      m_host.Link().Status(), OaDate::now(), modSettings::DueLimitDays});
    // The texts just filled in decide the widths.
    const TwipScale s(this);
    if (width() > 0)
        Layout(s, {0, 0, s.twips(width()), s.twips(height())});
}
