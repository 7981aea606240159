#pragma once
// Expected texts are written in the sources as UTF-8.

#include <QString>

inline QString t(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
