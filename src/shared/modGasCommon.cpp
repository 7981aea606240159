/*
 * Turns stored gas readings into the texts and numbers that are shown, and converts them between
 * concentration units. The display functions test a reading for value codes before they compare it
 * with a limit or scale it, because a code such as -10254 or 65021 would otherwise pass for a very
 * low or high measurement. Limits come next, then decimals and unit. Conversions between two
 * different units go through ppm, with the 100 %LEL concentration as the only gas-specific factor.
 * Nothing is remembered between calls, so they can be made in any order.
 */
#include "shared/modGasCommon.h"

#include "shared/modMainLocale.h"

#include <QLocale>

#include <cmath>

namespace modGasCommon {

namespace {

// Besides marking a reading without data, this value stands for a limit that is not set:
// FormatGasValue tests the over limit against it and ValueOrOver the full scale.
constexpr float kNoValue = -10000.0f;
// Value marks as they reach the display: the sentinels of the value code and
// the raw words FD FD (65021) and FF 07 (65287) of older logs.
constexpr float kMarkOver = -10253.0f;
constexpr float kMarkNotUsed = -10254.0f;
constexpr float kRawOver = 65021.0f;
constexpr float kRawNoData = 65287.0f;
const QString kOverMarkText = QStringLiteral("*****");
const QString kNoDataText = QStringLiteral("-----");
const QString kOverText = QStringLiteral("OVER");

// A variant that holds a number, or a text that reads as one.
bool numericValue(const QVariant &value, double *out)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        bool ok = false;
        const float f = modMain::ParseDotDecimal(value, &ok);
        *out = f;
        return ok;
    }
    // Refused before the general branch, where a bool would convert to 0 or 1 and pass for a
    // reading.
    case QMetaType::Bool:
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return false;
    default: {
        bool ok = false;
        *out = value.toDouble(&ok);
        // A typed but null variant can still convert to 0, so the null test keeps an empty field
        // from becoming a reading of zero.
        return ok && !value.isNull();
    }
    }
}

// The decimals of the value formats "#0.0", "#0.00", "#0.000", else "#0".
int displayDecimals(int decimals)
{
    return decimals >= 1 && decimals <= 3 ? decimals : 0;
}

enum class Unit { Vol, Lel, Ppm, Ppb, Other };

Unit unitOf(const QString &unit)
{
    if (unit == QLatin1String("vol%") || unit == QLatin1String("%"))
        return Unit::Vol;
    if (unit == QLatin1String("%LEL"))
        return Unit::Lel;
    if (unit == QLatin1String("ppm"))
        return Unit::Ppm;
    if (unit == QLatin1String("ppb"))
        return Unit::Ppb;
    // The match is exact and case-sensitive, so "PPM" or a unit padded with blanks ends up here.
    return Unit::Other;
}

// Between two of the four known units.
float convertKnown(double v, Unit from, double lel, Unit to, bool *ok)
{
    if (ok)
        *ok = true;
    // Returning early keeps the value free of rounding and lets %LEL to %LEL succeed even when lel
    // is 0.
    if (from == to)
        return float(v);
    // Through ppm: every relation of the table is a scale to ppm and back.
    double ppm = 0;
    switch (from) {
    case Unit::Vol:
        ppm = v * 10000.0;
        break;
    case Unit::Lel:
        // With lel at 50000 ppm, 50 %LEL is 50 / 100 * 50000 = 25000 ppm.
        ppm = v / 100.0 * lel;
        break;
    case Unit::Ppm:
        ppm = v;
        break;
    case Unit::Ppb:
        ppm = v / 1000.0;
        break;
    // Both public converters handle other units before they call, so this case and the one below
    // only complete the switches.
    case Unit::Other:
        break;
    }
    switch (to) {
    case Unit::Vol:
        return float(ppm / 10000.0);
    case Unit::Lel:
        // Only this direction divides by lel; coming from %LEL, an lel of 0 simply yields 0 ppm.
        if (lel == 0) {
            if (ok)
                *ok = false;
            return 0.0f;
        }
        return float(ppm / lel * 100.0);
    case Unit::Ppm:
        return float(ppm);
    case Unit::Ppb:
        return float(ppm * 1000.0);
    case Unit::Other:
        break;
    }
    return 0.0f;
}

} // namespace

int IntervalCode(int seconds)
{
    switch (seconds) {
    case 5:
        return 0;
    case 10:
        return 1;
    case 20:
        return 2;
    case 30:
        return 3;
    case 60:
        return 4;
    case 180:
        return 5;
    case 300:
        return 6;
    case 600:
        return 7;
    default:
        return 6;
    }
}

float RoundToResolution(float value, float resolution)
{
    if (value < 0 || resolution == 0)
        return 0.0f;
    // For 0.26 at a resolution of 0.1 the quotient 2.6 becomes 3 steps. The float 0.1 is slightly
    // off once widened, so 3 steps give 0.3000000045, and the second rounding on the next line
    // brings that back to 0.3.
    const double steps = std::nearbyint(double(value) / double(resolution));
    return float(std::nearbyint(steps * double(resolution) * 1e5) / 1e5);
}

QVariant CombustibleDisplayValue(int unitCode, const QVariant &value, float lel100, bool withUnit)
{
    double v = 0;
    if (!numericValue(value, &v))
        return value;
    if (IsNoDataMark(v))
        return kNoDataText;
    if (IsOverMark(v))
        return kOverMarkText;
    // Without a usable LEL neither the OVER test nor a percentage has a meaning. The marks are
    // handled above this, so they still get their texts.
    if (lel100 <= 0)
        return value;
    if (v > lel100)
        return kOverText;

    // Going through an integer keeps large values free of exponents and decimals.
    auto whole = [](double x) { return QString::number(qint64(std::floor(x))); };
    switch (unitCode) {
    case kUnitCodeLel: {
        // Rounded down, not to nearest: 12345 ppm at an LEL of 50000 ppm is 24.69 and shows as 24,
        // so 100 appears only when the full concentration is reached.
        const double lel = std::floor(v * 100.0 / lel100);
        return withUnit ? QVariant(whole(lel) + QStringLiteral(" %LEL")) : QVariant(lel);
    }
    case kUnitCodePpm:
        return withUnit ? QVariant(whole(v) + QStringLiteral(" ppm")) : QVariant(std::floor(v));
    case kUnitCodeVol: {
        // Hundredths of vol% are whole hundreds of ppm; counting them from the
        // ppm value keeps 2900 ppm at 0.29 instead of a binary 0.2899...
        const int step = (v >= 1 && lel100 >= 25000) ? 5 : 1;
        const double hundredths = std::floor(v / 100.0);
        // With step 5 the value falls to a multiple of 0.05 vol%: 12345 ppm is 123 hundredths, 123
        // / 5 rounds down to 24, and 24 * 5 / 100 gives 1.20. With step 1 it would be 1.23.
        const double vol = step * std::floor(hundredths / step) / 100.0;
        if (withUnit)
            return modMain::FormatFixed(vol, 2) + QStringLiteral(" vol%");
        return vol;
    }
    default:
        // An unknown unit code has no unit text, so a plain number comes back even when withUnit
        // is set.
        return std::floor(v);
    }
}

bool IsNoDataMark(double v)
{
    // Exact comparison works because these marks are whole numbers that a float holds without
    // error, so widening to double changes nothing.
    return v == kNoValue || v == kMarkNotUsed || v == kRawNoData;
}

bool IsOverMark(double v)
{
    return v == kMarkOver || v == kRawOver;
}

QString StoredUnit(const QString &stored)
{
    static const QString kShiftJisDegrees = QStringLiteral("\uFF70C");
    return stored == kShiftJisDegrees ? kTemperatureUnit : stored;
}

bool NamesUnit(const QString &unit)
{
    // Asked for every sample of a long trend: a view, no trimmed copy.
    const QStringView u = QStringView(unit).trimmed();
    return !u.isEmpty() && u != QLatin1String("-10000");
}

const QString &RangeUnit(bool secondRange, const QString &unit, const QString &unitLo)
{
    // The result refers to one of the two arguments, so both texts must outlive its use.
    return secondRange && NamesUnit(unitLo) ? unitLo : unit;
}

QString FormatGasValue(float value, int decimals, float fullScale, float overLimit, int decimalsLo,
                       float overLimitLo, bool lowRange, const QString &unit, const QString &unitLo,
                       QString &unitOut)
{
    return FormatGasValue(value, decimals, fullScale, overLimit, decimalsLo, overLimitLo, lowRange, unit,
                          unitLo, unitOut, false);
}

QString FormatGasValue(float value, int decimals, float fullScale, float overLimit, int decimalsLo,
                       float overLimitLo, bool lowRange, const QString &unit, const QString &unitLo,
                       QString &unitOut, bool suppressOver)
{
    // The marks must go first: with a full scale of 100, -10253 would otherwise read "-OVER" and
    // 65021 "OVER".
    if (IsOverMark(value)) {
        unitOut.clear();
        return kOverMarkText;
    }
    if (IsNoDataMark(value)) {
        unitOut.clear();
        return kNoDataText;
    }
    // A full scale of 0 or less switches this test off. At a full scale of 100, -100 is still
    // shown as a number and -100.5 is not.
    if (fullScale > 0 && value < -fullScale && !suppressOver) {
        unitOut.clear();
        return QStringLiteral("-OVER");
    }
    const int chosenDecimals = lowRange ? decimalsLo : decimals;
    const float chosenOver = lowRange ? overLimitLo : overLimit;
    const QString &chosenUnit = RangeUnit(lowRange, unit, unitLo);
    const QString text = modMain::FormatFixed(value, displayDecimals(chosenDecimals));
    // The first range's limit decides this for both ranges: when it is not set, the text and the
    // unit are both empty.
    if (overLimit == kNoValue) {
        unitOut.clear();
        return QString();
    }
    // The shown (rounded) number is what is compared, so 100.04 shown as
    // 100.0 is not over a limit of 100.
    const bool over = modMain::ParseDotDecimal(text, nullptr) > chosenOver && !suppressOver;
    // What unitOut holds on entry is only a request: any non-empty text asks for the unit apart
    // from the number, and is then replaced by the real unit.
    const bool unitApart = !unitOut.isEmpty();
    if (over) {
        unitOut.clear();
        return lowRange ? QStringLiteral("over") : kOverText;
    }
    if (unitApart) {
        unitOut = chosenUnit;
        return text;
    }
    return text + QLatin1Char(' ') + chosenUnit;
}

QString UnitSuffix(int unitCode, float lel100, float value, float threshold, const QString &upperUnit,
                   const QString &lowerUnit)
{
    // A known LEL means a combustible display, where the unit code alone decides and value,
    // threshold and both unit texts are ignored.
    if (lel100 > 0) {
        switch (unitCode) {
        case kUnitCodeLel:
            return QStringLiteral(" %LEL");
        case kUnitCodePpm:
            return QStringLiteral(" ppm");
        case kUnitCodeVol:
            return QStringLiteral(" vol%");
        default:
            return QString();
        }
    }
    // A value equal to the threshold still takes the lower unit.
    const bool upper = !upperUnit.isEmpty() && value > threshold;
    return QLatin1Char(' ') + (upper ? upperUnit : lowerUnit);
}

QString ValueOrOver(const QString &valueText, float fullScale)
{
    // Tested before the text is parsed, so even a text that is no number turns into dashes.
    if (fullScale == kNoValue)
        return kNoDataText;
    bool ok = false;
    const float v = modMain::ParseDotDecimal(valueText, &ok);
    // Texts that are already marks, such as "-----" or "OVER", pass through here.
    if (!ok)
        return valueText;
    if (v < 0 || v > fullScale)
        return kOverText;
    return valueText;
}

QString NumberFormat(int decimals)
{
    if (decimals == 0)
        return QStringLiteral("#0");
    if (decimals >= 1 && decimals <= 9)
        return QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'));
    return QString();
}

QString FormatNumber(float value, int decimals)
{
    if (decimals >= 0 && decimals <= 9)
        return modMain::FormatFixed(value, decimals);
    // The general number format: up to 7 significant digits, no trailing zeros.
    return QLocale().toString(double(value), 'g', 7);
}

namespace {
} // namespace

QString HeaderText(const QString &name, const QString &unit, float fullScale, int decimals)
{
    return name + QLatin1Char('(') + FormatNumber(fullScale, decimals) + unit + QLatin1Char(')');
}

QString GasHeaderText(const QString &name, const QString &unit, float fullScale, int decimals)
{
    // Written as a negated comparison so that a NaN full scale also gives the empty header.
    if (TrimBlanks(name).isEmpty() || !(fullScale > 0))
        return kEmptyGasHeader;
    return HeaderText(name, unit, fullScale, decimals);
}

QString LogGasHeaderFromInfo(const QVariant &name, const QVariant &fullScale, const QVariant &decimals,
                             const QVariant &unit)
{
    const QString nameText = name.toString();
    if (TrimBlanks(nameText).isEmpty())
        return kEmptyGasHeader;
    double scale = 0, places = 0;
    // A log item whose gas table is damaged gets the empty header rather than
    // a made-up number.
    if (!numericValue(fullScale, &scale) || !numericValue(decimals, &places))
        return kEmptyGasHeader;
    // The decimals are cut to a whole number, so 2.9 counts as 2. Unlike GasHeaderText, a full
    // scale of 0 or less still gets a full header.
    return HeaderText(nameText, unit.toString(), float(scale), int(places));
}

QString FixedWidthValue(float value, int decimals)
{
    // This also catches the negative value codes, so -10000 reads as stars here and not as dashes.
    if (value < 0)
        return kOverMarkText;
    QString text = modMain::FormatFixed(value, displayDecimals(decimals));
    // The formatted text may carry a decimal comma from the locale, while this field needs a
    // point.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // Four blanks are enough because the number has at least one character: "1.5" becomes "  1.5",
    // while "1234.56" keeps only "34.56".
    return (QStringLiteral("    ") + text).right(5);
}

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // In a text of blanks only, first runs up to last, the second loop does nothing and the result
    // is empty.
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

int DecimalPlaces(const QString &numberText)
{
    const qsizetype dot = numberText.indexOf(QLatin1Char('.'));
    // "0.01" has 4 characters with the point at index 1, which gives 2; "5." gives 0.
    return dot < 0 ? 0 : int(numberText.size() - dot - 1);
}

float DecodeExtendedValue(qint32 raw)
{
    if (raw <= 50000)
        return float(raw);
    // For example, 50123 stands for 12300. The product is formed in double because it could exceed
    // 32 bits for a large raw value.
    return float((double(raw) - 50000.0) * 100.0);
}

float ConvertUnitValue(float value, const QString &fromUnit, float lel100, const QString &toUnit, bool *ok)
{
    const Unit to = unitOf(toUnit);
    const Unit from = unitOf(fromUnit);
    if (ok)
        *ok = true;
    // The target is tested before the source, so two other units give 0. *ok stays true here, so
    // it does not tell this 0 from a converted one.
    if (to == Unit::Other)
        return 0.0f;
    if (from == Unit::Other)
        return value;
    // For example, 2500 ppm at an LEL of 50000 ppm becomes 5 %LEL.
    return convertKnown(value, from, lel100, to, ok);
}

float ConvertDisplayUnit(float value, const QString &fromUnit, float lel100, const QString &toUnit, bool *ok)
{
    const Unit to = unitOf(toUnit);
    const Unit from = unitOf(fromUnit);
    if (ok)
        *ok = true;
    // Here the source is tested first, so two other units give 0 in this function as well, again
    // with *ok true.
    if (from == Unit::Other)
        return 0.0f;
    if (to == Unit::Other)
        return value;
    return convertKnown(value, from, lel100, to, ok);
}

} // namespace modGasCommon
