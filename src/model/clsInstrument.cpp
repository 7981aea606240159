/*
 * Holds the state of one instrument in memory, resets it to known defaults and gives checked
 * access to its lists, gas libraries and linearisation tables. Several setters raise a change flag
 * beside the value they store, and the upload reads such flags to decide what to send. Order
 * therefore matters: code that fills the model through these setters leaves flags raised, which is
 * why ClearDatas clears them as its last step. A bad index is reported through a bool result or an
 * ok pointer, except for library channels and station or user entries, where it is silently
 * ignored.
 */
#include "model/clsInstrument.h"

#include "model/InstrumentGas.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"

#include <cmath>
#include <limits>

namespace {
// Placeholder of the model's range-and-data pairs after a reset: main range,
// no value.
const QString kMainRange = QStringLiteral("H");
// Eight characters, the width of a value field in the upload, so right8 sends it neither padded
// nor cut.
const QString kNoValueText = QStringLiteral("********");
constexpr float kNoValue = -10000.0f;
constexpr qint16 kNoValueInt = -10000;
} // namespace

clsInstrument::clsInstrument()
{
    ClearDatas();
}

QString clsInstrument::identifierText(const QString &text, int kind)
{
    return modMain::BlankToDashes(text, kind);
}

// ---------------------------------------------------------------------------
// Reset and bulk flags

void clsInstrument::ClearDatas()
{
    // 1. State texts.
    m_Key.clear();
    m_MessageString.clear();
    m_CommFlags = 0;

    // 2. Identifiers: a blank text, so each becomes its dash placeholder.
    const QString blank = QStringLiteral(" ");
// The member list expands this once per identifier, each with its own kind, so an identifier added
// to that list is reset without a change here.
#define CLSINST_RESET(name, kind, flag) m_##name = identifierText(blank, kind);
    CLSINST_IDENTIFIER_MEMBERS(CLSINST_RESET)
#undef CLSINST_RESET

    // 3. Firmware number and clock.
    m_RomNumber = 0;
    m_SysDate = OaDate();
    m_SysDateOffset = OaDate();

    // 4. Options. Members not named here keep what an earlier read left.
    for (qint16 *option :
         {&m_AlarmMode,    &m_Intervals,    &m_HcMode,       &m_DispCalLimit,    &m_CalCheck,
          &m_LogOverWrite, &m_LcdBackLight, &m_AutoZero,     &m_DemandZero,      &m_UseUserPassword,
          &m_BLEfunction,  &m_BLEsuspendON, &m_DateDispType, &m_CalInitialGo,    &m_BumpInitialGo,
          &m_PeakBar,      &m_Lc_PpmAuto,   &m_lelType,      &m_BumpFailCalTime, &m_LcBhMode,
          &m_BhTime,       &m_LcBuzzer})
        *option = 0;
    for (qint16 *option : {&m_CalLimit, &m_AlarmO2, &m_BumpFunction, &m_autoBackLight, &m_AlarmOnOff,
                           &m_StelTwaOnOff, &m_BumpThreshold, &m_BumpFailAfter})
        *option = 1;
    m_BumpTime = 2;
    m_UserPassword2 = QStringLiteral("9753");

    // 5. Station and user lists; the current IDs follow their entry 0.
    for (int i = 0; i < kListEntries; ++i) {
        m_StationList[i] = identifierText(blank, 1);
        m_UserList[i] = identifierText(blank, 0);
    }
    m_StationID = m_StationList[0];
    m_UserID = m_UserList[0];

    // 6.
    m_SpecType = QStringLiteral("0");

    // 7. Gas slots 0..8 (the spare slot 9 is left alone).
    for (int s = 0; s < kGuardedSlots; ++s) {
        // Step 8 runs the parser over these same slots and has the last word on the fields it
        // stores, such as GasPoint. What is set here lasts only for fields the parser does not
        // touch, such as the calibration values and the range-and-data pairs.
        GasSlotRecord &g = m_gas[s];
        g.gasName.clear();
        g.GasDesit = 0;
        g.GasEnabled = 0;
        g.GasPoint = 0;
        g.AlarmLoFlag = 0;
        g.Suppress = 0;
        g.Zero = 0;
        g.OverScale = 0;
        g.I2C = 0;
        g.I2 = 0;
        g.Wrange = 0;
        g.SensorType = 0;
        g.A7_Type = 0;
        for (float *value : {&g.AutoCalib, &g.Warning, &g.Alarm, &g.Stel, &g.Twa, &g.CalibBefore,
                             &g.CalibAfter, &g.ratio, &g.GasFullScale_l, &g.GasDigit_l, &g.Factor_l})
            *value = kNoValue;
        g.GasLifeWarning = kNoValueInt;
        g.GasPoint_l = kNoValueInt;
        g.CalibDate = OaDate(kNoValue);
        g.GasUnit_l = QStringLiteral("-10000");
#define CLSINST_RESET(rng, data)                                                                             \
    g.rng = kMainRange;                                                                                      \
    g.data = kNoValueText;
        CLSINST_GAS_PAIRS(CLSINST_RESET)
#undef CLSINST_RESET
    }

    // 8. The no-gas record through the same parser the link uses, so a reset
    //    slot looks exactly like an empty slot read from an instrument.
    for (int s = 0; s < kGuardedSlots; ++s)
        modGasCommon::ParseGasInfoRecord(modGasCommon::kNoGasRecord, *this, s, 0);
    modGasCommon::ParseGasInfoRecord(modGasCommon::kNoGasRecord, *this, 6, 1);
    modGasCommon::ParseGasInfoRecord(modGasCommon::kNoGasRecord, *this, 6, 2);

    // 9. Default port assignment, through the accessor.
    for (int i = 0; i < kChPorts; ++i)
        setChPort(i, qint16(i));

    // 10.
    ClearChangeFlags();
}

// Writes one value into the change flags in bulk and leaves the settings themselves alone. The gas
// flags of the spare slot 9 are not reached.
void clsInstrument::SetChangeFlags(qint16 value)
{
// The list's second column decides here: a flag marked as not covered keeps its present value.
#define CLSINST_SET(name, covered)                                                                           \
    if (covered)                                                                                             \
        m_##name = value;
    CLSINST_OBJECT_FLAGS(CLSINST_SET)
#undef CLSINST_SET
    m_Change_StationList.fill(value);
    m_Change_UserList.fill(value);
    for (LinearTableRecord &r : m_LS)
        r.changeFlag = value;
    for (int s = 0; s < kGuardedSlots; ++s) {
// The guarded column is ignored, because the loop bound already limits every gas flag to slots
// 0..8.
#define CLSINST_SET(name, guarded) m_gas[s].name = value;
        CLSINST_GAS_FLAGS(CLSINST_SET)
#undef CLSINST_SET
    }
}

// ---------------------------------------------------------------------------
// Hand-written accessors

float clsInstrument::AlarmLoFlag(int slot, bool *ok) const
{
    if (!checkIndex(slot, kGasSlots, ok))
        return 0;
    return float(m_gas[slot].AlarmLoFlag);
}

// The flag is exchanged as a float but kept as 16 bits, so a caller reads back the rounded value:
// 2.5 is stored as 2 and 3.5 as 4.
bool clsInstrument::setAlarmLoFlag(int slot, float v)
{
    if (!checkIndex(slot, kGasSlots, nullptr))
        return false;
    // Round half to even, as the Integer conversion of the exchanged Single does.
    const double rounded = std::nearbyint(double(v));
    // The rounded value is tested, not the one passed: 32767.4 becomes 32767 and is kept, 32767.5
    // becomes 32768 and is refused. The test is negated because comparisons with NaN are false,
    // which sends NaN to this exit too.
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        return false; // overflow (NaN included): keep the old value
    m_gas[slot].AlarmLoFlag = qint16(rounded);
    return true;
}

// The entry's own flag is raised even when the text is unchanged, and the upload then sends this
// entry alone. Changing entry 0 does not change m_StationID.
void clsInstrument::setStationList(int entry, const QString &v)
{
    if (!isListEntry(entry))
        return;
    m_StationList[entry] = v;
    m_Change_StationList[entry] = kFlagTrue;
}

void clsInstrument::setUserList(int entry, const QString &v)
{
    if (!isListEntry(entry))
        return;
    m_UserList[entry] = v;
    m_Change_UserList[entry] = kFlagTrue;
}

// Touches the flag only, so the upload can lower it after the commit without disturbing the text.
void clsInstrument::setChange_StationList(int entry, qint16 v)
{
    if (isListEntry(entry))
        m_Change_StationList[entry] = v;
}

void clsInstrument::setChange_UserList(int entry, qint16 v)
{
    if (isListEntry(entry))
        m_Change_UserList[entry] = v;
}

qint16 clsInstrument::AnalogValue(int i, bool *ok) const
{
    return elementAt(m_AnalogValue, i, ok);
}
bool clsInstrument::setAnalogValue(int i, qint16 v)
{
    return storeElement(m_AnalogValue, i, v);
}
qint16 clsInstrument::ChPort(int i, bool *ok) const
{
    return elementAt(m_ChPort, i, ok);
}

// All ports share one flag, since the upload sends them as a single list: storing one port causes
// every port to be written.
bool clsInstrument::setChPort(int i, qint16 v)
{
    if (!storeElement(m_ChPort, i, v))
        return false;
    m_Change_ChPort = kFlagTrue;
    return true;
}

float clsInstrument::LimitValue(int i, bool *ok) const
{
    return elementAt(m_LimitValue, i, ok);
}
bool clsInstrument::setLimitValue(int i, float v)
{
    return storeElement(m_LimitValue, i, v);
}

// ---------------------------------------------------------------------------
// Gas libraries

quint8 clsInstrument::LK(int channel, bool *ok) const
{
    return elementAt(m_LK, channel, ok);
}

bool clsInstrument::setLK(int channel, quint8 v)
{
    if (!storeElement(m_LK, channel, v))
        return false;
    // Indexed without a check of its own: storeElement has just accepted the channel for m_LK, so
    // m_Change_LK must be at least as long.
    m_Change_LK[channel] = kFlagTrue;
    return true;
}

qint16 clsInstrument::Change_LK(int channel, bool *ok) const
{
    return elementAt(m_Change_LK, channel, ok);
}
bool clsInstrument::setChange_LK(int channel, qint16 v)
{
    return storeElement(m_Change_LK, channel, v);
}

// Gives the highest index, not the count: a list of 5 entries gives 4. A result of 0 is ambiguous
// without ok. It can mean one entry, a channel out of range (ok stays true) or a list that was
// never sized (ok is false).
qint32 clsInstrument::L9GasSize(int channel, bool *ok) const
{
    if (ok)
        *ok = true;
    if (channel < 0 || channel >= kLibraryChannels)
        return 0;
    const auto &list = m_library[channel];
    if (!list) {
        if (ok)
            *ok = false;
        return 0;
    }
    return qint32(list->size() - 1);
}

bool clsInstrument::setL9GasSize(int channel, qint32 upperBound)
{
    if (channel < 0 || channel >= kLibraryChannels)
        return true; // ignored, not an error
    // Tested before the list is touched, so a refused bound neither creates nor resizes it.
    if (upperBound < 0 || upperBound > kMaxLibraryUpperBound)
        return false;
    auto &list = m_library[channel];
    // The first accepted call creates the list, which libraryEntryForStore relies on. Bound 0
    // makes one entry; a smaller bound than before drops the entries above it.
    if (!list)
        list.emplace();
    list->resize(upperBound + 1);
    return true;
}

// A null result has two meanings that only ok separates: a channel out of range is accepted as
// empty, while a missing list or a bad entry is an error. The pointer leads into the list itself,
// so it must not be kept across a call that may resize that list.
const GasLibraryEntry *clsInstrument::libraryEntry(int channel, int entry, bool *ok) const
{
    if (ok)
        *ok = true;
    if (channel < 0 || channel >= kLibraryChannels)
        return nullptr; // reads as 0 / empty, not an error
    const auto &list = m_library[channel];
    if (!list || entry < 0 || entry >= list->size()) {
        if (ok)
            *ok = false;
        return nullptr;
    }
    return &(*list)[entry];
}

// Unlike a read, a store may grow the list: entry 12 in a list of 10 resizes it to 13, which also
// raises what L9GasSize reports. It does not create a list, so setL9GasSize has to come first. A
// true result with a null pointer means the channel was ignored, so the caller must test the
// pointer as well.
bool clsInstrument::libraryEntryForStore(int channel, int entry, GasLibraryEntry **out)
{
    *out = nullptr;
    if (channel < 0 || channel >= kLibraryChannels)
        return true; // ignored
    auto &list = m_library[channel];
    if (!list || entry < 0 || entry > kMaxLibraryUpperBound)
        return false;
    if (entry >= list->size())
        list->resize(entry + 1);
    *out = &(*list)[entry];
    return true;
}

// ---------------------------------------------------------------------------
// Linearisation tables

qint16 clsInstrument::LI_elem_vol(int rec, bool *ok) const
{
    return checkIndex(rec, kLiRecords, ok) ? qint16(m_LI[rec].elem_vol) : qint16(0);
}

// No change flag is raised here, unlike in setLS_elem_vol.
bool clsInstrument::setLI_elem_vol(int rec, qint16 v)
{
    if (!checkIndex(rec, kLiRecords, nullptr))
        return false;
    m_LI[rec].elem_vol = v;
    return true;
}

qint32 clsInstrument::LS_elem_vol(int rec, bool *ok) const
{
    return checkIndex(rec, kLsRecords, ok) ? m_LS[rec].elem_vol : 0;
}

bool clsInstrument::setLS_elem_vol(int rec, qint32 v)
{
    if (!checkIndex(rec, kLsRecords, nullptr))
        return false;
    m_LS[rec].elem_vol = v;
    // The flag lives in the record itself, where SetChangeFlags resets it together with those of
    // the other LS records.
    m_LS[rec].changeFlag = kFlagTrue;
    return true;
}

qint16 clsInstrument::Change_LSData(int rec, bool *ok) const
{
    return checkIndex(rec, kLsRecords, ok) ? m_LS[rec].changeFlag : qint16(0);
}

bool clsInstrument::setChange_LSData(int rec, qint16 v)
{
    if (!checkIndex(rec, kLsRecords, nullptr))
        return false;
    m_LS[rec].changeFlag = v;
    return true;
}

// One object shared by all callers and handed out writable, so a change made by one is seen by the
// rest. The first call builds it, and its constructor reads the QString constants at the top of
// this file, which must be initialised by then.
clsInstrument &InstrumentDefaults()
{
    static clsInstrument instance;
    return instance;
}
