#pragma once
// The window shown while a store or a deletion waits for the check of the
// log database after the start: what waits, how far the check has come, and
// an Exit button, since the operator cannot reach the main window's while
// the wait stands.

#include "shared/DatabaseCheckWait.h"

#include <QString>

#include <functional>

class QWidget;

// What the window asks of the program around the operation that waits: the
// program's end. The window is handed its host by the operation; it never
// looks for one.
class CheckWaitHost {
public:
    virtual ~CheckWaitHost() = default;
    // The operator chose Exit where the main window's cannot be reached: as
    // the main window's Exit, the program ends (its settings saved) once the
    // operation that waits has unwound.
    virtual void EndProgramAsked() = 0;
    // Whether the program is on its way to its end: the wait stops for it.
    virtual bool ProgramEnding() const = 0;
    // Whether the operator cancelled the operation that waits (its progress
    // window's Cancel): the wait stops for it too.
    virtual bool OperationCancelled() { return false; }
    // A window of the operation that waits which the wait's window must not
    // shut out (its progress window, whose Cancel stays heard); none when null.
    virtual QWidget *HeardInWait() { return nullptr; }
};

namespace CheckWaitWindow {

// The window's object name, for the tests that look at it.
inline constexpr const char *kObjectName = "frmCheckWait";

// Waits while the writes to the database at path are held
// (DatabaseCheckWait::Wait), showing the window over parent's window with
// what the wait waits for: text number textNo (its ~1 the check's progress
// in percent) and the bar at that percent, or, while another program holds
// the file, its twin naming the file (DatabaseCheckWait::Words); `changed`,
// when given, is told each state as the window shows it. Exit asks the
// closing question; on Yes the wait ends (Ending) and host ends the program
// once the waiting operation has unwound. A program asked to end otherwise
// (host's ProgramEnding) and the operation cancelled (host's
// OperationCancelled) end the wait too, as Ending; the host's HeardInWait
// window takes input while the window stands. Returns at once with Free on a
// file that is not held, showing nothing.
DatabaseCheckWait::Outcome Wait(QWidget *parent, CheckWaitHost &host, const QString &path, int textNo,
                                const std::function<void(const DatabaseCheckWait::State &)> &changed = {});

} // namespace CheckWaitWindow
