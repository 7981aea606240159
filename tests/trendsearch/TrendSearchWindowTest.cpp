// The trend search window on an alarm trend that a builder image stored: its
// summary against the browse panel's, the table, Table and Graph, the range
// options, a trend too short for a graph, Print, and Export of the text and
// of the bitmap.
#include "FirstIntervalTrend.h"
#include "browse/BrowseRecords.h"
#include "records/clsAlarm.h"
#include "shared/AppGlobals.h"
#include "shared/CauseTexts.h"
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/MainWindowSupport.h"
#include "support/TmpfsDisk.h"
#include "support/TrendTestSupport.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseLoad.h"
#include "ui/print/ReportPrint.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Drives the trend search window by clicking its controls and checks what its grids, graph, print
// requests and exported files then hold. The first fixture builds the window directly on a stored
// alarm trend, with handlers in place of message boxes, the save dialog and printing, so that a
// test supplies the answers and reads back what was asked. A request goes into each opening, and a
// keep object that outlives the windows carries the selected log and the last export name from one
// opening to the next. The parameterised fixture goes through the main window instead; there the
// opening call blocks, so its checks run from a timer set beforehand. The empty host below lets
// the browse loader, used as the reference for the summary, run without any box.
class NullLoadHost : public BrowseLoadHost {
public:
    void ShowMessage(const QString &, const QString &) override {}
    void ReportFailure(const QString &) override {}
};

// Each test gets its own log database holding the builder image and a request for the first
// interval trend in it. The handlers are static and hold references into the fixture and the test
// body, so what SetUp or a test installs has to be taken out again in TearDown.
class TrendSearchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        // The order matters: the database must exist before the image is stored, and the trend
        // must be stored before a request for it can be made up.
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(browsetest::storeBuilderImage(scope.file(QStringLiteral("MORVEX.DAT"))));
        // A fatal assertion inside a helper returns from the helper alone; the macro carries the
        // failure on, so that SetUp stops here too.
        ASSERT_NO_FATAL_FAILURE(trendsearchtest::requestFirstIntervalTrend(request));
        request.summaryShown = true;
        // The answer is read at the time of each box, so a test can change it between two clicks
        // without installing the handler again. Each box is recorded as "title: text".
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.title + QStringLiteral(": ") + r.text;
            return answer;
        });
    }
    // Handlers and AppFolder are shared by the whole process. Left in place, a handler would reach
    // into a destroyed fixture, and AppFolder would name a temporary folder already deleted.
    void TearDown() override
    {
        MsgBox::SetHandler({});
        FileDialog::SetSaveHandler({});
        frmIntermittence::SetPrintFunction({});
        modMain::SetTextLanguage(modMain::TextLanguage::System);
        AppGlobals::AppFolder = savedAppFolder;
    }

    // Sets exactly one of the two view flags, then the model name and units, and loads last. The
    // window is not shown: a test that needs real sizes calls show() itself.
    std::unique_ptr<frmIntermittence> open(bool graph)
    {
        request.tableChosen = !graph;
        request.graphChosen = graph;
        auto w = std::make_unique<frmIntermittence>(keep);
        w->setModelName(request.modelName);
        w->setUnitIR(request.unitIr);
        // The value handed over differs on purpose from the one expected after loading: the tests
        // find -10132, so a window that merely kept what it was given would fail them.
        w->setUnitCAT(-10131); // whatever the browse graph shows, the window opens in ppm
        w->Form_Load(request, QSize(1000, 700));
        return w;
    }
    // click() runs the button's own signals even in a window that is not shown, toggles a check
    // box, and does nothing on a disabled button.
    static void pick(QAbstractButton *b) { b->click(); }

    TrendDataScope scope;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendSearchRequest request;
    // Must outlive the windows built on it. Tests read it after a window is gone, for example to
    // find the trend file through the selected alarm record.
    TrendSearchKeep keep;
    QStringList messages;
    // Yes lets an export replace a file that is already there; a test that wants a refusal sets No
    // first.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QTemporaryDir dir;
    // Taken when the fixture is built, before a test body can point AppFolder elsewhere.
    const QString savedAppFolder = AppGlobals::AppFolder;
};

// Takes hidden columns in as well, so comparing two rows also compares cells the operator does not
// see, and a failure prints both rows whole.
QStringList rowTexts(const VsGrid &g, int r)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(r, c);
    return out;
}

} // namespace

TEST_F(TrendSearchWindow, SummaryAndTableOfAStoredAlarmTrend)
{
    // The browse panel's own summary of the same trend.
    ViewState state;
    // Types 2 is the alarm trend. With the same sequence number and model name as the request, the
    // browse loader reads the very log the window is about to open.
    state.SelectedLog.Types = 2;
    state.SelectedLog.SeqNo = request.seqNo;
    state.SelectedLog.setModelName(request.modelName);
    browsetest::PanelControls panel;
    NullLoadHost host;
    BrowseLoader loader{panel.c, state, host};
    loader.DetailCommand();

    auto w = open(false);
    EXPECT_TRUE(w->LoadFailure().isEmpty()) << w->LoadFailure().toStdString();
    EXPECT_EQ(w->fraMenu->title(), "Data View(Alarm Trend)");
    EXPECT_EQ(keep.selection.Types, 2);
    EXPECT_EQ(keep.selection.SeqNo, 0); // the window never sets it

    const VsGrid &mine = *w->vfgSummary, &main = *panel.c.vfgSummary;
    // The sizes are fatal checks because the loops below index both grids by them.
    ASSERT_EQ(mine.Rows(), 13);
    ASSERT_EQ(mine.Cols(), 8);
    ASSERT_EQ(main.Rows(), mine.Rows());
    for (int r = 0; r < mine.Rows(); ++r) {
        EXPECT_EQ(rowTexts(mine, r), rowTexts(main, r)) << r;
        for (int c = 0; c < mine.Cols(); ++c)
            EXPECT_EQ(mine.gridModel()->Style(r, c).back, main.gridModel()->Style(r, c).back)
                << r << "," << c;
    }
    for (int c = 0; c < mine.Cols(); ++c)
        EXPECT_EQ(mine.ColHidden(c), main.ColHidden(c)) << c;

    const VsGrid &table = *w->vfgBrowse;
    // 720 samples and one heading row. Sample n, counted from 0, therefore stands in row n + 1,
    // and the alarm at sample 360 is in row 361.
    ASSERT_EQ(table.Rows(), 721);
    ASSERT_EQ(table.Cols(), 9);
    // The alarm colour starts at column 1; column 0 of the same row keeps no background of its
    // own.
    EXPECT_FALSE(table.gridModel()->Style(361, 0).back.has_value());
    for (int c = 1; c < 9; ++c)
        EXPECT_EQ(table.gridModel()->Style(361, c).back, QColor(255, 0, 0)) << c;
    // Checked in both directions: a column with the placeholder heading must be hidden, and one
    // with a real heading must show.
    for (int c = 2; c < 8; ++c)
        EXPECT_EQ(table.ColHidden(c), table.TextMatrix(0, c) == "----(---)") << c;
    EXPECT_EQ(table.TextMatrix(0, 8), "Temperature");
    EXPECT_FALSE(table.ColHidden(8));
    EXPECT_EQ(rowTexts(table, 361), rowTexts(*panel.c.vfgBrowse, 361));

    // Table view: the table's CAT frame, no series box, no zoom.
    EXPECT_FALSE(w->fraAlarmCAT->isHidden());
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for every
    // control here, since the window has not been shown.
    EXPECT_TRUE(w->fraUnit->isHidden());
    for (QCheckBox *b : w->chkBrowse)
        EXPECT_TRUE(b->isHidden());
    EXPECT_TRUE(w->cmbBrowse->isHidden());
    EXPECT_TRUE(w->qtzGraph->isHidden());

    // Another table unit rebuilds the table; the guard keeps it while the graph sets its options.
    pick(w->optHCGrid[0]);
    EXPECT_EQ(w->UnitCATGrid(), -10131);
    EXPECT_EQ(table.Rows(), 721);
    // Set by hand to stand for the graph's update. Without the guard this click would move the
    // unit to -10133; it has to stay at the -10131 picked just before.
    w->RangeUpdating = true;
    pick(w->optHCGrid[2]);
    EXPECT_EQ(w->UnitCATGrid(), -10131);
}

// Separates two kinds of redraw: a range change keeps the ticks of the boxes, while leaving for
// the table and coming back starts the graph from scratch.
TEST_F(TrendSearchWindow, GraphThenTableThenGraphStartsAgainFromPpmAndZoomOne)
{
    auto w = open(true);
    uclQtzGraph &g = *w->qtzGraph;
    EXPECT_EQ(w->UnitCAT(), -10132);
    EXPECT_TRUE(w->optHC[1]->isChecked());
    EXPECT_EQ(g.SampleCount(), 720);
    // Box 0 belongs to series 0; box 7 switches the event marks and box 8 the cursor, as the
    // clicks further down rely on.
    EXPECT_EQ(g.SampleDataCount(), 7);
    QStringList zooms;
    for (int i = 0; i < w->cmbBrowse->count(); ++i)
        zooms << w->cmbBrowse->itemText(i);
    EXPECT_EQ(zooms, QStringList({"1", "3", "5", "10", "20", "30", "50"}));
    // Event row 1000 holds the alarm mark. Its index counts samples from 0, so 360 here is row 361
    // of the table.
    EXPECT_EQ(g.EventFlag(1000, 360), "Alarm");
    EXPECT_TRUE(g.EventVisible(1000));
    EXPECT_FALSE(g.TitleTop().isEmpty());

    pick(w->optHC[2]);
    EXPECT_EQ(w->UnitCAT(), -10133);
    // Index 2 in the list is "5", hence the zoom of 5 expected below. The handler is called
    // directly, so the step does not depend on which signal of the list leads to it.
    w->cmbBrowse->setCurrentIndex(2);
    w->cmbBrowse_Click();
    EXPECT_EQ(g.Zoom(), 5);
    // An unticked series stays off across a range change.
    pick(w->chkBrowse[0]);
    EXPECT_FALSE(g.SampleVisible(0));
    pick(w->optHC[0]);
    EXPECT_FALSE(w->chkBrowse[0]->isChecked());
    EXPECT_FALSE(g.SampleVisible(0));

    pick(w->optBrowse[0]);
    EXPECT_TRUE(g.isHidden());
    EXPECT_FALSE(w->vfgBrowse->isHidden());
    pick(w->optBrowse[1]);
    // Before the table was chosen the range stood at option 0 and the zoom at 5; both must be back
    // at their opening values, and series 0, unticked above, must show again.
    EXPECT_EQ(w->UnitCAT(), -10132);
    EXPECT_TRUE(w->optHC[1]->isChecked());
    EXPECT_EQ(g.Zoom(), 1);
    EXPECT_EQ(w->cmbBrowse->currentText(), "1");
    EXPECT_TRUE(g.SampleVisible(0)); // boxes come from the trend again
    // The table has a unit of its own, which the clicks on the graph's range options have not
    // moved.
    EXPECT_EQ(w->UnitCATGrid(), -10132);

    // The events box shows the marks of every series and the alarm row.
    pick(w->chkBrowse[7]);
    EXPECT_FALSE(g.EventVisible(1000));
    EXPECT_FALSE(g.EventVisible(0));
    pick(w->chkBrowse[7]);
    EXPECT_TRUE(g.EventVisible(1000));
    pick(w->chkBrowse[8]);
    EXPECT_TRUE(g.CursorVisible());
}

TEST_F(TrendSearchWindow, BelowFiveSamplesOnlyTheTableIsOffered)
{
    {
        // Opened just to have the alarm record, and with it the path of the trend file, put into
        // keep. The window is gone at the end of the block, before the shortened file is loaded.
        auto w = open(false);
        // A sample takes 42 bytes, so 4 * 42 = 168 bytes leave four samples, one below the limit
        // for a graph.
        ASSERT_TRUE(QFile::resize(keep.selection.Alarm->TrendFilePath(), 4 * 42));
    }
    auto w = open(true);
    ASSERT_EQ(keep.selection.Alarm->DataCount(), 4);
    // The request asked for the graph; the sample count overrides it.
    EXPECT_TRUE(w->optBrowse[0]->isChecked());
    EXPECT_FALSE(w->optBrowse[1]->isEnabled());
    EXPECT_FALSE(w->vfgBrowse->isHidden());
    EXPECT_TRUE(w->qtzGraph->isHidden());
    // Four samples and the heading row.
    EXPECT_EQ(w->vfgBrowse->Rows(), 5);

    // Grows the file from 168 to 210 bytes. The added bytes are zeros, which is enough, as the
    // number of samples decides and not their values.
    ASSERT_TRUE(QFile::resize(keep.selection.Alarm->TrendFilePath(), 5 * 42));
    // The new window is built before the assignment destroys the old one, so for a moment both
    // refer to the same keep.
    w = open(true);
    EXPECT_TRUE(w->optBrowse[1]->isEnabled());
    EXPECT_TRUE(w->optBrowse[1]->isChecked());
}

TEST_F(TrendSearchWindow, PrintHandsTheWindowAsTheReportSource)
{
    auto w = open(true);
    std::vector<ReportRequest> printed;
    // Collects the requests in place of printing, so the two clicks on Print can be compared
    // afterwards.
    frmIntermittence::SetPrintFunction([&](const ReportRequest &r, QWidget *) { printed.push_back(r); });
    pick(w->cmdBrowse[0]);
    pick(w->optBrowse[0]);
    pick(w->cmdBrowse[0]);
    ASSERT_EQ(printed.size(), 2u);
    // The print type follows the view at the time of the click: -1 with the graph chosen, 0 once
    // the table is.
    EXPECT_EQ(printed[0].PrintType, -1);
    EXPECT_EQ(printed[1].PrintType, 0);
    for (const ReportRequest &r : printed) {
        // The cast matters: the report source is one base of the window, and its address need not
        // be that of the window object.
        EXPECT_EQ(r.frmObj, static_cast<ReportSource *>(w.get()));
        EXPECT_EQ(r.DataType, 2);
        // The request carries the log as its alarm record; the sequence number stays 0, as in the
        // selection the window keeps.
        EXPECT_EQ(r.SeqNo, 0);
        EXPECT_EQ(r.ModelName, request.modelName);
        EXPECT_EQ(r.AlarmData, keep.selection.Alarm);
        EXPECT_EQ(r.UnitCAT, -10132);
        EXPECT_EQ(r.UnitIR, w->UnitIR());
    }
    EXPECT_EQ(w->ReportGrid(ReportSource::Grid::Summary), w->vfgSummary->gridModel());
    EXPECT_EQ(w->ReportGrid(ReportSource::Grid::Browse), w->vfgBrowse->gridModel());
    // A caller asking for the calibration history must be ready for null.
    EXPECT_EQ(w->ReportGrid(ReportSource::Grid::CalHistory), nullptr);
    EXPECT_EQ(w->ReportLog(), &keep.selection);
}

TEST_F(TrendSearchWindow, ExportWritesTextAndBitmapAndNoKeepsTheOldFile)
{
    // Set before the window opens. With no earlier export in keep, the proposed name is built from
    // this folder, giving Sample.csv in it.
    AppGlobals::AppFolder = dir.path();
    auto w = open(false);
    // Shown, as the operator sees it: a hidden window's controls take their
    // new sizes only once it shows, and the graph's picture is made at its
    // size.
    w->show();
    QApplication::processEvents();
    const QString csv = dir.filePath(QStringLiteral("a.csv"));
    QString proposed;
    int type = 2;
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &r) {
        proposed = r.proposedPath;
        // The dialog is told not to ask about overwriting because the window asks that itself
        // through a message box, which the second export below depends on.
        EXPECT_FALSE(r.confirmOverwrite);
        if (r.chosenFilter)
            *r.chosenFilter = type;
        return csv;
    });
    pick(w->cmdBrowse[2]);
    EXPECT_EQ(proposed, dir.path() + QStringLiteral("/Sample.csv"));
    QFile f(csv);
    // Opened without text translation, so the byte order mark and the CR LF line ends are compared
    // as they are on disk.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "MORVEX Data Sample (Alarm Trend)\r\nProperty\tValue\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    // One line per sample makes 720 of the 739 line ends, so a dropped or doubled sample shows up
    // in the count.
    EXPECT_EQ(bytes.count("\r\n"), 18 + 720 + 1);
    EXPECT_EQ(keep.lastFileName, csv);
    EXPECT_TRUE(messages.isEmpty());

    // No to the overwrite question: the file and the last name stay.
    answer = QMessageBox::No;
    type = 1;
    const QString other = dir.filePath(QStringLiteral("b.csv"));
    QFile old(other);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &r) {
        proposed = r.proposedPath;
        return other;
    });
    pick(w->cmdBrowse[2]);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Override: File Found. Over Write OK?");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    old.close();
    EXPECT_EQ(keep.lastFileName, csv);

    // The graph as a bitmap from the graph's own picture.
    pick(w->optBrowse[1]);
    const QString bmp = dir.filePath(QStringLiteral("a.bmp"));
    // The answer is still No from the step above. That does not matter for a.bmp, which does not
    // exist yet, so no question comes up; a later step onto an existing file would have to set Yes
    // first.
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &r) {
        proposed = r.proposedPath;
        return bmp;
    });
    pick(w->cmdBrowse[2]);
    // The name comes from the last successful export, a.csv, with the extension changed for the
    // view. The refused b.csv has left no trace in it.
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("a.bmp")));
    QFile b(bmp);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The two letters every BMP file starts with; they show that the content, and not just the
    // name, is a bitmap.
    EXPECT_TRUE(b.read(2) == "BM");
    b.close();
    const QImage image(bmp, "BMP");
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), w->qtzGraph->Picture().size());
    EXPECT_EQ(keep.lastFileName, bmp);

    // A cancelled dialog writes nothing; the next text export proposes a.csv.
    pick(w->optBrowse[0]);
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &r) {
        proposed = r.proposedPath;
        // An empty path stands for a cancelled dialog.
        return QString();
    });
    pick(w->cmdBrowse[2]);
    EXPECT_EQ(proposed, csv);
    EXPECT_EQ(keep.lastFileName, bmp);

    // A folder that cannot be written: reported with its cause, nothing kept.
    messages.clear();
    // The folder "gone" is not created, so opening the file fails. No file of that name exists
    // either, which leaves the failure as the single box.
    FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &) { return dir.filePath("gone/c.csv"); });
    pick(w->cmdBrowse[2]);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(keep.lastFileName, bmp);
}

// An export onto a full disk: the box names the file and the system's
// cause, and, where a file of that name was there, says that it is left as
// it was, which it is; where none was, it says nothing of one and none is
// left. In English and Japanese.
TEST_F(TrendSearchWindow, AnExportOntoAFullDiskNamesTheFileAndKeepsTheEarlierOne)
{
    auto w = open(false);
    w->show();
    QApplication::processEvents();
    const QByteArray earlier = "the earlier export\r\n";
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese})
        for (const bool hadFile : {true, false}) {
            SCOPED_TRACE(std::string(language == modMain::TextLanguage::Japanese ? "Japanese" : "English") +
                         (hadFile ? ", an earlier file" : ", no earlier file"));
            // A new disk for each of the four cases, so no file is carried over. Where it cannot
            // be mounted the whole test is skipped, not just the one case.
            TmpfsDisk disk(256 * 1024);
            if (!disk.Mounted())
                GTEST_SKIP() << disk.SkipReason();
            const QString target = disk.Root() + QStringLiteral("/Sample.csv");
            if (hadFile) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_EQ(f.write(earlier), earlier.size());
            }
            // Filled after the earlier file is written, which would itself find no room otherwise.
            ASSERT_TRUE(disk.LeaveRoom(0));
            FileDialog::SetSaveHandler([&](const FileDialog::SaveRequest &) { return target; });
            // Switched just for the export and the texts expected from it. The expected texts are
            // loaded before the switch back to English, or they would come in the wrong language.
            modMain::SetTextLanguage(language);
            messages.clear();
            pick(w->cmdBrowse[2]);
            // The texts are nested: the cause goes into the message that names the file, and with
            // an earlier file that whole message goes into the one saying the file was left alone.
            const QString failure =
                modMain::LoadResText(19774, target, modMain::LoadResText(CauseTexts::kNoSpace));
            const QString expected = modMain::LoadResText(5158) + QStringLiteral(": ") +
                                     (hadFile ? modMain::LoadResText(19772, failure) : failure);
            // Without an overwrite question, the failure is the only box.
            ASSERT_EQ(messages.size(), hadFile ? 2 : 1);
            // With an earlier file the first box is the overwrite question, answered Yes by
            // default, and the failure comes second, so the last box is the one to compare in both
            // cases.
            EXPECT_EQ(messages.last().toStdString(), expected.toStdString());
            modMain::SetTextLanguage(modMain::TextLanguage::English);
            if (hadFile) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), earlier);
            } else {
                EXPECT_FALSE(QFileInfo::exists(target));
            }
        }
}

TEST_F(TrendSearchWindow, SummaryCommandTogglesTheSummaryAndReopeningReloads)
{
    auto w = open(false);
    // SetUp asks for the summary to be shown, so the first click hides it and the second brings it
    // back.
    EXPECT_FALSE(w->vfgSummary->isHidden());
    pick(w->cmdBrowse[3]);
    EXPECT_TRUE(w->vfgSummary->isHidden());
    pick(w->cmdBrowse[3]);
    EXPECT_FALSE(w->vfgSummary->isHidden());
    const auto alarm = keep.selection.Alarm;
    // Destroyed before the next window is built, so the second opening has just the request and
    // keep to work from.
    w.reset();
    w = open(false);
    EXPECT_EQ(keep.selection.Alarm, alarm); // the same record, loaded afresh
    EXPECT_EQ(w->vfgBrowse->Rows(), 721);
}

// The main window opens the window modally on the trend the event search
// found, and goes on when Return closes it; the record lasts to the next opening.
class MainWindowTrendSearch : public ::testing::TestWithParam<modMain::TextLanguage> {
protected:
    // The parameter is set before the fixture is constructed, so it can be used in a member
    // initialiser.
    mainwindowtest::WindowScope scope{GetParam()};
};

MORVEX_LOCALE_RUNS(MainWindowTrendSearch, Japanese);

TEST_P(MainWindowTrendSearch, OpensModallyAndReturns)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    LogDatabase db;
    ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
    QList<DbRow> rows;
    // Sorted so that the first row is the alarm trend with the lowest sequence number, whatever
    // order the image was stored in.
    ASSERT_TRUE(db.select(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 2 ORDER BY SeqNo"),
                          {}, rows));
    ASSERT_FALSE(rows.isEmpty());
    TrendSearchRequest r;
    r.seqNo = rows[0].value(QStringLiteral("SeqNo")).toLongLong();
    r.modelName = rows[0].value(QStringLiteral("Model")).toString();
    r.graphChosen = true;
    r.tableChosen = false;
    r.seriesChecked = {true, true, true, true, true, true, true, true};
    m.show();

    int seen = 0;
    QString title;
    int rowsShown = 0;
    bool graphShown = false;
    // Must be set before OpenTrendSearch, which does not return until the window closes. The timer
    // fires inside the modal loop, and the locals captured by reference are still alive because
    // the call is still running.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmIntermittence *>(QApplication::activeModalWidget());
        // With no such window on top the count stays 0, and the test fails on it below rather than
        // on a null pointer.
        if (!w)
            return;
        ++seen;
        // Copied out while the window is open, since the checks run after it has closed.
        title = w->fraMenu->title();
        rowsShown = w->vfgBrowse->Rows();
        graphShown = w->qtzGraph->isVisible();
        // Return. Without this click the modal loop would go on and the test would hang.
        w->cmdBrowse[4]->click();
    });
    m.OpenTrendSearch(r);
    EXPECT_EQ(seen, 1);
    // Built from the text table, so the same check holds in both languages.
    EXPECT_EQ(title, modMain::LoadResText(5151) + "(" + modMain::LoadResText(5625) + ")");
    // The table is filled even though the window opened on the graph.
    EXPECT_EQ(rowsShown, 721);
    EXPECT_TRUE(graphShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    m.Unload();
}

// The table opens at its alarm row in the middle of its rows where it shows
// at the opening, and from its first row where the graph shows (chosen
// later, it shows row 1 first). Moved by the operator (a page up, and a few
// steps sideways or none), it stays there through a hide and show (as a
// restore from the task bar shows it again) and a minimise and restore.
TEST_P(MainWindowTrendSearch, TableOpensAtItsPlaceAndStaysWhereTheOperatorPutsIt)
{
    constexpr int kAlarmRow = 361;
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(browsetest::storeBuilderImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT"))));
    TrendSearchRequest r;
    ASSERT_NO_FATAL_FAILURE(trendsearchtest::requestFirstIntervalTrend(r));
    m.show();
    // Counts the timer bodies that reached the window. The checks sit inside them, so without the
    // final count of 2 * 2 = 4 a window that did not open would pass unnoticed.
    int cases = 0;
    for (const bool tableFirst : {true, false}) {
        for (const int steps : {0, 3}) {
            SCOPED_TRACE(std::string(tableFirst ? "opened on the table" : "opened on the graph") + ", " +
                         std::to_string(steps) + " steps sideways");
            r.tableChosen = tableFirst;
            r.graphChosen = !tableFirst;
            QTimer::singleShot(0, [&] {
                auto *w = qobject_cast<frmIntermittence *>(QApplication::activeModalWidget());
                if (!w)
                    return;
                ++cases;
                VsGrid &table = *w->vfgBrowse;
                if (tableFirst) {
                    // The alarm row lies between the top and bottom rows shown; the top row being
                    // past 1 then shows that the table was really scrolled to it.
                    EXPECT_LE(table.TopRow(), kAlarmRow);
                    EXPECT_GE(table.BottomRow(), kAlarmRow);
                    EXPECT_GT(table.TopRow(), 1) << "the alarm row not in the middle";
                } else {
                    w->optBrowse[0]->click();
                    QApplication::processEvents();
                    EXPECT_EQ(table.TopRow(), 1) << "the table does not show its first row";
                    EXPECT_EQ(table.rowAt(0), 0);
                }
                table.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
                table.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
                for (int i = 0; i < steps; ++i)
                    table.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                QApplication::processEvents();
                const int top = table.TopRow(), sideways = table.horizontalScrollBar()->value();
                if (tableFirst) {
                    // Two pages up must bring the top row below 361 - 20 = 341. Opened on the
                    // graph, the table already stands at row 1 and has nowhere to go, so that case
                    // is left out.
                    EXPECT_LT(top, kAlarmRow - 20) << "the page up did not move the table";
                }
                // Each step moves the bar by one until its end: three steps give 3, or the maximum
                // where that is smaller, and 0 where all columns fit.
                EXPECT_EQ(sideways, std::min(steps, table.horizontalScrollBar()->maximum()));
                w->hide();
                w->show();
                QApplication::processEvents();
                EXPECT_EQ(table.TopRow(), top) << "after a hide and show";
                EXPECT_EQ(table.horizontalScrollBar()->value(), sideways) << "after a hide and show";
                w->showMinimized();
                QApplication::processEvents();
                w->showNormal();
                QApplication::processEvents();
                EXPECT_EQ(table.TopRow(), top) << "after a minimise and restore";
                EXPECT_EQ(table.horizontalScrollBar()->value(), sideways) << "after a minimise and restore";
                w->cmdBrowse[4]->click();
            });
            m.OpenTrendSearch(r);
        }
    }
    EXPECT_EQ(cases, 4);
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowTrendSearch,
                         ::testing::Values(modMain::TextLanguage::English, modMain::TextLanguage::Japanese));
