#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/modMainTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

// The cause the system gave for the last failed call.
QString systemCause(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// Reads the file behind fd from its start and compares it with bytes: what
// the disk gives back is what is put in place. Empty when they agree, else
// the cause.
QString readBackDiffers(int fd, const QByteArray &bytes)
{
    QByteArray read(4 * 65536, Qt::Uninitialized);
    qint64 at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, read.data(), size_t(read.size()), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemCause(errno);
        if (n == 0)
            break;
        if (at + n > bytes.size() ||
            QByteArrayView(read.constData(), n) != QByteArrayView(bytes).sliced(at, n))
            return modMain::LoadResText(CauseTexts::kReadBackDiffers);
        at += n;
    }
    return at == bytes.size() ? QString() : modMain::LoadResText(CauseTexts::kReadBackDiffers);
}

// Why a file cannot be opened for its replacement: the system's own cause
// where it names one for the file or its folder (a disk mounted read-only,
// no permission), rather than the toolkit's "is not writable".
QString openRefusal(const QString &path, const QString &toolkitWords)
{
    const QFileInfo info(path);
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (info.exists() && ::access(file.constData(), W_OK) != 0)
        return systemCause(errno);
    if (::access(folder.constData(), W_OK) != 0)
        return systemCause(errno);
    return toolkitWords;
}

} // namespace

bool Write(const QString &path, const QByteArray &bytes, QString *error,
           const std::function<void(QSaveFile &)> &beforeCommit)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why.isEmpty() ? modMain::LoadResText(CauseTexts::kFileNotReplaced) : why;
        return false;
    };
    // Unbuffered, so that a disk that fills up shows as a short write here:
    // through the buffer a short write can go unnoticed and the commit would
    // put a truncated file in place of the old one. QSaveFile writes beside
    // the file a link points to (the link stays), gives a new file the mode
    // the umask leaves of 0666 and a replaced file the mode it had.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(openRefusal(path, file.errorString()));
    // A write that stops short is asked again for the rest: only a call that
    // writes nothing carries the system's cause (a full disk).
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString why = file.errorString();
            file.cancelWriting();
            return fail(why);
        }
        written += n;
    }
    // The temporary file is open for reading too.
    const QString differs = readBackDiffers(file.handle(), bytes);
    if (!differs.isEmpty()) {
        file.cancelWriting();
        return fail(differs);
    }
    if (beforeCommit)
        beforeCommit(file);
    if (!file.commit())
        return fail(file.errorString());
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
    const mode_t mode = ::stat(targetName.constData(), &before) == 0 ? mode_t(before.st_mode & 07777)
                                                                      : mode_t(NewFileMode());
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
        return fail(source.errorString());
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fail(source.errorString());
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
