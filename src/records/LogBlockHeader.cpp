/*
 * Decodes the common log header from a raw block, one part per function, for the readHeaderA
 * template to chain. Each reader checks that a field lies in the block before taking it and
 * reports the position of a failed read, or -1 on success; the template turns that position into
 * the place where scanning goes on. The style decides how much of a cut header is kept, and fields
 * stored before a failure are not undone.
 */
#include "records/LogBlockHeader.h"

#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modMainValues.h"

#include <cmath>

namespace LogBlockHeader {

namespace {
struct CodeGroup {
    int first;
    int flag; // new flag value, or -1 to leave it
};
constexpr CodeGroup kGroups[] = {{2, 0}, {34, -1}, {50, -1}, {66, 1}};

// A count of 5 with point 2 gives 5 / 10^2 = 0.05.
float resolution(quint16 count, int point)
{
    return float(double(count) / std::pow(10.0, point));
}

// A full scale: the sentinel itself, or the step count times the resolution
// (the range bit of this code means nothing here: each code has its range).
float fullScale(BlockReader &r, int pos, float resolution)
{
    qint32 steps = 0;
    qint16 range = 0;
    qint16 sentinel = 0;
    modMain::DecodeWordValue(r.u8(pos), r.u8(pos + 1), steps, range, sentinel);
    // With a sentinel, steps already holds the final value and must not be scaled; otherwise 1000
    // steps at a resolution of 0.1 give 100.
    return sentinel ? float(steps) : float(double(resolution) * steps);
}
} // namespace

int readIdentity(BlockReader &r, int base, HeaderAFields out, const Style &style)
{
    if (!r.has(base + HeaderA::LogNo.offset, HeaderA::LogNo.width))
        return base;
    out.LogNo = r.u16(base, HeaderA::LogNo);
    // The serial number is the last of the three texts, so if it fits, the others do too. The log
    // number is already stored and stays even when this check fails.
    if (!style.byField && !r.has(base + HeaderA::SerialNo.offset, HeaderA::SerialNo.width))
        return base;
    const struct {
        BlockField field;
        QString &text;
        int blanks;
    } texts[] = {{HeaderA::UserID, out.UserID, IdBlanks::UserID},
                 {HeaderA::StationID, out.StationID, IdBlanks::StationID},
                 {HeaderA::SerialNo, out.SerialNo, IdBlanks::SerialNo}};
    for (const auto &t : texts) {
        // The header's base is reported, not the text's own position, so scanning goes on from the
        // same place whichever text was cut.
        if (!r.has(base + t.field.offset, t.field.width))
            return base;
        t.text = modMain::BlankToDashes(r.text(base, t.field), t.blanks);
    }
    return -1;
}

int readTail(BlockReader &r, int end, HeaderAFields out, const Style &style)
{
    if (style.tail == Style::Tail::Whole && !r.has(end, HeaderA::kTail))
        return end;
    if (!r.has(end, HeaderA::EndCode.width))
        return end;
    if (style.tail == Style::Tail::AfterEndCode && !r.has(end + 1, HeaderA::kTail - 1))
        return end + 1;
    // Here the failing field's own position is reported: with the end code at 100 and the block
    // cut before the interval, the result is 108, and readHeaderA moves on to 108 + 92 = 200.
    for (const BlockField f : {HeaderA::StartDate, HeaderA::LunchBreak, HeaderA::Interval}) {
        if (!r.has(end + f.offset, f.width))
            return end + f.offset;
        if (f.offset == HeaderA::StartDate.offset)
            out.Dates = r.date(end + f.offset);
        else if (f.offset == HeaderA::LunchBreak.offset)
            out.LunchBreak = r.u8(end, f);
        else
            out.Interval = r.u16(end, f);
    }
    return -1;
}

int gasEntrySlot(int code, int &flag)
{
    flag = -1;
    // The groups do not overlap, so the first match is the only one. Code 36 gives slot 2 and
    // leaves the flag, code 67 gives slot 1 and flag 1, and code 8 lies in no group and ends the
    // table.
    for (const CodeGroup &g : kGroups) {
        if (code >= g.first && code < g.first + GasEntry::kSlotsPerGroup) {
            flag = g.flag;
            return code - g.first;
        }
    }
    return -1;
}

int readGasEntry(BlockReader &r, int pos, LogGasRecord &g, const Style &style)
{
    if (pos < 0 || (!style.byField && !r.has(pos, GasEntry::kSize)))
        return pos;
    // In the order the fields are taken: read by field, a cut entry keeps those
    // before the first field that is not in the block.
    const auto lies = [&](BlockField f) { return r.has(pos + f.offset, f.width); };
    if (!lies(GasEntry::Name))
        return pos;
    const QString name = r.text(pos, GasEntry::Name);
    g.Name = style.trim == Style::NameTrim::Blanks ? modGasCommon::TrimBlanks(name) : name.trimmed();
    if (!lies(GasEntry::PointUnit))
        return pos;
    // The order matters from here on: the decimals scale the resolution, and the resolution scales
    // the full scale. The second range repeats the same chain with its own fields.
    pointUnit(r.u8(pos, GasEntry::PointUnit), g.Point, g.Unit);
    if (!lies(GasEntry::Desit))
        return pos;
    g.Desit = resolution(r.u16(pos, GasEntry::Desit), g.Point);
    if (!lies(GasEntry::Full))
        return pos;
    g.Full = fullScale(r, pos + GasEntry::Full.offset, g.Desit);
    if (!lies(GasEntry::PointUnitL))
        return pos;
    pointUnit(r.u8(pos, GasEntry::PointUnitL), g.Point_l, g.Unit_l);
    if (!lies(GasEntry::DesitL))
        return pos;
    g.Desit_l = resolution(r.u16(pos, GasEntry::DesitL), g.Point_l);
    if (!lies(GasEntry::FullL))
        return pos;
    g.Full_l = fullScale(r, pos + GasEntry::FullL.offset, g.Desit_l);
    if (!lies(GasEntry::Ratio))
        return pos;
    // The marker is tested on the raw bytes, before decoding could turn it into an ordinary ratio.
    if (r.u8(pos + GasEntry::Ratio.offset) == 0xFE && r.u8(pos + GasEntry::Ratio.offset + 1) == 0xFE)
        g.Ratio = GasEntry::kNotUsedRatio;
    else
        g.Ratio = modGasCommon::DecodeExtendedValue(r.u16(pos, GasEntry::Ratio));
    if (!lies(GasEntry::Pos))
        return pos;
    g.Pos = r.u8(pos, GasEntry::Pos);
    // Reached only when the last field was read, so a cut entry leaves Enable as it was.
    g.Enable = true;
    return -1;
}

QString unitText(int unitNibble)
{
    static const char *const kUnits[] = {"vol%", "%LEL", "ppm", "ppb", "%"};
    // The range check comes before the table access: nibble 2 gives "ppm", while 5 to 15 have no
    // entry.
    return unitNibble >= 0 && unitNibble < 5 ? QString::fromLatin1(kUnits[unitNibble]) : QStringLiteral(" ");
}

} // namespace LogBlockHeader
