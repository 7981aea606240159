/*
 * Walks the snapshot area of a memory image and lets each item parse its own block, first the
 * header, then the data record. The same callback builds a key for the block's instrument and, in
 * debug mode, sets a message when that key is new.
 */
#include "records/clsSnapShots.h"

#include "records/MarkedBlockScan.h"
#include "shared/AppGlobals.h"
#include "shared/CommLog.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainTexts.h"

namespace {
constexpr int kSpareBytesAfterHeader = 2;
} // namespace

QString clsSnapShots::BlockKey(qint64 offset)
{
    return MarkedBlocks::blockKey(offset);
}

QString clsSnapShots::MakeDataKey(const QString &serialNo, const QString &stationId, const QString &userId)
{
    // Pads, then cuts: "AB" at width 10 grows to 11 characters and is cut to 10, and a longer text
    // loses its end.
    auto fit = [](const QString &t, int width) {
        return (t + QString(width - 1, QLatin1Char(' '))).left(width);
    };
    return fit(serialNo, 12) + fit(stationId, 10) + fit(userId, 10);
}

void clsSnapShots::Clear()
{
    m_knownKeys.fill(QString());
    LogCollection<clsSnapShot>::Clear();
}

bool clsSnapShots::IsKnownKey(const QString &key) const
{
    // Slots fill from the front, so an empty first slot means no key is known.
    if (m_knownKeys[0].isEmpty())
        return false;
    const QString wanted = key.trimmed();
    for (const QString &slot : m_knownKeys)
        if (!slot.isEmpty() && slot.trimmed() == wanted)
            return true;
    return false;
}

void clsSnapShots::AddKnownKey(const QString &key)
{
    // When all slots are taken the key is dropped, and its instrument goes on counting as new.
    for (QString &slot : m_knownKeys) {
        if (slot.isEmpty()) {
            slot = key;
            return;
        }
    }
}

bool clsSnapShots::ReadBinaryLog(const QString &path)
{
    return MarkedBlocks::scan(
        *this, path, kAreaStart, kAreaEnd, kBlockSize,
        [this](clsSnapShot &item, const QByteArray &block, const QString &key) {
            int position = 0;
            const bool header = item.SetHeaderA(block, position);
            // Steps over the bytes between header and data. After a failed header the position no
            // longer matters, because SetData is then not called.
            position += kSpareBytesAfterHeader;
            if (!header || !item.SetData(block, position)) {
                // Marked so that it is not stored; the next block is read as usual.
                item.setError(true);
                CommLog::Write(QStringLiteral("Snapshot block %1 runs past the block end.").arg(key));
            }
            const QString instrumentKey =
                MakeDataKey(item.GasBaseInfo(8).toString(), item.GasBaseInfo(7).toString(),
                            item.GasBaseInfo(6).toString());
            if (!IsKnownKey(instrumentKey) && AppGlobals::DebugMode) {
                setMessageString(modMain::LoadResText(kNewDataText, QStringLiteral("SnapShot")));
                AddKnownKey(instrumentKey);
            }
        });
}
