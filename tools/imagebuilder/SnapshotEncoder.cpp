/*
 * Encodes a snapshot description into a block of fixed size and places it in the snapshot area. A
 * running offset p moves through the gas table, header tail, data entries and closing fields;
 * where a part does not fit, encoding stops and the full-size block is returned with the rest
 * still FF.
 */
#include "SnapshotEncoder.h"

namespace SnapshotEncoder {

int dataOffset(const BlockDef &d)
{
    // 58 bytes before the gas table plus 12 after it: two gases give 118.
    return 70 + 24 * int(d.gases.size());
}

QByteArray encodeBlock(const BlockDef &d)
{
    QByteArray b(kBlockSize, char(0xFF));
    b[0] = b[1] = char(0xEE);
    HistoryEncoder::putU16(b, 2, d.logNo);
    b[4] = 0;
    HistoryEncoder::putText(b, 5, d.userId, 16);
    HistoryEncoder::putText(b, 21, d.stationId, 16);
    b[37] = 0;
    HistoryEncoder::putText(b, 38, d.serialNo, 20);
    int p = 58;
    for (const GasDef &g : d.gases) {
        if (p + 24 > kBlockSize)
            return b; // a gas table that overruns the block is written as far as it goes
        HistoryEncoder::putGasEntry(b, p, g);
        p += 24;
    }
    // End byte, date, mode, interval and two spare bytes make 12. Eight gases bring p to 250, so
    // the block then ends after its gas table.
    if (p + 12 > kBlockSize)
        return b;
    b[p++] = char(d.endByte);
    HistoryEncoder::putDate(b, p, d.date);
    p += 6;
    b[p++] = char(d.mode);
    HistoryEncoder::putU16(b, p, d.interval);
    p += 2;
    b[p] = b[p + 1] = 0;
    p += 2;
    for (const DataDef &e : d.data) {
        if (p + 6 > kBlockSize)
            return b;
        HistoryEncoder::putU16(b, p, e.reading);
        b[p + 2] = char(e.status);
        b[p + 3] = b[p + 4] = b[p + 5] = 0;
        p += 6;
    }
    if (p + 4 > kBlockSize)
        return b;
    b[p++] = char(d.signMask);
    // The cast keeps the two's complement pattern: -5 becomes 0xFFFB.
    HistoryEncoder::putU16(b, p, quint16(d.temperature));
    p += 2;
    b[p++] = char(d.flags);
    b[p] = 0; // the byte that must exist after the record
    return b;
}

bool putBlock(imagebuilder::ImageBuilder &image, int k, const QByteArray &block)
{
    return image.put(imagebuilder::Area::Snapshot, k, 0, block);
}

} // namespace SnapshotEncoder
