#pragma once
// How gas values are shown: value texts with OVER marks, the combustible gas
// display, unit conversions, column headers, and the parser of the 56-character
// gas information record that the instrument sends for each gas slot.

#include <QString>

class clsInstrument;

namespace modGasCommon {

// The record of a slot without gas; the model's reset applies it to every slot.
inline const QString kNoGasRecord = QStringLiteral("******************************************************00");
inline constexpr int kGasInfoRecordLength = 56;

// The text without leading and trailing blanks (spaces only: the instrument
// pads its fields with blanks, and any other character belongs to the value).
QString TrimBlanks(const QString &text);

// Characters after the first "." of the text (untrimmed), 0 without a ".".
int DecimalPlaces(const QString &numberText);

// Fills the slot `slot` (+ `subRange` when it is above 0, so channel 6 with
// sub-range 1 or 2 fills slot 7 or 8) of the instrument from one record.
// A record that does not follow the layout (wrong length, a numeric field that
// is not a number, a target slot outside 0..9) is refused with false and the
// instrument is left exactly as it was.
bool ParseGasInfoRecord(const QString &record, clsInstrument &instrument, int slot, int subRange);

} // namespace modGasCommon
