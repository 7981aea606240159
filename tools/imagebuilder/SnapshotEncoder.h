#pragma once
// Encodes 256-byte snapshot blocks of the memory image (snapshot area
// 0x4F000..0x5FFFF) from a plain description, following the block layout:
// header A (identity, gas entries, end code, date, mode byte, interval), two
// spare bytes, one 6-byte data entry per enabled gas, the sign mask, the
// temperature in tenths of a degree, the flag byte. Unwritten bytes stay 0xFF.
// The mode byte makes the block a snapshot (0, 1), a leak check (2 peak,
// 3 base) or a benzene-mode snapshot (4, 5); other values are not stored.

#include "HistoryEncoder.h"
#include "shared/MemoryMap.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

namespace SnapshotEncoder {

constexpr int kBlockSize = 256;
constexpr qint64 kAreaStart = MemoryMap::Snapshot.base;
constexpr qint64 kAreaEnd = 0x5FFFF;

using GasDef = HistoryEncoder::GasDef;

struct DataDef {
    quint16 reading = 0; // value code
    quint8 status = 0;
};

struct BlockDef {
    quint16 logNo = 1;
    QByteArray userId;    // 16 bytes
    QByteArray stationId; // 16 bytes
    QByteArray serialNo;  // 20 bytes
    QList<GasDef> gases;
    quint8 endByte = 9;
    QDateTime date;
    quint8 mode = 0;
    quint16 interval = 0;
    QList<DataDef> data; // one per enabled slot, ascending slot order
    quint8 signMask = 0;
    qint16 temperature = 250; // tenths of a degree
    quint8 flags = 0;
};

QByteArray encodeBlock(const BlockDef &def);
// Offset of the first data entry (70 + 24 n).
int dataOffset(const BlockDef &def);
constexpr qint64 blockOffset(int k)
{
    return kAreaStart + qint64(k) * kBlockSize;
}
// Places a block at unit k of the snapshot area.
bool putBlock(imagebuilder::ImageBuilder &image, int k, const QByteArray &block);

} // namespace SnapshotEncoder
