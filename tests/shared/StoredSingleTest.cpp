// A single-precision value is stored as the double of its seven-digit text;
// the fast conversion must give exactly what the text conversion gives.
#include "shared/LogDatabase.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

double viaText(float v)
{
    return QString::number(double(v), 'g', 7).toDouble();
}

void expectSame(float v)
{
    const QVariant stored = DbValue::single(v);
    const double expected = viaText(v);
    const double got = stored.toDouble();
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << "value " << double(v) << ": " << got << " instead of " << expected;
}

} // namespace

TEST(StoredSingle, EqualsTheSevenDigitTextForReadingsTiesAndRandomValues)
{
    // Readings as instruments give them, signs, zeros and the extremes.
    for (const float v : {0.0f, -0.0f, 0.1f, 20.9f, -2.0f, 5.24f, 12.4f, 100.0f, 99999.99f, 1e-7f, 3.4e38f,
                          -1.17549435e-38f, 1.4e-45f, 16777216.0f, 0.333333343f})
        expectSame(v);
    // Exact halfway cases at the seventh digit (k / 2^n with eight digits
    // ending in 5): Qt rounds them away from zero.
    for (int n = 1; n <= 24; ++n) {
        for (int k = 1; k < 4096; k += 7) {
            const float v = std::ldexp(float(k), -n);
            expectSame(v);
            expectSame(-v);
        }
    }
    for (int k = 10000001; k < 10010001; k += 2)
        expectSame(float(k) / 8.0f);
    // Random bit patterns over the whole range.
    std::mt19937 gen(4711);
    for (int i = 0; i < 400000; ++i) {
        const quint32 bits = gen();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            expectSame(v);
    }
}

TEST(StoredSingle, NonFiniteValuesStayAsTheyAre)
{
    EXPECT_TRUE(std::isnan(DbValue::single(std::nanf("")).toDouble()));
    EXPECT_EQ(DbValue::single(INFINITY).toDouble(), double(INFINITY));
}
