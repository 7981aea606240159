#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

// The cause the system gave for the last failed call.
QString systemCause(int error)
{
    return SystemWords::Of(error);
}

// Why a file at path cannot be written where QSaveFile refused to open it:
// its own words name a symptom ("Existing file ... is not writable") where
// the system knows the cause (a read-only file system, a folder the user may
// not write). The system is asked the way the save asks it (the file if it
// exists, else its folder); nothing is filled in when the system sees
// nothing in the way.
void openRefusalCause(const QString &path, Failure &failure)
{
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink())
        target = link.exists() ? link.canonicalFilePath() : link.symLinkTarget();
    const QFileInfo info(target);
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    if (info.exists() && ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0) {
        failure.error = errno;
        failure.why = systemCause(failure.error);
        // A read-only disk refuses the file for what it is, not for its mode.
        failure.fileRefused = failure.error != EROFS;
        return;
    }
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        failure.error = errno;
        failure.why = systemCause(failure.error);
    }
}

} // namespace

bool Write(const QString &path, const QByteArray &bytes, QString *error,
           const std::function<void(QSaveFile &)> &beforeCommit)
{
    Failure failure;
    if (Write(path, bytes, failure, beforeCommit))
        return true;
    if (error)
        *error = failure.why;
    return false;
}

bool Write(const QString &path, const QByteArray &bytes, Failure &failure,
           const std::function<void(QSaveFile &)> &beforeCommit)
{
    failure = {};
    const auto fail = [&failure](const QString &why, int error = 0) {
        if (failure.why.isEmpty())
            failure.why = why.isEmpty() ? modMain::LoadResText(CauseTexts::kFileNotReplaced) : why;
        if (failure.error == 0)
            failure.error = error;
        return false;
    };
    // Unbuffered, so that a disk that fills up shows as a short write here:
    // through the buffer a short write can go unnoticed and the commit would
    // put a truncated file in place of the old one. QSaveFile writes beside
    // the file a link points to (the link stays), gives a new file the mode
    // the umask leaves of 0666 and a replaced file the mode it had.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int openError = errno;
        openRefusalCause(path, failure);
        // Where neither the file nor its folder is in the way, the refusal
        // is the temporary file's (no room or no inode left on the disk).
        return fail(SystemWords::OfFile(file), openError == ENOSPC || openError == EDQUOT ? openError : 0);
    }
    // A write that stops short is asked again for the rest: only a call that
    // writes nothing carries the system's cause (a full disk), taken from
    // the system in the operator's language.
    const int fd = file.handle();
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : 0;
            const QString why = n < 0 ? systemCause(error) : SystemWords::OfFile(file);
            file.cancelWriting();
            return fail(why, error);
        }
        written += n;
    }
    if (beforeCommit)
        beforeCommit(file);
    errno = 0;
    if (!file.commit()) {
        // The sync to the disk or the rename into place: the system's
        // number where it left one (a disk that filled up at the sync).
        const int error = errno;
        return fail(SystemWords::OfFile(file),
                    error == ENOSPC || error == EDQUOT || error == EROFS ? error : 0);
    }
    return true;
}

bool Replace(const QString &from, const QString &to, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A link keeps pointing where it did: its target is the file replaced.
    QString target = to;
    const QFileInfo link(to);
    if (link.isSymLink())
        target = link.exists() ? link.canonicalFilePath() : link.symLinkTarget();
    struct stat before {};
    const QByteArray targetName = QFile::encodeName(target);
    const mode_t mode =
        ::stat(targetName.constData(), &before) == 0 ? mode_t(before.st_mode & 07777) : mode_t(NewFileMode());
    const QByteArray fromName = QFile::encodeName(from);
    if (::chmod(fromName.constData(), mode) != 0)
        return fail(systemCause(errno));
    if (::rename(fromName.constData(), targetName.constData()) == 0)
        return true;
    if (errno != EXDEV)
        return fail(systemCause(errno));
    // The link's target lies on another file system: the contents go there
    // through a file written whole beside it.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(SystemWords::OfFile(source));
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fail(SystemWords::OfFile(source));
    source.close();
    QString why;
    if (!Write(target, bytes, &why))
        return fail(why);
    QFile::remove(from);
    return true;
}

unsigned NewFileMode()
{
    // The umask is read where the system shows it: setting it to learn it
    // would change it for every thread meanwhile.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666u & ~mask;
            }
        }
    }
    return 0644u;
}

} // namespace AtomicFile
