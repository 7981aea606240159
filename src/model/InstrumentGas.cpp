/*
 * Turns one fixed-width gas record into the fields of one gas slot, and builds a column header
 * from such a slot. The parser first refuses a record of the wrong length or for an impossible
 * slot, then lets the sensor type choose between an empty slot and a filled one.
 * clsInstrument::ClearDatas runs the same parser on its no-gas record, so the empty branch also
 * settles what a reset slot looks like.
 */
#include "model/InstrumentGas.h"

#include "model/clsInstrument.h"
#include "shared/modGasCommon.h"
#include "shared/modMainLocale.h"

namespace modGasCommon {

namespace {
constexpr float kNoValue = -10000.0f;
constexpr qint16 kNoValueInt = -10000;
} // namespace

QString LogGasHeader(const clsInstrument &instrument, int gas)
{
    const QString name = instrument.gasName(gas);
    // An empty slot leaves here before its unit, full scale and decimals are read, since those
    // hold the -10000 placeholders and must not reach a header.
    if (name == kNoGasName || TrimBlanks(name).isEmpty())
        return kEmptyGasHeader;
    return HeaderText(name, instrument.GasUnit(gas), instrument.GasFullScale(gas), instrument.GasPoint(gas));
}

bool ParseGasInfoRecord(const QString &record, clsInstrument &instrument, int slot, int subRange)
{
    if (record.size() != kGasInfoRecordLength)
        return false;
    const int s = subRange > 0 ? slot + subRange : slot;
    // The check comes after the addition because the sum is the index: slot 9 with sub-range 1
    // gives 10 and is refused.
    if (s < 0 || s >= clsInstrument::kGasSlots)
        return false;

    // Columns counted from 1, as the record layout is documented.
    auto column = [&record](int from, int width) { return record.mid(from - 1, width); };

    bool ok = false;
    const int sensorType = column(55, 2).trimmed().toInt(&ok);
    // A blank type field fails the conversion, so it refuses the record instead of passing for
    // type 0.
    if (!ok)
        return false;

    // Type 0 means no gas. The other columns are not looked at, so nothing they hold can get an
    // empty slot refused.
    if (sensorType == 0) {
        instrument.setgasName3(s, QString());
        instrument.setgasName(s, kNoGasName);
        instrument.setGasEnabled(s, kFlagFalse);
        instrument.setGasFullScale(s, kNoValue);
        instrument.setGasDesit(s, 0);
        instrument.setGasPoint(s, kNoValueInt);
        instrument.setGasUnit(s, QString());
        instrument.setGasFullScale_l(s, kNoValue);
        instrument.setGasDigit_l(s, 0);
        instrument.setGasPoint_l(s, kNoValueInt);
        instrument.setGasUnit_l(s, QString());
        instrument.setWrange(s, 0);
        instrument.setSensorType(s, 0);
        instrument.setWarning(s, kNoValue);
        instrument.setAlarm(s, kNoValue);
        instrument.setStel(s, kNoValue);
        instrument.setTwa(s, kNoValue);
        instrument.setAutoCalib(s, kNoValue);
        return true;
    }

    // Convert every number before storing anything, so a damaged record
    // leaves the slot as it was.
    bool okFull = false, okFullLo = false, okDigit = false, okDigitLo = false, okRange = false;
    // The texts are kept beside their values because the decimals are counted from them; a float
    // no longer tells how many places were written.
    const QString digitText = column(30, 8);
    const QString digitLoText = column(38, 8);
    const float fullScale = modMain::ParseDotDecimal(column(14, 8), &okFull);
    const float fullScaleLo = modMain::ParseDotDecimal(column(22, 8), &okFullLo);
    const float digit = modMain::ParseDotDecimal(digitText, &okDigit);
    const float digitLo = modMain::ParseDotDecimal(digitLoText, &okDigitLo);
    // One hexadecimal digit: "A" gives 10.
    const int range = column(54, 1).toInt(&okRange, 16);
    if (!(okFull && okFullLo && okDigit && okDigitLo && okRange))
        return false;

    // Warning, Alarm, Stel, Twa and AutoCalib have no column in the record, so a filled slot keeps
    // its earlier ones, while the empty branch resets them.
    instrument.setgasName3(s, TrimBlanks(column(1, 3)));
    instrument.setgasName(s, TrimBlanks(column(4, 10)));
    instrument.setGasFullScale(s, fullScale);
    instrument.setGasDesit(s, digit);
    instrument.setGasPoint(s, qint16(DecimalPlaces(digitText)));
    instrument.setGasUnit(s, TrimBlanks(column(46, 4)));
    instrument.setGasFullScale_l(s, fullScaleLo);
    instrument.setGasDigit_l(s, digitLo);
    instrument.setGasPoint_l(s, qint16(DecimalPlaces(digitLoText)));
    instrument.setGasUnit_l(s, TrimBlanks(column(50, 4)));
    instrument.setWrange(s, qint16(range));
    instrument.setSensorType(s, qint16(sensorType));
    instrument.setGasEnabled(s, kFlagTrue);
    return true;
}

} // namespace modGasCommon
