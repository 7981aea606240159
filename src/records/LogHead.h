#pragma once
// The Log_head row: the database's index of stored logs, one row per log of
// any kind. Every log kind stores its row through InsertLogHead, naming the
// columns that its kind writes (the others stay Null), so the value rules live
// in one place:
//  - Names, UserID, StationID and SerialNo are stored as the writers search
//    them: a blank text stands as 16, 0, 1 and 2 blanks; an empty Names as one
//    blank.
//  - FolderID and the gas Name, Unit, Unit_l and Name10 texts: an empty text
//    is stored as one blank. Model is stored as it is.
//  - Single values as their seven-digit decimal; dates as ISO text; Enable and
//    A1H as YesNo (-1/0).
// Detail rows refer to the row's SeqNo through their RelNo.

#include "shared/OaDate.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

class DbRow;
class LogDatabase;

// Log kind codes of the Types column.
namespace LogTypes {
constexpr int Interval = 1;
constexpr int AlarmTrend = 2;
constexpr int Calibration = 3;
constexpr int AlarmEvents = 5;
constexpr int TroubleEvents = 6;
constexpr int PowerEvents = 7;
constexpr int SensorChange = 8; // never written, only read and deleted
constexpr int BarHole = 9;
constexpr int BumpTest = 10;
constexpr int Snapshot = 11;
constexpr int LeakCheck = 13;
constexpr int SettingEvents = 14;
constexpr int Benzene = 16;
} // namespace LogTypes

// Blank counts of the identifiers: a blank one is stored and searched as that
// many blanks by every writer.
namespace IdBlanks {
inline constexpr int UserID = 0;
inline constexpr int StationID = 1;
inline constexpr int SerialNo = 2;
} // namespace IdBlanks

// One gas group of the row (columns Gas<n><field>). New records hold the
// cleared values of a log slot: empty texts, -10000 in the value fields,
// 0 in the whole numbers, the missing date, False.
struct LogGasRecord {
    QString Name;
    float Full = -10000;
    float Desit = -10000;
    bool Enable = false;
    int Point = 0;
    QString Unit;
    float Avr = -10000;
    float Max = -10000;
    float Min = -10000;
    float Warning = -10000;
    float Alarm = -10000;
    float TWA = -10000;
    float STEL = -10000;
    OaDate MaxDate = OaDate::missing();
    OaDate MinDate = OaDate::missing();
    float Ratio = -10000;
    float Full_l = -10000;
    float Desit_l = -10000;
    int Point_l = 0;
    QString Unit_l;
    int LoFlag = 0;
    float AlarmH = -10000;
    float LowerLimit = -10000;
    bool A1H = false;
    int PRange = 0;
    int Combi = 0;
    int Pos = 0;
    QString Name10;
};

// The columns of a gas group, in the schema's order.
enum class LogGasColumn {
    Name,
    Full,
    Desit,
    Enable,
    Point,
    Unit,
    Avr,
    Max,
    Min,
    Warning,
    Alarm,
    TWA,
    STEL,
    MaxDate,
    MinDate,
    Ratio,
    Full_l,
    Desit_l,
    Point_l,
    Unit_l,
    LoFlag,
    AlarmH,
    LowerLimit,
    A1H,
    PRange,
    Combi,
    Pos,
    Name10,
};
constexpr int LogGasColumnCount = 28;
constexpr int LogGasGroupCount = 8;

// The header columns other than SeqNo (which every insert names).
enum class LogHeadColumn {
    Names,
    UserID,
    StationID,
    SerialNo,
    RomNum,
    Types,
    LogNo,
    Dcount,
    FolderID,
    Dates,
    Last,
    Interval,
    Sampling,
    LunchBreak,
    Model,
};

struct LogHeadRecord {
    qint64 SeqNo = 0;
    QString Names;
    QString UserID;
    QString StationID;
    QString SerialNo;
    int RomNum = 0;
    int Types = 0;
    int LogNo = 0;
    qint64 Dcount = 0;
    QString FolderID;
    OaDate Dates = OaDate::missing();
    OaDate Last = OaDate::missing();
    int Interval = 0;
    int Sampling = 0;
    int LunchBreak = 0;
    std::array<LogGasRecord, LogGasGroupCount> Gas; // Gas[0] is group Gas1
    QString Model;
};

// Which columns one insert names.
struct LogHeadColumns {
    QList<LogHeadColumn> header;
    int gasGroups = 0;       // groups 1..gasGroups
    QList<LogGasColumn> gas; // the same columns in every group

    // The header columns that every kind names: Names, Dates, UserID,
    // StationID, SerialNo, Types, RomNum, Interval, Sampling, FolderID,
    // Dcount, LunchBreak and Model. Add Last and LogNo where the kind has them.
    static QList<LogHeadColumn> commonHeader();
    // All 28 columns of a gas group.
    static QList<LogGasColumn> allGas();
};

namespace LogHead {

// "Gas<group><suffix>", group 1..8.
QString gasColumnName(int group, LogGasColumn column);
QString headColumnName(LogHeadColumn column);

// The SeqNo for a new row: the largest one plus 1, or 1 in an empty table;
// 0 when the query failed (lastError of db says why).
qint64 NextSeqNo(LogDatabase &db);

// Inserts the row with record.SeqNo and exactly the named columns, every value
// bound. False with the engine's message in error on a failure (a missing
// column, a duplicate SeqNo); nothing is written then.
bool Insert(LogDatabase &db, const LogHeadRecord &record, const LogHeadColumns &columns,
            QString *error = nullptr);

// The Log_head row a writer files a log under, from the values it finds that
// row by (IDs, model, kind): a text equal for two lists exactly when their
// values are, so logs of one row are told apart from those of another
// without the database.
QString RowKey(const QVariantList &match);

// Reading back: fills the fields of the columns the row holds that are not
// Null; the others keep what they held (the caller's cleared values).
void Load(const DbRow &row, LogHeadRecord &record);
void LoadGas(const DbRow &row, int group, LogGasRecord &gas);

// Opens the database a record's reload is handed. No file named, or none
// there yet, leaves db closed and is no failure: a closed database holds
// nothing stored to show, and every reload then leaves its record as it is.
// False with the reason in *error when the file is there but cannot be opened.
bool OpenForReload(LogDatabase &db, const QString &path, QString *error = nullptr);

// The first step of a record's reload: the Log_head row SeqNo of exactly that
// model (found says whether there is one). False when it could not be read;
// on a closed database nothing is found and that is no failure.
bool FindForReload(LogDatabase &db, qint64 seqNo, const QString &model, DbRow &row, bool &found);

} // namespace LogHead
