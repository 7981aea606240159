#pragma once
// Readable texts in failure messages: GoogleTest would print a QString's bytes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
