// The layout pass of the main window: the minimum size, the panel frame and
// the menu column here; the visible panel lays out its own controls. The
// arithmetic lives in modLayout.
#include "ui/shell/frmMain.h"

#include "ui/panels/PanelKit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace modLayout;

frmMain::HeightFor frmMain::ShownHeightFor() const
{
    const int visible = VisiblePanel();
    return {visible, visible >= 0 ? Panels()[size_t(visible)]->GrowthReason() : 0};
}

QRect frmMain::WorkArea() const
{
    const QScreen *s = screen();
    return s ? s->availableGeometry() : QRect();
}

void frmMain::ProgramResize(int width, int height)
{
    m_programHeight = height;
    resize(width, height);
}

void frmMain::GrowInWorkArea(int pixels)
{
    const QRect area = WorkArea();
    const QRect outer = frameGeometry();
    int grown = height() + pixels;
    if (area.isValid()) {
        // No taller than the work area with the frame; moved up first as far
        // as the grown window's foot would pass the work area's.
        grown = std::min(grown, std::max(height(), height() + area.height() - outer.height()));
        const int foot = outer.y() + outer.height() + (grown - height());
        const int up = std::min(foot - (area.y() + area.height()), outer.y() - area.y());
        if (up > 0)
            move(x(), y() - up);
    }
    ProgramResize(width(), grown);
}

void frmMain::GiveBackGrowth()
{
    // Forgotten first: the pass the resize runs may grow the window anew.
    const std::optional<Growth> grown = std::exchange(m_growth, std::nullopt);
    // The least height asked for what the panel showed goes with it (the
    // pass the resize runs sets the one of what it shows now).
    if (m_panelLeast > 0) {
        m_panelLeast = 0;
        UpdateMinimumSize();
    }
    if (grown && height() == grown->after && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Moved up for the growth and not moved since: back where it was.
        if (y() == grown->topAfter)
            move(x(), grown->topBefore);
        ProgramResize(width(), grown->before);
    }
}

void frmMain::LayoutWindow()
{
    if (isMinimized() || m_inLayout)
        return;
    const HeightFor now = ShownHeightFor();
    if (!m_growing) {
        // The panel shows something else: the height the window grew by for
        // what it showed goes back, and the user's height for that is no
        // longer what the panel gets by with.
        if (m_growth && m_growth->what != now)
            GiveBackGrowth();
        if (m_heightHeld && *m_heightHeld != now)
            m_heightHeld.reset();
    }
    // Step 2: the minimum outer size. A correction resizes the window, which
    // runs a nested pass; the outer one then goes on at the corrected size.
    const QRect outer = frameGeometry();
    const OuterSize fixed = EnforceMinimum(twips(outer.width()), twips(outer.height()));
    if (px(fixed.width) > outer.width() || px(fixed.height) > outer.height())
        ProgramResize(width() + std::max(px(fixed.width) - outer.width(), 0),
                      height() + std::max(px(fixed.height) - outer.height(), 0));

    // The room the window may grow in for a panel: what the screen's work
    // area has beyond the window's height with its frame; none where the
    // user has set the height for what the panel shows.
    const bool sizable = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect area = WorkArea();
    double room = 0;
    if (sizable && !m_heightHeld)
        room = area.isValid() ? twips(std::max(area.height() - frameGeometry().height(), 0)) : 1e9;

    m_inLayout = true;
    const double sw = twips(m_inner->width()), sh = twips(m_inner->height());
    const Frame f = PanelFrame(sw, sh);
    for (QGroupBox *fr : fraMenu)
        place(fr, f.panel);
    const int visible = now.panel;
    double heightShort = 0, heightLeast = 0;
    if (visible >= 0) {
        MenuPanel *panel = Panels()[size_t(visible)];
        panel->SetGrowthRoom(room);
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
    // work area allows: the window grows and is laid out again. The pixel
    // the growth is rounded up by may give the taller panel's summary a row
    // more and take it from the graph: then it grows again, a few turns at
    // most.
    if (heightShort > 0 && !m_growing && sizable) {
        m_growing = true;
        if (!m_growth)
            m_growth = Growth{height(), 0, y(), 0, now};
        for (int turn = 0; turn < 3 && heightShort > 0; ++turn) {
            const int was = height();
            GrowInWorkArea(px(heightShort) + 1);
            m_growth->after = height();
            m_growth->topAfter = y();
            if (height() == was)
                break;
            LayoutWindow();
            heightShort = visible >= 0 ? Panels()[size_t(visible)]->HeightShort() : 0;
            heightLeast = visible >= 0 ? Panels()[size_t(visible)]->HeightLeast() : 0;
        }
        if (m_growth->after == m_growth->before)
            m_growth.reset();
        m_growing = false;
    }
    // The window is not made smaller than the panel shows whole at (as the
    // work area allows): a drag below it is refused before it is made.
    int least = 0;
    if (heightLeast > 0 && sizable) {
        // Rounded up to the whole pixel (a window at its least asks for itself).
        // (From the panel as the last pass placed it: the window may have
        // grown since this pass began.)
        const double panelHeight = twips(Panels()[size_t(visible)]->height());
        least = height() + int(std::ceil((heightLeast - panelHeight) / twips(1) - 1e-6));
        if (area.isValid())
            least = std::min(least, area.height() - (frameGeometry().height() - height()));
    }
    if (least != m_panelLeast && !m_growing) {
        m_panelLeast = least;
        UpdateMinimumSize();
    }
}
