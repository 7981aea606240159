// A file replaced whole: on a disk that fills up part way through the write,
// the earlier file stays byte for byte, nothing is left beside it, and the
// cause is the system's own (the full disk), not an empty or unknown one. A
// file written whole is put in place with the mode the umask gives a new
// file, the mode of the file it replaces, and through a link to its target.

#include "shared/AtomicFile.h"
#include "support/QStringPrinter.h"
#include "support/TmpfsDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t permissionsOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QStringList everyNameIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A body of many blocks, none like another, so a file cut short at any
// block cannot pass for the whole.
QByteArray numberedBlocks(int blocks)
{
    QByteArray out;
    for (int i = 0; i < blocks; ++i)
        out += QByteArray::number(i).rightJustified(int(TmpfsDisk::kBlock), '.');
    return out;
}

} // namespace

TEST(AtomicFile, ADiskThatFillsUpKeepsTheEarlierFileAndGivesTheSystemsCause)
{
    const QByteArray earlier = "the earlier contents\n";
    const QByteArray bytes = numberedBlocks(12);
    // Room for nothing, for one block (the write stops short after it) and
    // for all but the last block.
    for (const qint64 room : {qint64(0), TmpfsDisk::kBlock, bytes.size() - TmpfsDisk::kBlock}) {
        SCOPED_TRACE(room);
        TmpfsDisk disk(256 * 1024);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason();
        const QString folder = disk.Root() + QStringLiteral("/kept");
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/file.csv");
        ASSERT_TRUE(AtomicFile::Write(path, earlier));
        ASSERT_TRUE(disk.LeaveRoom(room));
        QString error;
        EXPECT_FALSE(AtomicFile::Write(path, bytes, &error));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        EXPECT_EQ(contentsOf(path), earlier);
        EXPECT_EQ(everyNameIn(folder), QStringList{"file.csv"});
    }
}

TEST(AtomicFile, TheFileTakesTheUmasksModeOrKeepsItsOwnAndALinkStays)
{
    QTemporaryDir dir;
    const mode_t saved = ::umask(002);
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    const bool freshWritten = AtomicFile::Write(fresh, "new\n");
    ::umask(022);
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    const bool keptWritten = AtomicFile::Write(kept, "first\n");
    ::chmod(QFile::encodeName(kept).constData(), 0640);
    const bool keptReplaced = AtomicFile::Write(kept, "second\n");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ::symlink("kept.txt", QFile::encodeName(link).constData());
    const bool linkWritten = AtomicFile::Write(link, "through the link\n");
    ::umask(saved);

    ASSERT_TRUE(freshWritten && keptWritten && keptReplaced && linkWritten);
    EXPECT_EQ(permissionsOf(fresh), 0664u);
    EXPECT_EQ(permissionsOf(kept), 0640u);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), kept);
    EXPECT_EQ(contentsOf(kept), QByteArray("through the link\n"));
    EXPECT_EQ(everyNameIn(dir.path()), (QStringList{"fresh.txt", "kept.txt", "link.txt"}));
}

// A file written beside its place and moved there (the memory image, the FRAM
// listing) is the user's file as one written whole is: the mode the umask
// gives a new one, the mode of the one it replaces, and a link kept.
TEST(AtomicFile, AFileMovedIntoPlaceTakesTheModesAndKeepsALink)
{
    QTemporaryDir dir;
    const auto part = [&](const char *contents) {
        const QString name = dir.filePath(QStringLiteral("image.part"));
        QFile f(name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contents);
        f.close();
        ::chmod(QFile::encodeName(name).constData(), 0600); // as a temporary file is made
        return name;
    };
    const mode_t saved = ::umask(002);
    const QString fresh = dir.filePath(QStringLiteral("fresh.bin"));
    const bool freshMoved = AtomicFile::Replace(part("new"), fresh);
    ::umask(022);
    const QString kept = dir.filePath(QStringLiteral("kept.bin"));
    const bool keptMoved = AtomicFile::Replace(part("first"), kept);
    ::chmod(QFile::encodeName(kept).constData(), 0640);
    const bool keptReplaced = AtomicFile::Replace(part("second"), kept);
    const QString link = dir.filePath(QStringLiteral("link.bin"));
    ::symlink("kept.bin", QFile::encodeName(link).constData());
    const bool linkMoved = AtomicFile::Replace(part("through the link"), link);
    ::umask(saved);

    ASSERT_TRUE(freshMoved && keptMoved && keptReplaced && linkMoved);
    EXPECT_EQ(permissionsOf(fresh), 0664u);
    EXPECT_EQ(permissionsOf(kept), 0640u);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), kept);
    EXPECT_EQ(contentsOf(kept), QByteArray("through the link"));
    EXPECT_EQ(everyNameIn(dir.path()), (QStringList{"fresh.bin", "kept.bin", "link.bin"}));
}
