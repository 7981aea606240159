#pragma once
// How gas values are shown: value texts with OVER marks, the combustible gas
// display, unit conversions, column headers, and the parser of the 56-character
// gas information record that the instrument sends for each gas slot (its
// parser, which fills an instrument, is in model/InstrumentGas.h).
// (The status and event code texts of the same module are in modGasCommonCodes.)

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace modGasCommon {

// Unit codes of the combustible display (their status texts are "LEL", "ppm", "vol").
inline constexpr int kUnitCodeLel = -10131;
inline constexpr int kUnitCodePpm = -10132;
inline constexpr int kUnitCodeVol = -10133;

// The record of a slot without gas; the model's reset applies it to every slot.
inline const QString kNoGasRecord =
    QStringLiteral("******************************************************00");
inline constexpr int kGasInfoRecordLength = 56;

// The value codes a stored reading holds instead of a number: no data
// (-10000), not used (-10254) and the raw word 65287 of older logs read
// "-----"; over or invalid (-10253) and the raw word 65021 read "*****".
// None of them is a reading: no view converts, compares or plots one.
bool IsNoDataMark(double value);
bool IsOverMark(double value);
inline bool IsValueCode(double value)
{
    return IsNoDataMark(value) || IsOverMark(value);
}
// A stored trend value that is no reading: a value code, or any number at or
// below -10000 (no data and the status and event codes stored as numbers).
// The one rule the graphs' reduction, their plot and their sample count ask.
inline bool IsNoReading(double value)
{
    return value <= -10000.0 || IsValueCode(value);
}

// The unit of the temperature channel that every trend and snapshot carries:
// the degree sign and "C", whatever code page the texts are read in.
inline const QString kTemperatureUnit = QStringLiteral("\u00B0C");
// A unit text from the log database as every reader shows it. Trends that
// earlier versions downloaded while the Japanese texts were in force hold the
// temperature unit as U+FF70 and "C" (the degree byte read in Shift_JIS, a
// half-width prolonged sound mark): it reads as the degree sign.
QString StoredUnit(const QString &stored);

// The name of a slot without gas.
inline const QString kNoGasName = QStringLiteral("----------");
// The header of a gas column that has no gas.
inline const QString kEmptyGasHeader = QStringLiteral("----(---)");

// Index of a logging interval in seconds: 5, 10, 20, 30, 60, 180, 300, 600
// give 0..7; any other number of seconds gives 6.
int IntervalCode(int seconds);

// The value as a whole number of resolution steps (halves to even), rounded
// to 5 decimals. A negative value or a resolution of 0 gives 0. The steps are
// counted in a wide type, so no quotient overflows.
float RoundToResolution(float value, float resolution);

// A combustible reading (ppm) in the unit of `unitCode`, relative to the
// 100 %LEL concentration `lel100` (ppm): a number, or a text when `withUnit`
// is set or the value is a mark ("-----", "*****", "OVER"). A value that is not
// a number, or an LEL of 0 or less, comes back unchanged.
QVariant CombustibleDisplayValue(int unitCode, const QVariant &value, float lel100, bool withUnit);

// A range's unit text that names a unit of its own: not blank (the unit
// codes without a name) and not the text a Null column reloads as ("-10000").
bool NamesUnit(const QString &unit);
// The unit of a reading logged in the first or the second range: the second
// range's where it names one, else the first's (a gas of one unit read in
// two ranges), so no reading is shown with a blank or "-10000" for a unit.
const QString &RangeUnit(bool secondRange, const QString &unit, const QString &unitLo);

// The text of a logged value: "*****" / "-----" for the no-value marks,
// "-OVER" below minus the full scale, "OVER" ("over" in the low range) above
// the chosen range's over limit, else the number with the range's decimals
// and the range's unit (RangeUnit). When `unitOut` is not empty on entry the unit is handed back in it
// instead of being appended; it is emptied whenever no number is shown.
QString FormatGasValue(float value, int decimals, float fullScale, float overLimit, int decimalsLo,
                       float overLimitLo, bool lowRange, const QString &unit, const QString &unitLo,
                       QString &unitOut);
// The same with the suppression given by the caller: when it is set, values
// beyond their limits are shown as numbers instead of "OVER", "over" and
// "-OVER" (the marks stay marks).
QString FormatGasValue(float value, int decimals, float fullScale, float overLimit, int decimalsLo,
                       float overLimitLo, bool lowRange, const QString &unit, const QString &unitLo,
                       QString &unitOut, bool suppressOver);

// The unit text of a value: by unit code when the 100 %LEL concentration is
// known (above 0), else a blank and the upper unit when there is one and the
// value is above the threshold, or the lower unit.
QString UnitSuffix(int unitCode, float lel100, float value, float threshold, const QString &upperUnit,
                   const QString &lowerUnit);

// "-----" for an unknown full scale (-10000); "OVER" for a number below 0 or
// above the full scale; any other text unchanged.
QString ValueOrOver(const QString &valueText, float fullScale);

// Column header "name(fullscale+unit)", e.g. "CH4(100%LEL)"; "----(---)" when
// the name is blank or the full scale is not above 0.
QString GasHeaderText(const QString &name, const QString &unit, float fullScale, int decimals);

// Column header "name(fullscale+unit)" whatever the name and full scale.
QString HeaderText(const QString &name, const QString &unit, float fullScale, int decimals);
// The same from the four GasListInfo fields of a log item (kinds 0 name,
// 1 full scale, 3 decimals, 4 unit); "----(---)" when the name is blank.
QString LogGasHeaderFromInfo(const QVariant &name, const QVariant &fullScale, const QVariant &decimals,
                             const QVariant &unit);
// Any log item with GasListInfo(gas, kind); a null item gives "----(---)".
template <class LogItem>
QString LogGasHeader(const LogItem *item, int gas)
{
    if (!item)
        return kEmptyGasHeader;
    return LogGasHeaderFromInfo(item->GasListInfo(gas, 0), item->GasListInfo(gas, 1),
                                item->GasListInfo(gas, 3), item->GasListInfo(gas, 4));
}

// The value in exactly 5 characters ("." as decimal point), its leading
// characters cut off when longer; "*****" for a negative value.
QString FixedWidthValue(float value, int decimals);

// "#0" for 0 decimals, "#0." and that many "0" for 1 to 9, else "" (general).
QString NumberFormat(int decimals);
// The value formatted as NumberFormat(decimals) describes, in the locale's form.
QString FormatNumber(float value, int decimals);

// The text without leading and trailing blanks (spaces only: the instrument
// pads its fields with blanks, and any other character belongs to the value).
QString TrimBlanks(const QString &text);

// Characters after the first "." of the text (untrimmed), 0 without a ".".
int DecimalPlaces(const QString &numberText);

// A raw header value: up to 50000 it stands for itself, above it counts in
// steps of 100 (50001 gives 100).
float DecodeExtendedValue(qint32 raw);

// Converts between "vol%" (or "%"), "%LEL", "ppm" and "ppb" with the 100 %LEL
// concentration `lel100` in ppm. They differ only for other units:
// ConvertUnitValue gives 0 for another target unit and the value unchanged for
// another source unit; ConvertDisplayUnit the other way round. A conversion to
// %LEL with an LEL of 0 has no answer: 0 with *ok false.
float ConvertUnitValue(float value, const QString &fromUnit, float lel100, const QString &toUnit,
                       bool *ok = nullptr);
float ConvertDisplayUnit(float value, const QString &fromUnit, float lel100, const QString &toUnit,
                         bool *ok = nullptr);

} // namespace modGasCommon
