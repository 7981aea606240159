#pragma once
// The non-visual half of the main window's life: the command-line switches,
// the data root, opening (creating, upgrading) and locking the log database,
// and the communication log generations. The windows call these; tests reach
// them without a display.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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
class DatabaseLock {
public:
    DatabaseLock();
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    enum class Result { Acquired, HeldElsewhere, Failed };
    // Takes the lock. HeldElsewhere: another running copy holds it (or the
    // file was replaced under every try, as copies come and go); the
    // computer and user name in the file are returned. Failed: the file can be neither
    // written nor read (the program runs on without a lock).
    Result Acquire(const QString &lockPath, QString *holderComputer = nullptr, QString *holderUser = nullptr);
    // Deletes and closes the lock file (when this object holds it): the
    // main window's unload.
    void Release();
    // Closes the lock file and leaves it on disk, unlocked (when this object
    // holds it): the program's immediate ends, which skip the unload.
    void Close();
    bool Held() const { return m_fd >= 0; }
    QString Path() const { return m_path; }

    // The names written into the lock: COMPUTERNAME or the host name, and
    // USERNAME or USER.
    static QString ComputerName();
    static QString UserName();

    // For tests: a step run where another copy may end or start meanwhile:
    // in Acquire after each open of the lock file and before its lock, and in
    // Release between the delete and the close. Empty: nothing runs.
    enum class TestStep { OpenedNotLocked, DeletedNotClosed };
    static void SetStepForTest(std::function<void(TestStep)> step);

private:
    int m_fd = -1;
    QString m_path;
};

// Outcome of opening the log database at start.
struct OpenOutcome {
    enum class State { Ready, FolderFailed, CreateFailed, LockedElsewhere, NoLock };
    State state = State::Ready;
    QString databasePath, dataFolder, certificateId;
    QString holderComputer, holderUser; // LockedElsewhere
    QString message;                    // FolderFailed, CreateFailed: what went wrong
    QStringList addedColumns;           // "table.column" added to an older file
};
// Makes the data root's last level and its Data folder, takes the database
// lock, creates the database when missing, adds the columns an older file
// lacks (filling only those new columns), makes sure T_CERTIFICATE and
// M_RIGHTUSE exist and read or create the certificate identity. The lock is
// taken before anything touches the database file, so a copy that finds the
// database in use leaves it exactly as it was.
OpenOutcome OpenLogDatabase(const QString &dataRoot, DatabaseLock &lock);

// Shifts SerialLog.log, SerialLog1.log .. SerialLog8.log one generation up in
// the folder (SerialLog9.log is dropped).
void RotateSerialLog(const QString &folder);
// Deletes SerialLog.log from the folder; false when it is still there.
bool DeleteSerialLog(const QString &folder);

} // namespace ShellStartup
