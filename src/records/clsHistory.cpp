/*
 * Decodes one block of calibration or bump-test history into a record and gives access to it by
 * kind, gas and entry number. SetHeaderA comes first, because SetHeaderB checks its log number and
 * scales the alarm levels with the resolutions that belong to it. SetData then runs once per
 * 8-byte entry and files the reading under the current header date. The three parser methods share
 * the caller's position, which they move on, and they meet in the gas slots of m_gas. The table of
 * entries grows only when written, so reads beyond the held part are answered from shared constant
 * entries.
 */
#include "records/clsHistory.h"

#include "model/clsInstrument.h"
#include "records/LogBlockHeader.h"
#include "records/LogHead.h"
#include "records/RowValue.h"
#include "records/TrendVariant.h"
#include "shared/LogDatabase.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainValues.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace RV = RecordVariant;

namespace {

// ---- Layout of a history block (offsets in bytes) ---------------------------

// Header B, from its mark.
namespace HistoryHeaderB {
constexpr int LogNo = 2;
constexpr int Levels = 4;
// A level entry is one code byte, six two-byte values and one flag byte: 1 + 12 + 1 = 14.
constexpr int LevelEntrySize = 14;
constexpr int H2Tag = 89;
// One tag byte, two two-byte counts and the point/unit byte: 1 + 2 + 2 + 1 = 6.
constexpr int H2EntrySize = 6;
constexpr int H2Full = 1;  // step count
constexpr int H2Desit = 3; // step count
constexpr int H2PointUnit = 5;
constexpr int TextTag = 90;
constexpr int TextLength = 20;
constexpr int TextEntrySize = 21;
constexpr int FailureSkip = 24;
} // namespace HistoryHeaderB
// Two runs of six codes name the same gas slots 0 to 5: 18 to 23 and 82 to 87.
constexpr int kLevelCodeFirst[] = {18, 82};
constexpr int kLevelCount = 6; // five alarm levels and the lower limit
constexpr int kA1HOffset = 13;

// History entry, from its code byte.
namespace HistEntry {
// Before and After are offsets of two-byte words, so they take bytes 1 to 2 and 3 to 4 and the
// single-byte fields start at 5.
constexpr int Before = 1;
constexpr int After = 3;
constexpr int Judge = 5;
constexpr int Sign = 6;
constexpr int LifeWarning = 7;
constexpr int Size = 8;
} // namespace HistEntry
// One run of entry codes: the distance of a code from first is its gas slot, and flag is the kind
// of test that the whole run stands for.
struct EntryGroup {
    int first;
    int count;
    int flag;
};
// Calibration runs have seven codes and so reach the H2 slot 6, as with 0xA6 or 0xC6. Bump-test
// runs stop at slot 5, which makes 0xB6 and 0xD6 unknown codes.
constexpr EntryGroup kHistoryEntryGroups[] = {
    {0xA0, 7, clsHistory::kCalibration},
    {0xC0, 7, clsHistory::kCalibration},
    {0xB0, 6, clsHistory::kBumpTest},
    {0xD0, 6, clsHistory::kBumpTest},
};

const QString kDashes16 = QString(16, QLatin1Char('-'));
const QString kDashes20 = QString(20, QLatin1Char('-'));
const OaDate kHistoryMissingDate = OaDate::missing();

// Turns a level code into its gas slot, -1 for any other byte. Code 84 fails the first run and
// gives 84 - 82 = slot 2 in the second. SetHeaderB relies on the -1 to find the end of its level
// entries.
int levelSlot(int code)
{
    for (int first : kLevelCodeFirst)
        if (code >= first && code < first + 6)
            return code - first;
    return -1;
}

// Finds the run a code lies in, or null when it lies in none. Code 0xC3 gives the 0xC0 calibration
// run, from which the caller works out slot 3.
const EntryGroup *historyEntryGroup(int code)
{
    for (const EntryGroup &g : kHistoryEntryGroups)
        if (code >= g.first && code < g.first + g.count)
            return &g;
    return nullptr;
}

float pow10f(int n)
{
    // The power is taken in double and only the result is narrowed to float.
    return float(std::pow(10.0, n));
}

// A value code as a reading: the sentinel, or steps times the resolution.
float scaled(qint32 steps, qint16 sentinel, float resolution)
{
    // Sentinel steps already are the value to store, so multiplying them by the resolution would
    // spoil the code. An ordinary 35 steps at 0.1 gives 3.5.
    return sentinel ? float(steps) : float(steps) * resolution;
}

} // namespace

// ---- Record -----------------------------------------------------------------

clsHistory::clsHistory()
{
    // The member defaults are mostly 0, so this call is what puts the no-value marks into the gas
    // slots. It creates no entries, since the table is still empty.
    ClearDatas();
}

// Empties the header, the gas slots in use and the held entries so that the record can be filled
// again. Key, SeqNo and ModelName are left as they are.
void clsHistory::ClearDatas()
{
    m_instrument = nullptr;
    m_error = false;

    m_names.clear();
    m_dates = kHistoryMissingDate;
    // The number passed to BlankToDashes belongs to the field: 0 for the user, 1 for the station,
    // 2 for the serial number and the header B text. GasBaseInfo and setGasBaseInfo pass the same
    // numbers, so a change must be made in all three places.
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
        // Pos is the one field of a gas slot that outlives a clear. It is saved here and put back
        // after the whole slot has been replaced by a fresh one.
        const qint16 pos = g.Pos;
        g = HistoryGasRecord{};
        g.Pos = pos;
        g.Full = g.Desit = kNoValue;
        // The mark is a float constant, and -10000 fits in 16 bits, so integer and float fields
        // carry the same number. SetData later tests Point against this mark to see whether a slot
        // was defined.
        g.Point = qint16(kNoValue);
        g.Avr = g.Max = g.Min = kNoValue;
        g.MaxDate = g.MinDate = kHistoryMissingDate;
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
    // Shrinks only a table that grew past 513 entries; a shorter one is not filled up, because
    // absent entries are supplied by unheldEntry.
    if (m_entries.size() > size_t(kFixedEntries))
        m_entries.resize(kFixedEntries);
    const size_t cleared = std::min(m_entries.size(), size_t(kParsedEntryLimit));
    for (size_t e = 0; e < cleared; ++e)
        clearEntry(m_entries[e]);
    // Gives entry 0 the same date that Dates returns for an index outside the table.
    if (!m_entries.empty())
        m_entries[0].Dates = OaDate(0.0);
    m_dcount = 0;
}

const clsHistory::Entry &clsHistory::unheldEntry(int e)
{
    // What an entry that was never written reads as: the parsed entries as
    // ClearDatas leaves them, the rest as built.
    static const Entry blank;
    // Built once on first use and then shared by all records, so it must stay constant. It is what
    // indexes 0 to 511 read as, while 512 and above read as the blank entry.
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
        // -1 means no row number, the same answer RealSeqNo gives for an index outside the table.
        c.RealSeqNo = -1;
        c.Before = c.After = kNoValue;
        c.Judge = qint16(kNoValue);
        c.LoFlag = 0;
        c.LifeWarning = qint16(kNoValue);
        c.gasName.clear();
        c.GasCode = qint16(kNoValue);
    }
}

// Reading never enlarges the table: an index beyond the held entries yields a shared constant. A
// negative index would also end up there through the unsigned conversion, but callers check the
// range first.
const clsHistory::Entry &clsHistory::tableEntry(int e) const
{
    return size_t(e) < m_entries.size() ? m_entries[size_t(e)] : unheldEntry(e);
}

// Fills the gap up to e, because the held entries must run without holes from 0: writing entry 5
// of an empty table creates entries 0 to 5. Growth can move the vector, so a reference obtained
// earlier must not be used after a later call.
clsHistory::Entry &clsHistory::tableEntryForWrite(int e)
{
    while (m_entries.size() <= size_t(e))
        m_entries.push_back(unheldEntry(int(m_entries.size())));
    return m_entries[size_t(e)];
}

void clsHistory::AddHistory(int gas, OaDate date, float before, float after, const QString &name)
{
    // A full table of 512 tests takes nothing more, not even readings for a date it already holds.
    if (m_dcount >= kParsedEntryLimit)
        return;
    if (gas < 0 || gas >= kGasSlots)
        return;
    int target = -1;
    // Searches every counted entry for exactly this date, and the last match wins. Two gases added
    // with one date therefore share an entry, and m_dcount rises only for the first.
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

// Hands out a header field by its kind number as a variant of a fixed type. Kinds without a case,
// such as 3 to 5, give null.
QVariant clsHistory::GasBaseInfo(int kind) const
{
    switch (kind) {
    case 0:
        return RV::fromText(m_names);
    case 1:
        return RV::fromInt32(m_logNo);
    case 2:
        return RV::fromDate(m_dates);
    case 6:
        return RV::fromText(modMain::BlankToDashes(m_userId, 0));
    case 7:
        return RV::fromText(modMain::BlankToDashes(m_stationId, 1));
    case 8:
        return RV::fromText(modMain::BlankToDashes(m_serialNo, 2));
    case 9:
        return RV::fromText(m_folderId);
    case 10:
        return RV::fromInt32(m_interval);
    case 11:
        return RV::fromInt16(m_kindFlag);
    case 12:
        return RV::fromInt32(m_headDcount);
    case 13:
        return RV::fromInt16(m_lunchBreak);
    case 14:
        return RV::fromSingle(m_h2Full);
    case 15:
        return RV::fromSingle(m_h2Desit);
    case 16:
        return RV::fromInt16(m_h2Point);
    case 17:
        return RV::fromText(m_h2Unit);
    case 18:
        return RV::fromText(modMain::BlankToDashes(m_headerBText, 2));
    default:
        return RV::null();
    }
}

bool clsHistory::setGasBaseInfo(int kind, const QVariant &value)
{
    // Taken once up front, since several kinds treat a value that is not numeric as nothing to
    // store and still report success.
    const bool numeric = RV::isNumeric(value);
    switch (kind) {
    case 0:
        m_names = RV::toText(value);
        return true;
    case 9:
        m_folderId = RV::toText(value);
        return true;
    case 1: {
        // The field has 32 bits, but a value set from outside goes through 16 bits first and is
        // refused if it does not convert. The field changes only after that succeeded.
        qint16 v = 0;
        if (!RV::assignInt16(v, value, false))
            return false;
        m_logNo = v;
        return true;
    }
    case 2:
        return RV::assignDate(m_dates, value);
    case 6:
        m_userId = modMain::BlankToDashes(RV::toText(value), 0);
        return true;
    case 7:
        m_stationId = modMain::BlankToDashes(RV::toText(value), 1);
        return true;
    case 8:
        m_serialNo = modMain::BlankToDashes(RV::toText(value), 2);
        return true;
    case 18:
        m_headerBText = modMain::BlankToDashes(RV::toText(value), 2);
        return true;
    case 10:
    case 12: {
        if (!numeric)
            return true;
        // A numeric value that does not convert to 32 bits is a failure, whereas a non-numeric one
        // was already passed over as a success.
        const auto v = RV::toInt32(value);
        if (!v)
            return false;
        (kind == 10 ? m_interval : m_headDcount) = *v;
        return true;
    }
    case 11:
        return RV::assignInt16(m_kindFlag, value, true);
    case 16:
        return RV::assignInt16(m_h2Point, value, true);
    case 13: {
        // The value goes through a single before it becomes a 16-bit integer. When it is not
        // numeric, the second step is skipped and the field stays as it is.
        float f = 0;
        if (!RV::assignDotDecimal(f, value, true))
            return false;
        return !numeric || RV::assignInt16(m_lunchBreak, QVariant(double(f)), false);
    }
    case 14:
        return RV::assignSingle(m_h2Full, value, true);
    case 15:
        return RV::assignSingle(m_h2Desit, value, true);
    case 17:
        // The unit is kept as the text of a number, like the "0" that ClearDatas puts in, so other
        // text is ignored without an error.
        if (numeric)
            m_h2Unit = RV::toText(value);
        return true;
    default:
        return true;
    }
}

QVariant clsHistory::GasListInfo(int gas, int kind) const
{
    // A slot outside 0 to 6 gives an empty variant, but a kind above 24 gives null; callers can
    // tell the two apart.
    if (gas < 0 || gas >= kUsedSlots)
        return RV::empty();
    // The history record holds no kind above Pos (24).
    if (kind > 24)
        return RV::null();
    return TrendVariant::gasInfo(m_gas[size_t(gas)], kind);
}

bool clsHistory::setGasListInfo(int gas, int kind, const QVariant &value)
{
    // An unknown slot is ignored and counts as success, as does a kind without a case below. False
    // is left for values that fail to convert.
    if (gas < 0 || gas >= kUsedSlots)
        return true;
    HistoryGasRecord &g = m_gas[size_t(gas)];
    switch (kind) {
    case 0:
        g.Name = RV::toText(value);
        return true;
    case 4:
        g.Unit = RV::toText(value);
        return true;
    case 22:
        g.Unit_l = RV::toText(value);
        return true;
    case 1:
        return RV::assignSingle(g.Full, value, true);
    case 2:
        return RV::assignSingle(g.Desit, value, true);
    case 3:
        // Through 32 bits first, as the record's own conversion goes.
        if (RV::isNumeric(value) && !RV::toInt32(value))
            return false;
        return RV::assignInt16(g.Point, value, true);
    case 5:
        return RV::assignDotDecimal(g.Avr, value, true);
    case 6:
        return RV::assignDotDecimal(g.Max, value, true);
    case 7:
        return RV::assignDotDecimal(g.Min, value, true);
    case 11:
        return RV::assignDotDecimal(g.Warning, value, true);
    case 12:
        return RV::assignDotDecimal(g.Alarm, value, true);
    case 13:
        return RV::assignDotDecimal(g.AlarmH, value, true);
    case 14:
        return RV::assignDotDecimal(g.STEL, value, true);
    case 15:
        return RV::assignDotDecimal(g.TWA, value, true);
    case 8:
        return RV::assignDate(g.MaxDate, value);
    case 9:
        return RV::assignDate(g.MinDate, value);
    case 10:
        return RV::assignYesNo(g.Enable, value);
    case 16:
        return RV::assignYesNo(g.A1H, value);
    case 17:
        return RV::assignInt16(g.LoFlag, value, false);
    case 21:
        return RV::assignInt16(g.Point_l, value, false);
    case 24:
        return RV::assignInt16(g.Pos, value, false);
    case 18:
        return RV::assignSingle(g.Ratio, value, false);
    case 19:
        return RV::assignDotDecimal(g.Full_l, value, false);
    case 20:
        return RV::assignDotDecimal(g.Desit_l, value, false);
    default:
        return true;
    }
}

// The overload for reading: it does not enlarge the table. Slot 7 is accepted here although the
// gas slot accessors stop at 6.
const HistoryCell *clsHistory::cellAt(int gas, int entry) const
{
    if (gas < 0 || gas >= kGasSlots || !entryInRange(entry))
        return nullptr;
    return &tableEntry(entry).cells[size_t(gas)];
}

// The overload for writing: the table grows to include the entry. Null means the gas or the entry
// is outside the table, and nothing has been created then.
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

// Writes the date alone. m_dcount does not move, so a caller filling entries by hand sets the
// count itself.
bool clsHistory::setDates(int entry, OaDate date)
{
    if (!entryInRange(entry))
        return false;
    tableEntryForWrite(entry).Dates = date;
    return true;
}

// The row number of a whole test is read from the cell of gas slot 0, so that cell must carry it
// even when the test has no reading for slot 0.
qint64 clsHistory::RealSeqNo(int entry) const
{
    return entryInRange(entry) ? tableEntry(entry).cells[0].RealSeqNo : -1;
}

// The cleared value of each field is what an index outside the table reads.
#define HISTORY_CELL_ACCESSORS(Getter, Setter, Type, Field, Fallback)                                        \
    Type clsHistory::Getter(int gas, int entry) const                                                        \
    {                                                                                                        \
        const HistoryCell *c = cellAt(gas, entry);                                                           \
        return c ? Type(c->Field) : Type(Fallback);                                                          \
    }                                                                                                        \
    bool clsHistory::Setter(int gas, int entry, Type v)                                                      \
    {                                                                                                        \
        HistoryCell *c = cellAt(gas, entry);                                                                 \
        if (!c)                                                                                              \
            return false;                                                                                    \
        c->Field = v;                                                                                        \
        return true;                                                                                         \
    }

// The last argument is cast to the field's type and answers for an index outside the table:
// kNoValue where clearEntry writes that mark, 0 for fields whose default is 0.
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

#define HISTORY_CELL_TEXT(Getter, Setter, Field)                                                             \
    QString clsHistory::Getter(int gas, int entry) const                                                     \
    {                                                                                                        \
        const HistoryCell *c = cellAt(gas, entry);                                                           \
        return c ? c->Field : QString();                                                                     \
    }                                                                                                        \
    bool clsHistory::Setter(int gas, int entry, const QString &v)                                            \
    {                                                                                                        \
        HistoryCell *c = cellAt(gas, entry);                                                                 \
        if (!c)                                                                                              \
            return false;                                                                                    \
        c->Field = v;                                                                                        \
        return true;                                                                                         \
    }

HISTORY_CELL_TEXT(gasName, setgasName, gasName)
HISTORY_CELL_TEXT(unit, setunit, unit)
HISTORY_CELL_TEXT(unit_l, setunit_l, unit_l)
#undef HISTORY_CELL_TEXT

// Fields held as 16-bit integers but handed out and taken as singles: the
// setter rounds to the nearest integer, halves to the even neighbour.
#define HISTORY_CELL_ROUNDED(Getter, Setter, Field, Fallback)                                                \
    float clsHistory::Getter(int gas, int entry) const                                                       \
    {                                                                                                        \
        const HistoryCell *c = cellAt(gas, entry);                                                           \
        return c ? float(c->Field) : float(Fallback);                                                        \
    }                                                                                                        \
    bool clsHistory::Setter(int gas, int entry, float v)                                                     \
    {                                                                                                        \
        HistoryCell *c = cellAt(gas, entry);                                                                 \
        const auto r = RV::toInt16(QVariant(double(v)));                                                     \
        if (!c || !r)                                                                                        \
            return false;                                                                                    \
        c->Field = *r;                                                                                       \
        return true;                                                                                         \
    }

HISTORY_CELL_ROUNDED(Judge, setJudge, Judge, kNoValue)
HISTORY_CELL_ROUNDED(LoFlag, setLoFlag, LoFlag, 0)
HISTORY_CELL_ROUNDED(GasCode, setGasCode, GasCode, kNoValue)
#undef HISTORY_CELL_ROUNDED

// ---- Block parser -----------------------------------------------------------

void clsHistory::PointUnit(int code, qint16 &decimals, QString &unit)
{
    LogBlockHeader::pointUnit(code, decimals, unit);
}

int clsHistory::Port2Ch(int channel) const
{
    return LogBlockHeader::portSlot(m_gas, channel);
}

// Hands the header members and the gas slots to the shared header reader. The braced list is
// matched by position, so the order of its members must follow that of the reader's type.
bool clsHistory::SetHeaderA(const QByteArray &b, int &position)
{
    return LogBlockHeader::readHeaderA(
        b, position,
        {m_logNo, m_userId, m_stationId, m_serialNo, m_kindFlag, m_dates, m_lunchBreak, m_interval}, m_gas,
        LogBlockHeader::kHistoryStyle);
}

// Reads the level entries, then an optional H2 entry and an optional text, in that fixed order.
// Failure is not undone: fields already decoded keep their new values.
bool clsHistory::SetHeaderB(const QByteArray &b, int &position)
{
    BlockReader r(b);
    // The skip is added to the position reached so far. A mismatch of the log number moves it by
    // 24 in all, while a failure after one level entry leaves it 4 + 14 + 24 = 42 further on.
    auto fail = [&]() {
        position += HistoryHeaderB::FailureSkip;
        return false;
    };
    if (!r.has(position + HistoryHeaderB::LogNo, 2))
        return fail();
    // Both headers must name the same log; otherwise the levels would be scaled with the
    // resolutions of another one.
    if (r.u16(position + HistoryHeaderB::LogNo) != m_logNo)
        return fail();
    position += HistoryHeaderB::Levels;

    // There is no count of level entries: the loop ends at the first byte that is no level code.
    // That byte stays unread for the H2 and text checks below, and the check at the top guarantees
    // that it lies in the block.
    for (;;) {
        if (!r.has(position, 1))
            return fail();
        const int slot = levelSlot(r.u8(position));
        if (slot < 0)
            break;
        if (!r.has(position, HistoryHeaderB::LevelEntrySize))
            return fail();
        HistoryGasRecord &g = m_gas[size_t(slot)];
        // The order of these pointers is the order of the words in the entry and of the bits in
        // LoFlag. With Warning and AlarmH in the other range, the mask becomes 1 + 4 = 5.
        // LowerLimit comes last because it owns no bit.
        float *levels[kLevelCount] = {&g.Warning, &g.Alarm, &g.AlarmH, &g.STEL, &g.TWA, &g.LowerLimit};
        for (int k = 0; k < kLevelCount; ++k) {
            const int at = position + 1 + 2 * k;
            qint32 steps = 0;
            qint16 range = 0;
            qint16 sentinel = 0;
            modMain::DecodeWordValue(r.u8(at), r.u8(at + 1), steps, range, sentinel);
            *levels[k] = scaled(steps, sentinel, range ? g.Desit_l : g.Desit);
            // The five alarm levels each own one bit of the slot's range mask.
            if (range && k < kLevelCount - 1)
                g.LoFlag = qint16(g.LoFlag | (1 << k));
        }
        g.A1H = r.u8(position + kA1HOffset) == 1;
        position += HistoryHeaderB::LevelEntrySize;
    }

    if (r.u8(position) == HistoryHeaderB::H2Tag) {
        if (!r.has(position, HistoryHeaderB::H2EntrySize))
            return fail();
        // The decimals must be known before the step, and the step before the full scale. With 1
        // decimal, a step word of 5 and a full-scale word of 200, the step is 5 / 10 = 0.5 and the
        // full scale 200 * 0.5 = 100.
        LogBlockHeader::pointUnit(r.u8(position + HistoryHeaderB::H2PointUnit), m_h2Point, m_h2Unit);
        m_h2Desit = float(r.u16(position + HistoryHeaderB::H2Desit)) / pow10f(m_h2Point);
        m_h2Full = float(r.u16(position + HistoryHeaderB::H2Full)) * m_h2Desit;
        HistoryGasRecord &g = m_gas[kH2Slot];
        g.Name = QStringLiteral("-H2");
        // The H2 channel has a single range, so both sets of range fields in its slot get the same
        // values.
        g.Point = g.Point_l = m_h2Point;
        g.Unit = g.Unit_l = m_h2Unit;
        g.Full = g.Full_l = m_h2Full;
        g.Desit = g.Desit_l = m_h2Desit;
        g.Enable = true;
        position += HistoryHeaderB::H2EntrySize;
    }
    // At least one more byte is needed even when no text follows, so an H2 entry that ends exactly
    // with the block makes the header fail.
    if (!r.has(position, 1))
        return fail();
    if (r.u8(position) == HistoryHeaderB::TextTag) {
        if (!r.has(position, HistoryHeaderB::TextEntrySize))
            return fail();
        m_headerBText = modBinaryDump::BytesToText(b, position + 1, HistoryHeaderB::TextLength);
        position += HistoryHeaderB::TextEntrySize;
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

// Decodes one gas reading. The entry holds no date of its own, so it takes m_dates, and successive
// gases under one date collect in one table entry.
bool clsHistory::SetData(const QByteArray &b, int &position)
{
    BlockReader r(b);
    // Bytes 0 to 6 must lie in the block; the life-warning byte is optional.
    if (!r.has(position, HistEntry::LifeWarning))
        return false;
    const int p = position;
    const int code = r.u8(p);
    const EntryGroup *group = historyEntryGroup(code);
    if (!group) {
        // A code the instrument does not define: skip the entry whole.
        position += HistEntry::Size;
        return true;
    }
    const int slot = code - group->first;
    // The entry code decides the kind of the whole record, replacing what was there before, even
    // when the gas turns out not to be defined.
    m_kindFlag = qint16(group->flag);
    // For slots 0 to 5, a Point still at the mark from ClearDatas means that no header defined the
    // gas. Its entry is then passed over without using up a table entry.
    const bool present =
        slot == kH2Slot ? m_h2Point != qint16(kNoValue) : m_gas[size_t(slot)].Point != qint16(kNoValue);
    if (present) {
        int target = m_dcount;
        // Unlike AddHistory, only the newest entry is compared. With one entry of the same date
        // the target is 0 and the count stays 1; with another date the target is 1 and the count
        // becomes 2.
        if (m_dcount > 0 && tableEntry(m_dcount - 1).Dates == m_dates)
            target = m_dcount - 1;
        // A full table drops the reading but still moves on and returns true, so the caller can go
        // on through the block.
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
        modMain::DecodeWordValue(r.u8(p + HistEntry::Before), r.u8(p + HistEntry::Before + 1), steps, range,
                                 sentinel);
        // LoFlag collects the range of both readings: 1 for Before, 2 for After, 3 for both. It is
        // assigned afresh here, which the addition further down depends on.
        c.LoFlag = range ? 1 : 0;
        float before = readingValue(slot, steps, range, sentinel);
        // The sign byte belongs to a reading; a no-value code stays a no-value code.
        if (r.u8(p + HistEntry::Sign) != 0 && !sentinel)
            before = -before;
        c.Before = before;

        modMain::DecodeWordValue(r.u8(p + HistEntry::After), r.u8(p + HistEntry::After + 1), steps, range,
                                 sentinel);
        if (range)
            c.LoFlag = qint16(c.LoFlag + 2);
        // The sign byte applies to Before alone; After is stored as decoded.
        c.After = readingValue(slot, steps, range, sentinel);
        c.gasName = g.Name;
        c.Judge = qint16(r.u8(p + HistEntry::Judge));
        // Only calibrations use this byte, and it needs its own check because the entry may end
        // one byte short. A value other than 0 or 1 is ignored and leaves the cell's mark as it
        // was.
        if (m_kindFlag == kCalibration && r.has(p + HistEntry::LifeWarning, 1)) {
            const int life = r.u8(p + HistEntry::LifeWarning);
            if (life == 0 || life == 1)
                c.LifeWarning = qint16(life);
        }
        // Raises the count for a new entry and leaves it unchanged when the reading joined the
        // last one.
        m_dcount = target + 1;
    }
    // Entries of undefined gases are stepped over as well, which keeps the position in step with
    // the 8-byte grid.
    position += HistEntry::Size;
    return true;
}
