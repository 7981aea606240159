// The print road: the printer choice (Cancel prints nothing and keeps the
// earlier printer), the PDF file put in place only when complete, a failure
// shown with its cause, and the printed PDFs of the report kinds read back.

#include "PrintSupport.h"

#include "records/BrowseDatasType.h"
#include "records/RecordVariant.h"
#include "records/clsAlarm.h"
#include "records/clsInterval.h"
#include "records/clsLeak.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainLocale.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/frmPrint.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using printtest::GridSource;
using Grid = ReportSource::Grid;

// Printers, the choice, the file dialog and the message boxes answered for one test.
struct PrintScope {
    // The handlers capture this and read the members when they are called, so a test may set
    // choice and pdfPath after building the scope. For the same reason the scope must not be
    // copied or moved, and must outlive the prints it answers.
    explicit PrintScope(QStringList printers = {QStringLiteral("Office"), QStringLiteral("Lab")})
    {
        PrinterList::SetInstalledForTest(printers);
        frmSetPrinter::SetHandler([this](const QStringList &names, int preselected) {
            offered = names;
            this->preselected = preselected;
            return choice(names);
        });
        FileDialog::SetSaveHandler([this](const FileDialog::SaveRequest &) {
            ++fileAsked;
            return pdfPath;
        });
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.text;
            titles << r.title;
            return QMessageBox::Ok;
        });
    }
    // The handlers point into this object and have to be withdrawn before it goes. Passing nullopt
    // ends the test's printer list, which is not the same as an empty list.
    ~PrintScope()
    {
        frmSetPrinter::SetHandler({});
        FileDialog::SetSaveHandler({});
        MsgBox::SetHandler({});
        PrinterList::SetInstalledForTest(std::nullopt);
    }
    // The default picks the last entry. The PDF file is listed after the installed printers, so a
    // test that sets no choice prints to pdfPath.
    std::function<int(const QStringList &)> choice = [](const QStringList &names) {
        return int(names.size()) - 1;
    };
    QStringList offered;
    // -2 is neither an index nor the -1 of a cancelled dialog, so it shows that the printer choice
    // was never asked for.
    int preselected = -2;
    int fileAsked = 0;
    QString pdfPath;
    QStringList messages, titles;
    QTemporaryDir dir;
};

// An alarm trend's table of 720 samples and its summary, in a source window.
struct AlarmWindow : printtest::AlarmTableWindow {
    // The base class gets the number of samples, the date text and the log's name. In the printed
    // table the date text is followed by the row number in four digits, as in "2026/01/01 0001".
    AlarmWindow() : AlarmTableWindow(720, QStringLiteral("2026/01/01"), 50, QStringLiteral("Alarm Trend 1"))
    {
    }
};

MORVEX_LOCALE_RUNS(ReportPrint, Japanese);

TEST(ReportPrint, CancelPrintsNothingAndKeepsTheEarlierPrinter)
{
    PrintScope scope;
    // -1 is the answer of a cancelled dialog. The remaining checks follow from it: no file name is
    // asked for, no file appears, no message is shown and the current printer stays.
    scope.choice = [](const QStringList &) { return -1; };
    scope.pdfPath = scope.dir.filePath(QStringLiteral("r.pdf"));
    AlarmWindow w;
    EXPECT_EQ(PrinterList::Current(), QStringLiteral("Office"));
    const ReportPrint::Result r = ReportPrint::GoPrinter(w.request());
    EXPECT_EQ(r.outcome, ReportPrint::Outcome::Cancelled);
    // The dialog is offered the installed printers with the PDF entry added at the end, and the
    // current printer, Office at index 0, is preselected.
    EXPECT_EQ(scope.offered, (QStringList{"Office", "Lab", PrinterList::PdfEntry()}));
    EXPECT_EQ(scope.preselected, 0);
    EXPECT_EQ(scope.fileAsked, 0);
    EXPECT_FALSE(QFile::exists(scope.pdfPath));
    EXPECT_TRUE(scope.messages.isEmpty());
    EXPECT_EQ(PrinterList::Current(), QStringLiteral("Office"));
}

TEST(ReportPrint, PdfChoiceHoldsForOneReportOnly)
{
    LanguageScope language(modMain::TextLanguage::English);
    PrintScope scope;
    scope.pdfPath = scope.dir.filePath(QStringLiteral("alarm.pdf"));
    AlarmWindow w;
    const ReportPrint::Result r = ReportPrint::GoPrinter(w.request());
    ASSERT_EQ(r.outcome, ReportPrint::Outcome::Printed) << r.error.toStdString();
    // The PDF entry was chosen for this report, yet the current printer is still Office, so the
    // next dialog would preselect Office again.
    EXPECT_EQ(PrinterList::Current(), QStringLiteral("Office"));
    EXPECT_TRUE(scope.messages.isEmpty());
    const printtest::PdfInfo info = printtest::pdfInfo(scope.pdfPath);
    EXPECT_EQ(info.pages, r.pages);
    EXPECT_GT(info.pages, 10);
    EXPECT_TRUE(info.landscape);
    const QStringList pages = printtest::pdfPages(scope.pdfPath);
    ASSERT_EQ(pages.size(), info.pages);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Property")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("Alarm Trend 1")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("TWA")));
    // Adds one for each page on which a row's text stands, so a lost row lowers the total and a
    // repeated one raises it. The numbers are padded to four digits so that no row's text lies
    // inside another's: row 12 is 0012 and row 120 is 0120.
    int found = 0;
    for (int p = 0; p < pages.size(); ++p) {
        // Text read back from a PDF may be split by line breaks or extra spaces. simplified()
        // folds these into single blanks before a phrase of several words is looked for.
        EXPECT_TRUE(pages[p].simplified().contains(QLatin1String("MORVEX Data Logger (Alarm Trend)"))) << p;
        EXPECT_TRUE(pages[p].contains(QLatin1String("Temperature"))) << p; // the caption row on every page
        for (int i = 1; i <= 720; ++i)
            found +=
                pages[p].contains(QStringLiteral("2026/01/01 %1").arg(i, 4, 10, QLatin1Char('0'))) ? 1 : 0;
    }
    EXPECT_EQ(found, 720);
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(scope.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ReportPrint, FailureIsShownWithItsCauseAndLeavesTheEarlierFile)
{
    PrintScope scope;
    scope.pdfPath = scope.dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile f(scope.pdfPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Puts known content at the target path. The failed print must leave these bytes as they
        // are, which shows that the target is not opened for writing before the report is
        // complete.
        f.write("earlier");
    }
    ReportRequest r;
    r.DataType = 1; // an interval trend without its log
    const ReportPrint::Result result = ReportPrint::GoPrinter(r);
    EXPECT_EQ(result.outcome, ReportPrint::Outcome::Failed);
    ASSERT_EQ(scope.messages.size(), 1);
    EXPECT_TRUE(scope.messages[0].contains(modMain::LoadResText(19752))); // "The log to print is not loaded."
    QFile f(scope.pdfPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(scope.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(PrinterList::Current(), QStringLiteral("Office"));
    // The caller may show the failure itself.
    scope.messages.clear();
    // With false as the third argument no box is shown, and the outcome still reports the failure
    // to the caller.
    EXPECT_EQ(ReportPrint::GoPrinter(r, nullptr, false).outcome, ReportPrint::Outcome::Failed);
    EXPECT_TRUE(scope.messages.isEmpty());
}

// Runs the check once as an English and once as a Japanese user (texts and
// locale), each with the print answered into a fresh PDF file.
void forEachUser(const std::function<void(bool japanese, PrintScope &print)> &check)
{
    // User and print scope are built anew in each round, so messages, titles and files of the
    // English run cannot reach the Japanese one. An ASSERT that fails inside the check leaves only
    // that call, and the other language still runs.
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        const bool japanese = language == modMain::TextLanguage::Japanese;
        SCOPED_TRACE(japanese ? "JP" : "EN");
        UserScope user{language};
        PrintScope print;
        print.pdfPath = print.dir.filePath(QStringLiteral("report.pdf"));
        check(japanese, print);
    }
}

// The failure box and its cause come from the table in force: a Japanese
// operator reads no English in them.
TEST(ReportPrint, FailureIsToldInTheOperatorsLanguage)
{
    forEachUser([](bool japanese, PrintScope &print) {
        ReportRequest r;
        r.DataType = 2; // an alarm trend without its log
        EXPECT_EQ(ReportPrint::GoPrinter(r).outcome, ReportPrint::Outcome::Failed);
        ASSERT_EQ(print.messages.size(), 1);
        // The box text 19751 takes the cause 19752 as its argument. Both are loaded here under the
        // same language as the print, so the comparison holds for either user.
        EXPECT_EQ(print.messages[0], modMain::LoadResText(19751, modMain::LoadResText(19752)));
        EXPECT_EQ(print.titles.value(0), modMain::LoadResText(19750));
        // One Latin letter anywhere in the message decides it. The English text must have one, and
        // the Japanese text must have none, in the frame as well as in the cause.
        const bool latin = print.messages[0].contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
        EXPECT_EQ(latin, !japanese) << print.messages[0].toStdString();
        EXPECT_FALSE(QFile::exists(print.pdfPath));
    });
}

TEST(ReportPrint, PrinterDialogPreselectsTheLastPrinterOfTheCurrentName)
{
    // Office stands in the list twice, at 0 and at 2. A search by name has two matches, and the
    // last one is expected.
    PrintScope scope({QStringLiteral("Office"), QStringLiteral("Lab"), QStringLiteral("Office")});
    EXPECT_EQ(PrinterList::FindCurrentIndex(), 2);
    {
        frmSetPrinter dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printer List"));
        // Three installed printers and the PDF entry make four.
        EXPECT_EQ(dialog.cmbList->count(), 4);
        EXPECT_EQ(dialog.cmbList->currentIndex(), 2);
        // SelNo stays at -1 until OK is clicked and then takes the index shown in the list. Cancel
        // and the close box leave it at -1, even after the selection was moved as in the next
        // block.
        EXPECT_EQ(dialog.SelNo, -1);
        dialog.cmdOk->click(); // Enter confirms the current printer
        EXPECT_EQ(dialog.SelNo, 2);
    }
    {
        frmSetPrinter dialog;
        dialog.cmbList->setCurrentIndex(1);
        dialog.cmdCan->click();
        EXPECT_EQ(dialog.SelNo, -1);
    }
    {
        frmSetPrinter dialog;
        dialog.show();
        dialog.close(); // the close box
        EXPECT_EQ(dialog.SelNo, -1);
    }
    // Without an installed printer the PDF file is still offered and current.
    PrinterList::SetInstalledForTest(QStringList{});
    EXPECT_EQ(PrinterList::Names(), QStringList{PrinterList::PdfEntry()});
    EXPECT_EQ(PrinterList::FindCurrentIndex(), 0);
}

TEST(ReportPrint, ReportWindowSavesTheLastPrinterOfTheCurrentNameAndKeepsItWhenNoneIs)
{
    PrintScope scope({QStringLiteral("Office"), QStringLiteral("Lab"), QStringLiteral("Office")});
    // The braces matter: with plain parentheses around ReportRequest() the line would declare a
    // function instead of a window.
    frmPrint window{ReportRequest{}};
    EXPECT_EQ(window.SavedPrinter, -1);
    window.FindPrinterIndex();
    EXPECT_EQ(window.SavedPrinter, 2);
    // A current printer that the list does not hold leaves the saved one.
    PrinterList::SetCurrent(QStringLiteral("Gone"));
    window.FindPrinterIndex();
    EXPECT_EQ(window.SavedPrinter, 2);
    PrinterList::SetCurrent(QStringLiteral("Lab"));
    window.FindPrinterIndex();
    EXPECT_EQ(window.SavedPrinter, 1);
}

TEST(ReportPrint, RequestFromASourceTakesItsLogUnitsAndView)
{
    // Answers the questions that ForSource puts to a window: its log, its two units and whether it
    // shows the graph. The request keeps a pointer to this object in frmObj, so the source has to
    // outlive the request.
    struct Source : GridSource {
        BrowseDatasType log;
        bool graph = false;
        const BrowseDatasType *ReportLog() const override { return &log; }
        qint16 ReportUnitCat() const override { return -10133; }
        qint16 ReportUnitIr() const override { return -10132; }
        bool ReportShowsGraph() const override { return graph; }
    } src;
    src.log.Types = 2;
    // 2 to the power of 40 does not fit into 32 bits, so a narrower type anywhere on the way to
    // the request would change the number.
    src.log.SeqNo = 1LL << 40;
    src.log.setModelName(QStringLiteral("MORVEX"));
    src.graph = true;
    ReportRequest r = ReportRequest::ForSource(src);
    EXPECT_EQ(r.DataType, 2);
    EXPECT_EQ(r.SeqNo, 1LL << 40);
    EXPECT_EQ(r.ModelName, QStringLiteral("MORVEX"));
    EXPECT_EQ(r.AlarmData, src.log.Alarm);
    // -1 asks for the graph and 0 for the table. Kind 9 gets 0 further down although the source
    // still says that it shows a graph.
    EXPECT_EQ(r.PrintType, -1);
    EXPECT_EQ(r.UnitCAT, -10133);
    EXPECT_EQ(r.UnitIR, -10132);
    EXPECT_EQ(r.frmObj, &src);
    src.log.Types = 9; // a bar-hole log prints as a table
    EXPECT_EQ(ReportRequest::ForSource(src).PrintType, 0);
}

// ---- PDF output of the table kinds and the graphs

struct PdfFile {
    // dir has to stay above path: members are initialised in the order of their declaration, and
    // path is made from dir.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("out.pdf"));
    // Prints through PrintOn with a printer of its own, so neither the printer choice nor the file
    // dialog takes part, and no PrintScope is needed. The result is handed back unchecked for the
    // test to judge.
    ReportPrint::Result print(const ReportRequest &r)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        const ReportPrint::Result result = ReportPrint::PrintOn(r, printer);
        // MORVEX_PRINT_KEEP names a folder that keeps a copy of every PDF, to look at.
        const QString keep = qEnvironmentVariable("MORVEX_PRINT_KEEP");
        // The copy is named after the running test and a number, such as
        // "LeakCheckWithSevenGasesPrintsEveryColumn-2.pdf". QFile::copy does not overwrite, so a
        // file of the same name from an earlier run stays as it was.
        if (!keep.isEmpty())
            QFile::copy(path, QDir(keep).filePath(
                                  QStringLiteral("%1-%2.pdf")
                                      .arg(QString::fromUtf8(
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                      .arg(++kept)));
        return result;
    }
    // Shared by all PdfFile objects, because a test may print several files and their copies need
    // different names.
    static inline int kept = 0;
};

// Makes a log with CO in gas slot 0 and temperature in slot 6. Samples start at 08:00 on 1 March
// 2026, one a minute, and one event lies at 08:30 whatever the number of samples.
std::shared_ptr<clsInterval> intervalLog(int samples)
{
    auto log = std::make_shared<clsInterval>();
    log->setGasBaseInfo(0, QStringLiteral("Interval 9"));
    log->setGasBaseInfo(2, RecordVariant::fromDate(OaDate::fromParts(2026, 3, 1, 8, 0, 0)));
    log->setGasBaseInfo(10, 60);
    for (int g = 0; g < 7; ++g) {
        // The five slots in between carry dashes for a name, and entry 10 is true for slots 0 and
        // 6 alone.
        log->setGasListInfo(g, 0,
                            g == 0   ? QStringLiteral("CO")
                            : g == 6 ? QStringLiteral("Temp")
                                     : QStringLiteral("----------"));
        log->setGasListInfo(g, 1, 500.0f);
        log->setGasListInfo(g, 2, 1.0f);
        log->setGasListInfo(g, 4, QStringLiteral("ppm"));
        log->setGasListInfo(g, 19, 500.0f);
        log->setGasListInfo(g, 22, QStringLiteral("ppm"));
        log->setGasListInfo(g, 10, g == 0 || g == 6);
    }
    for (int i = 0; i < samples; ++i) {
        // OaDate counts in days, so i / 1440.0 moves on by one minute, in step with the 60 seconds
        // set above. With 3000 samples the last one falls at 09:59 on 3 March.
        const OaDate t(OaDate::fromParts(2026, 3, 1, 8, 0, 0).days() + i / 1440.0);
        // The CO values climb from 0 to 39 and start again, so sample 45 has the value 5.
        log->AddValue(0, t, float(i % 40));
        log->AddValue(6, t, 20.0f);
    }
    log->AddEvents(0, OaDate(OaDate::fromParts(2026, 3, 1, 8, 0, 0).days() + 30 / 1440.0), -10002,
                   OaDate::fromParts(2026, 3, 1), QString());
    return log;
}

// An interval trend's table (captions first) and summary (its labels by
// row) in the window, as the data view fills them.
void fillIntervalGrids(GridSource &w, const QStringList &table, const QStringList &labels)
{
    printtest::fill(w.grid(Grid::Browse), table);
    // Columns 3 to 7 and column 9 are hidden, which leaves 0, 1, 2 and 8 to be printed.
    for (int c = 3; c <= 7; ++c)
        w.grid(Grid::Browse).setColHidden(c, true);
    w.grid(Grid::Browse).setColHidden(9, true);
    VsGridModel &sum = w.grid(Grid::Summary);
    sum.setRows(18);
    sum.setCols(9);
    sum.setRowTexts(8, 0, {"Gas(FullScale)", "CO(500ppm)"});
    // Row r takes label r - 9, so the order of the labels decides which row they name. The value
    // beside it is the row number: Max in row 10 reads "10". A list that is too short leaves the
    // label empty, since value() does not fail.
    for (int r = 9; r <= 17; ++r)
        sum.setRowTexts(r, 0, {labels.value(r - 9), QStringLiteral("%1").arg(r)});
}

void fillIntervalWindow(GridSource &w, int rows)
{
    QStringList table{QStringLiteral(
        "No|Date/Time|CO(500ppm)|----(---)|----(---)|----(---)|----(---)|----(---)|Temperature|x")};
    // arg() fills both places of %1 with the row number, so row 45 begins 45, R45, 5. The R text
    // stands where a date would and makes the row easy to find in the PDF. With no rows the
    // captions alone remain, which is what the graph test uses.
    for (int i = 1; i <= rows; ++i)
        table << QStringLiteral("%1|R%1|%2|||||||20.0|").arg(i).arg(i % 40);
    fillIntervalGrids(
        w, table, {"Avg", "Max", "Max Date/Time", "Min", "Min Date/Time", "Warning", "Alarm", "STEL", "TWA"});
}

TEST(ReportPdf, IntervalTrendTableRunsOverSeveralPages)
{
    LanguageScope language(modMain::TextLanguage::English);
    GridSource w;
    fillIntervalWindow(w, 200);
    ReportRequest r;
    r.DataType = 1;
    r.IntervalData = intervalLog(200);
    r.frmObj = &w;
    PdfFile pdf;
    const ReportPrint::Result result = pdf.print(r);
    ASSERT_EQ(result.outcome, ReportPrint::Outcome::Printed) << result.error.toStdString();
    const QStringList pages = printtest::pdfPages(pdf.path);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(printtest::pdfInfo(pdf.path).pages, pages.size());
    EXPECT_TRUE(printtest::pdfInfo(pdf.path).landscape);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Interval 9")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("Max Date/Time")));
    for (int i = 1; i <= 200; ++i) {
        int on = 0;
        // The word boundaries keep R1 from matching in R10 or R100. Each row must stand on exactly
        // one page, so a row lost or repeated at a page break is reported with its number.
        for (const QString &p : pages)
            on += p.contains(QRegularExpression(QStringLiteral("\\bR%1\\b").arg(i))) ? 1 : 0;
        EXPECT_EQ(on, 1) << i;
    }
    for (const QString &p : pages) {
        EXPECT_TRUE(p.simplified().contains(QLatin1String("MORVEX Data Logger (Interval Trend)")));
        EXPECT_TRUE(p.contains(QLatin1String("Date/Time")));
    }
}

TEST(ReportPdf, LeakCheckWithSevenGasesPrintsEveryColumn)
{
    LanguageScope language(modMain::TextLanguage::English);
    GridSource w;
    // Twelve columns, five of identity and seven of gases, must fit on one page. Each gas has its
    // own caption and value text, so a dropped column is named in the failure.
    printtest::fill(w.grid(Grid::Browse),
                    {QStringLiteral("No|User ID|Station ID|  |Date/Time|GA|GB|GC|GD|GE|GF|GG"),
                     QStringLiteral("1|U1|S1||2026/04/01 10:00|va|vb|vc|vd|ve|vf|vg")});
    ReportRequest r;
    r.DataType = 13;
    r.LeakData = std::make_shared<clsLeak>();
    r.frmObj = &w;
    PdfFile pdf;
    ASSERT_EQ(pdf.print(r).outcome, ReportPrint::Outcome::Printed);
    const QStringList pages = printtest::pdfPages(pdf.path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QLatin1String("(Leak Check Snap Log)")));
    for (const char *t : {"GA", "GB", "GC", "GD", "GE", "GF", "GG", "va", "vb", "vc", "vd", "ve", "vf", "vg"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(t))) << t;
}

TEST(ReportPdf, TrendGraphsPrintOnePageBelowTheHeader)
{
    LanguageScope language(modMain::TextLanguage::English);
    {
        GridSource w;
        // The table has no rows, but the summary is filled, because the header above the graph
        // still takes its gas rows from it.
        fillIntervalWindow(w, 0);
        ReportRequest r;
        r.DataType = 1;
        r.PrintType = -1;
        r.UnitCAT = -10132;
        r.UnitIR = -10131;
        // 3000 samples run over two days, and the graph must still take a single page.
        r.IntervalData = intervalLog(3000);
        r.frmObj = &w;
        PdfFile pdf;
        const ReportPrint::Result result = pdf.print(r);
        ASSERT_EQ(result.outcome, ReportPrint::Outcome::Printed) << result.error.toStdString();
        const QStringList pages = printtest::pdfPages(pdf.path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(QLatin1String("Property")));
        EXPECT_TRUE(
            pages[0].simplified().contains(QLatin1String("Data Browse (Interval 9) - Interval Trend")));
        EXPECT_TRUE(pages[0].contains(QLatin1String("ALARM"))); // the event mark's text
        EXPECT_TRUE(pages[0].contains(QLatin1String("Sampling Date/Time:")));
    }
    {
        AlarmWindow w;
        ReportRequest r = w.request();
        r.PrintType = -1;
        r.UnitCAT = -10132;
        r.UnitIR = -10131;
        // A day divided by 8640 is ten seconds, so the 720 samples cover two hours, the last at
        // 01:59:50. The times are set after the request was made and reach the report through the
        // log they share.
        for (int i = 0; i < 720; ++i)
            w.log->setDateTimes(i, OaDate(OaDate::fromParts(2026, 1, 1).days() + i / 8640.0));
        PdfFile pdf;
        ASSERT_EQ(pdf.print(r).outcome, ReportPrint::Outcome::Printed);
        const QStringList pages = printtest::pdfPages(pdf.path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(
            pages[0].simplified().contains(QLatin1String("Data Browse (Alarm Trend 1) - Alarm Trend")));
        EXPECT_TRUE(pages[0].contains(QLatin1String("TWA")));
        // "Alarm" once on its own: the summary's row label. The page's graph
        // carries no mark at the alarm moment (the screen's events box does).
        const QRegularExpression alone(QStringLiteral("\\bAlarm\\b(?!\\s+(Date|Trend))"));
        EXPECT_EQ(pages[0].count(alone), 1);
    }
}

TEST(ReportPdf, EventListOfThreePagesAndAnEmptyOne)
{
    LanguageScope language(modMain::TextLanguage::English);
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("MORVEX.db"));
    ASSERT_TRUE(modMain::CreateLogDatabase(dbPath));
    LogDatabase db;
    ASSERT_TRUE(db.open(dbPath));
    // One head record for each kind, with the kind as its SeqNo, so the request below finds its
    // record by the same number.
    for (int kind : {5, 6})
        db.exec(
            QStringLiteral("INSERT INTO Log_head (SeqNo, SerialNo, StationID, UserID, Types, Dates, Model) "
                           "VALUES (?, 'SN-5', 'ST', 'US', ?, ?, 'MORVEX')"),
            {kind, kind, DbValue::date(OaDate::fromParts(2026, 7, 1, 12, 0, 0))});
    db.transaction();
    // The 130 events lie an hour apart and all belong to log 5 through RelNo. Log 6 therefore has
    // a head and no events, which is the empty list of this test.
    for (int i = 0; i < 130; ++i)
        db.exec(QStringLiteral("INSERT INTO Alarm_Event (SeqNo, RelNo, GasNo, GasName, Alarm_Type, Dates) "
                               "VALUES (?, 5, 0, 'CO', -10002, ?)"),
                {i + 1, DbValue::date(OaDate(OaDate::fromParts(2026, 6, 1).days() + i / 24.0))});
    db.commit();
    // The connection is closed before printing, since the request hands over the path and not the
    // open database.
    db.close();
    for (int kind : {5, 6}) {
        ReportRequest r;
        r.DataType = kind;
        r.SeqNo = kind;
        r.ModelName = QStringLiteral("MORVEX");
        r.DatabasePath = dbPath;
        PdfFile pdf;
        const ReportPrint::Result result = pdf.print(r);
        ASSERT_EQ(result.outcome, ReportPrint::Outcome::Printed) << result.error.toStdString();
        const printtest::PdfInfo info = printtest::pdfInfo(pdf.path);
        EXPECT_FALSE(info.landscape);
        const QStringList pages = printtest::pdfPages(pdf.path);
        // An empty list still prints one page with its header, serial number included, but without
        // the caption row of the event table.
        if (kind == 6) {
            ASSERT_EQ(pages.size(), 1);
            EXPECT_TRUE(pages[0].contains(QLatin1String("SN-5")));
            EXPECT_FALSE(pages[0].contains(QLatin1String("Gas/Body")));
            continue;
        }
        // The header stands on the first page and is not repeated on the second. The number 130 on
        // the third page shows that the list runs through to its last event.
        ASSERT_EQ(pages.size(), 3);
        EXPECT_TRUE(pages[0].contains(QLatin1String("Last Download")));
        EXPECT_FALSE(pages[1].contains(QLatin1String("Last Download")));
        EXPECT_TRUE(pages[2].contains(QLatin1String("Event")));
        EXPECT_TRUE(pages[2].contains(QRegularExpression(QStringLiteral("\\b130\\b"))));
    }
}

// What a report draws reads back from its PDF file as drawn, in both
// languages and under any locale: the program's own captions and summary
// labels (in Japanese 日時, 最大値 among them), a user ID with an apostrophe,
// a station ID in double quotes, dates and values with their digits. Every
// text is taken from the grids and the log the report printed.
TEST(ReportPrint, PdfTextReadsBackAsDrawnInBothLanguages)
{
    forEachUser([](bool japanese, PrintScope &scope) {
        GridSource w;
        const auto text = [](int n) { return modMain::LoadResText(n); };
        // The captions are loaded in the language in force and joined with bars into one string,
        // the form in which the grids of these tests are filled.
        QStringList table{QStringList{text(5620), text(5621), QStringLiteral("CO(500ppm)"), "----(---)",
                                      "----(---)", "----(---)", "----(---)", "----(---)", "Temperature", "x"}
                              .join('|')};
        // The rows run from 08:01 to 08:12 with dates formatted for the user's locale. The value i
        // * 7 % 40 jumps about, for example 35 in row 5 and 2 in row 6.
        for (int i = 1; i <= 12; ++i)
            table << QStringLiteral("%1|%2|%3|||||||20.5|")
                         .arg(i)
                         .arg(modMain::FormatDateTimeText(OaDate::fromParts(2026, 3, 1, 8, i, 0),
                                                          QStringLiteral("General Date")))
                         .arg(i * 7 % 40);
        QStringList labels;
        // The order of these numbers has to follow summary rows 9 to 17, because fillIntervalGrids
        // places the labels by position.
        for (int n : {5613, 5614, 5663, 5615, 5664, 5642, 5643, 5644, 5645})
            labels << text(n);
        fillIntervalGrids(w, table, labels);
        ReportRequest r;
        r.DataType = 1;
        r.IntervalData = intervalLog(12);
        r.IntervalData->setGasBaseInfo(6, QStringLiteral("O'Neil"));
        r.IntervalData->setGasBaseInfo(7, QStringLiteral("\"North\" 7"));
        r.frmObj = &w;
        ASSERT_EQ(ReportPrint::GoPrinter(r).outcome, ReportPrint::Outcome::Printed)
            << scope.messages.join('\n').toStdString();
        const QStringList pages = printtest::pdfPages(scope.pdfPath);
        ASSERT_EQ(pages.size(), 1);
        const QString page = pages[0].simplified();
        // The expected texts are taken from the log and the grids themselves, so they follow the
        // user's language without a second list. Hidden columns and empty cells are left out, as
        // they are not drawn.
        QStringList drawn{r.IntervalData->GasBaseInfo(6).toString(),
                          r.IntervalData->GasBaseInfo(7).toString()};
        for (const VsGridModel *g : {&w.grid(Grid::Browse), &w.grid(Grid::Summary)})
            for (int row = 0; row < g->Rows(); ++row)
                for (int col = 0; col < g->Cols(); ++col)
                    if (!g->ColHidden(col) && !g->TextMatrix(row, col).isEmpty())
                        drawn << g->TextMatrix(row, col);
        for (const QString &t : drawn)
            EXPECT_TRUE(page.contains(t.simplified())) << t.toStdString() << " not in:\n"
                                                       << page.toStdString();
        // The Japanese captions hold the kanji that read back as radicals
        // through Qt's own text map.
        if (japanese) {
            // Makes sure that these captions really are among the texts just checked. Were the
            // table to lose them, the loop above would still pass without having tested the kanji.
            for (const char *kanji : {"日時", "最大値"})
                EXPECT_TRUE(drawn.contains(QString::fromUtf8(kanji))) << kanji;
        }
    });
}

} // namespace
