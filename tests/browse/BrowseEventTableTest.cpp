// The browse tables that read the database themselves: alarm, trouble and
// power events, setting changes and the sensor change history, from
// hand-made rows and from the logs a builder image stored.
#include "KindTableSupport.h"
#include "records/BrowseDatasType.h"
#include "records/SettingItems.h"
#include "records/clsAlarm.h"
#include "records/clsSettingChange.h"
#include "support/UncheckableTables.h"
#include "ui/export/DataSampleExport.h"
#include "ui/panels/browse/BrowseEventTables.h"

#include <gtest/gtest.h>

using namespace kindtables;
namespace E = BrowseEventTables;

namespace {

// Seeds Log_head and event rows in a test database, has the BrowseEventTables functions fill a
// grid, and compares its captions, texts, colours, alignment and merged cells. A test inserts its
// rows first, then passes open() to the first Show call; later calls in the same test pass the
// already open db. The grid is shared by the calls of one test, so a second call also shows that
// nothing of the previous table is left. Successful calls with nothing to list leave the header
// row alone, while a database that cannot be read gives false and a reason. Two tests compare
// against rows stored from a builder image or against the change list of clsSettingChange instead
// of fixed texts.
class EventTables : public KindTableFixture {
protected:
    // Opens the test's database file and hands back the connection, so the call can stand as an
    // argument of a Show function. BuilderImageEventLogs calls it once per log kind, so opening
    // again on the same object has to succeed as well.
    LogDatabase &open()
    {
        // EXPECT and not ASSERT: a fatal check returns without a value, which a function with a
        // return type cannot do.
        EXPECT_TRUE(db.open(dbPath));
        return db;
    }
    // A member, so the connection stays usable after the call that opened it. GoogleTest builds a
    // new fixture for each test, so every test starts with it unopened.
    LogDatabase db;
};

// Four alarms go in, three of them of log 5. The dates, not the SeqNo order, decide the rows:
// SeqNo 2 (9 Jan), 3 (5 Jan), 1 (2 Jan).
TEST_F(EventTables, AlarmEventsNewestFirstWithChannelAndEventTexts)
{
    // The first argument is the log's SeqNo, the second its Types; kind 5 is read from
    // Alarm_Event.
    head(5, 5);
    insert("Alarm_Event", {{"SeqNo", 1},
                           {"RelNo", 5},
                           {"GasNo", 0},
                           {"GasName", "CO"},
                           {"Alarm_Type", -10002},
                           {"Dates", at(2024, 1, 2, 3)}});
    // GasNo 15 marks the instrument body, which has no channel: column Ch shows "-" instead of 16.
    insert("Alarm_Event", {{"SeqNo", 2},
                           {"RelNo", 5},
                           {"GasNo", 15},
                           {"GasName", "Body"},
                           {"Alarm_Type", -10001},
                           {"Dates", at(2024, 1, 9, 3)}});
    // GasNo counts from 0, so 2 is shown as channel 3. An Alarm_Type of 0 has no event text and
    // leaves the cell empty.
    insert("Alarm_Event", {{"SeqNo", 3},
                           {"RelNo", 5},
                           {"GasNo", 2},
                           {"GasName", "H2S"},
                           {"Alarm_Type", 0},
                           {"Dates", at(2024, 1, 5, 3)}});
    // Belongs to log 99. Its date lies between two alarms of log 5, so a missing RelNo filter
    // would add a row in the middle.
    insert("Alarm_Event", {{"SeqNo", 4},
                           {"RelNo", 99},
                           {"GasNo", 1},
                           {"GasName", "O2"},
                           {"Alarm_Type", -10002},
                           {"Dates", at(2024, 1, 6, 3)}});

    QString why;
    // A fatal check, because the texts below would only repeat the failure; the reason is printed
    // with it.
    ASSERT_TRUE(E::ShowEventTable(table, open(), 5, kModel, 5, &why)) << why.toStdString();
    ASSERT_EQ(table.Cols(), 5);
    // The header and the three alarms of log 5.
    ASSERT_EQ(table.Rows(), 4);
    EXPECT_EQ(rowTexts(table, 0), (QStringList{"No", "Date/Time", "Ch", "Gas", "Event"}));
    EXPECT_EQ(rowTexts(table, 1), (QStringList{"1", dateText(2024, 1, 9, 3), "-", "Body", "WARNING"}));
    EXPECT_EQ(rowTexts(table, 2), (QStringList{"2", dateText(2024, 1, 5, 3), "3", "H2S", ""}));
    EXPECT_EQ(rowTexts(table, 3), (QStringList{"3", dateText(2024, 1, 2, 3), "1", "CO", "ALARM"}));
    // Alarm rows carry no colour, whatever their event; the header is included in the loop.
    for (int r = 0; r < table.Rows(); ++r)
        for (int c = 0; c < table.Cols(); ++c)
            EXPECT_FALSE(back(table, r, c).isValid()) << r << "," << c;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    EXPECT_EQ(table.gridModel()->ColAlignment(0), Qt::AlignCenter);
    EXPECT_EQ(table.gridModel()->ColAlignment(1), left);
    EXPECT_EQ(table.gridModel()->ColAlignment(2), Qt::AlignCenter);
    EXPECT_EQ(table.gridModel()->ColAlignment(3), left);
}

// Covers the on and off texts, the single coloured column, and the reset of the grid when another
// kind follows.
TEST_F(EventTables, PowerOnCellsAloneAreGreen)
{
    head(7, 7);
    // -1 is on and 0 is off. Entry k is dated 1 + k February, so the newest, 4 February, is off.
    const int types[] = {-1, 0, -1, 0};
    for (int k = 0; k < 4; ++k)
        insert("Power_Event",
               {{"SeqNo", k + 1}, {"RelNo", 7}, {"Dates", at(2024, 2, 1 + k, 8)}, {"Power_Type", types[k]}});
    ASSERT_TRUE(E::ShowEventTable(table, open(), 7, kModel, 7));
    ASSERT_EQ(table.Cols(), 3);
    ASSERT_EQ(table.Rows(), 5);
    EXPECT_EQ(rowTexts(table, 0), (QStringList{"No", "Date/Time", "Power"}));
    const QColor green = BrowseTableParts::rgb(0, 255, 0);
    // Newest first: 4 Feb off, 3 Feb on, 2 Feb off, 1 Feb on.
    for (int r = 1; r <= 4; ++r) {
        // Newest first turns the order round: row 2 is 3 February (k = 2, on) and row 4 is 1
        // February (k = 0, on).
        const bool on = r % 2 == 0;
        EXPECT_EQ(table.TextMatrix(r, 0), QString::number(r));
        // Row 1 gives 5 - 1 = 4 February, row 4 gives 1 February.
        EXPECT_EQ(table.TextMatrix(r, 1), dateText(2024, 2, 5 - r, 8));
        EXPECT_EQ(table.TextMatrix(r, 2), on ? "ON" : "OFF");
        // A default QColor is invalid and stands for a cell without a background of its own.
        EXPECT_EQ(back(table, r, 2), on ? green : QColor()) << r;
        EXPECT_FALSE(back(table, r, 0).isValid());
        EXPECT_FALSE(back(table, r, 1).isValid());
    }

    // The next table starts from a cleared grid: no green cell stays behind.
    head(6, 6);
    // Log 6 has a head but no trouble events. The connection is still open from the call above, so
    // db is passed directly.
    ASSERT_TRUE(E::ShowEventTable(table, db, 6, kModel, 6));
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(rowTexts(table, 0), (QStringList{"No", "Date/Time", "Ch", "Gas/Body", "Event"}));
    EXPECT_FALSE(back(table, 1, 2).isValid());
}

// Separates two cases: a log that is not found is a success with no rows, a connection that is not
// open is a failure.
TEST_F(EventTables, MissingHeadRowOrDatabaseLeavesTheHeaderAlone)
{
    head(5, 5);
    insert("Alarm_Event", {{"SeqNo", 1},
                           {"RelNo", 5},
                           {"GasNo", 0},
                           {"GasName", "CO"},
                           {"Alarm_Type", -10002},
                           {"Dates", at(2024, 1, 2, 3)}});
    // No row 404, and no row 5 of another model: relation number 0.
    QString why;
    ASSERT_TRUE(E::ShowEventTable(table, open(), 5, kModel, 404, &why));
    EXPECT_EQ(table.Rows(), 1);
    // The model is part of the key: SeqNo 5 exists, but not under this model.
    ASSERT_TRUE(E::ShowEventTable(table, db, 5, QStringLiteral("OTHER"), 5, &why));
    EXPECT_EQ(table.Rows(), 1);
    // The counterpart of the two calls above: the right key finds the alarm, so the empty tables
    // were due to the key.
    ASSERT_TRUE(E::ShowEventTable(table, db, 5, kModel, 5, &why));
    EXPECT_EQ(table.Rows(), 2);

    // Never opened, so the queries have no database to run on.
    LogDatabase closed;
    EXPECT_FALSE(E::ShowEventTable(table, closed, 7, kModel, 5, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(table.Rows(), 1);
    // Three columns are the power table's. The header is set up for the requested kind even on
    // failure and replaces the five alarm columns.
    EXPECT_EQ(table.Cols(), 3);
    // Emptied so that the next check proves the setting table gave its own reason.
    why.clear();
    EXPECT_FALSE(E::ShowSettingTable(table, closed, kModel, 5, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(table.Rows(), 1);
}

// Compares each event table with a direct query of the rows stored from the image, so no expected
// texts are written down here.
TEST_F(EventTables, BuilderImageEventLogs)
{
    ASSERT_TRUE(browsetest::storeBuilderImage(dir.filePath(QStringLiteral("MORVEX.DAT"))));
    for (int types : {5, 6, 7}) {
        // One head per kind is required, because heads[0] supplies the key for the table.
        const auto heads = rows(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = ?"), {types});
        ASSERT_EQ(heads.size(), 1) << types;
        const qint64 seq = heads[0].value(QStringLiteral("SeqNo")).toLongLong();
        const QString model = heads[0].value(QStringLiteral("Model")).toString();
        const char *eventTable = types == 5 ? "Alarm_Event" : types == 6 ? "Trouble_Event" : "Power_Event";
        // Sorted as the table is expected to be, so stored[i] belongs to grid row i + 1.
        const auto stored = rows(
            QStringLiteral("SELECT * FROM %1 WHERE RelNo = ? ORDER BY Dates DESC").arg(eventTable), {seq});
        ASSERT_FALSE(stored.isEmpty());
        ASSERT_TRUE(E::ShowEventTable(table, open(), types, model, seq));
        ASSERT_EQ(table.Rows(), stored.size() + 1);
        for (int i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(table.TextMatrix(i + 1, 1),
                      browsetest::dateText(DbValue::toDate(stored[i].value("Dates"))));
            // The power table has its on/off text in column 2 and no gas columns.
            if (types == 7)
                continue;
            const int gasNo = stored[i].value(QStringLiteral("GasNo")).toInt();
            // The same channel rule as for alarms: 15 becomes "-", other numbers are raised by
            // one.
            EXPECT_EQ(table.TextMatrix(i + 1, 2),
                      gasNo == 15 ? QStringLiteral("-") : QString::number(gasNo + 1));
            EXPECT_EQ(table.TextMatrix(i + 1, 3), stored[i].value(QStringLiteral("GasName")).toString());
        }
        if (types == 6) { // every trouble block has an event of the instrument body
            // contains() on a string list compares whole cells, so a dash inside a date does not
            // count.
            EXPECT_TRUE(rowTexts(table, 1).contains("-") || rowTexts(table, 2).contains("-"));
        }
    }
}

// A settings image of 501 bytes as the stored text (two digits a byte).
QString image(QByteArray bytes)
{
    // Byte 5 becomes "05", so the text has twice as many characters as the image has bytes.
    return QString::fromLatin1(bytes.toHex().toUpper());
}
QByteArray zeros()
{
    // The image begins kImageOffset bytes into the record, so it is shorter than the record by
    // that much.
    return QByteArray(SettingItems::kRecordSize - SettingItems::kImageOffset, '\0');
}
// Item positions are given in the whole record; subtracting the offset turns them into an index of
// the image.
constexpr int kVolume = 12 - SettingItems::kImageOffset;       // "ブザーの音量", one byte
constexpr int kCalPassword = 438 - SettingItems::kImageOffset; // a password word

// Three records of log 14 give two changes. February is the first and lists its settings in full,
// October differs from it in two items, and November equals October and adds nothing.
TEST_F(EventTables, SettingChangesLatestFirstByStoredDateWithMergedDates)
{
    head(14, 14);
    QByteArray changed = zeros();
    changed[kVolume] = 5;
    // The word is stored low byte first: 0x34 then 0x12 is 0x1234, or 4660.
    changed[kCalPassword] = 0x34;
    changed[kCalPassword + 1] = 0x12;
    // Stored out of order; February before October although "10/1/2024"
    // sorts before "2/1/2024" as text.
    insert(
        "Setting_Event",
        {{"SeqNo", 2}, {"RelNo", 14}, {"ChangeDate", at(2024, 10, 1, 9)}, {"SettingData", image(changed)}});
    // The oldest record despite being inserted second. It has nothing before it to be compared
    // with.
    insert("Setting_Event",
           {{"SeqNo", 1}, {"RelNo", 14}, {"ChangeDate", at(2024, 2, 1, 8)}, {"SettingData", image(zeros())}});
    // The same image again adds no row.
    insert(
        "Setting_Event",
        {{"SeqNo", 3}, {"RelNo", 14}, {"ChangeDate", at(2024, 11, 1, 7)}, {"SettingData", image(changed)}});
    // A later date than the rest, but of log 15: without the RelNo filter it would affect the top
    // of the table.
    insert(
        "Setting_Event",
        {{"SeqNo", 4}, {"RelNo", 15}, {"ChangeDate", at(2024, 12, 1, 7)}, {"SettingData", image(zeros())}});

    QStringList first;
    qint16 firstCount = 0;
    // Builds the expected list for the first record: against a text of F digits every byte of the
    // zero image differs. Each line holds the setting's name, a TAB and the value.
    clsSettingChange::getChangeData(QString(image(zeros()).size(), 'F'), image(zeros()), first, firstCount);
    // Makes sure the loop over the February rows and the check of their merged cell have something
    // to work on.
    ASSERT_GT(firstCount, 2);

    QString why;
    ASSERT_TRUE(E::ShowSettingTable(table, open(), kModel, 14, &why)) << why.toStdString();
    ASSERT_EQ(table.Cols(), 4);
    // The header, two October changes and the full February list.
    ASSERT_EQ(table.Rows(), 1 + 2 + firstCount);
    EXPECT_EQ(rowTexts(table, 0), (QStringList{"No", "Date/Time", "Setting", "Value"}));
    EXPECT_EQ(rowTexts(table, 1),
              (QStringList{"1", dateText(2024, 10, 1, 9), QString::fromUtf8("ブザーの音量"), "5"}));
    // The password's name is shown, but its value 4660 is replaced by asterisks.
    EXPECT_EQ(rowTexts(table, 2),
              (QStringList{"2", dateText(2024, 10, 1, 9), QString::fromUtf8("CALパスワード"), "****"}));
    // Numbers run on through the changes although their date cells are merged.
    for (int r = 1; r < table.Rows(); ++r)
        EXPECT_EQ(table.TextMatrix(r, 0), QString::number(r));
    bool secondTab = false;
    // Rows 1 and 2 are October's, so February's line j stands in row j + 3.
    for (int r = 3; r < table.Rows(); ++r) {
        EXPECT_EQ(table.TextMatrix(r, 1), dateText(2024, 2, 1, 8));
        const int j = r - 3;
        EXPECT_EQ(table.TextMatrix(r, 2), first[j].section('\t', 0, 0));
        // Takes everything after the first TAB: "a", "b" and "c" joined by TABs give "b" and "c"
        // with the TAB between them.
        EXPECT_EQ(table.TextMatrix(r, 3), first[j].section('\t', 1));
        secondTab = secondTab || table.TextMatrix(r, 3).contains('\t');
        EXPECT_NE(table.TextMatrix(r, 3), "4660"); // no password in clear (0x1234)
    }
    EXPECT_TRUE(secondTab); // a curve's step keeps its own TAB in the value
    // One date cell over the rows of each change (the view counts without the header row).
    EXPECT_EQ(table.rowSpan(0, 1), 2);
    // View row 2 is grid row 3, where February starts.
    EXPECT_EQ(table.rowSpan(2, 1), firstCount);
    // The setting column stays unmerged; the span belongs to the date column.
    EXPECT_EQ(table.rowSpan(0, 2), 1);
}

// The clear password may reach the grid, so what leaves the grid has to be masked on its own. This
// is checked for a single row and for the whole export text.
TEST_F(EventTables, HiddenModeShowsPasswordsInTheTableOnlyNeverInFilesOrPages)
{
    head(14, 14);
    QByteArray changed = zeros();
    changed[kCalPassword] = 0x34;
    changed[kCalPassword + 1] = 0x12; // 4660
    insert("Setting_Event",
           {{"SeqNo", 1}, {"RelNo", 14}, {"ChangeDate", at(2024, 2, 1, 8)}, {"SettingData", image(zeros())}});
    insert(
        "Setting_Event",
        {{"SeqNo", 2}, {"RelNo", 14}, {"ChangeDate", at(2024, 10, 1, 9)}, {"SettingData", image(changed)}});
    QString why;
    // PasswordView::Clear has to be asked for; the last call of this test leaves it out and gets
    // asterisks.
    ASSERT_TRUE(E::ShowSettingTable(table, open(), kModel, 14, &why, PasswordView::Clear))
        << why.toStdString();
    // October changed the password alone, so row 1 is the password row.
    const QStringList shown = rowTexts(table, 1);
    ASSERT_EQ(shown.value(2), QString::fromUtf8("CALパスワード"));
    EXPECT_EQ(shown.value(3), QStringLiteral("4660")); // in clear on the screen
    // Works from the grid's model, where the value stands in clear, and replaces just the value
    // cell.
    const QStringList filed = E::SettingRowForFiles(*table.gridModel(), 1);
    EXPECT_EQ(filed, (QStringList{shown[0], shown[1], shown[2], QStringLiteral("****")}));
    // Rows without a password are carried as shown, the caption row too.
    for (int r : {0, 2, table.Rows() - 1})
        EXPECT_EQ(E::SettingRowForFiles(*table.gridModel(), r), rowTexts(table, r)) << r;

    // The export of the table as shown carries the masked form.
    BrowseDatasType log;
    log.Types = 14;
    log.SeqNo = 14;
    log.setModelName(kModel);
    DataSampleExport::Source source;
    // The source holds pointers to the log and both grid models, so they have to outlive MakeText.
    source.log = &log;
    source.summary = summary.gridModel();
    source.table = table.gridModel();
    // Hidden mode stays on for the export, so the masking checked below does not come from
    // switching it off.
    source.hiddenMode = true;
    const QString text = DataSampleExport::MakeText(source, DataSampleExport::Options{}, &why);
    ASSERT_FALSE(text.isEmpty()) << why.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("CALパスワード\t****")));
    // Searches the whole text, not just the password's line.
    EXPECT_FALSE(text.contains(QLatin1String("4660")));

    // Without hidden mode the table masks it too.
    ASSERT_TRUE(E::ShowSettingTable(table, db, kModel, 14, &why));
    EXPECT_EQ(table.TextMatrix(1, 3), QStringLiteral("****"));
}

// An empty log is a success with the four columns in place, unlike the closed connection above.
TEST_F(EventTables, SettingLogWithoutRecordsShowsItsHeader)
{
    head(14, 14);
    ASSERT_TRUE(E::ShowSettingTable(table, open(), kModel, 14));
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.Cols(), 4);
}

// A database may lack the SensorHistory table altogether. That counts as an empty history, and the
// summary is still filled from the log's head.
TEST_F(EventTables, SensorHistoryWithoutItsTableIsEmpty)
{
    head(8, 8);
    QString why;
    ASSERT_TRUE(E::ShowSensorHistoryTable(table, summary, open(), kModel, 8, &why)) << why.toStdString();
    EXPECT_EQ(rowTexts(table, 0), (QStringList{"No", "Date/Time", "SensorNO", "Gas", "FullScale"}));
    EXPECT_EQ(table.Rows(), 1);
    // A caption row and three properties.
    ASSERT_EQ(summary.Rows(), 4);
    ASSERT_EQ(summary.Cols(), 2);
    EXPECT_EQ(rowTexts(summary, 0), (QStringList{"Property", "Value"}));
    EXPECT_EQ(rowTexts(summary, 1), (QStringList{"Serial No.", "SN-7"}));
    EXPECT_EQ(rowTexts(summary, 2), (QStringList{"User ID", "Ann"}));
    EXPECT_EQ(rowTexts(summary, 3), (QStringList{"Last Download", dateText(2024, 5, 6, 7, 8, 9)}));

    // No Log_head row either: the labels alone, no error.
    ASSERT_TRUE(E::ShowSensorHistoryTable(table, summary, db, kModel, 404, &why));
    EXPECT_EQ(table.Rows(), 1);
    // The label stays and its value is empty: SN-7 from the call before has been cleared.
    EXPECT_EQ(rowTexts(summary, 1), (QStringList{"Serial No.", ""}));
}

// The table exists and has an entry, so an empty result without an error would hide data.
TEST_F(EventTables, SensorHistoryWhoseTableCannotBeCheckedFailsWithItsCause)
{
    head(8, 8);
    exec(
        QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates TEXT, SensorNo TEXT, "
                       "gasName TEXT, FullScale REAL)"));
    insert("SensorHistory", {{"SeqNo", 1}, {"RelNo", 8}, {"Dates", at(2023, 1, 1, 9)}, {"SensorNo", "S-1"}});
    QString why;
    // Damages the list of tables after opening, through the same connection that the Show call
    // then uses.
    ASSERT_TRUE(uncheckable::DamageTableList(open(), &why)) << why.toStdString();
    // The log's head still reads; the check for its entries' table cannot
    // run: a failure with the engine's cause, not an empty history.
    EXPECT_FALSE(E::ShowSensorHistoryTable(table, summary, db, kModel, 8, &why));
    EXPECT_TRUE(why.contains(QLatin1String("malformed"))) << why.toStdString();
    // The summary is filled although the history fails.
    EXPECT_EQ(rowTexts(summary, 1), (QStringList{"Serial No.", "SN-7"}));
    EXPECT_EQ(table.Rows(), 1);
}

TEST_F(EventTables, SensorHistoryRowsNewestFirstAsStored)
{
    // A head date that differs from those of the entries, so the summary check below can tell them
    // apart.
    head(8, 8, {{"Dates", at(2024, 6, 1, 12)}});
    exec(
        QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates TEXT, SensorNo TEXT, "
                       "gasName TEXT, FullScale REAL)"));
    insert("SensorHistory", {{"SeqNo", 1},
                             {"RelNo", 8},
                             {"Dates", at(2023, 1, 1, 9)},
                             {"SensorNo", "S-0042"},
                             {"gasName", "CO"},
                             {"FullScale", 500}});
    insert("SensorHistory", {{"SeqNo", 2},
                             {"RelNo", 8},
                             {"Dates", at(2023, 7, 1, 9)},
                             {"SensorNo", "S-0043"},
                             {"gasName", "H2S"},
                             {"FullScale", 30.5}});
    // An entry of log 9 with the latest date; without the RelNo filter it would be row 1.
    insert("SensorHistory", {{"SeqNo", 3},
                             {"RelNo", 9},
                             {"Dates", at(2023, 8, 1, 9)},
                             {"SensorNo", "S-9"},
                             {"gasName", "O2"},
                             {"FullScale", 25}});
    // Sensor number, gas and full scale are left Null and have to show as empty cells, not as 0.
    insert("SensorHistory", {{"SeqNo", 4}, {"RelNo", 8}, {"Dates", at(2022, 8, 1, 9)}});
    ASSERT_TRUE(E::ShowSensorHistoryTable(table, summary, open(), kModel, 8));
    ASSERT_EQ(table.Rows(), 4);
    EXPECT_EQ(rowTexts(table, 1), (QStringList{"1", dateText(2023, 7, 1, 9), "S-0043", "H2S", "30.5"}));
    // The full scale is written without padding: 500 stays "500" and 30.5 stays "30.5".
    EXPECT_EQ(rowTexts(table, 2), (QStringList{"2", dateText(2023, 1, 1, 9), "S-0042", "CO", "500"}));
    EXPECT_EQ(rowTexts(table, 3), (QStringList{"3", dateText(2022, 8, 1, 9), "", "", ""}));
    // Last Download is the log's own date, not an entry's.
    EXPECT_EQ(summary.TextMatrix(3, 1), dateText(2024, 6, 1, 12));
    // The full scale is centred, the sensor number left-aligned.
    EXPECT_EQ(table.gridModel()->ColAlignment(4), Qt::AlignCenter);
    EXPECT_EQ(table.gridModel()->ColAlignment(2), Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace
