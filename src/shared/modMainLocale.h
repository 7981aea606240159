#pragma once
// Locale-aware number and date helpers of modMain: the program shows numbers
// and dates in the user's locale, while the instrument and the files speak
// with "." as the decimal point.

#include <QString>

namespace modMain {

// The value with exactly `decimals` digits after the locale's decimal
// separator, no group separators, halves rounded away from zero on the
// value's shortest decimal form (so 0.125 gives 0.13 and the single 2.675
// gives 2.68). A negative `decimals` counts as 0.
QString FormatFixed(double value, int decimals);
QString FormatFixed(float value, int decimals);

// "0" for 0 decimals, else "0." and that many "0", in the locale's form.
QString FormatByDecimals(float value, int decimals);

} // namespace modMain
