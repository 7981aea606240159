#pragma once
// The rules behind the pointer on the browse panel's graph and table, without
// any window: which event texts start a search for the alarm trend of the
// event, the search itself in the stored logs, and which calibration rows of
// the calibration history table offer a report.

#include "shared/OaDate.h"

#include <QString>
#include <QtGlobal>

class LogDatabase;
class VsGridModel;

namespace BrowseEventSearch {

// A graph mark starts a search when its whole text is one of the event words
// (exact, case-sensitive): "WARNING", "ALARM", "OVER", "DOWN", "PANIC".
bool IsSearchableMark(const QString &text);
// A table cell starts a search when its first four characters are those of
// an event word ("WARN", "ALAR", "OVER", "DOWN", "PANI").
bool IsSearchableCell(const QString &text);

// The search for the alarm trend recorded around an event.
struct Query {
    qint64 seqNo = 0; // the browsed log itself, never found
    QString serialNo; // the instrument's serial number
    OaDate eventTime;
    QString model;
    int before = -30; // the window, in seconds from the event
    int after = 45;
};
// Seconds from the event beyond which no alarm trend is taken, whatever the window.
inline constexpr qint64 kFarthest = 600;

// The SeqNo of the alarm trend (kind 2) of the same model and serial number
// whose date lies in the window, nearest to the event (on equal distance the
// earlier one), less than 600 seconds from it; -1 when there is none. False
// with the cause in *error when the database could not be read.
bool FindAlarmTrend(LogDatabase &db, const Query &query, qint64 &found, QString *error = nullptr);

// The before row of the calibration group that a table row belongs to
// (groups of three rows from row 1: gas row, before row, after row).
int CalibrationBeforeRow(int row);
// A calibration is complete when every channel 1 to 6 (columns 3 to 8) that
// has a reading before its adjustment also has one after it.
bool CalibrationComplete(const VsGridModel &table, int beforeRow);
// Whether the right-click report popup is offered for the cell of a table
// of the given kind: a calibration history, a body row and column, with the
// English texts (the Japanese ones only in debug mode), the group complete.
// The group's before row in *beforeRow.
bool ReportPopupRow(const VsGridModel &table, int types, int row, int col, bool japaneseTexts, bool debugMode,
                    int *beforeRow);

} // namespace BrowseEventSearch
