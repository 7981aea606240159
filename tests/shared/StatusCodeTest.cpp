/*
 * Checks how numbers become status codes and texts. One float carries either a measurement or, at
 * certain values from -10000 down, a named status, so StatusText must tell the two apart before it
 * formats anything. StatusCodeFromBits picks a single code from a set of flags, and StatusIndex
 * converts between such a code and its small index.
 */
#include "shared/modGasCommonCodes.h"

#include "support/LocaleScope.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(StatusCodes, StatusTextAndEventCodeText)
{
    struct Case {
        float value;
        int decimals;
        const char *status;
        // nullptr leaves EventCodeText unasked for the row, while "" demands an empty text.
        const char *event;
    };
    // The two texts differ for some codes: -10254 is "-----" as a status but "*****" as an event.
    // Decimals of 7 or -1 fall back to none, so 5 reads "5".
    const Case cases[] = {
        {-10000, 0, "-----", ""},
        {-10253, 2, "*****", "NODATA"},
        {-10254, 2, "-----", "*****"},
        {65287, 0, "-----", nullptr},
        {65021, 0, "*****", nullptr},
        {-10001, 2, "WARNING", "WARNING"},
        {-10003, 0, "ALARM H", "ALARM H"},
        {-10019, 0, "-ALARMH", "-ALARMH"},
        {-10016, 0, "NORMAL", "NORMAL"},
        {-10009, 0, "A-1H", "A-1H"},
        {-10025, 0, "-A-1H", "-A-1H"},
        {-10032, 0, "Fail(Air)", "Fail(Air)"},
        {-10043, 0, "Fail(Span2)", "Fail(Span2)"},
        {-10066, 0, "Fail(FLOW)", "Fail(FLOW)"},
        {-10079, 0, "Fail(Main)", "Fail(Main)"},
        {-10082, 0, "OK(FLOW)", "OK(FLOW)"},
        {-10091, 0, "OK(GPS)", "OK(GPS)"},
        {-10094, 0, "OK(BLE)", "OK(BLE)"},
        {-10096, 0, "DOWN", "DOWN"},
        {-10097, 0, "PANIC", "PANIC"},
        {-10115, 0, "-TempNG", "-TempNG"},
        {-10128, 0, "CAL ON", "CAL ON"},
        {-10131, 0, "LEL", "LEL"},
        {-10139, 0, "N2/Inert", "N2/Inert"},
        {-10142, 0, "Piping LO", "Piping LO"},
        // gaps and values beyond the named codes are measurements
        {-10010, 0, "-10010", ""},
        {-10072, 1, "-10072.0", ""},
        {-10143, 0, "-10143", ""},
        {-10044, 0, "-10044", ""},
        {-10026, 0, "-10026", ""},
        {12.3456f, 2, "12.35", nullptr},
        {5, 7, "5", nullptr},
        {5, -1, "5", nullptr},
        {1.5f, 3, "1.500", nullptr},
        {0, 1, "0.0", nullptr},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(modGasCommon::StatusText(c.value, c.decimals), QLatin1String(c.status)) << c.value;
        if (c.event) {
            EXPECT_EQ(modGasCommon::EventCodeText(qint32(c.value)), QLatin1String(c.event)) << c.value;
        }
    }
}

TEST(StatusCodes, MeasurementsUseTheLocalesDecimalSeparator)
{
    LocaleScope fr(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(modGasCommon::StatusText(12.3456f, 2), QStringLiteral("12,35"));
    // A status text ignores both the decimals and the locale.
    EXPECT_EQ(modGasCommon::StatusText(-10002, 2), QStringLiteral("ALARM"));
}

TEST(StatusCodes, StatusCodeFromBitsPriority)
{
    struct Case {
        int bits;
        qint16 code;
    };
    // Where several bits are set, one wins: 0x40 alone gives -10006, but 0x41 gives -10001. 0xFF
    // is a case of its own, since adding bit 8 (0x1FF) gives -10004 instead of -10000.
    const Case cases[] = {
        {0x0C, -10004}, {0x41, -10001}, {0xFF, -10000}, {0x1FF, -10004}, {0x200, -10000},
        {0, -10000},    {-1, -10000},   {0x30, -10009}, {0x90, -10005},  {0x84, -10007},
        {0x06, -10003}, {0x42, -10002}, {0x40, -10006}, {0x100, -10008}, {0x140, -10006},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modGasCommon::StatusCodeFromBits(c.bits), c.code) << c.bits;
}

TEST(StatusCodes, StatusIndexBothWays)
{
    // Both directions are the same sum, -10000 minus the argument: 5 gives -10005, and -10005
    // gives 5.
    EXPECT_EQ(modGasCommon::StatusIndex(5), -10005);
    EXPECT_EQ(modGasCommon::StatusIndex(-10005), 5);
    EXPECT_EQ(modGasCommon::StatusIndex(-10000), 0);
    bool ok = true;
    // -10000 - 30000 is -40000, below the -32768 that 16 signed bits reach. The 0 returned is also
    // the proper answer for -10000, so only the flag tells them apart.
    EXPECT_EQ(modGasCommon::StatusIndex(30000, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(modGasCommon::StatusIndex(22767, &ok), -32767);
    EXPECT_TRUE(ok);
}
