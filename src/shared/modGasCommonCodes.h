#pragma once
// Status and event codes: measured values, gas states, instrument failures and
// events share one number space (-10001 .. -10142 plus the value-code
// sentinels). These turn codes into the texts every view, print and export shows.

#include <QString>
#include <QtGlobal>

namespace modGasCommon {

// The code's text ("-----" / "*****" for the sentinels), or the value as a
// measurement with the given decimals (0 to 3; anything else gives 0 decimals)
// in the locale's form.
QString StatusText(float value, int decimals);
// The code's text for event-type fields: -10254 "*****", -10253 "NODATA",
// the named codes their texts, every other code (-10000 too) an empty text.
QString EventCodeText(qint32 code);
// The code of the highest-priority bit of a snapshot's per-gas event bits;
// -10000 for no bit, a mask of 0 or less, or exactly 255.
qint16 StatusCodeFromBits(int bits);
// Event number to code and code to event number: -number - 10000. A result
// outside the 16-bit range gives 0 with *ok false.
qint16 StatusIndex(int number, bool *ok = nullptr);
// The text of a named state, failure or event code; empty for other codes.
QString CodeName(qint32 code);

} // namespace modGasCommon
