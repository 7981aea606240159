#include "shared/modBinaryDump.h"

#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/InstrumentText.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"

#include <QFile>

#include <cstring>

using namespace MemoryMap;

// ---------------------------------------------------------------- image file

bool ImageFile::setBytes(const QByteArray &bytes, QString *error)
{
    m_data.clear();
    if (bytes.size() < ImageSize) {
        if (error)
            *error = modMain::LoadResText(CauseTexts::kImageShort, QString::number(bytes.size()),
                                          QString::number(ImageSize));
        return false;
    }
    m_data = bytes.left(ImageSize);
    return true;
}

bool ImageFile::open(const QString &path, QString *error)
{
    m_data.clear();
    QFile f(path);
    if (!f.exists()) {
        if (error)
            *error = modMain::LoadResText(CauseTexts::kImageMissing, path);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = modMain::LoadResText(CauseTexts::kImageUnread, path, SystemWords::OfFile(f));
        return false;
    }
    const QByteArray bytes = f.read(ImageSize);
    if (bytes.size() < ImageSize) {
        if (error)
            *error = modMain::LoadResText(CauseTexts::kImageFileShort, path, QString::number(bytes.size()),
                                          QString::number(ImageSize));
        return false;
    }
    m_data = bytes;
    return true;
}

QByteArray ImageFile::readBytes(qint64 offset, int count) const
{
    if (count <= 0)
        return {};
    QByteArray out(count, '\0');
    const qint64 from = qMax<qint64>(offset, 0);
    const qint64 to = qMin<qint64>(offset + count, m_data.size());
    if (from < to)
        memcpy(out.data() + (from - offset), m_data.constData() + from, size_t(to - from));
    return out;
}

namespace modBinaryDump {

namespace {

bool isErased(const ImageFile &image, qint32 unit)
{
    // The ring searches probe thousands of units: compare the probe bytes at
    // once where they lie wholly inside the image.
    static_assert(ErasedProbeBytes == sizeof(quint32));
    const QByteArray &d = image.data();
    if (unit >= 0 && qint64(unit) + ErasedProbeBytes <= d.size()) {
        quint32 probe;
        std::memcpy(&probe, d.constData() + unit, sizeof probe);
        return probe == 0xFFFFFFFFu;
    }
    for (int i = 0; i < ErasedProbeBytes; ++i) {
        if (image.byteAt(unit + i) != ErasedByte)
            return false;
    }
    return true;
}

// A unit whose first bytes the download could not read: blank in the image,
// yet neither known to be used nor known to be erased.
bool notRead(const ImageSpans &unread, qint32 unit)
{
    return !unread.isEmpty() && OverlapsAny(unread, unit, qint64(unit) + ErasedProbeBytes);
}

// The one span search, with the ring's constants.
struct Ring {
    Area area;
    qint32 endInState2;
    bool blockRing; // the alarm area: its answers differ in two corner cases
};

void findRingSpan(const Ring &ring, const ImageFile &image, const ImageSpans &unread, qint32 &start,
                  qint32 &end, int &state)
{
    const qint32 base = ring.area.base;
    const qint32 unit = ring.area.unitSize;
    const qint32 last = ring.area.lastUnit();

    qint32 lastUsed = base - unit;
    for (qint32 u = last; u >= base; u -= unit) {
        if (!notRead(unread, u) && !isErased(image, u)) {
            lastUsed = u;
            break;
        }
    }
    qint32 firstErased = last + unit;
    qint32 firstUnread = last + unit;
    for (qint32 u = base; u <= last; u += unit) {
        if (notRead(unread, u)) {
            firstUnread = qMin(firstUnread, u);
            continue;
        }
        if (isErased(image, u)) {
            firstErased = u;
            break;
        }
    }
    // The record start after the gap is looked for from the unit after it on.
    qint32 afterGap = firstErased + unit;
    if (firstErased > last && firstUnread <= last) {
        // No unit read is erased, yet some were not read: the gap behind the
        // newest log lies among them, or the ring is full. The first stretch
        // not read stands for the gap: the walk runs from the first record
        // after it round the ring back to it, so every log that lies wholly
        // in what was read is walked from its start to its end.
        firstErased = firstUnread;
        afterGap = firstUnread;
        while (afterGap <= last && notRead(unread, afterGap))
            afterGap += unit;
    }

    if (firstErased > last) {
        if (!ring.blockRing) {
            start = base;
            end = last - unit;
            state = RingWalk::OnePiece;
            return;
        }
        // Every block in use: without an erased block there is no telling
        // where the newest ends, so read all ten in address order from the
        // first that opens a record. No record start at all: nothing to read.
        start = FindRecordStart(image, base, last + unit - 1);
        end = start < 0 ? base : last;
        state = start < 0 ? RingWalk::Nothing : RingWalk::OnePiece;
        return;
    }
    if (firstErased == last) {
        start = FindRecordStart(image, base, lastUsed + unit - 1);
        end = firstErased - unit;
        state = RingWalk::OnePiece;
        return;
    }
    const qint32 after = FindRecordStart(image, afterGap, lastUsed + unit - 1);
    if (after >= 0) {
        start = after;
        if (firstErased == base) {
            end = ring.endInState2;
            state = RingWalk::FirstErased;
        } else {
            end = firstErased - unit;
            state = RingWalk::Wrapped;
        }
        return;
    }
    if (firstErased == base) {
        start = base;
        end = base;
        state = RingWalk::Nothing;
        return;
    }
    start = FindRecordStart(image, base, base + unit - 1);
    if (start < 0 && ring.blockRing && notRead(unread, base)) {
        // The first block was not read: the walk begins at the first record
        // after it, so the logs behind it are still read.
        start = FindRecordStart(image, base + unit, firstErased - 1);
    }
    if (start < 0 && !ring.blockRing)
        start = base;
    end = firstErased - unit;
    state = RingWalk::OnePiece;
}

const Ring kBlockRing{AlarmTrend, AlarmTrend.lastUnit(), true};
const Ring kPageRing{IntervalTrend, IntervalTrend.end() - 1, false};

bool spanFromPath(const Ring &ring, const QString &path, qint32 &start, qint32 &end, int &state,
                  QString *error)
{
    start = -1;
    end = 0;
    state = RingWalk::Nothing;
    ImageFile image;
    if (!image.open(path, error))
        return false;
    findRingSpan(ring, image, {}, start, end, state);
    return true;
}

} // namespace

bool FindBlockRingSpan(const QString &path, qint32 &start, qint32 &end, int &state, QString *error)
{
    return spanFromPath(kBlockRing, path, start, end, state, error);
}

void FindBlockRingSpan(const ImageFile &image, qint32 &start, qint32 &end, int &state, const ImageSpans &unread)
{
    findRingSpan(kBlockRing, image, unread, start, end, state);
}

bool FindPageRingSpan(const QString &path, qint32 &start, qint32 &end, int &state, QString *error)
{
    return spanFromPath(kPageRing, path, start, end, state, error);
}

void FindPageRingSpan(const ImageFile &image, qint32 &start, qint32 &end, int &state, const ImageSpans &unread)
{
    findRingSpan(kPageRing, image, unread, start, end, state);
}

qint32 FindRecordStart(const ImageFile &image, qint32 from, qint32 to)
{
    const QByteArray &d = image.data();
    const char *bytes = d.constData();
    const qint32 first = qMax<qint32>(from, 0);
    const qint32 last = qMin<qint64>(to, qint64(d.size()) - 1);
    // Mostly erased flash between records: jump from one mark byte to the
    // next rather than looking at every byte.
    for (qint32 i = first; i < last;) {
        const void *hit = std::memchr(bytes + i, MarkByte, size_t(last - i + 1));
        if (!hit)
            return -1;
        i = qint32(static_cast<const char *>(hit) - bytes);
        if (i >= last)
            return -1;
        if (quint8(bytes[i + 1]) != MarkByte) {
            i += 2;
            continue;
        }
        const quint8 type = image.byteAt(qint64(i) + MarkTypeOffset);
        if (type == HeaderTypeA || type == HeaderTypeA2)
            return i;
        // Not a header: drop the pair and go on after its second byte, so the
        // second and a third EE never form a pair of their own.
        i += 2;
    }
    return -1;
}

QByteArray ReadBytes(const ImageFile &image, qint64 offset, int count)
{
    return image.readBytes(offset, count);
}

bool NextPage(int &state, const ImageFile &image, qint32 end, qint32 &pointer, int &position, int count,
              QByteArray &buffer, int &emptyRun, const ImageSpans &unread)
{
    constexpr int kEmptyRunLimit = 3;
    const qint32 lastPage = IntervalTrend.lastUnit();
    const qint32 pageSize = IntervalTrend.unitSize;
    bool more = true;
    if (state == RingWalk::Wrapped) {
        if (pointer < lastPage) {
            pointer += pageSize;
        } else if (pointer == lastPage) {
            pointer = IntervalTrend.base;
            state = RingWalk::AfterWrap;
        }
    } else if (pointer > end) {
        more = false;
    } else {
        pointer += pageSize;
    }
    position = 0;
    buffer = image.readBytes(pointer, count);
    if (!unread.isEmpty() && OverlapsAny(unread, pointer, qint64(pointer) + pageSize)) {
        // Not read: blank here, yet not known to be empty. It breaks a run
        // of empty pages rather than adding to it.
        emptyRun = 0;
    } else if (buffer.size() >= 2 && quint8(buffer[0]) == ErasedByte && quint8(buffer[1]) == ErasedByte) {
        if (++emptyRun >= kEmptyRunLimit)
            more = false;
    } else {
        emptyRun = 0;
    }
    return more;
}

OaDate BytesToDate(const QByteArray &bytes, int index, bool *inRange)
{
    const bool ok = index >= 0 && qint64(index) + 6 <= bytes.size();
    if (inRange)
        *inRange = ok;
    if (!ok)
        return OaDate::missing();
    auto b = [&](int k) { return int(quint8(bytes[index + k])); };
    return OaDate::fromParts(2000 + b(0) % 100, b(1), b(2), b(3), b(4), b(5));
}

QString BytesToText(const QByteArray &bytes, int index, int count, bool *inRange)
{
    const bool ok = index >= 0 && count >= 0 && qint64(index) + count <= bytes.size();
    if (inRange)
        *inRange = ok;
    if (!ok)
        return {};
    QByteArray part = bytes.mid(index, count);
    part.replace('\0', ' ');
    return InstrumentText::decode(part);
}

bool FindRecordMark(const QByteArray &bytes, int &position)
{
    if (position < 0)
        return false;
    for (qint64 i = position; i <= qint64(bytes.size()) - 3; ++i) {
        if (quint8(bytes[i]) == MarkByte && quint8(bytes[i + 1]) == MarkByte) {
            position = int(i);
            return true;
        }
    }
    return false;
}

bool CreateBlankImage(const QString &path, qint64 size, QString *error)
{
    // Written aside and renamed into place: a failure keeps the old image
    // whole, and a longer old file never leaves a tail behind.
    QString why;
    if (!AtomicFile::Write(path, QByteArray(size, char(ErasedByte)), &why)) {
        if (error)
            *error = modMain::LoadResText(CauseTexts::kImageUnwritten, path, why);
        return false;
    }
    return true;
}

} // namespace modBinaryDump
