#pragma once
// Files that are replaced whole: the new contents go to a file beside the
// target and are renamed over it in one step, so a failure (a full disk, a
// cancelled write, a crash) leaves the old file as it was and never a
// truncated one.

#include <QByteArray>
#include <QString>

#include <functional>

class QSaveFile;

namespace AtomicFile {

// Writes bytes as the whole new contents of path. False with the reason in
// *error when the file could not be written or put in place. beforeCommit
// runs just before the rename (a seam for tests that make the rename fail).
bool Write(const QString &path, const QByteArray &bytes, QString *error = nullptr,
           const std::function<void(QSaveFile &)> &beforeCommit = {});

// Why a write failed, as far as the system told it: its words, the error
// number of the call that failed (0 where none is known) and whether the
// file itself refused (its own mode), not its folder or its disk.
struct Failure {
    QString why;
    int error = 0;
    bool fileRefused = false;
};
// Write, telling why it failed in failure.
bool Write(const QString &path, const QByteArray &bytes, Failure &failure,
           const std::function<void(QSaveFile &)> &beforeCommit = {});

// Puts the file from (written beside to) in to's place in one step. As
// Write does, a link at to keeps pointing where it did and its target takes
// the new contents, a replaced file keeps its mode and a new one gets the
// mode the umask gives. from is gone when this returns true.
bool Replace(const QString &from, const QString &to, QString *error = nullptr);

// The mode a file made now gets: 0666 less the process's umask.
unsigned NewFileMode();

} // namespace AtomicFile
