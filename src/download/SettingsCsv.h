#pragma once
// The instrument settings table: after Get & Save has read an instrument, one
// row with its identity, options and six gas groups is added to
// MORVEX_Setting<suffix>.csv in the program folder, so that a series of
// instruments read one after another end up as the rows of one table.
//
// The file is UTF-8 with a byte-order mark (written when the file is created,
// together with the header row), fields are separated by "," and ended by
// CR LF. A field is put in double quotes only when it holds a "," a double
// quote or a line break, so ordinary rows keep their plain layout and a comma
// in a station name cannot shift the columns that follow it.
//
// The file is never changed in place: the old contents plus the new row are
// written to a temporary file in the same folder, which then replaces the old
// one in a single rename. A failure (unwritable folder, full disk) therefore
// leaves the old table exactly as it was, never with half a row.

#include <QDateTime>
#include <QString>
#include <QStringList>

class clsInstrument;

namespace SettingsCsv {

inline constexpr int ColumnCount = 84;
// Gas slots exported (the seventh channel and its sub-ranges are not).
inline constexpr int ExportedGasSlots = 6;
// What a disabled gas slot and an unset calibration date show.
inline const QString NoValue = QStringLiteral("-----");

// MORVEX_Setting + suffix + .csv in folder; the suffix passes the safe-name
// rule, so whatever the operator typed it cannot name another folder.
QString FilePath(const QString &folder, const QString &suffix);

// "yyyy/mm/dd hh:nn:ss" with the locale's date and time separators in place
// of "/" and ":" (four-digit year, 24-hour clock).
QString DateText(const QDateTime &dateTime);

// The 84 header texts of the running language.
QStringList HeaderFields();
// The 84 fields of the instrument's row; pcNow is the computer's present time
// (the instrument's clock is pcNow less the instrument's clock offset).
QStringList RowFields(const clsInstrument &instrument, const QDateTime &pcNow);
// The fields joined by ",", quoting only where a field needs it, ended by CR LF.
QString JoinRow(const QStringList &fields);

// Appends the instrument's row to the table of `suffix` in `folder`, creating
// the file with its header row when it does not exist. pcNow stands for the
// computer's clock (tests give a fixed one). False with a reason in *error
// when the table could not be written; the old file is then unchanged.
bool Export(const clsInstrument &instrument, const QString &folder, const QString &suffix,
            const QDateTime &pcNow, QString *error = nullptr);

} // namespace SettingsCsv

// The Get & Save command's export: the table of the settings file's record
// suffix (modSettings::FactoryRecordSuffix) in `folder`, at the present time.
// A failure also goes to the communication log with its reason.
bool ExportSettingsCsv(const clsInstrument &instrument, const QString &folder, QString *error = nullptr);
