// Printing the largest interval trend's table to a PDF file, as the operator
// does: the trend opened in the main window (the data panel's Detail), then
// the browse panel's Print command, the PDF entry of the printer choice and
// the file named in the save dialog; measured from the press of Print to the
// file in place. It runs the whole road: the report drawn page by page from
// the browse table (some 1,400 landscape pages), the searchable text made
// right, the file written whole in place of the earlier one. The PDF's size
// and pages are counters. Goal: at par with the previous build's print.
#include "BenchMain.h"
#include "LargestTrendStore.h"
#include "SampleImages.h"
#include "records/LogNodeKey.h"
#include "shared/AppGlobals.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigator.h"
#include "ui/print/frmSetPrinter.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPrintSamples = storeimage::kLargestTrendSamples;
constexpr int kPrintEvents = storeimage::kLargestTrendEvents;
constexpr int kPrintMenuData = mainwindowtest::kMenuData;
constexpr int kPrintCommand = 0; // the browse panel's Print

// Picks the interval trend folder and its first log in the data panel.
bool pickTrendToPrint(frmMain &m)
{
    m.SelectMenuPanel(kPrintMenuData);
    DataPanel &panel = *m.dataPanel();
    LogNavigator &nav = panel.navigator();
    QTreeWidgetItem *node = nullptr;
    for (int i = 0; i < nav.tree().count() && !node; ++i)
        if (LogNodeKey::Letter(nav.tree().node(i).key) == u'I')
            node = nav.treeItem(nav.tree().node(i).key);
    if (!node)
        return false;
    panel.tvwLog->scrollToItem(node);
    mainwindowtest::click(panel.tvwLog->viewport(), panel.tvwLog->visualItemRect(node).center());
    if (panel.lvwLog->topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem *item = panel.lvwLog->topLevelItem(0);
    mainwindowtest::click(panel.lvwLog->viewport(), panel.lvwLog->visualItemRect(item).center());
    return true;
}

// The printer choice answered with its PDF entry (no printer installed),
// the save dialog with the file, every box recorded.
class PrintAnswers {
public:
    explicit PrintAnswers(const QString &path) : m_path(path)
    {
        PrinterList::SetInstalledForTest(QStringList{});
        frmSetPrinter::SetHandler([](const QStringList &names, int) { return int(names.size()) - 1; });
        FileDialog::SetSaveHandler([this](const FileDialog::SaveRequest &) { return m_path; });
        MsgBox::SetHandler([this](const MsgBox::Request &r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    ~PrintAnswers()
    {
        frmSetPrinter::SetHandler({});
        FileDialog::SetSaveHandler({});
        MsgBox::SetHandler({});
        PrinterList::SetInstalledForTest(std::nullopt);
    }
    PrintAnswers(const PrintAnswers &) = delete;
    PrintAnswers &operator=(const PrintAnswers &) = delete;

    QStringList messages;

private:
    QString m_path;
};

} // namespace

static void BM_PrintLargestIntervalTrendTable(benchmark::State &state)
{
    mainwindowtest::WindowScope scope(modMain::TextLanguage::English);
    frmMain m;
    if (m.Load() != frmMain::LoadResult::Ready) {
        state.SkipWithError("the main window did not load");
        return;
    }
    if (!storeLargestTrendInto(AppGlobals::DatabasePath, scope.dir.path())) {
        state.SkipWithError("the image was not stored");
        m.Unload();
        return;
    }
    m.show();
    QApplication::processEvents();
    m.dataPanel()->navigator().setStale(true);
    if (!pickTrendToPrint(m)) {
        state.SkipWithError("the trend is not in the data panel");
        m.Unload();
        return;
    }
    m.dataPanel()->cmdDetail->click();
    QApplication::processEvents();
    BrowsePanel &browse = *m.browsePanel();
    if (!browse.vfgBrowse->isVisible() || browse.vfgBrowse->Rows() != kPrintSamples + kPrintEvents + 1) {
        state.SkipWithError("the table does not show every sample and event");
        m.Unload();
        return;
    }
    const QString path = QDir(scope.dir.path()).filePath(QStringLiteral("Report.pdf"));
    PrintAnswers answers(path);
    QPushButton *print = browse.cmdBrowse[kPrintCommand];
    for (auto _ : state) {
        print->click();
        if (!answers.messages.isEmpty()) {
            state.SkipWithError(qPrintable(answers.messages.join(QLatin1Char('\n'))));
            break;
        }
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(browse.vfgBrowse->Rows());
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    // MORVEX_BENCH_KEEP names a folder that keeps the PDF, to read it back.
    const QString keep = qEnvironmentVariable("MORVEX_BENCH_KEEP");
    if (!keep.isEmpty())
        QFile::copy(path, QDir(keep).filePath(QStringLiteral("largest-trend-table.pdf")));
    m.Unload();
}
BENCHMARK(BM_PrintLargestIntervalTrendTable)->Unit(benchmark::kMillisecond)->Iterations(3);

MORVEX_BENCHMARK_MAIN(QApplication)
