#pragma once
// The Data Sample text of the trend search window's alarm trend: the title,
// the Property/Value block, the alarm levels of every gas slot, and one line
// per sample with every slot and the temperature. Its own form, apart from
// the main window's export: dates as "yyyy/mm/dd hh:nn:ss" (a midnight
// time too), no slot left out, combustible gases in the window's table unit.
// Built whole before anything is written; no window needed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class clsAlarm;

namespace TrendSearchSampleText {

// File types of the Export dialog, counted from 1: comma, tab, text with
// commas, and units in fields of their own (comma-separated).
inline constexpr int kTypeComma = 1, kTypeTab = 2, kTypeText = 3, kTypeUnitFields = 4;

// The separator of a file type: a tab for type 2, else a comma.
QChar SeparatorOf(int fileType);

// The lines as fields. unitFields: each gas value's unit in a field of its
// own (type 4), the data header then holding an empty field after every gas
// header and after "Temperature", so every data line has as many header
// fields as data fields. catUnit: -10131 %LEL, -10132 ppm, -10133 vol%.
QList<QStringList> Lines(const clsAlarm &log, bool unitFields, int catUnit);

// The whole text: every line ended by CR LF, a field holding the separator,
// a quote or a line break quoted. Empty while no alarm trend is loaded
// (types other than 2).
QString Text(const clsAlarm *log, int types, int fileType, int catUnit);

// The file's bytes: UTF-8 with a byte-order mark, the text, then one more
// line end (the file ends with an empty line).
QByteArray FileBytes(const QString &text);

} // namespace TrendSearchSampleText
