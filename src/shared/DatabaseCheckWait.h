#pragma once
// A write that starts while the check of the log database after the start
// has not answered (its writes held, LogDatabase::HoldWrites) waits for the
// check instead of failing for it: the operator asked for it, and the program
// has what it writes in hand. The wait runs the event loop, so the window
// stays alive, the check's progress can be shown and the program can end.

#include <QString>

#include <functional>

class LogDatabase;

namespace DatabaseCheckWait {

enum class Outcome {
    // The writes to the file are free: never held, or the check answered
    // and the file is still the program's log database.
    Free,
    // The program is ending: nothing was written.
    Ending,
    // The check answered, and the program let go of the file (it found it
    // damaged, or could not read it): nothing was written, nothing may be.
    LetGo,
};

// What a wait waits for, as the check holding the writes last said: the
// check itself with how far it has come, or another program that holds the
// file, which the check waits for.
struct State {
    bool heldElsewhere = false;
    // In percent; -1 while the check's size is not known.
    int percent = -1;
    bool operator==(const State &) const = default;
};
State Now();
// The check holding the writes could not read the file because another
// program holds it, and is tried again (said by whatever runs the check; it
// starts again from its first page): so said while the check has read no
// page since, and the writes are held.
void SetHeldElsewhere(bool held);

struct Watch {
    // The state of the wait, once as it begins and again at each change.
    std::function<void(const State &)> changed;
    // Whether the program is ending; asked while the wait runs.
    std::function<bool()> ending;
};

// Waits while the writes to the database at path are held. On a file not
// held it returns Free at once, asking nothing else; after a wait, the file
// must still be AppGlobals::DatabasePath.
Outcome Wait(const QString &path, const Watch &watch = {});

// The one way to a write on the program's log database: the database the
// program has at this moment (AppGlobals::DatabasePath), never a path kept
// from earlier; while the check after the start holds its writes, `wait`
// waits for it (Wait when empty). `was`: the database the operation read
// what it writes from (empty when it read nothing of it). LetGo when the
// program let go of that file, or has another or none now; Ending when the
// program ends during the wait; Free with db opened on the program's
// database, or closed with its lastError() when it could not be opened.
// Every statement that changes the file then passes the database layer's
// own gate (held, let go of, not the file its check read).
Outcome OpenForWriting(LogDatabase &db, const QString &was,
                       const std::function<Outcome(const QString &path)> &wait = {});

// The words of a wait (the window's and the information line's alike): the
// wait's text waitText, its ~1 the percent done, while the check runs; while
// another program holds the file, the text said in its place, its ~1 the
// file. Each text a wait shows has its twin (kWaitTexts).
QString Words(int waitText, const State &state, const QString &path);

// The window that lets go of the file on the check's answer says why before
// it releases the writes: found damaged (cause empty), or not readable
// (cause: why, in the operator's words).
void SetLetGoCause(const QString &unreadableCause);
// The words of a wait that ended in LetGo: letGoText (its ~1 the file) for a
// file found damaged, its twin (~1 the file, ~2 why) for one that could not
// be read.
QString LetGoWords(int letGoText, const QString &path);

// The texts of the waits, each with its twin for another program holding
// the file; the texts said when a wait ends on a let-go file, each with its
// twin for a file that could not be read.
struct TextTwin {
    int text, twin;
};
inline constexpr TextTwin kWaitTexts[] = {{20240, 20261}, {20241, 20262}, {20245, 20263}, {19709, 19710}};
inline constexpr TextTwin kLetGoTexts[] = {{20243, 20264}, {20247, 20265}, {20249, 20266}, {19707, 19708}};

} // namespace DatabaseCheckWait
