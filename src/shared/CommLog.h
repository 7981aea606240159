#pragma once
// The communication log "SerialLog.log" in the program folder: one
// time-stamped line per frame and link event. Every layer writes to it through
// here; the link's AddLog forwards to Write unchanged.

#include <QByteArray>
#include <QString>

namespace CommLog {
// Appends "hh:mm:ss " + text as one line (CR LF). Line breaks inside the text
// give further lines without a time stamp. Failures to write are swallowed:
// the caller carries on.
void Write(const QString &text);
// The display form of a frame: control characters spelled out ("[STX]", "[07]").
QString ShowControlChars(const QByteArray &frame);
QString ShowControlChars(const QString &text);
// Path of the log file (AppFolder/SerialLog.log).
QString Path();
// The program's start holds the lines written before it has begun this
// run's log (the reading of the settings file writes some): they are kept in
// memory, in order, never written into the last run's log, which the start
// moves to the older logs or deletes. ReleaseLines writes them to the log
// and every line from then on at once.
void HoldLines();
void ReleaseLines();
// For tests: lines held and not released are dropped, and lines are written
// at once again.
void ForgetHeldLinesForTest();
} // namespace CommLog
