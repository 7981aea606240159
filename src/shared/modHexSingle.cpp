#include "shared/modHexSingle.h"

#include <bit>
#include <cstdint>

float modHexSingle::HexToSingle(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    if (text.size() < 8)
        return 0.0f;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bool pairOk = false;
        const uint byte = text.mid(i * 2, 2).toUInt(&pairOk, 16);
        // toUInt accepts a blank or sign; only two hexadecimal digits are a byte.
        if (!pairOk || !text.at(i * 2).isLetterOrNumber() || !text.at(i * 2 + 1).isLetterOrNumber())
            return 0.0f;
        bits = bits << 8 | byte;
    }
    if (ok)
        *ok = true;
    return std::bit_cast<float>(bits);
}
