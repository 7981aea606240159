#pragma once
// The chronology of one instrument serial number: every stored log of that
// serial number and the events inside them, one row per occurrence, in time
// order. The time panel shows it; building it needs no window.

#include "shared/OaDate.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class LogDatabase;

namespace TimeChronology {

// The columns of the chronology; the header texts double as the keys by which
// the kind boxes find their column, so they never change with the language.
enum Column {
    ColNo,
    ColDateTime,
    ColPower,
    ColTrouble,
    ColInterval,
    ColAlarmEvent,
    ColAlarmTrend,
    ColCalibration,
    ColBump,
    ColSetting,
    ColSnapshot,
    ColumnCount
};
QStringList HeaderTexts();

// One occurrence. It has text only in its date column and in the column of
// its kind. A trouble, alarm or interval event cell takes the colour of
// `eventCode` (`hasEventCode`); a power-on row is green from the date column
// to the last.
struct Row {
    OaDate when;
    int column = ColDateTime;
    QString text;
    qint32 eventCode = 0;
    bool hasEventCode = false;
    bool powerOn = false;
};

// True for the codes of instrument failures and operating states that stand
// for a whole interval event on their own.
bool IsTroubleCode(qint32 code);

// The serial numbers of the stored logs (an empty serial number left out), in
// text order. False with the reason in *error when the database fails.
bool ListSerials(LogDatabase &db, QStringList &serials, QString *error = nullptr);

// Reads every occurrence of serial `serial`, sorted: by time, then "Interval
// Trend" text descending (a "Start" above an event-less row), then "Power
// Event" text ascending ("OFF" above "ON"), then the order of reading. The
// position in `rows` plus one is the running number. False with the reason
// in *error when a query fails; `rows` then holds nothing.
bool Build(LogDatabase &db, const QString &serial, std::vector<Row> &rows, QString *error = nullptr);

// The text of the date column: the general date, a time always shown.
QString DateText(OaDate when);

} // namespace TimeChronology
