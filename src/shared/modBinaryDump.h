#pragma once
// The memory image: the instrument's 4 MiB log memory as a file, byte for
// byte (file offset = instrument address), and the byte-level helpers that
// every log scanner walks it with. The helpers know nothing of the records
// beyond the log block mark and its type byte.

#include "shared/ImageSpans.h"
#include "shared/MemoryMap.h"
#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>

// Walking states of a ring span.
namespace RingWalk {
constexpr int Nothing = 0;     // no records
constexpr int OnePiece = 1;    // from start forward to end
constexpr int FirstErased = 2; // first unit erased, records follow: to the end of the ring
constexpr int Wrapped = 3;     // to the end of the ring, then from its first unit to end
constexpr int AfterWrap = -1;  // set by NextPage at the wrap; from then on as OnePiece
} // namespace RingWalk

// An image opened for reading. The scanners never create or change the image:
// a missing file or one shorter than 4 MiB is an error. Bytes past 4 MiB are
// ignored, and reading beyond the image gives 0x00.
class ImageFile {
public:
    bool open(const QString &path, QString *error = nullptr);
    // An image held in memory (tests, benchmarks); the same length rules.
    bool setBytes(const QByteArray &bytes, QString *error = nullptr);
    bool isOpen() const { return !m_data.isEmpty(); }
    void close() { m_data.clear(); }
    const QByteArray &data() const { return m_data; }
    quint8 byteAt(qint64 offset) const
    {
        return offset >= 0 && offset < m_data.size() ? quint8(m_data[offset]) : 0;
    }
    QByteArray readBytes(qint64 offset, int count) const;

private:
    QByteArray m_data;
};

namespace modBinaryDump {

// Ring span of the alarm trend area. Opens and closes the image itself; false
// with a message when it cannot be read (the outputs are then 0/-1/0).
bool FindBlockRingSpan(const QString &path, qint32 &start, qint32 &end, int &state, QString *error = nullptr);
// unread: the parts of the image a failed download could not read. A unit
// whose first bytes lie there is neither used nor erased: it is never taken
// for the gap behind the newest log. When no unit read is erased, the gap is
// looked for among those not read: the walk then runs from the first record
// start after the first of them round the ring back to it.
void FindBlockRingSpan(const ImageFile &image, qint32 &start, qint32 &end, int &state,
                       const ImageSpans &unread = {});
// Ring span of the interval trend area.
bool FindPageRingSpan(const QString &path, qint32 &start, qint32 &end, int &state, QString *error = nullptr);
void FindPageRingSpan(const ImageFile &image, qint32 &start, qint32 &end, int &state,
                      const ImageSpans &unread = {});

// Offset of the first EE of the first record start (EE EE whose byte at
// mark + 4 is 0x00 or 0x40) with the mark's second EE in from..to; -1 if none.
qint32 FindRecordStart(const ImageFile &image, qint32 from, qint32 to);

// count bytes at offset; bytes beyond the image read 0x00.
QByteArray ReadBytes(const ImageFile &image, qint64 offset, int count);

// One step of the interval area's page walk: moves pointer on, reads count
// bytes there into buffer, sets position to 0. False once the walk is over:
// past end, or on the third page in a row that begins FF FF. A page lying on
// unread (not read by the download) is not known to be empty: it ends such a
// run rather than counting in it.
bool NextPage(int &state, const ImageFile &image, qint32 end, qint32 &pointer, int &position, int count,
              QByteArray &buffer, int &emptyRun, const ImageSpans &unread = {});

// Packed date at index..index+5: year in the century, month, day, hour,
// minute, second, each a plain byte. An invalid combination gives
// 1900-01-01 00:00:00; so does an index outside the array, with inRange false.
OaDate BytesToDate(const QByteArray &bytes, int index, bool *inRange = nullptr);

// Fixed text field: count bytes from index, 0x00 read as a blank, decoded in
// the instrument's code page; not trimmed. Outside the array: empty text and
// inRange false.
QString BytesToText(const QByteArray &bytes, int index, int count, bool *inRange = nullptr);

// Next log block mark (EE EE) at or after position, the mark's first byte no
// later than the third-last byte; position moves there. The type byte is not
// tested.
bool FindRecordMark(const QByteArray &bytes, int &position);

// Writes a blank image of size bytes 0xFF; an older, longer file is replaced,
// so the result is exactly size bytes.
bool CreateBlankImage(const QString &path, qint64 size = MemoryMap::ImageSize, QString *error = nullptr);

} // namespace modBinaryDump
