// Event lists read from the database: the identity block, the rows newest
// first numbered across pages, Null fields printed empty, the model matched
// as a bound value, and the sheets of the history boards.

#include "PrintSupport.h"
#include "RecordingSurface.h"

#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainLocale.h"
#include "support/LanguageScope.h"
#include "support/LocaleScope.h"
#include "support/UncheckableTables.h"
#include "support/UnreadableRow.h"
#include "ui/print/frmPrint.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Expected dates go through the same program formatter as the report, so a comparison holds in
// whichever locale is in force. Only a check of literal text, such as the midnight one, needs the
// locale pinned.
QString dateText(OaDate d)
{
    return modMain::FormatDateTimeText(d, QStringLiteral("General Date"));
}

// A fresh log database in its own temporary directory, filled by the test through `db` and read by
// the report through `path`. A test checks `ok` before anything else, since the constructor cannot
// stop the test itself.
class EventDb {
public:
    EventDb()
    {
        path = dir.filePath(QStringLiteral("MORVEX.db"));
        QString error;
        // The database is opened only when creating it succeeded, so `ok` stands for both steps.
        ok = modMain::CreateLogDatabase(path, &error) && db.open(path);
    }
    // Writes the record that the identity block is read from. Only the record number, the kind and
    // the model vary; the literals here are what the tests expect back, such as "SN-7" and
    // "O'Neil". Events belong to this record when their RelNo equals its SeqNo.
    void head(qint64 seqNo, int types, const QString &model)
    {
        db.exec(
            QStringLiteral("INSERT INTO Log_head (SeqNo, Names, UserID, StationID, SerialNo, Types, Dates, "
                           "FolderID, Model) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {seqNo, QStringLiteral("Alarm Events"), QStringLiteral("O'Neil"), QStringLiteral("Tank 3"),
             QStringLiteral("SN-7"), types, DbValue::date(OaDate::fromParts(2026, 6, 1, 9, 0, 0)),
             QStringLiteral("-----"), model});
    }
    // Adds one row to an event table whose columns match Alarm_Event. An empty QVariant stores
    // Null.
    void event(const char *table, qint64 seqNo, qint64 relNo, const QVariant &gasNo, const QVariant &gasName,
               const QVariant &code, OaDate date)
    {
        // A table name cannot be a bound parameter, so it is put into the statement text while the
        // values are bound. A failed ASSERT here leaves only this helper; the calling test goes
        // on.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, GasNo, GasName, Alarm_Type, Dates) "
                                           "VALUES (?, ?, ?, ?, ?, ?)")
                                .arg(QLatin1String(table)),
                            {seqNo, relNo, gasNo, gasName, code, DbValue::date(date)}))
            << db.lastError().toStdString();
    }
    // Declared before `db`, so it is destroyed after it: the directory with the database file goes
    // last.
    QTemporaryDir dir;
    QString path;
    LogDatabase db;
    bool ok = false;
};

// A request for a list read from the database. No source window is set, because the event lists
// need only the kind, the record number, the model and the path.
ReportRequest eventRequest(int kind, qint64 seqNo, const QString &model, const QString &path)
{
    ReportRequest r;
    r.DataType = kind;
    r.SeqNo = seqNo;
    r.ModelName = model;
    r.DatabasePath = path;
    return r;
}

// The three events are stored in the order 1 May, 2 May, 30 April, so neither the insertion order
// nor its reverse gives the expected 2 May, 1 May, 30 April. Only sorting by date does.
TEST(ReportEventLists, AlarmEventsNewestFirstWithBodyChannelAndUnknownCode)
{
    LanguageScope language(modMain::TextLanguage::English);
    // The "12:00:00 AM" check below depends on this locale's time format.
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    EventDb db;
    ASSERT_TRUE(db.ok);
    const QString model = QStringLiteral("MORVEX'S");
    db.head(70000, 5, model); // a record number beyond 16 bits, a quote in the model
    // Channels are stored from zero and printed from one: GasNo 0 prints as "1" and 2 as "3".
    // GasNo 15 is the body and prints as "-".
    db.event("Alarm_Event", 1, 70000, 0, QStringLiteral("CH4"), -10002,
             OaDate::fromParts(2026, 5, 1, 10, 0, 0));
    db.event("Alarm_Event", 2, 70000, 15, QStringLiteral("Body"), -10001,
             OaDate::fromParts(2026, 5, 2, 0, 0, 0));
    db.event("Alarm_Event", 3, 70000, 2, QVariant(), 12345, OaDate::fromParts(2026, 4, 30, 8, 0, 0));
    frmPrint report(eventRequest(5, 70000, model, db.path));
    RecordingSurface s(11000, 15000, 1);
    report.PrintEventLists(s);

    // Finds the label, then takes the second text on its row. A missing label or a row without a
    // value gives an empty string, so the comparison fails without dereferencing null.
    auto value = [&](const char *label) {
        const RecordedText *t = s.find(QString::fromUtf8(label));
        return t ? s.rowAt(1, t->y).value(1) : QString();
    };
    EXPECT_EQ(value("Serial No."), QStringLiteral("SN-7"));
    EXPECT_EQ(value("Station ID"), QStringLiteral("Tank 3"));
    EXPECT_EQ(value("User ID"), QStringLiteral("O'Neil"));
    EXPECT_EQ(value("Last Download"), dateText(OaDate::fromParts(2026, 6, 1, 9, 0, 0)));
    // Values of the identity block start at a quarter of the width, 2750 of 11000 twips.
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("SN-7"))->x, 0.25 * 11000);

    const RecordedText *header = s.find(QStringLiteral("Event"));
    ASSERT_NE(header, nullptr);
    // List rows are 220 twips apart and their texts sit 30 lower than the header's. The first row
    // is therefore at header + 250, the second at header + 470 and the third at header + 690.
    const QStringList first = s.rowAt(1, header->y + 220 + 30);
    EXPECT_EQ(first, (QStringList{"1", dateText(OaDate::fromParts(2026, 5, 2)), "-", "Body", "WARNING"}));
    EXPECT_TRUE(first[1].contains(QLatin1String("12:00:00 AM"))); // midnight keeps its time
    const QStringList second = s.rowAt(1, header->y + 2 * 220 + 30);
    EXPECT_EQ(second,
              (QStringList{"2", dateText(OaDate::fromParts(2026, 5, 1, 10, 0, 0)), "1", "CH4", "ALARM"}));
    // Null gas name and a code outside the set print empty.
    const QStringList third = s.rowAt(1, header->y + 3 * 220 + 30);
    // Cells without text leave no recorded text, so the row has three entries instead of five. The
    // list alone does not tell which columns were empty; the inserted values do.
    EXPECT_EQ(third, (QStringList{"3", dateText(OaDate::fromParts(2026, 4, 30, 8, 0, 0)), "3"}));
    // Number and channel centred, date left at its stop.
    const RecordedText *date = s.find(second[1]);
    EXPECT_DOUBLE_EQ(date->x, 0.10 * 11000);
    // The channel column starts at 2750 and is 3300 wide, so a single character of 100 twips
    // stands at 2750 + 1600 = 4350. The search matches whole texts, so the folder's "-----" is not
    // found here.
    const RecordedText *ch = s.find(QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(ch->x, 0.25 * 11000 + (0.30 * 11000 - 100) / 2);
}

// A record without events is a valid print: no exception, no list header and no second rule.
TEST(ReportEventLists, EmptyListPrintsTheIdentityBlockOnly)
{
    LanguageScope language(modMain::TextLanguage::English);
    EventDb db;
    ASSERT_TRUE(db.ok);
    db.head(4, 6, QStringLiteral("MORVEX"));
    frmPrint report(eventRequest(6, 4, QStringLiteral("MORVEX"), db.path));
    RecordingSurface s(11000, 15000, 1);
    report.PrintEventLists(s);
    EXPECT_NE(s.find(QStringLiteral("Last Download")), nullptr);
    EXPECT_EQ(s.find(QStringLiteral("Gas/Body")), nullptr);
    EXPECT_EQ(s.lines.size(), 1); // the rule under Property/Value only
}

// At 220 twips each, the 131 rows take 28,820 twips, nearly two full pages of 15,000 before any
// heading is counted. That is what forces the third page.
TEST(ReportEventLists, PowerEventsOverThreePagesNumberOnAndRepeatTheHeader)
{
    LanguageScope language(modMain::TextLanguage::English);
    EventDb db;
    ASSERT_TRUE(db.ok);
    db.head(9, 7, QStringLiteral("MORVEX"));
    const int n = 130;
    // One transaction around all the inserts spares a commit for each row.
    db.db.transaction();
    // Rows are an hour apart, from midnight on 1 January to 09:00 on 6 January, with the power
    // type alternating. Their dates are distinct, so newest first is a definite order.
    for (int i = 0; i < n; ++i)
        db.db.exec(
            QStringLiteral(
                "INSERT INTO Power_Event (SeqNo, RelNo, LogCnt, Dates, Power_Type) VALUES (?, ?, ?, ?, ?)"),
            {i + 1, 9, i, DbValue::date(OaDate(OaDate::fromParts(2026, 1, 1).days() + i / 24.0)),
             DbValue::yesNo(i % 2 == 1)});
    // One more row with Null date and Null type: it must still be printed and numbered.
    db.db.exec(
        QStringLiteral(
            "INSERT INTO Power_Event (SeqNo, RelNo, LogCnt, Dates, Power_Type) VALUES (?, ?, ?, ?, ?)"),
        {n + 1, 9, n, QVariant(), QVariant()});
    db.db.commit();
    frmPrint report(eventRequest(7, 9, QStringLiteral("MORVEX"), db.path));
    RecordingSurface s(11000, 15000, 1);
    report.PrintEventLists(s);
    EXPECT_EQ(s.PageCount, 3);
    for (int p = 2; p <= 3; ++p) {
        const QStringList texts = s.pageTexts(p);
        EXPECT_EQ(texts.value(0), QStringLiteral("MORVEX Data Logger"));
        EXPECT_EQ(texts.value(1), QStringLiteral("  (Power Event)"));
        // The fourth text of a continued page is already the list header, so the identity block
        // does not come between the heading and the rows again.
        EXPECT_EQ(texts.value(3), QStringLiteral("No"));
        EXPECT_EQ(s.find(QStringLiteral("Serial No."))->page, 1);
    }
    // Numbers 1 to n + 1 in order across the pages; the newest is "ON" or "OFF".
    int expected = 1;
    for (const RecordedText &t : s.texts) {
        bool isNumber = false;
        const int v = t.text.toInt(&isNumber);
        // A number counts as a row number only when it is centred in the first column, which
        // starts at 220 and is 880 wide: "1" stands at 610 and "131" at 510. Other texts that
        // happen to be numbers are passed over.
        if (isNumber && std::abs(t.x - (0.02 * 11000 + (0.08 * 11000 - 100.0 * t.text.size()) / 2)) < 0.5) {
            EXPECT_EQ(v, expected++);
        }
    }
    // The counter has moved one past the last number, 131, so it ends at 132. This also catches a
    // list that stops early, which the comparison in the loop would not notice.
    EXPECT_EQ(expected, n + 2);
    EXPECT_EQ(s.pageTexts(1).contains(QStringLiteral("OFF")) || s.pageTexts(1).contains(QStringLiteral("ON")),
              true);
}

// The test makes the SensorHistory table itself, since a newly created database has none. The
// dates are plain text, and one gas name is Null.
TEST(ReportEventLists, SensorHistoryOfAnOlderDatabase)
{
    LanguageScope language(modMain::TextLanguage::English);
    EventDb db;
    ASSERT_TRUE(db.ok);
    db.head(12, 8, QStringLiteral("MORVEX"));
    ASSERT_TRUE(
        db.db.exec(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, Dates TEXT, "
                                  "SensorNo TEXT, gasName TEXT, FullScale REAL)")));
    ASSERT_TRUE(
        db.db.exec(QStringLiteral("INSERT INTO SensorHistory VALUES (1, 12, '2024-01-02 08:00:00', 'S-0042', "
                                  "'CO', 500), (2, 12, '2024-01-09 08:00:00', 'S-0051', NULL, 30)")));
    frmPrint report(eventRequest(8, 12, QStringLiteral("MORVEX"), db.path));
    RecordingSurface s(11000, 15000, 1);
    report.PrintEventLists(s);
    const RecordedText *header = s.find(QStringLiteral("FullScale"));
    ASSERT_NE(header, nullptr);
    const QStringList first = s.rowAt(1, header->y + 220 + 30);
    // The later entry comes first although it was stored second. Its Null gas name leaves four
    // texts in the row, and the REAL full scale prints as "30" without decimals.
    EXPECT_EQ(first, (QStringList{"1", dateText(OaDate::fromParts(2024, 1, 9, 8, 0, 0)), "S-0051", "30"}));
    const QStringList second = s.rowAt(1, header->y + 2 * 220 + 30);
    EXPECT_EQ(second,
              (QStringList{"2", dateText(OaDate::fromParts(2024, 1, 2, 8, 0, 0)), "S-0042", "CO", "500"}));
    // Number and full scale centred, the rest left.
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("S-0042"))->x, 0.25 * 11000);
    // The column starts at 7700 and is 1650 wide, so the 300 twips of "500" start at 7700 + 675 =
    // 8375.
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("500"))->x, 0.70 * 11000 + (0.15 * 11000 - 300) / 2);
}

// Two causes must both surface as ReportError: a record number that is not in the database, and a
// database file that does not exist.
TEST(ReportEventLists, FailuresCarryTheirCause)
{
    LanguageScope language(modMain::TextLanguage::English);
    EventDb db;
    ASSERT_TRUE(db.ok);
    db.head(3, 8, QStringLiteral("MORVEX"));
    RecordingSurface s(11000, 15000, 1);
    {
        frmPrint report(eventRequest(5, 99, QStringLiteral("MORVEX"), db.path));
        EXPECT_THROW(report.PrintEventLists(s), ReportError);
    }
    {
        frmPrint report(
            eventRequest(5, 3, QStringLiteral("MORVEX"), db.dir.filePath(QStringLiteral("none.db"))));
        EXPECT_THROW(report.PrintEventLists(s), ReportError);
    }
    // A kind outside the event lists prints two blank rows and opens nothing.
    frmPrint other(eventRequest(17, 3, QStringLiteral("MORVEX"), QStringLiteral("/nonexistent/x.db")));
    RecordingSurface t(11000, 15000, 1);
    // Starting away from the top shows that the blank rows are added to the current position: 1000
    // becomes 1440.
    t.CurrentY = 1000;
    other.PrintEventLists(t);
    EXPECT_TRUE(t.texts.isEmpty());
    EXPECT_DOUBLE_EQ(t.CurrentY, 1000 + 2 * 220); // the two blank rows
}

TEST(ReportEventLists, SensorHistoryWithoutItsTablePrintsTheIdentityAndAnEmptyList)
{
    LanguageScope language(modMain::TextLanguage::English);
    EventDb db;
    ASSERT_TRUE(db.ok);
    // The program never makes the table: the log reads as one without entries.
    bool sensorHistory = true;
    ASSERT_TRUE(db.db.tableExists(QStringLiteral("SensorHistory"), sensorHistory));
    ASSERT_FALSE(sensorHistory);
    db.head(3, 8, QStringLiteral("MORVEX"));
    frmPrint report(eventRequest(8, 3, QStringLiteral("MORVEX"), db.path));
    RecordingSurface s(11000, 15000, 1);
    EXPECT_NO_THROW(report.PrintEventLists(s));
    const RecordedText *serial = s.find(QStringLiteral("Serial No."));
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(s.rowAt(1, serial->y).value(1), QStringLiteral("SN-7"));
    EXPECT_NE(s.find(QStringLiteral("Last Download")), nullptr);
    EXPECT_EQ(s.find(QStringLiteral("FullScale")), nullptr); // no list header
    EXPECT_EQ(s.lines.size(), 1);                            // the rule under Property/Value only
}

// The counterpart of the missing table: here the table exists but the check for it fails. That
// must end in an error, because an empty list would claim that the sensor has no history.
TEST(ReportEventLists, SensorHistoryWhoseTableCannotBeCheckedFailsThePrintWithItsCause)
{
    LanguageScope language(modMain::TextLanguage::English);
    EventDb db;
    ASSERT_TRUE(db.ok);
    db.head(3, 8, QStringLiteral("MORVEX"));
    ASSERT_TRUE(db.db.exec(QStringLiteral("CREATE TABLE SensorHistory (SeqNo INTEGER, RelNo INTEGER, "
                                          "Dates TEXT, SensorNo TEXT, gasName TEXT, FullScale REAL)")));
    QString why;
    // The damage comes last, after the record and the table are written through the same
    // connection.
    ASSERT_TRUE(uncheckable::DamageTableList(db.db, &why)) << why.toStdString();
    frmPrint report(eventRequest(8, 3, QStringLiteral("MORVEX"), db.path));
    RecordingSurface s(11000, 15000, 1);
    try {
        report.PrintEventLists(s);
        // Reached only when nothing was thrown. The try block is used in place of EXPECT_THROW
        // because the exception's cause is examined too.
        ADD_FAILURE() << "a history whose table could not be checked printed as empty";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.cause().contains(QLatin1String("malformed"))) << e.cause().toStdString();
    }
    EXPECT_NE(s.find(QStringLiteral("Serial No.")), nullptr); // the identity block came first
}

// Runs for each of the three event tables with its own database, so a row spoiled for one kind
// cannot affect the next.
TEST(ReportEventLists, RowTheDatabaseCannotReadFailsThePrintWithItsCause)
{
    LanguageScope language(modMain::TextLanguage::English);
    struct Case {
        int kind;
        const char *table, *column;
    };
    for (const Case &c : {Case{5, "Alarm_Event", "Alarm_Type"}, Case{6, "Trouble_Event", "Alarm_Type"},
                          Case{7, "Power_Event", "Power_Type"}}) {
        SCOPED_TRACE(c.table);
        EventDb db;
        ASSERT_TRUE(db.ok);
        db.head(4, c.kind, QStringLiteral("MORVEX"));
        // Rows 1 to 5 are dated 1 to 5 May, so the print reads them in the order 5, 4, 3, 2, 1 and
        // meets the unreadable one after two good rows.
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(
                db.db.exec(QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, Dates, %2) VALUES (?, 4, ?, -1)")
                               .arg(QLatin1String(c.table), QLatin1String(c.column)),
                           {i, DbValue::date(OaDate::fromParts(2026, 5, i, 8, 0, 0))}));
        // The third newest cannot be read: rows 5 and 4 print, then the print fails.
        ASSERT_TRUE(unreadable::MarkRow(db.db, QString::fromLatin1(c.table), QString::fromLatin1(c.column), 3,
                                        QStringLiteral("RelNo, Dates, SeqNo")))
            << db.db.lastError().toStdString();
        frmPrint report(eventRequest(c.kind, 4, QStringLiteral("MORVEX"), db.path));
        RecordingSurface s(11000, 15000, 1);
        try {
            report.PrintEventLists(s);
            ADD_FAILURE() << "a list cut short by a database error printed as done";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.cause().contains(QLatin1String("overflow"))) << e.cause().toStdString();
        }
        // 4 May was printed before the failure and 2 May was not, so the print stopped at the bad
        // row and did not skip it.
        EXPECT_NE(s.find(dateText(OaDate::fromParts(2026, 5, 4, 8, 0, 0))), nullptr);
        EXPECT_EQ(s.find(dateText(OaDate::fromParts(2026, 5, 2, 8, 0, 0))), nullptr);
    }
}

// ---- sheets

QString boardRow(int cols, int n)
{
    QStringList cells;
    for (int c = 0; c < cols; ++c)
        cells << (c == 0 ? QStringLiteral("%1 (Hi)").arg(n) : QStringLiteral("r%1c%2").arg(n).arg(c));
    return cells.join(QLatin1Char('|'));
}

TEST(ReportSheets, BoardsOfOneAndManyInstrumentsInEachLayout)
{
    LanguageScope language(modMain::TextLanguage::English);
    struct Case {
        int kind;
        int cols;
        int instruments;
    };
    // Each kind is tried with its full twelve columns and with a reduced layout, nine for
    // calibration and eight for bump tests. Each layout is run once on a short board and once over
    // several pages.
    const Case cases[] = {{4, 12, 1},  {4, 12, 60},  {4, 9, 1},  {4, 9, 60},
                          {12, 12, 1}, {12, 12, 60}, {12, 8, 1}, {12, 8, 60}};
    for (const Case &c : cases) {
        // A new source for each case, so no rows or columns remain from a larger board.
        printtest::GridSource main;
        VsGridModel &board =
            main.grid(c.kind == 4 ? ReportSource::Grid::CalHistory : ReportSource::Grid::BumpHistory);
        // Row 0 is the header. Its first cell becomes "No.", which the check on page 2 looks for;
        // its other cells keep the "r0c" form.
        QStringList rows{boardRow(c.cols, 0).replace(QStringLiteral("0 (Hi)"), QStringLiteral("No."))};
        // Two rows for each instrument, so sixty instruments give 120 rows.
        for (int i = 1; i <= 2 * c.instruments; ++i)
            rows << boardRow(c.cols, i);
        printtest::fill(board, rows);
        ReportRequest r;
        r.DataType = c.kind;
        r.frmObj = &main;
        frmPrint report(r);
        RecordingSurface s(15000, 11000, 2);
        report.PrintBody(s);
        const QString what =
            QStringLiteral("kind %1, %2 columns, %3 instruments").arg(c.kind).arg(c.cols).arg(c.instruments);
        EXPECT_EQ(s.texts[1].text, c.kind == 4 ? QStringLiteral("  (Last Calibration)")
                                               : QStringLiteral("  (Last Bump Test)"));
        // Every cell of every row, the last column too.
        for (int i = 1; i <= 2 * c.instruments; ++i)
            ASSERT_NE(s.find(QStringLiteral("r%1c%2").arg(i).arg(c.cols - 1)), nullptr)
                << what.toStdString() << i;
        // The sheet's size, 7 points, on every page.
        for (const RecordedText &t : s.texts)
            if (t.text.startsWith(QLatin1Char('r'))) {
                EXPECT_EQ(t.size, 7) << what.toStdString();
            }
        // Number centred in its narrow column (widened to its texts, as
        // "120 (Hi)" needs more than the design's 2 % of the width), the rest
        // left at the stops; the sheet still spans the design's width.
        const RecordedText *cell = s.find(QStringLiteral("r1c2"));
        EXPECT_DOUBLE_EQ(cell->x, report.ColStop[2]);
        EXPECT_DOUBLE_EQ(report.ColStop[0], double(float(0.01 * 15000)));
        // Stop 12 is the right edge of the sheet in the reduced layouts too, so fewer columns
        // still fill the width.
        EXPECT_NEAR(report.ColStop[12], 15000, 1);
        const RecordedText *no = s.find(QStringLiteral("1 (Hi)"));
        EXPECT_DOUBLE_EQ(no->x, report.ColStop[0] + (report.ColStop[1] - report.ColStop[0] - 600) / 2);
        // Centring a text wider than its column would push it left of the stop. In a column of 300
        // twips, the 600 of "1 (Hi)" would start at 150 - 150 = 0 instead of at 150 or beyond.
        EXPECT_GE(no->x, report.ColStop[0]);
        // Thick closing rule after the last row only.
        int thick = 0;
        for (const RecordedLine &l : s.lines)
            thick += l.width == 4 ? 1 : 0;
        // A thick rule at the foot of each page would give more than one on the long boards; the
        // next check places the single one at the very end.
        EXPECT_EQ(thick, 1);
        EXPECT_EQ(s.lines.last().width, 4);
        if (c.instruments > 1) {
            EXPECT_GE(s.PageCount, 2) << what.toStdString();
            const QStringList p2 = s.pageTexts(2);
            EXPECT_EQ(p2.value(3), QStringLiteral("No.")) << what.toStdString();
        }
    }
}

// Dates of the locale in force are wider than the sheet's design columns: no
// two cells of a row run into each other, and the sheet keeps its width.
TEST(ReportSheets, BoardDatesNeverRunIntoEachOther)
{
    LanguageScope language(modMain::TextLanguage::English);
    printtest::GridSource main;
    const QString date = QStringLiteral("11/14/2026 10:00"); // 1600 twips here
    QStringList header{QStringLiteral("No."), QStringLiteral("SerialNo"), QStringLiteral("UserID"),
                       QStringLiteral("StationID")};
    QStringList row{QStringLiteral("1 (Hi)"), QStringLiteral("SN-000000000001"), QStringLiteral("U"),
                    QStringLiteral("S")};
    for (int n = 1; n <= 7; ++n) {
        header << QStringLiteral("Gas%1").arg(n);
        row << date;
    }
    header << QStringLiteral("Last Download");
    row << date;
    printtest::fill(main.grid(ReportSource::Grid::CalHistory),
                    {header.join(QLatin1Char('|')), row.join(QLatin1Char('|'))});
    ReportRequest r;
    r.DataType = 4;
    r.frmObj = &main;
    frmPrint report(r);
    // The width is chosen so that the design's columns are too narrow but the whole row still
    // fits. The widest texts of the twelve columns add up to 16,400 twips, or 17,840 with 120
    // after each, against 18,500.
    RecordingSurface s(18500, 11000, 2);
    report.PrintBody(s);
    // Guards the test's own premise: a date needs 1720 twips with its gap and the design's column
    // has 1665. On a wider surface the test would pass without any widening.
    ASSERT_GT(1600 + 120, 0.09 * 18500) << "the design's column would cut the date";
    const RecordedText *first = s.find(QStringLiteral("SN-000000000001"));
    ASSERT_NE(first, nullptr);
    const QStringList cells = s.rowAt(first->page, first->y);
    // All twelve cells must be recorded first; a dropped cell would otherwise make the overlap
    // check easier to pass.
    ASSERT_EQ(cells.size(), row.size());
    // Pointers into the recorded texts, valid because nothing more is drawn on the surface after
    // this.
    QList<const RecordedText *> drawn;
    for (const RecordedText &t : s.texts)
        if (t.page == first->page && std::abs(t.y - first->y) < 0.5)
            drawn << &t;
    for (int i = 1; i < drawn.size(); ++i)
        EXPECT_LE(drawn[i - 1]->right(), drawn[i]->x)
            << drawn[i - 1]->text.toStdString() << " runs into " << drawn[i]->text.toStdString();
    EXPECT_LE(drawn.last()->right(), 18500);
    EXPECT_NEAR(report.ColStop[12], 18500, 1);
}

// Only counts, sizes and positions are compared here, not wording, so the test sets no language.
TEST(ReportSheets, CaptionOnlyBoardAndPortraitPrinter)
{
    printtest::GridSource main;
    printtest::fill(main.grid(ReportSource::Grid::BumpHistory), {QStringLiteral("No.|SerialNo|UserID")});
    ReportRequest r;
    r.DataType = 12;
    r.frmObj = &main;
    frmPrint report(r);
    report.FontSize = 10;
    RecordingSurface s(11000, 15000, 1);
    report.PrintLastBumpTest(s);
    // Three texts are what stands ahead of "No." on a page of a filled board, so the captions of a
    // board without data rows are not drawn.
    EXPECT_EQ(s.texts.size(), 3);
    EXPECT_EQ(s.texts[0].size, 6.5); // 0.65 of the window's font size
    ASSERT_EQ(s.lines.size(), 2);
    EXPECT_EQ(s.lines[0].width, 1);
    // A twentieth of the page height plus 30: 750 + 30 = 780 twips.
    EXPECT_DOUBLE_EQ(s.lines[0].y1, 15000 / 20.0 + 30);
    EXPECT_EQ(s.lines[1].width, 4);
    // The thick closing rule must not leave its width behind for whatever is drawn next.
    EXPECT_EQ(s.DrawWidth, 1);
}

} // namespace
