#include "records/clsHistorys.h"

#include "shared/CommLog.h"
#include "shared/modBinaryDump.h"

namespace {
constexpr quint8 kMark = 0xEE;
constexpr quint8 kEndOfEntries = 0xFF;
constexpr int kSpareBytesAfterHeaderB = 2;
} // namespace

QString clsHistorys::BlockKey(qint64 offset)
{
    return QString::number(offset) + QStringLiteral(" L");
}

bool clsHistorys::ReadBinaryLog(const QString &path)
{
    // The image is read, never created or changed; a missing or short image
    // is refused whole.
    ImageFile image;
    QString error;
    if (!image.open(path, &error)) {
        CommLog::Write(error);
        return false;
    }

    for (qint64 offset = kAreaStart; offset <= kAreaEnd; offset += kBlockSize) {
        const QByteArray block = modBinaryDump::ReadBytes(image, offset, kBlockSize);
        if (quint8(block[0]) != kMark || quint8(block[1]) != kMark)
            continue;
        const QString key = BlockKey(offset);
        clsHistory *item = Item(key);
        if (!item) {
            item = Add(key, 0);
            if (!item)
                continue;
            item->setInstrument(Instruments());
        }

        int position = 0;
        item->ClearDatas();
        if (!item->SetHeaderA(block, position))
            item->ClearDatas();
        if (!modBinaryDump::FindRecordMark(block, position))
            continue;
        if (!item->SetHeaderB(block, position))
            item->ClearDatas();
        position += kSpareBytesAfterHeaderB;

        // Entries follow until an end byte or the end of the block. One that
        // would run past the block is refused whole: the item keeps the
        // entries before it and is marked, and the scan goes on.
        while (position < kBlockSize && quint8(block[position]) != kEndOfEntries) {
            if (!item->SetData(block, position)) {
                item->setError(true);
                CommLog::Write(QStringLiteral("History block %1: entry at %2 runs past the block end.")
                                   .arg(key)
                                   .arg(position));
                break;
            }
        }
    }
    return true;
}
