/*
 * Fills the browse grid with the event lists, the setting changes or the sensor history of a
 * stored log. The table functions set up the header, turn the log's sequence number into a
 * relation number through Log_head, and read the detail rows stored under that number. A failed
 * read returns false and leaves an aligned table with only its header. ShowSettingTable and
 * SettingRowForFiles share the row data: the first stores a masked password there, the second puts
 * it in place of the clear one for files.
 */
#include "ui/panels/browse/BrowseEventTables.h"

#include "records/clsSettingChange.h"
#include "shared/LogDatabase.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseSummary.h"
#include "ui/panels/browse/BrowseTableParts.h"

#include <QList>

#include <utility>
#include <vector>

namespace BrowseEventTables {

namespace {

using BrowseSummary::DateText;
using modMain::LoadResText;
namespace P = BrowseTableParts;

const QString kSensorHistory = QStringLiteral("SensorHistory");

// Returns false in every case, so that a caller can store the cause and leave in one statement.
bool fail(QString *error, const LogDatabase &db)
{
    if (error)
        *error = db.lastError();
    return false;
}

// The relation number and, when asked, the Log_head row it came from.
bool headRow(LogDatabase &db, const QString &model, qint64 seqNo, qint64 &relNo, DbRow *head, QString *error)
{
    // A log without a Log_head row is no error: the result is true, relNo stays 0 and head is left
    // untouched. Only a failed query gives false.
    relNo = 0;
    DbRow row;
    bool found = false;
    if (!db.selectFirst(QStringLiteral("SELECT SeqNo, SerialNo, UserID, Dates FROM Log_head "
                                       "WHERE Model = ? AND SeqNo = ?"),
                        {DbValue::text(model), seqNo}, row, found))
        return fail(error, db);
    if (found) {
        relNo = row.value(QStringLiteral("SeqNo")).toLongLong();
        if (head)
            *head = row;
    }
    return true;
}

// The null check comes before the conversion because a null variant can still carry a type, and a
// null number could then read as "0" instead of an empty cell.
QString cellText(const DbRow &row, const QString &column)
{
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool RelationNumber(LogDatabase &db, const QString &model, qint64 seqNo, qint64 &relNo, QString *error)
{
    return headRow(db, model, seqNo, relNo, nullptr, error);
}

bool ShowEventTable(VsGrid &table, LogDatabase &db, int types, const QString &model, qint64 seqNo,
                    QString *error)
{
    const bool power = types == kPowerEvents;
    // The order of the captions fixes the column numbers, so the texts built for the rows below
    // must follow it: number, date, then the columns of the kind.
    QStringList header{LoadResText(5620), LoadResText(5621)};
    QString eventTable;
    switch (types) {
    case kAlarmEvents:
        header << QStringLiteral("Ch") << QStringLiteral("Gas") << QStringLiteral("Event");
        eventTable = QStringLiteral("Alarm_Event");
        break;
    case kTroubleEvents:
        header << QStringLiteral("Ch") << QStringLiteral("Gas/Body") << QStringLiteral("Event");
        eventTable = QStringLiteral("Trouble_Event");
        break;
    default:
        header << QStringLiteral("Power");
        eventTable = QStringLiteral("Power_Event");
        break;
    }
    // Counted before the header is moved into the call, since the order in which arguments are
    // evaluated is not fixed and the list could already be empty.
    const int cols = int(header.size());
    P::startTable(table, cols, 1, std::move(header));
    // Called on the failure path as well as at the end, so a log that cannot be read still gets
    // its columns aligned.
    auto finish = [&] {
        if (power)
            P::alignColumns(table, P::kLeft, {0}, P::kCentre);
        else
            P::alignColumns(table, P::kLeft, {0, 2}, P::kCentre);
    };

    qint64 relNo = 0;
    QList<DbRow> rows;
    // The table name is put into the text because SQL cannot bind one; it comes from the literals
    // above. The relation number is bound as a value. The second query runs only when the first
    // lookup succeeded.
    if (!RelationNumber(db, model, seqNo, relNo, error) ||
        !db.select(QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC").arg(eventTable),
                   {relNo}, rows)) {
        // RelationNumber has already stored its own cause, while a failed select has stored none.
        // The text must therefore be empty on entry for the cause of a failed select to get in.
        if (error && error->isEmpty())
            *error = db.lastError();
        finish();
        return false;
    }

    // One row more than the records, for the header. Record i goes to row i + 1 and shows that
    // number, so the newest event is number 1.
    table.setRows(int(rows.size()) + 1);
    VsGridModel &cells = *table.gridModel();
    const QColor green = P::rgb(0, 255, 0);
    for (int i = 0; i < rows.size(); ++i) {
        const DbRow &row = rows[i];
        QStringList texts{QString::number(i + 1),
                          DateText(DbValue::toDate(row.value(QStringLiteral("Dates"))))};
        if (power) {
            const bool on = DbValue::toYesNo(row.value(QStringLiteral("Power_Type")));
            texts << (on ? QStringLiteral("ON") : QStringLiteral("OFF"));
            if (on)
                table.setCellBackColor(i + 1, 2, green);
        } else {
            // GasNo counts from zero, so a stored 0 shows as channel 1. The body code belongs to
            // no channel and shows a dash.
            const int gasNo = row.value(QStringLiteral("GasNo")).toInt();
            texts << (gasNo == kBodyGasNo ? QStringLiteral("-") : QString::number(gasNo + 1))
                  << cellText(row, QStringLiteral("GasName"))
                  << modGasCommon::EventCodeText(row.value(QStringLiteral("Alarm_Type")).toInt());
        }
        cells.setRowTexts(i + 1, 0, std::move(texts));
    }
    finish();
    return true;
}

// Works in two passes. The first goes through the records from oldest to newest, because a change
// only appears by comparing an image with the one before it; the second writes them newest first.
// The total from the first pass sizes the table before a row is written.
bool ShowSettingTable(VsGrid &table, LogDatabase &db, const QString &model, qint64 seqNo, QString *error,
                      PasswordView passwords)
{
    P::startTable(table, 4, 1,
                  {LoadResText(5620), LoadResText(5621), QStringLiteral("Setting"), QStringLiteral("Value")});
    // The date of a change stands at the top of its merged cell, where it is
    // seen however many rows the change has.
    auto finish = [&] {
        P::alignColumns(table, P::kLeft, {0}, P::kCentre);
        table.setColAlignment(1, Qt::AlignLeft | Qt::AlignTop);
        table.setCellAlignment(0, 1, P::kCentre);
    };

    qint64 relNo = 0;
    QList<DbRow> records;
    // Oldest change first: each record is compared with the one before it.
    if (!RelationNumber(db, model, seqNo, relNo, error) ||
        !db.select(QStringLiteral("SELECT ChangeDate, SettingData FROM Setting_Event WHERE RelNo = ? "
                                  "ORDER BY ChangeDate, SeqNo"),
                   {relNo}, records)) {
        if (error && error->isEmpty())
            *error = db.lastError();
        finish();
        return false;
    }

    // The rows of each record, in the decoder's order.
    struct Change {
        QString date;
        SettingChange change;
    };
    // Grouped by record because only the order of the records is reversed, not the order within
    // one. If the older record changed a1 and a2 and the newer one b1, the table reads b1, a1, a2.
    std::vector<std::vector<Change>> byRecord;
    byRecord.reserve(size_t(records.size()));
    QString previous;
    int total = 0;
    for (int k = 0; k < records.size(); ++k) {
        const QString image = cellText(records[k], QStringLiteral("SettingData"));
        if (k == 0)
            previous = QString(image.size(), QLatin1Char('F')); // the first record against an all-FF image
        const QList<SettingChange> items = clsSettingChange::Changes(previous, image);
        const QString date = DateText(DbValue::toDate(records[k].value(QStringLiteral("ChangeDate"))));
        std::vector<Change> changes;
        changes.reserve(size_t(items.size()));
        for (const SettingChange &item : items)
            changes.push_back(Change{date, item});
        total += int(changes.size());
        byRecord.push_back(std::move(changes));
        // Moves on even when the record brought no changes, so the next comparison is with its
        // direct predecessor.
        previous = image;
    }

    // Latest change on top: the records in the reverse of their change-date
    // order (never by the date text, which does not sort across months).
    table.setRows(total + 1);
    VsGridModel &grid = *table.gridModel();
    int r = 1;
    for (auto rec = byRecord.crbegin(); rec != byRecord.crend(); ++rec) {
        for (const Change &c : *rec) {
            grid.setRowTexts(r, 0,
                             {QString::number(r), c.date, c.change.name, c.change.shownValue(passwords)});
            // A password shown in clear keeps its masked form beside it: that
            // is what an export or a print of the table carries.
            if (c.change.secret && passwords == PasswordView::Clear)
                grid.setRowData(r, c.change.shownValue(PasswordView::Masked));
            ++r;
        }
    }
    // One Date/Time cell over the rows of equal date text.
    for (int start = 1; start < r;) {
        // Here r is one past the last body row, and end stops at the first row with another date
        // text. With rows 1 to 3 alike and row 4 different, end reaches 4 and three rows are
        // merged; row 4 then stands alone and is not. Two neighbouring records with the same date
        // text share one cell.
        int end = start + 1;
        while (end < r && table.TextMatrix(end, 1) == table.TextMatrix(start, 1))
            ++end;
        if (end - start > 1)
            table.setMergeRange(start, 1, end - start, 1);
        start = end;
    }
    finish();
    return true;
}

QStringList SettingRowForFiles(const VsGridModel &table, int row)
{
    QStringList texts;
    for (int c = 0; c < kSettingColumns; ++c)
        texts << table.TextMatrix(row, c);
    // Only rows holding a password shown in clear were given a text as row data. The type check
    // leaves the value of other rows as displayed, and the row check keeps the header caption.
    const QVariant masked = table.RowData(row);
    if (row > 0 && masked.typeId() == QMetaType::QString)
        texts[kSettingValueColumn] = masked.toString();
    return texts;
}

bool ShowSensorHistoryTable(VsGrid &table, VsGrid &summary, LogDatabase &db, const QString &model,
                            qint64 seqNo, QString *error)
{
    P::startTable(table, 5, 1,
                  {LoadResText(5620), LoadResText(5621), QStringLiteral("SensorNO"), QStringLiteral("Gas"),
                   QStringLiteral("FullScale")});
    auto finish = [&] { P::alignColumns(table, P::kLeft, {0, 4}, P::kCentre); };

    qint64 relNo = 0;
    DbRow head;
    // The result is kept rather than acted on at once, so that the summary is rebuilt even after a
    // failed read and does not go on showing an earlier log's values.
    const bool headRead = headRow(db, model, seqNo, relNo, &head, error);

    summary.Clear();
    summary.clearMerges();
    summary.setCols(2);
    summary.setRows(4);
    summary.setFixedRows(0);
    summary.setFixedCols(1);
    // Clearing the cells is not relied on to bring back hidden columns and rows, so they are shown
    // again one by one.
    for (int c = 0; c < 2; ++c)
        summary.setColHidden(c, false);
    for (int r = 0; r < 4; ++r)
        summary.setRowHidden(r, false);
    // Needs both conditions: a read can succeed without finding a row, which leaves relNo at 0.
    // The summary then keeps its captions with empty values beside them.
    const bool haveHead = headRead && relNo != 0;
    VsGridModel &sum = *summary.gridModel();
    sum.setRowTexts(0, 0, {LoadResText(5604), LoadResText(5605)});
    sum.setRowTexts(1, 0,
                    {LoadResText(5608), haveHead ? cellText(head, QStringLiteral("SerialNo")) : QString()});
    sum.setRowTexts(2, 0,
                    {LoadResText(5610), haveHead ? cellText(head, QStringLiteral("UserID")) : QString()});
    sum.setRowTexts(3, 0,
                    {LoadResText(5668),
                     haveHead ? DateText(DbValue::toDate(head.value(QStringLiteral("Dates")))) : QString()});
    for (int c = 0; c < 2; ++c) {
        summary.setCellAlignment(0, c, P::kCentre);
        for (int r = 1; r < 4; ++r)
            summary.setCellAlignment(r, c, P::kLeft);
    }
    if (!headRead) {
        finish();
        return false;
    }

    // The program never creates this table; a database without it has no
    // entries to show. A check that cannot run is a failure, not an empty
    // history.
    bool exists = false;
    if (!db.tableExists(kSensorHistory, exists)) {
        finish();
        return fail(error, db);
    }
    QList<DbRow> rows;
    // Without the table the query is skipped and rows stays empty, so the result is true with only
    // the header row.
    if (exists &&
        !db.select(
            QStringLiteral("SELECT Dates, SensorNo, gasName, FullScale FROM SensorHistory WHERE RelNo = ? "
                           "ORDER BY Dates DESC"),
            {relNo}, rows)) {
        finish();
        return fail(error, db);
    }
    table.setRows(int(rows.size()) + 1);
    VsGridModel &grid = *table.gridModel();
    for (int k = 0; k < rows.size(); ++k) {
        const DbRow &row = rows[k];
        // A null date gives an empty cell instead of being converted and shown as if it were a
        // real one.
        const QVariant date = row.value(QStringLiteral("Dates"));
        grid.setRowTexts(k + 1, 0,
                         {QString::number(k + 1), date.isNull() ? QString() : DateText(DbValue::toDate(date)),
                          cellText(row, QStringLiteral("SensorNo")), cellText(row, QStringLiteral("gasName")),
                          cellText(row, QStringLiteral("FullScale"))});
    }
    finish();
    return true;
}

} // namespace BrowseEventTables
