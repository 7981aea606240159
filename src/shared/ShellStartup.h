#pragma once
// The non-visual half of the main window's life: the command-line switches,
// the data root, opening (creating, upgrading) and locking the log database,
// and the communication log generations. The windows call these; tests reach
// them without a display.

#include "shared/LogDatabaseCheck.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ShellStartup {

struct Switches {
    bool DebugMode = false;
    bool HiddenMode = false;
    QString CommandLineDataPath;
};
// The program's arguments (without the program name) as one command line,
// blanks between them; an argument holding a blank is quoted (after its
// "-D:" when it is the data path), as it would be typed.
QString CommandLineText(const QStringList &args);
// Reads the switches from the command line: each is searched as a substring
// of an upper-cased copy of the whole line, so it may stand anywhere, in any
// case, and inside other words ("-DEBUG", "-8KTRUP"). The data path follows
// the first "-D:", cut from the line as given and trimmed: between double
// quotes when it begins with one (no closing quote: ""), else up to the first
// blank.
Switches ParseCommandLine(const QStringList &args);

// The data root: the command-line path, else the settings file's data
// location, else the program folder. Never ends with "/" unless it is "/".
QString DataRoot(const QString &commandLinePath, const QString &dataLocation, const QString &programFolder);
// root + "/" + name, without doubling a trailing "/".
QString JoinPath(const QString &root, const QString &name);

// The lock file beside the database: the database path with ".LCK" in place
// of its extension.
QString LockFilePath(const QString &databasePath);

// The database lock: a file holding the computer and the user name, kept open
// and locked for the program's life. A crashed holder's lock goes with its
// process, so a lock file left behind never blocks.
//
// The lock is taken on whatever file the path named when it was opened; a
// copy that ends meanwhile deletes that file, and the next copy to start
// makes a new one at the path. So the lock counts only when the path still
// names the locked file once it is taken: otherwise Acquire takes the path's
// file again. Release deletes the file before it unlocks it, so a copy that
// locks it afterwards always finds the path changed.
//
// No copy runs without the lock: a copy that cannot open the file for
// writing, or cannot lock it, is told why and must end, as every other copy
// in its place is. A lock taken is kept even when the names cannot be written
// into the file (a full disk): the file is then emptied rather than left
// naming an earlier holder, and the copies it keeps out find no names until
// the holder writes them (WriteNames, tried again while it runs).
//
// The file is made with the modes the user's umask gives (0666 before it),
// as the database is, so the users sharing a data folder share its lock. A
// file this user may not write (another user's, or on a disk mounted
// read-only) is opened for reading to learn whether a copy holds it: held,
// its holder is named; not held, it was left by a copy that ended without
// its unload and is replaced where the folder allows, else the copy is told
// who left it.
class DatabaseLock {
public:
    DatabaseLock();
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    enum class Result { Acquired, HeldElsewhere, OpenFailed, LockFailed, LeftBehind };
    // Takes the lock. HeldElsewhere: another running copy holds it (or the
    // file was replaced under every try, as copies come and go); the
    // computer and user name in the file are returned (both empty when the
    // holder could not write them). OpenFailed: the file cannot be opened
    // (or made) for writing; LockFailed: it was opened but the system
    // refused the lock. LeftBehind: nobody holds the file, but this user can
    // neither write it nor put a new one in its place; the names in it (of
    // the copy that left it) are returned. Whichever of the three, nothing is
    // held and FailureReason says why.
    Result Acquire(const QString &lockPath, QString *holderComputer = nullptr, QString *holderUser = nullptr);
    // The system's words for the last OpenFailed, LockFailed or LeftBehind
    // (for LeftBehind: why the file cannot be written); empty after any
    // other result.
    QString FailureReason() const { return m_failureReason; }
    // Whether the holder's names are in the file: false when the lock was
    // taken but the names could not be written.
    bool NamesWritten() const { return m_namesWritten; }
    // Writes the holder's names into the lock file it holds when they are
    // not there yet (the disk was full when the lock was taken); true once
    // they are. False when nothing is held.
    bool WriteNames();
    // Deletes and closes the lock file (when this object holds it): the
    // main window's unload.
    void Release();
    // Closes the lock file and leaves it on disk, unlocked (when this object
    // holds it): the program's immediate ends, which skip the unload.
    void Close();
    bool Held() const { return m_fd >= 0; }
    QString Path() const { return m_path; }

    // The names written into the lock: COMPUTERNAME or the host name, and
    // USERNAME or USER, else the name of the account the program runs as
    // (its number when the system has no account for it).
    static QString ComputerName();
    static QString UserName();

    // For tests: a step run where another copy may end or start meanwhile:
    // in Acquire after each open of the lock file and before its lock, and in
    // Release between the delete and the close. Empty: nothing runs.
    enum class TestStep { OpenedNotLocked, DeletedNotClosed };
    static void SetStepForTest(std::function<void(TestStep)> step);
    // For tests: the system call at that point of Acquire fails with the
    // error given (errno), every time until set back to 0: the open for
    // writing, the lock (EWOULDBLOCK: held by another copy), the writing of
    // the names, the deletion of a file left behind that this user cannot
    // write.
    enum class FailPoint { Open, Lock, WriteNames, Replace };
    static void SetFailureForTest(FailPoint point, int error);

private:
    int m_fd = -1;
    QString m_path;
    QString m_failureReason;
    bool m_namesWritten = false;
};

// Outcome of opening the log database at start.
struct OpenOutcome {
    // Damaged: the file at the database's path is not a database the
    // program can use as its own (empty, its first page lost, tables or
    // columns it reads missing, objects not its own, pages damaged);
    // nothing was written to it.
    // Busy: another program holds the database; nothing was written to it.
    // Either way the program goes on without its database (or, busy, tries
    // again); the lock is still held.
    enum class State {
        Ready,
        FolderFailed,
        CreateFailed,
        OpenFailed,
        LockedElsewhere,
        LockOpenFailed,
        LockFailed,
        LockLeftBehind,
        Damaged,
        Busy
    };
    State state = State::Ready;
    QString databasePath, dataFolder, certificateId;
    QString lockPath;
    // LockedElsewhere: the holder, both empty when the file names nobody;
    // LockLeftBehind: the copy that left the file.
    QString holderComputer, holderUser;
    // FolderFailed, CreateFailed: what went wrong; OpenFailed (a file that
    // cannot be opened or read): why, in the operator's words; LockOpenFailed,
    // LockFailed, LockLeftBehind, Busy: the system's words for it; Damaged:
    // what is damaged, in the operator's words.
    QString message;
    // Damaged, OpenFailed: the database engine's own lines on what it found,
    // for the communication log.
    QStringList diagnostic;
    // CreateFailed: the disk had no room for the new database.
    bool diskFull = false;
    // FolderFailed: the system's error number for the folder (EEXIST: a file
    // of that name is in its place).
    int error = 0;
    QStringList addedColumns; // "table.column" added to an older file
    // Ready: the file is larger than the opening checks whole, and nothing
    // was written to it; it is checked whole after the start
    // (WholeFileCheck), its writes held until that has answered.
    bool fileLeftToCheck = false;
};
// Makes the data root's last level and its Data folder, takes the database
// lock, creates the database when missing, adds the columns an older file
// lacks (filling only those new columns), makes sure T_CERTIFICATE and
// M_RIGHTUSE exist and read or create the certificate identity. The lock is
// taken before anything touches the database file, so a copy that finds the
// database in use, or cannot take the lock at all, leaves it exactly as it
// was; the program must then end. The file is checked before anything is
// written (LogDatabaseCheck): a damaged file, or one another program holds,
// is left exactly as it was. Its structure is checked whatever its size;
// every page only up to the inline limit (or when the opening writes to it),
// since that time grows with the file: a larger one is checked whole after
// the start (WholeFileCheck).
OpenOutcome OpenLogDatabase(const QString &dataRoot, DatabaseLock &lock);

// For tests: files up to this size have every page checked at the opening
// (-1: the program's own limit; 0: every file is checked after the start).
void SetInlineCheckLimitForTest(qint64 bytes);

// The message of text 5796's damage made of what the check found: the
// findings in the operator's words, at most the first few of them.
QString DamageText(const QStringList &damage);

// The check of the whole database file after the start (LogDatabaseCheck:
// its structure, then every page), for a file the opening left to it, on a
// read-only connection of its own: run on a thread of its own while the
// program goes on, reporting its progress through
// LogDatabase::ReportHoldProgress. Interrupt (from any thread) stops it.
class WholeFileCheck {
public:
    WholeFileCheck();
    ~WholeFileCheck();
    WholeFileCheck(const WholeFileCheck &) = delete;
    WholeFileCheck &operator=(const WholeFileCheck &) = delete;

    LogDatabaseCheck::Answer Run(const QString &databasePath);
    void Interrupt();

    // For tests: a step run on the checking thread before the check reads
    // the file, and between its two steps (the structure and the pages),
    // where another program may take the file, or the file go. Empty:
    // nothing runs.
    enum class TestStep { BeforeCheck, BetweenSteps };
    static void SetStepForTest(std::function<void(TestStep)> step);

private:
    LogDatabaseCheck m_check;
};

// Shifts SerialLog.log, SerialLog1.log .. SerialLog8.log one generation up in
// the folder (SerialLog9.log is dropped).
void RotateSerialLog(const QString &folder);
// Deletes SerialLog.log from the folder; false when it is still there.
bool DeleteSerialLog(const QString &folder);

} // namespace ShellStartup
