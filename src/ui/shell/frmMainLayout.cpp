// The layout pass of the main window: the minimum size, the panel frame and
// the menu column here; the visible panel lays out its own controls. The
// arithmetic lives in modLayout.
#include "ui/shell/frmMain.h"

#include "ui/panels/PanelKit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace modLayout;

WindowSizing::What frmMain::ShownHeightFor() const
{
    const int visible = VisiblePanel();
    const int reason = visible >= 0 ? Panels()[size_t(visible)]->GrowthReason() : 0;
    return WindowSizing::What(visible + 1) << 32 | WindowSizing::What(unsigned(reason));
}

void frmMain::LayoutWindow()
{
    if (isMinimized() || m_inLayout)
        return;
    const WindowSizing::What now = ShownHeightFor();
    // The panel shows something else: the height the window grew by for
    // what it showed goes back, and the user's height for that is no longer
    // what the panel gets by with.
    m_sizing.BeforeLayout(now);
    // Step 2: the minimum outer size. A correction resizes the window, which
    // runs a nested pass; the outer one then goes on at the corrected size.
    const QSize outer = m_sizing.OuterSize();
    const OuterSize fixed = EnforceMinimum(twips(outer.width()), twips(outer.height()));
    if (px(fixed.width) > outer.width() || px(fixed.height) > outer.height())
        m_sizing.Resize(width() + std::max(px(fixed.width) - outer.width(), 0),
                        height() + std::max(px(fixed.height) - outer.height(), 0));

    // The room the window may grow in for a panel: what the screen's work
    // area has beyond the window's height with its frame; none where the
    // user has set the height for what the panel shows.
    const std::optional<int> room = m_sizing.Room();

    m_inLayout = true;
    const double sw = twips(m_inner->width()), sh = twips(m_inner->height());
    const Frame f = PanelFrame(sw, sh);
    for (QGroupBox *fr : fraMenu)
        place(fr, f.panel);
    const int visible = VisiblePanel();
    MenuPanel *panel = visible >= 0 ? Panels()[size_t(visible)] : nullptr;
    double heightShort = 0, heightLeast = 0;
    if (panel) {
        panel->SetGrowthRoom(room ? twips(*room) : 1e9);
        panel->Layout(Scale(), f.panel);
        heightShort = panel->HeightShort();
        heightLeast = panel->HeightLeast();
    }
    const auto buttons = MenuButtons(sw, sh);
    for (int k = 0; k < MenuButtonCount; ++k)
        place(cmdInst[k], buttons[k]);
    m_inLayout = false;

    // A panel that lacks height for what it must show whole (the graph with
    // its titles and scales) gets it from the window, as far as the screen's
    // work area allows: the window grows and is laid out again.
    const auto lacking = [&] { return heightShort > 0 ? px(heightShort) + 1 : 0; };
    if (panel && !m_sizing.Growing()) {
        m_sizing.Grow(now, lacking(), [&] {
            LayoutWindow();
            heightShort = panel->HeightShort();
            heightLeast = panel->HeightLeast();
            return lacking();
        });
    }
    // The window is not made smaller than the panel shows whole at (as the
    // work area allows): a drag below it is refused before it is made.
    int least = 0;
    if (panel && heightLeast > 0 && m_sizing.Sizable()) {
        // Rounded up to the whole pixel (a window at its least asks for itself).
        // (From the panel as the last pass placed it: the window may have
        // grown since this pass began.)
        const double panelHeight = twips(panel->height());
        least = height() + int(std::ceil((heightLeast - panelHeight) / twips(1) - 1e-6));
    }
    m_sizing.SetLeastHeight(least);
}
