/*
 * Keeps an event item's values in memory and gives access to them, while the database side of the
 * class works on the same members. The fields are filled by a header A parse, by the setters or by
 * a reload, and clearHeaderAndGases puts most of them back to no-data marks. The variant accessors
 * choose a field by kind number, and the item's own kind decides which fields exist for it.
 * Setters convert first and then go through store, storeWhenNumeric or storeWhenDate, which differ
 * in whether a value that does not convert is an error or is ignored.
 */
#include "records/clsEventLog.h"

#include "model/clsInstrument.h"
#include "records/LogBlockHeader.h"
#include "records/RecordVariant.h"
#include "records/TrendRecordParts.h"
#include "records/TrendStoreParts.h"
#include "records/TrendVariant.h"
#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainValues.h"

#include <QFileInfo>

#include <cmath>

namespace RV = RecordVariant;

namespace {

// Number of the slots that header A entries can name (codes x2 to x7).
constexpr int kParsedSlots = 6;

} // namespace

EventGasRecord::EventGasRecord()
{
    Full = Desit = Avr = Max = Min = Warning = Alarm = TWA = STEL = 0;
    Ratio = Full_l = Desit_l = AlarmH = LowerLimit = 0;
    MaxDate = MinDate = OaDate(0.0);
}

// gasSlots must be at least 8 for alarm and trouble items and 6 for the others: reachedSlots, the
// clearing and the store index m_gases by those fixed counts without looking at its size.
clsEventLog::clsEventLog(Kind kind, int gasSlots, int rowUpperBound)
    : m_kind(kind), m_rowUpperBound(rowUpperBound), m_gases(std::size_t(gasSlots))
{
}

clsEventLog::~clsEventLog() = default;

int clsEventLog::reachedSlots() const
{
    return (m_kind == Kind::Alarm || m_kind == Kind::Trouble) ? 8 : 6;
}

// These numbers are stored in Log_head.Types and are part of the search for an item's log, so a
// changed number would no longer find the logs stored under the old one.
int clsEventLog::LogType() const
{
    switch (m_kind) {
    case Kind::Alarm:
        return 5;
    case Kind::Trouble:
        return 6;
    case Kind::Power:
        return 7;
    case Kind::Setting:
        return 14;
    }
    return 0;
}

QString clsEventLog::LogName() const
{
    switch (m_kind) {
    case Kind::Alarm:
        return QStringLiteral("Alarm Events");
    case Kind::Trouble:
        return QStringLiteral("Trouble Events");
    case Kind::Power:
        return QStringLiteral("Power Events");
    case Kind::Setting:
        return QStringLiteral("Setting Events");
    }
    return {};
}

// The bound here is the real table size, not reachedSlots, so a slot that the variant accessors
// hide can still be read if the table has it.
const EventGasRecord *clsEventLog::GasRecord(int slot) const
{
    if (slot < 0 || slot >= int(m_gases.size()))
        return nullptr;
    return &m_gases[std::size_t(slot)];
}

// Leaves LogNo, the key, the model name, the instrument and the error flag alone. Of the gas
// records only the first six are reset, and in those Port, LoFlag, Pos and LowerLimit keep their
// values.
void clsEventLog::clearHeaderAndGases()
{
    m_seqNo = 0;
    m_rowCount = 0;
    m_header.Names.clear();
    m_header.Dates = OaDate::missing();
    m_header.SerialNo = modMain::BlankToDashes(QString(), 2);
    m_header.StationID = modMain::BlankToDashes(QString(), 1);
    m_header.UserID = modMain::BlankToDashes(QString(), 0);
    m_header.FolderID.clear();
    m_header.Interval = 0;
    m_header.Sampling = 0;
    m_header.Dcount = 0;
    m_header.LunchBreak = 0;
    for (int s = 0; s < kParsedSlots; ++s) {
        EventGasRecord &g = m_gases[std::size_t(s)];
        g.Name.clear();
        g.Unit.clear();
        g.Full = g.Desit = g.Avr = g.Max = g.Min = TrendParts::kNoData;
        g.Warning = g.Alarm = g.STEL = g.TWA = g.Ratio = TrendParts::kNoData;
        g.Point = int(TrendParts::kNoData);
        g.MaxDate = g.MinDate = OaDate::missing();
        g.Enable = false;
        // A trouble item takes neither branch, so its AlarmH and its second-range fields keep what
        // they held.
        if (m_kind == Kind::Alarm) {
            g.Full_l = g.Desit_l = TrendParts::kNoData;
            g.Point_l = int(TrendParts::kNoData);
            g.Unit_l = QStringLiteral("-10000");
        } else if (m_kind == Kind::Power || m_kind == Kind::Setting) {
            g.AlarmH = TrendParts::kNoData;
        }
    }
}

qint16 clsEventLog::eventCode(quint8 eventByte)
{
    return modGasCommon::StatusIndex(eventByte);
}

// Only the upper end is bounded: with a bound of 100, 250 becomes 100, but -1 stays -1. Update
// takes any count of zero or less as "no events".
void clsEventLog::setRowCountBounded(int value)
{
    m_rowCount = value < m_rowUpperBound ? value : m_rowUpperBound;
}

QVariant clsEventLog::GasBaseInfo(int kind) const
{
    switch (kind) {
    case 0:
        return RV::fromText(m_header.Names);
    case 1:
        return RV::fromInt32(m_header.LogNo);
    case 2:
        return RV::fromDate(m_header.Dates);
    case 6:
        return RV::fromText(modMain::BlankToDashes(m_header.UserID, 0));
    case 7:
        return RV::fromText(modMain::BlankToDashes(m_header.StationID, 1));
    case 8:
        return RV::fromText(modMain::BlankToDashes(m_header.SerialNo, 2));
    case 9:
        return RV::fromText(m_header.FolderID);
    case 10:
        return RV::fromInt32(m_header.Interval);
    case 11:
        return RV::fromInt16(m_header.Sampling);
    case 12:
        return RV::fromInt32(m_header.Dcount);
    case 13:
        return RV::fromInt16(m_header.LunchBreak);
    default:
        return RV::null();
    }
}

namespace {

// Setter steps. "When numeric" (and "when a date"): a value that fails the
// test is ignored without notice. Without such a test, a value that does not
// convert is an error for the caller and the field keeps its value.
template <class Field, class Value>
bool store(Field &field, const std::optional<Value> &v)
{
    // An empty optional stands for a failed conversion; leaving before the assignment is what
    // keeps the old field value.
    if (!v)
        return false;
    field = Field(*v);
    return true;
}

// The caller converts before the numeric test is made, so v may be empty here without harm. A
// non-numeric value gives true and changes nothing; a numeric one whose conversion is empty gives
// false.
template <class Field, class Value>
bool storeWhenNumeric(Field &field, const QVariant &value, const std::optional<Value> &v)
{
    return !RV::isNumeric(value) || store(field, v);
}

bool storeWhenDate(OaDate &field, const QVariant &value)
{
    if (const auto d = RV::toDate(value))
        field = *d;
    // True even when nothing was stored, so that callers can return the result directly and a
    // non-date is not reported as an error.
    return true;
}

} // namespace

// LogNo is the only kind here that can fail on a non-numeric value, because it goes to store
// without the numeric test. Unknown kinds are accepted and ignored.
bool clsEventLog::setGasBaseInfo(int kind, const QVariant &value)
{
    switch (kind) {
    case 0:
        m_header.Names = RV::toText(value);
        return true;
    case 1:
        return store(m_header.LogNo, RV::toInt16(value));
    case 2:
        return storeWhenDate(m_header.Dates, value);
    case 6:
        m_header.UserID = modMain::BlankToDashes(RV::toText(value), 0);
        return true;
    case 7:
        m_header.StationID = modMain::BlankToDashes(RV::toText(value), 1);
        return true;
    case 8:
        m_header.SerialNo = modMain::BlankToDashes(RV::toText(value), 2);
        return true;
    case 9:
        m_header.FolderID = RV::toText(value);
        return true;
    case 10:
        return storeWhenNumeric(m_header.Interval, value, RV::toInt32(value));
    case 11:
        return storeWhenNumeric(m_header.Sampling, value, RV::toInt16(value));
    case 12:
        return storeWhenNumeric(m_header.Dcount, value, RV::toInt32(value));
    case 13:
        return storeWhenNumeric(m_header.LunchBreak, value, RV::toInt16(value));
    default:
        return true;
    }
}

// Works as a filter before TrendVariant::gasInfo: a break lets the kind through, a return hides
// it. The numbers are those of setGasListInfo, so 13 is AlarmH, 19 to 22 are Full_l, Desit_l,
// Point_l and Unit_l, 24 is Pos and 26 is LowerLimit.
QVariant clsEventLog::GasListInfo(int gas, int kind) const
{
    if (gas < 0 || gas >= reachedSlots())
        return RV::empty();
    const EventGasRecord &g = m_gases[std::size_t(gas)];
    // Event logs read the trend logs' fields, less those their blocks never
    // carry: the upper alarm level of alarm events, the A1H flag, and the
    // second-range fields outside alarm and trouble events.
    const bool levelsKept = m_kind == Kind::Alarm || m_kind == Kind::Trouble;
    switch (kind) {
    case 13:
        if (m_kind == Kind::Alarm)
            return RV::null();
        break;
    case 16:
        return RV::null();
    case 19:
    case 20:
    case 21:
    case 22:
    case 24:
    case 26:
        if (!levelsKept)
            return RV::null();
        break;
    default:
        break;
    }
    return TrendVariant::gasInfo(g, kind);
}

// A field this kind of item does not take is answered with true, just like a slot out of range, so
// a caller can offer the same values to all four kinds. False is left for a failed conversion.
bool clsEventLog::setGasListInfo(int gas, int kind, const QVariant &value)
{
    if (gas < 0 || gas >= reachedSlots())
        return true;
    EventGasRecord &g = m_gases[std::size_t(gas)];
    const bool alarm = m_kind == Kind::Alarm;
    const bool trouble = m_kind == Kind::Trouble;
    // Both conversions are made up front for all cases; an empty result matters only in a case
    // that passes it to a store helper.
    const auto single = RV::toSingle(value);
    const auto int16 = RV::toInt16(value);
    switch (kind) {
    case 0:
        g.Name = RV::toText(value);
        return true;
    case 1:
        return storeWhenNumeric(g.Full, value, single);
    case 2:
        return storeWhenNumeric(g.Desit, value, single);
    case 3:
        return storeWhenNumeric(g.Point, value, int16);
    case 4:
        g.Unit = RV::toText(value);
        return true;
    case 5:
        return storeWhenNumeric(g.Avr, value, single);
    case 6:
        return storeWhenNumeric(g.Max, value, single);
    case 7:
        return storeWhenNumeric(g.Min, value, single);
    case 8:
        return storeWhenDate(g.MaxDate, value);
    case 9:
        return storeWhenDate(g.MinDate, value);
    case 10:
        return store(g.Enable, RV::toYesNo(value));
    case 11:
        return storeWhenNumeric(g.Warning, value, single);
    case 12:
        return storeWhenNumeric(g.Alarm, value, single);
    case 13:
        if (alarm)
            return true;
        if (trouble) {
            // Read with "." as the decimal separator whatever the locale.
            bool ok = false;
            const float v = modMain::ParseDotDecimal(value, &ok);
            // Both tests must pass before AlarmH changes, and a failure of either is still
            // answered with true.
            if (RV::isNumeric(value) && ok)
                g.AlarmH = v;
            return true;
        }
        return storeWhenNumeric(g.AlarmH, value, single);
    case 14:
        return storeWhenNumeric(g.STEL, value, single);
    case 15:
        return storeWhenNumeric(g.TWA, value, single);
    case 17:
        // LoFlag and Ratio skip the numeric test that STEL and TWA have, so a text that does not
        // convert is an error here and not ignored.
        return store(g.LoFlag, int16);
    case 18:
        return store(g.Ratio, single);
    case 19:
        // For other kinds the left side is already true and store is not called. A trouble item
        // therefore lets kinds 19 to 22 be read but not set through this method.
        return !alarm || store(g.Full_l, single);
    case 20:
        return !alarm || store(g.Desit_l, single);
    case 21:
        return !alarm || store(g.Point_l, int16);
    case 22:
        if (alarm)
            g.Unit_l = RV::toText(value);
        return true;
    case 24:
        return !(alarm || trouble) || store(g.Pos, int16);
    case 26: {
        if (!alarm)
            return true;
        bool ok = false;
        const float v = modMain::ParseDotDecimal(value, &ok);
        if (ok)
            g.LowerLimit = v;
        // Unlike AlarmH of a trouble item, a LowerLimit that cannot be parsed is reported to the
        // caller.
        return ok;
    }
    default:
        return true;
    }
}

int clsEventLog::portToSlot(int channel) const
{
    return LogBlockHeader::portSlot(m_gases, channel);
}

bool clsEventLog::parseHeaderA(const QByteArray &bytes, int &p)
{
    // The braces fill the reader's field set by position, so their order must follow its
    // declaration; two swapped IDs would compile unnoticed. Dcount is not among the fields.
    return LogBlockHeader::readHeaderA(bytes, p,
                                       {m_header.LogNo, m_header.UserID, m_header.StationID,
                                        m_header.SerialNo, m_header.Sampling, m_header.Dates,
                                        m_header.LunchBreak, m_header.Interval},
                                       m_gases, LogBlockHeader::kEventStyle);
}
