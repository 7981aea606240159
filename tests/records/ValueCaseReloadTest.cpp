// The value-case trends of the shared sample images stored and reloaded:
// every reading comes back as the instrument logged it, in the unit of the
// range its flag names, and a slot without a gas holds no value.
#include "shared/LogSchema.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"

#include <gtest/gtest.h>

using namespace valuecases;

namespace {

struct Expected {
    qint64 sample;
    float methane;
    bool methaneSecond;
    float benzene;
    bool benzeneSecond;
};

void expectReading(float value, bool second, float expected, bool expectedSecond)
{
    EXPECT_FLOAT_EQ(value, expected);
    EXPECT_EQ(second, expectedSecond);
}

} // namespace

TEST(ValueCaseReload, IntervalReadingsComeBackAsLogged)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const auto log = reloadInterval();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->DataCount(), kIntervalSamples);
    EXPECT_TRUE(log->GasListInfo(0, 0).toString().trimmed().isEmpty()); // slot 0 holds no gas
    EXPECT_EQ(log->GasListInfo(kMethaneSlot, 4).toString(), "%LEL");
    EXPECT_EQ(log->GasListInfo(kMethaneSlot, 22).toString(), "vol%");
    EXPECT_FLOAT_EQ(log->GasListInfo(kMethaneSlot, 18).toFloat(), 50000);
    EXPECT_FLOAT_EQ(log->GasListInfo(kMethaneSlot, 20).toFloat(), 0.1f);
    EXPECT_EQ(log->GasListInfo(kBenzeneSlot, 4).toString(), "ppm");
    EXPECT_EQ(log->GasListInfo(kBenzeneSlot, 22).toString(), "ppb");
    EXPECT_FLOAT_EQ(log->GasListInfo(kBenzeneSlot, 18).toFloat(), -10254); // not used

    const Expected cases[] = {
        {0, 3, false, 0.5f, false},        {299, 3, false, 0.5f, false},
        {kRun95, 95, false, 150, true},    {kRun5, 5, false, 0.5f, false},
        {kRun12, 12, false, 0.5f, false},  {kRunSecond, 1.5f, true, 2.5f, false},
        {kRunLast, 3, false, 0.5f, false},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.sample);
        const qint16 flags = log->LoFlag(c.sample);
        expectReading(log->GasValue(kMethaneSlot, c.sample).toFloat(), (flags >> kMethaneSlot) & 1, c.methane,
                      c.methaneSecond);
        expectReading(log->GasValue(kBenzeneSlot, c.sample).toFloat(), (flags >> kBenzeneSlot) & 1, c.benzene,
                      c.benzeneSecond);
        EXPECT_FLOAT_EQ(log->GasValue(0, c.sample).toFloat(), -10000); // never written
        EXPECT_FLOAT_EQ(log->GasValue(kTemperatureSlot, c.sample).toFloat(), 21.5f);
    }
}

TEST(ValueCaseReload, AlarmReadingsComeBackAsLoggedAndUnusedSlotsHoldNone)
{
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const auto log = reloadAlarm();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->DataCount(), kAlarmSamples);
    const Expected cases[] = {
        {0, 3, false, 0.5f, false},
        {360, 95, false, 0.5f, false},
        {361, 1.5f, true, 150, true},
        {719, 12, false, 2.5f, false},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.sample);
        const qint16 flags = log->LoFlag(c.sample);
        expectReading(log->Value(kMethaneSlot, c.sample), (flags >> kMethaneSlot) & 1, c.methane,
                      c.methaneSecond);
        expectReading(log->Value(kBenzeneSlot, c.sample), (flags >> kBenzeneSlot) & 1, c.benzene,
                      c.benzeneSecond);
        for (int slot : kUnusedSlots)
            EXPECT_FLOAT_EQ(log->Value(slot, c.sample), -10000) << slot;
        EXPECT_FLOAT_EQ(log->Value(kTemperatureSlot, c.sample), 21.5f);
    }
    for (int slot : kUnusedSlots)
        EXPECT_TRUE(log->GasListInfo(slot, 0).toString().trimmed().isEmpty()) << slot;
}
