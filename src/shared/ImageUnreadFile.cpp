#include "shared/ImageUnreadFile.h"

#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/MemoryMap.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace ImageUnreadFile {

namespace {

// The first line of the file: what it is, and its form's version.
constexpr char kSideHead[] = "MORVEX memory image: byte spans not read, 1";
constexpr int kDigestHexChars = 64; // SHA-256
// Entries kept: the new image's and the one lying in its place.
constexpr int kKeptEntries = 2;
// A side file larger than any this program writes is not one of its own.
constexpr qint64 kLargestSideFile = 1 << 20;

struct SideEntry {
    QByteArray digest; // hexadecimal
    ImageSpans spans;
};

QString damagedLine(int line)
{
    return modMain::LoadResText(CauseTexts::kSideFileLineBad, QString::number(line));
}

// The entries of the side file at path; false with why when it cannot be
// read or a line is not in its form. A missing file gives no entry.
bool readEntries(const QString &path, QList<SideEntry> &entries, QString &why)
{
    entries.clear();
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = modMain::LoadResText(CauseTexts::kFileUnread, path, SystemWords::OfFile(file));
        return false;
    }
    if (file.size() > kLargestSideFile) {
        why = damagedLine(1);
        return false;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = modMain::LoadResText(CauseTexts::kFileUnread, path, SystemWords::OfFile(file));
        return false;
    }
    QList<QByteArray> lines = text.split('\n');
    // The file ends with a line break: its last piece is empty.
    if (lines.isEmpty() || !lines.last().isEmpty()) {
        why = damagedLine(int(lines.size()));
        return false;
    }
    lines.removeLast();
    if (lines.isEmpty() || lines.first() != QByteArrayView(kSideHead)) {
        why = damagedLine(1);
        return false;
    }
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        SideEntry e;
        e.digest = fields.first();
        bool good = e.digest.size() == kDigestHexChars && fields.size() >= 2;
        for (const char c : e.digest)
            good = good && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        for (int f = 1; good && f < fields.size(); ++f) {
            const QList<QByteArray> ends = fields[f].split('-');
            bool okBegin = false, okEnd = false;
            const qint64 begin = ends.value(0).toLongLong(&okBegin);
            const qint64 end = ends.value(1).toLongLong(&okEnd);
            good = ends.size() == 2 && okBegin && okEnd && begin >= 0 && begin < end &&
                   end <= MemoryMap::ImageSize;
            if (good)
                e.spans.append({begin, end});
        }
        if (!good) {
            why = damagedLine(i + 1);
            return false;
        }
        entries << e;
    }
    if (entries.isEmpty()) {
        why = damagedLine(int(lines.size()) + 1);
        return false;
    }
    return true;
}

QByteArray entryLine(const SideEntry &e)
{
    QByteArray line = e.digest;
    for (const ImageSpan &s : e.spans)
        line += ' ' + QByteArray::number(s.begin) + '-' + QByteArray::number(s.end);
    return line + '\n';
}

} // namespace

QString SidePath(const QString &imagePath)
{
    return imagePath + QStringLiteral(".unread");
}

QByteArray Digest(const QByteArray &image)
{
    return QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex();
}

bool DigestOfFile(const QString &path, QByteArray &digest, QString *why)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file) || file.error() != QFileDevice::NoError) {
        if (why)
            *why = modMain::LoadResText(CauseTexts::kFileUnread, path, SystemWords::OfFile(file));
        return false;
    }
    digest = hash.result().toHex();
    return true;
}

Found ForImage(const QString &imagePath)
{
    Found found;
    QList<SideEntry> entries;
    if (!readEntries(SidePath(imagePath), entries, found.why)) {
        found.state = Found::State::Damaged;
        return found;
    }
    if (entries.isEmpty())
        return found;
    QByteArray digest;
    if (!DigestOfFile(imagePath, digest, &found.why)) {
        found.state = Found::State::Damaged;
        return found;
    }
    for (const SideEntry &e : std::as_const(entries)) {
        if (e.digest == digest) {
            found.state = Found::State::Cut;
            found.spans = e.spans;
            return found;
        }
    }
    // A list of other images only: what this one lacks is not known.
    found.state = Found::State::Damaged;
    found.why = modMain::LoadResText(CauseTexts::kSideFileNamesOtherImages);
    return found;
}

bool WriteBefore(const QString &imagePath, const QByteArray &digest, const ImageSpans &spans, QString *why)
{
    QList<SideEntry> kept;
    // The entry of the image lying there now, for as long as it does. A
    // side file that cannot be read keeps nothing: the new one replaces it.
    QList<SideEntry> entries;
    QString ignored;
    QByteArray current;
    if (readEntries(SidePath(imagePath), entries, ignored) && !entries.isEmpty() &&
        DigestOfFile(imagePath, current)) {
        for (const SideEntry &e : std::as_const(entries))
            if (e.digest == current && e.digest != digest)
                kept << e;
    }
    QByteArray text = QByteArray(kSideHead) + '\n' + entryLine({digest, spans});
    for (int i = 0; i < kept.size() && i + 1 < kKeptEntries; ++i)
        text += entryLine(kept[i]);
    return AtomicFile::Write(SidePath(imagePath), text, why);
}

bool RemoveAfterWhole(const QString &imagePath, QString *why)
{
    QFile side(SidePath(imagePath));
    if (!side.exists() || side.remove())
        return true;
    if (why)
        *why = SystemWords::OfFile(side);
    return false;
}

bool CopyBeforeRename(const QString &imagePath, const QString &newImagePath, QString *why)
{
    const QString from = SidePath(imagePath);
    if (!QFileInfo::exists(from))
        return true;
    QFile side(from);
    if (!side.open(QIODevice::ReadOnly)) {
        if (why)
            *why = SystemWords::OfFile(side);
        return false;
    }
    return AtomicFile::Write(SidePath(newImagePath), side.readAll(), why);
}

void DropAfterRename(const QString &imagePath)
{
    QFile::remove(SidePath(imagePath));
}

} // namespace ImageUnreadFile
