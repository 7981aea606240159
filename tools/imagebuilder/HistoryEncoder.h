#pragma once
// Encodes 512-byte calibration/bump-test history blocks of the memory image
// from a plain description, following the block layout byte by byte:
// header A (identity, gas entries, end byte, date, lunch-break byte,
// interval), header B (alarm-level entries, optional H2 channel and text
// entries), two spare bytes, then 8-byte history entries ended by 0xFF.
// Unwritten bytes stay 0xFF, as in erased flash.

#include "ImageBuilder.h"
#include "shared/MemoryMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace HistoryEncoder {

constexpr int kBlockSize = 512;
constexpr qint64 kAreaStart = MemoryMap::History.base;
constexpr qint64 kAreaEnd = 0x9FFFF;
constexpr int kBlockCount = 256;

// Gas entry codes: 2..7 (sets calibration), 34..39, 50..55, 66..71 (sets bump).
struct GasDef {
    int code = 2;
    QByteArray name;   // up to 10 bytes, padded with blanks
    quint16 full = 0;  // value code
    quint16 fullL = 0; // value code, second range
    quint16 desit = 1; // step count
    quint16 desitL = 1;
    quint8 pointUnit = 0x20; // low nibble decimals, high nibble unit
    quint8 pointUnitL = 0x20;
    quint16 ratio = 0xFEFE;
    quint8 pos = 0;
};

// Alarm-level entry: code 18..23 or 82..87, six value codes, a flag byte.
struct LevelDef {
    int code = 18;
    std::array<quint16, 6> levels{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    quint8 flag = 0;
};

struct H2Def {
    quint16 full = 0;  // step count
    quint16 desit = 1; // step count
    quint8 pointUnit = 0x20;
};

// History entry: code 0xA0..A6 / 0xC0..C6 calibration, 0xB0..B5 / 0xD0..D5 bump.
struct EntryDef {
    quint8 code = 0xA0;
    quint16 before = 0; // value code
    quint16 after = 0;  // value code
    quint8 judge = 0;
    quint8 sign = 0; // non-zero: the first reading is negative
    quint8 lifeWarning = 0xFF;
};

struct BlockDef {
    quint16 logNo = 1;
    QByteArray userId;    // 16 bytes, padded with blanks
    QByteArray stationId; // 16 bytes
    QByteArray serialNo;  // 20 bytes
    QList<GasDef> gases;
    quint8 endByte = 9;
    QDateTime date;                               // written as year-2000, month, day, h, m, s
    std::optional<std::array<quint8, 6>> rawDate; // overrides date when set
    quint8 lunchBreak = 0;
    quint16 interval = 0;
    bool headerB = true;
    std::optional<quint16> headerBLogNo; // defaults to logNo
    QList<LevelDef> levels;
    std::optional<H2Def> h2;
    std::optional<QByteArray> text; // 20 bytes, padded with blanks
    QList<EntryDef> entries;
    bool endMark = true; // 0xFF after the last entry (if room)
};

// The 512-byte block.
QByteArray encodeBlock(const BlockDef &def);
// Header A pieces that other block kinds share: a 24-byte gas entry, a text
// field padded with blanks, a big-endian 16-bit number, a 6-byte date.
void putGasEntry(QByteArray &block, int at, const GasDef &gas);
void putText(QByteArray &block, int at, const QByteArray &text, int length);
void putU16(QByteArray &block, int at, quint16 value);
void putDate(QByteArray &block, int at, const QDateTime &date);
// Places a block at unit k of the history area.
bool putBlock(imagebuilder::ImageBuilder &image, int k, const QByteArray &block);
// Offset of the first history entry in an encoded block.
int firstEntryOffset(const BlockDef &def);
// The image offset of block k of the history area.
constexpr qint64 blockOffset(int k)
{
    return kAreaStart + qint64(k) * kBlockSize;
}

} // namespace HistoryEncoder
