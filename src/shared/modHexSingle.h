#pragma once
// Single-precision values that the instrument's setting images carry as 8
// hexadecimal digits, most significant byte first.

#include <QString>

namespace modHexSingle {
// The IEEE 754 single whose bytes are the four digit pairs of the text. A text
// shorter than 8 characters or a pair that is not hexadecimal gives 0 with
// *ok false.
float HexToSingle(const QString &text, bool *ok = nullptr);
} // namespace modHexSingle
