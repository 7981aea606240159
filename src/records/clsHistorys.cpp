#include "records/clsHistorys.h"

#include "records/MarkedBlockScan.h"
#include "shared/CommLog.h"
#include "shared/modBinaryDump.h"

namespace {
constexpr quint8 kEndOfEntries = 0xFF;
constexpr int kSpareBytesAfterHeaderB = 2;
} // namespace

QString clsHistorys::BlockKey(qint64 offset)
{
    return MarkedBlocks::blockKey(offset);
}

bool clsHistorys::ReadBinaryLog(const QString &path)
{
    return MarkedBlocks::scan(
        *this, path, kAreaStart, kAreaEnd, kBlockSize,
        [](clsHistory &item, const QByteArray &block, const QString &key) {
            int position = 0;
            item.ClearDatas();
            if (!item.SetHeaderA(block, position))
                item.ClearDatas();
            if (!modBinaryDump::FindRecordMark(block, position))
                return;
            if (!item.SetHeaderB(block, position))
                item.ClearDatas();
            position += kSpareBytesAfterHeaderB;

            // Entries follow until an end byte or the end of the block. One that
            // would run past the block is refused whole: the item keeps the
            // entries before it and is marked, and the scan goes on.
            while (position < kBlockSize && quint8(block[position]) != kEndOfEntries) {
                if (!item.SetData(block, position)) {
                    item.setError(true);
                    CommLog::Write(QStringLiteral("History block %1: entry at %2 runs past the block end.")
                                       .arg(key)
                                       .arg(position));
                    break;
                }
            }
        });
}
