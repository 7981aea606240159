#pragma once
// The snapshot records of one memory image: ReadBinaryLog scans the snapshot
// area (272 blocks of 256 bytes from 0x4F000) and adds one parsed clsSnapShot
// per used block, keyed by the block's image offset in decimal + " L". In
// debug mode it leaves a message for each instrument it meets first.

#include "records/LogCollection.h"
#include "records/clsSnapShot.h"
#include "shared/MemoryMap.h"

#include <QString>
#include <array>

class clsSnapShots : public LogCollection<clsSnapShot> {
public:
    static constexpr qint64 kAreaStart = MemoryMap::Snapshot.base;
    static constexpr qint64 kAreaEnd = 0x5FFFF;
    static constexpr int kBlockSize = clsSnapShot::kBlockSize;
    static constexpr int kKnownKeySlots = 100;
    static constexpr int kNewDataText = 2001;

    clsSnapShots() : LogCollection<clsSnapShot>(LogCollectionPolicy{}) {}

    // Forgets the instruments met, then removes every item.
    void Clear();

    static QString BlockKey(qint64 offset);
    // The 32-character instrument key: serial number to 12 characters,
    // station ID and user ID to 10 each.
    static QString MakeDataKey(const QString &serialNo, const QString &stationId, const QString &userId);

    // Scans the snapshot area of the image file. False when the file cannot
    // be read; a block whose record does not fit marks its own item (Error,
    // so it is not stored) and the scan goes on.
    bool ReadBinaryLog(const QString &path);

    const std::array<QString, kKnownKeySlots> &KnownKeys() const { return m_knownKeys; }

private:
    bool IsKnownKey(const QString &key) const;
    void AddKnownKey(const QString &key);

    std::array<QString, kKnownKeySlots> m_knownKeys;
};
