#pragma once
// The trend search window: a reduced second browse window that the browse
// panel's event search opens, modally, on the alarm trend recorded around an
// event. It shows the trend as its summary with a table, or as a graph, with
// the series boxes, the zoom list and the range choices, and prints it and
// exports it as Data Sample text or as a bitmap.
//
// Closing the window drops its controls; what lasts from one opening to the
// next (its own selection record, the last exported file) lives in the
// TrendSearchKeep its opener holds for the program's life
// (TrendSearchState::Keep for the main window's).

#include "records/BrowseDatasType.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/print/ReportSource.h"
#include "ui/shell/WindowSizing.h"

#include <QDialog>
#include <QSize>

#include <array>
#include <functional>

class BrowseViewOptions;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class VsGrid;
class uclQtzGraph;
struct ReportRequest;

// What survives closing the window.
struct TrendSearchKeep {
    BrowseDatasType selection; // Types 0 until the first trend is loaded
    QString lastFileName;      // the last file the Export command wrote
};

namespace TrendSearchState {
// The program's one keep: the main window opens every trend search on it, so
// the record and the last export path last from one opening to the next.
inline TrendSearchKeep Keep;
} // namespace TrendSearchState

class frmIntermittence : public QDialog, public ReportSource {
    Q_OBJECT
public:
    explicit frmIntermittence(TrendSearchKeep &keep, QWidget *parent = nullptr);
    ~frmIntermittence() override;

    // Set by the opener before the window loads.
    void setModelName(const QString &name);
    void setUnitIR(qint16 code) { m_unitIr = code; }
    void setUnitCAT(qint16 code) { m_unitCat = code; }
    qint16 UnitIR() const { return m_unitIr; }
    qint16 UnitCAT() const { return m_unitCat; }
    qint16 UnitCATGrid() const { return m_unitCatGrid; }

    // Everything before the window is shown: fonts, captions, the size of
    // the main window, the view and boxes taken over from the browse panel,
    // the trend loaded, the table built, the graph drawn, the layout.
    // mainSize: the main window's outer size in pixels, its frame included;
    // the window takes it as its own outer size, inside the screen's work
    // area. The opener then shows the window modally (exec).
    void Form_Load(const TrendSearchRequest &request, QSize mainSize);

    // A reload that failed, for the opener to report (empty when none).
    QString LoadFailure() const { return m_loadFailure; }

    void ShowBrowseTable();
    void DrawTrendGraph(bool keepCat, bool keepIr);
    void Form_Resize();
    // The Data Sample text of the loaded trend for the given file type.
    QString MakeSampleText(int fileType) const;

    // Handlers, also called by tests.
    void optBrowse_Click(int index);
    void optIr_Click(int index);
    void optHC_Click(int index);
    void optHCGrid_Click(int index);
    void chkBrowse_Click(int index);
    void cmbBrowse_Click();
    void cmdBrowse_Click(int index);

    // ReportSource
    const VsGridModel *ReportGrid(Grid which) const override;
    const BrowseDatasType *ReportLog() const override { return &m_keep.selection; }
    qint16 ReportUnitCat() const override { return m_unitCat; }
    qint16 ReportUnitIr() const override { return m_unitIr; }
    bool ReportShowsGraph() const override;

    // The print road; tests put a recorder in its place.
    using PrintFunction = std::function<void(const ReportRequest &request, QWidget *parent)>;
    static void SetPrintFunction(PrintFunction f);

    QGroupBox *fraMenu = nullptr;
    std::array<QRadioButton *, 2> optBrowse{};
    VsGrid *vfgSummary = nullptr, *vfgBrowse = nullptr;
    uclQtzGraph *qtzGraph = nullptr;
    std::array<QCheckBox *, 9> chkBrowse{};
    QLabel *lblTitle = nullptr;
    QComboBox *cmbBrowse = nullptr;
    std::array<QPushButton *, 5> cmdBrowse{}; // 1 (clipboard) stays hidden
    QGroupBox *fraUnit = nullptr, *fraIr = nullptr, *fraAlarmCAT = nullptr;
    std::array<QRadioButton *, 3> optHC{}, optHCGrid{};
    std::array<QRadioButton *, 2> optIr{};
    std::array<QLabel *, 6> lblCatCh{}, lblIrCh{};

    // Raised while the graph selects its own range options.
    bool RangeUpdating = false;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void LoadTrendSearch(const TrendSearchRequest &request);
    void applyCaptions();
    void setIcon(bool graph);
    void exportTable();
    void exportBitmap();
    int alarmSampling() const;
    void redrawGraph();

    TrendSearchKeep &m_keep;
    BrowseViewOptions *m_views = nullptr; // Table and Graph
    qint16 m_unitIr = -10131, m_unitCat = -10132, m_unitCatGrid = -10132;
    QString m_loadFailure;
    bool m_inResize = false;
    // The table was put at its opening place (the alarm row in the middle
    // of its rows) when the window first showed: a later show (the restore
    // after a minimise) finds it where the operator left it.
    bool m_tablePlaced = false;
    // What the window shows that its need for height depends on (the graph,
    // with or without the summary).
    WindowSizing::What ShownHeightFor() const;
    // The window's size on the screen, by the main window's rules: the size
    // it opens at, its growth for the graph and the height the user sets.
    WindowSizing m_sizing{*this};
    // What the last layout pass lacked of the window's height for the
    // graph, and the least height of its frame (twips; see
    // TrendSearchLayout::Result).
    double m_heightShort = 0, m_heightLeast = 0;
};
