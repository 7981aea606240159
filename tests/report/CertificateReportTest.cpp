// The Report command on stored calibration histories: the report window
// filled from the browse table and the stored reports, numbered, closed or
// printed, stored and printed to a PDF file.
#include "ui/report/CertificateCommand.h"

#include "PdfWords.h"
#include "ReportFixture.h"
#include "records/clsHistory.h"
#include "shared/CauseTexts.h"
#include "shared/DatabaseCheckWait.h"
#include "shared/LogDatabase.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "support/ExistingDatabase.h"
#include "support/LanguageScope.h"
#include "support/LocaleScope.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseHistoryTables.h"
#include "ui/report/CertificateFill.h"
#include "ui/report/frmCertificate.h"
#include "ui/shell/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPrinter>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>

#include <sqlite3.h>

namespace {

// A command whose window is answered by the test and whose printer is a PDF file.
class TestCommand : public CertificateCommand {
public:
    // Plays the user: it gets the filled window and may type into it and click its buttons. Left
    // empty, the window ends with neither button pressed, which Run reports as Closed.
    std::function<void(frmCertificate &)> onShow;
    QString pdfPath;
    // Makes Print answer with a failed result before a printer is set up, so the path after a
    // failed print runs without a device.
    bool failPrint = false;
    // Both counts run on over several Run calls of one test; a test that checks them case by case
    // sets them back itself.
    int shows = 0, prints = 0;
    CertificateFields shown; // the window as it was shown

protected:
    // The fields are copied before onShow runs, so shown holds what the command filled in and not
    // what the test types afterwards. The tests of number and default texts rest on this order. No
    // event loop is started here and the window is not shown; the call ends when onShow returns.
    void ShowModal(frmCertificate &w) override
    {
        ++shows;
        shown = w.Fields();
        if (onShow)
            onShow(w);
    }
    // Counts the attempt first, so a print that fails counts too. Otherwise the page is drawn by
    // ReportPrint::PrintOn itself, and only the printer is replaced by a PDF file that the tests
    // read back.
    ReportPrint::Result Print(const ReportRequest &request, QWidget *) override
    {
        ++prints;
        if (failPrint) {
            ReportPrint::Result r;
            r.outcome = ReportPrint::Outcome::Failed;
            r.error = "paper jam";
            return r;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return ReportPrint::PrintOn(request, printer);
    }
};

// Replaces the seven texts of the window, defaults included, in the order of the members of Texts.
void typeTexts(frmCertificate &w, const CertificateStore::Texts &t)
{
    w.txtLABO_NAME->setText(t.laboName);
    w.txtLABO_ADR->setText(t.laboAddress);
    w.txtSTD->setText(t.standard);
    w.txtTRACE->setText(t.traceability);
    w.txtENV->setText(t.environmental);
    w.txtOBSERV->setText(t.observations);
    w.txtEXEC->setText(t.executor);
}

// A count read by the engine itself on a connection of its own that only
// reads (-1: it could not be read).
int engineCount(const QString &path, const char *sql)
{
    // The result stays -1 when the open, the prepare or the step fails, so a file that cannot be
    // read never passes for one with a count of 0. Opening with the read-only flag also keeps
    // SQLite from creating a missing file.
    sqlite3 *engine = nullptr;
    int n = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &engine, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(engine, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // Finalizing a null statement does nothing, so this also holds after a failed prepare. The
        // handle below is closed even when the open failed, because SQLite may hand one out then
        // as well.
        sqlite3_finalize(st);
    }
    sqlite3_close(engine);
    return n;
}

// Each test starts from one stored history with two calibrations, the browse table built from it
// and a summary grid. Message boxes are caught in messages and answered with answer.
class CertificateReportTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Reads answer at the moment a box comes up, so a test can change it between two
        // questions. The handler holds this fixture's address, which is why TearDown takes it out
        // again.
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.text;
            return answer;
        });
        // Newest first in the table: the second calibration is the first group.
        const Gas co{"CO", 500, 0, "ppm", 98, 100, 0};
        // The second and third values give the range: 100 with 1 decimal is shown as 0-100.0ppm,
        // while CO's 500 with 0 decimals is 0-500ppm. The last value is the judgement: the 1 here
        // becomes FAIL, CO's 0 becomes PASS.
        const Gas h2s{"H2S", 100, 1, "ppm", 24.1, 25, 1};
        const Gas o2{"O2", 25, 1, "vol%", 20.5, -10000, 0}; // not calibrated
        const Gas ch4{"CH4", 100, 0, "%LEL", 48, 50, 0};
        // O2 stands twice in the second calibration to fill slots 1 and 2, so that CH4 lands in
        // slot 3, behind two blank columns.
        relNo = storeHistory(
            "SN-0042", "STATION A", "USER B",
            {{"2024-03-01 09:15:00", {co, h2s, o2}}, {"2024-03-08 10:00:00", {co, o2, o2, ch4}}}, &records);
        // The history is read back from the database, so the table is built from stored rows and
        // carries their record numbers. If one of the assertions fails, the test body does not
        // run.
        clsHistory h;
        h.ClearDatas();
        h.setModelName("MORVEX");
        h.setSeqNo(relNo);
        ASSERT_TRUE(h.ReLoad(ExistingDatabase()));
        ASSERT_EQ(h.DataCount(), 2);
        BrowseHistoryTables::ShowCalibrationTable(browse, h);
        // Column 1, rows 1 to 3, holds serial number, station and user, the same texts as stored
        // with the history above.
        summary.setCols(2);
        summary.setRows(5);
        summary.setTextMatrix(1, 1, "SN-0042");
        summary.setTextMatrix(2, 1, "STATION A");
        summary.setTextMatrix(3, 1, "USER B");
        command.pdfPath = dir.filePath("report.pdf");
    }
    void TearDown() override
    {
        MsgBox::SetHandler({});
        ReportFixture::TearDown();
    }

    // beforeRow picks the calibration. Its date stands one row above and its after readings one
    // row below: for kOlder = 5 the date is in row 4 and the after readings in row 6.
    CertificateCommand::Context context(int beforeRow)
    {
        CertificateCommand::Context c;
        c.browse = browse.gridModel();
        c.summary = summary.gridModel();
        c.beforeRow = beforeRow;
        c.relNo = relNo;
        return c;
    }
    // The number as the window and the page show it: the database's identity, a hyphen and the
    // count, in the form of CertificateStore::NumberText.
    QString number(int n) const { return certificateId + "-" + QString::number(n); }

    // The before rows of the two groups: the newer calibration, the older one.
    static constexpr int kNewer = 2, kOlder = 5;

    VsGrid browse, summary;
    qint64 relNo = 0;
    // In the order stored, oldest first, which is the reverse of the table: records[0] belongs to
    // kOlder and records[1] to kNewer.
    std::vector<qint64> records;
    TestCommand command;
    QStringList messages;
    // Given to each message box; OK unless a test sets something else.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// Apostrophes in every text but the standard, an ampersand and a line break: characters that would
// go wrong if a text were pasted into an SQL statement or taken as markup or a shortcut key on the
// way to the page.
const CertificateStore::Texts kTyped{"O'Neil & Sons' Lab", "12 Queen's Road\r\nSt. John's",
                                     "EN 60079-29-1",      "Cylinder 'A' lot 7",
                                     "23 'C, 45 %RH",      "Sensor's fine",
                                     "J. O'Hara"};

TEST_F(CertificateReportTest, GroupWithSomeGasesCalibratedShowsTheirColumnsOnly)
{
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Closed);
    const CertificateFields &f = command.shown;
    EXPECT_EQ(f.lblDate_val, CertificateFill::IssueDate(browse.TextMatrix(kOlder - 1, 1)));
    // The date part of the table's date and time, whatever blanks it holds.
    EXPECT_TRUE(browse.TextMatrix(kOlder - 1, 1).startsWith(f.lblDate_val + ' '));
    // An empty issue date would pass the check above if the cell began with a blank. Six
    // characters is the length of a short form such as 3/1/24.
    EXPECT_GE(f.lblDate_val.size(), 6);
    EXPECT_EQ(f.lblSerial_val, "SN-0042");
    EXPECT_EQ(f.lblStation_val, "STATION A");
    EXPECT_EQ(f.lblUser_val, "USER B");
    EXPECT_EQ(f.lblManu_val, "SOVAR MELTO");
    EXPECT_EQ(f.lblModel_val, "MORVEX");
    EXPECT_EQ(f.lblNumber_val, number(1));

    EXPECT_EQ(f.lblGas[0], "CO(ppm)");
    EXPECT_EQ(f.lblGasRange[0], "0-500ppm");
    // Column 3 of the table is the first gas slot, so the report's slot 0 is compared with it,
    // before row and after row in turn.
    EXPECT_EQ(f.lblGasBefore[0], browse.TextMatrix(kOlder, 3));
    EXPECT_EQ(f.lblGasAfter[0], browse.TextMatrix(kOlder + 1, 3));
    EXPECT_EQ(f.lblGasCons[0], f.lblGasAfter[0]); // the concentration repeats the after reading
    EXPECT_EQ(f.lblResult[0], "PASS");
    EXPECT_EQ(f.lblGas[1], "H2S(ppm)");
    EXPECT_EQ(f.lblGasRange[1], "0-100.0ppm");
    // The instrument failed this gas: the report never passes it.
    EXPECT_EQ(f.lblResult[1], "FAIL");
    // The gas that was not calibrated and the slots without gas stay blank.
    for (int g = 2; g < 6; ++g) {
        SCOPED_TRACE(g);
        for (const auto *row :
             {&f.lblGas, &f.lblGasRange, &f.lblGasCons, &f.lblGasBefore, &f.lblGasAfter, &f.lblResult})
            EXPECT_EQ((*row)[size_t(g)], "");
    }

    // The newer group: CO and CH4, all passed.
    command.Run(context(kNewer));
    // f refers to command.shown, which the second Run has overwritten; checks of the older group
    // have to stand before that call. Slot 1 holds the uncalibrated O2 here, so its result is
    // blank where the older group had FAIL.
    EXPECT_EQ(command.shown.lblGas[3], "CH4(%LEL)");
    EXPECT_EQ(command.shown.lblGasRange[3], "0-100%LEL");
    EXPECT_EQ(command.shown.lblResult[3], "PASS");
    EXPECT_EQ(command.shown.lblResult[1], "");
}

TEST_F(CertificateReportTest, DateCellWithoutTimeIsTheIssueDateWhole)
{
    // Without a blank there is no time to cut off. With the blank in front, cutting there would
    // leave an empty date, so the cell is taken as it is.
    browse.setTextMatrix(kOlder - 1, 1, "2024/03/01");
    command.Run(context(kOlder));
    EXPECT_EQ(command.shown.lblDate_val, "2024/03/01");
    browse.setTextMatrix(kOlder - 1, 1, " 2024/03/01 09:15"); // a blank first: the whole text
    command.Run(context(kOlder));
    EXPECT_EQ(command.shown.lblDate_val, " 2024/03/01 09:15");
}

TEST_F(CertificateReportTest, IssueDateIsTheWholeDateInEveryLocalesOrder)
{
    // The table's date cell is the general date of the calibration; the issue
    // date is its date part, read through the locale's own date form.
    struct Case {
        QLocale locale;
        const char *date;
    };
    // The forms differ in order, separator, leading zeros and length of the year. The C locale's 1
    // Mar 2024 has blanks inside the date, so cutting at the first blank would leave just 1.
    const Case cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "3/1/24"},
                          {QLocale(QLocale::English, QLocale::UnitedKingdom), "01/03/2024"},
                          {QLocale::c(), "1 Mar 2024"},
                          {QLocale(QLocale::Japanese, QLocale::Japan), "2024/03/01"},
                          {QLocale(QLocale::German, QLocale::Germany), "01.03.24"}};
    for (const Case &c : cases) {
        // Has to be in force before the cell is formatted and until Run has read it, since the
        // text is written and taken apart by the same locale.
        LocaleScope locale(c.locale);
        // Midnight is among the times because a general date may leave out its time then, and
        // 19:05:30 because a locale with a 12-hour clock adds another word after the time.
        for (const QTime time : {QTime(9, 15, 0), QTime(0, 0, 0), QTime(19, 5, 30)}) {
            const QString cell = modMain::FormatDateTimeText(
                OaDate::fromParts(2024, 3, 1, time.hour(), time.minute(), time.second()),
                QStringLiteral("General Date"));
            SCOPED_TRACE(cell.toStdString());
            browse.setTextMatrix(kOlder - 1, 1, cell);
            command.Run(context(kOlder));
            EXPECT_EQ(command.shown.lblDate_val, QString::fromUtf8(c.date)) << c.locale.name().toStdString();
        }
    }
}

TEST_F(CertificateReportTest, ClosedReportsStoreNothingAndShowTheSameNumber)
{
    // Something is typed before closing, to show that the text is dropped with the window.
    command.onShow = [](frmCertificate &w) {
        w.txtLABO_NAME->setText("typed");
        w.cmdClose->click();
    };
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Closed);
    EXPECT_EQ(command.shown.lblNumber_val, number(1));
    // Another calibration, yet again number 1: showing a number does not take it. The counter
    // stays at 0 until a report is stored.
    EXPECT_EQ(command.Run(context(kNewer)), CertificateCommand::Outcome::Closed);
    EXPECT_EQ(command.shown.lblNumber_val, number(1));
    EXPECT_EQ(reportCount(), 0);
    EXPECT_EQ(counter(), "0");
    EXPECT_EQ(command.prints, 0);
    EXPECT_FALSE(QFile::exists(command.pdfPath));
}

TEST_F(CertificateReportTest, PrintStoresTheTextsAsTypedAndPrintsThePage)
{
    command.onShow = [](frmCertificate &w) {
        typeTexts(w, kTyped);
        w.cmdPrint->click();
        // click() runs the button's handler before it returns, so the decision can be read right
        // here, while the window still exists.
        EXPECT_TRUE(w.CertificatePrintFlag);
        EXPECT_FALSE(w.isVisible());
    };
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Printed);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(counter(), "1");
    const QList<DbRow> r = rows("SELECT * FROM T_CERTIFICATE");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("RelNo").toLongLong(), relNo);
    // SeqNo is the calibration's own record and RelNo the log it belongs to; together they tell
    // which calibration the report is for.
    EXPECT_EQ(r[0].value("SeqNo").toLongLong(), records[0]);
    EXPECT_EQ(r[0].value("C_NUMBER").toLongLong(), 1);
    EXPECT_EQ(r[0].value("LABO_NAME").toString(), kTyped.laboName);
    EXPECT_EQ(r[0].value("LABO_ADDRESS").toString(), kTyped.laboAddress);
    EXPECT_EQ(r[0].value("STANDARD").toString(), kTyped.standard);
    EXPECT_EQ(r[0].value("TRACEABILITY").toString(), kTyped.traceability);
    EXPECT_EQ(r[0].value("ENVIRONMENTAL").toString(), kTyped.environmental);
    EXPECT_EQ(r[0].value("OBSERVATIONS").toString(), kTyped.observations);
    EXPECT_EQ(r[0].value("EXECUTOR").toString(), kTyped.executor);

    const QList<PdfPage> pages = ReadPdfPages(command.pdfPath);
    ASSERT_EQ(pages.size(), 1);
    // Joined with blanks so that an expected text of several words is found although the page
    // gives them as separate pieces.
    const QString text = pages[0].texts().join(' ');
    for (const QString &expected :
         {QString("CALIBRATION REPORT"), number(1), QString("SN-0042"), QString("SOVAR MELTO"),
          QString("O'Neil & Sons' Lab"), QString("St. John's"), QString("J. O'Hara"), QString("FAIL"),
          QString("PASS"), QString("1/1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
}

TEST_F(CertificateReportTest, ReopenedReportKeepsItsNumberAndTakesNewTexts)
{
    command.onShow = [](frmCertificate &w) {
        typeTexts(w, kTyped);
        w.cmdPrint->click();
    };
    command.Run(context(kOlder));
    // Only two of the seven texts are replaced, so the second window has to start from the stored
    // ones.
    command.onShow = [](frmCertificate &w) {
        w.txtLABO_NAME->setText("Second Lab");
        w.txtEXEC->setText("Q. Kim");
        w.cmdPrint->click();
    };
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Printed);
    EXPECT_EQ(command.shown.lblNumber_val, number(1));
    // Taken before the second onShow typed, so this is still the first laboratory name, read from
    // the stored report. Second Lab appears only in the row checked below.
    EXPECT_EQ(command.shown.txtLABO_NAME, kTyped.laboName);
    EXPECT_EQ(command.shown.txtOBSERV, kTyped.observations);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(reportCount(), 1);
    EXPECT_EQ(rows("SELECT LABO_NAME FROM T_CERTIFICATE")[0].value(0).toString(), "Second Lab");
    EXPECT_EQ(rows("SELECT EXECUTOR FROM T_CERTIFICATE")[0].value(0).toString(), "Q. Kim");
    // value(0) gives an empty page if the PDF has none, so the check fails instead of reading past
    // the list.
    EXPECT_TRUE(ReadPdfPages(command.pdfPath).value(0).texts().join(' ').contains(number(1)));
}

TEST_F(CertificateReportTest, NewReportStartsFromTheHighestNumberedReport)
{
    command.onShow = [](frmCertificate &w) {
        typeTexts(w, kTyped);
        w.cmdPrint->click();
    };
    command.Run(context(kOlder));
    // Types nothing: the texts seen in this window can only be the defaults taken from report 1.
    command.onShow = [](frmCertificate &w) { w.cmdPrint->click(); };
    command.Run(context(kNewer));
    EXPECT_EQ(command.shown.lblNumber_val, number(2));
    EXPECT_EQ(CertificateFill::TextsOf(command.shown), kTyped);
    EXPECT_EQ(counter(), "2");
    // Looked up by the newer calibration's record, to show that number 2 went to this report and
    // that report 1 was not renumbered.
    EXPECT_EQ(rows("SELECT C_NUMBER FROM T_CERTIFICATE WHERE SeqNo = ?", {qint64(records[1])})[0]
                  .value(0)
                  .toLongLong(),
              2);
}

TEST_F(CertificateReportTest, CalibrationWithoutRecordNumberGetsNoReport)
{
    // An empty cell, a text that is no number, and zero each count as no record.
    for (const char *cell : {"", "abc", "0"}) {
        SCOPED_TRACE(cell);
        browse.setTextMatrix(kOlder, BrowseHistoryTables::kRecordColumn, cell);
        messages.clear();
        EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::NoRecord);
        // The count covers the whole loop: the command gives up before a window is opened, in each
        // of the three cases.
        EXPECT_EQ(command.shows, 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains("no record number")) << messages[0].toStdString();
    }
    EXPECT_EQ(reportCount(), 0);
}

TEST_F(CertificateReportTest, TextsThatWouldNotPrintAreAskedAboutBeforePrinting)
{
    answer = QMessageBox::No;
    bool stayed = false;
    command.onShow = [this, &stayed](frmCertificate &w) {
        // The command's window is not shown by the test's ShowModal, so it is shown here;
        // otherwise isVisible() could not tell whether answering No kept it open.
        w.show();
        // Three lines where the page has room for two, which brings up the question.
        w.txtSTD->setText("line 1\r\nline 2\r\nline 3");
        w.cmdPrint->click();
        // No: back to the window, nothing decided.
        stayed = w.isVisible() && !w.CertificatePrintFlag;
        EXPECT_EQ(messages.size(), 1);
        // The second click asks the same question again, now answered with Yes, so two messages
        // are expected in the end.
        answer = QMessageBox::Yes;
        w.cmdPrint->click();
    };
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Printed);
    // Set inside onShow and checked out here, so the test also fails if the window never came up.
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("STANDARD OR REGULATION USED")) << messages[0].toStdString();
    // Stored whole even though the page shows two lines of it.
    EXPECT_EQ(rows("SELECT STANDARD FROM T_CERTIFICATE")[0].value(0).toString(),
              "line 1\r\nline 2\r\nline 3");
}

TEST_F(CertificateReportTest, PrintFailureKeepsTheStoredReportAndItsNumber)
{
    command.failPrint = true;
    command.onShow = [](frmCertificate &w) {
        w.txtLABO_NAME->setText("Lab");
        w.cmdPrint->click();
    };
    // The report is stored before it is printed. A failed print therefore leaves the row and the
    // counter at 1, and is told apart from Failed, where nothing was stored.
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::NotPrinted);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(number(1)));
    EXPECT_TRUE(messages[0].contains("paper jam"));
    EXPECT_EQ(reportCount(), 1);
    EXPECT_EQ(counter(), "1");

    command.failPrint = false;
    // onShow is still set, so the same calibration is opened and printed again. It finds its
    // stored row, keeps number 1 and leaves the counter alone.
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Printed);
    EXPECT_EQ(command.shown.lblNumber_val, number(1));
    EXPECT_EQ(counter(), "1");
}

TEST_F(CertificateReportTest, StoreFailureIsReportedAndLeavesTheNumberFree)
{
    // The trigger aborts the insert with a text of its own, which has to reach the user's message.
    // The counter still reading 0 shows that the number was not used up.
    exec("CREATE TRIGGER no_report BEFORE INSERT ON T_CERTIFICATE BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END");
    command.onShow = [](frmCertificate &w) { w.cmdPrint->click(); };
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Failed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("disk full")) << messages[0].toStdString();
    EXPECT_EQ(command.prints, 0);
    EXPECT_EQ(counter(), "0");
}

// Print pressed while the check of the log database after the start has not
// answered: the command waits for the check, stores nothing meanwhile, and
// then stores the texts as typed and prints the page.
TEST_F(CertificateReportTest, PrintDuringTheCheckWaitsThenStoresTheTypedTexts)
{
    LogDatabase::HoldWrites(dbPath, QStringLiteral("still being checked"));
    // Stays at -1 if the timer never fires, so the 0 expected below proves that the count was
    // taken during the hold.
    qint64 rowsWhileHeld = -1;
    command.onShow = [&](frmCertificate &w) {
        typeTexts(w, kTyped);
        // Started before the click because the command then waits. It can fire only if that wait
        // keeps handling events; a wait that blocked them would never see the release.
        QTimer::singleShot(30, [&] {
            rowsWhileHeld = reportCount();
            LogDatabase::ReleaseWrites();
        });
        w.cmdPrint->click();
    };
    EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Printed);
    // Lifts the hold even if the timer did not fire, so that it does not reach into later tests.
    LogDatabase::ReleaseWrites();
    EXPECT_EQ(rowsWhileHeld, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(command.prints, 1);
    const QList<DbRow> r = rows("SELECT * FROM T_CERTIFICATE");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value("LABO_NAME").toString(), kTyped.laboName);
    EXPECT_EQ(r[0].value("EXECUTOR").toString(), kTyped.executor);
    EXPECT_EQ(r[0].value("CERTIFICATE").toString(), certificateId);
    EXPECT_EQ(counter(), "1");
}

// The program lets go of its database while the report window stands, or
// while Print waits for the check, as the main window does on the check's
// answer (found damaged, or not readable with its cause): Print stores
// nothing into that file, prints nothing, and says so, naming the file and,
// for a file not read, why; in each language. The file is counted as it is
// on the disk, on a connection of the test's own.
TEST_F(CertificateReportTest, DatabaseLetGoTakesNoReportAndPrintsNothing)
{
    struct Case {
        const char *name;
        // Decides when the database is let go: by a timer after Print was pressed, or directly
        // before the click.
        bool duringTheWait;
        // Gives the letting go a cause, which the message then has to name beside the file.
        bool unreadable;
    };
    const Case cases[] = {{"while the window stands, damaged", false, false},
                          {"while the window stands, not read", false, true},
                          {"during the wait, damaged", true, false},
                          {"during the wait, not read", true, true}};
    for (const modMain::TextLanguage language :
         {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        // Set before the cause and the expected messages are loaded, so that both come in the
        // language under test.
        const LanguageScope texts(language);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (language == modMain::TextLanguage::Japanese ? ", Japanese" : ", English"));
            // One command and one message list serve all eight runs, four cases in two languages,
            // so what the last run left is cleared first.
            messages.clear();
            command.prints = 0;
            const QString cause = c.unreadable ? modMain::LoadResText(CauseTexts::kFileGone) : QString();
            // The main window's letting go, in its order.
            const auto letGo = [&] {
                // With path and identity emptied, the program has no database to store into by the
                // time Print goes on.
                AppGlobals::DatabasePath.clear();
                AppGlobals::CertificateId.clear();
                DatabaseCheckWait::SetLetGoCause(cause);
                LogDatabase::LetGo(dbPath, modMain::LoadResText(CauseTexts::kDatabaseLetGo, dbPath));
                // Ends the hold set for the cases during the wait, so that Print goes on and finds
                // the database gone.
                LogDatabase::ReleaseWrites();
            };
            if (c.duringTheWait)
                LogDatabase::HoldWrites(dbPath, QStringLiteral("still being checked"));
            command.onShow = [&](frmCertificate &w) {
                typeTexts(w, kTyped);
                if (c.duringTheWait)
                    QTimer::singleShot(30, letGo);
                else
                    letGo();
                w.cmdPrint->click();
            };
            EXPECT_EQ(command.Run(context(kOlder)), CertificateCommand::Outcome::Failed);
            LogDatabase::ReleaseWrites();
            ASSERT_EQ(messages.size(), 1);
            // The whole text is compared, not a part of it, so the language, the file and the
            // cause are checked together.
            EXPECT_EQ(messages[0], c.unreadable ? modMain::LoadResText(19708, dbPath, cause)
                                                : modMain::LoadResText(19707, dbPath));
            EXPECT_EQ(command.prints, 0);
            EXPECT_FALSE(QFile::exists(command.pdfPath));
            EXPECT_EQ(engineCount(dbPath, "SELECT count(*) FROM T_CERTIFICATE"), 0);
            // Here 1 is the good result: the counter's row is still there and still reads 0. An
            // unreadable file would give -1 and fail both counts.
            EXPECT_EQ(engineCount(dbPath,
                                  "SELECT count(*) FROM M_RIGHTUSE WHERE OBJECT = 'CERTIFICATE_COUNT' "
                                  "AND ADMIN = '0'"),
                      1);
            // The program takes the file again for the next case.
            DatabaseCheckWait::SetLetGoCause({});
            // Undoes what letGo did. Otherwise the next case would start without a path, and its
            // message would come from this case's state and not from its own.
            AppGlobals::DatabasePath = dbPath;
            AppGlobals::CertificateId = certificateId;
            LogDatabase::NoteChecked(dbPath, LogDatabase::IdentityAt(dbPath));
        }
    }
}

} // namespace
