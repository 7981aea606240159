#include "shared/DurableFiles.h"
#include "shared/SystemWords.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace DurableFiles {

namespace {

thread_local Batch *t_current = nullptr;
std::function<bool(const QString &, QString *)> g_syncForTest;

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString errnoText(const QString &path)
{
    return QStringLiteral("%1 cannot be written to the disk: %2").arg(path, SystemWords::InEnglish(errno));
}

// fsync of a file or folder by path: the data and the metadata that finds it.
bool syncPath(const QString &path, bool folder, QString *error)
{
    if (g_syncForTest)
        return g_syncForTest(path, error);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return fail(error, errnoText(path));
    int rc;
    do {
        rc = folder ? ::fsync(fd) : ::fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    const bool ok = rc == 0;
    const QString why = ok ? QString() : errnoText(path);
    ::close(fd);
    return ok || fail(error, why);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

Batch::Batch() : m_outer(t_current)
{
    t_current = this;
}

Batch::~Batch()
{
    // Batches nest like scopes; an inner one hands what it did not sync to
    // the outer one rather than dropping it.
    if (m_outer)
        m_outer->m_files.insert(m_outer->m_files.end(), m_files.begin(), m_files.end());
    t_current = m_outer;
}

bool Batch::Sync(QString *error)
{
    std::vector<QString> files;
    files.swap(m_files);
    std::vector<QString> folders;
    for (const QString &path : files) {
        if (!syncPath(path, false, error))
            return false;
        QString folder = folderOf(path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    // A new file is only found after a crash when its folder entry is on the
    // disk too.
    for (const QString &folder : folders) {
        if (!syncPath(folder, true, error))
            return false;
    }
    return true;
}

bool Written(QFile &file, QString *error)
{
    if (!file.flush())
        return fail(error,
                    QStringLiteral("%1 cannot be written: %2").arg(file.fileName(), file.errorString()));
    const QString path = QFileInfo(file.fileName()).absoluteFilePath();
    if (t_current) {
#ifdef __linux__
        // Only a hint to start writing now; the batch's sync is what counts.
        if (!g_syncForTest && file.handle() >= 0)
            ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        t_current->m_files.push_back(path);
        return true;
    }
    return syncPath(path, false, error) && syncPath(folderOf(path), true, error);
}

void SetSyncForTest(std::function<bool(const QString &path, QString *error)> sync)
{
    g_syncForTest = std::move(sync);
}

} // namespace DurableFiles
