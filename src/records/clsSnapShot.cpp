/*
 * Decodes one snapshot of the memory image into a header, a gas table and row 0. SetHeaderA must
 * come first: it fills the gas table whose enabled flags, steps and full scales SetData needs to
 * find and scale the entries. Each returns false when its part of the block cannot be read.
 */
#include "records/clsSnapShot.h"

#include "model/clsInstrument.h"
#include "records/LogBlockHeader.h"
#include "records/LogHead.h"
#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modMainValues.h"

#include <QStringList>

namespace {

// ---- Layout of a snapshot block (offsets in bytes) --------------------------

namespace Data {
constexpr int EntrySize = 6; // value code, status byte, three spare bytes
constexpr int Status = 2;
constexpr int TemperatureSize = 2;
// After the entries: sign mask, temperature, flag byte, and one byte that must
// still lie in the block.
constexpr int TrailerSize = 1 + TemperatureSize + 1 + 1;
constexpr int StatusMinusStep = 0x40; // the second value is the reading less one step
// One above the largest status byte, so adding it keeps the status recoverable: status 5 becomes
// 261 when flagged.
constexpr float FlaggedEvent = 256.0f;
} // namespace Data

// The temperature channel that every snapshot carries in slot 6.
const QString kTemperatureName = QStringLiteral("Temperature");
constexpr float kTemperatureFull = 70.0f;
constexpr float kTemperatureStep = 0.1f;

} // namespace

clsSnapShot::clsSnapShot() : SnapRecordBase(Flavour::Snapshot)
{
    ClearDatas();
}

qint16 clsSnapShot::LunchBreak(int row) const
{
    const SnapRow *r = rowAt(row);
    return r ? qint16(r->LunchBreak) : 0;
}

// All three conditions are tested before the write, so a bad row, a bad gas or an unconvertible
// value changes nothing.
bool clsSnapShot::setGasEvent(int gas, int row, const QVariant &value)
{
    SnapRow *r = rowAt(row);
    const auto v = RecordVariant::toSingle(value);
    if (!r || !gasInRange(gas) || !v)
        return false;
    r->GasEvent[size_t(gas)] = *v;
    return true;
}

bool clsSnapShot::SetHeaderA(const QByteArray &b, int &position)
{
    if (!LogBlockHeader::readHeaderA(
            b, position,
            {m_logNo, m_userId, m_stationId, m_serialNo, m_sampling, m_dates, m_lunchBreak, m_interval},
            m_gas, LogBlockHeader::kSnapshotStyle))
        return false;

    // Day and time come from the header's date: the 5th at 14:07:09 gives "ss05140709_" followed
    // by the serial number.
    const QDateTime when = m_dates.toDateTime();
    m_names =
        QStringLiteral("ss") + when.toString(QStringLiteral("ddHHmmss")) + QLatin1Char('_') + m_serialNo;
    // The month folder always uses "/", whatever the locale's date separator.
    m_folderId = when.toString(QStringLiteral("MM/yy"));
    m_last = OaDate::now();

    // No header entry describes this channel, so its fixed values are set here, the same for both
    // ranges.
    SnapGasRecord &t = m_gas[kTemperatureSlot];
    t.Name = kTemperatureName;
    t.Point = t.Point_l = 1;
    t.Unit = t.Unit_l = modGasCommon::kTemperatureUnit;
    t.Full = t.Full_l = kTemperatureFull;
    t.Desit = t.Desit_l = kTemperatureStep;
    t.Enable = true;
    return true;
}

bool clsSnapShot::SetData(const QByteArray &b, int &position, int)
{
    // Only enabled gases have an entry, packed in slot order. Temperature is enabled too but has
    // no entry, so the loop stops before its slot.
    BlockReader r(b);
    QList<int> enabled;
    for (int s = 0; s < kTemperatureSlot; ++s)
        if (m_gas[size_t(s)].Enable)
            enabled.append(s);
    // With two enabled gases the record takes 6 * 2 + 5 = 17 bytes.
    const int c = int(enabled.size());
    const int p = position;
    // The whole record must lie in the block before anything is taken from it.
    if (!r.has(p, Data::EntrySize * c + Data::TrailerSize))
        return false;

    SnapRow &row = m_rows[0];
    row.LoFlag = 0;
    // Bits here follow the entry order k, while LoFlag and the flag byte go by slot s. With slots
    // 1 and 4 enabled, mask bit 1 belongs to slot 4.
    const int signMask = r.u8(p + Data::EntrySize * c);
    for (int k = 0; k < c; ++k) {
        const int q = p + Data::EntrySize * k;
        const int s = enabled[k];
        const SnapGasRecord &g = m_gas[size_t(s)];
        qint32 count = 0;
        qint16 range = 0;
        qint16 sentinel = 0;
        modMain::DecodeWordValue(r.u8(q), r.u8(q + 1), count, range, sentinel);
        const int status = r.u8(q + Data::Status);
        // A sentinel keeps its bare code as the reading: no step, sign or range bit is applied.
        float reading = float(count);
        if (!sentinel) {
            const float step = range ? g.Desit_l : g.Desit;
            reading = float(count) * step;
            // Worked out before the sign is applied. A count of 50 with step 0.1 reads 5.0, and
            // the second value is 4.9 if the status bit is set, otherwise the full scale of the
            // range.
            row.MGasValue[size_t(s)] =
                (status & Data::StatusMinusStep) ? reading - step : (range ? g.Full_l : g.Full);
            if (signMask & (1 << k))
                reading = -reading;
            if (range)
                row.LoFlag = qint16(row.LoFlag + (1 << s));
        }
        row.GasValue[size_t(s)] = reading;
        row.GasEvent[size_t(s)] = float(status);
    }
    int at = p + Data::EntrySize * c + 1;
    // High byte first, as a signed word in tenths: FF F6 is -10, so -1.0 degrees.
    const qint16 tenths = qint16(quint16(r.u8(at) * 256 + r.u8(at + 1)));
    row.GasValue[kTemperatureSlot] = float(tenths) / 10.0f;
    row.GasEvent[kTemperatureSlot] = 0;
    at += Data::TemperatureSize;
    // Must follow the entry loop, which assigns GasEvent and would wipe the added mark.
    const int flags = r.u8(at);
    for (int i = 0; i < kTemperatureSlot; ++i)
        if (flags & (1 << i))
            row.GasEvent[size_t(i)] += Data::FlaggedEvent;
    at += 1;
    for (int s : enabled)
        m_gas[size_t(s)].LowerLimit = row.MGasValue[size_t(s)];
    // Moved only on success, to just past the trailer's last byte.
    position = at + 1;
    return true;
}
