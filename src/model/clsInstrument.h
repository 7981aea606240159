#pragma once
// Everything the program knows about the settings of one instrument: identity,
// clock, options, station and user lists, ten gas slots with their alarm, span
// and calibration data, raw parameter blocks as the instrument exchanges them,
// gas libraries, and one upload flag per value that can be written back.
//
// The model stores what it is given: it checks no ranges and converts nothing
// beyond the identifier normalisation and the AlarmLoFlag rounding. The link
// fills it from replies and uploads the values whose flags are raised; the
// windows show and edit it.
//
// Accessor conventions (property Foo -> getter Foo(), setter setFoo(v)):
// - Slot-guarded per-gas members (slots 0..8): another slot reads as 0, the
//   empty text or the Date 0, and a store is silently ignored (no flag).
// - Other indexed members (slots 0..9, list-sized arrays): another index is an
//   error: the getter returns a zero value and sets *ok to false, the setter
//   returns false, and nothing changes. Errors never travel as exceptions.
// - Station and user lists (entries 0..127): another entry reads as empty and
//   ignores stores.
// A flag is an Integer: True is -1, False 0; readers treat non-zero as raised.

#include "model/clsInstrumentTables.h"
#include "shared/OaDate.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <array>
#include <optional>

class LogDatabase;

// The upload flag values.
inline constexpr qint16 kFlagTrue = -1;
inline constexpr qint16 kFlagFalse = 0;

#define CLSINST_NOFLAG
#define CLSINST_SLOTFLAG(f) m_gas[slot].f = kFlagTrue;
#define CLSINST_OBJFLAG(f) m_##f = kFlagTrue;

// The per-gas record: slots 0..6 are the instrument's channels, 7 and 8 channel
// 6 in its second and third measuring range, 9 a spare that the reset and the
// bulk flag operations never touch.
struct GasSlotRecord {
#define CLSINST_FIELD(type, name, flag) type name{};
    CLSINST_GAS_GUARDED(CLSINST_FIELD)
    CLSINST_GAS_UNGUARDED(CLSINST_FIELD)
#undef CLSINST_FIELD
    qint16 AlarmLoFlag = 0;
#define CLSINST_FIELD(name, guarded) qint16 name = 0;
    CLSINST_GAS_FLAGS(CLSINST_FIELD)
#undef CLSINST_FIELD
};

// One entry of a channel's gas library.
struct GasLibraryEntry {
#define CLSINST_FIELD(type, prop, field) type field{};
    CLSINST_LIBRARY_FIELDS(CLSINST_FIELD)
#undef CLSINST_FIELD
};

// One record of the sensor linearisation tables. The model only keeps these.
struct LinearTableRecord {
#define CLSINST_FIELD(type, name) type name{};
    CLSINST_LINEAR_FIELDS(CLSINST_FIELD)
#undef CLSINST_FIELD
    qint32 elem_vol = 0;
    qint16 changeFlag = 0; // Change_LSData; only the LS table uses it
};

class clsInstrument {
public:
    static constexpr int kGasSlots = 10;     // 0..9
    static constexpr int kGuardedSlots = 9;  // 0..8
    static constexpr int kListEntries = 128; // reachable entries 0..127
    static constexpr int kListStorage = 129; // entry 128 exists but is never used
    static constexpr int kAnalogValues = 17;
    static constexpr int kChPorts = 6;
    static constexpr int kLimitValues = 9;
    static constexpr int kLibraryChannels = 7;
    static constexpr int kLiRecords = 31;
    static constexpr int kLsRecords = 2;
    // Library entries are addressed with a 16-bit index, so a list never needs
    // more than this upper bound.
    static constexpr qint32 kMaxLibraryUpperBound = 32767;

    // A new model starts from the defaults of ClearDatas, every flag lowered.
    clsInstrument();

    // ---- resets and bulk flag operations ---------------------------------
    // Restores the defaults before a full read; see the .cpp for what it keeps.
    void ClearDatas();
    // Stores `value` unchanged into every flag the upload and dialogs use.
    void SetChangeFlags(qint16 value);
    void ClearChangeFlags() { SetChangeFlags(kFlagFalse); }

    // ---- object-wide plain members ---------------------------------------
#define CLSINST_ACCESSORS(type, name)                                                                        \
    type name() const                                                                                        \
    {                                                                                                        \
        return m_##name;                                                                                     \
    }                                                                                                        \
    void set##name(const type &v)                                                                            \
    {                                                                                                        \
        m_##name = v;                                                                                        \
    }
    CLSINST_PLAIN_MEMBERS(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // ---- object-wide flagged members -------------------------------------
#define CLSINST_ACCESSORS(type, name, flag)                                                                  \
    type name() const                                                                                        \
    {                                                                                                        \
        return m_##name;                                                                                     \
    }                                                                                                        \
    void set##name(const type &v)                                                                            \
    {                                                                                                        \
        m_##name = v;                                                                                        \
        m_##flag = kFlagTrue;                                                                                \
    }
    CLSINST_FLAGGED_MEMBERS(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // The logging interval raises its flag only when the value changes, so a
    // read-back of the same interval never makes the upload resend it.
    qint16 Intervals() const
    {
        return m_Intervals;
    }
    void setIntervals(qint16 v)
    {
        if (v == m_Intervals)
            return;
        m_Intervals = v;
        m_Change_Interval = kFlagTrue;
    }

    // ---- identifiers ------------------------------------------------------
#define CLSINST_ACCESSORS(name, kind, flag)                                                                  \
    QString name() const                                                                                     \
    {                                                                                                        \
        return identifierText(m_##name, kind);                                                               \
    }                                                                                                        \
    void set##name(const QString &v)                                                                         \
    {                                                                                                        \
        m_##name = identifierText(v, kind);                                                                  \
        m_##flag = kFlagTrue;                                                                                \
    }
    CLSINST_IDENTIFIER_MEMBERS(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // ---- object-wide flags -----------------------------------------------
#define CLSINST_ACCESSORS(name, covered)                                                                     \
    qint16 name() const                                                                                      \
    {                                                                                                        \
        return m_##name;                                                                                     \
    }                                                                                                        \
    void set##name(qint16 v)                                                                                 \
    {                                                                                                        \
        m_##name = v;                                                                                        \
    }
    CLSINST_OBJECT_FLAGS(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // ---- per-gas members, slots 0..8 (guarded) ---------------------------
#define CLSINST_ACCESSORS(type, name, flag)                                                                  \
    type name(int slot) const                                                                                \
    {                                                                                                        \
        return isGuardedSlot(slot) ? m_gas[slot].name : type{};                                              \
    }                                                                                                        \
    void set##name(int slot, const type &v)                                                                  \
    {                                                                                                        \
        if (!isGuardedSlot(slot))                                                                            \
            return;                                                                                          \
        m_gas[slot].name = v;                                                                                \
        flag                                                                                                 \
    }
    CLSINST_GAS_GUARDED(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // ---- per-gas members, slots 0..9 (an other slot is an error) ---------
#define CLSINST_ACCESSORS(type, name, flag)                                                                  \
    type name(int slot, bool *ok = nullptr) const                                                            \
    {                                                                                                        \
        if (!checkIndex(slot, kGasSlots, ok))                                                                \
            return type{};                                                                                   \
        return m_gas[slot].name;                                                                             \
    }                                                                                                        \
    bool set##name(int slot, const type &v)                                                                  \
    {                                                                                                        \
        if (!checkIndex(slot, kGasSlots, nullptr))                                                           \
            return false;                                                                                    \
        m_gas[slot].name = v;                                                                                \
        flag return true;                                                                                    \
    }
    CLSINST_GAS_UNGUARDED(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // The alarm low-range indicator is kept as an Integer but exchanged as a
    // Single: the store rounds half to even and refuses (returns false, keeps
    // the old value) a slot outside 0..9 or a result outside the Integer range.
    float AlarmLoFlag(int slot, bool *ok = nullptr) const;
    bool setAlarmLoFlag(int slot, float v);

    // ---- per-slot flags ----------------------------------------------------
#define CLSINST_ACCESSORS(name, guarded)                                                                     \
    qint16 name(int slot, bool *ok = nullptr) const                                                          \
    {                                                                                                        \
        if (guarded) {                                                                                       \
            if (ok)                                                                                          \
                *ok = true;                                                                                  \
            return isGuardedSlot(slot) ? m_gas[slot].name : qint16(0);                                       \
        }                                                                                                    \
        if (!checkIndex(slot, kGasSlots, ok))                                                                \
            return 0;                                                                                        \
        return m_gas[slot].name;                                                                             \
    }                                                                                                        \
    bool set##name(int slot, qint16 v)                                                                       \
    {                                                                                                        \
        if (guarded) {                                                                                       \
            if (isGuardedSlot(slot))                                                                         \
                m_gas[slot].name = v;                                                                        \
            return true;                                                                                     \
        }                                                                                                    \
        if (!checkIndex(slot, kGasSlots, nullptr))                                                           \
            return false;                                                                                    \
        m_gas[slot].name = v;                                                                                \
        return true;                                                                                         \
    }
    CLSINST_GAS_FLAGS(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // ---- station and user lists (entries 0..127) --------------------------
    QString StationList(int entry) const
    {
        return isListEntry(entry) ? m_StationList[entry] : QString();
    }
    void setStationList(int entry, const QString &v);
    QString UserList(int entry) const
    {
        return isListEntry(entry) ? m_UserList[entry] : QString();
    }
    void setUserList(int entry, const QString &v);
    qint16 Change_StationList(int entry) const
    {
        return isListEntry(entry) ? m_Change_StationList[entry] : 0;
    }
    void setChange_StationList(int entry, qint16 v);
    qint16 Change_UserList(int entry) const
    {
        return isListEntry(entry) ? m_Change_UserList[entry] : 0;
    }
    void setChange_UserList(int entry, qint16 v);

    // ---- fixed arrays (an index outside is an error) ----------------------
    qint16 AnalogValue(int i, bool *ok = nullptr) const;
    bool setAnalogValue(int i, qint16 v);
    // Port assignment 0..5 (values 0..6 = R1, R2, R3, F1, F2, F3, CAT); any
    // store raises the one Change_ChPort flag.
    qint16 ChPort(int i, bool *ok = nullptr) const;
    bool setChPort(int i, qint16 v);
    float LimitValue(int i, bool *ok = nullptr) const;
    bool setLimitValue(int i, float v);

    // ---- gas libraries, channels 0..6 -------------------------------------
    // The chosen library entry of a channel; a store raises its Change_LK.
    quint8 LK(int channel, bool *ok = nullptr) const;
    bool setLK(int channel, quint8 v);
    qint16 Change_LK(int channel, bool *ok = nullptr) const;
    bool setChange_LK(int channel, qint16 v);

    // Upper bound of a channel's list (entries 0..bound). A channel outside
    // 0..6 reads 0 and ignores stores; a list never sized is an error to read.
    qint32 L9GasSize(int channel, bool *ok = nullptr) const;
    bool setL9GasSize(int channel, qint32 upperBound);
    // Library fields. A store beyond the upper bound grows the list; reading
    // beyond it, a negative entry, or a list never sized is an error.
#define CLSINST_ACCESSORS(type, prop, field)                                                                 \
    type prop(int channel, int entry, bool *ok = nullptr) const                                              \
    {                                                                                                        \
        const GasLibraryEntry *e = libraryEntry(channel, entry, ok);                                         \
        return e ? e->field : type{};                                                                        \
    }                                                                                                        \
    bool set##prop(int channel, int entry, const type &v)                                                    \
    {                                                                                                        \
        GasLibraryEntry *e = nullptr;                                                                        \
        if (!libraryEntryForStore(channel, entry, &e))                                                       \
            return false;                                                                                    \
        if (e)                                                                                               \
            e->field = v;                                                                                    \
        return true;                                                                                         \
    }
    CLSINST_LIBRARY_FIELDS(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS

    // ---- linearisation tables: LI 0..30 (no flag), LS 0..1 (Change_LSData)
#define CLSINST_ACCESSORS(type, name)                                                                        \
    type LI_##name(int rec, bool *ok = nullptr) const                                                        \
    {                                                                                                        \
        return checkIndex(rec, kLiRecords, ok) ? m_LI[rec].name : type{};                                    \
    }                                                                                                        \
    bool setLI_##name(int rec, const type &v)                                                                \
    {                                                                                                        \
        if (!checkIndex(rec, kLiRecords, nullptr))                                                           \
            return false;                                                                                    \
        m_LI[rec].name = v;                                                                                  \
        return true;                                                                                         \
    }                                                                                                        \
    type LS_##name(int rec, bool *ok = nullptr) const                                                        \
    {                                                                                                        \
        return checkIndex(rec, kLsRecords, ok) ? m_LS[rec].name : type{};                                    \
    }                                                                                                        \
    bool setLS_##name(int rec, const type &v)                                                                \
    {                                                                                                        \
        if (!checkIndex(rec, kLsRecords, nullptr))                                                           \
            return false;                                                                                    \
        m_LS[rec].name = v;                                                                                  \
        m_LS[rec].changeFlag = kFlagTrue;                                                                    \
        return true;                                                                                         \
    }
    CLSINST_LINEAR_FIELDS(CLSINST_ACCESSORS)
#undef CLSINST_ACCESSORS
    // The LI table exchanges elem_vol as an Integer (stored sign-extended), the
    // LS table as the full Long.
    qint16 LI_elem_vol(int rec, bool *ok = nullptr) const;
    bool setLI_elem_vol(int rec, qint16 v);
    qint32 LS_elem_vol(int rec, bool *ok = nullptr) const;
    bool setLS_elem_vol(int rec, qint32 v);
    qint16 Change_LSData(int rec, bool *ok = nullptr) const;
    bool setChange_LSData(int rec, qint16 v);

    // ---- stored logs and the latest-result tables (clsInstrumentDb.cpp) --
    // Loading from a stored log header writes the members straight, so that
    // it raises no upload flag (records/InstrumentLogLoad.h).
    friend bool LoadInstrumentDatabase(LogDatabase &db, clsInstrument &instrument, qint64 seqNo,
                                       const QString &modelName, QString *error);
    // This instrument filled from the Log_head row of seqNo and modelName in
    // db, as LoadInstrumentDatabase does; it reads the header through the log
    // records' reader, so its body lives with them (records/InstrumentLogLoad.cpp).
    bool LoadDatabase(LogDatabase &db, qint64 seqNo, const QString &modelName, QString *error = nullptr);
    // Replaces this instrument's row (by station, user and serial) in
    // cLatestHist and, when BumpFunction is 1, in cLatestBumpHist of db with
    // the latest results held now. Each table's delete and insert are one
    // transaction, so a failure keeps the old row. A closed database (no
    // file): nothing happens and the result is true. The model is not changed.
    bool HistoryUpdate(LogDatabase &db, QString *error = nullptr);

private:
    static bool isGuardedSlot(int slot)
    {
        return slot >= 0 && slot < kGuardedSlots;
    }
    static bool isListEntry(int entry)
    {
        return entry >= 0 && entry < kListEntries;
    }
    static bool checkIndex(int index, int count, bool *ok)
    {
        const bool inRange = index >= 0 && index < count;
        if (ok)
            *ok = inRange;
        return inRange;
    }
    // Read and store one element of a fixed array; an index outside is an error.
    template <class Array>
    static typename Array::value_type elementAt(const Array &a, int i, bool *ok)
    {
        return checkIndex(i, int(a.size()), ok) ? a[i] : typename Array::value_type{};
    }
    template <class Array>
    static bool storeElement(Array &a, int i, typename Array::value_type v)
    {
        if (!checkIndex(i, int(a.size()), nullptr))
            return false;
        a[i] = v;
        return true;
    }
    static QString identifierText(const QString &text, int kind);
    const GasLibraryEntry *libraryEntry(int channel, int entry, bool *ok) const;
    // False on an error; true with *out null when the channel is ignored.
    bool libraryEntryForStore(int channel, int entry, GasLibraryEntry **out);

#define CLSINST_FIELD(type, name) type m_##name{};
    CLSINST_PLAIN_MEMBERS(CLSINST_FIELD)
#undef CLSINST_FIELD
#define CLSINST_FIELD(type, name, flag) type m_##name{};
    CLSINST_FLAGGED_MEMBERS(CLSINST_FIELD)
#undef CLSINST_FIELD
#define CLSINST_FIELD(name, kind, flag) QString m_##name;
    CLSINST_IDENTIFIER_MEMBERS(CLSINST_FIELD)
#undef CLSINST_FIELD
#define CLSINST_FIELD(name, covered) qint16 m_##name = 0;
    CLSINST_OBJECT_FLAGS(CLSINST_FIELD)
#undef CLSINST_FIELD
    qint16 m_Intervals = 0;

    std::array<QString, kListStorage> m_StationList{};
    std::array<QString, kListStorage> m_UserList{};
    std::array<qint16, kListEntries> m_Change_StationList{};
    std::array<qint16, kListEntries> m_Change_UserList{};

    std::array<GasSlotRecord, kGasSlots> m_gas{};

    std::array<qint16, kAnalogValues> m_AnalogValue{};
    std::array<qint16, kChPorts> m_ChPort{};
    std::array<float, kLimitValues> m_LimitValue{};

    // A list that was never sized holds no entries at all (not even entry 0).
    std::array<std::optional<QVector<GasLibraryEntry>>, kLibraryChannels> m_library{};
    std::array<quint8, kLibraryChannels> m_LK{};
    std::array<qint16, kLibraryChannels> m_Change_LK{};
    std::array<LinearTableRecord, kLiRecords> m_LI{};
    std::array<LinearTableRecord, kLsRecords> m_LS{};
};

// The program's default instrument settings and gas table, created on first
// use; the start-up writes sample gases into it and the settings file fills it
// and saves it.
clsInstrument &InstrumentDefaults();
