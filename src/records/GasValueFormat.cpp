#include "records/GasValueFormat.h"

#include "shared/modGasCommon.h"

namespace GasValueFormat {

namespace {
bool knownUnit(const QString &u)
{
    return u == QLatin1String("vol%") || u == QLatin1String("%") || u == QLatin1String("%LEL") ||
           u == QLatin1String("ppm") || u == QLatin1String("ppb");
}

// Between two known units; %LEL only with a real concentration.
bool convertible(const Channel &c)
{
    if (!knownUnit(c.unit) || !knownUnit(c.unitLo))
        return false;
    const bool lel = c.unit == QLatin1String("%LEL") || c.unitLo == QLatin1String("%LEL");
    return !lel || c.lel100 > 0;
}
} // namespace

bool isValueCode(float value)
{
    return value == -10000.0f || value == -10253.0f || value == -10254.0f || value == 65021.0f ||
           value == 65287.0f;
}

namespace {
// A two-unit channel holds its samples in the low range's unit: a value
// logged in the main range is converted back to the main unit, or shown as
// held (low range) when the conversion has no answer.
double shownValue(const Channel &c, float value, bool lowRange, bool &low)
{
    low = lowRange;
    if (isValueCode(value) || !c.twoUnits() || lowRange)
        return value;
    if (convertible(c))
        return modGasCommon::ConvertDisplayUnit(value, c.unitLo, c.lel100, c.unit);
    low = true;
    return value;
}

QString unitName(int unitCode)
{
    switch (unitCode) {
    case modGasCommon::kUnitCodeLel:
        return QStringLiteral("%LEL");
    case modGasCommon::kUnitCodePpm:
        return QStringLiteral("ppm");
    case modGasCommon::kUnitCodeVol:
        return QStringLiteral("vol%");
    default:
        return QString();
    }
}
} // namespace

ValueParts SampleParts(const Channel &c, float value, bool lowRange, int unitCode)
{
    bool low = false;
    const double v = shownValue(c, value, lowRange, low);
    if (unitCode != kOwnUnit && c.combustible() && !isValueCode(value)) {
        // The number exactly as the table shows it, its unit apart.
        QString text = modGasCommon::CombustibleDisplayValue(unitCode, v, c.lel100, true).toString();
        const QString unit = unitName(unitCode);
        if (!unit.isEmpty() && text.endsWith(QLatin1Char(' ') + unit))
            text.chop(unit.size() + 1);
        return {text, unit};
    }
    QString unitOut = QStringLiteral(" "); // not empty: the unit comes back apart
    const QString number =
        modGasCommon::FormatGasValue(float(v), c.decimals, c.lowerLimit, c.fullScale, c.decimalsLo,
                                     c.fullScaleLo, low, c.unit, c.unitLo, unitOut, false);
    return {number, unitOut};
}

QString RangeText(const Channel &c, float value, bool lowRange)
{
    QString unitOut;
    return modGasCommon::FormatGasValue(value, c.decimals, c.lowerLimit, c.fullScale, c.decimalsLo,
                                        c.fullScaleLo, lowRange, c.unit, c.unitLo, unitOut, false);
}

QString SampleText(const Channel &c, float value, bool lowRange, int unitCode)
{
    bool low = false;
    const double v = shownValue(c, value, lowRange, low);
    if (unitCode != kOwnUnit && c.combustible())
        return modGasCommon::CombustibleDisplayValue(unitCode, v, c.lel100, true).toString();
    QString unitOut;
    return modGasCommon::FormatGasValue(float(v), c.decimals, c.lowerLimit, c.fullScale, c.decimalsLo,
                                        c.fullScaleLo, low, c.unit, c.unitLo, unitOut, false);
}

} // namespace GasValueFormat
