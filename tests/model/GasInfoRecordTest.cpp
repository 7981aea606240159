/*
 * Checks how a fixed-width gas record is parsed into one slot of an instrument. The slot is the
 * channel plus the sub-range, and the record is either taken as a whole or refused with the
 * instrument unchanged. The tests build on one good methane record, which they store, damage at
 * known offsets or replace by the "no gas" record. The last test covers the counting of decimals
 * in a padded number field.
 */
#include "model/InstrumentGas.h"
#include "model/clsInstrument.h"
#include "shared/modGasCommon.h"

#include <gtest/gtest.h>

namespace {

// A methane record with a second range: full scale 100 %LEL (step 1) and
// 5.000 vol% (step 0.005), range code 1, sensor type 03.
QString methaneRecord()
{
    // Field widths are 3, 10, 8, 8, 8, 8, 4, 4, 1 and 2, together 56. The tests below patch by
    // offset: full scale at 13, range code at 53, sensor type at 54. Keep the padding when
    // changing a value.
    return QStringLiteral("CH4") + QStringLiteral("Methane   ") + QStringLiteral("     100") +
           QStringLiteral("   5.000") + QStringLiteral("       1") + QStringLiteral("   0.005") +
           QStringLiteral("%LEL") + QStringLiteral("vol%") + QStringLiteral("1") + QStringLiteral("03");
}

} // namespace

TEST(GasInfoRecord, GasRecordFillsTheSlotGiven)
{
    const QString rec = methaneRecord();
    // Stops at once if the record above was edited to a wrong length, since the parser would then
    // refuse it for that reason alone.
    ASSERT_EQ(rec.size(), 56);
    clsInstrument m;
    m.setWarning(2, 10.0f);
    ASSERT_TRUE(modGasCommon::ParseGasInfoRecord(rec, m, 2, 0));
    EXPECT_EQ(m.gasName3(2), QStringLiteral("CH4"));
    EXPECT_EQ(m.gasName(2), QStringLiteral("Methane"));
    EXPECT_EQ(m.GasFullScale(2), 100.0f);
    EXPECT_EQ(m.GasFullScale_l(2), 5.0f);
    EXPECT_EQ(m.GasDesit(2), 1.0f);
    // The decimals are not a field of their own; they are counted from the step, so "1" gives 0
    // and "0.005" gives 3.
    EXPECT_EQ(m.GasPoint(2), 0);
    EXPECT_FLOAT_EQ(m.GasDigit_l(2), 0.005f);
    EXPECT_EQ(m.GasPoint_l(2), 3);
    EXPECT_EQ(m.GasUnit(2), QStringLiteral("%LEL"));
    EXPECT_EQ(m.GasUnit_l(2), QStringLiteral("vol%"));
    EXPECT_EQ(m.Wrange(2), 1);
    EXPECT_EQ(m.SensorType(2), 3);
    EXPECT_EQ(m.GasEnabled(2), kFlagTrue);
    EXPECT_EQ(m.Change_GasEnable(2), kFlagTrue);
    // The alarm points are not part of the record.
    EXPECT_EQ(m.Warning(2), 10.0f);
    EXPECT_EQ(m.gasName(1), QStringLiteral("----------"));
}

TEST(GasInfoRecord, EmptyRecordThroughChannel6SubRange2ResetsSlot8)
{
    clsInstrument m;
    ASSERT_TRUE(modGasCommon::ParseGasInfoRecord(methaneRecord(), m, 6, 2));
    EXPECT_EQ(m.gasName(8), QStringLiteral("Methane"));
    EXPECT_EQ(m.gasName(6), QStringLiteral("----------"));
    // Set by hand because a gas record does not touch these; the "no gas" record must reset them
    // too.
    m.setWarning(8, 20.0f);
    m.setAutoCalib(8, 50.0f);

    ASSERT_TRUE(modGasCommon::ParseGasInfoRecord(modGasCommon::kNoGasRecord, m, 6, 2));
    EXPECT_EQ(m.gasName(8), QStringLiteral("----------"));
    EXPECT_EQ(m.gasName3(8), QString());
    EXPECT_EQ(m.GasEnabled(8), 0);
    EXPECT_EQ(m.GasFullScale(8), -10000.0f);
    EXPECT_EQ(m.GasPoint(8), -10000);
    EXPECT_EQ(m.GasPoint_l(8), -10000);
    EXPECT_EQ(m.GasDigit_l(8), 0.0f);
    EXPECT_EQ(m.SensorType(8), 0);
    EXPECT_EQ(m.Warning(8), -10000.0f);
    EXPECT_EQ(m.AutoCalib(8), -10000.0f);

    // Sub-range 1 goes to slot 7; a negative sub-range counts as 0.
    ASSERT_TRUE(modGasCommon::ParseGasInfoRecord(methaneRecord(), m, 6, 1));
    EXPECT_EQ(m.gasName(7), QStringLiteral("Methane"));
    // Channel 4 with sub-range -1 must land in slot 4, not in slot 3.
    ASSERT_TRUE(modGasCommon::ParseGasInfoRecord(methaneRecord(), m, 4, -1));
    EXPECT_EQ(m.gasName(4), QStringLiteral("Methane"));
}

TEST(GasInfoRecord, DamagedRecordsChangeNothing)
{
    QString badType = methaneRecord();
    badType.replace(54, 2, QStringLiteral("x3"));
    QString badRange = methaneRecord();
    badRange[53] = QLatin1Char('G');
    QString badScale = methaneRecord();
    badScale.replace(13, 8, QStringLiteral("********"));
    const QString shortRecord = methaneRecord().left(55);
    const QString longRecord = methaneRecord() + QLatin1Char(' ');

    // Each bad record gets a fresh instrument, so something stored by one cannot hide behind
    // another.
    for (const QString &rec : {badType, badRange, badScale, shortRecord, longRecord}) {
        SCOPED_TRACE(rec.toStdString());
        clsInstrument m;
        EXPECT_FALSE(modGasCommon::ParseGasInfoRecord(rec, m, 1, 0));
        EXPECT_EQ(m.gasName(1), QStringLiteral("----------"));
        EXPECT_EQ(m.gasName3(1), QString());
        EXPECT_EQ(m.Change_GasEnable(1), 0);
    }
    // A target slot outside 0..9 is refused before anything is stored.
    clsInstrument m;
    // 6 + 4 is slot 10, one past the end.
    EXPECT_FALSE(modGasCommon::ParseGasInfoRecord(modGasCommon::kNoGasRecord, m, 6, 4));
    EXPECT_FALSE(modGasCommon::ParseGasInfoRecord(methaneRecord(), m, -1, 0));
    // Slot 9 takes the unguarded members only.
    EXPECT_TRUE(modGasCommon::ParseGasInfoRecord(methaneRecord(), m, 6, 3));
    EXPECT_EQ(m.SensorType(9), 3);
    EXPECT_EQ(m.gasName(9), QString());
}

TEST(GasInfoRecord, DecimalPlacesCountsTheUntrimmedTail)
{
    struct Case {
        const char *text;
        int places;
    };
    // Counts the characters after the first point, whatever they are: "0.5" with five trailing
    // blanks gives 6, and "1.2.3" gives 3. Fields padded on the left, as in the gas record, are
    // not affected.
    const Case cases[] = {{"    0.05", 2}, {"0.5     ", 6}, {"     100", 0}, {"", 0}, {"1.2.3", 3}, {".", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(modGasCommon::DecimalPlaces(QString::fromLatin1(c.text)), c.places) << c.text;
}
