/*
 * Stores a parsed snapshot in the log database and loads a list of stored ones back. Update turns
 * the mode byte into a log type, and store then writes a Log_head row and the one detail row that
 * points to it. Loading runs through reload: the selected header fills the record, its instrument
 * and date give a period of use, and a join fetches the detail rows of that period. The header has
 * to be loaded before rowQuery is asked, because the mode byte it brings decides which rows are
 * listed.
 */
#include "records/clsSnapShot.h"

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
#include "shared/modMainPowerPeriod.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace {

// Modes of the mode byte.
bool isSnapshotMode(int mode)
{
    return mode == 0 || mode == 1;
}
bool isBenzeneMode(int mode)
{
    return mode == 4 || mode == 5;
}
// The three mode groups do not overlap, so the order in which Update tests them does not matter.
bool isLeakMode(int mode)
{
    return mode == 2 || mode == 3;
}
constexpr int kPeakMode = 2;

// A null QString counts as empty here too, so such a text reaches its column as one space.
QString snapBlankWhenEmpty(const QString &t)
{
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

const OaDate kSnapStoreMissingDate = OaDate::missing();
// A Null MaxDate/MinDate reads as day -10000 (1872-08-13).
const OaDate kNullTrendDate = OaDate(-10000.0);

} // namespace

// ---- Store ------------------------------------------------------------------

bool clsSnapShot::Kept() const
{
    // These are the same three tests as in Update. A mode added to one must be added to the other,
    // or a record would be reported as kept and not stored, or the reverse.
    return isSnapshotMode(m_lunchBreak) || isBenzeneMode(m_lunchBreak) || isLeakMode(m_lunchBreak);
}

bool clsSnapShot::Update(LogDatabase &db)
{
    const int mode = m_lunchBreak;
    if (isSnapshotMode(mode))
        return store(db, LogTypes::Snapshot, false);
    // Modes 4 and 5 go to the SnapShot table like modes 0 and 1; only the Types value keeps the
    // two kinds apart. Leak checks get a table of their own.
    if (isBenzeneMode(mode))
        return store(db, LogTypes::Benzene, false);
    if (isLeakMode(mode))
        return store(db, LogTypes::LeakCheck, true);
    // Any other mode is not a log the program keeps.
    return true;
}

bool clsSnapShot::store(LogDatabase &db, int types, bool leak)
{
    // Every failed step ends here. The error mark stays on the record, so a second Update of the
    // same object stops at the m_error test below without touching the database.
    auto failure = [this](const QString &why) {
        m_error = true;
        CommLog::Write(QStringLiteral("Snapshot %1 (%2) not stored: %3").arg(m_names, m_key, why));
        return false;
    };
    if (m_error)
        return failure(modMain::LoadResText(CauseTexts::kRecordMarkedBad));
    if (!db.isOpen())
        return failure(modMain::LoadResText(CauseTexts::kNoDatabase));

    // The same three values serve the duplicate lookup and the detail row, so both use one form of
    // each ID.
    const QVariant user = DbValue::text(m_userId, IdBlanks::UserID);
    const QVariant station = DbValue::text(m_stationId, IdBlanks::StationID);
    const QVariant serial = DbValue::text(m_serialNo, IdBlanks::SerialNo);
    DbRow existing;
    bool stored = false;
    // A log counts as stored when date, user, serial number, station, type and model all match.
    // Types belongs to the match, so a snapshot and a leak check of the same moment do not hide
    // each other.
    if (!db.selectFirst(
            QStringLiteral("SELECT SeqNo FROM Log_head WHERE Dates = ? AND UserID = ? AND SerialNo = ? "
                           "AND StationID = ? AND Types = ? AND Model = ?"),
            {DbValue::date(m_dates), user, serial, station, types, DbValue::text(m_modelName)}, existing,
            stored))
        return failure(db.lastError());
    // Reading the same memory again is a success that adds nothing.
    if (stored)
        return true;

    // The header and its detail row are stored whole or not at all.
    DbTransaction transaction(db);
    // From here on each early return leaves the transaction uncommitted.
    if (!transaction.isActive())
        return failure(db.lastError());
    // The header's number is fetched first because the detail row carries it as RelNo. Zero or
    // less means that no number could be had.
    const qint64 headSeqNo = LogHead::NextSeqNo(db);
    if (headSeqNo <= 0)
        return failure(db.lastError());

    LogHeadRecord head;
    head.SeqNo = headSeqNo;
    head.Names = m_names;
    head.Dates = m_dates;
    head.Last = m_last;
    head.LogNo = m_logNo;
    head.UserID = m_userId;
    head.StationID = m_stationId;
    head.SerialNo = m_serialNo;
    head.Types = types;
    // Without an instrument attached the ROM number is stored as 0.
    head.RomNum = m_instrument ? m_instrument->RomNumber() : 0;
    head.Interval = m_interval;
    head.Sampling = m_sampling;
    head.FolderID = m_folderId;
    // One header stands for exactly one detail row here.
    head.Dcount = 1;
    head.LunchBreak = m_lunchBreak;
    head.Model = m_modelName;
    // The gas table is copied whole, slot by slot; Name10 is then filled with the same text as
    // Name.
    for (int s = 0; s < kUsedSlots; ++s) {
        head.Gas[size_t(s)] = m_gas[size_t(s)];
        head.Gas[size_t(s)].Name10 = m_gas[size_t(s)].Name;
    }
    // The column list does not depend on the record, so it is built on the first call and shared
    // by later ones.
    static const LogHeadColumns headColumns = [] {
        LogHeadColumns c;
        c.header = LogHeadColumns::commonHeader();
        c.header << LogHeadColumn::Last << LogHeadColumn::LogNo;
        c.gasGroups = kUsedSlots;
        c.gas = {LogGasColumn::Name,   LogGasColumn::Full,    LogGasColumn::Desit,      LogGasColumn::Enable,
                 LogGasColumn::Point,  LogGasColumn::Unit,    LogGasColumn::Max,        LogGasColumn::Avr,
                 LogGasColumn::Min,    LogGasColumn::MaxDate, LogGasColumn::MinDate,    LogGasColumn::Warning,
                 LogGasColumn::Alarm,  LogGasColumn::STEL,    LogGasColumn::TWA,        LogGasColumn::Ratio,
                 LogGasColumn::Full_l, LogGasColumn::Desit_l, LogGasColumn::Point_l,    LogGasColumn::Unit_l,
                 LogGasColumn::LoFlag, LogGasColumn::AlarmH,  LogGasColumn::LowerLimit, LogGasColumn::Name10};
        return c;
    }();
    QString error;
    if (!LogHead::Insert(db, head, headColumns, &error))
        return failure(error);

    const QString table = leak ? QStringLiteral("Leak") : QStringLiteral("SnapShot");
    // Detail rows are numbered per table, apart from the header numbers.
    const qint64 rowSeqNo = db.nextSeqNo(table);
    if (rowSeqNo <= 0)
        return failure(db.lastError());
    // Names in cols and values in v are paired by position only. There are 8 fixed columns, 1 more
    // for a leak check and 10 for each gas, and a column added to one list needs its value at the
    // same place in the other.
    QStringList cols = {QStringLiteral("SeqNo"),     QStringLiteral("RelNo"),    QStringLiteral("UserID"),
                        QStringLiteral("StationID"), QStringLiteral("SerialNo"), QStringLiteral("WriteDates"),
                        QStringLiteral("Dates"),     QStringLiteral("LoFlag")};
    // A parsed block holds one reading, which lies in row 0; further rows exist only after a
    // reload.
    const SnapRow &row = m_rows[0];
    QVariantList v = {rowSeqNo,
                      headSeqNo,
                      user,
                      station,
                      serial,
                      DbValue::date(OaDate::now()),
                      DbValue::date(m_dates),
                      int(row.LoFlag)};
    // Only modes 2 and 3 get here with leak set, so whatever is not 2 is the base check.
    if (leak) {
        cols << QStringLiteral("Mode");
        v << (m_lunchBreak == kPeakMode ? QStringLiteral("PEAK") : QStringLiteral("BASE"));
    }
    // Slots count from 0 and columns from 1: slot 0 gives Gas1Name, Gas1Full and so on.
    for (int s = 0; s < kUsedSlots; ++s) {
        const SnapGasRecord &g = m_gas[size_t(s)];
        const QString p = QStringLiteral("Gas%1").arg(s + 1);
        for (const char *suffix :
             {"Name", "Full", "Desit", "Point", "Unit", "Enable", "val", "Mval", "sts", "Name10"})
            cols << p + QLatin1String(suffix);
        // These ten values follow the order of the suffixes above; the last one repeats the name
        // for Name10.
        v << snapBlankWhenEmpty(g.Name) << DbValue::single(g.Full) << DbValue::single(g.Desit) << int(g.Point)
          << snapBlankWhenEmpty(g.Unit) << DbValue::yesNo(g.Enable)
          << DbValue::single(row.GasValue[size_t(s)]) << DbValue::single(row.MGasValue[size_t(s)])
          << qint64(row.GasEvent[size_t(s)]) << snapBlankWhenEmpty(g.Name);
    }
    if (!db.exec(InsertSql(table, cols), v))
        return failure(db.lastError());
    // A failed commit is reported like a failed insert, and the record is marked too.
    if (!transaction.commit())
        return failure(db.lastError());
    return true;
}

// ---- Reload -----------------------------------------------------------------

SnapRecordBase::RowQuery clsSnapShot::rowQuery() const
{
    // A benzene-mode snapshot lists benzene-mode snapshots; any other mode
    // lists plain snapshots.
    RowQuery q;
    // The two modes are alternatives in the WHERE clause of reload, and the type must match as
    // well.
    q.table = QStringLiteral("SnapShot");
    q.usePowerEvents = false;
    if (isBenzeneMode(m_lunchBreak)) {
        q.modeA = 4;
        q.modeB = 5;
        q.types = LogTypes::Benzene;
    } else {
        q.modeA = 0;
        q.modeB = 1;
        q.types = LogTypes::Snapshot;
    }
    return q;
}

// The base class does the work and asks rowQuery above for the table, modes and type.
bool clsSnapShot::ReLoad(LogDatabase &db)
{
    return reload(db);
}
// ---- Reload -----------------------------------------------------------------

namespace {

// The columns of one gas that a loaded row carries from its own Log_head row.
const char *const kRowGasColumns[] = {"Full", "Point", "Unit", "Full_l", "Point_l", "Unit_l", "LowerLimit"};

} // namespace

// Fills the header fields and gas table from one Log_head row, with a default for each Null
// column. m_seqNo and m_modelName are left alone, since they are what the row was searched by.
void SnapRecordBase::loadHeader(const DbRow &h)
{
    m_names = RowValue::text(h, QStringLiteral("names"), QStringLiteral("Name None"));
    // A Null date becomes the current time, and reload then looks for the period around that
    // moment.
    m_dates = RowValue::date(h, QStringLiteral("Dates"), OaDate::now());
    m_last = RowValue::date(h, QStringLiteral("Last"), kSnapStoreMissingDate);
    // Null is first turned into a blank, so Null and blank IDs take the same way through
    // BlankToDashes.
    m_userId = modMain::BlankToDashes(RowValue::text(h, QStringLiteral("UserID"), QStringLiteral(" ")), 0);
    m_stationId =
        modMain::BlankToDashes(RowValue::text(h, QStringLiteral("StationID"), QStringLiteral(" ")), 1);
    m_serialNo =
        modMain::BlankToDashes(RowValue::text(h, QStringLiteral("SerialNo"), QStringLiteral(" ")), 2);
    m_interval = h.isNull(QStringLiteral("Interval")) ? 0 : h.value(QStringLiteral("Interval")).toInt();
    m_sampling = RowValue::int16(h, QStringLiteral("Sampling"), 0);
    m_folderId = RowValue::text(h, QStringLiteral("FolderID"), QStringLiteral("00/00"));
    // A Null mode reads as 0, which lists the plain snapshots.
    m_lunchBreak = RowValue::int16(h, QStringLiteral("LunchBreak"), 0);

    for (int s = 0; s < kUsedSlots; ++s) {
        SnapGasRecord &g = m_gas[size_t(s)];
        const QString p = QStringLiteral("Gas%1").arg(s + 1);
        g.Name = RowValue::text(h, p + QStringLiteral("Name"), QString());
        g.Full = RowValue::single(h, p + QStringLiteral("Full"), kNoValue);
        g.Desit = RowValue::single(h, p + QStringLiteral("Desit"), kNoValue);
        g.Point = RowValue::int16(h, p + QStringLiteral("Point"), qint16(kNoValue));
        g.Unit = RowValue::text(h, p + QStringLiteral("Unit"), QString());
        g.Avr = RowValue::single(h, p + QStringLiteral("Avr"), kNoValue);
        g.Max = RowValue::single(h, p + QStringLiteral("Max"), kNoValue);
        g.Min = RowValue::single(h, p + QStringLiteral("Min"), kNoValue);
        g.MaxDate = RowValue::date(h, p + QStringLiteral("MaxDate"), kNullTrendDate);
        g.MinDate = RowValue::date(h, p + QStringLiteral("MinDate"), kNullTrendDate);
        // A gas whose Enable column is Null counts as enabled.
        g.Enable = h.isNull(p + QStringLiteral("Enable"))
                       ? true
                       : DbValue::toYesNo(h.value(p + QStringLiteral("Enable")));
        g.Warning = RowValue::single(h, p + QStringLiteral("Warning"), kNoValue);
        g.Alarm = RowValue::single(h, p + QStringLiteral("Alarm"), kNoValue);
        g.STEL = RowValue::single(h, p + QStringLiteral("Stel"), kNoValue);
        g.TWA = RowValue::single(h, p + QStringLiteral("Twa"), kNoValue);
        g.Ratio = RowValue::single(h, p + QStringLiteral("Ratio"), kNoValue);
        g.Full_l = RowValue::single(h, p + QStringLiteral("Full_l"), kNoValue);
        g.Desit_l = RowValue::single(h, p + QStringLiteral("Desit_l"), kNoValue);
        g.Point_l = RowValue::int16(h, p + QStringLiteral("Point_l"), qint16(kNoValue));
        g.Unit_l = RowValue::text(h, p + QStringLiteral("Unit_l"), QStringLiteral("-10000"));
        g.LoFlag = RowValue::int16(h, p + QStringLiteral("LoFlag"), qint16(kNoValue));
        g.LowerLimit = RowValue::single(h, p + QStringLiteral("LowerLimit"), kNoValue);
    }
}

// This version leaves the period's end where it was: reload calls it only when the end already
// equals the date it passes.
OaDate SnapRecordBase::periodEndWithoutPowerOff(LogDatabase &, OaDate date) const
{
    return date;
}

// False means that a database read failed. A closed database, a header that is not there and an
// empty list all return true.
bool SnapRecordBase::reload(LogDatabase &db)
{
    if (!db.isOpen())
        return true;
    DbRow head;
    bool found = false;
    // The return value tells whether the search ran; found tells whether it met a row.
    if (!LogHead::FindForReload(db, m_seqNo, m_modelName, head, found))
        return false;
    if (found)
        loadHeader(head);
    // Asked only after loadHeader, since the answer can depend on the loaded mode byte.
    const RowQuery q = rowQuery();

    // The period of use that holds the selected log.
    if (!modMain::FindPowerPeriod(db, m_modelName, m_serialNo, m_dates, m_periodStart, m_periodEnd,
                                  q.usePowerEvents))
        return false;
    // The period began at another moment but ends on the selected log itself, for example start
    // 08:00 with log and end both 10:00. Only kinds that use power events ask for another end.
    if (q.usePowerEvents && m_periodStart != m_dates && m_periodEnd == m_dates)
        m_periodEnd = periodEndWithoutPowerOff(db, m_dates);
    // Without a header the period is already set, but the rows and their count stay as they were.
    if (!found)
        return true;

    QStringList cols = {QStringLiteral("h.LunchBreak"), QStringLiteral("s.LoFlag"),
                        QStringLiteral("s.Dates"),      QStringLiteral("s.UserID"),
                        QStringLiteral("s.StationID"),  QStringLiteral("s.SeqNo")};
    if (q.withMode)
        cols.append(QStringLiteral("s.Mode"));
    for (int n = 1; n <= kUsedSlots; ++n)
        cols << QStringLiteral("s.Gas%1val").arg(n) << QStringLiteral("s.Gas%1sts").arg(n);
    // Scale and unit come from each row's own header, because they may differ between logs. The
    // values are read back below without the table prefix, as Gas1Full and not h.Gas1Full.
    for (int n = 1; n <= kUsedSlots; ++n)
        for (const char *c : kRowGasColumns)
            cols << QStringLiteral("h.Gas%1%2").arg(n).arg(QLatin1String(c));
    // Limited to the selected log's own model and kind: a snapshot of another
    // model or kind with the same serial number is another instrument's list.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 s, Log_head h WHERE s.SerialNo = ? AND s.Dates >= ? AND "
                       "s.Dates <= ? AND (h.LunchBreak = ? OR h.LunchBreak = ?) AND s.RelNo = h.SeqNo "
                       "AND h.Model = ? AND h.Types = ? ORDER BY s.Dates, s.SeqNo")
            .arg(cols.join(QStringLiteral(", ")), q.table);
    QList<DbRow> rows;
    // The values follow the order of the question marks. Both period ends are inclusive, so a log
    // lying exactly on an end is listed.
    if (!db.select(sql,
                   {DbValue::text(m_serialNo, IdBlanks::SerialNo), DbValue::date(m_periodStart),
                    DbValue::date(m_periodEnd), q.modeA, q.modeB, DbValue::text(m_modelName), q.types},
                   rows))
        return false;
    // Only the Snapshot flavour drops its count to 0 here; the others keep the count they had.
    if (rows.isEmpty()) {
        if (m_flavour == Flavour::Snapshot)
            m_count = 0;
        return true;
    }
    // The table grows but is not shrunk here. Rows from m_count on may hold old data, so m_count
    // is the limit to read by.
    if (rows.size() > qsizetype(m_rows.size()))
        m_rows.resize(size_t(rows.size()));
    m_count = int(rows.size());
    for (int i = 0; i < m_count; ++i) {
        const DbRow &src = rows[i];
        SnapRow &r = m_rows[size_t(i)];
        r.SeqNo = src.value(QStringLiteral("SeqNo")).toLongLong();
        r.Dates = RowValue::date(src, QStringLiteral("Dates"), kSnapStoreMissingDate);
        r.UserID = RowValue::text(src, QStringLiteral("UserID"), QString());
        r.StationID = RowValue::text(src, QStringLiteral("StationID"), QString());
        // Only one of the two mode fields is written; the other keeps its earlier content.
        if (q.withMode)
            r.Mode = RowValue::text(src, QStringLiteral("Mode"), QString());
        else
            r.LunchBreak = src.value(QStringLiteral("LunchBreak")).toInt();
        r.LoFlag = RowValue::int16(src, QStringLiteral("LoFlag"), 0);
        for (int g = 0; g < kUsedSlots; ++g) {
            const QString p = QStringLiteral("Gas%1").arg(g + 1);
            r.GasValue[size_t(g)] = RowValue::single(src, p + QStringLiteral("val"), kNoValue);
            r.GasEvent[size_t(g)] = RowValue::single(src, p + QStringLiteral("sts"), kNoValue);
            // The scaling that belongs to this row, while m_gas holds that of the selected log.
            SnapGasRecord &rg = r.gas[size_t(g)];
            rg.Full = RowValue::single(src, p + QStringLiteral("Full"), kNoValue);
            rg.Point = RowValue::int16(src, p + QStringLiteral("Point"), qint16(kNoValue));
            rg.Unit = RowValue::text(src, p + QStringLiteral("Unit"), QString());
            rg.Full_l = RowValue::single(src, p + QStringLiteral("Full_l"), kNoValue);
            rg.Point_l = RowValue::int16(src, p + QStringLiteral("Point_l"), qint16(kNoValue));
            rg.Unit_l = RowValue::text(src, p + QStringLiteral("Unit_l"), QStringLiteral("-10000"));
            rg.LowerLimit = RowValue::single(src, p + QStringLiteral("LowerLimit"), kNoValue);
        }
    }
    return true;
}
