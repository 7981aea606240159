#pragma once
// Test image builder: the interval trend blocks (header A, header B, data
// words, trailer) as bytes, and their placement in the interval page ring of
// a memory image. Written from the block layouts, not from the parsers.

#include "shared/MemoryMap.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>

namespace IntervalEncoder {

// The six bytes YY MM DD hh mm ss.
using PackedDate = std::array<quint8, 6>;

struct GasEntry {
    quint8 code = 2;      // 2-7, 34-39, 50-55 or 66-71
    QByteArray name;      // up to 10 bytes, padded with blanks
    quint16 full = 0;     // value code of the first range's full scale
    quint16 fullL = 0;    // value code of the second range's full scale
    quint16 desit = 1;    // resolution count, first range
    quint16 desitL = 1;   // resolution count, second range
    quint8 pointUnit = 0; // decimals | unit code << 4
    quint8 pointUnitL = 0;
    quint16 ratio = 0xFEFE;
    quint8 pos = 0;
};

struct HeaderA {
    quint16 logNo = 1;
    quint8 type = 0x00;   // 0x00 or 0x40
    QByteArray userId;    // 16 bytes, 0-padded
    QByteArray stationId; // 16 bytes
    QByteArray serialNo;  // 20 bytes
    QList<GasEntry> gases;
    quint8 endCode = 9;
    PackedDate start{};
    quint8 lunchBreak = 0;
    quint16 interval = 60;
};
QByteArray headerA(const HeaderA &h);

struct LevelEntry {
    quint8 code = 18; // 18-23 or 82-87
    std::array<quint16, 6> levels{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    quint8 a1h = 0;
};

struct HydrogenRange {
    quint16 full = 0;
    quint16 desit = 1;
    quint8 pointUnit = 0;
};

struct HeaderB {
    quint16 logNo = 1;
    QList<LevelEntry> entries;
    std::optional<HydrogenRange> hydrogen; // tag 25
    std::optional<QByteArray> pRange;      // tag 26 bytes, one per entry
    std::optional<QByteArray> combi;       // tag 27 bytes
};
QByteArray headerB(const HeaderB &h);

// Data words. ch is the channel nibble.
QByteArray runWord(quint8 ch, quint16 valueCode, quint8 count);
QByteArray eventWord(quint8 ch, quint16 seconds, quint8 eventByte);
// The common-data event (event byte 140) with its 16 text bytes.
QByteArray commonDataEvent(quint8 ch, quint16 seconds, const QByteArray &text);

struct TrailerEntry {
    quint8 code = 34; // 34-39
    quint16 avr = 0xFFFF;
    quint16 max = 0xFFFF;
    PackedDate maxDate{};
    quint16 min = 0xFFFF;
    PackedDate minDate{};
    quint8 signs = 0; // bit 0 maximum negative, bit 1 minimum negative
};

struct Trailer {
    quint16 logNo = 1;
    QList<TrailerEntry> entries;
    quint8 endCode = 0;
    std::optional<PackedDate> end; // none: DD DD ...
};
QByteArray trailer(const Trailer &t);

// One log as it lies in the ring.
struct Log {
    QByteArray headerA;
    QByteArray headerB;      // empty: none
    QList<QByteArray> words; // data words; empty: no data block
    QByteArray trailer;      // empty: none
};

// The interval page ring of the image.
inline constexpr quint32 kRingBase = MemoryMap::IntervalTrend.base;
inline constexpr quint32 kRingLast = 0x3FFF00;
inline constexpr int kPage = 256;

// The page after page, wrapping from the last page to the first.
quint32 nextPage(quint32 page);

// Writes the logs into image (a full 4 MiB image) from page on: each header
// block opens a page of its own, the data block opens a page with its mark
// and runs on; a word is not begun in the last two bytes of a page, and a word
// that does not fit the rest of the page continues at the start of the next.
// The trailer follows the data in the same page when it fits, else opens the
// next page. Unused bytes of header pages are FF, of data pages 00.
// Returns the first page after the logs.
quint32 writeLogs(QByteArray &image, quint32 page, const QList<Log> &logs);

} // namespace IntervalEncoder
