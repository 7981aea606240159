#include "records/clsHistory.h"

#include "shared/modBinaryDump.h"
#include "records/LogBlockHeader.h"
#include "shared/modMainValues.h"
#include "model/clsInstrument.h"
#include "records/LogHead.h"
#include "records/RowValue.h"
#include "records/TrendVariant.h"
#include "shared/LogDatabase.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/AppGlobals.h"
#include "shared/CommLog.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace RV = RecordVariant;

namespace {

// ---- Layout of a history block (offsets in bytes) ---------------------------

using namespace LogBlockHeader;

// Header B, from its mark.
namespace HeaderB {
constexpr int LogNo = 2;
constexpr int Levels = 4;
constexpr int LevelEntrySize = 14;
constexpr int H2Tag = 89;
constexpr int H2EntrySize = 6;
constexpr int H2Full = 1;        // step count
constexpr int H2Desit = 3;       // step count
constexpr int H2PointUnit = 5;
constexpr int TextTag = 90;
constexpr int TextLength = 20;
constexpr int TextEntrySize = 21;
constexpr int FailureSkip = 24;
} // namespace HeaderB
constexpr int kLevelCodeFirst[] = {18, 82};
constexpr int kLevelCount = 6;   // five alarm levels and the lower limit
constexpr int kA1HOffset = 13;

// History entry, from its code byte.
namespace HistEntry {
constexpr int Before = 1;
constexpr int After = 3;
constexpr int Judge = 5;
constexpr int Sign = 6;
constexpr int LifeWarning = 7;
constexpr int Size = 8;
} // namespace HistEntry
struct EntryGroup {
    int first;
    int count;
    int flag;
};
constexpr EntryGroup kHistoryEntryGroups[] = {
    {0xA0, 7, clsHistory::kCalibration},
    {0xC0, 7, clsHistory::kCalibration},
    {0xB0, 6, clsHistory::kBumpTest},
    {0xD0, 6, clsHistory::kBumpTest},
};

const QString kDashes16 = QString(16, QLatin1Char('-'));
const QString kDashes20 = QString(20, QLatin1Char('-'));
const OaDate kMissingDate = OaDate::missing();


int levelSlot(int code)
{
    for (int first : kLevelCodeFirst)
        if (code >= first && code < first + 6)
            return code - first;
    return -1;
}

const EntryGroup *historyEntryGroup(int code)
{
    for (const EntryGroup &g : kHistoryEntryGroups)
        if (code >= g.first && code < g.first + g.count)
            return &g;
    return nullptr;
}

float pow10f(int n) { return float(std::pow(10.0, n)); }

// A value code as a reading: the sentinel, or steps times the resolution.
float scaled(qint32 steps, qint16 sentinel, float resolution)
{
    return sentinel ? float(steps) : float(steps) * resolution;
}

} // namespace

// ---- Record -----------------------------------------------------------------

clsHistory::clsHistory()
{
    ClearDatas();
}

void clsHistory::ClearDatas()
{
    m_dbPath = AppGlobals::DatabasePath;
    m_instrument = nullptr;
    m_error = false;

    m_names.clear();
    m_dates = kMissingDate;
    m_serialNo = modMain::BlankToDashes(QStringLiteral(" "), 2);
    m_headerBText = modMain::BlankToDashes(QStringLiteral(" "), 2);
    m_stationId = modMain::BlankToDashes(QStringLiteral(" "), 1);
    m_userId = modMain::BlankToDashes(QStringLiteral(" "), 0);
    m_folderId.clear();
    m_interval = 0;
    m_kindFlag = 0;
    m_headDcount = 0;
    m_lunchBreak = 0;
    m_h2Full = 0;
    m_h2Desit = 0;
    m_h2Point = 0;
    m_h2Unit = QStringLiteral("0");

    for (int s = 0; s < kUsedSlots; ++s) {
        HistoryGasRecord &g = m_gas[size_t(s)];
        const qint16 pos = g.Pos;
        g = HistoryGasRecord{};
        g.Pos = pos;
        g.Full = g.Desit = kNoValue;
        g.Point = qint16(kNoValue);
        g.Avr = g.Max = g.Min = kNoValue;
        g.MaxDate = g.MinDate = kMissingDate;
        g.Warning = g.Alarm = g.AlarmH = g.STEL = g.TWA = kNoValue;
        g.Ratio = g.Full_l = g.Desit_l = kNoValue;
        g.Point_l = qint16(kNoValue);
        g.Unit_l = QStringLiteral("-10000");
        g.Port = qint16(kNoValue);
        g.LowerLimit = kNoValue;
    }

    // A large reload may have grown the table; the entries past the fixed
    // table belong to that reload only.
    m_entryCapacity = kFixedEntries;
    if (m_entries.size() > size_t(kFixedEntries))
        m_entries.resize(kFixedEntries);
    const size_t cleared = std::min(m_entries.size(), size_t(kParsedEntryLimit));
    for (size_t e = 0; e < cleared; ++e)
        clearEntry(m_entries[e]);
    if (!m_entries.empty())
        m_entries[0].Dates = OaDate(0.0);
    m_dcount = 0;
}

const clsHistory::Entry &clsHistory::unheldEntry(int e)
{
    // What an entry that was never written reads as: the parsed entries as
    // ClearDatas leaves them, the rest as built.
    static const Entry blank;
    static const Entry cleared = [] {
        Entry c;
        clearEntry(c);
        return c;
    }();
    return e < kParsedEntryLimit ? cleared : blank;
}

void clsHistory::clearEntry(Entry &entry)
{
    for (int s = 0; s < kUsedSlots; ++s) {
        HistoryCell &c = entry.cells[size_t(s)];
        c.RealSeqNo = -1;
        c.Before = c.After = kNoValue;
        c.Judge = qint16(kNoValue);
        c.LoFlag = 0;
        c.LifeWarning = qint16(kNoValue);
        c.gasName.clear();
        c.GasCode = qint16(kNoValue);
    }
}

const clsHistory::Entry &clsHistory::tableEntry(int e) const
{
    return size_t(e) < m_entries.size() ? m_entries[size_t(e)] : unheldEntry(e);
}

clsHistory::Entry &clsHistory::tableEntryForWrite(int e)
{
    while (m_entries.size() <= size_t(e))
        m_entries.push_back(unheldEntry(int(m_entries.size())));
    return m_entries[size_t(e)];
}

void clsHistory::AddHistory(int gas, OaDate date, float before, float after, const QString &name)
{
    if (m_dcount >= kParsedEntryLimit)
        return;
    if (gas < 0 || gas >= kGasSlots)
        return;
    int target = -1;
    for (int i = 0; i < m_dcount; ++i)
        if (tableEntry(i).Dates == date)
            target = i;
    if (target < 0) {
        target = m_dcount;
        tableEntryForWrite(target).Dates = date;
        ++m_dcount;
    }
    HistoryCell &c = tableEntryForWrite(target).cells[size_t(gas)];
    c.Before = before;
    c.After = after;
    c.gasName = name;
}

QVariant clsHistory::GasBaseInfo(int kind) const
{
    switch (kind) {
    case 0: return RV::fromText(m_names);
    case 1: return RV::fromInt32(m_logNo);
    case 2: return RV::fromDate(m_dates);
    case 6: return RV::fromText(modMain::BlankToDashes(m_userId, 0));
    case 7: return RV::fromText(modMain::BlankToDashes(m_stationId, 1));
    case 8: return RV::fromText(modMain::BlankToDashes(m_serialNo, 2));
    case 9: return RV::fromText(m_folderId);
    case 10: return RV::fromInt32(m_interval);
    case 11: return RV::fromInt16(m_kindFlag);
    case 12: return RV::fromInt32(m_headDcount);
    case 13: return RV::fromInt16(m_lunchBreak);
    case 14: return RV::fromSingle(m_h2Full);
    case 15: return RV::fromSingle(m_h2Desit);
    case 16: return RV::fromInt16(m_h2Point);
    case 17: return RV::fromText(m_h2Unit);
    case 18: return RV::fromText(modMain::BlankToDashes(m_headerBText, 2));
    default: return RV::null();
    }
}

bool clsHistory::setGasBaseInfo(int kind, const QVariant &value)
{
    const bool numeric = RV::isNumeric(value);
    switch (kind) {
    case 0: m_names = RV::toText(value); return true;
    case 9: m_folderId = RV::toText(value); return true;
    case 1: {
        qint16 v = 0;
        if (!RV::assignInt16(v, value, false))
            return false;
        m_logNo = v;
        return true;
    }
    case 2: return RV::assignDate(m_dates, value);
    case 6: m_userId = modMain::BlankToDashes(RV::toText(value), 0); return true;
    case 7: m_stationId = modMain::BlankToDashes(RV::toText(value), 1); return true;
    case 8: m_serialNo = modMain::BlankToDashes(RV::toText(value), 2); return true;
    case 18: m_headerBText = modMain::BlankToDashes(RV::toText(value), 2); return true;
    case 10:
    case 12: {
        if (!numeric)
            return true;
        const auto v = RV::toInt32(value);
        if (!v)
            return false;
        (kind == 10 ? m_interval : m_headDcount) = *v;
        return true;
    }
    case 11: return RV::assignInt16(m_kindFlag, value, true);
    case 16: return RV::assignInt16(m_h2Point, value, true);
    case 13: {
        float f = 0;
        if (!RV::assignDotDecimal(f, value, true))
            return false;
        return !numeric || RV::assignInt16(m_lunchBreak, QVariant(double(f)), false);
    }
    case 14: return RV::assignSingle(m_h2Full, value, true);
    case 15: return RV::assignSingle(m_h2Desit, value, true);
    case 17:
        if (numeric)
            m_h2Unit = RV::toText(value);
        return true;
    default:
        return true;
    }
}

QVariant clsHistory::GasListInfo(int gas, int kind) const
{
    if (gas < 0 || gas >= kUsedSlots)
        return RV::empty();
    // The history record holds no kind above Pos (24).
    if (kind > 24)
        return RV::null();
    return TrendVariant::gasInfo(m_gas[size_t(gas)], kind);
}

bool clsHistory::setGasListInfo(int gas, int kind, const QVariant &value)
{
    if (gas < 0 || gas >= kUsedSlots)
        return true;
    HistoryGasRecord &g = m_gas[size_t(gas)];
    switch (kind) {
    case 0: g.Name = RV::toText(value); return true;
    case 4: g.Unit = RV::toText(value); return true;
    case 22: g.Unit_l = RV::toText(value); return true;
    case 1: return RV::assignSingle(g.Full, value, true);
    case 2: return RV::assignSingle(g.Desit, value, true);
    case 3:
        // Through 32 bits first, as the record's own conversion goes.
        if (RV::isNumeric(value) && !RV::toInt32(value))
            return false;
        return RV::assignInt16(g.Point, value, true);
    case 5: return RV::assignDotDecimal(g.Avr, value, true);
    case 6: return RV::assignDotDecimal(g.Max, value, true);
    case 7: return RV::assignDotDecimal(g.Min, value, true);
    case 11: return RV::assignDotDecimal(g.Warning, value, true);
    case 12: return RV::assignDotDecimal(g.Alarm, value, true);
    case 13: return RV::assignDotDecimal(g.AlarmH, value, true);
    case 14: return RV::assignDotDecimal(g.STEL, value, true);
    case 15: return RV::assignDotDecimal(g.TWA, value, true);
    case 8: return RV::assignDate(g.MaxDate, value);
    case 9: return RV::assignDate(g.MinDate, value);
    case 10: return RV::assignYesNo(g.Enable, value);
    case 16: return RV::assignYesNo(g.A1H, value);
    case 17: return RV::assignInt16(g.LoFlag, value, false);
    case 21: return RV::assignInt16(g.Point_l, value, false);
    case 24: return RV::assignInt16(g.Pos, value, false);
    case 18: return RV::assignSingle(g.Ratio, value, false);
    case 19: return RV::assignDotDecimal(g.Full_l, value, false);
    case 20: return RV::assignDotDecimal(g.Desit_l, value, false);
    default: return true;
    }
}

const HistoryCell *clsHistory::cellAt(int gas, int entry) const
{
    if (gas < 0 || gas >= kGasSlots || !entryInRange(entry))
        return nullptr;
    return &tableEntry(entry).cells[size_t(gas)];
}

HistoryCell *clsHistory::cellAt(int gas, int entry)
{
    if (gas < 0 || gas >= kGasSlots || !entryInRange(entry))
        return nullptr;
    return &tableEntryForWrite(entry).cells[size_t(gas)];
}

OaDate clsHistory::Dates(int entry) const
{
    return entryInRange(entry) ? tableEntry(entry).Dates : OaDate(0.0);
}

bool clsHistory::setDates(int entry, OaDate date)
{
    if (!entryInRange(entry))
        return false;
    tableEntryForWrite(entry).Dates = date;
    return true;
}

qint64 clsHistory::RealSeqNo(int entry) const
{
    return entryInRange(entry) ? tableEntry(entry).cells[0].RealSeqNo : -1;
}

// The cleared value of each field is what an index outside the table reads.
#define HISTORY_CELL_ACCESSORS(Getter, Setter, Type, Field, Fallback)                              \
    Type clsHistory::Getter(int gas, int entry) const                                             \
    {                                                                                              \
        const HistoryCell *c = cellAt(gas, entry);                                                 \
        return c ? Type(c->Field) : Type(Fallback);                                                \
    }                                                                                              \
    bool clsHistory::Setter(int gas, int entry, Type v)                                            \
    {                                                                                              \
        HistoryCell *c = cellAt(gas, entry);                                                       \
        if (!c)                                                                                    \
            return false;                                                                          \
        c->Field = v;                                                                              \
        return true;                                                                               \
    }

HISTORY_CELL_ACCESSORS(Before, setBefore, float, Before, kNoValue)
HISTORY_CELL_ACCESSORS(After, setAfter, float, After, kNoValue)
HISTORY_CELL_ACCESSORS(LifeWarning, setLifeWarning, qint16, LifeWarning, kNoValue)
HISTORY_CELL_ACCESSORS(Points, setPoints, qint16, Points, 0)
HISTORY_CELL_ACCESSORS(FullScale, setFullScale, float, FullScale, 0)
HISTORY_CELL_ACCESSORS(ratio, setratio, float, ratio, 0)
HISTORY_CELL_ACCESSORS(Digit, setDigit, float, Digit, 0)
HISTORY_CELL_ACCESSORS(LunchBreak, setLunchBreak, qint16, LunchBreak, 0)
HISTORY_CELL_ACCESSORS(Degit_l, setDegit_l, float, Degit_l, 0)
HISTORY_CELL_ACCESSORS(Point_l, setPoint_l, qint16, Point_l, 0)
HISTORY_CELL_ACCESSORS(FullScale_l, setFullScale_l, float, FullScale_l, 0)
HISTORY_CELL_ACCESSORS(LowerLimit, setLowerLimit, float, LowerLimit, 0)
#undef HISTORY_CELL_ACCESSORS

#define HISTORY_CELL_TEXT(Getter, Setter, Field)                                                   \
    QString clsHistory::Getter(int gas, int entry) const                                          \
    {                                                                                              \
        const HistoryCell *c = cellAt(gas, entry);                                                 \
        return c ? c->Field : QString();                                                           \
    }                                                                                              \
    bool clsHistory::Setter(int gas, int entry, const QString &v)                                  \
    {                                                                                              \
        HistoryCell *c = cellAt(gas, entry);                                                       \
        if (!c)                                                                                    \
            return false;                                                                          \
        c->Field = v;                                                                              \
        return true;                                                                               \
    }

HISTORY_CELL_TEXT(gasName, setgasName, gasName)
HISTORY_CELL_TEXT(unit, setunit, unit)
HISTORY_CELL_TEXT(unit_l, setunit_l, unit_l)
#undef HISTORY_CELL_TEXT

// Fields held as 16-bit integers but handed out and taken as singles: the
// setter rounds to the nearest integer, halves to the even neighbour.
#define HISTORY_CELL_ROUNDED(Getter, Setter, Field, Fallback)                                      \
    float clsHistory::Getter(int gas, int entry) const                                            \
    {                                                                                              \
        const HistoryCell *c = cellAt(gas, entry);                                                 \
        return c ? float(c->Field) : float(Fallback);                                              \
    }                                                                                              \
    bool clsHistory::Setter(int gas, int entry, float v)                                           \
    {                                                                                              \
        HistoryCell *c = cellAt(gas, entry);                                                       \
        const auto r = RV::toInt16(QVariant(double(v)));                                           \
        if (!c || !r)                                                                              \
            return false;                                                                          \
        c->Field = *r;                                                                             \
        return true;                                                                               \
    }

HISTORY_CELL_ROUNDED(Judge, setJudge, Judge, kNoValue)
HISTORY_CELL_ROUNDED(LoFlag, setLoFlag, LoFlag, 0)
HISTORY_CELL_ROUNDED(GasCode, setGasCode, GasCode, kNoValue)
#undef HISTORY_CELL_ROUNDED

void clsHistory::SetSerialLog(const QString &text) const
{
    QFile f(CommLog::Path());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(text.toUtf8());
    f.write("\r\n");
}

// ---- Block parser -----------------------------------------------------------

void clsHistory::PointUnit(int code, qint16 &decimals, QString &unit)
{
    LogBlockHeader::pointUnit(code, decimals, unit);
}

int clsHistory::Port2Ch(int channel) const
{
    return LogBlockHeader::portSlot(m_gas, channel);
}

bool clsHistory::SetHeaderA(const QByteArray &b, int &position)
{
    auto fail = [&]() {
        position += HeaderA::FailureSkip;
        return false;
    };
    const int base = position;
    if (!readIdentity(b, base, m_logNo, m_userId, m_stationId, m_serialNo))
        return fail();
    position = base + HeaderA::GasEntries;

    while (has(b, position, 1)) {
        int flag = -1;
        const int slot = LogBlockHeader::gasEntrySlot(u8(b, position), flag);
        if (slot < 0)
            break;
        // The entry must lie whole in the block before it is taken.
        if (!has(b, position, LogBlockHeader::kGasEntrySize))
            return fail();
        if (flag >= 0)
            m_kindFlag = qint16(flag);
        LogBlockHeader::readGasEntry(b, position, m_gas[size_t(slot)]);
        position += kGasEntrySize;
    }

    // The end byte (9 or anything that is no gas entry code), then the date,
    // the lunch-break byte and the interval.
    if (!has(b, position, 1))
        return fail();
    position += 1;
    if (!has(b, position, HeaderA::DateSize))
        return fail();
    m_dates = modBinaryDump::BytesToDate(b, position);
    position += HeaderA::DateSize;
    if (!has(b, position, 1))
        return fail();
    m_lunchBreak = qint16(u8(b, position));
    position += 1;
    if (!has(b, position, 2))
        return fail();
    m_interval = u16(b, position);
    position += 2;
    return true;
}

bool clsHistory::SetHeaderB(const QByteArray &b, int &position)
{
    auto fail = [&]() {
        position += HeaderB::FailureSkip;
        return false;
    };
    if (!has(b, position + HeaderB::LogNo, 2))
        return fail();
    if (u16(b, position + HeaderB::LogNo) != m_logNo)
        return fail();
    position += HeaderB::Levels;

    for (;;) {
        if (!has(b, position, 1))
            return fail();
        const int slot = levelSlot(u8(b, position));
        if (slot < 0)
            break;
        if (!has(b, position, HeaderB::LevelEntrySize))
            return fail();
        HistoryGasRecord &g = m_gas[size_t(slot)];
        float *levels[kLevelCount] = {&g.Warning, &g.Alarm, &g.AlarmH, &g.STEL, &g.TWA, &g.LowerLimit};
        for (int k = 0; k < kLevelCount; ++k) {
            const int at = position + 1 + 2 * k;
            qint32 steps = 0;
            qint16 range = 0;
            qint16 sentinel = 0;
            modMain::DecodeWordValue(quint8(b[at]), quint8(b[at + 1]), steps, range, sentinel);
            *levels[k] = scaled(steps, sentinel, range ? g.Desit_l : g.Desit);
            // The five alarm levels each own one bit of the slot's range mask.
            if (range && k < kLevelCount - 1)
                g.LoFlag = qint16(g.LoFlag | (1 << k));
        }
        g.A1H = u8(b, position + kA1HOffset) == 1;
        position += HeaderB::LevelEntrySize;
    }

    if (u8(b, position) == HeaderB::H2Tag) {
        if (!has(b, position, HeaderB::H2EntrySize))
            return fail();
        LogBlockHeader::pointUnit(u8(b, position + HeaderB::H2PointUnit), m_h2Point, m_h2Unit);
        m_h2Desit = float(u16(b, position + HeaderB::H2Desit)) / pow10f(m_h2Point);
        m_h2Full = float(u16(b, position + HeaderB::H2Full)) * m_h2Desit;
        HistoryGasRecord &g = m_gas[kH2Slot];
        g.Name = QStringLiteral("-H2");
        g.Point = g.Point_l = m_h2Point;
        g.Unit = g.Unit_l = m_h2Unit;
        g.Full = g.Full_l = m_h2Full;
        g.Desit = g.Desit_l = m_h2Desit;
        g.Enable = true;
        position += HeaderB::H2EntrySize;
    }
    if (!has(b, position, 1))
        return fail();
    if (u8(b, position) == HeaderB::TextTag) {
        if (!has(b, position, HeaderB::TextEntrySize))
            return fail();
        m_headerBText = modBinaryDump::BytesToText(b, position + 1, HeaderB::TextLength);
        position += HeaderB::TextEntrySize;
    }
    return true;
}

float clsHistory::readingValue(int slot, qint32 steps, qint16 range, qint16 sentinel) const
{
    if (sentinel)
        return float(steps);
    const HistoryGasRecord &g = m_gas[size_t(slot)];
    const float resolution = slot == kH2Slot ? m_h2Desit : (range ? g.Desit_l : g.Desit);
    return float(steps) * resolution;
}

bool clsHistory::SetData(const QByteArray &b, int &position)
{
    // Bytes 0 to 6 must lie in the block; the life-warning byte is optional.
    if (!has(b, position, HistEntry::LifeWarning))
        return false;
    const int p = position;
    const int code = u8(b, p);
    const EntryGroup *group = historyEntryGroup(code);
    if (!group) {
        // A code the instrument does not define: skip the entry whole.
        position += HistEntry::Size;
        return true;
    }
    const int slot = code - group->first;
    m_kindFlag = qint16(group->flag);
    const bool present = slot == kH2Slot ? m_h2Point != qint16(kNoValue)
                                         : m_gas[size_t(slot)].Point != qint16(kNoValue);
    if (present) {
        int target = m_dcount;
        if (m_dcount > 0 && tableEntry(m_dcount - 1).Dates == m_dates)
            target = m_dcount - 1;
        if (target >= kParsedEntryLimit) {
            position += HistEntry::Size;
            return true;
        }
        Entry &entry = tableEntryForWrite(target);
        entry.Dates = m_dates;
        HistoryCell &c = entry.cells[size_t(slot)];
        const HistoryGasRecord &g = m_gas[size_t(slot)];
        c.GasCode = qint16(code);
        c.LowerLimit = g.LowerLimit;

        qint32 steps = 0;
        qint16 range = 0;
        qint16 sentinel = 0;
        modMain::DecodeWordValue(quint8(b[p + HistEntry::Before]), quint8(b[p + HistEntry::Before + 1]), steps, range, sentinel);
        c.LoFlag = range ? 1 : 0;
        float before = readingValue(slot, steps, range, sentinel);
        // The sign byte belongs to a reading; a no-value code stays a no-value code.
        if (u8(b, p + HistEntry::Sign) != 0 && !sentinel)
            before = -before;
        c.Before = before;

        modMain::DecodeWordValue(quint8(b[p + HistEntry::After]), quint8(b[p + HistEntry::After + 1]), steps, range, sentinel);
        if (range)
            c.LoFlag = qint16(c.LoFlag + 2);
        c.After = readingValue(slot, steps, range, sentinel);
        c.gasName = g.Name;
        c.Judge = qint16(u8(b, p + HistEntry::Judge));
        if (m_kindFlag == kCalibration && has(b, p + HistEntry::LifeWarning, 1)) {
            const int life = u8(b, p + HistEntry::LifeWarning);
            if (life == 0 || life == 1)
                c.LifeWarning = qint16(life);
        }
        m_dcount = target + 1;
    }
    position += HistEntry::Size;
    return true;
}

// ---- Store ------------------------------------------------------------------

namespace {

const QString kCalibrationName = QStringLiteral("Calibration Histories");
const QString kBumpTestName = QStringLiteral("Bump Test");
const QString kStoredFolderId = QStringLiteral("-----");
// Blank counts with which the writers store and search a blank identifier.
constexpr int kUserIdBlanks = 0;
constexpr int kStationIdBlanks = 1;
constexpr int kSerialNoBlanks = 2;

int logTypeOf(int kindFlag) { return kindFlag != clsHistory::kCalibration ? LogTypes::BumpTest : LogTypes::Calibration; }
QString detailTableOf(int kindFlag) { return kindFlag != clsHistory::kCalibration ? QStringLiteral("Bump") : QStringLiteral("cHistory"); }

// The gas columns of the history's Log_head row, in the order of the insert.
const LogHeadColumns &historyHeadColumns()
{
    static const LogHeadColumns columns = [] {
        LogHeadColumns c;
        c.header = LogHeadColumns::commonHeader();
        c.header.append(LogHeadColumn::LogNo);
        c.gasGroups = clsHistory::kUsedSlots;
        c.gas = {LogGasColumn::Name,    LogGasColumn::Full,    LogGasColumn::Desit,   LogGasColumn::Enable,
                 LogGasColumn::Point,   LogGasColumn::Unit,    LogGasColumn::Max,     LogGasColumn::Avr,
                 LogGasColumn::Min,     LogGasColumn::MaxDate, LogGasColumn::MinDate, LogGasColumn::Warning,
                 LogGasColumn::Alarm,   LogGasColumn::STEL,    LogGasColumn::TWA,     LogGasColumn::Ratio,
                 LogGasColumn::LoFlag,  LogGasColumn::AlarmH,  LogGasColumn::Name10,  LogGasColumn::LowerLimit};
        return c;
    }();
    return columns;
}

// The column list of a detail insert (cHistory also has LifeWarning).
QString detailInsertSql(const QString &table, bool withLifeWarning, int &placeholders)
{
    QStringList cols = {QStringLiteral("SeqNo"),    QStringLiteral("RelNo"),      QStringLiteral("UserID"),
                        QStringLiteral("StationID"), QStringLiteral("SerialNo"),  QStringLiteral("WriteDates"),
                        QStringLiteral("Dates"),    QStringLiteral("LunchBreak")};
    for (int n = 1; n <= clsHistory::kUsedSlots; ++n) {
        const QString g = QStringLiteral("Gas%1").arg(n);
        for (const char *suffix : {"Name", "Full", "Desit", "Point", "Unit", "Enable", "Before", "After", "Judge",
                                   "Full_l", "Desit_l", "Point_l", "Unit_l", "LoFlag", "Range", "Ratio"})
            cols.append(g + QLatin1String(suffix));
        if (withLifeWarning)
            cols.append(g + QStringLiteral("LifeWarning"));
        cols.append(g + QStringLiteral("LowerLimit"));
    }
    placeholders = int(cols.size());
    QStringList marks;
    for (int i = 0; i < placeholders; ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

} // namespace

qint64 clsHistory::findLogHead(LogDatabase &db, bool &failed) const
{
    // The one row of this instrument, model and kind; the oldest when a
    // damaged file holds more than one.
    failed = false;
    DbRow row;
    bool found = false;
    if (!db.selectFirst(QStringLiteral("SELECT SeqNo FROM Log_head WHERE UserID = ? AND StationID = ? AND SerialNo = ? "
                                       "AND Model = ? AND Types = ? ORDER BY SeqNo"),
                        {DbValue::text(m_userId, kUserIdBlanks), DbValue::text(m_stationId, kStationIdBlanks),
                         DbValue::text(m_serialNo, kSerialNoBlanks), m_modelName, logTypeOf(m_kindFlag)},
                        row, found)) {
        failed = true;
        return 0;
    }
    return found ? row.value(QStringLiteral("SeqNo")).toLongLong() : -1;
}

bool clsHistory::HistoryUpdate()
{
    auto failure = [this](const QString &why) {
        m_error = true;
        CommLog::Write(QStringLiteral("History %1 not stored: %2").arg(m_key, why));
        return false;
    };
    if (m_dbPath.isEmpty() || !QFile::exists(m_dbPath))
        return failure(QStringLiteral("no database file"));
    LogDatabase db;
    if (!db.open(m_dbPath))
        return failure(db.lastError());

    bool lookupFailed = false;
    qint64 headSeqNo = findLogHead(db, lookupFailed);
    if (lookupFailed)
        return failure(db.lastError());

    // The header rewrite and the new test rows are stored whole or not at all.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return failure(db.lastError());
    if (headSeqNo < 0) {
        headSeqNo = LogHead::NextSeqNo(db);
        if (headSeqNo <= 0)
            return failure(db.lastError());
    } else if (!db.exec(QStringLiteral("DELETE FROM Log_head WHERE SeqNo = ? AND Model = ?"), {headSeqNo, m_modelName})) {
        return failure(db.lastError());
    }

    LogHeadRecord head;
    head.SeqNo = headSeqNo;
    head.Names = m_kindFlag == kCalibration ? kCalibrationName : kBumpTestName;
    head.Dates = OaDate::now();
    head.LogNo = m_logNo;
    head.UserID = m_userId;
    head.StationID = m_stationId;
    head.SerialNo = m_serialNo;
    head.Types = logTypeOf(m_kindFlag);
    head.RomNum = m_instrument ? m_instrument->RomNumber() : 0;
    head.Interval = m_interval;
    head.Sampling = m_kindFlag;
    head.FolderID = kStoredFolderId;
    head.Dcount = m_headDcount;
    head.LunchBreak = m_lunchBreak;
    head.Model = m_modelName;
    // The columns the history row names are those of the slots' own fields.
    for (int s = 0; s < kUsedSlots; ++s) {
        head.Gas[size_t(s)] = m_gas[size_t(s)];
        head.Gas[size_t(s)].Name10 = m_gas[size_t(s)].Name;
    }
    QString error;
    if (!LogHead::Insert(db, head, historyHeadColumns(), &error))
        return failure(error);

    if (m_dcount > 0) {
        const QString table = detailTableOf(m_kindFlag);
        const bool withLife = m_kindFlag == kCalibration;
        int placeholders = 0;
        const QString insertSql = detailInsertSql(table, withLife, placeholders);
        const QString existsSql = QStringLiteral("SELECT SeqNo FROM %1 WHERE RelNo = ? AND Dates = ?").arg(table);
        qint64 rowSeqNo = db.nextSeqNo(table);
        if (rowSeqNo <= 0)
            return failure(db.lastError());
        for (int i = 0; i < m_dcount; ++i) {
            const Entry &e = tableEntry(i);
            DbRow row;
            bool found = false;
            if (!db.selectFirst(existsSql, {headSeqNo, DbValue::date(e.Dates)}, row, found))
                return failure(db.lastError());
            if (found)
                continue;
            QVariantList v;
            v.reserve(placeholders);
            v << rowSeqNo << headSeqNo << DbValue::text(m_userId, kUserIdBlanks)
              << DbValue::text(m_stationId, kStationIdBlanks) << DbValue::text(m_serialNo, kSerialNoBlanks)
              << DbValue::date(OaDate::now()) << DbValue::date(e.Dates) << int(m_lunchBreak);
            for (int s = 0; s < kUsedSlots; ++s) {
                const HistoryGasRecord &g = m_gas[size_t(s)];
                const HistoryCell &c = e.cells[size_t(s)];
                v << g.Name << DbValue::single(g.Full) << DbValue::single(g.Desit) << int(g.Point) << g.Unit
                  << DbValue::yesNo(g.Enable) << DbValue::single(c.Before) << DbValue::single(c.After)
                  << int(c.Judge) << DbValue::single(g.Full_l) << DbValue::single(g.Desit_l) << int(g.Point_l)
                  << g.Unit_l << int(c.LoFlag) << int(c.GasCode) << DbValue::single(g.Ratio);
                if (withLife)
                    v << int(c.LifeWarning);
                v << DbValue::single(c.LowerLimit);
            }
            if (!db.exec(insertSql, v))
                return failure(db.lastError());
            ++rowSeqNo;
        }
    }
    if (!transaction.commit())
        return failure(db.lastError());
    return true;
}

// ---- Reload -----------------------------------------------------------------

namespace {

// "CO(150ppm)": the name, the full scale with the gas's decimals, the unit.
QString gasLabel(const DbRow &row, int n)
{
    const QString g = QStringLiteral("Gas%1").arg(n);
    const QVariant name = row.value(g + QStringLiteral("Name"));
    if (name.isNull() || name.toString().isEmpty())
        return QStringLiteral("---(---)");
    QString label = name.toString() + QLatin1Char('(');
    const QVariant full = row.value(g + QStringLiteral("Full"));
    if (!full.isNull()) {
        const QVariant point = row.value(g + QStringLiteral("Point"));
        const int decimals = point.isNull() ? -1 : point.toInt();
        label += (decimals >= 0 && decimals <= 9) ? modMain::FormatFixed(full.toDouble(), decimals)
                                                  : QLocale().toString(full.toDouble(), 'g', 7);
    }
    const QVariant unit = row.value(g + QStringLiteral("Unit"));
    if (!unit.isNull())
        label += unit.toString();
    return label + QLatin1Char(')');
}


} // namespace

bool clsHistory::ReLoad()
{
    LogDatabase db;
    DbRow head;
    bool found = false, ok = true;
    if (!LogHead::OpenForReload(db, m_dbPath, m_seqNo, m_modelName, head, found, ok))
        return ok;
    // Only a history row of this model has test rows to show.
    if (!found)
        return true;
    const int types = head.value(QStringLiteral("Types")).toInt();
    if (types != LogTypes::Calibration && types != LogTypes::BumpTest)
        return true;
    m_userId = modMain::BlankToDashes(RowValue::text(head, QStringLiteral("UserID"), QString()), 0);
    m_stationId = modMain::BlankToDashes(RowValue::text(head, QStringLiteral("StationID"), QString()), 1);
    m_serialNo = modMain::BlankToDashes(RowValue::text(head, QStringLiteral("SerialNo"), QString()), 2);
    m_folderId = RowValue::text(head, QStringLiteral("FolderID"), QStringLiteral("00/00"));
    if (!head.isNull(QStringLiteral("Dates")))
        m_dates = DbValue::toDate(head.value(QStringLiteral("Dates")));

    const bool calibration = types == LogTypes::Calibration;
    QList<DbRow> rows;
    if (!db.select(QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC, SeqNo DESC")
                       .arg(calibration ? QStringLiteral("cHistory") : QStringLiteral("Bump")),
                   {m_seqNo}, rows))
        return false;
    if (rows.isEmpty())
        return true;

    // The table grows to hold every stored test.
    if (rows.size() > qsizetype(m_entryCapacity))
        m_entryCapacity = int(rows.size());
    m_dataCount = int(rows.size());
    // Bump rows carry no H2 settings of their own.
    const int headerGases = calibration ? kUsedSlots : kUsedSlots - 1;
    for (int i = 0; i < m_dataCount; ++i) {
        const DbRow &row = rows[i];
        Entry &e = tableEntryForWrite(i);
        e.Dates = row.isNull(QStringLiteral("Dates")) ? OaDate::now() : DbValue::toDate(row.value(QStringLiteral("Dates")));
        const qint64 seq = row.value(QStringLiteral("SeqNo")).toLongLong();
        for (int s = 0; s < kUsedSlots; ++s)
            e.cells[size_t(s)].RealSeqNo = seq;
        for (int s = 0; s < headerGases; ++s) {
            HistoryCell &c = e.cells[size_t(s)];
            const QString g = QStringLiteral("Gas%1").arg(s + 1);
            c.LunchBreak = RowValue::int16(row, QStringLiteral("LunchBreak"), 0);
            c.FullScale = RowValue::single(row, g + QStringLiteral("Full"), kNoValue);
            c.Digit = RowValue::single(row, g + QStringLiteral("Desit"), kNoValue);
            c.Points = RowValue::int16(row, g + QStringLiteral("Point"), qint16(kNoValue));
            c.unit = RowValue::text(row, g + QStringLiteral("Unit"), QString());
            c.ratio = RowValue::single(row, g + QStringLiteral("Ratio"), -1.0f);
            c.FullScale_l = RowValue::single(row, g + QStringLiteral("Full_l"), kNoValue);
            c.Degit_l = RowValue::single(row, g + QStringLiteral("Desit_l"), kNoValue);
            c.Point_l = RowValue::int16(row, g + QStringLiteral("Point_l"), qint16(kNoValue));
            c.unit_l = RowValue::text(row, g + QStringLiteral("Unit_l"), QStringLiteral("-10000"));
        }
        for (int s = 0; s < kUsedSlots; ++s) {
            HistoryCell &c = e.cells[size_t(s)];
            const QString g = QStringLiteral("Gas%1").arg(s + 1);
            c.Before = RowValue::single(row, g + QStringLiteral("Before"), kNoValue);
            c.After = RowValue::single(row, g + QStringLiteral("After"), kNoValue);
            c.Judge = RowValue::int16(row, g + QStringLiteral("Judge"), qint16(kNoValue));
            c.LoFlag = RowValue::int16(row, g + QStringLiteral("LoFlag"), qint16(kNoValue));
            c.GasCode = RowValue::int16(row, g + QStringLiteral("Range"), qint16(kNoValue));
            if (calibration)
                c.LifeWarning = RowValue::int16(row, g + QStringLiteral("LifeWarning"), qint16(kNoValue));
            c.gasName = gasLabel(row, s + 1);
            c.LowerLimit = RowValue::single(row, g + QStringLiteral("LowerLimit"), c.FullScale);
        }
    }
    return true;
}
