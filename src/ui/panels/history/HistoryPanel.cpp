#include "ui/panels/history/HistoryPanel.h"

#include "ui/grid/VsGrid.h"
#include "ui/panels/history/HistoryPanelHost.h"

#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using PanelKit::Indexed;
using PanelKit::Make;

HistoryPanel::HistoryPanel(HistoryPanelHost &host, QWidget *parent) : MenuPanel(parent), m_host(host)
{
    const TwipScale s(this);
    // The boards carry their own captions: this frame's border and caption
    // would lie under the first board's.
    setProperty("boardHolder", true);
    fraMenu41 = Make<QGroupBox>(this, QStringLiteral("fraMenu41"), s);
    fraMenu42 = Make<QGroupBox>(this, QStringLiteral("fraMenu42"), s);
    for (int i = 0; i < 3; ++i) {
        optHistory[i] = Make<QRadioButton>(fraMenu41, Indexed("optHistory", i), s);
        optBumpHistory[i] = Make<QRadioButton>(fraMenu42, Indexed("optBumpHistory", i), s);
    }
    vfgHistory = Make<VsGrid>(fraMenu41, QStringLiteral("vfgHistory"), s);
    vfgBumpHistory = Make<VsGrid>(fraMenu42, QStringLiteral("vfgBumpHistory"), s);
    cmdLastCal = Make<QPushButton>(fraMenu41, QStringLiteral("cmdLastCal"), s);
    cmdLastBump = Make<QPushButton>(fraMenu42, QStringLiteral("cmdLastBump"), s);
    connectBoards();
}

void HistoryPanel::Layout(const TwipScale &s, const modLayout::TwipRect &frame)
{
    using namespace modLayout;
    const double optH = s.twips(optHistory[0]->sizeHint().height());
    // The boards are children of the panel: they fill it from its own top
    // left, which is the panel's place in the window, so the lower board's
    // bottom border stays inside the window.
    // Each option as wide as its caption needs at least, in any family.
    HistoryOptionNeed calNeed{}, bumpNeed{};
    for (int i = 0; i < 3; ++i) {
        calNeed[size_t(i)] = s.twips(optHistory[i]->sizeHint().width());
        bumpNeed[size_t(i)] = s.twips(optBumpHistory[i]->sizeHint().width());
    }
    const HistoryLayout l = LayoutHistory(frame.width, frame.height, 0, 0, std::max(optH, 252.0),
                                          PanelKit::CaptionGrowth(this, s), calNeed, bumpNeed);
    s.place(fraMenu41, l.fraMenu41);
    for (int i = 0; i < 3; ++i)
        s.place(optHistory[i], l.optHistory[i]);
    s.place(vfgHistory, l.vfgHistory);
    PanelKit::SetColumnWidths(vfgHistory,
                              HistoryColumnWidths(vfgHistory->Cols(), s.twips(vfgHistory->width())));
    s.place(cmdLastCal, l.cmdLastCal);
    s.place(fraMenu42, l.fraMenu42);
    // Two halves rounded to pixels may add up to a pixel more than the panel
    // (an odd panel height): the lower board ends at the panel's edge.
    if (const int room = s.px(frame.height) - fraMenu42->y(); fraMenu42->height() > room)
        fraMenu42->resize(fraMenu42->width(), room);
    for (int i = 0; i < 3; ++i)
        s.place(optBumpHistory[i], l.optBumpHistory[i]);
    s.place(vfgBumpHistory, l.vfgBumpHistory);
    PanelKit::SetColumnWidths(vfgBumpHistory,
                              HistoryColumnWidths(vfgBumpHistory->Cols(), s.twips(vfgBumpHistory->width())));
    s.place(cmdLastBump, l.cmdLastBump);
    fraMenu42->show();
}

bool HistoryPanel::ApplyLanguageTexts()
{
    using PanelKit::SetCaption;
    return SetCaption(this, 5254) && SetCaption(fraMenu41, 5254) && SetCaption(optHistory[0], 5251) &&
           SetCaption(optHistory[1], 5252) && SetCaption(optHistory[2], 5253) &&
           SetCaption(cmdLastCal, 5161) && SetCaption(fraMenu42, 5258) &&
           SetCaption(optBumpHistory[0], 5255) && SetCaption(optBumpHistory[1], 5256) &&
           SetCaption(optBumpHistory[2], 5257) && SetCaption(cmdLastBump, 5161);
}

void HistoryPanel::SetDefaults()
{
    optHistory[0]->setChecked(true);
    optBumpHistory[0]->setChecked(true);
    cmdLastCal->setEnabled(true);
    cmdLastBump->setEnabled(true);
}
