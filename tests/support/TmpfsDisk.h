#pragma once
// A small disk for one scope: a tmpfs of a given size mounted on a folder of
// its own and given back at the end, which a test fills to leave a chosen
// room for what it writes, so that a write runs out of space as it would on
// a full disk (ENOSPC: the system's own "No space left on device"). Mounting
// needs root with CAP_SYS_ADMIN (the CI runs as root); where it is refused,
// Refusal() says why and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <sys/statvfs.h>

class TmpfsDisk {
public:
    static constexpr qint64 kBlock = 4096; // a tmpfs counts its room in pages

    explicit TmpfsDisk(qint64 bytes) : m_options("size=" + QByteArray::number(bytes) + ",mode=0755")
    {
        if (!QDir().mkdir(m_root))
            m_refusal = "the mount point cannot be made";
        else if (::mount("tmpfs", QFile::encodeName(m_root).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                         m_options.constData()) != 0)
            m_refusal = std::strerror(errno);
        else
            m_mounted = true;
    }
    ~TmpfsDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
    }
    TmpfsDisk(const TmpfsDisk &) = delete;
    TmpfsDisk &operator=(const TmpfsDisk &) = delete;

    bool Mounted() const { return m_mounted; }
    std::string SkipReason() const
    {
        return "a small tmpfs cannot be mounted here (" + m_refusal +
               "): a full disk is checked only where the tests may mount one (root, with CAP_SYS_ADMIN)";
    }
    const QString &Root() const { return m_root; }

    // The bytes the disk still has room for.
    qint64 Room() const
    {
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(m_root).constData(), &disk) != 0)
            return -1;
        return qint64(disk.f_bavail) * qint64(disk.f_frsize);
    }

    // Mounts the disk again read-only (as a disk mounted so, which root may
    // not write either), or writable again; false when the system refused.
    bool RemountReadOnly(bool readOnly = true)
    {
        return ::mount(nullptr, QFile::encodeName(m_root).constData(), nullptr,
                       MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0),
                       m_options.constData()) == 0;
    }

    // Deletes the files LeaveRoom filled the disk with.
    void Free()
    {
        for (int n = 0; n < m_fillers; ++n)
            QFile::remove(m_root + QStringLiteral("/filler-%1").arg(n));
    }

    // Fills the disk with a file of its own (in its top folder) until room
    // bytes are left, rounded up to whole blocks; false when it has less.
    bool LeaveRoom(qint64 room)
    {
        room = (room + kBlock - 1) / kBlock * kBlock;
        const qint64 fill = Room() - room;
        if (fill < 0)
            return false;
        QFile filler(m_root + QStringLiteral("/filler-%1").arg(m_fillers++));
        if (!filler.open(QIODevice::WriteOnly) || filler.write(QByteArray(fill, 'x')) != fill ||
            !filler.flush())
            return false;
        filler.close();
        return Room() == room;
    }

private:
    QByteArray m_options;
    QTemporaryDir m_dir;
    QString m_root = m_dir.filePath(QStringLiteral("disk"));
    bool m_mounted = false;
    std::string m_refusal;
    int m_fillers = 0;
};

// A folder shown read-only at a second place for one scope (a bind mount
// made read-only): what is written there fails with the file system's own
// cause, as on a share mounted read-only, whoever the user is (root too,
// whom no folder mode stops). Needs the rights TmpfsDisk needs.
class ReadOnlyView {
public:
    explicit ReadOnlyView(const QString &folder)
    {
        const QByteArray from = QFile::encodeName(folder), to = QFile::encodeName(m_root);
        if (!QDir().mkdir(m_root)) {
            m_refusal = "the mount point cannot be made";
            return;
        }
        if (::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) != 0) {
            m_refusal = std::strerror(errno);
            return;
        }
        m_mounted = true;
        if (::mount(nullptr, to.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            m_refusal = std::strerror(errno);
    }
    ~ReadOnlyView()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_root).constData(), MNT_DETACH);
    }
    ReadOnlyView(const ReadOnlyView &) = delete;
    ReadOnlyView &operator=(const ReadOnlyView &) = delete;

    bool ReadOnly() const { return m_mounted && m_refusal.empty(); }
    std::string SkipReason() const
    {
        return "a read-only bind mount cannot be made here (" + m_refusal +
               "): a read-only folder is checked only where the tests may mount (root, with CAP_SYS_ADMIN)";
    }
    const QString &Root() const { return m_root; }

private:
    QTemporaryDir m_dir;
    QString m_root = m_dir.filePath(QStringLiteral("view"));
    bool m_mounted = false;
    std::string m_refusal;
};
