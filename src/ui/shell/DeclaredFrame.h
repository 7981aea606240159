#pragma once
// The frame a desktop's window manager declares it has put round a window
// (on X11 the window's _NET_FRAME_EXTENTS). While a manager frames a window
// the toolkit measures the frame from the windows as they stand, and for a
// moment finds one a pixel wide, or only partly made; the manager's own word
// is given only once the frame is whole.

#include <QMargins>

#include <optional>

class QByteArray;
class QWindow;

namespace DeclaredFrame {
// Whether the desktop's window manager declares the frames it puts round
// windows (the answer of the first time asked, for the process).
bool ManagerDeclares();
// The frame the manager has declared for `window`; no value where it has
// declared none (yet), or on a desktop without the declaration.
std::optional<QMargins> Read(const QWindow &window);
// Whether a native event (as a native event filter hears it) is the
// manager's change of the frame it declares for `window`.
bool IsChange(const QByteArray &eventType, const void *message, const QWindow &window);
} // namespace DeclaredFrame
