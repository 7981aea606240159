/*
 * Decides which event texts and calibration rows react to the pointer, and looks up the alarm
 * trend closest to an event. The SQL narrows the logs to the window and its order settles ties,
 * while the 600 second limit and the choice of the nearest are made in code. ReportPopupRow finds
 * the group's before row first and then tests that group for completeness. Nothing is kept between
 * calls.
 */
#include "ui/panels/browse/BrowseEventSearch.h"

#include "shared/LogDatabase.h"
#include "ui/grid/VsGridModel.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace BrowseEventSearch {

namespace {

constexpr int kAlarmTrendKind = 2;
constexpr int kCalibrationKind = 3;
const QString kDashes = QStringLiteral("-----");

// Rounds instead of truncating, because a second is 1/86400 of a day and has no exact binary
// fraction. Half a day gives 43200.
qint64 wholeSeconds(OaDate t)
{
    return qint64(std::llround(t.days() * 86400.0));
}

} // namespace

bool IsSearchableMark(const QString &text)
{
    static const QStringList kWords = {QStringLiteral("WARNING"), QStringLiteral("ALARM"),
                                       QStringLiteral("OVER"), QStringLiteral("DOWN"),
                                       QStringLiteral("PANIC")};
    return kWords.contains(text);
}

bool IsSearchableCell(const QString &text)
{
    // The heads are four characters long, so a shorter cell text cannot match, while "ALARM" is
    // cut to "ALAR" and does.
    static const QStringList kHeads = {QStringLiteral("WARN"), QStringLiteral("ALAR"), QStringLiteral("OVER"),
                                       QStringLiteral("DOWN"), QStringLiteral("PANI")};
    return kHeads.contains(text.left(4));
}

bool FindAlarmTrend(LogDatabase &db, const Query &q, qint64 &found, QString *error)
{
    found = -1;
    // The window's ends as stored dates; a window whose start lies after its
    // end selects nothing.
    const OaDate from = q.eventTime.addSeconds(q.before), to = q.eventTime.addSeconds(q.after);
    static const QString kSql = QStringLiteral(
        "SELECT SeqNo, Dates FROM Log_head WHERE Model = ? AND Types = ? AND SerialNo = ? AND SeqNo <> ? "
        "AND Dates >= ? AND Dates <= ? ORDER BY Dates, SeqNo");
    DbCursor rows = db.cursor(kSql, {DbValue::text(q.model), kAlarmTrendKind, q.serialNo, q.seqNo,
                                     DbValue::date(from), DbValue::date(to)});
    if (!rows.ok()) {
        if (error)
            *error = rows.lastError();
        return false;
    }
    const qint64 event = wholeSeconds(q.eventTime);
    // Starting at the limit with a strict comparison accepts 599 seconds and refuses 600. On a tie
    // the row read first stays, which the ORDER BY makes the earlier one.
    qint64 best = kFarthest;
    while (rows.next()) {
        const qint64 distance = std::llabs(wholeSeconds(DbValue::toDate(rows.value(1))) - event);
        if (distance < best) {
            best = distance;
            found = rows.value(0).toLongLong();
        }
    }
    // A read error ends the loop just as the last row does, so a nearest row found by then is
    // discarded.
    if (!rows.ok()) {
        found = -1;
        if (error)
            *error = rows.lastError();
        return false;
    }
    return true;
}

int CalibrationBeforeRow(int row)
{
    // Rows 1, 2 and 3 all give 2, and rows 4, 5 and 6 give 5.
    switch (row % 3) {
    case 0:
        return row - 1; // an after row
    case 1:
        return row + 1; // a gas row
    default:
        return row;
    }
}

bool CalibrationComplete(const VsGridModel &table, int beforeRow)
{
    for (int col = 3; col <= 8; ++col)
        if (table.TextMatrix(beforeRow, col) != kDashes && table.TextMatrix(beforeRow + 1, col) == kDashes)
            return false;
    return true;
}

bool ReportPopupRow(const VsGridModel &table, int types, int row, int col, bool japaneseTexts, bool debugMode,
                    int *beforeRow)
{
    if (japaneseTexts && !debugMode)
        return false;
    if (types != kCalibrationKind || row <= 0 || col <= 0)
        return false;
    // Needs the row check above: header row 0 would give -1.
    const int before = CalibrationBeforeRow(row);
    if (!CalibrationComplete(table, before))
        return false;
    if (beforeRow)
        *beforeRow = before;
    return true;
}

} // namespace BrowseEventSearch
