/*
 * Checks the upload flags of clsInstrument: which of them the bulk calls SetChangeFlags and
 * ClearChangeFlags reach, which stores raise one, and what ClearDatas leaves untouched. Two tables
 * of member pointers let the first test loop over the flags of the whole object and those of a gas
 * slot instead of naming them one by one. The tests share nothing but these constant tables and
 * build their own models. The reset test depends on its order: fill the model, call ClearDatas,
 * then compare.
 */
#include "model/clsInstrument.h"

#include <gtest/gtest.h>

namespace {

using Getter = qint16 (clsInstrument::*)() const;
using Setter = void (clsInstrument::*)(qint16);

// Pairs a flag's getter and setter as member pointers, so one loop can drive any of them on a
// model with (m.*f.get)() and (m.*f.set)(value).
struct ObjectFlag {
    const char *name;
    Getter get;
    Setter set;
    bool covered; // by SetChangeFlags / ClearChangeFlags
};

// Derives the text and both pointers from one name, so they cannot drift apart: FLAG(Change_OJ,
// true) becomes {"Change_OJ", &clsInstrument::Change_OJ, &clsInstrument::setChange_OJ, true}. A
// flag whose setter is not named set plus the getter's name will not compile here.
#define FLAG(name, covered)                                                                                  \
    {                                                                                                        \
#name, &clsInstrument::name, &clsInstrument::set##name, covered                                      \
    }

// Every object-wide upload flag, with whether the bulk operations cover it.
const ObjectFlag kObjectFlags[] = {
    FLAG(Change_DummySerial, true),     FLAG(Change_UserID, true),
    FLAG(Change_StationID, true),       FLAG(Change_SerialNo, true),
    FLAG(Change_SpecNo, true),          FLAG(Change_HCMode, true),
    FLAG(Change_AlarmMode, true),       FLAG(Change_Interval, true),
    FLAG(Change_DispID, true),          FLAG(Change_DispCalLimit, true),
    FLAG(Change_CalCheck, true),        FLAG(Change_CalLimit, true),
    FLAG(Change_LunchBreak, true),      FLAG(Change_AlarmSilence, true),
    FLAG(Change_Confermation, true),    FLAG(Change_LogOverWrite, true),
    FLAG(Change_LcdBackLight, true),    FLAG(Change_autoBackLight, true),
    FLAG(Change_AlarmOnOff, true),      FLAG(Change_StelTwaOnOff, true),
    FLAG(Change_BumpTime, true),        FLAG(Change_BumpThreshold, true),
    FLAG(Change_BumpFailAfter, true),   FLAG(Change_BumpFailCalTime, true),
    FLAG(Change_LcBhMode, true),        FLAG(Change_BhTime, true),
    FLAG(Change_LcBuzzer, true),        FLAG(Change_BLEsuspendON, true),
    FLAG(Change_DateDispType, true),    FLAG(Change_CalInitialGo, true),
    FLAG(Change_BumpInitialGo, true),   FLAG(Change_OJ, true),
    FLAG(Change_AlarmO2, true),         FLAG(Change_SpecType, true),
    FLAG(Change_PeakBar, true),         FLAG(Change_Lc_PpmAuto, true),
    FLAG(Change_AutoZero, true),        FLAG(Change_DemandZero, true),
    FLAG(Change_UseUserPassword, true), FLAG(Change_UserPassword2, true),
    FLAG(Change_ChPort, true),          FLAG(Change_I2, true),
    FLAG(Change_BumpFunction, false),   FLAG(Change_DispBumpLimit, false),
    FLAG(Change_BumpLimit, false),      FLAG(Change_BumpCheck, false),
    FLAG(Change_FlowLevel, false),      FLAG(Change_pressOffset, false),
    FLAG(Change_IsCustom, false),
};
#undef FLAG

using SlotGetter = qint16 (clsInstrument::*)(int, bool *) const;
// Differs from ObjectFlag in taking a slot number. The getter also takes a pointer for the ok
// result, which has to be passed explicitly because default arguments do not apply through a
// member pointer.
struct SlotFlag {
    const char *name;
    SlotGetter get;
    bool (clsInstrument::*set)(int, qint16);
};
#define FLAG(name)                                                                                           \
    {                                                                                                        \
#name, &clsInstrument::name, &clsInstrument::set##name                                               \
    }
// Holds two sorts of flags that behave alike in slots 0 to 8 but not in slot 9: Change_SA and
// Change_A7 can store there, while a guarded one such as Change_Warn reads 0.
const SlotFlag kSlotFlags[] = {
    FLAG(Change_GasEnable), FLAG(Change_GasPoint),  FLAG(Change_AutoCal),        FLAG(Change_Ratio),
    FLAG(Change_Warn),      FLAG(Change_Alarm),     FLAG(Change_Stel),           FLAG(Change_Twa),
    FLAG(Change_Zero),      FLAG(Change_OverScale), FLAG(Change_GasLifeWarning), FLAG(Change_SA),
    FLAG(Change_A7),
};
#undef FLAG

} // namespace

TEST(InstrumentFlags, SetChangeFlagsCoversExactlyTheListedFlags)
{
    int covered = 0;
    for (const ObjectFlag &f : kObjectFlags)
        covered += f.covered ? 1 : 0;
    // Pins the size of the covered group, 42 of the 49 entries. Moving a flag in or out of the
    // bulk calls means changing its table entry and this number together.
    EXPECT_EQ(covered, 42);

    clsInstrument m;
    // Mark the uncovered flags so we can see they are left alone.
    for (const ObjectFlag &f : kObjectFlags)
        if (!f.covered)
            (m.*f.set)(3);
    // Slot 9 lies just past the slots the bulk calls write. The 3 put here shows later whether
    // they stop at slot 8.
    for (const SlotFlag &f : kSlotFlags)
        (m.*f.set)(9, 3);
    m.setChange_LK(2, 3);

    m.SetChangeFlags(kFlagTrue);
    for (const ObjectFlag &f : kObjectFlags) {
        SCOPED_TRACE(f.name);
        // The marker 3 is neither the value being set nor 0, so a bulk call that wrongly set or
        // cleared an uncovered flag would show up.
        EXPECT_EQ((m.*f.get)(), f.covered ? kFlagTrue : 3);
    }
    for (const SlotFlag &f : kSlotFlags) {
        SCOPED_TRACE(f.name);
        for (int s = 0; s < 9; ++s)
            EXPECT_EQ((m.*f.get)(s, nullptr), kFlagTrue) << s;
    }
    // Slot 9: the guarded flags always read 0; the block flags keep their value.
    EXPECT_EQ(m.Change_SA(9), 3);
    EXPECT_EQ(m.Change_A7(9), 3);
    EXPECT_EQ(m.Change_Warn(9), 0);
    // Samples the first, a middle and the last entry of the lists, whose valid entries run from 0
    // to 127. Entry 128 below reads 0 even after the bulk call.
    for (int e : {0, 64, 127}) {
        EXPECT_EQ(m.Change_StationList(e), kFlagTrue);
        EXPECT_EQ(m.Change_UserList(e), kFlagTrue);
    }
    EXPECT_EQ(m.Change_StationList(128), 0);
    EXPECT_EQ(m.Change_LSData(0), kFlagTrue);
    EXPECT_EQ(m.Change_LSData(1), kFlagTrue);
    // The LK flags are outside the bulk calls: entry 2 keeps the 3 stored before, and entry 0,
    // which nothing has set, still reads 0.
    EXPECT_EQ(m.Change_LK(2), 3);
    EXPECT_EQ(m.Change_LK(0), 0);

    // Any value is stored as given, and ClearChangeFlags stores 0.
    m.SetChangeFlags(5);
    EXPECT_EQ(m.Change_Interval(), 5);
    EXPECT_EQ(m.Change_A7(8), 5);
    EXPECT_EQ(m.Change_UserList(127), 5);
    m.ClearChangeFlags();
    for (const ObjectFlag &f : kObjectFlags) {
        SCOPED_TRACE(f.name);
        // After ClearChangeFlags the uncovered flags still hold the 3 from the start of the test,
        // having come through three bulk calls.
        EXPECT_EQ((m.*f.get)(), f.covered ? 0 : 3);
    }
    EXPECT_EQ(m.Change_Twa(4), 0);
    EXPECT_EQ(m.Change_LSData(1), 0);
    EXPECT_EQ(m.Change_SA(9), 3);
}

// The stores use different slots where a flag is checked twice, so a flag left up by an earlier
// store cannot satisfy a later check.
TEST(InstrumentFlags, LetsRaiseTheirFlags)
{
    clsInstrument m;
    m.setSA_LO_Data(7, QStringLiteral("     500"));
    EXPECT_EQ(m.Change_SA(7), kFlagTrue);
    // The neighbouring slot has to stay down, since the flag belongs to the slot written and not
    // to the whole block.
    EXPECT_EQ(m.Change_SA(6), 0);
    m.setA7_Type(2, 1);
    EXPECT_EQ(m.Change_A7(2), kFlagTrue);
    m.setA7_Stel_Rng(4, QStringLiteral("L"));
    EXPECT_EQ(m.Change_A7(4), kFlagTrue);
    // I2 is stored by index, yet its flag is a single one for the object, so the getter takes no
    // argument.
    m.setI2(5, 1);
    EXPECT_EQ(m.Change_I2(), kFlagTrue);
    m.setOJ_Data(QStringLiteral("0123"));
    EXPECT_EQ(m.Change_OJ(), kFlagTrue);
    m.setAutoCalib(3, 50.0f);
    EXPECT_EQ(m.Change_AutoCal(3), kFlagTrue);
    m.setGasEnabled(1, kFlagTrue);
    EXPECT_EQ(m.Change_GasEnable(1), kFlagTrue);
    m.setratio(0, 1.0f);
    EXPECT_EQ(m.Change_Ratio(0), kFlagTrue);
    m.setFlowLevel(10);
    EXPECT_EQ(m.Change_FlowLevel(), kFlagTrue);

    // Stores that raise nothing.
    clsInstrument n;
    // A second model is needed because the stores above have already raised flags on the first.
    // The block stores all aim at slot 3, so the reads at the end look where a wrongly raised flag
    // would be.
    n.setS4_HILower_Data(3, QStringLiteral("1"));
    n.setB9_Upper_Rng(3, QStringLiteral("L"));
    n.setWrange(3, 1);
    n.setLQ_Hi(QStringLiteral("x"));
    n.setOJ_Lower_Data(QStringLiteral("1"));
    n.setSuppress(3, 1);
    n.setgasName(3, QStringLiteral("CO"));
    n.setRomNumber(12345);
    n.setSUM(QStringLiteral("ABCD"));
    n.setlelType(2);
    EXPECT_EQ(n.Change_SA(3), 0);
    EXPECT_EQ(n.Change_A7(3), 0);
    EXPECT_EQ(n.Change_OJ(), 0);
    EXPECT_EQ(n.Change_Zero(3), 0);
}

// Guards the split between values ClearDatas restores and values it must keep. A field moved from
// one group to the other has to move between the two blocks of checks as well.
TEST(InstrumentFlags, ResetKeepsWhatAReadMayNotRefill)
{
    clsInstrument m;
    m.setSO_Hi_Date(3, OaDate(45000.5));
    m.setSO_Hi_Before(3, QStringLiteral(" 0.0"));
    m.setSO_Hi_After(3, QStringLiteral("50.0"));
    m.setBO_Lo_Conc(3, QStringLiteral("25"));
    m.setCalCheckGas(3, 1);
    m.setS4_W_Range(3, 1);
    m.setIGName1(3, QStringLiteral("IG"));
    m.setLogMax(2, 99.0f);
    m.setBumpResultIsLo(1, kFlagTrue);
    m.setSUM(QStringLiteral("1A2B"));
    m.setSpecNo(QStringLiteral("S-77"));
    m.setFailLine(QStringLiteral("HC,R"));
    m.setDispID(4);
    m.setBumpLimit(30);
    m.setFlowLevel(200);
    m.setFlowValue(128);
    m.setSO_CAT(2);
    m.setLQ_Lo(QStringLiteral("lo"));
    m.setOJ_Rng(QStringLiteral("L"));
    m.setOJ_type(3);
    m.setLimitValue(4, 2.0f);
    m.setAnalogValue(2, 9);
    // Slot 9 is beyond the slots the reset restores, so this 5 must survive, while Warning in
    // slots 0 to 8 goes back to -10000.
    m.setWarning(9, 5.0f);
    m.setgasName(9, QStringLiteral("nope")); // guarded: refused
    m.setSA_HI_Data(9, QStringLiteral("123"));
    m.setChange_A7(9, kFlagTrue);
    // The list has to be sized before a name can be stored in it. Size 1 is the highest entry
    // number, not a count, so entries 0 and 1 both exist.
    m.setL9GasSize(0, 1);
    m.setL9GasName(0, 1, QStringLiteral("Methane"));
    m.setLK(0, 1);
    m.setLS_Name(1, QStringLiteral("ls"));
    m.setLI_Ratio(30, 2.5f);
    m.setImportFlag(1);
    // Members the reset does restore.
    m.setKey(QStringLiteral("k"));
    m.setCommFlags(kFlagTrue);
    m.setRomNumber(42);
    // The values stored from here on differ from what the reset writes, otherwise the checks after
    // it would pass even if it did nothing.
    m.setGasEnabled(0, kFlagTrue);
    m.setgasName(0, QStringLiteral("CH4"));
    m.setChPort(0, 6);
    m.setStationList(3, QStringLiteral("ST3"));
    m.setSerialNo(QStringLiteral("SN1"));

    m.ClearDatas();

    EXPECT_EQ(m.SO_Hi_Date(3), OaDate(45000.5));
    EXPECT_EQ(m.SO_Hi_Before(3), QStringLiteral(" 0.0"));
    EXPECT_EQ(m.SO_Hi_After(3), QStringLiteral("50.0"));
    EXPECT_EQ(m.BO_Lo_Conc(3), QStringLiteral("25"));
    EXPECT_EQ(m.CalCheckGas(3), 1);
    EXPECT_EQ(m.S4_W_Range(3), 1);
    EXPECT_EQ(m.IGName1(3), QStringLiteral("IG"));
    EXPECT_EQ(m.LogMax(2), 99.0f);
    EXPECT_EQ(m.BumpResultIsLo(1), kFlagTrue);
    EXPECT_EQ(m.SUM(), QStringLiteral("1A2B"));
    EXPECT_EQ(m.SpecNo(), QStringLiteral("S-77"));
    EXPECT_EQ(m.FailLine(), QStringLiteral("HC,R"));
    EXPECT_EQ(m.DispID(), 4);
    EXPECT_EQ(m.BumpLimit(), 30);
    EXPECT_EQ(m.FlowLevel(), 200);
    EXPECT_EQ(m.FlowValue(), 128);
    EXPECT_EQ(m.SO_CAT(), 2);
    EXPECT_EQ(m.LQ_Lo(), QStringLiteral("lo"));
    EXPECT_EQ(m.OJ_Rng(), QStringLiteral("L"));
    EXPECT_EQ(m.OJ_type(), 3);
    EXPECT_EQ(m.LimitValue(4), 2.0f);
    EXPECT_EQ(m.AnalogValue(2), 9);
    EXPECT_EQ(m.Warning(9), 5.0f);
    EXPECT_EQ(m.SA_HI_Data(9), QStringLiteral("123"));
    // Kept although the reset lowers the A7 flags of slots 0 to 8, because slot 9 is out of its
    // reach.
    EXPECT_EQ(m.Change_A7(9), kFlagTrue);
    EXPECT_EQ(m.L9GasName(0, 1), QStringLiteral("Methane"));
    EXPECT_EQ(m.LK(0), 1);
    // Raised by setLK itself, not by a separate call, and left up because neither the reset nor
    // the bulk calls touch the LK flags.
    EXPECT_EQ(m.Change_LK(0), kFlagTrue);
    EXPECT_EQ(m.LS_Name(1), QStringLiteral("ls"));
    EXPECT_EQ(m.LI_Ratio(30), 2.5f);
    EXPECT_EQ(m.ImportFlag(), 1);
    // Flags that the bulk operations leave alone survive the reset.
    EXPECT_EQ(m.Change_BumpLimit(), kFlagTrue);
    EXPECT_EQ(m.Change_FlowLevel(), kFlagTrue);

    EXPECT_EQ(m.Key(), QString());
    EXPECT_EQ(m.CommFlags(), 0);
    EXPECT_EQ(m.RomNumber(), 0);
    EXPECT_EQ(m.GasEnabled(0), 0);
    // The widths of the dash fillers differ by field: 10 for a gas name, 16 for a station list
    // entry, 20 for a serial number.
    EXPECT_EQ(m.gasName(0), QStringLiteral("----------"));
    EXPECT_EQ(m.ChPort(0), 0);
    EXPECT_EQ(m.StationList(3), QString(16, QLatin1Char('-')));
    EXPECT_EQ(m.SerialNo(), QString(20, QLatin1Char('-')));
    // The setters above raised these four flags. The reset must end with them down, or a freshly
    // cleared model would look as if it held changes.
    EXPECT_EQ(m.Change_ChPort(), 0);
    EXPECT_EQ(m.Change_SerialNo(), 0);
    EXPECT_EQ(m.Change_StationList(3), 0);
    EXPECT_EQ(m.Change_GasEnable(0), 0);
}
