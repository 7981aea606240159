#include "records/clsHistorys.h"

#include "records/HistoryShim.h"
#include "shared/CommLog.h"

#include <QFile>

namespace {
constexpr quint8 kMark = 0xEE;
constexpr quint8 kEndOfEntries = 0xFF;
constexpr int kSpareBytesAfterHeaderB = 2;

QByteArray readBlock(QFile &file, qint64 offset, int count)
{
    // Bytes beyond the end of the file read as 0, like an unwritten tail.
    QByteArray block(count, '\0');
    if (file.seek(offset)) {
        const QByteArray got = file.read(count);
        block.replace(0, got.size(), got);
    }
    return block;
}
} // namespace

QString clsHistorys::BlockKey(qint64 offset)
{
    return QString::number(offset) + QStringLiteral(" L");
}

bool clsHistorys::ReadBinaryLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    for (qint64 offset = kAreaStart; offset <= kAreaEnd; offset += kBlockSize) {
        const QByteArray block = readBlock(file, offset, kBlockSize);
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
        if (!historyshim::FindRecordMark(block, position))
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
