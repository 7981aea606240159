#pragma once
// The gas functions that read or fill an instrument: the parser of the
// 56-character gas information record the instrument sends for each gas slot,
// and the column header of one of its gases. (The value texts, conversions and
// headers of logged gases are in shared/modGasCommon.h.)

#include <QString>

class clsInstrument;

namespace modGasCommon {

// The column header of one gas of an instrument: "----(---)" for a slot
// without gas (name "----------" or blank).
QString LogGasHeader(const clsInstrument &instrument, int gas);

// Fills the slot `slot` (+ `subRange` when it is above 0, so channel 6 with
// sub-range 1 or 2 fills slot 7 or 8) of the instrument from one record.
// A record that does not follow the layout (wrong length, a numeric field that
// is not a number, a target slot outside 0..9) is refused with false and the
// instrument is left exactly as it was.
bool ParseGasInfoRecord(const QString &record, clsInstrument &instrument, int slot, int subRange);

} // namespace modGasCommon
