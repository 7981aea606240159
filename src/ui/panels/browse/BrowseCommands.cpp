#include "ui/panels/browse/BrowseCommands.h"

#include "download/DownloadPanelState.h"
#include "shared/AppGlobals.h"
#include "shared/AtomicFile.h"
#include "shared/modMainTexts.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/export/DataSampleExport.h"
#include "ui/export/ExportFailure.h"
#include "ui/graph/uclQtzGraph.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/shell/FileDialog.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <memory>
#include <utility>
#include <vector>

namespace BrowseCommandRules {

QString ProposedExportPath(const QString &lastPath, const QString &programFolder, bool graph)
{
    const QString ext = graph ? QStringLiteral("bmp") : QStringLiteral("csv");
    if (lastPath.isEmpty()) {
        QString folder = programFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder + QStringLiteral("Sample.") + ext;
    }
    if (lastPath.right(3).compare(ext, Qt::CaseInsensitive) == 0)
        return lastPath;
    return lastPath.left(std::max<qsizetype>(lastPath.size() - 3, 0)) + ext;
}

QString DialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList captions;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].trimmed().isEmpty())
            captions << parts[i];
    return captions.join(QStringLiteral(";;"));
}

} // namespace BrowseCommandRules

namespace {

using modMain::LoadResText;

constexpr int kBarHole = 9;
constexpr int kTextExport = 5158;
constexpr int kTextOverwrite = 5307, kTextOverwriteTitle = 5308;
constexpr int kTextFilterTrend = 5704, kTextFilterOther = 5701, kTextFilterBitmap = 5712;
constexpr int kTextNoBitmap = 19762; // "The graph could not be made into a bitmap."

struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

BrowseCommands::BrowseCommands(const BrowseCommandControls &controls, ViewState &state, BrowsePanelHost &host,
                               QObject *parent)
    : QObject(parent), m_c(controls), m_state(state), m_host(host)
{
    Printer = [this](const ReportRequest &request, QWidget *parent) {
        return ReportPrint::GoPrinter(request, parent, true, PrintProgress());
    };
}

bool BrowseCommands::tableMode() const
{
    return (m_c.optBrowse[0] && m_c.optBrowse[0]->isChecked()) || m_state.SelectedLog.Types == kBarHole;
}

void BrowseCommands::cmdBrowse_Click(int index)
{
    switch (index) {
    case Print:
        print();
        break;
    case Export:
        if (tableMode())
            exportTable();
        else
            exportGraph();
        break;
    case Summary:
        if (m_c.vfgSummary) {
            m_c.vfgSummary->setVisible(m_c.vfgSummary->isHidden());
            if (m_c.vfgSummary->isHidden())
                m_host.SummaryHidden();
        }
        m_host.LayoutBrowse();
        break;
    case Return:
        m_host.ShowDataPanel();
        return; // the panel is left
    default:
        break;
    }
    if (m_c.graph && m_c.graph->isVisible()) {
        m_c.graph->Refresh();
        m_c.graph->setFocus();
    }
}

// ---------------------------------------------------------------- print

ReportRequest BrowseCommands::PrintRequest()
{
    const BrowseDatasType &log = m_state.SelectedLog;
    ReportRequest r;
    r.PrintType = ReportShowsGraph() ? -1 : 0;
    r.UnitIR = m_state.GraphIrUnit;
    r.UnitCAT = m_state.GraphCatUnit;
    r.DataType = log.Types;
    r.SeqNo = log.SeqNo;
    r.ModelName = log.ModelName();
    switch (log.Types) {
    case 1:
    case 9:
        r.IntervalData = log.Interval;
        break;
    case 2:
        r.AlarmData = log.Alarm;
        break;
    case 11:
        r.SnapData = log.Snap;
        break;
    case 16:
        r.SnapData = log.Benzene;
        break;
    case 13:
        r.LeakData = log.Leak;
        break;
    case 14:
        r.SettingData = log.Setting;
        break;
    case 3:
    case 10:
        r.HistData = log.History;
        break;
    default:
        break; // the event lists read the database by record number
    }
    r.frmObj = this;
    r.DatabasePath = AppGlobals::DatabasePath;
    r.HiddenMode = HiddenMode;
    return r;
}

void BrowseCommands::print()
{
    if (!Printer)
        return;
    const ReportRequest request = PrintRequest();
    BusyPointer busy;
    // The printing shows its own errors with their cause.
    Printer(request, m_c.panel);
}

namespace {

// How long a print waits for the window system to show the progress window
// before it draws its first page, and the steps of that wait.
constexpr int kShowWaitMs = 500, kShowStepMs = 20;

// What one print holds from its begin to its end.
struct PrintHeld {
    qint32 runState = DownloadPanelState::RunIdle;
    bool transfer = false;
    QPointer<frmUpload> window;
    std::vector<std::pair<QPointer<QPushButton>, bool>> commands;
};

} // namespace

ReportPrint::Progress BrowseCommands::PrintProgress()
{
    auto held = std::make_shared<PrintHeld>();
    ReportPrint::Progress progress;
    progress.begin = [this, held] {
        for (QPushButton *command : m_c.cmdBrowse)
            if (command) {
                held->commands.emplace_back(command, command->isEnabled());
                command->setEnabled(false);
            }
        held->runState = DownloadPanelState::RunState;
        // A transfer under way holds the commands and the progress window
        // (as a save does, the print takes neither over).
        held->transfer = held->runState != DownloadPanelState::RunIdle;
        if (!held->transfer) {
            DownloadPanelState::RunState = DownloadPanelState::RunPrinting;
            m_host.LockCommands();
            held->window = m_host.WritingWindow();
            if (held->window)
                held->window->Open();
        }
        // A window paints only once the window system has shown it, which it
        // tells through the event loop; and the file dialog just closed
        // leaves its picture on the window until the window is painted
        // there again. So the loop runs once before the first page is drawn,
        // for that alone: the commands locked, the operator's input held
        // back, until the progress window is on screen (or kShowWaitMs).
        QElapsedTimer waited;
        waited.start();
        do
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kShowStepMs);
        while (held->window && !(held->window->windowHandle() && held->window->windowHandle()->isExposed()) &&
               waited.elapsed() < kShowWaitMs);
        if (held->window)
            held->window->repaint();
    };
    progress.page = [held](int pages) {
        if (held->window && held->window->isVisible() && pages % kPagesPerRepaint == 0)
            held->window->repaint();
    };
    progress.end = [this, held] {
        if (!held->transfer) {
            if (held->window)
                held->window->Unload();
            m_host.RestoreCommands();
            DownloadPanelState::RunState = held->runState;
        }
        for (const auto &[command, enabled] : held->commands)
            if (command)
                command->setEnabled(enabled);
        held->commands.clear();
    };
    return progress;
}

// ---------------------------------------------------------------- export

QString BrowseCommands::askPath(bool graph, const QString &filterPairs, int *filterIndex)
{
    FileDialog::SaveRequest req;
    req.caption = LoadResText(kTextExport);
    req.proposedPath = BrowseCommandRules::ProposedExportPath(LastExportPath, AppGlobals::AppFolder, graph);
    req.filter = BrowseCommandRules::DialogFilter(filterPairs);
    req.filterIndex = 1;
    req.confirmOverwrite = false;
    req.chosenFilter = filterIndex;
    const QString path = FileDialog::GetSaveFileName(m_c.panel, req);
    if (path.isEmpty())
        return {};
    // The question comes before anything is written; No leaves the file.
    if (QFileInfo::exists(path) &&
        MsgBox::Show(m_c.panel, LoadResText(kTextOverwrite), LoadResText(kTextOverwriteTitle),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return {};
    return path;
}

void BrowseCommands::exportTable()
{
    const int types = m_state.SelectedLog.Types;
    int filterIndex = 1;
    const QString path = askPath(
        false, LoadResText(types == 1 || types == 2 ? kTextFilterTrend : kTextFilterOther), &filterIndex);
    if (path.isEmpty())
        return;
    const bool earlierFile = QFileInfo::exists(path);
    DataSampleExport::Source source;
    source.log = &m_state.SelectedLog;
    source.summary = m_c.vfgSummary ? m_c.vfgSummary->gridModel() : nullptr;
    source.table = m_c.vfgBrowse ? m_c.vfgBrowse->gridModel() : nullptr;
    source.databasePath = AppGlobals::DatabasePath;
    source.tableCatUnit = m_state.TableCatUnit;
    source.debugMode = DebugMode;
    source.hiddenMode = HiddenMode;
    QString why;
    bool saved = false;
    {
        BusyPointer busy;
        // "Now Writing" while the file is written; the export never yields to
        // the event loop, the window only repaints itself now and then.
        const qint32 runState = DownloadPanelState::RunState;
        DownloadPanelState::RunState = DownloadPanelState::RunWritingFile;
        frmUpload *progress = m_host.WritingWindow();
        // The one progress window may be a transfer's, open meanwhile (the
        // window holds no one back): the save neither takes it over nor
        // closes it, and never yields for the transfer to go on meanwhile.
        const bool transferShown = progress && progress->Loaded();
        if (progress && !transferShown)
            progress->Open();
        DataSampleExport::Options options = DataSampleExport::OptionsForFilter(filterIndex);
        options.progress = [progress](qint64, qint64) {
            if (progress && progress->isVisible())
                progress->repaint();
        };
        saved = DataSampleExport::SaveFile(path, source, options, &why);
        if (progress && !transferShown)
            progress->Unload();
        DownloadPanelState::RunState = runState;
    }
    if (!saved) {
        MsgBox::Show(m_c.panel, ExportFailure::Text(path, why, earlierFile), LoadResText(kTextExport),
                     QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    LastExportPath = path;
}

void BrowseCommands::exportGraph()
{
    if (!m_c.graph)
        return;
    int filterIndex = 1;
    const QString path = askPath(true, LoadResText(kTextFilterBitmap), &filterIndex);
    if (path.isEmpty())
        return;
    const bool earlierFile = QFileInfo::exists(path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString why;
    bool saved = buffer.open(QIODevice::WriteOnly) && m_c.graph->Picture().save(&buffer, "BMP");
    if (!saved)
        why = LoadResText(kTextNoBitmap);
    else
        saved = AtomicFile::Write(path, bytes, &why);
    if (!saved) {
        MsgBox::Show(m_c.panel, ExportFailure::Text(path, why, earlierFile), LoadResText(kTextExport),
                     QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    LastExportPath = path;
}

// ---------------------------------------------------------------- report source

const VsGridModel *BrowseCommands::ReportGrid(Grid which) const
{
    switch (which) {
    case Grid::Summary:
        return m_c.vfgSummary ? m_c.vfgSummary->gridModel() : nullptr;
    case Grid::Browse:
        return m_c.vfgBrowse ? m_c.vfgBrowse->gridModel() : nullptr;
    default:
        return nullptr; // the history boards are not this panel's
    }
}

const BrowseDatasType *BrowseCommands::ReportLog() const
{
    return &m_state.SelectedLog;
}

qint16 BrowseCommands::ReportUnitCat() const
{
    return m_state.GraphCatUnit;
}

qint16 BrowseCommands::ReportUnitIr() const
{
    return m_state.GraphIrUnit;
}

bool BrowseCommands::ReportShowsGraph() const
{
    return !tableMode();
}
