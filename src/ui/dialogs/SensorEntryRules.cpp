/*
 * Judges the values typed for a sensor slot and turns them into the scaled texts the instrument
 * model holds. Validate leads: it parses the text, checks it against the full scale of the
 * selected range, rounds it to the resolution step and then tests it against the limits of the
 * value's family. If the lower and upper limit lie in different ranges, CheckCrossRange does that
 * last test, in ppm where the units of the two ranges differ. SlotPointsInOrder works on alarm
 * points already stored and compares them through PointsInOrder. Nothing is kept between calls,
 * and the instrument is only read.
 */
#include "ui/dialogs/SensorEntryRules.h"

#include "model/clsInstrument.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainLocale.h"
#include "shared/modMainValues.h"

#include <algorithm>
#include <cmath>

namespace SensorEntryRules {

namespace {
// The range marks of the model's _Rng fields, compared exactly.
const QString kHigh = QStringLiteral("H");
const QString kLow = QStringLiteral("L");

// The conversion runs in float, so about seven significant digits survive it.
double toPpm(double v, const QString &unit, qint32 ratio)
{
    return double(modMain::UnitToPpm(float(v), unit, ratio));
}

double fromPpm(double v, const QString &unit, qint32 ratio)
{
    return double(modMain::PpmToUnit(float(v), unit, ratio));
}

// A range without a resolution step keeps the value as entered.
double roundTo(double v, double step)
{
    // Written as a negation so that a NaN step also leaves the value alone.
    if (!(step > 0))
        return v;
    return double(modGasCommon::RoundToResolution(float(v), float(step)));
}

qint64 wholeOf(double v)
{
    // The clamp comes before the cast because converting a double too large for qint64 is
    // undefined. In the default rounding mode halves go to the even number, so 200.5 becomes 200.
    return qint64(std::nearbyint(std::clamp(v, -1e15, 1e15)));
}

// A value box holds ten characters.
constexpr int kBoxWidth = 10;

// A value no step rounds: written with its range's decimals as far as the
// box's width allows.
QString unroundedText(double v, int decimals)
{
    // Drops one decimal at a time until the text fits; with none left the text is returned however
    // long it is, which ends the loop.
    for (int d = std::clamp(decimals, 0, 9);; --d) {
        const QString t = modMain::FormatFixed(v, d);
        if (t.size() <= kBoxWidth || d == 0)
            return t;
    }
}

// Each limit carries its own range mark, since the lower one may lie in the low range and the
// upper one in the high range. The data texts mean nothing without that mark, which selects their
// decimals in LimitValue.
struct LimitPair {
    QString lowerRng, lowerData, upperRng, upperData;
};

LimitPair limitsOf(const clsInstrument &in, int slot, int kind)
{
    switch (kind) {
    case 1:
        return {in.S4_HILower_Rng(slot), in.S4_HILower_Data(slot), in.S4_HIUpper_Rng(slot),
                in.S4_HIUpper_Data(slot)};
    case 2:
        return {in.S4_LOLower_Rng(slot), in.S4_LOLower_Data(slot), in.S4_LOUpper_Rng(slot),
                in.S4_LOUpper_Data(slot)};
    default:
        return {in.B9_Lower_Rng(slot), in.B9_Lower_Data(slot), in.B9_Upper_Rng(slot), in.B9_Upper_Data(slot)};
    }
}

// The Cp limits are held once for the instrument, so the slot plays no part in that case.
LimitPair familyLimits(const clsInstrument &in, int slot, Family family)
{
    switch (family) {
    case Family::SpanHi:
        return limitsOf(in, slot, 1);
    case Family::SpanLo:
        return limitsOf(in, slot, 2);
    case Family::Cp:
        return {in.OJ_Lower_Rng(), in.OJ_Lower_Data(), in.OJ_Upper_Rng(), in.OJ_Upper_Data()};
    default:
        return limitsOf(in, slot, 0);
    }
}

// Gives the kind by which limitsOf picks its limits inside CheckCrossRange. Cp shares kind 1 with
// SpanHi, so its cross-range test reads the slot's S4_HI limits.
int crossKind(Family family)
{
    switch (family) {
    case Family::SpanHi:
    case Family::Cp:
        return 1;
    case Family::SpanLo:
        return 2;
    default:
        return 0;
    }
}

bool isAlarmPoint(Family f)
{
    return f == Family::First || f == Family::Second || f == Family::Stel || f == Family::Twa;
}
} // namespace

// Empty text, infinity and NaN are not numbers. On failure the optional result is set to 0, so a
// caller must look at the return value to tell that from a typed 0.
bool IsNumber(const QString &text, double *value)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double v = t.isEmpty() ? 0.0 : modMain::ParseNumberText(t, &ok);
    ok = ok && std::isfinite(v);
    if (value)
        *value = ok ? v : 0.0;
    return ok;
}

qint32 LelRatio(const clsInstrument &in, int channel, bool byLK)
{
    int entry = 0;
    if (byLK) {
        entry = in.LK(channel);
    } else {
        const QString gas = in.gasName(channel).trimmed();
        // The first entry with the channel's gas name wins; if none matches, entry 0 supplies the
        // ratio.
        for (int e = 0; e <= in.L9GasSize(channel); ++e) {
            if (in.L9GasName(channel, e).trimmed() == gas) {
                entry = e;
                break;
            }
        }
    }
    switch (in.lelType()) {
    case 0:
        return in.L9GasRatioISO(channel, entry);
    case 1:
        return in.L9GasRatioIEC(channel, entry);
    case 2:
        return in.L9GasRatioSTN(channel, entry);
    default:
        return 0;
    }
}

// Upper bounds are inclusive: for index 0 a value of 1000 gives step 10 and 1001 gives 50. An
// index without a rule gives 0, which roundTo takes as no rounding.
double RangeStep(qint64 value, int rangeIndex, bool lowRange, qint32 ratio)
{
    switch (rangeIndex) {
    case 0:
        if (value <= 200)
            return 5;
        if (value <= 1000)
            return 10;
        if (value <= 10000)
            return 50;
        if (value <= 50000)
            return 250;
        return 1000;
    case 1:
        return 1;
    case 2:
        return lowRange || ratio < 25000 ? 0.01 : 0.05;
    default:
        return 0;
    }
}

Range SlotRange(const clsInstrument &in, int slot, bool high)
{
    if (high)
        return {in.GasFullScale(slot), in.GasDesit(slot), in.GasPoint(slot), in.GasUnit(slot)};
    return {in.GasFullScale_l(slot), in.GasDigit_l(slot), in.GasPoint_l(slot), in.GasUnit_l(slot)};
}

// Uses the decimals of the range the limit is marked with, not those of the range selected for
// entry. The callers treat a negative result as no limit.
double LimitValue(const clsInstrument &in, int slot, const QString &rng, const QString &data)
{
    const int decimals = rng == kHigh ? in.GasPoint(slot) : in.GasPoint_l(slot);
    return double(modMain::ScaledTextToValue(data.trimmed(), decimals));
}

// Takes v in the unit of the selected range and needs a valid out pointer. On refusal out receives
// the nearest bound that v broke, otherwise v itself.
bool CheckCrossRange(const clsInstrument &in, int slot, double v, bool highSelected, int kind, qint32 ratio,
                     int channel6Range, double *out)
{
    const LimitPair p = limitsOf(in, slot, kind);
    const double lower = LimitValue(in, slot, p.lowerRng, p.lowerData);
    const double upper = LimitValue(in, slot, p.upperRng, p.upperData);
    const double fsLow = in.GasFullScale_l(slot);
    const QString uH = in.GasUnit(slot), uL = in.GasUnit_l(slot);
    const bool unitsDiffer = uH != uL;
    *out = v;
    if (p.lowerRng == kLow) {
        if (!highSelected) {
            if (lower >= 0 && v < lower) {
                *out = lower;
                return false;
            }
            if (v > fsLow) {
                *out = fsLow;
                return false;
            }
        } else {
            // In the high range a value must lie at least one high-range step above the low
            // range's full scale. With one unit, a full scale of 100 and a step of 10, an entry of
            // 105 is refused and 110 is put in out.
            const double step = channel6Range >= 0 ? RangeStep(wholeOf(v), channel6Range, false, ratio)
                                                   : double(in.GasDesit(slot));
            if (unitsDiffer) {
                // Full scale and step are in different units here, so they can be added only after
                // both are converted to ppm.
                const double bound = toPpm(fsLow, uL, ratio) + toPpm(step, uH, ratio);
                if (bound >= 0 && toPpm(v, uH, ratio) < bound) {
                    *out = roundTo(fromPpm(bound, uH, ratio), step);
                    return false;
                }
            } else {
                if (lower >= 0 && v < lower) {
                    *out = lower;
                    return false;
                }
                if (v < fsLow + step) {
                    *out = fsLow + step;
                    return false;
                }
            }
        }
    }
    if (p.upperRng == kHigh) {
        if (highSelected) {
            if (upper >= 0 && v > upper) {
                *out = upper;
                return false;
            }
        } else {
            double step = in.GasDigit_l(slot);
            if (unitsDiffer) {
                const double full = toPpm(fsLow, uL, ratio);
                if (full >= 0 && toPpm(v, uL, ratio) > full) {
                    double o = fromPpm(full, uL, ratio);
                    // The step follows the full scale that replaces the entry, not the entry
                    // itself, because RangeStep depends on the size of the value being rounded.
                    if (channel6Range >= 0)
                        step = RangeStep(wholeOf(o), channel6Range, true, ratio);
                    *out = roundTo(o, step);
                    return false;
                }
            } else {
                if (upper >= 0 && v > fsLow) {
                    *out = fsLow;
                    return false;
                }
                if (lower >= 0 && v < lower) {
                    *out = lower;
                    return false;
                }
            }
        }
    }
    *out = v;
    return true;
}

Entry Validate(const clsInstrument &in, const EntryContext &cx, const QString &text)
{
    Entry e;
    const Range range = SlotRange(in, cx.slot, cx.highSelected);
    double v = 0;
    if (!IsNumber(text, &v)) {
        // For these two families any text that isn't a number, even an empty one, is accepted as
        // the "over" value.
        if (cx.family == Family::Stel || cx.family == Family::Twa) {
            e.accepted = true;
            e.text = QString::fromLatin1(modMain::kScaledOverText);
            e.value = modMain::kValueOver;
            return e;
        }
        e.rejectedEarly = true;
        return e;
    }
    // The typed value is tested before rounding, so rounding can't bring an entry above full scale
    // back into range.
    if (v < 0 || v > range.fullScale) {
        e.rejectedEarly = true;
        return e;
    }
    double step = range.step;
    // The step is chosen from the unrounded value: with range index 0, an entry of 200 uses step 5
    // and 203 uses step 10.
    if (isAlarmPoint(cx.family) && cx.channel6Range >= 0)
        step = RangeStep(wholeOf(v), cx.channel6Range, !cx.highSelected, cx.ratio);
    const double q = roundTo(v, step);

    const LimitPair p = familyLimits(in, cx.slot, cx.family);
    const double lower = LimitValue(in, cx.slot, p.lowerRng, p.lowerData);
    const double upper = LimitValue(in, cx.slot, p.upperRng, p.upperData);
    const bool outside = (lower >= 0 && q < lower) || (upper >= 0 && q > upper);
    bool ok = true;
    // Limits in two ranges need the cross-range test, of which only the verdict is used here. If
    // both lie in one range, the entry must be made in that range and can be compared directly,
    // without converting units. Equal marks other than L and H set no limit.
    if (p.lowerRng != p.upperRng) {
        double out = 0;
        ok = CheckCrossRange(in, cx.slot, q, cx.highSelected, crossKind(cx.family), cx.ratio,
                             cx.channel6Range, &out);
    } else if (p.lowerRng == kLow) {
        ok = !cx.highSelected && !outside;
    } else if (p.lowerRng == kHigh) {
        ok = cx.highSelected && !outside;
    }
    // A value can pass its limits and still be too long to store: 1000000 with 2 decimals would
    // need nine digits. Such refusals leave rejectedEarly false, unlike those for bad text or full
    // scale.
    if (!ok || !ScaledText(q, range.decimals))
        return e;
    e.accepted = true;
    e.value = q;
    e.text = step > 0 ? modGasCommon::StatusText(float(q), range.decimals) : unroundedText(q, range.decimals);
    return e;
}

bool PointsInOrder(const clsInstrument &in, int slot, double first, bool firstHigh, double second,
                   bool secondHigh, int type, qint32 ratio)
{
    double w = first, a = second;
    // Only points from different ranges are converted to ppm; within one range the numbers compare
    // as they are and avoid the float conversion.
    if (firstHigh != secondHigh) {
        w = toPpm(first, firstHigh ? in.GasUnit(slot) : in.GasUnit_l(slot), ratio);
        a = toPpm(second, secondHigh ? in.GasUnit(slot) : in.GasUnit_l(slot), ratio);
    }
    // Types 0 and 2 want the second point at or above the first, type 1 at or below it, so 19.5
    // followed by 18 is in order for type 1. Equal points pass in each case, and other types are
    // not checked.
    switch (type) {
    case 0:
    case 2:
        return a >= w;
    case 1:
        return a <= w;
    default:
        return true;
    }
}

bool SlotPointsInOrder(const clsInstrument &in, int slot)
{
    // A point that holds no number, or a negative one, has nothing to compare, so the pair counts
    // as in order.
    if (!IsNumber(in.A7_1st_Data(slot)) || !IsNumber(in.A7_2nd_Data(slot)))
        return true;
    const double first = LimitValue(in, slot, in.A7_1st_Rng(slot), in.A7_1st_Data(slot));
    const double second = LimitValue(in, slot, in.A7_2nd_Rng(slot), in.A7_2nd_Data(slot));
    if (first < 0 || second < 0)
        return true;
    // Slots above 6 belong to channel 6, and LelRatio looks up gases by channel.
    const int channel = slot > 6 ? 6 : slot;
    return PointsInOrder(in, slot, first, in.A7_1st_Rng(slot) == kHigh, second, in.A7_2nd_Rng(slot) == kHigh,
                         in.A7_Type(slot), LelRatio(in, channel, false));
}

std::optional<QString> ScaledText(double value, int decimals)
{
    // The two special values are matched before scaling, which would otherwise turn them into
    // ordinary digits or have them refused for their size.
    if (value == modMain::kValueOver)
        return QString::fromLatin1(modMain::kScaledOverText);
    if (value == modMain::kValueNotUsed)
        return QString::fromLatin1(modMain::kScaledNotUsedText);
    // The decimal point is dropped by scaling: 12.5 with 2 decimals becomes 1250, padded with
    // blanks on the left to eight characters. A reader must know the same decimals to get the
    // value back.
    const double scaled = std::nearbyint(value * std::pow(10.0, std::clamp(decimals, 0, 9)));
    // Eight characters hold -9999999 to 99999999.
    if (!(scaled >= -9999999.0 && scaled <= 99999999.0))
        return std::nullopt;
    return QString::number(qint64(scaled)).rightJustified(8, QLatin1Char(' '));
}

// Goes the opposite way to ScaledText for stored data; a text that isn't a number is shown as it
// stands, without its padding.
QString DisplayText(const QString &data, int decimals)
{
    const QString t = data.trimmed();
    double v = 0;
    if (!IsNumber(t, &v))
        return t;
    return modMain::FormatByDecimals(modMain::ScaledTextToValue(t, decimals), decimals);
}

} // namespace SensorEntryRules
