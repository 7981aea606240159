#pragma once
// The store and reload steps that the interval and the alarm trend share: the
// duplicate check, the trend file's record count, the Log_head defaults of a
// reload, the reload's unit rule and the debug raw-data file.

#include "records/TrendRecordParts.h"
#include "shared/LogDatabase.h"

#include <QString>
#include <QStringList>

class LogDatabase;
class DbRow;
struct LogHeadRecord;

namespace TrendStore {

// True in found when a Log_head row of this log (start time, IDs, model when
// given, kind) exists; false when the query failed.
bool findStored(LogDatabase &db, const TrendHeader &head, const QString &model, int types, bool &found,
                QString *error);

// Stores the Log_head row of a trend log under the next free SeqNo (set in
// SeqNo on success): its header, kind and ROM number, gas groups 1..groups
// (every gas column), and of the header columns the common ones and extra.
// False with the reason in error; the caller's transaction undoes the rest.
bool insertHeadRow(LogDatabase &db, const TrendHeader &head, const LogGasSlot *gasSlots, int groups,
                   int types, qint32 romNumber, const QString &model, const QList<LogHeadColumn> &extraHeader,
                   qint64 &seqNo, QString *error);

// Runs sql once for each of count rows, values(i) giving row i's values;
// false with the reason in error at the first row that fails.
template <class Values>
bool insertRows(LogDatabase &db, const QString &sql, qint64 count, Values values, QString *error);

// The records of a log's trend file (0 for a log without a name, which has
// none); false with "trend file <path> is missing" when it cannot be opened.
bool logTrendRecords(const TrendHeader &head, const QString &path, qint64 &records, QString *error);

// Records of a trend file, its length / 42 taken to the nearest whole number;
// false when the file cannot be opened.
bool trendFileRecords(const QString &path, qint64 &records);

// A Log_head record holding what a reload takes for each Null column.
LogHeadRecord reloadDefaults();
// The Log_head row SeqNo (of model, when one is given) over reloadDefaults();
// found false when there is none; false when the query failed.
bool loadHeadRow(LogDatabase &db, qint64 seqNo, const QString &model, LogHeadRecord &row, bool &found,
                 QString *error);
// The header columns and gas groups 1..groups that a trend reload reads, from
// the loaded row into head and slots (the IDs through the dash rule).
void takeReloaded(const LogHeadRecord &row, TrendHeader &head, LogGasSlot *gasSlots, int groups,
                  bool withEndAndCount);

// Replaces <program folder>/<safe name>.csv with the lines (UTF-8, CR LF).
bool writeRawData(const QString &names, const QStringList &lines, QString *error);
// One raw-data line: the time and the texts, joined by ",".
QString rawLine(OaDate time, const QStringList &fields);
QString rawNumber(float v);
// The raw-data line of a sample: its time, its eight values and its range
// flag word (bit g: value g lies in its second range), so that a value is
// never read without the range, and so the unit, it was logged in.
QString rawSampleLine(OaDate time, const float *values, qint16 rangeFlags);

} // namespace TrendStore

template <class Values>
bool TrendStore::insertRows(LogDatabase &db, const QString &sql, qint64 count, Values values, QString *error)
{
    for (qint64 i = 0; i < count; ++i) {
        if (!db.exec(sql, values(i))) {
            if (error)
                *error = db.lastError();
            return false;
        }
    }
    return true;
}
