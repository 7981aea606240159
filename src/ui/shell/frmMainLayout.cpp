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
    if (visible >= 0)
        Panels()[size_t(visible)]->Layout(Scale(), f.panel);
    const auto buttons = MenuButtons(sw, sh);
    for (int k = 0; k < MenuButtonCount; ++k)
        place(cmdInst[k], buttons[k]);
    m_inLayout = false;
}
