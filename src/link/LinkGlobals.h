#pragma once
// Process-wide run-time state of the instrument link, written by the link:
// whether bytes arrived since the last send (its resend rule reads it) and
// when they last arrived (the main window's watchdog reads it). (The serial
// port and its settings text are settings the settings file carries:
// modSettings::CommPortNo and modSettings::CommSettings.)

#include <QtGlobal>

namespace LinkGlobals {
// Set when bytes arrive; cleared at every send and when a command finally
// times out.
inline bool ReplySeen = false;
// Millisecond tick count (LinkGlobals::TickCount) when received bytes were
// last kept.
inline qint64 LastReceiveTick = 0;

// A monotonic millisecond count for LastReceiveTick and its readers.
qint64 TickCount();
} // namespace LinkGlobals
