// The sensor dialog's value rules without a window: range steps, rounding to
// the step, full scale and limits, STEL and TWA left blank, limits across both
// ranges, the order of the warning and alarm points, and the 8-character text.

#include "support/LocaleScope.h"

#include "model/clsInstrument.h"
#include "ui/dialogs/SensorEntryRules.h"

#include <gtest/gtest.h>

using namespace SensorEntryRules;

namespace {

// Slot 0: 0 to 100 ppm in steps of 0.5 with one decimal; the second range
// 0 to 10 ppm in steps of 0.1 with one decimal.
clsInstrument oneRangeGas()
{
    clsInstrument in;
    in.setGasFullScale(0, 100);
    in.setGasDesit(0, 0.5f);
    in.setGasPoint(0, 1);
    in.setGasUnit(0, QStringLiteral("ppm"));
    in.setGasFullScale_l(0, 10);
    in.setGasDigit_l(0, 0.1f);
    in.setGasPoint_l(0, 1);
    in.setGasUnit_l(0, QStringLiteral("ppm"));
    // No range letter on the limits: no limit test.
    for (int s = 0; s < 9; ++s) {
        for (const auto set : {&clsInstrument::setB9_Lower_Rng, &clsInstrument::setB9_Upper_Rng,
                               &clsInstrument::setS4_HILower_Rng, &clsInstrument::setS4_HIUpper_Rng})
            (in.*set)(s, QString());
    }
    return in;
}

// The combustible channel: slot 6 ppm (0 to 50000), slot 7 %LEL (0 to 100),
// slot 8 vol% (0 to 5.00); the gas's 100 %LEL is 50000 ppm in the library.
clsInstrument combustible(qint32 ratio)
{
    clsInstrument in = oneRangeGas();
    const struct {
        int slot;
        float fs;
        float step;
        int decimals;
        const char *unit;
    } ranges[] = {{6, 50000, 1, 0, "ppm"}, {7, 100, 1, 0, "%LEL"}, {8, 5, 0.01f, 2, "vol%"}};
    for (const auto &r : ranges) {
        in.setGasFullScale(r.slot, r.fs);
        in.setGasDesit(r.slot, r.step);
        in.setGasPoint(r.slot, qint16(r.decimals));
        in.setGasUnit(r.slot, QString::fromLatin1(r.unit));
        in.setGasFullScale_l(r.slot, r.fs);
        in.setGasDigit_l(r.slot, r.step);
        in.setGasPoint_l(r.slot, qint16(r.decimals));
        in.setGasUnit_l(r.slot, QString::fromLatin1(r.unit));
    }
    in.setgasName(6, QStringLiteral("METHANE"));
    in.setL9GasSize(6, 1);
    in.setL9GasName(6, 0, QStringLiteral("PROPANE"));
    in.setL9GasName(6, 1, QStringLiteral("METHANE"));
    in.setL9GasRatioISO(6, 1, ratio);
    in.setlelType(0);
    return in;
}

EntryContext point(Family f, int slot, bool high = true, int range6 = -1, qint32 ratio = 0)
{
    EntryContext cx;
    cx.family = f;
    cx.slot = slot;
    cx.highSelected = high;
    cx.channel6Range = range6;
    cx.ratio = ratio;
    return cx;
}

struct Case {
    const char *entry;
    bool accepted;
    const char *text;
};

class SensorRules : public ::testing::Test {
protected:
    LocaleScope locale{QLocale::c()};
};

TEST_F(SensorRules, CombustibleRangeSteps)
{
    const struct {
        qint64 value;
        int range;
        bool low;
        qint32 ratio;
        double step;
    } cases[] = {
        {200, 0, false, 0, 5},      {201, 0, false, 0, 10},     {1000, 0, false, 0, 10},
        {10000, 0, false, 0, 50},   {50000, 0, false, 0, 250},  {50001, 0, false, 0, 1000},
        {0, 0, false, 0, 5},        {37, 1, false, 0, 1},       {3, 2, true, 50000, 0.01},
        {3, 2, false, 24999, 0.01}, {3, 2, false, 25000, 0.05}, {3, 3, false, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(RangeStep(c.value, c.range, c.low, c.ratio), c.step)
            << c.value << " in range " << c.range;
}

TEST_F(SensorRules, EntriesRoundedToTheStepWithinTheFullScale)
{
    const clsInstrument in = oneRangeGas();
    const Case cases[] = {
        {"12.34", true, "12.5"}, {"12.25", true, "12.0"}, // an exact half step goes to the even count
        {"12.75", true, "13.0"}, {"100", true, "100.0"},  {"100.1", false, ""},
        {"-1", false, ""},       {"", false, ""},         {"abc", false, ""},
        {" 7 ", true, "7.0"},    {"0", true, "0.0"},      {"1e3", false, ""},
    };
    for (const Case &c : cases) {
        const Entry e = Validate(in, point(Family::Second, 0), QString::fromLatin1(c.entry));
        EXPECT_EQ(e.accepted, c.accepted) << c.entry;
        if (c.accepted) {
            EXPECT_EQ(e.text, QString::fromLatin1(c.text)) << c.entry;
        }
    }
    // The second range has its own full scale and step.
    EXPECT_FALSE(Validate(in, point(Family::First, 0, false), QStringLiteral("10.5")).accepted);
    EXPECT_EQ(Validate(in, point(Family::First, 0, false), QStringLiteral("9.87")).text,
              QStringLiteral("9.9"));
}

TEST_F(SensorRules, AZeroStepKeepsTheEntryUnroundedInItsDecimals)
{
    // The span boxes of the combustible channel's further ranges come with a
    // resolution step of 0: an entry is kept as given, written with the
    // range's decimals, never turned into 0.
    clsInstrument in = combustible(50000);
    for (int slot : {7, 8}) {
        in.setGasDesit(slot, 0);
        in.setGasDigit_l(slot, 0);
    }
    const struct {
        int slot;
        Family family;
        const char *entry;
        bool accepted;
        const char *text;
    } cases[] = {
        {8, Family::SpanHi, "2.34", true, "2.34"}, {8, Family::SpanHi, "0.07", true, "0.07"},
        {8, Family::SpanLo, "5", true, "5.00"},    {8, Family::SpanHi, "5.01", false, ""},
        {7, Family::SpanHi, "37", true, "37"},     {7, Family::SpanLo, "0", true, "0"},
        {7, Family::SpanHi, "-1", false, ""},      {8, Family::First, "1.23", true, "1.23"},
    };
    for (const auto &c : cases) {
        const Entry e = Validate(in, point(c.family, c.slot), QString::fromLatin1(c.entry));
        EXPECT_EQ(e.accepted, c.accepted) << c.slot << " " << c.entry;
        if (c.accepted) {
            EXPECT_EQ(e.text, QString::fromLatin1(c.text)) << c.slot << " " << c.entry;
        }
    }
    // Six decimals: every one of them, within the ten-character box.
    in.setGasPoint(8, 6);
    in.setGasFullScale(8, 1000);
    EXPECT_EQ(Validate(in, point(Family::SpanHi, 8), QStringLiteral("2.34")).text,
              QStringLiteral("2.340000"));
    EXPECT_EQ(Validate(in, point(Family::SpanHi, 8), QStringLiteral("12.5")).text,
              QStringLiteral("12.500000"));
}

TEST_F(SensorRules, BlankStelAndTwaAreNotSetOtherPointsAreRefused)
{
    const clsInstrument in = oneRangeGas();
    for (Family f : {Family::Stel, Family::Twa}) {
        for (const char *t : {"", "   ", "x"}) {
            const Entry e = Validate(in, point(f, 0), QString::fromLatin1(t));
            EXPECT_TRUE(e.accepted);
            EXPECT_EQ(e.text, QStringLiteral("********"));
        }
    }
    for (Family f : {Family::First, Family::Second, Family::SpanHi, Family::SpanLo}) {
        const Entry e = Validate(in, point(f, 0), QString());
        EXPECT_FALSE(e.accepted);
        EXPECT_TRUE(e.rejectedEarly);
    }
}

TEST_F(SensorRules, LimitsInOneRange)
{
    clsInstrument in = oneRangeGas();
    in.setB9_Lower_Rng(0, QStringLiteral("H"));
    in.setB9_Upper_Rng(0, QStringLiteral("H"));
    in.setB9_Lower_Data(0, QStringLiteral("50"));  // 5.0
    in.setB9_Upper_Data(0, QStringLiteral("500")); // 50.0
    const Case high[] = {{"4.5", false, ""}, {"5", true, "5.0"}, {"50", true, "50.0"}, {"50.5", false, ""}};
    for (const Case &c : high) {
        const Entry e = Validate(in, point(Family::First, 0), QString::fromLatin1(c.entry));
        EXPECT_EQ(e.accepted, c.accepted) << c.entry;
        EXPECT_FALSE(e.rejectedEarly) << c.entry;
    }
    // Both limits in the first range: an entry in the second range is refused.
    EXPECT_FALSE(Validate(in, point(Family::First, 0, false), QStringLiteral("6")).accepted);
    // Both in the second range: an entry in the first is refused.
    in.setB9_Lower_Rng(0, QStringLiteral("L"));
    in.setB9_Upper_Rng(0, QStringLiteral("L"));
    EXPECT_FALSE(Validate(in, point(Family::First, 0, true), QStringLiteral("6")).accepted);
    EXPECT_TRUE(Validate(in, point(Family::First, 0, false), QStringLiteral("6")).accepted);
}

TEST_F(SensorRules, CombustibleChannelOverThreeRanges)
{
    const clsInstrument in = combustible(50000);
    const qint32 r = LelRatio(in, 6, false);
    ASSERT_EQ(r, 50000);
    const struct {
        int slot;
        int range;
        const char *entry;
        const char *text;
    } cases[] = {
        {6, 0, "197", "195"},     {6, 0, "207", "210"},     {6, 0, "1004", "1000"},
        {6, 0, "10020", "10000"}, {6, 0, "10130", "10250"}, {6, 0, "50000", "50000"},
        {7, 1, "12.6", "13"},     {8, 2, "2.53", "2.55"},   {8, 2, "2.52", "2.50"},
    };
    for (const auto &c : cases) {
        const Entry e =
            Validate(in, point(Family::Second, c.slot, true, c.range, r), QString::fromLatin1(c.entry));
        EXPECT_TRUE(e.accepted) << c.entry;
        EXPECT_EQ(e.text, QString::fromLatin1(c.text)) << c.entry;
    }
    // Under a 100 %LEL of less than 25000 ppm the vol% step stays 0.01.
    const clsInstrument light = combustible(20000);
    EXPECT_EQ(Validate(light, point(Family::Second, 8, true, 2, 20000), QStringLiteral("2.53")).text,
              QStringLiteral("2.53"));
    // Span concentrations keep the slot's own step.
    EXPECT_EQ(Validate(in, point(Family::SpanHi, 6, true, 0, r), QStringLiteral("203")).text,
              QStringLiteral("203"));
}

// Low range 0 to 5000 ppm, high range in %LEL with 100 %LEL = 50000 ppm; the
// alarm-point limits run from the low range into the high one.
clsInstrument crossRanges()
{
    clsInstrument in;
    in.setGasFullScale(3, 100);
    in.setGasDesit(3, 1);
    in.setGasPoint(3, 0);
    in.setGasUnit(3, QStringLiteral("%LEL"));
    in.setGasFullScale_l(3, 5000);
    in.setGasDigit_l(3, 50);
    in.setGasPoint_l(3, 0);
    in.setGasUnit_l(3, QStringLiteral("ppm"));
    in.setB9_Lower_Rng(3, QStringLiteral("L"));
    in.setB9_Lower_Data(3, QStringLiteral("100"));
    in.setB9_Upper_Rng(3, QStringLiteral("H"));
    in.setB9_Upper_Data(3, QStringLiteral("60"));
    return in;
}

TEST_F(SensorRules, LimitsAcrossBothRanges)
{
    const clsInstrument in = crossRanges();
    const qint32 r = 50000;
    const struct {
        bool high;
        double v;
        bool ok;
        double out;
    } cases[] = {
        {false, 6000, false, 5000}, // above the low full scale
        {false, 50, false, 100},    // below the lower limit
        {false, 4000, true, 4000},
        {true, 5, false, 11}, // 2500 ppm lies below 5000 ppm plus one high step (500 ppm)
        {true, 11, true, 11},
        {true, 61, false, 60}, // above the upper limit
    };
    for (const auto &c : cases) {
        double out = -1;
        EXPECT_EQ(CheckCrossRange(in, 3, c.v, c.high, 0, r, -1, &out), c.ok) << c.v;
        EXPECT_DOUBLE_EQ(out, c.out) << c.v;
    }
    EXPECT_FALSE(Validate(in, point(Family::First, 3, false, -1, r), QStringLiteral("6000")).accepted);
    EXPECT_TRUE(Validate(in, point(Family::First, 3, false, -1, r), QStringLiteral("4000")).accepted);
    EXPECT_FALSE(Validate(in, point(Family::First, 3, true, -1, r), QStringLiteral("5")).accepted);

    // Equal units: the high range starts one high step above the low full scale.
    clsInstrument same = crossRanges();
    same.setGasUnit(3, QStringLiteral("ppm"));
    same.setGasFullScale(3, 1000);
    same.setGasDesit(3, 10);
    same.setGasFullScale_l(3, 100);
    same.setB9_Lower_Data(3, QStringLiteral("5"));
    same.setB9_Upper_Data(3, QStringLiteral("900"));
    double out = 0;
    EXPECT_FALSE(CheckCrossRange(same, 3, 105, true, 0, r, -1, &out));
    EXPECT_DOUBLE_EQ(out, 110);
    EXPECT_TRUE(CheckCrossRange(same, 3, 110, true, 0, r, -1, &out));
    EXPECT_FALSE(CheckCrossRange(same, 3, 101, false, 0, r, -1, &out));
    EXPECT_DOUBLE_EQ(out, 100);
}

TEST_F(SensorRules, WarningAndAlarmOrder)
{
    const clsInstrument in = crossRanges();
    const struct {
        double first;
        bool firstHigh;
        double second;
        bool secondHigh;
        int type;
        bool inOrder;
    } cases[] = {
        {50, true, 25, true, 0, false},
        {25, true, 25, true, 0, true},
        {25, true, 50, true, 0, true},
        {19.5, true, 18, true, 1, true},
        {18, true, 18, true, 1, true},
        {18, true, 19.5, true, 1, false},
        {10, true, 20, true, 2, true},
        {20, true, 10, true, 2, false},
        // 10 %LEL is 5000 ppm: an alarm of 4000 ppm stands below it.
        {10, true, 4000, false, 0, false},
        {4000, false, 10, true, 0, true},
        // A type the dialog has no option for has no rule: nothing to refuse.
        {50, true, 25, true, 3, true},
        {50, true, 25, true, -1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PointsInOrder(in, 3, c.first, c.firstHigh, c.second, c.secondHigh, c.type, 50000),
                  c.inOrder)
            << c.first << " " << c.second << " type " << c.type;
}

TEST_F(SensorRules, ScaledTextFitsEightCharacters)
{
    const struct {
        double v;
        int decimals;
        const char *text; // nullptr: refused
    } cases[] = {
        {50000, 0, "   50000"},     {12.5, 1, "     125"},     {0.125, 2, "      12"},
        {0.135, 2, "      14"},     {99999999, 0, "99999999"}, {100000000, 0, nullptr},
        {9999.9999, 4, "99999999"}, {-9999999, 0, "-9999999"}, {-10000000, 0, nullptr},
        {65536, 0, "   65536"},
    };
    for (const auto &c : cases) {
        const auto t = ScaledText(c.v, c.decimals);
        if (c.text) {
            EXPECT_EQ(t.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.text)) << c.v;
        } else {
            EXPECT_FALSE(t.has_value()) << c.v;
        }
    }
    EXPECT_EQ(*ScaledText(-10253, 1), QStringLiteral("********"));
    // An entry whose count would not fit is refused rather than cut.
    clsInstrument in = oneRangeGas();
    in.setGasFullScale(0, 2e9f);
    in.setGasPoint(0, 0);
    in.setGasDesit(0, 1);
    EXPECT_FALSE(Validate(in, point(Family::First, 0), QStringLiteral("150000000")).accepted);
    EXPECT_TRUE(Validate(in, point(Family::First, 0), QStringLiteral("15000000")).accepted);
}

TEST_F(SensorRules, LelRatioOfTheChannelsGas)
{
    clsInstrument in = combustible(50000);
    in.setL9GasRatioISO(6, 0, 21000);
    in.setL9GasRatioIEC(6, 1, 44000);
    in.setL9GasRatioSTN(6, 1, 45000);
    EXPECT_EQ(LelRatio(in, 6, false), 50000) << "the last library entry matches";
    in.setlelType(1);
    EXPECT_EQ(LelRatio(in, 6, false), 44000);
    in.setlelType(2);
    EXPECT_EQ(LelRatio(in, 6, false), 45000);
    in.setlelType(3);
    EXPECT_EQ(LelRatio(in, 6, false), 0);
    in.setlelType(0);
    in.setgasName(6, QStringLiteral("NONE"));
    EXPECT_EQ(LelRatio(in, 6, false), 21000) << "a gas not in the library takes entry 0";
    in.setLK(6, 1);
    EXPECT_EQ(LelRatio(in, 6, true), 50000);
}

} // namespace
