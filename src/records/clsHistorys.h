#pragma once
// The history records of one memory image: ReadBinaryLog scans the history
// area (256 blocks of 512 bytes from 0x80000) and adds one parsed clsHistory
// per used block, keyed by the block's image offset in decimal + " L".

#include "records/LogCollection.h"
#include "records/clsHistory.h"
#include "shared/MemoryMap.h"

#include <QString>

class clsHistorys : public LogCollection<clsHistory> {
public:
    static constexpr qint64 kAreaStart = MemoryMap::History.base;
    static constexpr qint64 kAreaEnd = 0x9FFFF;
    static constexpr int kBlockSize = clsHistory::kBlockSize;

    clsHistorys() : LogCollection<clsHistory>(LogCollectionPolicy{}) {}

    // The key of the block at an image offset.
    static QString BlockKey(qint64 offset);

    // Scans the history area of the image file. False when the file cannot be
    // read; a block that cannot be parsed whole marks its own item (Error) and
    // the scan goes on with the next block.
    bool ReadBinaryLog(const QString &path);
};
