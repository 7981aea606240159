/*
 * Writes a history block into a 512-byte buffer prefilled with 0xFF, moving one offset through
 * header A, the optional header B, two spare bytes and the entries. The small put functions
 * overwrite fields in place, at offsets the caller gives. The length helpers compute separately
 * where the entries start, so they have to change together with the encoder.
 */
#include "HistoryEncoder.h"

namespace HistoryEncoder {

using imagebuilder::ImageBuilder;

void putU16(QByteArray &b, int at, quint16 v)
{
    b.replace(at, 2, ImageBuilder::word(v));
}

// The replacement must be exactly length bytes long, because a different size would shift every
// later field of the block.
void putText(QByteArray &b, int at, const QByteArray &text, int length)
{
    b.replace(at, length, ImageBuilder::fixedText(QString::fromLatin1(text), length));
}

void putGasEntry(QByteArray &b, int p, const GasDef &g)
{
    b[p] = char(g.code);
    putText(b, p + 1, g.name, 10);
    putU16(b, p + 11, g.full);
    putU16(b, p + 13, g.fullL);
    putU16(b, p + 15, g.desit);
    putU16(b, p + 17, g.desitL);
    b[p + 19] = char(g.pointUnit);
    b[p + 20] = char(g.pointUnitL);
    putU16(b, p + 21, g.ratio);
    b[p + 23] = char(g.pos);
}

void putDate(QByteArray &b, int p, const QDateTime &date)
{
    b.replace(p, 6, ImageBuilder::packedDate(date));
}

namespace {
int headerALength(const BlockDef &d)
{
    return 58 + 24 * int(d.gases.size()) + 1 + 6 + 1 + 2;
}
int headerBLength(const BlockDef &d)
{
    if (!d.headerB)
        return 0;
    return 4 + 14 * int(d.levels.size()) + (d.h2 ? 6 : 0) + (d.text ? 21 : 0);
}
} // namespace

// With one gas, one alarm level and no H2 or text entry: 92 bytes of header A, 18 of header B and
// 2 spare bytes give offset 112.
int firstEntryOffset(const BlockDef &def)
{
    return headerALength(def) + headerBLength(def) + 2;
}

QByteArray encodeBlock(const BlockDef &d)
{
    QByteArray b(kBlockSize, char(0xFF));
    b[0] = b[1] = char(0xEE);
    putU16(b, 2, d.logNo);
    b[4] = 0;
    putText(b, 5, d.userId, 16);
    putText(b, 21, d.stationId, 16);
    b[37] = 0;
    putText(b, 38, d.serialNo, 20);
    int p = 58;
    for (const GasDef &g : d.gases) {
        putGasEntry(b, p, g);
        p += 24;
    }
    b[p++] = char(d.endByte);
    // The raw bytes go in unconverted, so a block can carry a date that QDateTime could not hold.
    if (d.rawDate) {
        for (int i = 0; i < 6; ++i)
            b[p + i] = char((*d.rawDate)[size_t(i)]);
    } else {
        putDate(b, p, d.date);
    }
    p += 6;
    b[p++] = char(d.lunchBreak);
    putU16(b, p, d.interval);
    p += 2;

    if (d.headerB) {
        b[p] = b[p + 1] = char(0xEE);
        putU16(b, p + 2, d.headerBLogNo.value_or(d.logNo));
        p += 4;
        for (const LevelDef &l : d.levels) {
            b[p] = char(l.code);
            for (int k = 0; k < 6; ++k)
                putU16(b, p + 1 + 2 * k, l.levels[size_t(k)]);
            b[p + 13] = char(l.flag);
            p += 14;
        }
        if (d.h2) {
            b[p] = char(89);
            putU16(b, p + 1, d.h2->full);
            putU16(b, p + 3, d.h2->desit);
            b[p + 5] = char(d.h2->pointUnit);
            p += 6;
        }
        if (d.text) {
            b[p] = char(90);
            putText(b, p + 1, *d.text, 20);
            p += 21;
        }
    }
    // Two spare bytes the reader never looks at.
    b[p] = b[p + 1] = 0;
    p += 2;
    for (const EntryDef &e : d.entries) {
        // Entries that would start beyond the block are dropped. One that starts inside but does
        // not fit is cut: at offset 508 only its first 4 bytes are written.
        if (p >= kBlockSize)
            break;
        const QByteArray bytes = [&] {
            QByteArray x(8, 0);
            x[0] = char(e.code);
            putU16(x, 1, e.before);
            putU16(x, 3, e.after);
            x[5] = char(e.judge);
            x[6] = char(e.sign);
            x[7] = char(e.lifeWarning);
            return x;
        }();
        for (int i = 0; i < 8 && p + i < kBlockSize; ++i)
            b[p + i] = bytes[i];
        p += 8;
    }
    if (d.endMark && p < kBlockSize)
        b[p] = char(0xFF);
    return b;
}

bool putBlock(ImageBuilder &image, int k, const QByteArray &block)
{
    return image.put(imagebuilder::Area::History, k, 0, block);
}

} // namespace HistoryEncoder
