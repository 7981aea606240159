/*
 * Checks how gas readings become display text: values with units and over-range marks, combustible
 * readings, column headers, fixed-width numbers and unit conversions. Most tests walk a table of
 * inputs and expected results, so a new case is usually one more row. The FormatGasValue tests go
 * through the local format() helper, which fixes the low-range settings and passes on the
 * file-wide suppressOver flag. Expected texts carry a decimal point, except in the test that
 * switches to a German locale.
 */
#include "model/InstrumentGas.h"
#include "model/clsInstrument.h"
#include "shared/modGasCommon.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace modGasCommon;

namespace {

// Read by format() on each call, so a test can switch the over-range marks off without one more
// argument at each call.
bool suppressOver = false;
// Sets suppressOver for the rest of a block. The destructor goes back to false, not to the earlier
// value, so use one scope at a time. The reset also runs when a failed ASSERT leaves the test
// early, which keeps the flag out of the next test.
struct SuppressScope {
    explicit SuppressScope(bool on) { suppressOver = on; }
    ~SuppressScope() { suppressOver = false; }
};

// Calls FormatGasValue with a low range of 2 decimals and limit 10 in vol%, and a normal range in
// ppm. A non-empty unitOut asks for the unit apart from the number. unitOut is a copy that the
// call changes, so its final content reaches the caller only through unitBack.
QString format(float value, int decimals, float over, bool lowRange = false, QString unitOut = QString(),
               QString *unitBack = nullptr, float fullScale = 100.0f)
{
    const QString text = FormatGasValue(value, decimals, fullScale, over, 2, 10.0f, lowRange,
                                        QStringLiteral("ppm"), QStringLiteral("vol%"), unitOut, suppressOver);
    if (unitBack)
        *unitBack = unitOut;
    return text;
}

} // namespace

TEST(GasDisplay, FormatGasValue)
{
    struct Case {
        float value;
        int decimals;
        float over;
        bool low;
        const char *expected;
    };
    // The marks win over the limits: 65287 is far above 100 and -10254 far below -100, yet both
    // give dashes and not OVER or -OVER. The limit is compared after rounding: 100.04 with 1
    // decimal becomes 100.0 and passes, while 100.06 becomes 100.1 and is over.
    const Case cases[] = {
        {12.34f, 1, 100, false, "12.3 ppm"},
        {150, 0, 100, false, "OVER"},
        {15, 0, 100, true, "over"}, // low range: its own limit (10) and decimals (2)
        {5, 0, 100, true, "5.00 vol%"},
        {100.04f, 1, 100, false, "100.0 ppm"}, // the shown number is compared
        {100.06f, 1, 100, false, "OVER"},
        {-160, 0, 100, false, "-OVER"}, // below minus the full scale (100 here)
        {-60, 0, 100, false, "-60 ppm"},
        {12, 0, -10000, false, ""},         // no over limit known
        {1.23456f, 7, 100, false, "1 ppm"}, // more than 3 decimals: whole number
        {-10253, 1, 100, false, "*****"},
        {65021, 1, 100, false, "*****"},
        {-10000, 1, 100, false, "-----"},
        {-10254, 1, 100, false, "-----"},
        {65287, 1, 100, false, "-----"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(format(c.value, c.decimals, c.over, c.low), QString::fromUtf8(c.expected)) << c.value;

    // -OVER needs a positive full scale.
    EXPECT_EQ(format(-60, 0, 100, false, QString(), nullptr, 0.0f), QStringLiteral("-60 ppm"));
    // -60 is now below -50. With the default full scale of 100 the same value was shown as a
    // number.
    EXPECT_EQ(format(-60, 0, 100, false, QString(), nullptr, 50.0f), QStringLiteral("-OVER"));
}

TEST(GasDisplay, FormatGasValueUnitApartAndSuppressed)
{
    QString unit;
    EXPECT_EQ(format(12.34f, 1, 100, false, QStringLiteral("x"), &unit), QStringLiteral("12.3"));
    EXPECT_EQ(unit, QStringLiteral("ppm"));
    // A mark has no unit, so the call must clear the "x" passed in and not leave it or fill in
    // ppm.
    EXPECT_EQ(format(150, 0, 100, false, QStringLiteral("x"), &unit), QStringLiteral("OVER"));
    EXPECT_EQ(unit, QString());
    EXPECT_EQ(format(-10000, 0, 100, false, QStringLiteral("x"), &unit), QStringLiteral("-----"));
    EXPECT_EQ(unit, QString());
    EXPECT_EQ(format(1, 0, -10000, false, QStringLiteral("x"), &unit), QString());
    EXPECT_EQ(unit, QString());

    // Declared only here because the checks above need the OVER mark; it holds to the end of the
    // test.
    SuppressScope suppress(true);
    EXPECT_EQ(format(150, 0, 100), QStringLiteral("150 ppm"));
    EXPECT_EQ(format(-160, 0, 100), QStringLiteral("-160 ppm"));
    // Marks stay marks.
    EXPECT_EQ(format(-10253, 0, 100), QStringLiteral("*****"));
}

TEST(GasDisplay, FormatGasValueUnderCommaLocale)
{
    // Stays in force for the whole test, so each text below is made under the comma locale.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(format(12.34f, 1, 100), QStringLiteral("12,3 ppm"));
    // The comparison with the limit must still work on the rounded number when its text has a
    // comma.
    EXPECT_EQ(format(100.04f, 1, 100), QStringLiteral("100,0 ppm"));
    EXPECT_EQ(format(100.06f, 1, 100), QStringLiteral("OVER"));
    // The fixed-width text keeps its point whatever the locale.
    EXPECT_EQ(FixedWidthValue(3.5f, 2), QStringLiteral(" 3.50"));
}

TEST(GasDisplay, CombustibleDisplayValue)
{
    struct Case {
        int code;
        QVariant value;
        float lel;
        bool withUnit;
        QVariant expected;
    };
    // Values come in as ppm and are cut, not rounded: 12345 ppm is 1.2345 vol%, which holds 24
    // whole steps of 0.05 and gives 1.20, and 24.69 %LEL gives 24. The 2900 row guards the cut
    // itself, since 0.29 * 100 is slightly below 29 in a double and a plain cut would show 0.28.
    // Marks are tested before the LEL, as the -10254 row with LEL 0 shows, and come back as text
    // even without a unit.
    const Case cases[] = {
        {kUnitCodeVol, 12345.0, 50000, true, QStringLiteral("1.20 vol%")}, // steps of 0.05
        {kUnitCodeVol, 12345.0, 20000, true, QStringLiteral("1.23 vol%")},
        {kUnitCodeVol, 2900.0, 20000, true, QStringLiteral("0.29 vol%")},
        {kUnitCodeVol, 12345.0, 50000, false, 1.2},
        {kUnitCodeVol, 0.5, 50000, true, QStringLiteral("0.00 vol%")},
        {kUnitCodeLel, 12345.0, 50000, true, QStringLiteral("24 %LEL")},
        {kUnitCodeLel, 25000.0, 50000, false, 50.0},
        {kUnitCodePpm, 123.7, 50000, true, QStringLiteral("123 ppm")},
        {kUnitCodePpm, 123.7, 50000, false, 123.0},
        {0, 123.7, 50000, true, 123.0},
        {kUnitCodeVol, 60000.0, 50000, true, QStringLiteral("OVER")},
        {kUnitCodeVol, 60000.0, 0, true, 60000.0}, // no LEL: unchanged
        {kUnitCodeLel, 600.0, -5, true, 600.0},
        {kUnitCodeLel, QStringLiteral("abc"), 50000, true, QStringLiteral("abc")},
        {kUnitCodeLel, QStringLiteral("25000"), 50000, true, QStringLiteral("50 %LEL")},
        {kUnitCodeLel, -10000.0, 50000, true, QStringLiteral("-----")},
        {kUnitCodeLel, -10254.0, 0, true, QStringLiteral("-----")},
        {kUnitCodeLel, 65287.0, 50000, true, QStringLiteral("-----")},
        {kUnitCodeLel, -10253.0, 50000, true, QStringLiteral("*****")},
        {kUnitCodeLel, 65021.0, 50000, false, QStringLiteral("*****")},
    };
    for (const Case &c : cases) {
        const QVariant got = CombustibleDisplayValue(c.code, c.value, c.lel, c.withUnit);
        // The type of the expected value picks the comparison. Where a number is expected, a text
        // such as "123 ppm" converts to 0 and fails against 123.
        if (c.expected.typeId() == QMetaType::QString) {
            EXPECT_EQ(got.toString(), c.expected.toString()) << c.value.toString().toStdString();
        } else {
            EXPECT_NEAR(got.toDouble(), c.expected.toDouble(), 1e-9) << c.value.toString().toStdString();
        }
    }
}

TEST(GasDisplay, HeadersAndFormats)
{
    EXPECT_EQ(GasHeaderText(QStringLiteral("CH4"), QStringLiteral("%LEL"), 100, 0),
              QStringLiteral("CH4(100%LEL)"));
    EXPECT_EQ(GasHeaderText(QStringLiteral("CO"), QStringLiteral("ppm"), 500, 1),
              QStringLiteral("CO(500.0ppm)"));
    // A full scale of 0 or a blank name counts as no gas, whatever the other arguments are.
    EXPECT_EQ(GasHeaderText(QStringLiteral("CH4"), QStringLiteral("%LEL"), 0, 0), kEmptyGasHeader);
    EXPECT_EQ(GasHeaderText(QStringLiteral("   "), QStringLiteral("%LEL"), 100, 0), kEmptyGasHeader);
    EXPECT_EQ(kEmptyGasHeader, QStringLiteral("----(---)"));

    clsInstrument m;
    EXPECT_EQ(LogGasHeader(m, 0), kEmptyGasHeader);
    m.setgasName(0, QStringLiteral("CH4"));
    m.setGasFullScale(0, 100);
    m.setGasPoint(0, 0);
    m.setGasUnit(0, QStringLiteral("%LEL"));
    EXPECT_EQ(LogGasHeader(m, 0), QStringLiteral("CH4(100%LEL)"));
    m.setgasName(1, QStringLiteral(" "));
    EXPECT_EQ(LogGasHeader(m, 1), kEmptyGasHeader);
    // A slot number past the last gas gives the empty header too.
    EXPECT_EQ(LogGasHeader(m, 9), kEmptyGasHeader);

    // Stands in for a log in LogGasHeader, which needs nothing from it but GasListInfo. Kind 0 is
    // the name, 1 the full scale, 3 the decimals and 4 the unit. Only gas 2 exists; the others
    // answer with an empty name.
    struct FakeLog {
        QVariant GasListInfo(int gas, int kind) const
        {
            if (gas != 2)
                return QString();
            switch (kind) {
            case 0:
                return QStringLiteral("O2");
            case 1:
                return 25.0f;
            case 3:
                return 1;
            case 4:
                return QStringLiteral("vol%");
            default:
                return QVariant();
            }
        }
    };
    const FakeLog log;
    EXPECT_EQ(LogGasHeader(&log, 2), QStringLiteral("O2(25.0vol%)"));
    EXPECT_EQ(LogGasHeader(&log, 1), kEmptyGasHeader);
    // The cast is needed because a bare nullptr does not tell the template which log type is
    // meant.
    EXPECT_EQ(LogGasHeader(static_cast<const FakeLog *>(nullptr), 2), kEmptyGasHeader);

    struct Nf {
        int decimals;
        const char *format;
    };
    // Only 0 to 9 decimals have a format; 10 and -1 give an empty text.
    for (const Nf &c :
         {Nf{0, "#0"}, Nf{1, "#0.0"}, Nf{3, "#0.000"}, Nf{9, "#0.000000000"}, Nf{10, ""}, Nf{-1, ""}})
        EXPECT_EQ(NumberFormat(c.decimals), QString::fromLatin1(c.format)) << c.decimals;

    struct Fw {
        float value;
        int decimals;
        const char *text;
    };
    // The result is five characters wide. Short texts are padded on the left, and long ones lose
    // their leading digits: 123.45 becomes "23.45". A negative value gives asterisks.
    for (const Fw &c : {Fw{3.5f, 2, " 3.50"}, Fw{123.45f, 2, "23.45"}, Fw{-1, 0, "*****"}, Fw{7, 0, "    7"},
                        Fw{12345.6f, 1, "345.6"}})
        EXPECT_EQ(FixedWidthValue(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

TEST(GasDisplay, SmallConversions)
{
    struct Ic {
        int seconds, code;
    };
    // An interval that is not in the list, such as 45 or 0, gets the code of 300 seconds.
    for (const Ic &c : {Ic{5, 0}, Ic{10, 1}, Ic{20, 2}, Ic{30, 3}, Ic{60, 4}, Ic{180, 5}, Ic{300, 6},
                        Ic{600, 7}, Ic{45, 6}, Ic{0, 6}})
        EXPECT_EQ(IntervalCode(c.seconds), c.code) << c.seconds;

    struct Rr {
        float value, resolution, result;
    };
    // Rounds to the nearest multiple, and a tie goes to the even one: 0.25 / 0.5 is 0.5 and gives
    // 0 steps, 0.75 / 0.5 is 1.5 and gives 2 steps, so 1.0. A negative value or a resolution of 0
    // gives 0.
    for (const Rr &c : {Rr{12.3f, 0.5f, 12.5f}, Rr{-1, 0.5f, 0}, Rr{5, 0, 0}, Rr{0.25f, 0.5f, 0},
                        Rr{0.75f, 0.5f, 1.0f}, Rr{0.123f, 0.01f, 0.12f}, Rr{100000, 0.1f, 100000}})
        EXPECT_FLOAT_EQ(RoundToResolution(c.value, c.resolution), c.result) << c.value << " " << c.resolution;

    // 50000 is still taken as it stands; from 50001 the value is a coded one.
    EXPECT_EQ(DecodeExtendedValue(50000), 50000.0f);
    EXPECT_EQ(DecodeExtendedValue(50001), 100.0f);
    EXPECT_EQ(DecodeExtendedValue(-3), -3.0f);

    EXPECT_EQ(UnitSuffix(kUnitCodeLel, 50000, 0, 0, QString(), QString()), QStringLiteral(" %LEL"));
    EXPECT_EQ(UnitSuffix(kUnitCodeVol, 50000, 0, 0, QString(), QString()), QStringLiteral(" vol%"));
    EXPECT_EQ(UnitSuffix(0, 50000, 0, 0, QStringLiteral("a"), QStringLiteral("b")), QString());
    // Without an LEL the code is ignored and the two numbers decide: 120 is above 100 and takes
    // the first unit, 100 is not and takes the second. An empty first unit falls back to the
    // second.
    EXPECT_EQ(UnitSuffix(kUnitCodeLel, 0, 120, 100, QStringLiteral("vol%"), QStringLiteral("%LEL")),
              QStringLiteral(" vol%"));
    EXPECT_EQ(UnitSuffix(kUnitCodeLel, 0, 100, 100, QStringLiteral("vol%"), QStringLiteral("%LEL")),
              QStringLiteral(" %LEL"));
    EXPECT_EQ(UnitSuffix(kUnitCodeLel, 0, 120, 100, QString(), QStringLiteral("ppm")),
              QStringLiteral(" ppm"));

    EXPECT_EQ(ValueOrOver(QStringLiteral("12.5"), -10000), QStringLiteral("-----"));
    EXPECT_EQ(ValueOrOver(QStringLiteral("abc"), 100), QStringLiteral("abc"));
    // Below zero is OVER as well; a value equal to the limit is not, and its text comes back
    // unchanged.
    EXPECT_EQ(ValueOrOver(QStringLiteral("-0.5"), 100), QStringLiteral("OVER"));
    EXPECT_EQ(ValueOrOver(QStringLiteral("100.5"), 100), QStringLiteral("OVER"));
    EXPECT_EQ(ValueOrOver(QStringLiteral("100.0"), 100), QStringLiteral("100.0"));
}

TEST(GasDisplay, UnitConversions)
{
    struct Case {
        float value;
        const char *from;
        float lel;
        const char *to;
        float unitValue;    // ConvertUnitValue
        float displayValue; // ConvertDisplayUnit
    };
    // 1 vol% is 10000 ppm and %LEL is a share of the LEL given in ppm: 2.5 vol% is 25000 ppm, and
    // 25000 / 50000 is 50 %LEL. The two functions differ only for unknown units: ConvertUnitValue
    // gives 0 for an unknown target and keeps the value for an unknown source, ConvertDisplayUnit
    // does the reverse. Neither case clears ok.
    const Case cases[] = {
        {2.5f, "vol%", 50000, "%LEL", 50, 50},
        {2.5f, "%", 50000, "ppm", 25000, 25000},
        {50, "%LEL", 50000, "ppm", 25000, 25000},
        {50, "%LEL", 50000, "vol%", 2.5f, 2.5f},
        {50, "%LEL", 50000, "ppb", 25000000, 25000000},
        {25000, "ppm", 50000, "%LEL", 50, 50},
        {25000, "ppm", 50000, "vol%", 2.5f, 2.5f},
        {3, "ppm", 50000, "ppb", 3000, 3000},
        {3000, "ppb", 50000, "ppm", 3, 3},
        {25000000, "ppb", 50000, "%LEL", 50, 50},
        {1, "vol%", 50000, "ppb", 10000000, 10000000},
        {7, "ppm", 50000, "ppm", 7, 7},
        {7, "ppm", 50000, "mg/m3", 0, 7}, // unknown target
        {7, "mg/m3", 50000, "ppm", 7, 0}, // unknown source
        {7, "PPM", 50000, "ppm", 7, 0},   // units compare exactly
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const QString from = QString::fromLatin1(c.from), to = QString::fromLatin1(c.to);
        // Starts false, so the first check passes only if the call sets it.
        bool ok = false;
        EXPECT_FLOAT_EQ(ConvertUnitValue(c.value, from, c.lel, to, &ok), c.unitValue);
        EXPECT_TRUE(ok);
        EXPECT_FLOAT_EQ(ConvertDisplayUnit(c.value, from, c.lel, to, &ok), c.displayValue);
        EXPECT_TRUE(ok);
    }
    // An LEL of 0 cannot give %LEL; the other directions still work.
    bool ok = true;
    EXPECT_EQ(ConvertUnitValue(100, QStringLiteral("ppm"), 0, QStringLiteral("%LEL"), &ok), 0.0f);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(ConvertDisplayUnit(1, QStringLiteral("vol%"), 0, QStringLiteral("%LEL"), &ok), 0.0f);
    EXPECT_FALSE(ok);
    // ok is still false from the call above and must be set again: 50 % of an LEL of 0 is a valid
    // 0 ppm.
    EXPECT_EQ(ConvertUnitValue(50, QStringLiteral("%LEL"), 0, QStringLiteral("ppm"), &ok), 0.0f);
    EXPECT_TRUE(ok);
}
