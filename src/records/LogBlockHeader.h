#pragma once
// Header A, the header every log block kind opens with (interval and alarm
// trends, alarm and trouble events, histories, snapshots): its layout as a
// table of offset and width, and the one reader that every kind parses it
// with. A kind then adds what is its own (the trend's interval check and file
// name, the snapshot's temperature channel).
//
// Header A: log number, user, station and serial texts; gas entries of 24
// bytes, each opened by an entry code whose group names the gas slot (code
// minus the group's first code) and may set the log's bar-hole / bump-test
// flag; an end code, the start date, the lunch-break (mode) byte and the
// interval.

#include "records/BlockReader.h"
#include "records/LogHead.h"
#include "shared/OaDate.h"

#include <QByteArray>
#include <QString>

namespace LogBlockHeader {

// Header A, offsets from the block's mark.
namespace HeaderA {
inline constexpr BlockField LogNo{2, 2};
inline constexpr BlockField Type{4, 1}; // 0x00 or 0x40; tested by the scanners
inline constexpr BlockField UserID{5, 16};
inline constexpr BlockField StationID{21, 16};
inline constexpr BlockField SerialNo{38, 20};
inline constexpr int kEntries = 58; // first gas entry
// After the gas entries, offsets from the end code.
inline constexpr BlockField EndCode{0, 1};
inline constexpr BlockField StartDate{1, 6};
inline constexpr BlockField LunchBreak{7, 1};
inline constexpr BlockField Interval{8, 2};
inline constexpr int kTail = 10;     // end code .. interval
inline constexpr int kFailSkip = 92; // a header that fails moves the position on by this
} // namespace HeaderA

// One gas entry of header A.
namespace GasEntry {
inline constexpr int kSize = 24;
inline constexpr BlockField Code{0, 1};
inline constexpr BlockField Name{1, 10};
inline constexpr BlockField Full{11, 2};   // value code, first range
inline constexpr BlockField FullL{13, 2};  // value code, second range
inline constexpr BlockField Desit{15, 2};  // plain count, 10^-Point
inline constexpr BlockField DesitL{17, 2}; // plain count, 10^-Point_l
inline constexpr BlockField PointUnit{19, 1};
inline constexpr BlockField PointUnitL{20, 1};
inline constexpr BlockField Ratio{21, 2}; // extended value code, FE FE = not used
inline constexpr BlockField Pos{23, 1};
inline constexpr int kSlotsPerGroup = 6;
inline constexpr float kNotUsedRatio = -10254.0f;
} // namespace GasEntry

// The slot of a gas entry code, -1 when the code ends the gas table. flag is
// set to the new value of the log's flag (0 for codes 2..7, 1 for 66..71) or
// -1 when the code leaves it.
int gasEntrySlot(int code, int &flag);

// How each kind reads header A where its parsers differ: the event logs trim
// the entry names of blanks only (the other kinds of all white space), and
// each kind keeps its own share of a header that runs past the block (the
// fields read before the cut stay, and the position moves on kFailSkip from
// where the kind's read failed).
struct Style {
    enum class NameTrim { WhiteSpace, Blanks } trim = NameTrim::WhiteSpace;
    // Identity texts and entry fields one by one (else the identity and each
    // entry only whole).
    bool byField = false;
    // The tail after the gas entries: whole from the end code, whole after it,
    // or field by field.
    enum class Tail { Whole, AfterEndCode, ByField } tail = Tail::Whole;
    // The entry code's flag is taken before its entry is read (else after).
    bool flagFirst = false;
};
inline constexpr Style kTrendStyle{Style::NameTrim::WhiteSpace, false, Style::Tail::Whole, true};
inline constexpr Style kEventStyle{Style::NameTrim::Blanks, true, Style::Tail::ByField, true};
inline constexpr Style kHistoryStyle{Style::NameTrim::WhiteSpace, false, Style::Tail::ByField, false};
inline constexpr Style kSnapshotStyle{Style::NameTrim::WhiteSpace, false, Style::Tail::AfterEndCode, false};

// Where the fields of header A go: the record's own members.
struct HeaderAFields {
    qint32 &LogNo;
    QString &UserID;
    QString &StationID;
    QString &SerialNo;
    qint16 &Flag; // bar-hole / bump-test flag; left when no entry code sets it
    OaDate &Dates;
    qint16 &LunchBreak;
    qint32 &Interval;
};

// The parts of header A. Each returns the position of the read that failed,
// or -1 when all of it lay in the block.
// The log number and the user, station and serial texts at base (a blank text
// becomes its row of dashes).
int readIdentity(BlockReader &r, int base, HeaderAFields out, const Style &style);
// The gas entry at pos into gas (Enable set; Port is the caller's).
int readGasEntry(BlockReader &r, int pos, LogGasRecord &gas, const Style &style);
// The start date, lunch-break byte and interval after the end code at end.
int readTail(BlockReader &r, int end, HeaderAFields out, const Style &style);

// Reads header A at position: identity, the gas entries (each into the slot
// its code names, Port = the slot), start date, lunch-break byte and interval.
// True with position just past the interval; false with position moved
// kFailSkip past the read that failed. gas: the record's gas slots (at least
// six), indexable by slot.
template <class Slots>
bool readHeaderA(const QByteArray &block, int &position, HeaderAFields out, Slots &&gas, const Style &style)
{
    BlockReader r(block);
    auto fail = [&](int at) {
        position = at + HeaderA::kFailSkip;
        return false;
    };
    const int base = position;
    if (const int at = readIdentity(r, base, out, style); at >= 0)
        return fail(at);
    int pos = base + HeaderA::kEntries;
    for (;;) {
        int flag = -1;
        const int slot = gasEntrySlot(r.peek(pos), flag);
        if (slot < 0)
            break;
        auto &g = gas[size_t(slot)];
        if (style.flagFirst && flag >= 0)
            out.Flag = qint16(flag);
        if (style.byField)
            g.Port = slot;
        if (const int at = readGasEntry(r, pos, g, style); at >= 0)
            return fail(at);
        g.Port = slot;
        if (flag >= 0)
            out.Flag = qint16(flag);
        pos += GasEntry::kSize;
    }
    if (const int at = readTail(r, pos, out, style); at >= 0)
        return fail(at);
    position = pos + HeaderA::kTail;
    return true;
}

// The unit of a point/unit byte's high nibble: "vol%", "%LEL", "ppm", "ppb",
// "%", else one blank.
QString unitText(int unitNibble);
// Splits a point/unit byte into its decimals (low nibble) and unit.
template <class Int>
void pointUnit(int code, Int &decimals, QString &unit)
{
    decimals = Int(code & 0x0F);
    unit = unitText((code >> 4) & 0x0F);
}

// The first slot of gas whose Port is port; -1 when none is.
template <class Slots>
int portSlot(const Slots &gas, int port)
{
    int s = 0;
    for (const auto &g : gas) {
        if (g.Port == port)
            return s;
        ++s;
    }
    return -1;
}

} // namespace LogBlockHeader
