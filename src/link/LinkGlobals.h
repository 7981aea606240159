#pragma once
// Process-wide state of the instrument link: what the link writes for the
// main window's watchdog and the download panel to read, and the serial
// port settings that the port finder and the settings file fill.

#include <QString>
#include <QtGlobal>

namespace LinkGlobals {
// Set when bytes arrive; cleared at every send and when a command finally
// times out.
inline bool ReplySeen = false;
// Millisecond tick count (LinkGlobals::TickCount) when received bytes were
// last kept.
inline qint64 LastReceiveTick = 0;
// Device name of the converter's serial port (empty: none found). Holds the
// device path where a COM number would be elsewhere.
inline QString CommPortNo;
// Serial settings text given to the link when the port opens.
inline QString CommSettings = QStringLiteral("921600,e,8,1");

// A monotonic millisecond count for LastReceiveTick and its readers.
qint64 TickCount();
} // namespace LinkGlobals
