#pragma once
// Text bytes from the instrument (IDs and names in replies and in the memory
// image) are in the code page the original system ran with: Windows-1252 while
// the English text table is in force, Shift_JIS while the Japanese one is.

#include <QByteArray>
#include <QString>

namespace InstrumentText {
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
} // namespace InstrumentText
