#pragma once
// Window tests that run under a desktop's window manager as well as on the
// offscreen platform (support/under-window-manager.sh, support/SmallScreens.h).
// Offscreen a window's frame is known at once and a window is sized, moved,
// maximised and restored before the call that asked for it returns. Under a
// window manager each of these is a request: the manager frames the window
// after it maps, grants or changes what was asked, and the window learns of
// it from events that come later. A test then waits for the manager before
// it looks, by settle() where it would process the events.

#include <QRect>
#include <Qt>

#include <optional>

class QWidget;

namespace windowmanager {

// Whether the windows of this process are managed by a window manager (the
// process runs on an X server): what they ask for comes back later.
bool Present();

// The window's outer rectangle on the screen: under a window manager the
// frame window the manager has put it in, as the X server has it (the
// toolkit's own record of a window's frame may stay the one it measured
// before the manager framed it); offscreen the toolkit's frame geometry.
QRect outer(const QWidget &window);

// Processes the events, and under a window manager waits until it has done
// all that the windows asked of it and the windows have stopped asking: a
// round trip through the manager (it answers a request of the test's after
// those before it: for the frame extents where it declares what it
// supports, else to map a window), again as long as a window moved, was resized or changed
// its state meanwhile (its answer to the manager may ask for more). Fails
// the test where the manager does not answer.
void settle();

// Asks the window manager to maximise `window` (add) or to restore it
// (remove), vertically, horizontally or both, as a pager or a keyboard
// shortcut of the desktop asks it: a _NET_WM_STATE message to the screen's
// root, which the program learns of only from what the manager then does.
// False where no manager keeps that state (twm; offscreen): nothing sent.
bool askState(const QWidget &window, bool add, bool vertically, bool horizontally);

// The state the window manager declares the window in (_NET_WM_STATE on
// the window): maximised (both ways), minimised (hidden) or neither
// (Qt::WindowNoState). No value where no manager declares states (twm;
// offscreen): the toolkit's record is all there is.
std::optional<Qt::WindowStates> declaredState(const QWidget &window);

} // namespace windowmanager
