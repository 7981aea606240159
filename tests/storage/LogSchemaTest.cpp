/*
 * Checks the table layout in LogSchema and the creation of database files from it. New files are
 * compared with fixed lists of tables, column counts and names, and the query plans of frequent
 * lookups must use an index. An older layout is derived by taking out the later columns, and is
 * then brought up to date column by column with its data kept. The remaining tests cover declared
 * widths and what creation leaves on disk when the file already exists or a step fails.
 */
#include "shared/LogSchema.h"
#include "shared/LogDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
// Folders are left out.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(LogSchema, NewDatabaseHoldsTheSixteenEmptyTables)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
    QString error;
    ASSERT_TRUE(modMain::CreateLogDatabase(path, &error)) << error.toStdString();
    // The folder is listed before the file is opened, so nothing that an open connection may place
    // beside the database can affect the result.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("MORVEX.db")}) << "no temporary file is left";

    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    const QStringList expected{
        "Log_head",    "Interval_Data", "Interval_Event", "Alarm_Data",      "SnapShot",    "Leak",
        "Bump",        "cHistory",      "cLatestHist",    "cLatestBumpHist", "Alarm_Event", "Trouble_Event",
        "Power_Event", "Setting_Event", "T_CERTIFICATE",  "M_RIGHTUSE"};
    // Compares the order as well as the names, so moving a table within the schema also fails
    // here.
    EXPECT_EQ(db.tables(), expected);
    // Starts as true so that the call has to clear it. New files do not have this table.
    bool sensorHistory = true;
    EXPECT_TRUE(db.tableExists(QStringLiteral("SensorHistory"), sensorHistory));
    EXPECT_FALSE(sensorHistory);

    // Column counts of the tables as created, plus the columns that later
    // releases add to older files (new files get them at once).
    const QList<QPair<QString, int>> counts{{"Log_head", 240},
                                            {"Interval_Data", 20},
                                            {"Interval_Event", 13},
                                            {"Alarm_Data", 11},
                                            {"SnapShot", 88},
                                            {"Leak", 89},
                                            {"Bump", 153},
                                            {"cHistory", 153 + 7},
                                            {"cLatestHist", 142 + 6 + 7},
                                            {"cLatestBumpHist", 142 + 4},
                                            {"Alarm_Event", 7},
                                            {"Trouble_Event", 7},
                                            {"Power_Event", 5},
                                            {"Setting_Event", 6},
                                            {"T_CERTIFICATE", 11},
                                            {"M_RIGHTUSE", 2}};
    // A sum keeps the created columns apart from the later ones: cLatestHist has 142 + 6 + 7 = 155
    // in a new file. A column added to the schema needs its count raised here.
    for (const auto &[table, n] : counts) {
        EXPECT_EQ(db.columns(table).size(), n) << table.toStdString();
        QVariant rows;
        // The table name is joined to the SQL because SQLite cannot bind a name as a value; it
        // comes from the fixed list above.
        ASSERT_TRUE(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table, {}, rows));
        EXPECT_EQ(rows.toInt(), 0) << table.toStdString();
    }

    // Spot checks of names the readers and writers rely on.
    const QList<QPair<QString, QString>> columns{{"Log_head", "Gas8Name10"},
                                                 {"Log_head", "Gas6LoFlag"},
                                                 {"Log_head", "Model"},
                                                 {"Interval_Data", "Gas8cnt"},
                                                 {"Interval_Event", "CommonData"},
                                                 {"SnapShot", "Gas8Mval"},
                                                 {"Leak", "Mode"},
                                                 {"Bump", "Gas8LowerLimit"},
                                                 {"cHistory", "Gas7LifeWarning"},
                                                 {"cLatestHist", "Gas6AfterLoFlag"},
                                                 {"cLatestHist", "Gas5Unit_l"},
                                                 {"cLatestHist", "Gas8LoEnable"},
                                                 {"cLatestBumpHist", "Gas6ResultLoFlag"},
                                                 {"cLatestBumpHist", "Gas1HiConc"},
                                                 {"Power_Event", "Power_Type"},
                                                 {"Setting_Event", "SettingData"},
                                                 {"T_CERTIFICATE", "EXECUTOR"},
                                                 {"M_RIGHTUSE", "OBJECT"}};
    for (const auto &[table, column] : columns)
        EXPECT_TRUE(db.columnExists(table, column)) << table.toStdString() << "." << column.toStdString();
    EXPECT_EQ(db.columns(QStringLiteral("Log_head")).first(), QStringLiteral("SeqNo"));
    EXPECT_EQ(db.columns(QStringLiteral("Log_head")).last(), QStringLiteral("Model"));
    // Position 8 is the ninth column. Mode has a fixed place in the table, unlike a column added
    // afterwards, which would stand at the end.
    EXPECT_EQ(db.columns(QStringLiteral("Leak")).at(8), QStringLiteral("Mode"));

    // The first column is the key.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo) VALUES (?, ?)"), {1, 1}));
    // RelNo differs and SeqNo repeats, so the refusal shows that SeqNo alone is the key.
    // M_RIGHTUSE is tried the same way below, with a text as its key.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo) VALUES (?, ?)"), {1, 2}));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO M_RIGHTUSE (OBJECT, ADMIN) VALUES (?, ?)"), {"A", "1"}));
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO M_RIGHTUSE (OBJECT, ADMIN) VALUES (?, ?)"), {"A", "2"}));
}

// The lookups a download makes for every log it stores find their rows
// through an index, so a store does not slow down with every download the
// database already holds.
TEST(LogSchema, DownloadLookupsUseAnIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(path));
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    QStringList lookups{
        // Is this trend log or snapshot stored already?
        "SELECT SeqNo FROM Log_head WHERE Dates = ? AND UserID = ? AND SerialNo = ? AND StationID = ? "
        "AND Types = ? AND Model = ?",
        // The header row of a history or event log.
        "SELECT SeqNo FROM Log_head WHERE UserID = ? AND StationID = ? AND SerialNo = ? AND Model = ? "
        "AND Types = ? ORDER BY SeqNo",
        "SELECT Dates, Last FROM Log_head WHERE SerialNo = ? AND Types = ? AND Model = ?"};
    int relNoTables = 0;
    // The lookups by RelNo are built from the schema itself, so a new table with that column is
    // tested without a change here.
    for (const LogSchema::Table &t : LogSchema::tables()) {
        for (const LogSchema::Column &c : t.columns) {
            if (c.name == QLatin1String("RelNo")) {
                lookups << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RelNo = ?").arg(t.name);
                ++relNoTables;
            }
        }
    }
    // Guards against a loop that finds nothing: if the column were renamed, the list would shrink
    // and the test would otherwise still pass.
    EXPECT_GE(relNoTables, 12);
    for (const QString &sql : lookups) {
        QList<DbRow> plan;
        // One value for each question mark, six for the first lookup, since a wrong number of
        // values makes the query fail. The value itself does not matter, because EXPLAIN QUERY
        // PLAN describes the query without running it.
        const QVariantList params(sql.count(QLatin1Char('?')), QVariant(1));
        ASSERT_TRUE(db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params, plan))
            << sql.toStdString() << ": " << db.lastError().toStdString();
        ASSERT_FALSE(plan.isEmpty());
        // "SEARCH t USING [COVERING] INDEX ...", never "SCAN t".
        const QString detail = plan.first().value(QStringLiteral("detail")).toString();
        // The blanks around INDEX let both "USING INDEX" and "USING COVERING INDEX" match, but not
        // a search by "INTEGER PRIMARY KEY". Only the first step of the plan is looked at.
        EXPECT_TRUE(detail.startsWith(QLatin1String("SEARCH")) && detail.contains(QLatin1String(" INDEX ")))
            << sql.toStdString() << ": " << detail.toStdString();
    }
}

TEST(LogSchema, LaterColumnsAreInNewFilesAndCanBeAddedToOlderOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(path));
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    // Altogether 39 columns. The sum must be extended when a later column is added to the schema.
    EXPECT_EQ(LogSchema::laterColumns().size(), 6 + 10 + 8 + 7 + 7 + 1);
    for (const LogSchema::LaterColumn &l : LogSchema::laterColumns())
        EXPECT_TRUE(db.columnExists(l.table, l.column.name)) << l.column.name.toStdString();

    // An older file: the tables without the later columns, with a row.
    QList<LogSchema::Table> old;
    // Each table is taken as a copy, so removing columns here does not change the schema that the
    // rest of the test compares against.
    for (LogSchema::Table t : LogSchema::tables()) {
        // remove_if moves the columns to keep to the front in their old order, and erase cuts off
        // the rest. Table and column name must both match, since the same column name may occur in
        // more than one table.
        t.columns.erase(std::remove_if(t.columns.begin(), t.columns.end(),
                                       [&](const LogSchema::Column &c) {
                                           for (const auto &l : LogSchema::laterColumns())
                                               if (l.table == t.name && l.column.name == c.name)
                                                   return true;
                                           return false;
                                       }),
                        t.columns.end());
        old.append(t);
    }
    const QString oldPath = dir.filePath(QStringLiteral("old.db"));
    ASSERT_TRUE(LogSchema::createDatabaseFile(oldPath, old, nullptr));
    LogDatabase odb;
    ASSERT_TRUE(odb.open(oldPath));
    // Gas6LoFlag is a later column and Gas7LoFlag is not, so this pair shows that only the listed
    // columns were taken out.
    EXPECT_FALSE(odb.columnExists(QStringLiteral("Log_head"), QStringLiteral("Gas6LoFlag")));
    EXPECT_TRUE(odb.columnExists(QStringLiteral("Log_head"), QStringLiteral("Gas7LoFlag")));
    ASSERT_TRUE(odb.exec(QStringLiteral("INSERT INTO Log_head (SeqNo, Names) VALUES (?, ?)"), {1, "kept"}));
    for (const LogSchema::LaterColumn &l : LogSchema::laterColumns()) {
        // SQLite refuses to add a column that is already there, so asking first lets the same loop
        // run on a file that has some of them.
        if (!odb.columnExists(l.table, l.column.name)) {
            EXPECT_TRUE(odb.addColumn(l.table, l.column.name, LogSchema::sqlType(l.column.type)))
                << odb.lastError().toStdString();
        }
    }
    // Only the number of columns is compared, not their order: SQLite appends added columns at the
    // end, while a new file may have them elsewhere. Code for both kinds of file must therefore go
    // by name.
    for (const LogSchema::Table &t : LogSchema::tables())
        EXPECT_EQ(odb.columns(t.name).size(), t.columns.size()) << t.name.toStdString();
    QVariant names;
    ASSERT_TRUE(odb.scalar(QStringLiteral("SELECT Names FROM Log_head WHERE SeqNo = 1"), {}, names));
    EXPECT_EQ(names.toString(), QStringLiteral("kept"));
}

TEST(LogSchema, DeclaredWidthsAreKnown)
{
    // A width of 0 means that none is declared: it is returned for a column such as Gas1Full and
    // also for an unknown table, so it must not be used as a length to cut to. Table and column
    // names are matched without regard to case.
    EXPECT_EQ(LogSchema::columnWidth(QStringLiteral("Log_head"), QStringLiteral("Names")), 40);
    EXPECT_EQ(LogSchema::columnWidth(QStringLiteral("log_head"), QStringLiteral("userid")), 20);
    EXPECT_EQ(LogSchema::columnWidth(QStringLiteral("Log_head"), QStringLiteral("Gas3Unit_l")), 5);
    EXPECT_EQ(LogSchema::columnWidth(QStringLiteral("Log_head"), QStringLiteral("FolderID")), 10);
    EXPECT_EQ(LogSchema::columnWidth(QStringLiteral("Log_head"), QStringLiteral("Gas1Full")), 0);
    EXPECT_EQ(LogSchema::columnWidth(QStringLiteral("Nowhere"), QStringLiteral("X")), 0);
}

TEST(LogSchema, ExistingFileIsLeftUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not touched");
    f.close();
    // Success here means that a file is present, not that it is usable: the content is plain text
    // and no database at all.
    EXPECT_TRUE(modMain::CreateLogDatabase(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not touched"));
}

TEST(LogSchema, FailedCreationLeavesNoFile)
{
    QTemporaryDir dir;
    QString error;
    // A folder that does not exist.
    const QString deep = dir.filePath(QStringLiteral("missing/MORVEX.db"));
    EXPECT_FALSE(modMain::CreateLogDatabase(deep, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(deep));

    // A creation that fails after some tables were made.
    QList<LogSchema::Table> tables = LogSchema::tables().mid(0, 3);
    // Three tables can be created before the fourth statement repeats the first name and fails, so
    // there is already something to clean up.
    LogSchema::Table broken = tables.first(); // same name again: refused
    tables.append(broken);
    const QString path = dir.filePath(QStringLiteral("MORVEX.db"));
    EXPECT_FALSE(LogSchema::createDatabaseFile(path, tables, &error));
    EXPECT_FALSE(error.isEmpty());
    // Neither the target file nor a temporary one may remain. A half-made file under the final
    // name would be taken for an existing database by the next call.
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(',').toStdString();

    // A directory in the way is an error, not an existing database.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dirdb")));
    // Something does exist at this path, so a mere test for existence would wrongly report
    // success.
    EXPECT_FALSE(modMain::CreateLogDatabase(dir.filePath(QStringLiteral("dirdb")), &error));
}

} // namespace
