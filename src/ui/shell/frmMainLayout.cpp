// The layout pass of the main window: the minimum size, the panel frame and
// the menu column here; the visible panel lays out its own controls. The
// arithmetic lives in modLayout.
#include "ui/shell/frmMain.h"

#include "ui/panels/PanelKit.h"

#include <QGroupBox>
#include <QPushButton>

using namespace modLayout;

void frmMain::LayoutWindow()
{
    if (isMinimized() || m_inLayout)
        return;
    if (m_growth && !m_growing && height() != m_growth->after)
        m_growth.reset(); // sized since it grew: the height is the user's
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
    const int visible = VisiblePanel();
    double heightShort = 0;
    if (visible >= 0) {
        MenuPanel *panel = Panels()[size_t(visible)];
        panel->Layout(Scale(), f.panel);
        heightShort = panel->HeightShort();
    }
    const auto buttons = MenuButtons(sw, sh);
    for (int k = 0; k < MenuButtonCount; ++k)
        place(cmdInst[k], buttons[k]);
    m_inLayout = false;

    // A panel that lacks height for what it must show whole (the graph with
    // its titles and scales) gets it from the window, as the minimum size's
    // correction does: the window grows and is laid out again. The pixel
    // the growth is rounded up by may give the taller panel's summary a row
    // more and take it from the graph: then it grows again, a few turns at
    // most.
    if (heightShort > 0 && !m_growing && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        m_growing = true;
        if (!m_growth)
            m_growth = Growth{height(), 0};
        for (int turn = 0; turn < 3 && heightShort > 0; ++turn) {
            m_growth->after = height() + px(heightShort) + 1;
            resize(width(), m_growth->after);
            LayoutWindow();
            heightShort = visible >= 0 ? Panels()[size_t(visible)]->HeightShort() : 0;
        }
        m_growing = false;
    }
}
