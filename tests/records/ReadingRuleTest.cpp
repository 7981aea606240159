// The one rule for the readings of a channel: when two samples are the same
// reading, and which is the higher, with the range each was logged in.
#include "records/GasValueFormat.h"

#include <gtest/gtest.h>

using GasValueFormat::Channel;
using GasValueFormat::Reading;

namespace {

Channel channel(const char *unit, const char *unitLo, float lel100)
{
    Channel c;
    c.unit = QString::fromLatin1(unit);
    c.unitLo = QString::fromLatin1(unitLo);
    c.lel100 = lel100;
    c.fullScale = 100;
    c.fullScaleLo = 100;
    return c;
}

// Methane as the catalytic sensor logs it (%LEL first, vol% second) and as an
// IR sensor logs it (vol% first, %LEL second); 100 %LEL = 50,000 ppm.
const Channel kMethane = channel("%LEL", "vol%", 50000);
const Channel kIr = channel("vol%", "%LEL", 50000);
// Units that do not convert: %LEL without a 100 %LEL concentration (the
// value code a "not used" ratio reloads as, or 0), in either order.
const Channel kNoRatio = channel("%LEL", "vol%", -10254);
const Channel kNoRatioIr = channel("vol%", "%LEL", 0);
// Gases of one unit: a blank second unit (a unit code without a name), the
// text a Null second unit reloads as, and the same unit in both ranges.
const Channel kCoBlank = channel("ppm", " ", -10254);
const Channel kCoNull = channel("ppm", "-10000", -10254);
const Channel kCoSame = channel("ppm", "ppm", -10254);

constexpr bool kFirst = false, kSecond = true;

} // namespace

TEST(ReadingRule, ASecondRangeWithoutAUnitNameMakesAGasOfOneUnit)
{
    // And so does a first range without one, whatever the second names.
    const struct {
        const char *unit, *unitLo;
        bool names, two;
    } cases[] = {
        {"%LEL", "vol%", true, true}, {"vol%", "%LEL", true, true},    {"ppm", "ppb", true, true},
        {"ppm", "ppm", true, false},  {"ppm", " ", false, false},      {"ppm", "", false, false},
        {"ppm", "   ", false, false}, {"ppm", "-10000", false, false}, {"ppm", " -10000 ", false, false},
        {" ", "ppm", true, false},    {"", "ppm", true, false},        {"-10000", "vol%", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + "/" + c.unitLo);
        EXPECT_EQ(GasValueFormat::NamesUnit(QString::fromLatin1(c.unitLo)), c.names);
        EXPECT_EQ(channel(c.unit, c.unitLo, 0).twoUnits(), c.two);
    }
    // A gas of one unit with a real 100 %LEL concentration is a combustible
    // one, whatever its second range's unit text says.
    EXPECT_TRUE(channel("ppm", " ", 50000).combustible());
    EXPECT_TRUE(channel("ppm", "-10000", 50000).combustible());
    EXPECT_FALSE(kMethane.combustible());
}

TEST(ReadingRule, SameReadingIsTheSameNumberInTheSameRange)
{
    const struct {
        const char *what;
        const Channel &c;
        Reading a, b;
        bool same;
    } cases[] = {
        {"5 %LEL, 5 %LEL", kMethane, {5, kFirst}, {5, kFirst}, true},
        {"5 %LEL, 5.0 vol%", kMethane, {5, kFirst}, {5, kSecond}, false},
        {"5.0 vol%, 5 %LEL (IR)", kIr, {5, kFirst}, {5, kSecond}, false},
        {"5.0 vol%, 5.0 vol%", kMethane, {5, kSecond}, {5, kSecond}, true},
        {"5 %LEL, 6 %LEL", kMethane, {5, kFirst}, {6, kFirst}, false},
        {"100 %LEL, 5.0 vol%: one quantity, two readings", kMethane, {100, kFirst}, {5, kSecond}, false},
        {"no data in either range", kMethane, {-10000, kFirst}, {-10000, kSecond}, true},
        {"over mark in either range", kMethane, {-10253, kFirst}, {-10253, kSecond}, true},
        {"no data, over mark", kMethane, {-10000, kFirst}, {-10253, kFirst}, false},
        {"unconvertible units", kNoRatio, {5, kFirst}, {5, kSecond}, false},
        {"blank second unit", kCoBlank, {25, kFirst}, {25, kSecond}, true},
        {"Null second unit", kCoNull, {25, kFirst}, {25, kSecond}, true},
        {"one unit in both ranges", kCoSame, {25, kFirst}, {25, kSecond}, true},
        {"one unit, other number", kCoBlank, {25, kFirst}, {30, kSecond}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GasValueFormat::SameReading(c.c, c.a, c.b), c.same);
        EXPECT_EQ(GasValueFormat::SameReading(c.c, c.b, c.a), c.same);
    }
}

TEST(ReadingRule, HigherReadingComparesOneQuantity)
{
    enum Order { Higher, Lower, Equal, Apart }; // Apart: neither is higher
    const struct {
        const char *what;
        const Channel &c;
        Reading a, b;
        Order order; // of a against b
    } cases[] = {
        {"5.0 vol% above 5 %LEL", kMethane, {5, kSecond}, {5, kFirst}, Higher},
        {"50 vol% above 90 %LEL", kMethane, {50, kSecond}, {90, kFirst}, Higher},
        {"100 %LEL is 5.0 vol%", kMethane, {100, kFirst}, {5, kSecond}, Equal},
        {"1.5 vol% below 95 %LEL", kMethane, {1.5f, kSecond}, {95, kFirst}, Lower},
        {"12 %LEL above 3 %LEL", kMethane, {12, kFirst}, {3, kFirst}, Higher},
        {"IR: 5.0 vol% above 90 %LEL", kIr, {5, kFirst}, {90, kSecond}, Higher},
        {"IR: 10.0 vol% is 200 %LEL", kIr, {10, kFirst}, {200, kSecond}, Equal},
        {"IR: 4.0 vol% below 95 %LEL", kIr, {4, kFirst}, {95, kSecond}, Lower},
        {"no data below 0 %LEL", kMethane, {-10000, kFirst}, {0, kFirst}, Lower},
        {"no data below an under-range reading", kMethane, {-10000, kSecond}, {-5, kFirst}, Lower},
        {"over mark below 0.1 vol%", kMethane, {-10253, kSecond}, {0.1f, kSecond}, Lower},
        {"value codes by their numbers", kMethane, {-10000, kFirst}, {-10253, kSecond}, Higher},
        {"unconvertible: 1 vol% and 90 %LEL apart", kNoRatio, {1, kSecond}, {90, kFirst}, Apart},
        {"unconvertible: 95 %LEL and 5.0 vol% apart", kNoRatio, {95, kFirst}, {5, kSecond}, Apart},
        {"unconvertible IR: 50.0 vol% and 90 %LEL apart", kNoRatioIr, {50, kFirst}, {90, kSecond}, Apart},
        {"unconvertible: by number in the first range", kNoRatio, {95, kFirst}, {20, kFirst}, Higher},
        {"unconvertible: by number in one range", kNoRatio, {2, kSecond}, {1, kSecond}, Higher},
        {"unconvertible: no data below both", kNoRatio, {-10000, kSecond}, {0, kFirst}, Lower},
        {"one unit: the range does not matter", kCoBlank, {25, kSecond}, {30, kFirst}, Lower},
        {"one unit: the same number", kCoNull, {25, kSecond}, {25, kFirst}, Equal},
        {"one unit in both ranges", kCoSame, {30, kFirst}, {25, kSecond}, Higher},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const GasValueFormat::ReadingOrder order(c.c);
        EXPECT_EQ(order.higher(c.a, c.b), c.order == Higher);
        EXPECT_EQ(order.higher(c.b, c.a), c.order == Lower);
        EXPECT_EQ(order.less(c.a, c.b), c.order == Lower);
        EXPECT_EQ(GasValueFormat::HigherReading(c.c, c.a, c.b), c.order == Higher);
        // A walk that looks for the highest keeps one of each group.
        if (c.order == Apart) {
            EXPECT_NE(order.Group(c.a), order.Group(c.b));
        }
    }
}

TEST(ReadingRule, ReadingsOfBothRangesSortIntoOneOrder)
{
    // Methane readings of a trend that switches range, sorted as a walk that
    // looks for the highest one would rank them.
    std::vector<Reading> readings{{95, kFirst},     {1.5f, kSecond}, {-10000, kFirst},
                                  {50, kSecond},    {5, kFirst},     {5, kSecond},
                                  {-10253, kFirst}, {99, kFirst},    {0.5f, kSecond}};
    const GasValueFormat::ReadingOrder order(kMethane);
    std::stable_sort(readings.begin(), readings.end(),
                     [&](const Reading &a, const Reading &b) { return order.less(a, b); });
    const std::vector<std::pair<float, bool>> expected{{-10253, kFirst}, {-10000, kFirst}, {5, kFirst},
                                                       {0.5f, kSecond},  {1.5f, kSecond},  {95, kFirst},
                                                       {99, kFirst},     {5, kSecond},     {50, kSecond}};
    ASSERT_EQ(readings.size(), expected.size());
    for (size_t i = 0; i < readings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(readings[i].value, expected[i].first);
        EXPECT_EQ(readings[i].secondRange, expected[i].second);
    }
}

TEST(ReadingRule, PpmAndPpbAreOneQuantity)
{
    // Benzene logged in ppm in its first range and in ppb in its second: a
    // ppb reading is a thousandth of a ppm.
    const Channel benzene = channel("ppm", "ppb", -10254);
    enum Order { Higher, Lower };
    const struct {
        const char *what;
        Reading a, b;
        Order order; // of a against b
    } cases[] = {
        {"1 ppm above 500 ppb", {1, kFirst}, {500, kSecond}, Higher},
        {"150 ppb below 0.5 ppm", {150, kSecond}, {0.5f, kFirst}, Lower},
        {"2000 ppb above 1.5 ppm", {2000, kSecond}, {1.5f, kFirst}, Higher},
    };
    const GasValueFormat::ReadingOrder order(benzene);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(order.higher(c.a, c.b), c.order == Higher);
        EXPECT_EQ(order.less(c.a, c.b), c.order == Lower);
        EXPECT_EQ(GasValueFormat::HigherReading(benzene, c.b, c.a), c.order == Lower);
    }
}
