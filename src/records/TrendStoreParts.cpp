/*
 * Stores trend logs in the Log_head table, reloads them from it, and writes raw samples as CSV
 * text. On the way in, a TrendHeader and its gas slots are copied into a LogHeadRecord and
 * inserted; findStored can tell beforehand whether the log is there. On the way back, loadHeadRow
 * lays the row over the defaults and takeReloaded copies it into header and slots. Query functions
 * return whether the query worked, and report separately whether a row was found.
 */
#include "records/TrendStoreParts.h"

#include "records/LogHead.h"
#include "shared/AppGlobals.h"
#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/modGasCommon.h"
#include "shared/modMainKeys.h"
#include "shared/modMainTexts.h"
#include "shared/modTrendFile.h"

#include <QFileInfo>

#include <cmath>

namespace TrendStore {

bool findStored(LogDatabase &db, const TrendHeader &head, const QString &model, int types, bool &found,
                QString *error)
{
    QString sql = QStringLiteral("SELECT SeqNo FROM Log_head WHERE Dates = ? AND UserID = ? AND SerialNo = ? "
                                 "AND StationID = ?");
    // Values follow the question marks, where SerialNo comes before StationID; hence the indexes
    // 0, 2, 1.
    QVariantList params{DbValue::date(head.Dates), DbValue::text(head.UserID, 0),
                        DbValue::text(head.SerialNo, 2), DbValue::text(head.StationID, 1)};
    // Text and value are added together, and before Types, to keep marks and parameters in step.
    // An empty model matches rows of any model.
    if (!model.isEmpty()) {
        sql += QStringLiteral(" AND Model = ?");
        params << model;
    }
    sql += QStringLiteral(" AND Types = ?");
    params << types;
    DbRow row;
    if (!db.selectFirst(sql, params, row, found)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

// groups must not exceed the slots passed in or the size of row.Gas. seqNo is written only after
// the insert worked, so a failure leaves the caller's value alone.
bool insertHeadRow(LogDatabase &db, const TrendHeader &head, const LogGasSlot *gasSlots, int groups,
                   int types, qint32 romNumber, const QString &model, const QList<LogHeadColumn> &extraHeader,
                   qint64 &seqNo, QString *error)
{
    LogHeadRecord row;
    row.Names = head.Names;
    row.Dates = head.Dates;
    row.Last = head.Last;
    row.LogNo = head.LogNo;
    row.UserID = head.UserID;
    row.StationID = head.StationID;
    row.SerialNo = head.SerialNo;
    row.Types = types;
    row.RomNum = romNumber;
    row.Interval = head.Interval;
    row.Sampling = head.BarHole;
    row.FolderID = head.FolderID;
    row.Dcount = head.Dcount;
    row.LunchBreak = head.LunchBreak;
    row.Model = model;
    for (int s = 0; s < groups; ++s) {
        // Copies only the LogGasRecord part of the slot; Port is left behind, as it is not stored.
        row.Gas[size_t(s)] = gasSlots[s];
        row.Gas[size_t(s)].Name10 = gasSlots[s].Name;
    }
    LogHeadColumns columns;
    columns.header = LogHeadColumns::commonHeader() << extraHeader;
    columns.gasGroups = groups;
    columns.gas = LogHeadColumns::allGas();

    row.SeqNo = LogHead::NextSeqNo(db);
    // Numbers start above zero, so 0 or less means that none could be obtained.
    if (row.SeqNo <= 0) {
        if (error)
            *error = db.lastError();
        return false;
    }
    if (!LogHead::Insert(db, row, columns, error))
        return false;
    seqNo = row.SeqNo;
    return true;
}

// A log without a name succeeds with 0 records and the path is not looked at; only a named log
// needs its file.
bool logTrendRecords(const TrendHeader &head, const QString &path, qint64 &records, QString *error)
{
    records = 0;
    if (head.Names.isEmpty() || trendFileRecords(path, records))
        return true;
    if (error)
        *error = modMain::LoadResText(CauseTexts::kTrendFileMissing, path);
    return false;
}

bool trendFileRecords(const QString &path, qint64 &records)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    // With 42-byte records, 100 bytes (2.38) count as 2 and 110 bytes (2.62) as 3. A cut last
    // record can therefore count here, while TrendFileReader::count takes whole records only.
    records = qint64(std::nearbyint(double(f.size()) / modTrendFile::RecordSize));
    return true;
}

LogHeadRecord reloadDefaults()
{
    LogHeadRecord r;
    r.Names = QStringLiteral("Name None");
    r.Dates = OaDate::now();
    r.Last = OaDate::missing();
    // A single blank rather than an empty text; takeReloaded later passes the IDs through the dash
    // rule.
    r.UserID = r.StationID = r.SerialNo = QStringLiteral(" ");
    r.FolderID = QStringLiteral("00/00");
    for (LogGasRecord &g : r.Gas) {
        g.Name.clear();
        g.Point = g.Point_l = g.LoFlag = -10000;
        g.Unit.clear();
        g.MaxDate = g.MinDate = OaDate(-10000);
        g.Enable = true;
        g.Unit_l = QStringLiteral("-10000");
    }
    return r;
}

// A missing row is no error: the result is true, found is false and row holds the plain defaults.
// A failed query leaves row untouched.
bool loadHeadRow(LogDatabase &db, qint64 seqNo, const QString &model, LogHeadRecord &row, bool &found,
                 QString *error)
{
    QString sql = QStringLiteral("SELECT * FROM Log_head WHERE SeqNo = ?");
    QVariantList params{seqNo};
    if (!model.isEmpty()) {
        sql += QStringLiteral(" AND Model = ?");
        params << model;
    }
    DbRow dbRow;
    if (!db.selectFirst(sql, params, dbRow, found)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    row = reloadDefaults();
    if (found)
        LogHead::Load(dbRow, row);
    return true;
}

// Fields without a counterpart here keep their values: LogNo and the H2 fields in the header, and
// AlarmH, A1H, PRange, Combi, Pos and Port in each slot.
void takeReloaded(const LogHeadRecord &row, TrendHeader &head, LogGasSlot *gasSlots, int groups,
                  bool withEndAndCount)
{
    head.Names = row.Names;
    head.Dates = row.Dates;
    head.UserID = modMain::BlankToDashes(row.UserID, 0);
    head.StationID = modMain::BlankToDashes(row.StationID, 1);
    head.SerialNo = modMain::BlankToDashes(row.SerialNo, 2);
    head.Interval = row.Interval;
    head.BarHole = qint16(row.Sampling);
    head.FolderID = row.FolderID;
    // Without the flag, the header's own Last, Dcount and LunchBreak stay.
    if (withEndAndCount) {
        head.Last = row.Last;
        head.Dcount = row.Dcount;
        head.LunchBreak = qint16(row.LunchBreak);
    }
    for (int s = 0; s < groups; ++s) {
        const LogGasRecord &in = row.Gas[size_t(s)];
        LogGasSlot &g = gasSlots[s];
        g.Name = in.Name;
        g.Full = in.Full;
        g.Desit = in.Desit;
        g.Point = in.Point;
        g.Unit = in.Unit;
        g.Avr = in.Avr;
        g.Max = in.Max;
        g.Min = in.Min;
        g.MaxDate = in.MaxDate;
        g.MinDate = in.MinDate;
        g.Enable = in.Enable;
        g.Warning = in.Warning;
        g.Alarm = in.Alarm;
        g.STEL = in.STEL;
        g.TWA = in.TWA;
        g.Ratio = in.Ratio;
        g.Full_l = in.Full_l;
        g.Desit_l = in.Desit_l;
        g.Point_l = in.Point_l;
        g.Unit_l = in.Unit_l;
        g.LoFlag = in.LoFlag;
        g.LowerLimit = in.LowerLimit;
    }
}

QString rawNumber(float v)
{
    // Seven significant digits hide the noise of widening a float: 0.1f prints as "0.1", not
    // 0.1000000015. From 10000000 on, the text takes exponent form.
    return QString::number(double(v), 'g', 7);
}

// values must point to at least eight numbers. A flag word of 5 (bits 0 and 2) says that values 0
// and 2 lie in their second range.
QString rawSampleLine(OaDate time, const float *values, qint16 rangeFlags)
{
    QStringList f;
    for (int g = 0; g < 8; ++g)
        f << rawNumber(values[g]);
    // Printed unsigned, so that a set bit 15 gives 32768 and not a negative number.
    f << QString::number(quint16(rangeFlags));
    return rawLine(time, f);
}

// Fields are joined without quoting, so they must hold no comma themselves.
QString rawLine(OaDate time, const QStringList &fields)
{
    return (QStringList{time.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))} + fields)
        .join(QLatin1Char(','));
}

bool writeRawData(const QString &names, const QStringList &lines, QString *error)
{
    // The log's name becomes a file name, so it is made fit for one first; if nothing is left, no
    // file is written.
    const QString name = modTrendFile::SafeFileName(names);
    if (name.isEmpty()) {
        if (error)
            *error = modMain::LoadResText(CauseTexts::kLogNoName);
        return false;
    }
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return AtomicFile::Write(AppGlobals::appFile(name + QStringLiteral(".csv")), bytes, error);
}

} // namespace TrendStore
