/*
 * Files an item's events in the database and reads its header row back. Update passes to StoreLog,
 * which opens a transaction, finds or inserts the Log_Head row by the five values of headMatch,
 * and hands that row's SeqNo to the kind's storeRows as RelNo; storeGasEventRows and
 * storeDatedRows do the inserting for the kinds and leave out what the log already holds. ReLoad
 * goes the other way: it looks the header row up, has takeHeadRow check it completely before
 * copying, and then calls reloadRows for detail rows.
 */
#include "records/clsEventLog.h"

#include "model/clsInstrument.h"
#include "records/LogHead.h"
#include "records/RecordVariant.h"
#include "records/TrendStoreParts.h"
#include "records/TrendVariant.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/SqlInsert.h"
#include "shared/modBinaryDump.h"
#include "shared/modGasCommon.h"
#include "shared/modGasCommonCodes.h"
#include "shared/modMainKeys.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "shared/modMainValues.h"

#include <QFileInfo>

#include <cmath>

// ------------------------------------------------------------------ store

namespace {

// The three IDs under which a log is filed, as stored and searched.
struct Identity {
    // Identity is filled by position with three texts of the same type, so the order of user,
    // station and serial number must stay as it is.
    QString userId;
    QString stationId;
    QString serialNo;
};

// Channel of the instrument body in event records.
constexpr int kBodyChannel = 15;
// The placeholders are bound in the order of headMatch's list: user, station, model, serial
// number, type. A change here needs the same change there and in StoreLog, which picks the values
// out by index.
const QString kHeadMatch =
    QStringLiteral("UserID = ? AND StationID = ? AND Model = ? AND SerialNo = ? AND Types = ?");

} // namespace

bool clsEventLog::Update(LogDatabase &db, QString *error)
{
    // Tested before the database is touched, so an item without events succeeds even when no
    // database is open, and no empty log is created.
    if (m_rowCount <= 0)
        return true;
    QString why;
    const bool ok = StoreLog(db, why);
    if (!ok && error)
        *error = why;
    return ok;
}

QVariantList clsEventLog::headMatch() const
{
    // Power and setting records carry no IDs: they are filed under the
    // instrument that was connected when they were downloaded.
    const bool filedUnderInstrument = m_kind == Kind::Power || m_kind == Kind::Setting;
    // Without an instrument a power or setting item gets empty IDs here. StoreLog refuses that
    // case before it searches, but HeadKey still builds a key from them.
    const Identity id =
        !filedUnderInstrument ? Identity{m_header.UserID, m_header.StationID, m_header.SerialNo}
        : m_instrument ? Identity{m_instrument->UserID(), m_instrument->StationID(), m_instrument->SerialNo()}
                       : Identity{};
    // An unset model is stored and matched as the empty text, never as Null.
    return {DbValue::text(id.userId, IdBlanks::UserID), DbValue::text(id.stationId, IdBlanks::StationID),
            DbValue::text(m_modelName), DbValue::text(id.serialNo, IdBlanks::SerialNo), LogType()};
}

QString clsEventLog::HeadKey() const
{
    return LogHead::RowKey(headMatch());
}

// Any return before the commit leaves the transaction uncommitted, so a new header row or a
// refreshed date does not stay without its events. The checks that need no database come first.
bool clsEventLog::StoreLog(LogDatabase &db, QString &error)
{
    const bool filedUnderInstrument = m_kind == Kind::Power || m_kind == Kind::Setting;
    if (filedUnderInstrument && !m_instrument) {
        error = modMain::LoadResText(CauseTexts::kEventsNoInstrument, LogName());
        return false;
    }
    // Model and IDs for a new row are taken back out of the match list (index 2 is the model, 3
    // the serial number), so the inserted row carries exactly the values the next store will
    // search for.
    const QVariantList match = headMatch();
    const QString model = match.at(2).toString();
    const Identity id{match.at(0).toString(), match.at(1).toString(), match.at(3).toString()};

    if (!db.isOpen()) {
        error = modMain::LoadResText(CauseTexts::kEventsNoDatabase);
        return false;
    }
    DbTransaction transaction(db);
    if (!transaction.isActive()) {
        error = db.lastError();
        return false;
    }
    DbRow head;
    bool found = false;
    // A failed query and an empty result are kept apart: only a successful query that leaves found
    // false leads to a new header row. Should several rows match, the one with the lowest SeqNo
    // receives the events.
    if (!db.selectFirst(QStringLiteral("SELECT SeqNo FROM Log_Head WHERE ") + kHeadMatch +
                            QStringLiteral(" ORDER BY SeqNo"),
                        match, head, found)) {
        // Without its header row the events would belong to no log.
        m_error = true;
        error = modMain::LoadResText(CauseTexts::kHeadNotLookedUp, LogName(), db.lastError());
        return false;
    }

    qint64 relNo = 0;
    bool headerIsNew = false;
    if (found) {
        relNo = head.value(QStringLiteral("SeqNo")).toLongLong();
        // The date goes in front because its placeholder stands in the SET part, before the five
        // of the WHERE part; that makes six values in all.
        QVariantList params{DbValue::date(OaDate::now())};
        params += match;
        if (!db.exec(QStringLiteral("UPDATE Log_Head SET Dates = ? WHERE ") + kHeadMatch, params)) {
            error = db.lastError();
            return false;
        }
    } else {
        // Only an alarm or trouble item can get here without an instrument. Its events can still
        // join an existing log, but a new header row needs the instrument's ROM number.
        if (!m_instrument) {
            error = modMain::LoadResText(CauseTexts::kEventsNoInstrument, LogName());
            return false;
        }
        relNo = LogHead::NextSeqNo(db);
        if (relNo <= 0) {
            error = db.lastError();
            return false;
        }
        LogHeadRecord record;
        record.SeqNo = relNo;
        record.Names = LogName();
        record.Dates = OaDate::now();
        record.UserID = id.userId;
        record.StationID = id.stationId;
        record.SerialNo = id.serialNo;
        record.Types = LogType();
        record.RomNum = m_instrument->RomNumber();
        record.FolderID = QStringLiteral("-----");
        record.Model = model;
        // Power and setting items leave these fields at the record's defaults, in keeping with
        // their being filed under the instrument and not under a header of their own.
        if (!filedUnderInstrument) {
            record.LogNo = m_header.LogNo;
            record.Interval = m_header.Interval;
            record.Sampling = m_header.Sampling;
            record.Dcount = m_header.Dcount;
            record.LunchBreak = m_header.LunchBreak;
        }
        LogHeadColumns columns;
        columns.header = LogHeadColumns::commonHeader();
        if (m_kind == Kind::Alarm)
            columns.header.append(LogHeadColumn::LogNo);
        // The same counts as reachedSlots: 6 for power and setting items, 8 for alarm and trouble
        // items. The loop below reads that many entries of m_gases without a size check.
        columns.gasGroups = filedUnderInstrument ? 6 : 8;
        columns.gas = {
            LogGasColumn::Name,   LogGasColumn::Full,    LogGasColumn::Desit,   LogGasColumn::Enable,
            LogGasColumn::Point,  LogGasColumn::Unit,    LogGasColumn::Max,     LogGasColumn::Avr,
            LogGasColumn::Min,    LogGasColumn::MaxDate, LogGasColumn::MinDate, LogGasColumn::Warning,
            LogGasColumn::Alarm,  LogGasColumn::STEL,    LogGasColumn::TWA,     LogGasColumn::Ratio,
            LogGasColumn::LoFlag, LogGasColumn::AlarmH,  LogGasColumn::Name10};
        for (int n = 0; n < columns.gasGroups; ++n) {
            LogGasRecord &gas = record.Gas[std::size_t(n)];
            // Copies only the LogGasRecord part, so Port is not stored. Name10 must be set after
            // this line, since the copy overwrites it.
            gas = m_gases[std::size_t(n)];
            gas.Name10 = gas.Name;
        }
        QString why;
        if (!LogHead::Insert(db, record, columns, &why)) {
            error = why;
            return false;
        }
        headerIsNew = true;
    }

    // Runs inside the open transaction, after the header row is settled, because the event rows
    // need its SeqNo. headerIsNew tells the kind that the log cannot hold any of its events yet.
    if (!storeRows(db, relNo, headerIsNew, error))
        return false;
    if (!transaction.commit()) {
        error = db.lastError();
        return false;
    }
    return true;
}

// rows must hold at least m_rowCount entries. With the test on, an event that occurs twice in rows
// is stored once, since the second test already sees the first insert; with skipTest both are
// stored.
bool clsEventLog::storeGasEventRows(LogDatabase &db, const QString &table,
                                    const std::vector<GasEventRow> &rows, qint64 relNo, bool skipTest,
                                    QString &error) const
{
    const QString test = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ? AND GasNo = ? AND Dates = ? "
                                        "AND Alarm_Type = ?")
                             .arg(table);
    // The insert lists Alarm_Type before Dates while the test above compares Dates first, so the
    // two value lists below differ in order on purpose.
    const QString insert =
        InsertSql(table, {QStringLiteral("SeqNo"), QStringLiteral("RelNo"), QStringLiteral("GasNo"),
                          QStringLiteral("GasName"), QStringLiteral("GasName10"),
                          QStringLiteral("Alarm_Type"), QStringLiteral("Dates")});
    for (int i = 0; i < m_rowCount; ++i) {
        const GasEventRow &r = rows[std::size_t(i)];
        if (!skipTest) {
            QVariant count;
            if (!db.scalar(test, {relNo, r.GasNo, DbValue::date(r.Dates), r.Events}, count)) {
                error = db.lastError();
                return false;
            }
            if (count.toLongLong() > 0)
                continue;
        }
        QString gasName;
        QString gasName10;
        // Channel 15 is tested before the table range, so it is named "Body" whatever the size of
        // the gas table. Other channels index m_gases directly: channel 2 takes its name from
        // entry 2.
        if (r.GasNo == kBodyChannel) {
            gasName = gasName10 = QStringLiteral("Body");
        } else if (r.GasNo >= 0 && r.GasNo < int(m_gases.size())) {
            const EventGasRecord &g = m_gases[std::size_t(r.GasNo)];
            gasName = modGasCommon::GasHeaderText(g.Name, g.Unit, g.Full, g.Point);
            // An empty name stays an empty text, never Null.
            gasName10 = DbValue::text(g.Name);
        } else {
            // A channel without a gas record ends the whole store and is not skipped, so the
            // events stored before it are given up as well.
            error = modMain::LoadResText(CauseTexts::kEventChannelNoGas, LogName(), QString::number(r.GasNo));
            return false;
        }
        // The number is asked for again on each insert, after the skip above, so an event that is
        // already stored uses none.
        const qint64 seqNo = db.nextSeqNo(table);
        if (seqNo <= 0 ||
            !db.exec(insert, {seqNo, relNo, r.GasNo, gasName, gasName10, r.Events, DbValue::date(r.Dates)})) {
            error = db.lastError();
            return false;
        }
    }
    return true;
}

// Each row's values must be in the order of columns, as they are bound straight after SeqNo and
// RelNo. A date that occurs twice in rows is stored once, because the test also sees the rows
// inserted by this call.
bool clsEventLog::storeDatedRows(LogDatabase &db, const QString &table, const QString &dateColumn,
                                 const QStringList &columns, const std::vector<DatedRow> &rows, qint64 relNo,
                                 QString &error) const
{
    qint64 seqNo = db.nextSeqNo(table);
    if (seqNo <= 0) {
        error = db.lastError();
        return false;
    }
    const QString test =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ? AND %2 = ?").arg(table, dateColumn);
    const QString insert =
        InsertSql(table, QStringList{QStringLiteral("SeqNo"), QStringLiteral("RelNo")} + columns);
    for (const DatedRow &r : rows) {
        QVariant count;
        if (!db.scalar(test, {relNo, DbValue::date(r.date)}, count)) {
            error = db.lastError();
            return false;
        }
        if (count.toLongLong() > 0)
            continue;
        QVariantList params{seqNo, relNo};
        params += r.values;
        if (!db.exec(insert, params)) {
            error = db.lastError();
            return false;
        }
        // Counted on only after an insert. If the first number is 41 and the second of three rows
        // is already stored, the first gets 41 and the third 42.
        ++seqNo;
    }
    return true;
}

// ------------------------------------------------------------------ reload

namespace {

using C = LogGasColumn;
using H = LogHeadColumn;

// What each kind reads back of its Log_head row, in the reading order.
const QList<H> kAlarmTroubleHead{H::Names,    H::Dates,    H::UserID,  H::StationID,
                                 H::SerialNo, H::Interval, H::FolderID};
// Sampling, Dcount and LunchBreak are read for power and setting logs only; takeHeadRow copies
// them under the same condition, so the list and that copy must change together.
const QList<H> kPowerSettingHead{H::Names,    H::Dates,    H::UserID, H::StationID, H::SerialNo,
                                 H::Interval, H::Sampling, H::Dcount, H::FolderID,  H::LunchBreak};
// Alarm and trouble logs, gases 1 to 4.
const QList<C> kFirstGases{C::Name,   C::Full,    C::Desit,   C::Point,   C::Warning, C::Alarm,
                           C::Avr,    C::Max,     C::Min,     C::MaxDate, C::MinDate, C::Enable,
                           C::Full_l, C::Desit_l, C::Point_l, C::Unit_l,  C::LoFlag};
// Alarm and trouble logs, gases 5 and up.
const QList<C> kLaterGases{C::Name, C::Full,    C::Desit,   C::Point,   C::Unit,    C::Avr,    C::Max,
                           C::Min,  C::MaxDate, C::MinDate, C::Enable,  C::Warning, C::Alarm,  C::STEL,
                           C::TWA,  C::Ratio,   C::Full_l,  C::Desit_l, C::Point_l, C::Unit_l, C::LoFlag};
// Power and setting logs, gases 1 to 6.
const QList<C> kPowerSettingGases{C::Name,  C::Full, C::Desit,   C::Point,   C::Unit,   C::Avr,
                                  C::Max,   C::Min,  C::MaxDate, C::MinDate, C::Enable, C::Warning,
                                  C::Alarm, C::STEL, C::TWA,     C::Ratio,   C::LoFlag};

// The database fields are read into wider integers; a value such as 32768 would change its sign if
// it were cut to 16 bits, so it is refused.
bool fitsInt16(qint64 v)
{
    return v >= -32768 && v <= 32767;
}

bool isInt16Column(C c)
{
    return c == C::Point || c == C::Point_l || c == C::LoFlag;
}

// Any column other than Point and Point_l gives LoFlag, so the result has a meaning only for
// columns that isInt16Column accepts. A new 16-bit column must be added to both functions.
int gasInt(const LogGasRecord &g, C c)
{
    return c == C::Point ? g.Point : c == C::Point_l ? g.Point_l : g.LoFlag;
}

// Copies one column at a time so that Port and the columns outside the kind's list keep their
// values in the item. A column added to one of the lists needs a case here too, or the default
// branch drops it silently.
void takeGasField(const LogGasRecord &from, EventGasRecord &to, C c)
{
    switch (c) {
    case C::Name:
        to.Name = from.Name;
        break;
    case C::Full:
        to.Full = from.Full;
        break;
    case C::Desit:
        to.Desit = from.Desit;
        break;
    case C::Point:
        to.Point = from.Point;
        break;
    case C::Unit:
        to.Unit = from.Unit;
        break;
    case C::Avr:
        to.Avr = from.Avr;
        break;
    case C::Max:
        to.Max = from.Max;
        break;
    case C::Min:
        to.Min = from.Min;
        break;
    case C::MaxDate:
        to.MaxDate = from.MaxDate;
        break;
    case C::MinDate:
        to.MinDate = from.MinDate;
        break;
    case C::Enable:
        to.Enable = from.Enable;
        break;
    case C::Warning:
        to.Warning = from.Warning;
        break;
    case C::Alarm:
        to.Alarm = from.Alarm;
        break;
    case C::STEL:
        to.STEL = from.STEL;
        break;
    case C::TWA:
        to.TWA = from.TWA;
        break;
    case C::Ratio:
        to.Ratio = from.Ratio;
        break;
    case C::Full_l:
        to.Full_l = from.Full_l;
        break;
    case C::Desit_l:
        to.Desit_l = from.Desit_l;
        break;
    case C::Point_l:
        to.Point_l = from.Point_l;
        break;
    case C::Unit_l:
        to.Unit_l = from.Unit_l;
        break;
    case C::LoFlag:
        to.LoFlag = from.LoFlag;
        break;
    default:
        break;
    }
}

} // namespace

bool clsEventLog::ReLoad(LogDatabase &db, QString *error)
{
    QString why;
    // Captures why by reference, so the reason has to be written before fail is called.
    auto fail = [&] {
        if (error)
            *error = why;
        return false;
    };
    if (!db.isOpen())
        return true;
    DbRow row;
    bool found = false;
    if (!LogHead::FindForReload(db, m_seqNo, m_modelName, row, found)) {
        why = db.lastError();
        return fail();
    }
    // With no stored header row the header fields stay as they are, but reloadRows is still
    // called.
    if (found && !takeHeadRow(row, why))
        return fail();
    if (!reloadRows(db, why))
        return fail();
    return true;
}

bool clsEventLog::reloadRows(LogDatabase &, QString &)
{
    return true;
}

// Goes through the columns twice: the first pass only checks that they exist and that the 16-bit
// values fit, the second copies. Merging the two would leave a half-changed item when a later
// column is refused.
bool clsEventLog::takeHeadRow(const DbRow &row, QString &error)
{
    const bool powerOrSetting = m_kind == Kind::Power || m_kind == Kind::Setting;
    const QList<H> &headColumns = powerOrSetting ? kPowerSettingHead : kAlarmTroubleHead;
    // Only an alarm item reads groups 7 and 8; in the other kinds any slots past the sixth keep
    // their values.
    const int groups = m_kind == Kind::Alarm ? 8 : 6;
    // Groups count from 1 and gas slots from 0, so group 5 is the first to use kLaterGases and
    // belongs to slot 4. In groups 1 to 4 of alarm and trouble logs Unit, STEL, TWA and Ratio are
    // not read and keep the item's values.
    auto gasColumns = [&](int group) -> const QList<C> & {
        if (powerOrSetting)
            return kPowerSettingGases;
        return group <= 4 ? kFirstGases : kLaterGases;
    };

    // Every column the kind reads must be there, and the 16-bit fields must
    // fit, before anything of the item changes.
    for (H h : headColumns) {
        if (!row.contains(LogHead::headColumnName(h))) {
            error = modMain::LoadResText(CauseTexts::kHeadNoColumn, LogHead::headColumnName(h));
            return false;
        }
    }
    // Loading over the defaults is what gives a Null column its default value; the item itself is
    // not touched yet.
    LogHeadRecord stored = TrendStore::reloadDefaults();
    LogHead::Load(row, stored);
    if (powerOrSetting && (!fitsInt16(stored.Sampling) || !fitsInt16(stored.LunchBreak))) {
        error = modMain::LoadResText(CauseTexts::kHeadValueTooLong);
        return false;
    }
    for (int group = 1; group <= groups; ++group) {
        for (C c : gasColumns(group)) {
            const QString name = LogHead::gasColumnName(group, c);
            if (!row.contains(name)) {
                error = modMain::LoadResText(CauseTexts::kHeadNoColumn, name);
                return false;
            }
            // isInt16Column must stand first, because gasInt would return LoFlag for a column that
            // is not 16 bits wide.
            if (isInt16Column(c) && !fitsInt16(gasInt(stored.Gas[std::size_t(group - 1)], c))) {
                error = modMain::LoadResText(CauseTexts::kValueTooLong, name);
                return false;
            }
        }
    }

    // All refusals lie above this line; from here on the values are only copied.
    m_header.Names = stored.Names;
    m_header.Dates = stored.Dates;
    // The IDs get the same blank handling, with the same numbers 0, 1 and 2, as in the setters, so
    // a reloaded item and one filled by hand hold blank IDs alike.
    m_header.UserID = modMain::BlankToDashes(stored.UserID, 0);
    m_header.StationID = modMain::BlankToDashes(stored.StationID, 1);
    m_header.SerialNo = modMain::BlankToDashes(stored.SerialNo, 2);
    m_header.Interval = stored.Interval;
    m_header.FolderID = stored.FolderID;
    if (powerOrSetting) {
        m_header.Sampling = qint16(stored.Sampling);
        m_header.Dcount = qint32(stored.Dcount);
        m_header.LunchBreak = qint16(stored.LunchBreak);
    }
    for (int group = 1; group <= groups; ++group) {
        for (C c : gasColumns(group))
            takeGasField(stored.Gas[std::size_t(group - 1)], m_gases[std::size_t(group - 1)], c);
    }
    return true;
}
