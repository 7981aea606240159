// Every window of the program at the default font and at the largest
// application font the program offers, in both languages (Japanese texts
// with a Japanese locale), in the application's own family and in a second
// one a user may choose with the font button, at the first-start size (the
// smallest) and at 1600 x 1000, started plainly and with the hidden and
// debug switches: the main window's panels in each of their views, the
// dialogs and the trend search window in its four views. No caption is cut,
// no frame caption stands over a control, no control covers another's
// caption and every control lies inside its frame and its window.
//
// The fonts a user gets follow the process's own locale (fontconfig reads
// LANG when the program starts: "Sans Serif" is a taller font under a
// Japanese one), so CTest runs this suite again under a Japanese and an
// English locale (tests/TestSuites.cmake). With MORVEX_SHOTS set to a folder
// each view is saved there as a picture.
//
// The instruments panel is walked twice: with no instrument, and with one
// read from the simulator through the Instrument Information command, its
// grids scrolled sideways through their whole range; each title reads whole
// at every place.

#include "InstrumentSimulator.h"
#include "SimMemory.h"
#include "SimOperations.h"
#include "SimPty.h"
#include "download/DownloadPanelState.h"
#include "link/modAddLib.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "shared/modSettings.h"
#include "support/DownloadCommandPress.h"
#include "support/LinkTestSupport.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/WindowFitCheck.h"
#include "ui/dialogs/frmFsDialog.h"
#include "ui/dialogs/frmPassword.h"
#include "ui/dialogs/frmSensor.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/grid/VsGridModel.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/download/DownloadPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/report/frmCertificate.h"
#include "ui/shell/frmMain.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using FitLanguage = modMain::TextLanguage;

struct FitCase {
    FitLanguage language;
    int pointSize;           // 9: the first start's own font, no settings file
    const char *family = ""; // a family chosen with the font button ("": the application's)
    bool large = false;      // the window enlarged to 1600 x 1000 (else the first-start size)
    bool switches = false;   // started with the hidden and debug switches
};

std::string fitCaseName(const FitCase &c)
{
    std::string name =
        std::string(c.language == FitLanguage::Japanese ? "JP" : "EN") + std::to_string(c.pointSize) + "pt";
    for (const char *p = c.family; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    if (c.large)
        name += "_1600x1000";
    if (c.switches)
        name += "_HiddenDebug";
    return name;
}

void PrintTo(const FitCase &c, std::ostream *out)
{
    *out << fitCaseName(c);
}

// The process's locale as fontconfig sees it: part of a picture's name.
QString processLocale()
{
    QString l = qEnvironmentVariable("LC_ALL");
    if (l.isEmpty())
        l = qEnvironmentVariable("LANG");
    return l.isEmpty() ? QStringLiteral("default") : l.section(QLatin1Char('.'), 0, 0);
}

// Restores the command-line switches the test set.
struct SwitchScope {
    explicit SwitchScope(bool on) : debug(AppGlobals::DebugMode), hidden(AppGlobals::HiddenMode)
    {
        if (on)
            AppGlobals::DebugMode = AppGlobals::HiddenMode = true;
    }
    ~SwitchScope()
    {
        AppGlobals::DebugMode = debug;
        AppGlobals::HiddenMode = hidden;
    }
    SwitchScope(const SwitchScope &) = delete;
    SwitchScope &operator=(const SwitchScope &) = delete;
    bool debug, hidden;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {
protected:
    QString tag() const
    {
        return processLocale() + QLatin1Char('-') + QString::fromStdString(fitCaseName(GetParam()));
    }
    // The window's problems, each under the view's name.
    void look(const QWidget &window, const QString &view)
    {
        QApplication::processEvents();
        for (const QString &p : windowfit::Problems(window))
            problems << view + QStringLiteral(": ") + p;
        ++views;
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            const_cast<QWidget &>(window).grab().save(
                QDir(shots).filePath(QStringLiteral("fit-%1-%2.png").arg(tag(), view)));
    }

    // The summary shows every row it has when room is free: in the graph
    // view unless the graph is down to half the panel or to its need, in
    // the large window in either view. The rows are measured in the grid,
    // the graph's place and need taken from the graph.
    void summaryRows(const QString &view, const VsGrid &summary, const uclQtzGraph &graph, int panelHeight)
    {
        if (!summary.isVisible())
            return;
        int last = summary.gridModel()->rowCount() - 1;
        while (last >= 0 && summary.isRowHidden(last))
            --last;
        if (last < 0)
            return;
        const int lack =
            summary.rowViewportPosition(last) + summary.rowHeight(last) - summary.viewport()->height();
        if (lack <= 0)
            return;
        const QString cut = view + QStringLiteral(": the summary's last row cut by %1 px").arg(lack);
        if (graph.isVisible()) {
            const int floor = std::max(panelHeight / 2, graph.ReadableHeight());
            if (graph.height() - lack >= floor + 2)
                problems << cut + QStringLiteral(" while the graph has room (%1 px high, keeps %2)")
                                      .arg(graph.height())
                                      .arg(floor);
        } else if (GetParam().large) {
            problems << cut + QStringLiteral(" in the large window");
        }
    }

    // A grid through every place its scroll bar takes it to sideways, to
    // its end and back (a scroll to the left uncovers the other edge): the
    // texts are read from a fresh paint, so the window must show the same,
    // and every merged text reads whole. The grid is left at its start.
    // Gives the number of places past the start.
    int walkSideways(VsGrid &grid, const QString &view)
    {
        QScrollBar *bar = grid.horizontalScrollBar();
        const std::vector<int> steps = windowfit::thereAndBack(*bar);
        for (const int at : steps) {
            bar->setValue(at);
            QApplication::processEvents();
            const QString where = view + QStringLiteral(" scrolled to %1: ").arg(at);
            if (const QString held = windowfit::heldAsPainted(grid); !held.isEmpty())
                problems << where + held;
            for (const QString &p : windowfit::mergedTextProblems(grid))
                problems << where + p;
        }
        bar->setValue(bar->minimum());
        QApplication::processEvents();
        return bar->maximum() - bar->minimum();
    }

    // A grid as wide as its room at this size and font scrolls sideways
    // once its last shown column is as wide as the grid, as a larger font
    // makes it scroll.
    static VsGrid &scrollingSideways(VsGrid &grid)
    {
        if (grid.horizontalScrollBar()->maximum() > 0)
            return grid;
        int last = grid.Cols() - 1;
        while (last > 0 && grid.isColumnHidden(last))
            --last;
        grid.setColumnWidth(last, grid.viewport()->width());
        QApplication::processEvents();
        return grid;
    }

    // The window with the grid scrolled halfway sideways, then back.
    void lookHalfScrolled(const QWidget &window, VsGrid &grid, const QString &view)
    {
        QScrollBar *bar = grid.horizontalScrollBar();
        bar->setValue((bar->minimum() + bar->maximum() + 1) / 2);
        look(window, view);
        bar->setValue(bar->minimum());
        QApplication::processEvents();
    }

    QStringList problems;
    int views = 0;
};

// The check sees what it is for: a caption cut at its end and at its
// bottom, a frame caption over a control, a caption under another control
// and a control outside its frame; a window made right passes.
TEST(WindowFitCheck, SeesEachKindOfFault)
{
    QWidget window;
    window.resize(400, 300);
    auto *frame = new QGroupBox(QStringLiteral("Automatic Mode"), &window);
    frame->setGeometry(10, 10, 300, 200);
    auto *option = new QRadioButton(QStringLiteral("Graph"), frame);
    const int fits = option->sizeHint().width();
    option->setGeometry(10, 40, fits, option->sizeHint().height());
    auto *label = new QLabel(QStringLiteral("Station ID (16 Characters)"), frame);
    label->setGeometry(10, 80, label->sizeHint().width(), label->sizeHint().height());
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(windowfit::Problems(window), QStringList{});

    const auto found = [&window](const char *what) {
        const QStringList all = windowfit::Problems(window);
        return all.filter(QLatin1String(what)).size() == 1 && all.size() == 1;
    };
    option->resize(fits - 8, option->height());
    EXPECT_TRUE(found("caption cut at its ends")) << windowfit::Problems(window).join('\n').toStdString();
    option->resize(fits, option->height());
    label->resize(label->width(), label->fontMetrics().ascent() / 2);
    EXPECT_TRUE(found("caption cut at its top or bottom"))
        << windowfit::Problems(window).join('\n').toStdString();
    label->resize(label->sizeHint());
    option->move(10, 2);
    EXPECT_TRUE(found("frame caption over")) << windowfit::Problems(window).join('\n').toStdString();
    option->move(10, 40);
    auto *button = new QPushButton(QStringLiteral("Print"), frame);
    button->setGeometry(10 + fits - 12, 36, 60, 30);
    button->show();
    EXPECT_TRUE(found("overlap")) << windowfit::Problems(window).join('\n').toStdString();
    button->move(10, 150);
    EXPECT_EQ(windowfit::Problems(window), QStringList{});
    frame->resize(300, 160);
    EXPECT_TRUE(found("outside")) << windowfit::Problems(window).join('\n').toStdString();
    frame->resize(300, 200);

    // A graph too low for its titles and the labels of its scales.
    window.resize(400, 800);
    auto *graph = new uclQtzGraph(&window);
    graph->setGeometry(10, 220, 380, 40);
    graph->show();
    QApplication::processEvents();
    EXPECT_TRUE(found("graph lower than")) << windowfit::Problems(window).join('\n').toStdString();
    graph->resize(380, graph->ReadableHeight());
    EXPECT_EQ(windowfit::Problems(window), QStringList{});

    // A grid's title over its columns with less of them in view than it
    // needs, wherever the grid stands.
    auto *grid = new VsGrid(&window);
    grid->setCols(4);
    grid->setRows(3);
    grid->setFixedRows(2);
    for (int c = 1; c < 4; ++c)
        grid->setTextMatrix(0, c, QStringLiteral("Calibration History"));
    grid->MergeEqualCells(0, 0);
    const int title =
        grid->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Calibration History"));
    grid->setColumnWidth(0, 60);
    for (int c = 1; c < 4; ++c)
        grid->setColumnWidth(c, title);
    const int below = graph->geometry().bottom() + 10;
    window.resize(400, below + 130);
    grid->setGeometry(10, below, title / 2 + 2 * grid->frameWidth(), 120);
    grid->show();
    QApplication::processEvents();
    EXPECT_TRUE(found("not whole in view")) << windowfit::Problems(window).join('\n').toStdString();
    grid->resize(60 + title + 20 + 2 * grid->frameWidth(), 120);
    QApplication::processEvents();
    EXPECT_EQ(windowfit::Problems(window), QStringList{});
}

MORVEX_LOCALE_RUNS(WindowFit, Japanese);

TEST_P(WindowFit, EveryCaptionWholeAndEveryControlInItsWindow)
{
    const FitCase &c = GetParam();
    const bool japanese = c.language == FitLanguage::Japanese;
    mainwindowtest::WindowScope scope{c.language};
    const LocaleScope locale{japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                      : QLocale(QLocale::English, QLocale::UnitedStates)};
    const SwitchScope switches{c.switches};
    const QString family = *c.family ? QString::fromLatin1(c.family) : QApplication::font().family();
    // A family the check is to try must be there, or the check tries none.
    if (*c.family) {
        ASSERT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    }
    if (c.pointSize != 9 || *c.family) {
        // The first start's window with the application font a settings file names.
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, c.pointSize, true, family));
    }
    const mainwindowtest::AnsweredBoxes boxes;

    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready); // a first start: the smallest window
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), c.pointSize);
    if (*c.family) {
        ASSERT_EQ(QFontInfo(m.cmdInst[0]->font()).family(), family);
    }
    ASSERT_TRUE(
        storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), storeimage::image({})));
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("SIXGAS.DAT")), sixgas::image()));
    m.show();
    QApplication::processEvents();
    if (c.large) {
        m.resize(1600, 1000);
        QApplication::processEvents();
        ASSERT_EQ(m.size(), QSize(1600, 1000));
    }
    look(m, QStringLiteral("download"));
    m.SelectMenuPanel(mainwindowtest::kMenuInstrument);
    look(m, QStringLiteral("instruments"));
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    look(m, QStringLiteral("data"));

    // The log browse panel: an interval trend's table and graph, the alarm
    // trend of six gases with its summary in both, and an event list.
    BrowsePanel &browse = *m.browsePanel();
    mainwindowtest::openFirstLogOf(m, u'I');
    look(m, QStringLiteral("browse-interval-table"));
    browse.optBrowse[1]->click();
    look(m, QStringLiteral("browse-interval-graph"));
    // The data panel's detail grid of the log just opened, its merged rows
    // written in the part of them in view wherever it is scrolled to.
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    look(m, QStringLiteral("data-interval-detail"));
    VsGrid &detail = *m.dataPanel()->vfgLog;
    ASSERT_TRUE(detail.gridModel()->HasMergeRows());
    EXPECT_GT(walkSideways(scrollingSideways(detail), QStringLiteral("data-interval-detail")), 0);
    lookHalfScrolled(m, detail, QStringLiteral("data-interval-detail-scrolled"));
    mainwindowtest::openFirstLogOf(m, u'A');
    look(m, QStringLiteral("browse-alarm-") +
                (browse.optBrowse[0]->isChecked() ? QStringLiteral("table") : QStringLiteral("graph")));
    browse.cmdBrowse[3]->click(); // Summary
    look(m, QStringLiteral("browse-alarm-summary"));
    summaryRows(QStringLiteral("browse-alarm-summary"), *browse.vfgSummary, *browse.qtzGraph,
                browse.height());
    browse.optBrowse[browse.optBrowse[0]->isChecked() ? 1 : 0]->click();
    look(m, QStringLiteral("browse-alarm-summary-other-view"));
    summaryRows(QStringLiteral("browse-alarm-summary-other-view"), *browse.vfgSummary, *browse.qtzGraph,
                browse.height());
    browse.cmdBrowse[3]->click(); // the other view without the summary
    look(m, QStringLiteral("browse-alarm-other-view"));
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    look(m, QStringLiteral("data-alarm-detail"));
    ASSERT_TRUE(detail.gridModel()->HasMergeRows());
    EXPECT_GT(walkSideways(scrollingSideways(detail), QStringLiteral("data-alarm-detail")), 0);
    lookHalfScrolled(m, detail, QStringLiteral("data-alarm-detail-scrolled"));
    mainwindowtest::openFirstLogOf(m, u'E');
    look(m, QStringLiteral("browse-alarm-events"));

    m.SelectMenuPanel(mainwindowtest::kMenuHistory);
    look(m, QStringLiteral("history"));
    m.SelectMenuPanel(mainwindowtest::kMenuSet);
    look(m, QStringLiteral("settings"));
    m.SelectMenuPanel(6);
    look(m, QStringLiteral("time"));

    // The dialogs, each tab of those with tabs.
    {
        frmFsDialog dialog(m.CurrentInstrument(), &m);
        dialog.show();
        for (int t = 0; t < dialog.SSTab1->count(); ++t) {
            dialog.SSTab1->setCurrentIndex(t);
            look(dialog, QStringLiteral("detail-settings-tab%1").arg(t));
        }
    }
    {
        frmSensor dialog(&m);
        dialog.setInstrument(&m.CurrentInstrument());
        dialog.setGasIndex(0);
        dialog.Load();
        dialog.show();
        for (int t = 0; t < dialog.tabControl1->count(); ++t) {
            if (!dialog.tabControl1->isTabVisible(t))
                continue;
            dialog.tabControl1->setCurrentIndex(t);
            look(dialog, QStringLiteral("sensor-tab%1").arg(t));
        }
    }
    {
        frmPassword dialog(&m);
        dialog.show();
        look(dialog, QStringLiteral("password"));
    }
    {
        uclZnif link;
        const qint32 saved = DownloadPanelState::RunState;
        DownloadPanelState::RunState = 1; // a transfer under way: Cancel shows
        frmUpload dialog(&m, &link, {});
        dialog.Open();
        look(dialog, QStringLiteral("upload"));
        dialog.Unload();
        DownloadPanelState::RunState = saved;
    }
    {
        frmSetPrinter dialog(&m);
        dialog.show();
        look(dialog, QStringLiteral("printer"));
    }
    {
        frmCertificate dialog(&m);
        dialog.Form_Load(frmCertificate::kWindowHeight);
        dialog.show();
        look(dialog, QStringLiteral("certificate"));
    }

    // The trend search window at the main window's size, on the alarm trend
    // of six gases, in its four views, opened in the graph.
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        QList<DbRow> rows;
        ASSERT_TRUE(db.select(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 2 AND "
                                             "SerialNo = 'SN-SIXGAS' ORDER BY SeqNo"),
                              {}, rows));
        ASSERT_FALSE(rows.isEmpty());
        TrendSearchRequest request;
        request.seqNo = rows[0].value(QStringLiteral("SeqNo")).toLongLong();
        request.modelName = rows[0].value(QStringLiteral("Model")).toString();
        request.seriesChecked = {true, true, true, true, true, true, true, true};
        request.tableChosen = false;
        request.graphChosen = true;
        TrendSearchKeep keep;
        frmIntermittence w(keep, &m);
        w.setModelName(request.modelName);
        w.setUnitIR(-10131);
        w.setUnitCAT(-10132);
        w.Form_Load(request, m.frameGeometry().size());
        w.show();
        // It opens inside the screen's work area; the large window is
        // larger than the test's screen: dragged to the main window's size.
        w.resize(m.size());
        QApplication::processEvents();
        ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
        ASSERT_TRUE(w.optBrowse[1]->isChecked());
        ASSERT_TRUE(w.qtzGraph->isVisible());
        w.qtzGraph->Refresh();
        look(w, QStringLiteral("trendsearch-graph"));
        w.cmdBrowse[3]->click(); // Summary
        look(w, QStringLiteral("trendsearch-graph-summary"));
        summaryRows(QStringLiteral("trendsearch-graph-summary"), *w.vfgSummary, *w.qtzGraph,
                    w.fraMenu->height());
        w.optBrowse[0]->click(); // Table
        look(w, QStringLiteral("trendsearch-table-summary"));
        summaryRows(QStringLiteral("trendsearch-table-summary"), *w.vfgSummary, *w.qtzGraph,
                    w.fraMenu->height());
        w.cmdBrowse[3]->click();
        look(w, QStringLiteral("trendsearch-table"));
    }
    m.Unload();

    EXPECT_GE(views, 27);
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.join(QLatin1Char('\n')).toStdString();
}

// Restores the extra ports the port finder takes.
struct ExtraPortScope {
    explicit ExtraPortScope(const QString &path) { qputenv(modAddLib::ExtraPortsVariable, path.toUtf8()); }
    ~ExtraPortScope() { qunsetenv(modAddLib::ExtraPortsVariable); }
    ExtraPortScope(const ExtraPortScope &) = delete;
    ExtraPortScope &operator=(const ExtraPortScope &) = delete;
};

// The simulator's fitted channels with the longest names of its gas
// library and each full scale written with the six decimals an
// eight-character resolution gives ("ISOBUTANE(100.000000%LEL)").
void longestGasNames(InstrumentSimulator &sim)
{
    const char *names[][3] = {{"O2", "OXYGEN", "vol%"},
                              {"IBU", "ISOBUTANE", "%LEL"},
                              {"H2", "HYDROGEN", "ppm"},
                              {"CH4", "METHANE", "%LEL"}};
    const char *scales[] = {"25.0", "100", "1000", "100"};
    for (int s = 0; s < 4; ++s)
        sim.instrument().gasInfo[size_t(s)] =
            SimInstrument::GasRecord(names[s][0], names[s][1], scales[s], "0.000001", names[s][2], 0, s + 1);
}

// The instruments panel with an instrument read from the simulator: the
// real gas names widen the grids' gas column, the title over the other
// columns still reads whole at every place the grid scrolls to.
TEST_P(WindowFit, InstrumentsPanelWithAnInstrumentRead)
{
    const FitCase &c = GetParam();
    const bool japanese = c.language == FitLanguage::Japanese;
    mainwindowtest::WindowScope scope{c.language};
    const LocaleScope locale{japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                      : QLocale(QLocale::English, QLocale::UnitedStates)};
    const SwitchScope switches{c.switches};
    const QString family = *c.family ? QString::fromLatin1(c.family) : QApplication::font().family();
    ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, c.pointSize, true, family));
    {
        // A pseudo-terminal takes no parity.
        QFile ini(scope.dir.filePath(QStringLiteral("MORVEX.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("COMM Settings\t921600,n,8,1\r\nTimeout\t1\r\nRetry\t1\r\nDelay\t1\r\n");
    }
    const mainwindowtest::AnsweredBoxes boxes;

    for (const bool longest : {false, true}) {
        SCOPED_TRACE(longest ? "the longest gas names" : "the simulator's gas names");
        InstrumentSimulator sim;
        SimMemory memory{sim};
        SimOperations ops{&memory};
        ops.attach(sim);
        sim.instrument().clock = QDateTime::currentDateTime();
        if (longest)
            longestGasNames(sim);
        SimPty pty(&sim);
        ASSERT_TRUE(pty.isOpen());
        const ExtraPortScope port(pty.slavePath());

        frmMain m;
        ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
        ASSERT_EQ(m.cmdInst[0]->font().pointSize(), c.pointSize);
        m.show();
        QApplication::processEvents();
        if (c.large) {
            m.resize(1600, 1000);
            QApplication::processEvents();
        }
        ASSERT_TRUE(linktest::waitUntil([&] { return m.downloadPanel()->cmdDown[1]->isEnabled(); }, 5000));
        ASSERT_TRUE(mainwindowtest::ReadInstrument(m));
        m.SelectMenuPanel(mainwindowtest::kMenuInstrument);
        QApplication::processEvents();
        InstrumentPanel &panel = *m.instrumentPanel();
        ASSERT_EQ(panel.vfgInst->Rows(), 16) << "no instrument read";
        ASSERT_EQ(m.CurrentInstrument().gasName(1),
                  longest ? QStringLiteral("ISOBUTANE")
                          : QString::fromLatin1(sim.instrument().gasInfo[1].mid(3, 10)).trimmed());
        const QString view =
            longest ? QStringLiteral("instruments-read-longest") : QStringLiteral("instruments-read");
        look(m, view);
        // Each grid through every place its scroll bar takes it to.
        for (VsGrid *grid : {panel.vfgInst, panel.vfgBump, panel.vfgInstSensor}) {
            if (!grid->isVisible())
                continue;
            walkSideways(*grid, view);
            QScrollBar *bar = grid->horizontalScrollBar();
            if (bar->maximum() > 0) {
                bar->setValue((bar->minimum() + bar->maximum() + 1) / 2);
                look(m, view + QStringLiteral("-") + grid->objectName() + QStringLiteral("-scrolled"));
                bar->setValue(bar->minimum());
            }
        }
        m.Unload();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.join(QLatin1Char('\n')).toStdString();
}

// DejaVu Serif: a second family, wider and taller than the sans one.
constexpr const char *kSerif = "DejaVu Serif";
constexpr FitLanguage kEN = FitLanguage::English, kJP = FitLanguage::Japanese;

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, WindowFit,
                         ::testing::Values(FitCase{kEN, 9}, FitCase{kJP, 9}, FitCase{kEN, 12},
                                           FitCase{kJP, 12}, FitCase{kEN, 12, kSerif},
                                           FitCase{kJP, 12, kSerif}, FitCase{kEN, 12, "", true},
                                           FitCase{kJP, 12, "", true}, FitCase{kEN, 9, "", false, true},
                                           FitCase{kJP, 12, kSerif, true, true}),
                         [](const ::testing::TestParamInfo<FitCase> &info) {
                             return fitCaseName(info.param);
                         });

} // namespace
