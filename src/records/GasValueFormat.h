#pragma once
// The text of one stored gas value of a trend log as the views, the exports
// and the trend search window show it: the channel's two ranges, the unit
// conversion of channels with two units, and the combustible display in
// %LEL, ppm or vol%. Values are converted and formatted in double precision
// from the stored value.

#include "shared/modGasCommon.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace GasValueFormat {

// The fields of one channel that its values are formatted with.
struct Channel {
    float fullScale = 0; // main range
    int decimals = 0;
    QString unit;
    float fullScaleLo = 0; // second (low) range
    int decimalsLo = 0;
    QString unitLo;
    float lel100 = 0;     // 100 %LEL concentration in ppm; 0 or less: none
    float lowerLimit = 0; // a value below minus this is under range

    // A channel whose two ranges have units of their own: each sample is held
    // in the unit of the range it was logged in (its range flag).
    bool twoUnits() const;
    // A combustible (CAT) channel: a real 100 %LEL concentration and one unit.
    bool combustible() const { return lel100 > 0 && !twoUnits(); }
};

// A range whose unit text names a unit of its own: not blank (the unit codes
// without a name) and not the text a Null column reloads as ("-10000").
using modGasCommon::NamesUnit;
// The two unit texts of a channel name two units: each range names one and
// they differ. Any other gas has one unit, whichever range a sample was
// logged in.
bool TwoUnits(const QString &unit, const QString &unitLo);

// The channel's fields from a trend log's GasListInfo (kinds 1, 3, 4, 18,
// 19, 21, 22 and 26).
template <class TrendLog>
Channel channelOf(const TrendLog &log, int ch)
{
    Channel c;
    c.fullScale = log.GasListInfo(ch, 1).toFloat();
    c.decimals = log.GasListInfo(ch, 3).toInt();
    c.unit = log.GasListInfo(ch, 4).toString();
    c.lel100 = log.GasListInfo(ch, 18).toFloat();
    c.fullScaleLo = log.GasListInfo(ch, 19).toFloat();
    c.decimalsLo = log.GasListInfo(ch, 21).toInt();
    c.unitLo = log.GasListInfo(ch, 22).toString();
    c.lowerLimit = log.GasListInfo(ch, 26).toFloat();
    return c;
}

// No unit code: the value is shown in its range's own unit.
inline constexpr int kOwnUnit = 0;

// The text of a sample value as logged: `lowRange` is the sample's range flag
// of the channel, and the value is in that range's unit, shown with that
// range's decimals and unit (never taken through the other range). With
// a unit code (-10131 %LEL, -10132 ppm, -10133 vol%) a combustible channel's
// value (ppm) is shown in that unit; any other channel, and a combustible one
// without a unit code, reads as the number with its range's decimals and
// unit, "OVER"/"over" above the range, "-OVER" under range, "-----"/"*****"
// for the value codes. A second range that names no unit (NamesUnit) has
// its readings shown in the first range's unit, with its own decimals.
QString SampleText(const Channel &c, float value, bool lowRange, int unitCode = kOwnUnit);

// The number (or mark) and the unit of a sample value apart, as the exports
// write them with a unit column: formatted as SampleText does.
// With a unit code a combustible channel's number is its display in that
// unit and the unit its name ("%LEL", "ppm", "vol%"); the unit is empty for
// the value codes and the marks of the channel's own ranges.
struct ValueParts {
    QString number;
    QString unit;
};
ValueParts SampleParts(const Channel &c, float value, bool lowRange, int unitCode = kOwnUnit);

// A value already held in the unit of its range (set points, summary values,
// calibration readings, snapshots): the number with that range's decimals,
// a blank and its unit, or the marks; never converted. Over and under range
// are always marked, whatever the views' suppression switch says.
QString RangeText(const Channel &c, float value, bool lowRange);

// True for the value codes -10000, -10253, -10254 and their raw words 65021
// and 65287 (modGasCommon::IsValueCode).
bool isValueCode(float value);

// A reading logged in the unit `from`, in the unit `to`: the value itself for
// the same unit; between vol% (or %), %LEL, ppm and ppb converted without any
// rounding, %LEL only through a real 100 %LEL concentration (above 0). No
// value for a value code or a pair of units that does not convert: such a
// reading is never shown in the other unit.
std::optional<double> InUnit(float value, const QString &from, float lel100, const QString &to);

// One sample of one channel as the trend holds it: the number as logged and
// the range it was logged in (its bit of the sample's range flag word).
struct Reading {
    float value = 0;
    bool secondRange = false;
};

// Every walk that compares, orders, condenses or thins the samples of a
// channel asks these two, so that 5 %LEL and 5.0 vol% are never taken for
// one reading and 50 vol% never ranks below 90 %LEL.
//
// Same reading: the same number logged in the same range; on a channel with
// one unit the range does not matter (5 ppm is 5 ppm in either range).
bool SameReading(const Channel &c, Reading a, Reading b);

// The order of readings of one channel: compared as one quantity (the order
// of the second range's unit), each reading converted exactly from the unit
// it was logged in. No data and the other value codes rank below every
// reading, by their numbers (a walk that looks for a lowest reading skips
// them: they are no reading, modGasCommon::IsNoReading). Two units that do not convert (%LEL without a
// real 100 %LEL concentration) give no order between the readings of the two
// ranges: neither is higher, each range is ordered by number on its own
// (a walk that looks for the highest keeps one per range, RangesApart).
// Built once per channel, so that a long walk costs no unit lookup.
class ReadingOrder {
public:
    explicit ReadingOrder(const Channel &c);
    // a is a higher reading than b.
    bool higher(Reading a, Reading b) const { return less(b, a); }
    bool less(Reading a, Reading b) const;
    // The readings of the two ranges are not ranked against each other.
    bool RangesApart() const { return m_twoUnits && !m_converts; }
    // The group of readings that rank among themselves: 0 for every reading
    // of a channel that ranks as one quantity; with RangesApart, the range
    // the reading was logged in (0 first, 1 second), a value code by its
    // range flag too. Within a group every two readings are ordered.
    int Group(Reading r) const { return RangesApart() && r.secondRange ? 1 : 0; }

private:
    struct Key {
        int band = 0; // 0 value codes, 1 readings
        double value = 0;
    };
    Key keyOf(Reading r) const;
    bool m_twoUnits = false;
    bool m_converts = false;
    // The ppm a unit of each range stands for: readings are compared as ppm,
    // the same order as in the second range's unit, with no division on the way.
    double m_firstScale = 1, m_secondScale = 1;
};

// a is a higher reading than b (one comparison; walks build a ReadingOrder).
bool HigherReading(const Channel &c, Reading a, Reading b);

} // namespace GasValueFormat
