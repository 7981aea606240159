#pragma once
// The tables of the log database as one table in code: every reader and writer
// of the program relies on these names. A new file gets the final schema at
// once, the columns that later releases added to older files included.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class LogDatabase;

namespace LogSchema {

enum class ColumnType { Integer, Long, Float, YesNo, Date, Varchar, Memo };

struct Column {
    QString name;
    ColumnType type;
    int width = 0; // Varchar only: the most characters the writers store
};

struct Table {
    QString name;
    QString keyName; // name of the primary-key constraint on the first column
    QList<Column> columns;
};

// The sixteen tables in creation order. SensorHistory is not among them:
// readers treat it as an empty table.
const QList<Table> &tables();
// One table by name (case-insensitive); nullptr when there is none.
const Table *table(const QString &name);
// Column width of a Varchar column, 0 for any other (or unknown) column.
int columnWidth(const QString &table, const QString &column);

// Every column that later releases added to older files, in the order the
// upgrade adds them (Log_head LoFlag of gases 1..6; the low-range flags,
// Point_l and Unit_l of channels 5 and 6 of cLatestHist and cLatestBumpHist;
// LifeWarning 1..7 of cLatestHist and cHistory; SnapShot LoFlag). New files
// have them all; opening an older file adds those it lacks, each with its own
// ALTER (LogDatabase::columnExists / addColumn).
struct LaterColumn {
    QString table;
    Column column;
};
const QList<LaterColumn> &laterColumns();
// The tables that later releases added to older files (T_CERTIFICATE,
// M_RIGHTUSE), in the order the upgrade makes them.
QStringList laterTables();

// What a database file lacks of the tables and columns the program reads,
// given the file's tables with their columns (LogDatabase::structure): each
// as a cause in the text table in force ("the table ~1 is missing", "the
// table ~1 has no column ~2"). A column or table that the opening adds to a
// file of an older release is not missing; any other one is, as the file's
// damage or as someone's hand: the upgrade never makes it up.
QStringList missingParts(const QList<QPair<QString, QStringList>> &fileTables);

// The column type as the SQL of the engine writes it.
QString sqlType(ColumnType type);
// The CREATE TABLE statement of a table.
QString createStatement(const Table &t);
// The lookup indexes of a table ("CREATE INDEX IF NOT EXISTS ..."): one on
// RelNo wherever there is one (the rows of a log are found by its header's
// number), on Log_head one on SerialNo and Dates (a download checks every
// log against those stored for its instrument) and one on the instrument's
// identity, and on the event and history tables one on RelNo and
// the row's date (a row already stored is found by them). Without them each such
// lookup reads the whole table, and a store slows down with every download
// the database already holds. New files get them with their tables; opening
// an older file adds those it lacks.
QStringList indexStatements(const Table &t);

// Creation with a given table list; CreateLogDatabase passes tables(). Tests
// pass a list that fails half-way to show that no file is left behind.
// diskFull, when given, says whether a failure came of a disk without room.
bool createDatabaseFile(const QString &path, const QList<Table> &tableList, QString *error,
                        bool *diskFull = nullptr);

} // namespace LogSchema

namespace modMain {
// Creates the log database with all its tables when no file exists at path;
// an existing file is left untouched. The tables are made in a file beside the
// target and renamed into place only when all of them exist, so a failure
// leaves no file behind. False with the engine's description in error on a
// failure; the caller shows it. diskFull, when given, says whether the
// failure came of a disk without room for the file.
bool CreateLogDatabase(const QString &path, QString *error = nullptr, bool *diskFull = nullptr);
} // namespace modMain
