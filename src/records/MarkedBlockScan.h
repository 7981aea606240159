#pragma once
// The walk of a log area made of fixed-size blocks, one log a block, each
// used block starting with the EE EE mark (calibration and bump-test
// histories, snapshots). Every marked block goes to the collection's item of
// the block's key ("<offset> L"); a new item is given the collection's
// instrument. The image is read, never created or changed; a missing or short
// image is refused whole (false, the reason in the communication log).

#include "shared/CommLog.h"
#include "shared/modBinaryDump.h"

#include <QByteArray>
#include <QString>

namespace MarkedBlocks {

inline constexpr quint8 kMark = 0xEE;

// The key of the log whose block starts at offset.
inline QString blockKey(qint64 offset)
{
    return QString::number(offset) + QStringLiteral(" L");
}

// parse(item, block, key) reads one marked block into its item.
template <class Collection, class Parse>
bool scan(Collection &logs, const QString &path, qint64 first, qint64 last, int blockSize, Parse parse)
{
    ImageFile image;
    QString error;
    if (!image.open(path, &error)) {
        CommLog::Write(error);
        return false;
    }
    for (qint64 offset = first; offset <= last; offset += blockSize) {
        const QByteArray block = modBinaryDump::ReadBytes(image, offset, blockSize);
        if (quint8(block[0]) != kMark || quint8(block[1]) != kMark)
            continue;
        const QString key = blockKey(offset);
        auto *item = logs.Item(key);
        if (!item) {
            item = logs.Add(key, 0);
            if (!item)
                continue;
            item->setInstrument(logs.Instruments());
        }
        parse(*item, block, key);
    }
    return true;
}

} // namespace MarkedBlocks
