/*
 * Pins down the starting values of clsInstrument and the ways its accessors treat bad indexes,
 * blank texts and repeated values. Some slot accessors are guarded: they ignore a bad slot and
 * read as zero or empty. Others reach the spare slot 9 and report a failure beyond it through a
 * bool result or an ok pointer. Many setters also raise a change flag, so the tests read value and
 * flag together. Each test builds its own models, so none depends on another having run.
 */
#include "model/clsInstrument.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The filler lengths belong to the fields: 16 dashes for user and station IDs and their lists, 20
// for the two serial numbers.
const QString kDashes16(16, QLatin1Char('-'));
const QString kDashes20(20, QLatin1Char('-'));

} // namespace

// ---------------------------------------------------------------------------
// Defaults of a new model

TEST(InstrumentDefaults, NewModelHoldsTheResetValues)
{
    const clsInstrument m;
    EXPECT_EQ(m.GasPoint(0), -10000);
    EXPECT_EQ(m.GasDigit_l(0), 0.0f);
    EXPECT_EQ(m.gasName(0), QStringLiteral("----------"));
    EXPECT_EQ(m.GasUnit_l(0), QString());
    EXPECT_EQ(m.CalLimit(), 1);
    EXPECT_EQ(m.BumpTime(), 2);
    // A port starts out as its own index, so entry 4 holds 4 and the array is not simply zeroed.
    EXPECT_EQ(m.ChPort(4), 4);
    EXPECT_EQ(m.StationID(), kDashes16);
    EXPECT_EQ(m.UserID(), kDashes16);
    EXPECT_EQ(m.SerialNo(), kDashes20);
    EXPECT_EQ(m.DummySerial(), kDashes20);
    EXPECT_EQ(m.SpecType(), QStringLiteral("0"));
    EXPECT_EQ(m.UserPassword2(), QStringLiteral("9753"));
    // Filling in the starting values must not leave flags raised, or a new model would look
    // edited.
    EXPECT_EQ(m.Change_ChPort(), 0);
    EXPECT_EQ(m.Change_GasEnable(0), 0);
    EXPECT_EQ(m.Change_Warn(8), 0);
    EXPECT_EQ(m.StationList(127), kDashes16);
    EXPECT_EQ(m.UserList(0), kDashes16);
    EXPECT_EQ(m.RomNumber(), 0);
    EXPECT_EQ(m.SysDate(), OaDate());

    // Options at 1 and 0.
    EXPECT_EQ(m.AlarmO2(), 1);
    EXPECT_EQ(m.BumpFunction(), 1);
    EXPECT_EQ(m.autoBackLight(), 1);
    EXPECT_EQ(m.AlarmOnOff(), 1);
    EXPECT_EQ(m.StelTwaOnOff(), 1);
    EXPECT_EQ(m.BumpThreshold(), 1);
    EXPECT_EQ(m.BumpFailAfter(), 1);
    EXPECT_EQ(m.Intervals(), 0);
    EXPECT_EQ(m.LcdBackLight(), 0);
    EXPECT_EQ(m.BhTime(), 0);

    // Every slot 0..8 after the no-gas record.
    for (int s = 0; s < 9; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(m.gasName(s), QStringLiteral("----------"));
        EXPECT_EQ(m.gasName3(s), QString());
        EXPECT_EQ(m.GasUnit(s), QString());
        EXPECT_EQ(m.GasFullScale(s), -10000.0f);
        EXPECT_EQ(m.GasFullScale_l(s), -10000.0f);
        EXPECT_EQ(m.Warning(s), -10000.0f);
        EXPECT_EQ(m.Twa(s), -10000.0f);
        EXPECT_EQ(m.AutoCalib(s), -10000.0f);
        EXPECT_EQ(m.GasPoint_l(s), -10000);
        EXPECT_EQ(m.GasDesit(s), 0.0f);
        EXPECT_EQ(m.GasEnabled(s), 0);
        EXPECT_EQ(m.Wrange(s), 0);
        EXPECT_EQ(m.SensorType(s), 0);
        EXPECT_EQ(m.A7_Type(s), 0);
        EXPECT_EQ(m.GasLifeWarning(s), -10000);
        EXPECT_EQ(m.ratio(s), -10000.0f);
        EXPECT_EQ(m.Factor_l(s), -10000.0f);
        EXPECT_EQ(m.CalibBefore(s), -10000.0f);
        // A slot without gas has a date built from -10000, which is distinct from the default
        // OaDate() that SysDate starts with.
        EXPECT_EQ(m.CalibDate(s), OaDate(-10000));
        EXPECT_EQ(m.S4_HILower_Rng(s), QStringLiteral("H"));
        EXPECT_EQ(m.S4_HILower_Data(s), QStringLiteral("********"));
        EXPECT_EQ(m.A7_Twa_Rng(s), QStringLiteral("H"));
        EXPECT_EQ(m.A7_Twa_Data(s), QStringLiteral("********"));
        EXPECT_EQ(m.SA_LO_Data(s), QStringLiteral("********"));
        EXPECT_EQ(m.B9_Upper_Data(s), QStringLiteral("********"));
    }
    // The spare slot is never reset: a new model's slot 9 is empty.
    EXPECT_EQ(m.S4_HILower_Data(9), QString());
    // Shows that the slot was skipped and not filled: a reset slot would read -10000 here and
    // eight asterisks in the line above.
    EXPECT_EQ(m.Warning(9), 0.0f);
    EXPECT_EQ(m.SUM(), QString());
}

// ---------------------------------------------------------------------------
// Accessor shapes

TEST(InstrumentShapes, GuardedSlotsRefuseSilently)
{
    clsInstrument m;
    // Tries the spare slot 9 and one index on either side of the array. Guarded accessors treat
    // the three alike, although slot 9 exists.
    for (int slot : {9, -1, 10}) {
        SCOPED_TRACE(slot);
        m.setGasPoint(slot, 3);
        EXPECT_EQ(m.GasPoint(slot), 0);
        EXPECT_EQ(m.Change_GasPoint(slot), 0);
        EXPECT_EQ(m.gasName(slot), QString());
        // The Date 0, not the no-value date.
        EXPECT_EQ(m.CalibDate(slot), OaDate());
        m.setLogMax(slot, 7.0f);
        EXPECT_EQ(m.LogMax(slot), 0.0f);
        m.setTwa(9, 1.0f);
        EXPECT_EQ(m.Change_Twa(slot), 0);
        m.setChange_Zero(slot, -1);
        EXPECT_EQ(m.Change_Zero(slot), 0);
    }
    m.setGasPoint(8, 2);
    // Slot 8 is the last one a guarded accessor accepts, and an accepted store raises the flag
    // too.
    EXPECT_EQ(m.GasPoint(8), 2);
    EXPECT_EQ(m.Change_GasPoint(8), kFlagTrue);
}

TEST(InstrumentShapes, UnguardedSlotsReachTheSpareAndFailBeyond)
{
    clsInstrument m;
    EXPECT_TRUE(m.setWarning(9, 12.5f));
    // Starts as false so that the true checked below can only come from the getter. The loop
    // further down sets ok to true first for the opposite reason.
    bool ok = false;
    EXPECT_EQ(m.Warning(9, &ok), 12.5f);
    EXPECT_TRUE(ok);

    for (int slot : {10, -1}) {
        SCOPED_TRACE(slot);
        ok = true;
        EXPECT_EQ(m.Warning(slot, &ok), 0.0f);
        EXPECT_FALSE(ok);
        // Here a bad slot is reported by the return value, whereas the guarded setters above are
        // simply called and change nothing.
        EXPECT_FALSE(m.setWarning(slot, 1.0f));
        ok = true;
        m.Change_SA(slot, &ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(m.setChange_SA(slot, -1));
        EXPECT_FALSE(m.setS4_W_Range(slot, 1));
    }
    // The block flags reach slot 9.
    EXPECT_TRUE(m.setChange_SA(9, -1));
    EXPECT_EQ(m.Change_SA(9), -1);
}

TEST(InstrumentShapes, IdentifiersAreTrimmedAndDashed)
{
    // Wraps the member pointers in std::function, which passes its first argument as the object,
    // so one body can run over four differently named properties. The dashes differ because the
    // fields have different widths.
    struct Case {
        const char *name;
        std::function<void(clsInstrument &, const QString &)> set;
        std::function<QString(const clsInstrument &)> get;
        std::function<qint16(const clsInstrument &)> flag;
        QString dashes;
    };
    const Case cases[] = {
        {"UserID", &clsInstrument::setUserID, &clsInstrument::UserID, &clsInstrument::Change_UserID,
         kDashes16},
        {"StationID", &clsInstrument::setStationID, &clsInstrument::StationID,
         &clsInstrument::Change_StationID, kDashes16},
        {"SerialNo", &clsInstrument::setSerialNo, &clsInstrument::SerialNo, &clsInstrument::Change_SerialNo,
         kDashes20},
        {"DummySerial", &clsInstrument::setDummySerial, &clsInstrument::DummySerial,
         &clsInstrument::Change_DummySerial, kDashes20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsInstrument m;
        // Blanks alone trim to nothing, and an empty result is replaced by dashes. The flag goes
        // up in this case as well.
        c.set(m, QStringLiteral("   "));
        EXPECT_EQ(c.get(m), c.dashes);
        EXPECT_EQ(c.flag(m), kFlagTrue);
        // Only the outer blanks go: the blank between B and C is part of the identifier.
        c.set(m, QStringLiteral("  AB C  "));
        EXPECT_EQ(c.get(m), QStringLiteral("AB C"));
        c.set(m, QString());
        EXPECT_EQ(c.get(m), c.dashes);
        // Long texts stay whole.
        const QString longText(40, QLatin1Char('X'));
        // Forty characters exceed both filler widths, which shows that 16 and 20 size the dashes
        // and do not limit the text.
        c.set(m, longText);
        EXPECT_EQ(c.get(m), longText);
    }
}

TEST(InstrumentShapes, IntervalsFlagsOnlyAChange)
{
    clsInstrument m;
    // A new model already holds 0, so this store changes nothing and must leave the flag down.
    m.setIntervals(0);
    EXPECT_EQ(m.Change_Interval(), 0);
    m.setIntervals(10);
    EXPECT_EQ(m.Intervals(), 10);
    EXPECT_EQ(m.Change_Interval(), kFlagTrue);
    // The flag has to be lowered by hand first, otherwise the second store of 10 could not show
    // that it raises nothing.
    m.setChange_Interval(0);
    m.setIntervals(10);
    EXPECT_EQ(m.Change_Interval(), 0);

    // Every other flagged option raises on an unchanged value.
    m.setCalLimit(m.CalLimit());
    EXPECT_EQ(m.Change_CalLimit(), kFlagTrue);
    m.setZero(3, m.Zero(3));
    EXPECT_EQ(m.Change_Zero(3), kFlagTrue);
    m.setSA_HI_Data(3, m.SA_HI_Data(3));
    EXPECT_EQ(m.Change_SA(3), kFlagTrue);
}

TEST(InstrumentShapes, StationAndUserLists)
{
    clsInstrument m;
    // The lists have 128 entries, so 128 is the first index past the end. Stores there are dropped
    // and reads give an empty text, with no failure reported.
    for (int entry : {128, -1}) {
        m.setStationList(entry, QStringLiteral("X"));
        EXPECT_EQ(m.StationList(entry), QString());
        m.setChange_StationList(entry, -1);
        EXPECT_EQ(m.Change_StationList(entry), 0);
        m.setUserList(entry, QStringLiteral("X"));
        EXPECT_EQ(m.UserList(entry), QString());
    }
    m.setStationList(127, QStringLiteral("LAST"));
    EXPECT_EQ(m.StationList(127), QStringLiteral("LAST"));
    EXPECT_EQ(m.Change_StationList(127), kFlagTrue);
    EXPECT_EQ(m.Change_StationList(126), 0);
    // Stations and users keep separate flags: storing station 127 leaves user 127 down, and the
    // store for user 5 leaves station 5 down.
    EXPECT_EQ(m.Change_UserList(127), 0);
    m.setUserList(5, QStringLiteral("U5"));
    EXPECT_EQ(m.Change_UserList(5), kFlagTrue);
    EXPECT_EQ(m.Change_StationList(5), 0);
}

TEST(InstrumentShapes, SecondRangeIndicatorsAreSeparateFields)
{
    clsInstrument m;
    m.setTwaIsLo(2, kFlagTrue);
    EXPECT_EQ(m.TwaIsLo(2), kFlagTrue);
    // Catches two mix-ups: the Twa and Stel indicators sharing storage, and a store spilling into
    // the neighbouring slot.
    EXPECT_EQ(m.StelIsLo(2), 0);
    EXPECT_EQ(m.TwaIsLo(1), 0);
}

TEST(InstrumentShapes, AlarmLoFlagRoundsHalfToEvenAndRefusesOverflow)
{
    struct Case {
        float in;
        bool stored;
        float out;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The limits of a signed
    // 16-bit value apply after rounding: 32767.5 lies between 32767 and the even 32768, rounds up
    // to 32768 and is refused.
    const Case cases[] = {
        {2.5f, true, 2.0f},           {3.5f, true, 4.0f},   {-2.5f, true, -2.0f},  {32767.0f, true, 32767.0f},
        {-32768.0f, true, -32768.0f}, {40000.0f, false, 0}, {-32769.0f, false, 0}, {32767.5f, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        clsInstrument m;
        // Seeds a known value, so a refused store can be seen to leave the old 7 in place.
        m.setAlarmLoFlag(1, 7.0f);
        EXPECT_EQ(m.setAlarmLoFlag(1, c.in), c.stored);
        EXPECT_EQ(m.AlarmLoFlag(1), c.stored ? c.out : 7.0f);
    }
    clsInstrument m;
    EXPECT_TRUE(m.setAlarmLoFlag(9, 1.0f));
    EXPECT_FALSE(m.setAlarmLoFlag(10, 1.0f));
    bool ok = true;
    m.AlarmLoFlag(-1, &ok);
    EXPECT_FALSE(ok);
}

TEST(InstrumentShapes, FixedArrays)
{
    clsInstrument m;
    // Valid ports are 0 to 5. A refused store must not raise the flag either, which is why the
    // flag is checked before the store that succeeds.
    EXPECT_FALSE(m.setChPort(6, 1));
    EXPECT_EQ(m.Change_ChPort(), 0);
    EXPECT_TRUE(m.setChPort(5, 6));
    EXPECT_EQ(m.ChPort(5), 6);
    EXPECT_EQ(m.Change_ChPort(), kFlagTrue);
    bool ok = true;
    m.ChPort(-1, &ok);
    EXPECT_FALSE(ok);

    // Index 16 is the last analog value and 8 the last limit value, so the arrays hold 17 and 9
    // entries.
    EXPECT_TRUE(m.setAnalogValue(16, 3));
    EXPECT_EQ(m.AnalogValue(16), 3);
    EXPECT_FALSE(m.setAnalogValue(17, 3));
    EXPECT_TRUE(m.setLimitValue(8, 1.5f));
    EXPECT_FALSE(m.setLimitValue(9, 1.5f));
    ok = true;
    m.LimitValue(9, &ok);
    EXPECT_FALSE(ok);
}

TEST(InstrumentShapes, CopiesAreIndependent)
{
    // The detail settings dialog edits a copy and carries back flagged values.
    clsInstrument m;
    m.setgasName(0, QStringLiteral("CH4"));
    clsInstrument copy = m;
    // Clearing the copy's flags first means a flag raised afterwards marks an edit made in the
    // copy. Flags carried over from the source would blur that.
    copy.ClearChangeFlags();
    copy.setgasName(0, QStringLiteral("CO"));
    copy.setWarning(0, 25.0f);
    EXPECT_EQ(m.gasName(0), QStringLiteral("CH4"));
    EXPECT_EQ(m.Change_Warn(0), 0);
    EXPECT_EQ(copy.Change_Warn(0), kFlagTrue);
}
