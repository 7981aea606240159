#pragma once
// A write that starts while the check of the log database after the start
// has not answered (its writes held, LogDatabase::HoldWrites) waits for the
// check instead of failing for it: the operator asked for it, and the program
// has what it writes in hand. The wait runs the event loop, so the window
// stays alive, the check's progress can be shown and the program can end.

#include <QString>

#include <functional>

namespace DatabaseCheckWait {

enum class Outcome {
    // The writes to the file are free: never held, or the check answered
    // and the file is still the program's log database.
    Free,
    // The program is ending: nothing was written.
    Ending,
    // The check answered, and the program let go of the file (it found it
    // damaged): nothing was written, nothing may be.
    LetGo,
};

struct Watch {
    // The check's progress in percent (-1 while its size is not known),
    // once as the wait begins and again at each change.
    std::function<void(int percent)> progress;
    // Whether the program is ending; asked while the wait runs.
    std::function<bool()> ending;
};

// Waits while the writes to the database at path are held. On a file not
// held it returns Free at once, asking nothing else; after a wait, the file
// must still be AppGlobals::DatabasePath.
Outcome Wait(const QString &path, const Watch &watch = {});

// How far the holding check has come, in percent; -1 before its size is known.
int Percent();

} // namespace DatabaseCheckWait
