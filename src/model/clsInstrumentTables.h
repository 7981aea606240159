#pragma once
// The member tables of clsInstrument. Every accessor, every GasSlotRecord field
// and the bulk flag operations are generated from these lists, so a member is
// added, renamed or re-flagged in exactly one place.
//
// Flag actions used by the tables (expanded inside a setter that has `slot`):
//   CLSINST_NOFLAG              the store raises nothing
//   CLSINST_SLOTFLAG(Change_X)  raises the slot's own flag Change_X
//   CLSINST_OBJFLAG(Change_X)   raises the object-wide flag Change_X

// ---------------------------------------------------------------------------
// Object-wide members with a plain Get and Let: X(type, name)
#define CLSINST_PLAIN_MEMBERS(X)                                                                             \
    X(QString, Key)                                                                                          \
    X(QString, MessageString)                                                                                \
    X(QString, FailLine)                                                                                     \
    X(qint16, CommFlags)                                                                                     \
    X(qint16, ImportFlag)                                                                                    \
    X(qint32, RomNumber)                                                                                     \
    X(QString, SUM)                                                                                          \
    X(OaDate, SysDate)                                                                                       \
    X(OaDate, SysDateOffset)                                                                                 \
    X(qint16, lelType)                                                                                       \
    X(qint16, BLEfunction)                                                                                   \
    X(qint16, SO_CAT)                                                                                        \
    X(qint16, BO_CAT)                                                                                        \
    X(qint32, AdrealValue)                                                                                   \
    X(qint16, FlowValue)                                                                                     \
    X(QString, LQ_Hi)                                                                                        \
    X(QString, LQ_Lo)                                                                                        \
    X(QString, LY_Upper)                                                                                     \
    X(QString, LY_Lower)                                                                                     \
    X(qint16, OJ_type)                                                                                       \
    X(QString, OJ_Upper_Rng)                                                                                 \
    X(QString, OJ_Upper_Data)                                                                                \
    X(QString, OJ_Lower_Rng)                                                                                 \
    X(QString, OJ_Lower_Data)

// ---------------------------------------------------------------------------
// Object-wide members whose Let also raises a flag, every time it is called,
// whether or not the value changes: X(type, name, flag)
#define CLSINST_FLAGGED_MEMBERS(X)                                                                           \
    X(qint16, HcMode, Change_HCMode)                                                                         \
    X(qint16, AlarmMode, Change_AlarmMode)                                                                   \
    X(qint16, DispID, Change_DispID)                                                                         \
    X(qint16, DispCalLimit, Change_DispCalLimit)                                                             \
    X(qint16, CalLimit, Change_CalLimit)                                                                     \
    X(qint16, CalCheck, Change_CalCheck)                                                                     \
    X(qint16, LunchBreak, Change_LunchBreak)                                                                 \
    X(qint16, AlarmSilence, Change_AlarmSilence)                                                             \
    X(qint16, Confermation, Change_Confermation)                                                             \
    X(qint16, LogOverWrite, Change_LogOverWrite)                                                             \
    X(qint16, LcdBackLight, Change_LcdBackLight)                                                             \
    X(qint16, autoBackLight, Change_autoBackLight)                                                           \
    X(qint16, AlarmOnOff, Change_AlarmOnOff)                                                                 \
    X(qint16, StelTwaOnOff, Change_StelTwaOnOff)                                                             \
    X(qint16, BumpFunction, Change_BumpFunction)                                                             \
    X(qint16, DispBumpLimit, Change_DispBumpLimit)                                                           \
    X(qint16, BumpLimit, Change_BumpLimit)                                                                   \
    X(qint16, BumpCheck, Change_BumpCheck)                                                                   \
    X(qint16, BumpTime, Change_BumpTime)                                                                     \
    X(qint16, BumpThreshold, Change_BumpThreshold)                                                           \
    X(qint16, BumpFailAfter, Change_BumpFailAfter)                                                           \
    X(qint16, BumpFailCalTime, Change_BumpFailCalTime)                                                       \
    X(qint16, LcBhMode, Change_LcBhMode)                                                                     \
    X(qint16, BhTime, Change_BhTime)                                                                         \
    X(qint16, LcBuzzer, Change_LcBuzzer)                                                                     \
    X(qint16, AlarmO2, Change_AlarmO2)                                                                       \
    X(qint16, AutoZero, Change_AutoZero)                                                                     \
    X(qint16, DemandZero, Change_DemandZero)                                                                 \
    X(qint16, UseUserPassword, Change_UseUserPassword)                                                       \
    X(QString, UserPassword2, Change_UserPassword2)                                                          \
    X(QString, SpecType, Change_SpecType)                                                                    \
    X(qint32, FlowLevel, Change_FlowLevel)                                                                   \
    X(qint16, pressOffset, Change_pressOffset)                                                               \
    X(qint16, PeakBar, Change_PeakBar)                                                                       \
    X(QString, SpecNo, Change_SpecNo)                                                                        \
    X(qint16, Lc_PpmAuto, Change_Lc_PpmAuto)                                                                 \
    X(qint16, CalInitialGo, Change_CalInitialGo)                                                             \
    X(qint16, BumpInitialGo, Change_BumpInitialGo)                                                           \
    X(qint16, BLEsuspendON, Change_BLEsuspendON)                                                             \
    X(qint16, DateDispType, Change_DateDispType)                                                             \
    X(QString, OJ_Rng, Change_OJ)                                                                            \
    X(QString, OJ_Data, Change_OJ)

// ---------------------------------------------------------------------------
// Identifiers: trimmed of blanks, a blank text shown and stored as dashes.
// X(name, dash kind, flag)
#define CLSINST_IDENTIFIER_MEMBERS(X)                                                                        \
    X(UserID, 0, Change_UserID)                                                                              \
    X(StationID, 1, Change_StationID)                                                                        \
    X(SerialNo, 2, Change_SerialNo)                                                                          \
    X(DummySerial, 3, Change_DummySerial)

// ---------------------------------------------------------------------------
// Object-wide upload flags: X(name, covered by SetChangeFlags/ClearChangeFlags)
#define CLSINST_OBJECT_FLAGS(X)                                                                              \
    X(Change_Interval, true)                                                                                 \
    X(Change_SpecType, true)                                                                                 \
    X(Change_FlowLevel, false)                                                                               \
    X(Change_pressOffset, false)                                                                             \
    X(Change_SpecNo, true)                                                                                   \
    X(Change_LcdBackLight, true)                                                                             \
    X(Change_autoBackLight, true)                                                                            \
    X(Change_AlarmOnOff, true)                                                                               \
    X(Change_StelTwaOnOff, true)                                                                             \
    X(Change_BumpTime, true)                                                                                 \
    X(Change_BumpThreshold, true)                                                                            \
    X(Change_BumpFailAfter, true)                                                                            \
    X(Change_BumpFailCalTime, true)                                                                          \
    X(Change_LcBhMode, true)                                                                                 \
    X(Change_BhTime, true)                                                                                   \
    X(Change_LcBuzzer, true)                                                                                 \
    X(Change_LogOverWrite, true)                                                                             \
    X(Change_Confermation, true)                                                                             \
    X(Change_AlarmSilence, true)                                                                             \
    X(Change_LunchBreak, true)                                                                               \
    X(Change_CalCheck, true)                                                                                 \
    X(Change_CalLimit, true)                                                                                 \
    X(Change_DispCalLimit, true)                                                                             \
    X(Change_CalInitialGo, true)                                                                             \
    X(Change_BumpInitialGo, true)                                                                            \
    X(Change_BumpFunction, false)                                                                            \
    X(Change_BumpCheck, false)                                                                               \
    X(Change_BumpLimit, false)                                                                               \
    X(Change_DispBumpLimit, false)                                                                           \
    X(Change_AutoZero, true)                                                                                 \
    X(Change_PeakBar, true)                                                                                  \
    X(Change_Lc_PpmAuto, true)                                                                               \
    X(Change_IsCustom, false)                                                                                \
    X(Change_DemandZero, true)                                                                               \
    X(Change_UseUserPassword, true)                                                                          \
    X(Change_UserPassword2, true)                                                                            \
    X(Change_DispID, true)                                                                                   \
    X(Change_AlarmMode, true)                                                                                \
    X(Change_AlarmO2, true)                                                                                  \
    X(Change_DummySerial, true)                                                                              \
    X(Change_HCMode, true)                                                                                   \
    X(Change_SerialNo, true)                                                                                 \
    X(Change_StationID, true)                                                                                \
    X(Change_UserID, true)                                                                                   \
    X(Change_OJ, true)                                                                                       \
    X(Change_I2, true)                                                                                       \
    X(Change_ChPort, true)                                                                                   \
    X(Change_BLEsuspendON, true)                                                                             \
    X(Change_DateDispType, true)

// ---------------------------------------------------------------------------
// Per-gas members reached for slots 0..8 only; slot 9 and negative slots read
// as 0 / empty / Date 0 and ignore stores. X(type, name, flag action)
#define CLSINST_GAS_GUARDED(X)                                                                               \
    X(QString, gasName, CLSINST_NOFLAG)                                                                      \
    X(QString, gasName3, CLSINST_NOFLAG)                                                                     \
    X(float, GasDesit, CLSINST_NOFLAG)                                                                       \
    X(qint16, GasPoint, CLSINST_SLOTFLAG(Change_GasPoint))                                                   \
    X(QString, GasUnit, CLSINST_NOFLAG)                                                                      \
    X(float, GasFullScale, CLSINST_NOFLAG)                                                                   \
    X(qint16, GasEnabled, CLSINST_SLOTFLAG(Change_GasEnable))                                                \
    X(OaDate, CalibDate, CLSINST_NOFLAG)                                                                     \
    X(float, CalibBefore, CLSINST_NOFLAG)                                                                    \
    X(float, CalibAfter, CLSINST_NOFLAG)                                                                     \
    X(qint16, GasLifeWarning, CLSINST_SLOTFLAG(Change_GasLifeWarning))                                       \
    X(float, AutoCalib, CLSINST_SLOTFLAG(Change_AutoCal))                                                    \
    X(QString, BeforeUnit, CLSINST_NOFLAG)                                                                   \
    X(QString, AfterUnit, CLSINST_NOFLAG)                                                                    \
    X(OaDate, BumpDates, CLSINST_NOFLAG)                                                                     \
    X(float, BumpResult, CLSINST_NOFLAG)                                                                     \
    X(float, BumpConcentration, CLSINST_NOFLAG)                                                              \
    X(QString, ResultUnit, CLSINST_NOFLAG)                                                                   \
    X(QString, ConcentrationUnit, CLSINST_NOFLAG)                                                            \
    X(qint16, Suppress, CLSINST_NOFLAG)                                                                      \
    X(qint16, Zero, CLSINST_SLOTFLAG(Change_Zero))                                                           \
    X(qint16, OverScale, CLSINST_SLOTFLAG(Change_OverScale))                                                 \
    X(qint16, I2C, CLSINST_NOFLAG)                                                                           \
    X(qint16, I2, CLSINST_OBJFLAG(Change_I2))                                                                \
    X(float, ratio, CLSINST_SLOTFLAG(Change_Ratio))                                                          \
    X(float, GasFullScale_l, CLSINST_NOFLAG)                                                                 \
    X(float, GasDigit_l, CLSINST_NOFLAG)                                                                     \
    X(qint16, GasPoint_l, CLSINST_NOFLAG)                                                                    \
    X(QString, GasUnit_l, CLSINST_NOFLAG)                                                                    \
    X(float, Factor_l, CLSINST_NOFLAG)                                                                       \
    X(qint16, WarnIsLo, CLSINST_NOFLAG)                                                                      \
    X(qint16, AlarmIsLo, CLSINST_NOFLAG)                                                                     \
    X(qint16, StelIsLo, CLSINST_NOFLAG)                                                                      \
    X(qint16, TwaIsLo, CLSINST_NOFLAG)                                                                       \
    X(qint16, AutoCalIsLo, CLSINST_NOFLAG)                                                                   \
    X(qint16, BeforeIsLo, CLSINST_NOFLAG)                                                                    \
    X(qint16, AfterIsLo, CLSINST_NOFLAG)                                                                     \
    X(qint16, BumpResultIsLo, CLSINST_NOFLAG)                                                                \
    X(qint16, BumpConcentrationIsLo, CLSINST_NOFLAG)                                                         \
    X(float, LogMax, CLSINST_NOFLAG)                                                                         \
    X(float, LogMin, CLSINST_NOFLAG)                                                                         \
    X(float, LogAvr, CLSINST_NOFLAG)                                                                         \
    X(OaDate, LogMaxDate, CLSINST_NOFLAG)                                                                    \
    X(OaDate, LogMinDate, CLSINST_NOFLAG)                                                                    \
    X(QString, IGName0, CLSINST_NOFLAG)                                                                      \
    X(QString, IGName1, CLSINST_NOFLAG)                                                                      \
    X(QString, IGName2, CLSINST_NOFLAG)

// ---------------------------------------------------------------------------
// Per-gas members reached for slots 0..9; any other slot is an out-of-range
// error that stores nothing. X(type, name, flag action)
#define CLSINST_GAS_UNGUARDED(X)                                                                             \
    X(float, Warning, CLSINST_SLOTFLAG(Change_Warn))                                                         \
    X(float, Alarm, CLSINST_SLOTFLAG(Change_Alarm))                                                          \
    X(float, Stel, CLSINST_SLOTFLAG(Change_Stel))                                                            \
    X(float, Twa, CLSINST_SLOTFLAG(Change_Twa))                                                              \
    X(OaDate, SO_Hi_Date, CLSINST_NOFLAG)                                                                    \
    X(QString, SO_Hi_Before, CLSINST_NOFLAG)                                                                 \
    X(QString, SO_Hi_After, CLSINST_NOFLAG)                                                                  \
    X(OaDate, SO_Lo_Date, CLSINST_NOFLAG)                                                                    \
    X(QString, SO_Lo_Before, CLSINST_NOFLAG)                                                                 \
    X(QString, SO_Lo_After, CLSINST_NOFLAG)                                                                  \
    X(OaDate, BO_Hi_Date, CLSINST_NOFLAG)                                                                    \
    X(QString, BO_Hi_Result, CLSINST_NOFLAG)                                                                 \
    X(QString, BO_Hi_Conc, CLSINST_NOFLAG)                                                                   \
    X(OaDate, BO_Lo_Date, CLSINST_NOFLAG)                                                                    \
    X(QString, BO_Lo_Result, CLSINST_NOFLAG)                                                                 \
    X(QString, BO_Lo_Conc, CLSINST_NOFLAG)                                                                   \
    X(qint16, CalCheckGas, CLSINST_NOFLAG)                                                                   \
    X(qint16, BumpCheckGas, CLSINST_NOFLAG)                                                                  \
    X(qint16, S4_W_Range, CLSINST_NOFLAG)                                                                    \
    X(QString, S4_HILower_Rng, CLSINST_NOFLAG)                                                               \
    X(QString, S4_HILower_Data, CLSINST_NOFLAG)                                                              \
    X(QString, S4_HIUpper_Rng, CLSINST_NOFLAG)                                                               \
    X(QString, S4_HIUpper_Data, CLSINST_NOFLAG)                                                              \
    X(QString, S4_LOLower_Rng, CLSINST_NOFLAG)                                                               \
    X(QString, S4_LOLower_Data, CLSINST_NOFLAG)                                                              \
    X(QString, S4_LOUpper_Rng, CLSINST_NOFLAG)                                                               \
    X(QString, S4_LOUpper_Data, CLSINST_NOFLAG)                                                              \
    X(QString, SA_HI_Rng, CLSINST_SLOTFLAG(Change_SA))                                                       \
    X(QString, SA_HI_Data, CLSINST_SLOTFLAG(Change_SA))                                                      \
    X(QString, SA_LO_Rng, CLSINST_SLOTFLAG(Change_SA))                                                       \
    X(QString, SA_LO_Data, CLSINST_SLOTFLAG(Change_SA))                                                      \
    X(QString, B9_Lower_Rng, CLSINST_NOFLAG)                                                                 \
    X(QString, B9_Lower_Data, CLSINST_NOFLAG)                                                                \
    X(QString, B9_Upper_Rng, CLSINST_NOFLAG)                                                                 \
    X(QString, B9_Upper_Data, CLSINST_NOFLAG)                                                                \
    X(qint16, A7_Type, CLSINST_SLOTFLAG(Change_A7))                                                          \
    X(QString, A7_1st_Rng, CLSINST_SLOTFLAG(Change_A7))                                                      \
    X(QString, A7_1st_Data, CLSINST_SLOTFLAG(Change_A7))                                                     \
    X(QString, A7_2nd_Rng, CLSINST_SLOTFLAG(Change_A7))                                                      \
    X(QString, A7_2nd_Data, CLSINST_SLOTFLAG(Change_A7))                                                     \
    X(QString, A7_Stel_Rng, CLSINST_SLOTFLAG(Change_A7))                                                     \
    X(QString, A7_Stel_Data, CLSINST_SLOTFLAG(Change_A7))                                                    \
    X(QString, A7_Twa_Rng, CLSINST_SLOTFLAG(Change_A7))                                                      \
    X(QString, A7_Twa_Data, CLSINST_SLOTFLAG(Change_A7))                                                     \
    X(qint16, Wrange, CLSINST_NOFLAG)                                                                        \
    X(qint16, SensorType, CLSINST_NOFLAG)

// The range-and-data pairs of a slot, as the reset writes them: X(rng, data)
#define CLSINST_GAS_PAIRS(X)                                                                                 \
    X(S4_HILower_Rng, S4_HILower_Data)                                                                       \
    X(S4_HIUpper_Rng, S4_HIUpper_Data)                                                                       \
    X(S4_LOLower_Rng, S4_LOLower_Data)                                                                       \
    X(S4_LOUpper_Rng, S4_LOUpper_Data)                                                                       \
    X(B9_Lower_Rng, B9_Lower_Data)                                                                           \
    X(B9_Upper_Rng, B9_Upper_Data)                                                                           \
    X(SA_HI_Rng, SA_HI_Data)                                                                                 \
    X(SA_LO_Rng, SA_LO_Data)                                                                                 \
    X(A7_1st_Rng, A7_1st_Data)                                                                               \
    X(A7_2nd_Rng, A7_2nd_Data)                                                                               \
    X(A7_Stel_Rng, A7_Stel_Data)                                                                             \
    X(A7_Twa_Rng, A7_Twa_Data)

// ---------------------------------------------------------------------------
// Per-slot upload flags, in record order: X(name, guarded)
// Guarded flags take slots 0..8 (slot 9 reads 0, ignores stores); the span
// and alarm block flags take slots 0..9 and fail outside.
#define CLSINST_GAS_FLAGS(X)                                                                                 \
    X(Change_GasPoint, true)                                                                                 \
    X(Change_GasEnable, true)                                                                                \
    X(Change_Warn, true)                                                                                     \
    X(Change_Alarm, true)                                                                                    \
    X(Change_Stel, true)                                                                                     \
    X(Change_Twa, true)                                                                                      \
    X(Change_GasLifeWarning, true)                                                                           \
    X(Change_AutoCal, true)                                                                                  \
    X(Change_Zero, true)                                                                                     \
    X(Change_OverScale, true)                                                                                \
    X(Change_Ratio, true)                                                                                    \
    X(Change_SA, false)                                                                                      \
    X(Change_A7, false)

// ---------------------------------------------------------------------------
// Fields of a linearisation record with a plain accessor: X(type, name)
// (elem_vol is written by hand: the LI and LS tables give it different widths)
#define CLSINST_LINEAR_FIELDS(X)                                                                             \
    X(QString, Name)                                                                                         \
    X(float, FullScale)                                                                                      \
    X(float, Digit)                                                                                          \
    X(qint16, Point)                                                                                         \
    X(QString, Unit)                                                                                         \
    X(float, Ratio)                                                                                          \
    X(double, Linear1_a)                                                                                     \
    X(double, Linear1_b)                                                                                     \
    X(double, Linear1_c)                                                                                     \
    X(double, Linear1_d)                                                                                     \
    X(double, Linear2_a)                                                                                     \
    X(double, Linear2_b)                                                                                     \
    X(double, Linear2_c)                                                                                     \
    X(double, Linear2_d)

// Fields of a gas library entry: X(type, property name, field)
#define CLSINST_LIBRARY_FIELDS(X)                                                                            \
    X(QString, L9GasName3, shortName)                                                                        \
    X(QString, L9GasName, name)                                                                              \
    X(qint32, L9GasRatioISO, ratioIso)                                                                       \
    X(qint32, L9GasRatioIEC, ratioIec)                                                                       \
    X(qint32, L9GasRatioSTN, ratioStn)
