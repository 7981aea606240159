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

QString SampleText(const Channel &c, float value, bool lowRange, int unitCode)
{
    double v = value;
    bool low = lowRange;
    if (!isValueCode(value) && c.twoUnits() && !lowRange) {
        if (convertible(c))
            v = modGasCommon::ConvertDisplayUnit(value, c.unitLo, c.lel100, c.unit);
        else
            low = true;
    }
    if (unitCode != kOwnUnit && c.combustible())
        return modGasCommon::CombustibleDisplayValue(unitCode, v, c.lel100, true).toString();
    QString unitOut;
    return modGasCommon::FormatGasValue(float(v), c.decimals, c.lowerLimit, c.fullScale, c.decimalsLo,
                                        c.fullScaleLo, low, c.unit, c.unitLo, unitOut, false);
}

} // namespace GasValueFormat
