/*
 * Turns a log's header record into one Log_head row and back. Insert pairs each requested column
 * name with a value converted by headValue or gasValue; Load takes a row apart again through
 * loadHeadValue and LoadGas. The two name tables share the order of the column enumerations,
 * because an enumerator's number is the index into its table. A new column therefore needs an
 * enumerator, a table entry, a writing case and a reading case. A reload runs OpenForReload,
 * FindForReload and Load in that order; a closed database passes through the second step as
 * "nothing found".
 */
#include "records/LogHead.h"

#include "shared/LogDatabase.h"
#include "shared/SqlInsert.h"
#include "shared/modGasCommon.h"

#include <QFile>
#include <QStringList>

#include <array>

namespace {

// Suffixes of a gas group, in LogGasColumn order (the schema's order).
const char *const kGasSuffix[LogGasColumnCount] = {
    "Name",    "Full",       "Desit",   "Enable",  "Point",   "Unit",   "Avr",
    "Max",     "Min",        "Warning", "Alarm",   "TWA",     "STEL",   "MaxDate",
    "MinDate", "Ratio",      "Full_l",  "Desit_l", "Point_l", "Unit_l", "LoFlag",
    "AlarmH",  "LowerLimit", "A1H",     "PRange",  "Combi",   "Pos",    "Name10",
};

// Must keep the order of LogHeadColumn: headColumnName indexes it with the enumerator, so Types,
// the sixth enumerator, has to find "Types" at index 5. A swapped pair would store values under
// the wrong column without any error.
const char *const kHeadName[] = {
    "Names",    "UserID", "StationID", "SerialNo", "RomNum",   "Types",      "LogNo", "Dcount",
    "FolderID", "Dates",  "Last",      "Interval", "Sampling", "LunchBreak", "Model",
};

// A blank Names is stored and searched as this many blanks by every writer.
constexpr int kNamesBlanks = 16;

// Texts that the writers store as one blank when they are empty.
QString blankWhenEmpty(const QString &t)
{
    // Tests for empty only; a text that already consists of blanks passes unchanged.
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// Gives the value to bind for one header column. These conversions also decide what searches must
// look for, so changing one here means changing the lookups that compare the same column, such as
// FindForReload for Model.
QVariant headValue(const LogHeadRecord &r, LogHeadColumn c)
{
    switch (c) {
    case LogHeadColumn::Names:
        // Emptiness is tested before DbValue::text, so an empty Names becomes one blank here,
        // while an empty ID below is left to DbValue::text and its blank count.
        return r.Names.isEmpty() ? QStringLiteral(" ") : DbValue::text(r.Names, kNamesBlanks);
    case LogHeadColumn::UserID:
        return DbValue::text(r.UserID, IdBlanks::UserID);
    case LogHeadColumn::StationID:
        return DbValue::text(r.StationID, IdBlanks::StationID);
    case LogHeadColumn::SerialNo:
        return DbValue::text(r.SerialNo, IdBlanks::SerialNo);
    case LogHeadColumn::RomNum:
        return r.RomNum;
    case LogHeadColumn::Types:
        return r.Types;
    case LogHeadColumn::LogNo:
        return r.LogNo;
    case LogHeadColumn::Dcount:
        return r.Dcount;
    case LogHeadColumn::FolderID:
        return blankWhenEmpty(r.FolderID);
    case LogHeadColumn::Dates:
        return DbValue::date(r.Dates);
    case LogHeadColumn::Last:
        return DbValue::date(r.Last);
    case LogHeadColumn::Interval:
        return r.Interval;
    case LogHeadColumn::Sampling:
        return r.Sampling;
    case LogHeadColumn::LunchBreak:
        return r.LunchBreak;
    case LogHeadColumn::Model:
        // An unset model is the empty text, never Null: the lookups of every
        // kind compare Model with the text they hold.
        return DbValue::text(r.Model);
    }
    return {};
}

// The writing half of the gas conversion; loadGasValue is its counterpart and has to undo the same
// conversion per column, for example yesNo against toYesNo.
QVariant gasValue(const LogGasRecord &g, LogGasColumn c)
{
    switch (c) {
    case LogGasColumn::Name:
        return blankWhenEmpty(g.Name);
    case LogGasColumn::Full:
        return DbValue::single(g.Full);
    case LogGasColumn::Desit:
        return DbValue::single(g.Desit);
    case LogGasColumn::Enable:
        return DbValue::yesNo(g.Enable);
    case LogGasColumn::Point:
        return g.Point;
    case LogGasColumn::Unit:
        return blankWhenEmpty(g.Unit);
    case LogGasColumn::Avr:
        return DbValue::single(g.Avr);
    case LogGasColumn::Max:
        return DbValue::single(g.Max);
    case LogGasColumn::Min:
        return DbValue::single(g.Min);
    case LogGasColumn::Warning:
        return DbValue::single(g.Warning);
    case LogGasColumn::Alarm:
        return DbValue::single(g.Alarm);
    case LogGasColumn::TWA:
        return DbValue::single(g.TWA);
    case LogGasColumn::STEL:
        return DbValue::single(g.STEL);
    case LogGasColumn::MaxDate:
        return DbValue::date(g.MaxDate);
    case LogGasColumn::MinDate:
        return DbValue::date(g.MinDate);
    case LogGasColumn::Ratio:
        return DbValue::single(g.Ratio);
    case LogGasColumn::Full_l:
        return DbValue::single(g.Full_l);
    case LogGasColumn::Desit_l:
        return DbValue::single(g.Desit_l);
    case LogGasColumn::Point_l:
        return g.Point_l;
    case LogGasColumn::Unit_l:
        return blankWhenEmpty(g.Unit_l);
    case LogGasColumn::LoFlag:
        return g.LoFlag;
    case LogGasColumn::AlarmH:
        return DbValue::single(g.AlarmH);
    case LogGasColumn::LowerLimit:
        return DbValue::single(g.LowerLimit);
    case LogGasColumn::A1H:
        return DbValue::yesNo(g.A1H);
    case LogGasColumn::PRange:
        return g.PRange;
    case LogGasColumn::Combi:
        return g.Combi;
    case LogGasColumn::Pos:
        return g.Pos;
    case LogGasColumn::Name10:
        return blankWhenEmpty(g.Name10);
    }
    return {};
}

// Expects a value that is not Null. A Null would convert to 0 or an empty text and overwrite the
// cleared value of the field, such as -10000, so LoadGas filters Nulls out before calling.
void loadGasValue(const QVariant &v, LogGasRecord &g, LogGasColumn c)
{
    // Both number forms are worked out for every column, also for texts and dates, where no case
    // uses them.
    const float f = float(v.toDouble());
    const int i = v.toInt();
    switch (c) {
    case LogGasColumn::Name:
        g.Name = v.toString();
        break;
    case LogGasColumn::Full:
        g.Full = f;
        break;
    case LogGasColumn::Desit:
        g.Desit = f;
        break;
    case LogGasColumn::Enable:
        g.Enable = DbValue::toYesNo(v);
        break;
    case LogGasColumn::Point:
        g.Point = i;
        break;
    case LogGasColumn::Unit:
        // Units pass through StoredUnit on reading only; gasValue has no counterpart. Saving a
        // loaded record thus stores StoredUnit's result, not necessarily the text that was read.
        g.Unit = modGasCommon::StoredUnit(v.toString());
        break;
    case LogGasColumn::Avr:
        g.Avr = f;
        break;
    case LogGasColumn::Max:
        g.Max = f;
        break;
    case LogGasColumn::Min:
        g.Min = f;
        break;
    case LogGasColumn::Warning:
        g.Warning = f;
        break;
    case LogGasColumn::Alarm:
        g.Alarm = f;
        break;
    case LogGasColumn::TWA:
        g.TWA = f;
        break;
    case LogGasColumn::STEL:
        g.STEL = f;
        break;
    case LogGasColumn::MaxDate:
        g.MaxDate = DbValue::toDate(v);
        break;
    case LogGasColumn::MinDate:
        g.MinDate = DbValue::toDate(v);
        break;
    case LogGasColumn::Ratio:
        g.Ratio = f;
        break;
    case LogGasColumn::Full_l:
        g.Full_l = f;
        break;
    case LogGasColumn::Desit_l:
        g.Desit_l = f;
        break;
    case LogGasColumn::Point_l:
        g.Point_l = i;
        break;
    case LogGasColumn::Unit_l:
        g.Unit_l = modGasCommon::StoredUnit(v.toString());
        break;
    case LogGasColumn::LoFlag:
        g.LoFlag = i;
        break;
    case LogGasColumn::AlarmH:
        g.AlarmH = f;
        break;
    case LogGasColumn::LowerLimit:
        g.LowerLimit = f;
        break;
    case LogGasColumn::A1H:
        g.A1H = DbValue::toYesNo(v);
        break;
    case LogGasColumn::PRange:
        g.PRange = i;
        break;
    case LogGasColumn::Combi:
        g.Combi = i;
        break;
    case LogGasColumn::Pos:
        g.Pos = i;
        break;
    case LogGasColumn::Name10:
        g.Name10 = v.toString();
        break;
    }
}

// Like loadGasValue, relies on the caller to skip Nulls. Texts come back as stored, not as they
// were before Insert: an empty FolderID was written as one blank and is loaded as one blank, so
// code that tests a loaded text for empty should trim it first.
void loadHeadValue(const QVariant &v, LogHeadRecord &r, LogHeadColumn c)
{
    switch (c) {
    case LogHeadColumn::Names:
        r.Names = v.toString();
        break;
    case LogHeadColumn::UserID:
        r.UserID = v.toString();
        break;
    case LogHeadColumn::StationID:
        r.StationID = v.toString();
        break;
    case LogHeadColumn::SerialNo:
        r.SerialNo = v.toString();
        break;
    case LogHeadColumn::RomNum:
        r.RomNum = v.toInt();
        break;
    case LogHeadColumn::Types:
        r.Types = v.toInt();
        break;
    case LogHeadColumn::LogNo:
        r.LogNo = v.toInt();
        break;
    case LogHeadColumn::Dcount:
        r.Dcount = v.toLongLong();
        break;
    case LogHeadColumn::FolderID:
        r.FolderID = v.toString();
        break;
    case LogHeadColumn::Dates:
        r.Dates = DbValue::toDate(v);
        break;
    case LogHeadColumn::Last:
        r.Last = DbValue::toDate(v);
        break;
    case LogHeadColumn::Interval:
        r.Interval = v.toInt();
        break;
    case LogHeadColumn::Sampling:
        r.Sampling = v.toInt();
        break;
    case LogHeadColumn::LunchBreak:
        r.LunchBreak = v.toInt();
        break;
    case LogHeadColumn::Model:
        r.Model = v.toString();
        break;
    }
}

// Taken from the table, so Load covers a new header column as soon as its name is added there.
constexpr int kHeadColumnCount = int(sizeof(kHeadName) / sizeof(kHeadName[0]));

} // namespace

// The order only sets the order of columns in the INSERT; Insert adds each name together with its
// value, so rearranging the list does no harm.
QList<LogHeadColumn> LogHeadColumns::commonHeader()
{
    return {LogHeadColumn::Names,     LogHeadColumn::Dates,    LogHeadColumn::UserID,
            LogHeadColumn::StationID, LogHeadColumn::SerialNo, LogHeadColumn::Types,
            LogHeadColumn::RomNum,    LogHeadColumn::Interval, LogHeadColumn::Sampling,
            LogHeadColumn::FolderID,  LogHeadColumn::Dcount,   LogHeadColumn::LunchBreak,
            LogHeadColumn::Model};
}

QList<LogGasColumn> LogHeadColumns::allGas()
{
    QList<LogGasColumn> all;
    for (int i = 0; i < LogGasColumnCount; ++i)
        all.append(LogGasColumn(i));
    return all;
}

namespace LogHead {

// Groups count from 1 in the column names but from 0 in the cached table: group 3 with Unit_l
// reads names[2][19] and gives "Gas3Unit_l".
QString gasColumnName(int group, LogGasColumn column)
{
    // Built once: every stored header row names up to 176 of them, and every
    // reload reads them again.
    static const auto names = [] {
        std::array<std::array<QString, LogGasColumnCount>, LogGasGroupCount> t;
        for (int g = 0; g < LogGasGroupCount; ++g)
            for (int c = 0; c < LogGasColumnCount; ++c)
                t[size_t(g)][size_t(c)] =
                    QStringLiteral("Gas%1%2").arg(g + 1).arg(QLatin1String(kGasSuffix[c]));
        return t;
    }();
    if (group >= 1 && group <= LogGasGroupCount && int(column) >= 0 && int(column) < LogGasColumnCount)
        return names[size_t(group - 1)][size_t(column)];
    return QStringLiteral("Gas%1%2").arg(group).arg(QLatin1String(kGasSuffix[int(column)]));
}

QString headColumnName(LogHeadColumn column)
{
    return QString::fromLatin1(kHeadName[int(column)]);
}

qint64 NextSeqNo(LogDatabase &db)
{
    return db.nextSeqNo(QStringLiteral("Log_head"));
}

bool Insert(LogDatabase &db, const LogHeadRecord &record, const LogHeadColumns &columns, QString *error)
{
    // Checked before anything is built, because the loop below indexes record.Gas, which has
    // exactly eight entries. A count of 0 is valid and names no gas column.
    if (columns.gasGroups < 0 || columns.gasGroups > LogGasGroupCount) {
        if (error)
            *error =
                QStringLiteral("Log header row: gas group count %1 out of range.").arg(columns.gasGroups);
        return false;
    }
    // Both lists grow in lockstep, since a value belongs to the name at the same position. The
    // common header with all gas columns of two groups gives 1 + 13 + 2 * 28 = 70 of each.
    QStringList names{QStringLiteral("SeqNo")};
    QVariantList values{record.SeqNo};
    for (LogHeadColumn c : columns.header) {
        names << headColumnName(c);
        values << headValue(record, c);
    }
    for (int group = 1; group <= columns.gasGroups; ++group) {
        for (LogGasColumn c : columns.gas) {
            names << gasColumnName(group, c);
            values << gasValue(record.Gas[group - 1], c);
        }
    }
    const QString sql = InsertSql(QStringLiteral("Log_head"), names);
    if (!db.exec(sql, values)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

// Tries all 28 columns whatever the kind wrote. Where a kind stored only some of them, the Null
// ones are passed over and the group keeps its cleared values there.
void LoadGas(const DbRow &row, int group, LogGasRecord &gas)
{
    for (int i = 0; i < LogGasColumnCount; ++i) {
        const QVariant v = row.value(gasColumnName(group, LogGasColumn(i)));
        if (!v.isNull())
            loadGasValue(v, gas, LogGasColumn(i));
    }
}

// The values "AB" and 3 give "2:AB1:3". A Null gives "-1:" and an empty text "0:", so these two
// stay apart, but the number 3 and the text "3" give the same key. The order of the values counts,
// so callers that compare keys must list them alike.
QString RowKey(const QVariantList &match)
{
    // Each value led by its length, so no text can pass for two.
    QString key;
    for (const QVariant &v : match) {
        const QString text = v.isNull() ? QString() : v.toString();
        key += QString::number(v.isNull() ? -1 : text.size()) + QLatin1Char(':') + text;
    }
    return key;
}

bool OpenForReload(LogDatabase &db, const QString &path, QString *error)
{
    // Closed before the path is looked at, so that the early return leaves no earlier database
    // open for FindForReload to read from.
    db.close();
    if (path.isEmpty() || !QFile::exists(path))
        return true;
    if (db.open(path))
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

bool FindForReload(LogDatabase &db, qint64 seqNo, const QString &model, DbRow &row, bool &found)
{
    // Reset first, so that the early return on a closed database cannot leave a true from an
    // earlier call.
    found = false;
    if (!db.isOpen())
        return true;
    // The model goes through the same DbValue::text call as in headValue, so an unset model finds
    // the rows stored with one.
    return db.selectFirst(QStringLiteral("SELECT * FROM Log_head WHERE SeqNo = ? AND Model = ?"),
                          {seqNo, DbValue::text(model)}, row, found);
}

// Pass a record with cleared values: fields whose column is Null are not reset, so a record used
// before would mix two logs.
void Load(const DbRow &row, LogHeadRecord &record)
{
    // Read apart from the loop because SeqNo is not part of LogHeadColumn.
    const QVariant seq = row.value(QStringLiteral("SeqNo"));
    if (!seq.isNull())
        record.SeqNo = seq.toLongLong();
    for (int i = 0; i < kHeadColumnCount; ++i) {
        const QVariant v = row.value(headColumnName(LogHeadColumn(i)));
        if (!v.isNull())
            loadHeadValue(v, record, LogHeadColumn(i));
    }
    for (int group = 1; group <= LogGasGroupCount; ++group)
        LoadGas(row, group, record.Gas[group - 1]);
}

} // namespace LogHead
