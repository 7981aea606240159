#pragma once
// The collection shared by the four event log kinds: the keyed list of items
// (one per used block of the kind's area of the memory image), the list of
// instrument keys already reported in debug mode, and the area scan.

#include "records/LogCollection.h"
#include "shared/AppGlobals.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainTexts.h"

#include <array>

// Where one event kind lives in the memory image and how a used block is told.
struct EventAreaLayout {
    MemoryMap::Area area;
    bool markedBlocks;    // used when bytes 0 and 1 are EE EE; else when they are not FF FF
    const char *kindName; // argument of text 2001
};

namespace EventAreas {
inline constexpr EventAreaLayout kPower{MemoryMap::PowerEvent, false, "Power Events"};
inline constexpr EventAreaLayout kSetting{MemoryMap::SettingEvent, false, "Setting Events"};
inline constexpr EventAreaLayout kAlarm{MemoryMap::AlarmEvent, true, "Alarm Events"};
inline constexpr EventAreaLayout kTrouble{MemoryMap::TroubleEvent, true, "Trouble Events"};
} // namespace EventAreas

// Text shown in debug mode for the first block of each instrument.
inline constexpr int kNewDataText = 2001;

template <class Item>
class EventLogCollection : public LogCollection<Item> {
public:
    static constexpr int kKnownKeySlots = 100;

    explicit EventLogCollection(const EventAreaLayout &layout) : m_layout(layout) {}

    // Forgets the reported instruments, then removes every item.
    void Clear()
    {
        m_knownKeys.fill(QString());
        LogCollection<Item>::Clear();
    }

    // Scans the kind's area of the image file: one item per used block, keyed
    // " L" and the block's offset, parsed by the item. True when the whole
    // area was scanned; false when the image is missing or short (it is never
    // created or changed here) or a block cannot be taken, with the reason in ScanError(). The items added so
    // far stay either way.
    bool ReadBinaryLog(const QString &path)
    {
        m_scanError.clear();
        ImageFile image;
        QString openError;
        if (!image.open(path, &openError))
            return scanFailed(openError);
        for (qint32 offset = m_layout.area.base; offset < m_layout.area.end();
             offset += m_layout.area.unitSize) {
            const QByteArray block = modBinaryDump::ReadBytes(image, offset, m_layout.area.unitSize);
            if (!isUsed(block))
                continue;
            const QString key = QStringLiteral(" L") + QString::number(offset);
            Item *item = this->Item(key);
            if (!item) {
                item = this->Add(key, 0);
                item->setInstrument(this->Instruments());
            }
            QString why;
            if (!parseBlock(*item, block, why))
                return scanFailed(
                    QStringLiteral("The block at offset %1 cannot be taken: %2").arg(offset).arg(why));
            const QString instrumentKey =
                MakeDataKey(item->GasBaseInfo(8).toString(), item->GasBaseInfo(7).toString(),
                            item->GasBaseInfo(6).toString());
            if (!IsKnownKey(instrumentKey) && AppGlobals::DebugMode) {
                this->setMessageString(
                    modMain::LoadResText(kNewDataText, QString::fromLatin1(m_layout.kindName)));
                AddKnownKey(instrumentKey);
            }
        }
        return true;
    }

    // Why the last scan stopped; empty after a complete scan.
    QString ScanError() const { return m_scanError; }

    // The 32-character instrument key: serial number to 12 characters,
    // station ID and user ID to 10 each.
    static QString MakeDataKey(const QString &serialNo, const QString &stationId, const QString &userId)
    {
        auto fit = [](const QString &t, int width) {
            return (t + QString(width - 1, QLatin1Char(' '))).left(width);
        };
        return fit(serialNo, 12) + fit(stationId, 10) + fit(userId, 10);
    }

    const std::array<QString, kKnownKeySlots> &KnownKeys() const { return m_knownKeys; }

protected:
    // Parses one used block into its item; false with a reason when the block
    // cannot be taken.
    virtual bool parseBlock(Item &item, const QByteArray &block, QString &why) = 0;

private:
    bool isUsed(const QByteArray &block) const
    {
        const auto b0 = static_cast<quint8>(block[0]);
        const auto b1 = static_cast<quint8>(block[1]);
        return m_layout.markedBlocks ? (b0 == 0xEE && b1 == 0xEE) : !(b0 == 0xFF && b1 == 0xFF);
    }

    bool IsKnownKey(const QString &key) const
    {
        if (m_knownKeys[0].isEmpty())
            return false;
        const QString wanted = key.trimmed();
        for (const QString &slot : m_knownKeys) {
            if (!slot.isEmpty() && slot.trimmed() == wanted)
                return true;
        }
        return false;
    }

    void AddKnownKey(const QString &key)
    {
        for (QString &slot : m_knownKeys) {
            if (slot.isEmpty()) {
                slot = key;
                return;
            }
        }
        // All slots taken: the key is dropped, so the text is shown again.
    }

    bool scanFailed(const QString &why)
    {
        m_scanError = why;
        return false;
    }

    EventAreaLayout m_layout;
    std::array<QString, kKnownKeySlots> m_knownKeys;
    QString m_scanError;
};
