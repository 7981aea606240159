/*
 * Ties each grid row number to a pair of functions that read and write one setting of the
 * instrument, and to the texts its cell may show. A setting travels from the row's get through
 * CellText into the cell, and back through CodeOf into the row's set. CodeOf must come before set,
 * because it alone keeps a number within what the setter can hold. CopyChanged is a separate,
 * later path: it moves settings from one instrument object to another by their change flags and
 * doesn't use the rows.
 */
#include "ui/dialogs/DetailSettingsRules.h"

#include "model/clsInstrument.h"
#include "shared/modMainTexts.h"

#include <limits>

namespace DetailSettingsRules {

namespace {
// Expands to two lambdas with a comma between them, so one use fills both get and set of a
// SettingRow. The setter narrows to 16 bits without a check and relies on CodeOf having refused
// anything wider.
#define ROW16(name)                                                                                          \
    [](const clsInstrument &in) { return qint32(in.name()); },                                               \
        [](clsInstrument &in, qint32 v) { in.set##name(qint16(v)); }

QStringList offOn()
{
    return {QStringLiteral("Off"), QStringLiteral("On")};
}

// A choice's position in its list is the code stored in the instrument, so reordering a list or
// inserting into it changes the meaning of stored settings. In row 12 the text "45" stands for
// code 1, not 45.
std::vector<SettingRow> makeRows()
{
    const auto t = [](int n) { return modMain::LoadResText(n); };
    return {
        {1, 8004, {t(8005), t(8006)}, ROW16(AlarmMode)},
        {2, 8009, offOn(), ROW16(LogOverWrite)},
        {3, 8007, {}, ROW16(CalLimit)},
        {4, 8010, offOn(), ROW16(DispCalLimit)},
        {5, 8011, {t(8012), t(8013), t(8014)}, ROW16(CalCheck)},
        {6, 8036, {QStringLiteral("Auto"), QStringLiteral("LEL"), QStringLiteral("vol")}, ROW16(HcMode)},
        {7, 8022, {QStringLiteral("H-L"), QStringLiteral("L-LL")}, ROW16(AlarmO2)},
        {8, 8027, offOn(), ROW16(autoBackLight)},
        {9, 8023, {}, ROW16(LcdBackLight)},
        {10, 8037, offOn(), ROW16(AlarmOnOff)},
        {11, 8028, offOn(), ROW16(StelTwaOnOff)},
        {12,
         8029,
         {QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("90")},
         ROW16(BumpTime)},
        {13,
         8030,
         {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
          QStringLiteral("50")},
         ROW16(BumpThreshold)},
        {14, 8032, {QStringLiteral("90"), QStringLiteral("120")}, ROW16(BumpFailCalTime)},
        {15, 8031, offOn(), ROW16(BumpFailAfter)},
        {16, 8033, offOn(), ROW16(LcBhMode)},
        {17, 8034, {QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60")}, ROW16(BhTime)},
        {18, 8035, offOn(), ROW16(LcBuzzer)},
        {21, 8019, offOn(), ROW16(AutoZero)},
        {22, 8020, offOn(), ROW16(DemandZero)},
        {23,
         8026,
         {},
         [](const clsInstrument &in) { return in.FlowLevel(); },
         [](clsInstrument &in, qint32 v) { in.setFlowLevel(v); }},
    };
}
#undef ROW16
} // namespace

const std::vector<SettingRow> &Rows()
{
    // The captions follow the language in force, so the table is built anew
    // each time a language could have changed; it is small.
    static thread_local std::vector<SettingRow> rows;
    // The assignment replaces the previous rows, so a reference to a row or its choices kept from
    // an earlier call on this thread must not be used after the next call.
    rows = makeRows();
    return rows;
}

// A code outside the choices gives an empty text, which CodeOf in turn reads as no code. An
// instrument value the list doesn't know thus survives an unedited trip through the cell.
QString CellText(const QStringList &choices, qint32 code)
{
    if (choices.isEmpty())
        return QString::number(code);
    return code >= 0 && code < choices.size() ? choices[code] : QString();
}

std::optional<qint32> CodeOf(const SettingRow &row, const QString &text)
{
    // Both sides are trimmed and upper-cased before they are compared, so " on" matches "On".
    const QString t = text.trimmed().toUpper();
    if (row.choices.isEmpty()) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        // Row 23 has a 32-bit setter, while the other free-text rows go through ROW16. Parsing in
        // 64 bits and checking the bounds first keeps the later cast from wrapping: 40000 is
        // refused in row 3 but accepted in row 23.
        const bool wide = row.row == 23;
        const qint64 lo = wide ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint16>::min();
        const qint64 hi = wide ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint16>::max();
        if (!ok || v < lo || v > hi)
            return std::nullopt;
        return qint32(v);
    }
    // Checked before the search, so a blank cell can't match a choice whose text is itself blank.
    if (t.isEmpty())
        return std::nullopt;
    for (int i = 0; i < row.choices.size(); ++i)
        if (row.choices[i].trimmed().toUpper() == t)
            return i;
    return std::nullopt;
}

// Settings whose flag is down keep the instrument's value, even where the two objects differ.
void CopyChanged(clsInstrument &in, const clsInstrument &c)
{
// The flag is passed separately because its name doesn't always follow the setting's, as with
// Change_HCMode and HcMode.
#define COPY_IF(flag, name)                                                                                  \
    if (c.flag())                                                                                            \
        in.set##name(c.name());
    COPY_IF(Change_UserID, UserID)
    COPY_IF(Change_StationID, StationID)
    COPY_IF(Change_SerialNo, SerialNo)
    COPY_IF(Change_DummySerial, DummySerial)
    COPY_IF(Change_HCMode, HcMode)
    COPY_IF(Change_AlarmMode, AlarmMode)
    COPY_IF(Change_DispCalLimit, DispCalLimit)
    COPY_IF(Change_CalLimit, CalLimit)
    COPY_IF(Change_CalCheck, CalCheck)
    COPY_IF(Change_LogOverWrite, LogOverWrite)
    COPY_IF(Change_LcdBackLight, LcdBackLight)
    COPY_IF(Change_autoBackLight, autoBackLight)
    COPY_IF(Change_AlarmOnOff, AlarmOnOff)
    COPY_IF(Change_StelTwaOnOff, StelTwaOnOff)
    COPY_IF(Change_LcBhMode, LcBhMode)
    COPY_IF(Change_BhTime, BhTime)
    COPY_IF(Change_LcBuzzer, LcBuzzer)
    COPY_IF(Change_FlowLevel, FlowLevel)
    COPY_IF(Change_AlarmO2, AlarmO2)
    COPY_IF(Change_SpecType, SpecType)
    COPY_IF(Change_AutoZero, AutoZero)
    COPY_IF(Change_DemandZero, DemandZero)
    COPY_IF(Change_UseUserPassword, UseUserPassword)
    COPY_IF(Change_UserPassword2, UserPassword2)
#undef COPY_IF
    for (int k = 0; k < clsInstrument::kListEntries; ++k) {
        if (c.Change_StationList(k))
            in.setStationList(k, c.StationList(k));
        if (c.Change_UserList(k))
            in.setUserList(k, c.UserList(k));
    }
    // The six sensor slots count from 0 here, and each value of a slot has its own flag, so
    // changing one slot's alarm leaves the other five alone.
    for (int s = 0; s <= 5; ++s) {
#define COPY_SLOT_IF(flag, name)                                                                             \
    if (c.flag(s))                                                                                           \
        in.set##name(s, c.name(s));
        COPY_SLOT_IF(Change_GasPoint, GasPoint)
        COPY_SLOT_IF(Change_GasEnable, GasEnabled)
        COPY_SLOT_IF(Change_Warn, Warning)
        COPY_SLOT_IF(Change_Alarm, Alarm)
        COPY_SLOT_IF(Change_Stel, Stel)
        COPY_SLOT_IF(Change_Twa, Twa)
        COPY_SLOT_IF(Change_Zero, Zero)
        COPY_SLOT_IF(Change_OverScale, OverScale)
#undef COPY_SLOT_IF
    }
    // With a single flag for the whole table, ports that were not edited are overwritten too, so
    // the working copy must hold valid values for every port.
    if (c.Change_ChPort())
        for (int i = 0; i < clsInstrument::kChPorts; ++i)
            in.setChPort(i, c.ChPort(i));
}

} // namespace DetailSettingsRules
