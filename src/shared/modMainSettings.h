#pragma once
// The settings file MORVEX.ini in the program folder: TAB-separated key and
// values, "'" quotes, ";" comments, keys in any letter case. The reader fills
// plain process-wide settings only (modSettings, AppGlobals::DataLocation); the
// writer rewrites the whole file from them. The program reads and writes the
// file through download/SettingsApply.h, which also hands the default
// instrument to and from the model. Numbers are written with "." and read with
// "." or the locale's decimal separator.

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace modMain {

// What one read did; the program itself ignores it (a missing file is the
// normal first run), tests and the debug output use it.
struct SettingsReadReport {
    bool fileFound = false;
    // The file is there but none of its settings could be taken: it cannot
    // be opened or read, or it holds text of which no line is a setting (a
    // damaged or foreign file). The program then runs with its defaults, and
    // the writer keeps the file rather than write the defaults over it.
    bool unreadable = false;
    int linesApplied = 0;
    // "line N: reason" for every line that was refused and skipped; each is
    // also written to the communication log.
    QStringList skipped;
};

// AppFolder/MORVEX.ini.
QString SettingsFilePath();

// Applies every recognised line of the file in file order; a later line for
// the same key wins. A line that cannot be applied (a value out of its
// field's range, a gas number outside its table, a password value that is
// neither a hash nor an older scramble) is skipped whole and the reading goes
// on with the next line. Lines end at CR LF, LF or CR alike; a leading byte
// order mark is passed over.
// A save of a file that could not be read that was cut off after it wrote
// the new file whole beside it (path + ".new") is finished first: the new
// file is put in place, the old one kept as the save keeps it. That is where
// the file at path cannot be read, or where no file is at path and a kept
// file (path + ".unread" and onwards) is beside it. A whole path + ".new" in
// any other state is a leftover of no save under way and is removed (a
// missing file leaves the defaults in force); one that cannot be read is
// never taken.
SettingsReadReport ReadSettingsFile();
SettingsReadReport ReadSettingsFile(const QString &path);

// Rewrites the file from the current settings (ExecuteCount is written one
// higher). The new text goes to a temporary file that replaces the old one
// only when it was written completely, so a failure leaves the previous file
// as it was. A file there that could not be read (see
// SettingsReadReport::unreadable) is renamed to UnreadSettingsKeptName(path)
// once the new text is written whole and synced beside it under a name of
// its own (so a file there that this user may not write, another account's,
// is kept all the same), then the new file takes its place; noted in the
// communication log. When the new file cannot be put in place, the old one
// is where it was. False with the cause (the
// system's words) in *error on a failure.
bool WriteSettingsFile(QString *error = nullptr);
bool WriteSettingsFile(const QString &path, QString *error = nullptr);

// What stood in the way of a save that failed, as the system told it: what
// the user can do about it follows from it.
struct SettingsSaveFailure {
    enum class Cause {
        Unknown,
        FileMode,     // the file's own permissions refuse this user
        Folder,       // the folder refuses this user a new file or a rename
        DiskFull,     // no room (or no quota) left on the disk
        DiskReadOnly, // the disk is mounted read-only
    };
    QString why; // the system's words
    Cause cause = Cause::Unknown;
};
bool WriteSettingsFile(const QString &path, SettingsSaveFailure *failure);
// The name an unreadable settings file at path is kept under by the next
// write: path + ".unread", or ".unread2" and onwards when that is taken.
QString UnreadSettingsKeptName(const QString &path);
// The text the writer writes (lines ended by CR LF).
QString SettingsFileText();

// The steps of a save that keeps a file that could not be read, after the
// new file was written whole beside it: the old file renamed to its kept
// name; then the new one put in its place.
enum class SettingsCommitStep { NewFileWhole, OldFileKept };

namespace detail {
// Test seam: called with the temporary file after the text was written and
// before it replaces the old file (a test cancels the write here).
inline std::function<void(QSaveFile &)> settingsBeforeCommit;
// Test seam: called after each step of a save that keeps a file that could
// not be read (a test ends the process there).
inline std::function<void(SettingsCommitStep)> settingsCommitStep;
} // namespace detail

} // namespace modMain
