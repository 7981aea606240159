/*
 * Stores one calibration or bump-test history in the log database and reads it back. HistoryUpdate
 * finds or numbers the Log_head row, rewrites it and adds the tests whose dates are not yet
 * stored, all in one transaction. A test row points to its head row by RelNo, which holds the
 * head's SeqNo. ReLoad goes the other way: it starts from m_seqNo and m_modelName, takes the
 * header from Log_head and fills the entry table, newest test first. The log type ties the two
 * together, since it decides which detail table is used.
 */
#include "records/clsHistory.h"

#include "model/clsInstrument.h"
#include "records/LogBlockHeader.h"
#include "records/LogHead.h"
#include "records/RowValue.h"
#include "records/TrendVariant.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/CommLog.h"
#include "shared/LogDatabase.h"
#include "shared/SqlInsert.h"
#include "shared/modBinaryDump.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <cmath>

// ---- Store ------------------------------------------------------------------

namespace {

const QString kCalibrationName = QStringLiteral("Calibration Histories");
const QString kBumpTestName = QStringLiteral("Bump Test");
const QString kStoredFolderId = QStringLiteral("-----");

// Every flag other than kCalibration counts as a bump test. detailTableOf makes the same split,
// and the two must stay in step: ReLoad picks the table from the type stored here.
int logTypeOf(int kindFlag)
{
    return kindFlag != clsHistory::kCalibration ? LogTypes::BumpTest : LogTypes::Calibration;
}
QString detailTableOf(int kindFlag)
{
    return kindFlag != clsHistory::kCalibration ? QStringLiteral("Bump") : QStringLiteral("cHistory");
}

// The gas columns of the history's Log_head row, in the order of the insert.
const LogHeadColumns &historyHeadColumns()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const LogHeadColumns columns = [] {
        LogHeadColumns c;
        c.header = LogHeadColumns::commonHeader();
        c.header.append(LogHeadColumn::LogNo);
        c.gasGroups = clsHistory::kUsedSlots;
        // Name10 is listed beside Name, which is why HistoryUpdate fills both from the slot's
        // name.
        c.gas = {
            LogGasColumn::Name,   LogGasColumn::Full,    LogGasColumn::Desit,   LogGasColumn::Enable,
            LogGasColumn::Point,  LogGasColumn::Unit,    LogGasColumn::Max,     LogGasColumn::Avr,
            LogGasColumn::Min,    LogGasColumn::MaxDate, LogGasColumn::MinDate, LogGasColumn::Warning,
            LogGasColumn::Alarm,  LogGasColumn::STEL,    LogGasColumn::TWA,     LogGasColumn::Ratio,
            LogGasColumn::LoFlag, LogGasColumn::AlarmH,  LogGasColumn::Name10,  LogGasColumn::LowerLimit};
        return c;
    }();
    return columns;
}

// The column list of a detail insert (cHistory also has LifeWarning).
QString detailInsertSql(const QString &table, bool withLifeWarning, int &placeholders)
{
    // The values are bound by position, so this order must match the one in which HistoryUpdate
    // appends them. Eight fixed columns come first, then 16 per gas slot, or 17 with LifeWarning.
    // A column added here without its value there would shift all that follow.
    QStringList cols = {QStringLiteral("SeqNo"),    QStringLiteral("RelNo"),
                        QStringLiteral("UserID"),   QStringLiteral("StationID"),
                        QStringLiteral("SerialNo"), QStringLiteral("WriteDates"),
                        QStringLiteral("Dates"),    QStringLiteral("LunchBreak")};
    for (int n = 1; n <= clsHistory::kUsedSlots; ++n) {
        const QString g = QStringLiteral("Gas%1").arg(n);
        for (const char *suffix : {"Name", "Full", "Desit", "Point", "Unit", "Enable", "Before", "After",
                                   "Judge", "Full_l", "Desit_l", "Point_l", "Unit_l", "LoFlag", "Range"})
            cols.append(g + QLatin1String(suffix));
        // LifeWarning sits between Range and LowerLimit; HistoryUpdate adds its value at the same
        // place under the same condition.
        if (withLifeWarning)
            cols.append(g + QStringLiteral("LifeWarning"));
        cols.append(g + QStringLiteral("LowerLimit"));
    }
    placeholders = int(cols.size());
    return InsertSql(table, cols);
}

} // namespace

// The five values follow the order of the question marks in findLogHead. HeadKey is built from the
// same list, so the key and the database lookup agree on what makes two histories the same.
QVariantList clsHistory::headMatch() const
{
    return {DbValue::text(m_userId, IdBlanks::UserID), DbValue::text(m_stationId, IdBlanks::StationID),
            DbValue::text(m_serialNo, IdBlanks::SerialNo), DbValue::text(m_modelName), logTypeOf(m_kindFlag)};
}

QString clsHistory::HeadKey() const
{
    return LogHead::RowKey(headMatch());
}

// Gives the row's SeqNo, -1 when there is no such row, and 0 with failed set when the query fails.
// The caller must look at failed first, because 0 is not negative and would pass for a row that
// was found.
qint64 clsHistory::findLogHead(LogDatabase &db, bool &failed) const
{
    // The one row of this instrument, model and kind; the oldest when a
    // damaged file holds more than one.
    failed = false;
    DbRow row;
    bool found = false;
    if (!db.selectFirst(
            QStringLiteral("SELECT SeqNo FROM Log_head WHERE UserID = ? AND StationID = ? AND SerialNo = ? "
                           "AND Model = ? AND Types = ? ORDER BY SeqNo"),
            headMatch(), row, found)) {
        failed = true;
        return 0;
    }
    return found ? row.value(QStringLiteral("SeqNo")).toLongLong() : -1;
}

// Can be run again for the same history: the head row is replaced under its old number and only
// tests with new dates are added. On failure it sets m_error, logs the reason and returns false; a
// later success does not reset m_error.
bool clsHistory::HistoryUpdate(LogDatabase &db)
{
    auto failure = [this](const QString &why) {
        m_error = true;
        CommLog::Write(QStringLiteral("History %1 not stored: %2").arg(m_key, why));
        return false;
    };
    if (!db.isOpen())
        return failure(modMain::LoadResText(CauseTexts::kNoDatabase));

    // The lookup runs before the transaction starts, so a failed query ends here with nothing
    // changed.
    bool lookupFailed = false;
    qint64 headSeqNo = findLogHead(db, lookupFailed);
    if (lookupFailed)
        return failure(db.lastError());

    // The header rewrite and the new test rows are stored whole or not at all.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return failure(db.lastError());
    // A new history gets a fresh number. A known one has its head row deleted and inserted again
    // below under the same SeqNo, because the test rows already stored refer to that number by
    // RelNo and would otherwise lose their head.
    if (headSeqNo < 0) {
        headSeqNo = LogHead::NextSeqNo(db);
        if (headSeqNo <= 0)
            return failure(db.lastError());
    } else if (!db.exec(QStringLiteral("DELETE FROM Log_head WHERE SeqNo = ? AND Model = ?"),
                        {headSeqNo, DbValue::text(m_modelName)})) {
        return failure(db.lastError());
    }

    LogHeadRecord head;
    head.SeqNo = headSeqNo;
    head.Names = m_kindFlag == kCalibration ? kCalibrationName : kBumpTestName;
    head.Dates = OaDate::now();
    head.LogNo = m_logNo;
    head.UserID = m_userId;
    head.StationID = m_stationId;
    head.SerialNo = m_serialNo;
    head.Types = logTypeOf(m_kindFlag);
    // Without an instrument attached the ROM number is stored as 0.
    head.RomNum = m_instrument ? m_instrument->RomNumber() : 0;
    head.Interval = m_interval;
    head.Sampling = m_kindFlag;
    head.FolderID = kStoredFolderId;
    head.Dcount = m_headDcount;
    head.LunchBreak = m_lunchBreak;
    head.Model = m_modelName;
    // The columns the history row names are those of the slots' own fields.
    for (int s = 0; s < kUsedSlots; ++s) {
        // The slot is copied whole, then its name is put into Name10 as well, since the head's
        // column list asks for both.
        head.Gas[size_t(s)] = m_gas[size_t(s)];
        head.Gas[size_t(s)].Name10 = m_gas[size_t(s)].Name;
    }
    QString error;
    if (!LogHead::Insert(db, head, historyHeadColumns(), &error))
        return failure(error);

    // A history without tests still stores its head row; only the detail part is skipped.
    if (m_dcount > 0) {
        const QString table = detailTableOf(m_kindFlag);
        const bool withLife = m_kindFlag == kCalibration;
        int placeholders = 0;
        const QString insertSql = detailInsertSql(table, withLife, placeholders);
        // A test is known by its head number and its date. One that is already stored is left as
        // it is, even if its readings differ now, and two entries with the same date in one run
        // give a single row.
        const QString existsSql =
            QStringLiteral("SELECT SeqNo FROM %1 WHERE RelNo = ? AND Dates = ?").arg(table);
        // The next number is asked for once and then counted on locally, only after a real insert.
        // Starting at 41 with three tests of which the second is already stored, the new rows get
        // 41 and 42.
        qint64 rowSeqNo = db.nextSeqNo(table);
        if (rowSeqNo <= 0)
            return failure(db.lastError());
        for (int i = 0; i < m_dcount; ++i) {
            const Entry &e = tableEntry(i);
            DbRow row;
            bool found = false;
            if (!db.selectFirst(existsSql, {headSeqNo, DbValue::date(e.Dates)}, row, found))
                return failure(db.lastError());
            if (found)
                continue;
            QVariantList v;
            v.reserve(placeholders);
            // WriteDates takes the time of storing, Dates the time of the test; only the latter is
            // used to recognise a stored test.
            v << rowSeqNo << headSeqNo << DbValue::text(m_userId, IdBlanks::UserID)
              << DbValue::text(m_stationId, IdBlanks::StationID)
              << DbValue::text(m_serialNo, IdBlanks::SerialNo) << DbValue::date(OaDate::now())
              << DbValue::date(e.Dates) << int(m_lunchBreak);
            for (int s = 0; s < kUsedSlots; ++s) {
                // The gas settings come from the history's own slots and are the same for each row
                // added in this run, while the readings come from the test's cells.
                const HistoryGasRecord &g = m_gas[size_t(s)];
                const HistoryCell &c = e.cells[size_t(s)];
                // An empty name or unit is stored as an empty text, never as
                // Null (a null QString would bind as Null).
                v << DbValue::text(g.Name) << DbValue::single(g.Full) << DbValue::single(g.Desit)
                  << int(g.Point) << DbValue::text(g.Unit) << DbValue::yesNo(g.Enable)
                  << DbValue::single(c.Before) << DbValue::single(c.After) << int(c.Judge)
                  << DbValue::single(g.Full_l) << DbValue::single(g.Desit_l) << int(g.Point_l)
                  << DbValue::text(g.Unit_l) << int(c.LoFlag) << int(c.GasCode);
                if (withLife)
                    v << int(c.LifeWarning);
                v << DbValue::single(c.LowerLimit);
            }
            if (!db.exec(insertSql, v))
                return failure(db.lastError());
            ++rowSeqNo;
        }
    }
    // The failure returns above leave before this point, so the head row deleted earlier is not
    // lost when a later insert fails.
    if (!transaction.commit())
        return failure(db.lastError());
    return true;
}

// ---- Reload -----------------------------------------------------------------

namespace {

// "CO(150ppm)": the name, the full scale with the gas's decimals, the unit.
QString gasLabel(const DbRow &row, int n)
{
    const QString g = QStringLiteral("Gas%1").arg(n);
    const QVariant name = row.value(g + QStringLiteral("Name"));
    // A slot without a name gets a fixed placeholder, whatever its other columns hold.
    if (name.isNull() || name.toString().isEmpty())
        return QStringLiteral("---(---)");
    QString label = name.toString() + QLatin1Char('(');
    const QVariant full = row.value(g + QStringLiteral("Full"));
    if (!full.isNull()) {
        const QVariant point = row.value(g + QStringLiteral("Point"));
        // A Null Point becomes -1 and so falls outside 0 to 9, as does a stored 12. Such values
        // are written with up to seven significant digits; a Point of 1 gives one decimal.
        const int decimals = point.isNull() ? -1 : point.toInt();
        label += (decimals >= 0 && decimals <= 9) ? modMain::FormatFixed(full.toDouble(), decimals)
                                                  : QLocale().toString(full.toDouble(), 'g', 7);
    }
    const QVariant unit = row.value(g + QStringLiteral("Unit"));
    // Without a unit the label still closes its bracket, as in "CO(150)".
    if (!unit.isNull())
        label += unit.toString();
    return label + QLatin1Char(')');
}

} // namespace

// Returns false only when one of the two queries fails. A missing head row, a head of another type
// and a history without tests all return true with no entries, so a caller must look at the data
// count to tell whether there is something to show.
bool clsHistory::ReLoad(LogDatabase &db)
{
    // The calibration and bump-test views share one record: what it held of
    // another log never stands for this one. A log that is not there (it
    // was deleted) reloads as no tests and the empty header.
    m_dataCount = 0;
    // The fields are reset before the first query, so a failed lookup also leaves the empty header
    // and not that of the log shown before.
    m_dates = OaDate::missing();
    m_userId = modMain::BlankToDashes(QStringLiteral(" "), 0);
    m_stationId = modMain::BlankToDashes(QStringLiteral(" "), 1);
    m_serialNo = modMain::BlankToDashes(QStringLiteral(" "), 2);
    m_folderId.clear();
    DbRow head;
    bool found = false;
    if (!LogHead::FindForReload(db, m_seqNo, m_modelName, head, found))
        return false;
    // Only a history row of this model has test rows to show.
    if (!found)
        return true;
    const int types = head.value(QStringLiteral("Types")).toInt();
    // Other log types may share Log_head; for them the empty header set above stays.
    if (types != LogTypes::Calibration && types != LogTypes::BumpTest)
        return true;
    m_userId = modMain::BlankToDashes(RowValue::text(head, QStringLiteral("UserID"), QString()), 0);
    m_stationId = modMain::BlankToDashes(RowValue::text(head, QStringLiteral("StationID"), QString()), 1);
    m_serialNo = modMain::BlankToDashes(RowValue::text(head, QStringLiteral("SerialNo"), QString()), 2);
    m_folderId = RowValue::text(head, QStringLiteral("FolderID"), QStringLiteral("00/00"));
    if (!head.isNull(QStringLiteral("Dates")))
        m_dates = DbValue::toDate(head.value(QStringLiteral("Dates")));

    // The table follows the type stored in the row, not m_kindFlag, so a record can load either
    // kind.
    const bool calibration = types == LogTypes::Calibration;
    QList<DbRow> rows;
    // Newest test first; for equal dates the row with the higher SeqNo leads, which keeps the
    // order the same from one reload to the next.
    if (!db.select(QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC, SeqNo DESC")
                       .arg(calibration ? QStringLiteral("cHistory") : QStringLiteral("Bump")),
                   {m_seqNo}, rows))
        return false;
    if (rows.isEmpty())
        return true;

    // The table grows to hold every stored test.
    if (rows.size() > qsizetype(m_entryCapacity))
        m_entryCapacity = int(rows.size());
    // Set after the capacity was raised, so each index written below lies within the table.
    m_dataCount = int(rows.size());
    // Bump rows carry no H2 settings of their own.
    const int headerGases = calibration ? kUsedSlots : kUsedSlots - 1;
    for (int i = 0; i < m_dataCount; ++i) {
        const DbRow &row = rows[i];
        Entry &e = tableEntryForWrite(i);
        // A row without a date is shown with the time of the reload.
        e.Dates = row.isNull(QStringLiteral("Dates")) ? OaDate::now()
                                                      : DbValue::toDate(row.value(QStringLiteral("Dates")));
        const qint64 seq = row.value(QStringLiteral("SeqNo")).toLongLong();
        // Each cell carries the SeqNo of its row, so a single cell is enough to find the stored
        // test again.
        for (int s = 0; s < kUsedSlots; ++s)
            e.cells[size_t(s)].RealSeqNo = seq;
        // Settings only. For a bump test this loop stops one slot early, while the readings loop
        // below covers all slots for both kinds.
        for (int s = 0; s < headerGases; ++s) {
            HistoryCell &c = e.cells[size_t(s)];
            const QString g = QStringLiteral("Gas%1").arg(s + 1);
            c.LunchBreak = RowValue::int16(row, QStringLiteral("LunchBreak"), 0);
            c.FullScale = RowValue::single(row, g + QStringLiteral("Full"), kNoValue);
            c.Digit = RowValue::single(row, g + QStringLiteral("Desit"), kNoValue);
            c.Points = RowValue::int16(row, g + QStringLiteral("Point"), qint16(kNoValue));
            c.unit = RowValue::text(row, g + QStringLiteral("Unit"), QString());
            c.ratio = RowValue::single(row, g + QStringLiteral("Ratio"), -1.0f);
            c.FullScale_l = RowValue::single(row, g + QStringLiteral("Full_l"), kNoValue);
            c.Degit_l = RowValue::single(row, g + QStringLiteral("Desit_l"), kNoValue);
            c.Point_l = RowValue::int16(row, g + QStringLiteral("Point_l"), qint16(kNoValue));
            c.unit_l = RowValue::text(row, g + QStringLiteral("Unit_l"), QStringLiteral("-10000"));
        }
        for (int s = 0; s < kUsedSlots; ++s) {
            HistoryCell &c = e.cells[size_t(s)];
            const QString g = QStringLiteral("Gas%1").arg(s + 1);
            c.Before = RowValue::single(row, g + QStringLiteral("Before"), kNoValue);
            c.After = RowValue::single(row, g + QStringLiteral("After"), kNoValue);
            c.Judge = RowValue::int16(row, g + QStringLiteral("Judge"), qint16(kNoValue));
            c.LoFlag = RowValue::int16(row, g + QStringLiteral("LoFlag"), qint16(kNoValue));
            // The column named Range holds the cell's GasCode, just as HistoryUpdate writes it.
            c.GasCode = RowValue::int16(row, g + QStringLiteral("Range"), qint16(kNoValue));
            // The Bump table is written without this column, so it is read for calibrations only.
            if (calibration)
                c.LifeWarning = RowValue::int16(row, g + QStringLiteral("LifeWarning"), qint16(kNoValue));
            // The label is made from the row itself, not from the cell's settings, so it also
            // works for the slot that the settings loop leaves out for bump tests.
            c.gasName = gasLabel(row, s + 1);
            // Falls back to the cell's full scale, so the settings loop has to run before this
            // one.
            c.LowerLimit = RowValue::single(row, g + QStringLiteral("LowerLimit"), c.FullScale);
        }
    }
    return true;
}
