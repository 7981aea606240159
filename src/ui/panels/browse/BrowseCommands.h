#pragma once
// The browse panel's command row: Print (the browsed log to the report
// printing), Export (a Data Sample file in Table mode, the graph as a bitmap
// in Graph mode), Summary (shows or hides the summary grid) and Return (back
// to the data panel). The panel is also the report source its prints read.

#include "ui/print/ReportPrint.h"
#include "ui/print/ReportSource.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class BrowsePanelHost;
class QPushButton;
class QRadioButton;
class QWidget;
class VsGrid;
class uclQtzGraph;
struct ViewState;

namespace BrowseCommandRules {
// The file name the save dialog opens with: the program folder and
// "Sample.csv" ("Sample.bmp" for the graph) before the first export, then
// the last path with its extension's three letters made "csv" ("bmp"),
// kept as they are when they already read so in any letter case.
QString ProposedExportPath(const QString &lastPath, const QString &programFolder, bool graph);
// A filter of "|"-separated caption and pattern pairs as the file dialog
// takes it: the captions joined by ";;" (a blank trailing entry dropped).
QString DialogFilter(const QString &pairs);
} // namespace BrowseCommandRules

struct BrowseCommandControls {
    QWidget *panel = nullptr;
    std::array<QRadioButton *, 2> optBrowse{}; // Table, Graph
    VsGrid *vfgSummary = nullptr, *vfgBrowse = nullptr;
    uclQtzGraph *graph = nullptr;
    // The command row, locked while a print runs.
    std::array<QPushButton *, 5> cmdBrowse{};
};

class BrowseCommands : public QObject, public ReportSource {
    Q_OBJECT
public:
    BrowseCommands(const BrowseCommandControls &controls, ViewState &state, BrowsePanelHost &host,
                   QObject *parent = nullptr);

    enum Command { Print = 0, Export = 2, Summary = 3, Return = 4 };
    void cmdBrowse_Click(int index);

    // The full path of the last file Export wrote; empty at start.
    QString LastExportPath;
    // Start-up switches the table and its export follow.
    bool DebugMode = false;
    bool HiddenMode = false;
    // Runs a print request: the report printing's own road, which shows a
    // failure with its cause and its progress (PrintProgress) meanwhile
    // (tests put a recorder here).
    std::function<ReportPrint::Result(const ReportRequest &, QWidget *)> Printer;

    // What a print shows while it runs: "Now Printing" in the progress window,
    // repainted as pages are drawn, the commands that would start other work
    // locked (the panel's, and the window's through its host), the window
    // painted again where the file dialog was; all given back at its end. A
    // transfer under way keeps its own window and locks.
    ReportPrint::Progress PrintProgress();
    // Pages drawn between two repaints of the progress window.
    static constexpr int kPagesPerRepaint = 8;

    // The request the Print command makes of the browsed log.
    ReportRequest PrintRequest();

    // ReportSource: the panel's grids, log and graph units.
    const VsGridModel *ReportGrid(Grid which) const override;
    const BrowseDatasType *ReportLog() const override;
    qint16 ReportUnitCat() const override;
    qint16 ReportUnitIr() const override;
    bool ReportShowsGraph() const override;

private:
    bool tableMode() const;
    void print();
    void exportTable();
    void exportGraph();
    // The save dialog and the overwrite question; empty when the export ends.
    QString askPath(bool graph, const QString &filterPairs, int *filterIndex);

    BrowseCommandControls m_c;
    ViewState &m_state;
    BrowsePanelHost &m_host;
};
