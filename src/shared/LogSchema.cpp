/*
 * Keeps the layout of the log database as text constants and turns it, once on first use, into the
 * table list that the rest of the code reads. From that list come the lookups of tables and column
 * widths, the CREATE statements, the test of which parts a file lacks, and the building of a new
 * database file. Columns added by later releases stand in a second list, which is built first
 * because the tables are completed from it. That list serves twice: new files get its columns at
 * once, and older files may lack them without being reported.
 */
#include "shared/LogSchema.h"

#include "shared/AtomicFile.h"
#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/SystemWords.h"
#include "shared/modMainTexts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

namespace LogSchema {

namespace {

// One table as written down in the schema: head columns, a block that repeats
// per gas (its names get "Gas<n>" in front), tail columns. Columns read
// "Name Type" or "Name Varchar(n)".
struct TableText {
    // Names are compared without regard to case throughout, as SQLite does, but written into the
    // SQL as they stand here.
    const char *name;
    // Name of the primary key constraint. It goes to the table's first column, whichever that is,
    // so the first entry of head must stay the key.
    const char *key;
    const char *head;
    // The block is repeated for gases 1 to gasCount; with 0 the block is not read and the table
    // has no such columns.
    int gasCount;
    const char *gasBlock;
    const char *tail;
};

// clang-format off
const char kLogHeadGas[] =
    "Name Varchar(20), Full Float, Desit Float, Enable YesNo, Point Integer, Unit Varchar(5), "
    "Avr Float, Max Float, Min Float, Warning Float, Alarm Float, TWA Float, STEL Float, "
    "MaxDate Date, MinDate Date, Ratio Float, Full_l Float, Desit_l Float, Point_l Integer, "
    "Unit_l Varchar(5), LoFlag Integer, AlarmH Float, LowerLimit Float, A1H Integer, "
    "PRange Integer, Combi Integer, Pos Integer, Name10 Varchar(20)";
// Shared by SnapShot and Leak, so an edit here changes both tables.
const char kSnapHead[] =
    "SeqNo Integer, RelNo Integer, UserID Varchar(20), StationID Varchar(20), SerialNo Varchar(20), "
    "WriteDates Date, Dates Date, LoFlag Integer";
const char kSnapGas[] =
    "Name Varchar(20), Full Float, Desit Float, Point Integer, Unit Varchar(5), Enable YesNo, "
    "val Float, Mval Float, sts Integer, Name10 Varchar(20)";
// Shared by Bump and cHistory, as is the gas block below; an edit changes both tables.
const char kHistHead[] =
    "SeqNo Integer, RelNo Integer, UserID Varchar(20), StationID Varchar(20), SerialNo Varchar(20), "
    "WriteDates Date, Dates Date, LunchBreak Integer, SDMSerialNo Varchar(20)";
const char kHistGas[] =
    "Name Varchar(20), Full Float, Desit Float, Point Integer, Unit Varchar(5), Ratio Float, "
    "Enable YesNo, Before Float, After Float, Judge Integer, LoFlag Integer, Full_l Float, "
    "Desit_l Float, Point_l Integer, Unit_l Varchar(5), Range Integer, Name10 Varchar(20), "
    "LowerLimit Float";
// Serves Alarm_Event and Trouble_Event alike.
const char kEventCols[] =
    "SeqNo Integer, RelNo Integer, GasNo Integer, GasName Varchar(20), Alarm_Type Integer, "
    "Dates Date, GasName10 Varchar(20)";

// The column order here is the order in the created table. Interval_Data, for example, gets 4 head
// columns and 8 times 2 gas columns, 20 in all, from SeqNo to Gas8cnt. A column added here alone
// is reported by missingParts for files made before it; one that such files may lack needs an
// entry in kLater too.
const TableText kTables[] = {
    {"Log_head", "SeqNoKey",
     "SeqNo Integer, Names Varchar(40), UserID Varchar(20), StationID Varchar(20), SerialNo Varchar(20), "
     "RomNum Integer, Types Integer, LogNo Integer, Dcount Integer, FolderID Varchar(10), Dates Date, "
     "Last Date, Interval Integer, Sampling Integer, LunchBreak Integer",
     8, kLogHeadGas, "Model Varchar(20)"},
    {"Interval_Data", "SeqNoKey", "SeqNo Integer, RelNo Integer, Datetimes Date, EvtTime Date",
     8, "Value Float, cnt Integer", ""},
    {"Interval_Event", "SeqNoKey", "SeqNo Integer, RelNo Integer, Datetimes Date, BaseDate Date",
     8, "Event Integer", "CommonData Varchar(20)"},
    {"Alarm_Data", "SeqNoKey", "SeqNo Integer, RelNo Integer, Datetimes Date", 8, "Value Float", ""},
    {"SnapShot", "SeqNoKey", kSnapHead, 8, kSnapGas, ""},
    {"Leak", "SeqNoKey", "", 8, kSnapGas, ""}, // head: SnapShot's plus Mode, filled in below
    {"Bump", "SeqNoKey", kHistHead, 8, kHistGas, ""},
    {"cHistory", "SeqNoKey", kHistHead, 8, kHistGas, ""},
    {"cLatestHist", "SeqNoKey",
     "SeqNo Integer, UserID Varchar(20), StationID Varchar(20), SerialNo Varchar(20), WriteDates Date, "
     "CalLimit Integer",
     8,
     "Name Varchar(20), Full Float, Desit Float, Point Integer, Unit Varchar(5), Point_l Integer, "
     "Unit_l Varchar(5), Enable YesNo, Check YesNo, HiCalDate Date, HiBefore Varchar(10), "
     "HiAfter Varchar(10), LoCalDate Date, LoBefore Varchar(10), LoAfter Varchar(10), LoEnable YesNo, "
     "Name10 Varchar(20)",
     ""},
    {"cLatestBumpHist", "SeqNoKey",
     "SeqNo Integer, UserID Varchar(20), StationID Varchar(20), SerialNo Varchar(20), WriteDates Date, "
     "BumpLimit Integer",
     8,
     "Name Varchar(20), Full Float, Desit Float, Point Integer, Unit Varchar(5), Point_l Integer, "
     "Unit_l Varchar(5), Enable YesNo, Check YesNo, HiBumpDate Date, HiResult Varchar(10), "
     "HiConc Varchar(10), LoBumpDate Date, LoResult Varchar(10), LoConc Varchar(10), LoEnable YesNo, "
     "Name10 Varchar(20)",
     ""},
    {"Alarm_Event", "SeqNoKey", kEventCols, 0, "", ""},
    {"Trouble_Event", "SeqNoKey", kEventCols, 0, "", ""},
    {"Power_Event", "SeqNoKey", "SeqNo Integer, RelNo Integer, LogCnt Long, Dates Date, Power_Type YesNo",
     0, "", ""},
    {"Setting_Event", "SeqNoKey",
     "SeqNo Integer, RelNo Integer, ChangeDate Date, Pno Varchar(5), Dates Date, SettingData memo", 0, "", ""},
    {"T_CERTIFICATE", "C_NUMBER",
     "C_NUMBER Integer, CERTIFICATE Varchar(50), SeqNo Integer, RelNo Integer, LABO_NAME memo, "
     "LABO_ADDRESS memo, STANDARD memo, TRACEABILITY memo, ENVIRONMENTAL memo, OBSERVATIONS memo, "
     "EXECUTOR Varchar(40)",
     0, "", ""},
    {"M_RIGHTUSE", "OBJECT", "OBJECT Varchar(50), ADMIN Varchar(12)", 0, "", ""},
};

// Added by later releases: (table, gas numbers, per-gas suffix with type).
struct LaterText {
    const char *table;
    // First gas number of the range; 0 marks columns of the table itself, which get no prefix, and
    // lastGas is then not read.
    int firstGas;
    // Inclusive: 5 and 6 stand for two gases.
    int lastGas;
    const char *block; // per gas, in the order the upgrade adds them
};
// Some of them (the LoFlag columns, Point_l and Unit_l of channels 5 and 6)
// are part of the tables as created already; the rest is appended to new files.
const LaterText kLater[] = {
    {"Log_head", 1, 6, "LoFlag Integer"},
    {"cLatestHist", 5, 6,
     "AutoCalisLo YesNo, BeforeLoFlag YesNo, AfterLoFlag YesNo, Point_l Integer, Unit_l Varchar(5)"},
    {"cLatestBumpHist", 5, 6, "ConcentrationLoFlag YesNo, ResultLoFlag YesNo, Point_l Integer, Unit_l Varchar(5)"},
    {"cLatestHist", 1, 7, "LifeWarning Integer"},
    {"cHistory", 1, 7, "LifeWarning Integer"},
    {"SnapShot", 0, 0, "LoFlag Integer"},
};
// clang-format on

ColumnType parseType(const QString &text, int *width)
{
    // Compiled once and kept, since this runs for every column of the layout.
    static const QRegularExpression varchar(QStringLiteral("^varchar\\((\\d+)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    *width = 0;
    // "Varchar(20)" gives Varchar with width 20. The other types leave the width at 0, which
    // columnWidth hands on as no limit known.
    const auto m = varchar.match(text);
    if (m.hasMatch()) {
        *width = m.captured(1).toInt();
        return ColumnType::Varchar;
    }
    const QString t = text.toLower();
    if (t == u"integer")
        return ColumnType::Integer;
    if (t == u"long")
        return ColumnType::Long;
    if (t == u"float")
        return ColumnType::Float;
    if (t == u"yesno")
        return ColumnType::YesNo;
    if (t == u"date")
        return ColumnType::Date;
    // A misspelt type stops a debug build here; where asserts are compiled out it would become a
    // Memo column.
    Q_ASSERT(t == u"memo");
    return ColumnType::Memo;
}

// Splits at commas, then at spaces, so a type may contain neither. An empty text gives an empty
// list, which tables without a head or tail rely on.
QList<Column> parseColumns(const char *text, const QString &prefix = QString())
{
    QList<Column> cols;
    const QString s = QString::fromLatin1(text);
    for (const QString &part : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList nt = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An entry that is not exactly a name and a type is dropped without a word, so a slip in
        // the constants shows up as an absent column.
        if (nt.size() != 2)
            continue;
        Column c;
        c.name = prefix + nt[0];
        c.type = parseType(nt[1], &c.width);
        cols.append(c);
    }
    return cols;
}

// Gas 3 with "Name Varchar(20)" gives the column Gas3Name.
QList<Column> gasColumns(int gas, const char *block)
{
    return parseColumns(block, QStringLiteral("Gas%1").arg(gas));
}

// Expands kLater row by row, gas by gas, and within a gas in block order: Gas5AutoCalisLo to
// Gas5Unit_l come before Gas6AutoCalisLo. It must not call tables(), whose own first use waits for
// this list.
QList<LaterColumn> buildLater()
{
    QList<LaterColumn> list;
    for (const LaterText &l : kLater) {
        if (l.firstGas == 0) { // a column of the table itself, not per gas
            for (const Column &c : parseColumns(l.block))
                list.append({QString::fromLatin1(l.table), c});
            continue;
        }
        for (int g = l.firstGas; g <= l.lastGas; ++g) {
            for (const Column &c : gasColumns(g, l.block))
                list.append({QString::fromLatin1(l.table), c});
        }
    }
    return list;
}

// Puts each table together as head, gas blocks, tail, then the later columns it does not have yet.
QList<Table> buildTables()
{
    QList<Table> list;
    for (const TableText &t : kTables) {
        Table table;
        table.name = QString::fromLatin1(t.name);
        table.keyName = QString::fromLatin1(t.key);
        // The head text of Leak is empty and not read: its columns are SnapShot's eight with Mode
        // as the ninth, ahead of Gas1Name.
        if (table.name == u"Leak") {
            table.columns = parseColumns(kSnapHead);
            table.columns.append(parseColumns("Mode Varchar(5)"));
        } else {
            table.columns = parseColumns(t.head);
        }
        for (int g = 1; g <= t.gasCount; ++g)
            table.columns.append(gasColumns(g, t.gasBlock));
        table.columns.append(parseColumns(t.tail));
        for (const LaterColumn &l : laterColumns()) {
            if (l.table != table.name)
                continue;
            // A repeated column name would make SQLite refuse the CREATE TABLE. cLatestHist has 17
            // later columns; Point_l and Unit_l of gases 5 and 6 are in its block already, so 13
            // are appended.
            const bool present =
                std::any_of(table.columns.cbegin(), table.columns.cend(), [&](const Column &c) {
                    return c.name.compare(l.column.name, Qt::CaseInsensitive) == 0;
                });
            if (!present)
                table.columns.append(l.column);
        }
        list.append(table);
    }
    return list;
}

} // namespace

// Built at the first call and kept to the program's end, so the reference stays valid.
const QList<LaterColumn> &laterColumns()
{
    static const QList<LaterColumn> list = buildLater();
    return list;
}

// Tables an older file may lack without missingParts reporting them. They are in tables() as well,
// so new files have them from the start.
QStringList laterTables()
{
    return {QStringLiteral("T_CERTIFICATE"), QStringLiteral("M_RIGHTUSE")};
}

// Compares the tables and columns found in a file with the layout and returns one message for each
// part that is lacking; an empty list means none is. Tables and columns the layout does not know
// are ignored.
QStringList missingParts(const QList<QPair<QString, QStringList>> &fileTables)
{
    QHash<QString, QSet<QString>> present;
    // Lower case on both sides makes the comparison independent of how the file spells its names.
    for (const auto &[name, columns] : fileTables) {
        QSet<QString> &set = present[name.toLower()];
        for (const QString &column : columns)
            set.insert(column.toLower());
    }
    const QStringList laterMade = laterTables();
    QSet<QString> later;
    for (const LaterColumn &lc : laterColumns())
        later.insert(lc.table.toLower() + QLatin1Char('.') + lc.column.name.toLower());
    QStringList missing;
    for (const Table &t : tables()) {
        const auto found = present.constFind(t.name.toLower());
        // An absent table gives one message at most, and its columns are not listed on top. A
        // later table that is there has its columns checked like the others.
        if (found == present.cend()) {
            if (!laterMade.contains(t.name, Qt::CaseInsensitive))
                missing << modMain::LoadResText(CauseTexts::kTableMissing, t.name);
            continue;
        }
        for (const Column &c : t.columns) {
            // The exemption goes by table and column together. Log_head without Gas6LoFlag passes,
            // because kLater names gases 1 to 6; without Gas7LoFlag it is reported.
            if (!found->contains(c.name.toLower()) &&
                !later.contains(t.name.toLower() + QLatin1Char('.') + c.name.toLower()))
                missing << modMain::LoadResText(CauseTexts::kColumnMissing, t.name, c.name);
        }
    }
    return missing;
}

const QList<Table> &tables()
{
    static const QList<Table> list = buildTables();
    return list;
}

// The pointer leads into the static list, so it stays valid and must not be deleted. An unknown
// name gives nullptr.
const Table *table(const QString &name)
{
    for (const Table &t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Width from the layout: 5 for Gas1Unit of Log_head. An unknown table, an unknown column and a
// column of another type all give 0, so 0 must not be taken as a length to cut to.
int columnWidth(const QString &tableName, const QString &column)
{
    const Table *t = table(tableName);
    if (!t)
        return 0;
    for (const Column &c : t->columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type == ColumnType::Varchar ? c.width : 0;
    }
    return 0;
}

// Varchar widths are lost here, and SQLite would not enforce them anyway; code that must keep to a
// width has to ask columnWidth.
QString sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::YesNo:
        return QStringLiteral("INTEGER");
    case ColumnType::Float:
        return QStringLiteral("REAL");
    case ColumnType::Date:
    case ColumnType::Varchar:
    case ColumnType::Memo:
        return QStringLiteral("TEXT");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("TEXT");
}

// Where the first column is an Integer, as SeqNo is, the key becomes SQLite's own row number and
// needs no separate index. There is no IF NOT EXISTS, so the statement fails on a file that
// already has the table.
QString createStatement(const Table &t)
{
    QStringList defs;
    for (int i = 0; i < t.columns.size(); ++i) {
        const Column &c = t.columns[i];
        QString def = c.name + QLatin1Char(' ') + sqlType(c.type);
        if (i == 0)
            def += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(t.keyName);
        defs << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, defs.join(QStringLiteral(", ")));
}

// IF NOT EXISTS goes by the index name alone: an index whose columns are changed here under the
// same name stays as it was in files that have it.
QStringList indexStatements(const Table &t)
{
    QStringList out;
    auto has = [&t](const char *name) {
        return std::any_of(t.columns.cbegin(), t.columns.cend(), [name](const Column &c) {
            return c.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        });
    };
    auto is = [&t](const char *name) {
        return t.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (has("RelNo"))
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_RelNo ON %1 (RelNo)").arg(t.name);
    if (is("Log_head")) {
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_SerialNo ON %1 (SerialNo, Dates)").arg(t.name);
        // The event and history stores find their instrument's header row
        // by this identity for every item they store.
        out << QStringLiteral(
                   "CREATE INDEX IF NOT EXISTS %1_Identity ON %1 (SerialNo, UserID, StationID, Model, Types)")
                   .arg(t.name);
    }
    // Rows already stored are recognised by their log and their date; without
    // these each check reads every row of the log.
    if (is("Alarm_Event") || is("Trouble_Event") || is("Power_Event") || is("cHistory") || is("Bump"))
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_RelNoDates ON %1 (RelNo, Dates)").arg(t.name);
    // Same index name ending as above, but the second column is ChangeDate, although this table
    // has a Dates column too.
    if (is("Setting_Event"))
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS %1_RelNoDates ON %1 (RelNo, ChangeDate)")
                   .arg(t.name);
    return out;
}

// True means a file is at path, made now or there before. Both error and diskFull may be null;
// diskFull is set only when the engine or the system reports lack of room.
bool createDatabaseFile(const QString &path, const QList<Table> &tableList, QString *error, bool *diskFull)
{
    auto failWith = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (error)
        error->clear();
    if (diskFull)
        *diskFull = false;
    // The engine's failures: no room is told as such (its "database or disk
    // is full" names neither the file nor what to do).
    auto engineFailed = [&](const LogDatabase &db, const QString &message) {
        if (diskFull)
            *diskFull = db.lastErrorDiskFull();
        return failWith(message);
    };
    // A used-up disk quota counts as a full disk.
    auto systemFailed = [&](int errorNumber, const QString &message) {
        if (diskFull)
            *diskFull = errorNumber == ENOSPC || errorNumber == EDQUOT;
        return failWith(message);
    };
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return failWith(modMain::LoadResText(CauseTexts::kNotAFile, path));
    // A file already there is left alone and not looked into, so success says nothing about its
    // contents.
    if (target.exists())
        return true;
    if (!target.dir().exists())
        return failWith(modMain::LoadResText(CauseTexts::kFolderMissing, target.absolutePath()));

    // Build the whole file under a temporary name beside the target, then
    // rename it into place: a failure on the way leaves no database file that
    // would later pass for a complete one.
    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // Cleared so that an ENOSPC left by some earlier call cannot be told as a full disk when the
    // open fails without setting a number.
    errno = 0;
    if (!temp.open())
        return systemFailed(
            errno, modMain::LoadResText(CauseTexts::kDatabaseNotCreated, path, SystemWords::OfFile(temp)));
    // A temporary file is the owner's alone; the database is the user's
    // file, shared as the umask shares the user's files (the users of one
    // data folder with a group-writable umask).
    if (::fchmod(temp.handle(), mode_t(AtomicFile::NewFileMode())) != 0)
        return failWith(modMain::LoadResText(CauseTexts::kDatabaseNotCreated, path, SystemWords::Of(errno)));
    // Closed only after the mode is set, which needs the handle, and before the engine opens the
    // file: on POSIX systems a later close of this handle would drop the engine's locks on it. The
    // file itself stays until temp is destroyed.
    temp.close();

    {
        LogDatabase db;
        if (!db.create(temp.fileName()))
            return engineFailed(db, db.lastError());
        // One transaction for all tables and indexes; without it SQLite would commit every CREATE
        // by itself. Declared after db, so it is destroyed before the connection it uses.
        DbTransaction tx(db);
        if (!tx.isActive())
            return engineFailed(db, db.lastError());
        for (const Table &t : tableList) {
            if (!db.exec(createStatement(t)))
                return engineFailed(db, QStringLiteral("Table %1: %2").arg(t.name, db.lastError()));
            for (const QString &index : indexStatements(t)) {
                if (!db.exec(index))
                    return engineFailed(db, QStringLiteral("Table %1: %2").arg(t.name, db.lastError()));
            }
        }
        if (!tx.commit())
            return engineFailed(db, db.lastError());
        // Closed before the rename, because SQLite names its journal after the path it opened.
        db.close();
    }

    // Qt's rename does not replace an existing file, so a file made meanwhile makes it fail. The
    // existence is asked afresh by path, as target may hold its earlier answer. The temporary file
    // is then removed with temp.
    if (!temp.rename(target.absoluteFilePath())) {
        // Another program may have made the file in the meantime: theirs stays.
        if (QFileInfo::exists(path))
            return true;
        return failWith(
            modMain::LoadResText(CauseTexts::kDatabaseNotCreated, path, SystemWords::OfFile(temp)));
    }
    // After the rename temp stands for the finished database; left on, the automatic removal would
    // delete it on return.
    temp.setAutoRemove(false);
    return true;
}

} // namespace LogSchema

namespace modMain {

// Makes a file with the whole layout, later tables and columns included, so a new file needs no
// upgrade to match tables().
bool CreateLogDatabase(const QString &path, QString *error, bool *diskFull)
{
    return LogSchema::createDatabaseFile(path, LogSchema::tables(), error, diskFull);
}

} // namespace modMain
