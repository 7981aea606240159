#pragma once
// The summary grid of the log browse panel: a Property/Value block about the
// browsed log, and for trend logs a block per gas. Printing reads rows of it
// by number, so every row stays where it is laid out here.

#include "records/RecordVariant.h"
#include "shared/OaDate.h"

#include <QString>
#include <QVariant>

class VsGrid;
class clsAlarm;
class clsInterval;

namespace BrowseSummary {

// Log kinds whose summaries are laid out here.
inline constexpr int kKindInterval = 1;
inline constexpr int kKindBarHole = 9;

// Rows of the interval summary that the interval table rewrites.
inline constexpr int kRowSamplingDate = 2;
inline constexpr int kRowDataCount = 6;

// Interval trend or bar-hole log (`types` 1 or 9): 18 rows, 9 columns.
void ShowIntervalSummary(VsGrid &grid, const clsInterval &log, int types);
// Alarm trend: 13 rows, 8 columns.
void ShowAlarmSummary(VsGrid &grid, const clsAlarm &log);

// The header values the short layouts show.
struct Identity {
    QString serialNo, stationId, userId;
    OaDate lastDownload;           // identity layout
    OaDate periodStart, periodEnd; // period layout
};
template <class Record>
Identity identityOf(const Record &r)
{
    Identity id;
    id.serialNo = RecordVariant::toText(r.GasBaseInfo(8));
    id.stationId = RecordVariant::toText(r.GasBaseInfo(7));
    id.userId = RecordVariant::toText(r.GasBaseInfo(6));
    id.lastDownload = RecordVariant::toDate(r.GasBaseInfo(2)).value_or(OaDate());
    return id;
}
template <class Record>
Identity periodOf(const Record &r)
{
    Identity id;
    id.serialNo = RecordVariant::toText(r.GasBaseInfo(8));
    id.periodStart = RecordVariant::toDate(r.GasBaseInfo(4)).value_or(OaDate());
    id.periodEnd = RecordVariant::toDate(r.GasBaseInfo(5)).value_or(OaDate());
    return id;
}

// Histories and event logs: serial number, IDs and the last download (5 rows).
void ShowIdentitySummary(VsGrid &grid, const Identity &id);
// Snapshots and leak checks: the period read and the serial number (3 rows).
void ShowPeriodSummary(VsGrid &grid, const Identity &id);
// A kind without a summary: one empty cell, hidden.
void HideSummary(VsGrid &grid);

// "General Date" text of the browse panel.
QString DateText(OaDate d);

} // namespace BrowseSummary
