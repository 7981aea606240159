#pragma once
// The frame a desktop's window manager declares it has put round a window
// (on X11 the window's _NET_FRAME_EXTENTS). While a manager frames a window
// the toolkit measures the frame from the windows as they stand, and for a
// moment finds one a pixel wide, or only partly made; the manager's own word
// is given only once the frame is whole.
// A manager that declares no frames (twm) puts its frame round the window all
// the same, after the window maps: the frame is then measured from the
// windows, as the toolkit measures it, once the window has been framed.
// What a manager declares counts only while it runs, and only for the
// manager running now: one that has ended leaves its declarations on the
// screen's root (a user who switches from icewm to twm without logging out
// finds icewm's there), and they are read as none. Each answer is read from
// the X server as it stands when asked.

#include <QMargins>

#include <optional>

class QByteArray;
class QRect;
class QScreen;
class QWindow;

namespace DeclaredFrame {
// Whether the desktop's window manager running now declares the frames it
// puts round windows.
bool ManagerDeclares();
// The work area of `screen`: the one the window manager running now
// declares (the toolkit's available geometry); the whole screen where it
// declares none, or no manager runs (off X, the platform's own).
QRect WorkArea(const QScreen &screen);
// Whether `window` stands in its normal state as the window manager keeps
// it (on X11 the window's _NET_WM_STATE: not maximised, not even in one
// direction, not full screen, not hidden), read from the server as it is
// now; no value where the manager keeps no such state (twm) or off X. The
// manager may declare it after the sizes and the frame of the new state
// (fluxbox), which the toolkit's own record of the state follows.
std::optional<bool> Normal(const QWindow &window);
// Whether a native event is the manager's change of that state of `window`.
bool IsStateChange(const QByteArray &eventType, const void *message, const QWindow &window);
// The frame the manager has declared for `window`; no value where it has
// declared none (yet), or on a desktop without the declaration.
std::optional<QMargins> Read(const QWindow &window);
// Whether a native event (as a native event filter hears it) is the
// manager's change of the frame it declares for `window`.
bool IsChange(const QByteArray &eventType, const void *message, const QWindow &window);

// The frame round `window` measured from the windows as they stand: the
// manager's frame window it has been put in (the topmost window under the
// screen's root that holds it), less the window itself. No value on a
// desktop without X; an empty frame where the window has not been framed.
std::optional<QMargins> Measured(const QWindow &window);
// Whether a native event is the window's being put into another window (a
// manager framing it) or a report of its configuration; for the latter,
// the inner height reported (in the toolkit's pixels), else none.
bool IsReparent(const QByteArray &eventType, const void *message, const QWindow &window);
std::optional<int> ConfiguredHeight(const QByteArray &eventType, const void *message, const QWindow &window);
} // namespace DeclaredFrame
