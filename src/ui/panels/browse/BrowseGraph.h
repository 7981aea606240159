#pragma once
// The browse panel's trend graph: draws the loaded interval or alarm trend
// into the graph control with its series boxes, zoom list and the CAT and IR
// range frames, and answers the pointer on the graph and on the interval
// trend table (the search for an event's alarm trend), the right click on a
// calibration row (the report popup) and on a trend (the CAT alarm menu).

#include "ui/panels/browse/BrowseGraphPlot.h"

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <array>
#include <functional>

class BrowsePanelHost;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class VsGrid;
class uclQtzGraph;
struct ViewState;

struct BrowseGraphControls {
    uclQtzGraph *graph = nullptr;
    std::array<QCheckBox *, 9> chkBrowse{}; // six gases, temperature, events, cursor
    QComboBox *cmbBrowse = nullptr;         // zoom factors
    QGroupBox *fraUnit = nullptr, *fraIr = nullptr;
    std::array<QRadioButton *, 3> optHC{}; // CAT range: %LEL, ppm, vol%
    std::array<QRadioButton *, 2> optIr{}; // IR range: %LEL, vol%
    std::array<QLabel *, 6> lblCatCh{}, lblIrCh{};
    std::array<QRadioButton *, 2> optBrowse{}; // Table, Graph
    VsGrid *vfgBrowse = nullptr;               // the table the pointer is read on
    VsGrid *vfgSummary = nullptr;
};

class BrowseGraph : public QObject {
    Q_OBJECT
public:
    BrowseGraph(const BrowseGraphControls &controls, ViewState &state, BrowsePanelHost &host,
                bool &rangeOptionsBusy, QObject *parent = nullptr);

    // Draws the selected log from scratch; with keepCat / keepIr False the
    // CAT / IR unit is chosen afresh (and with keepIr False the series boxes
    // are reset from the log's channels).
    void DrawTrendGraph(bool keepCat, bool keepIr);
    void chkBrowse_Click(int index);
    void cmbBrowse_Click();
    void optHC_Click(int index);
    void optIr_Click(int index);

    // The pointer on the graph (x, y in twips of its drawing) and on the
    // table (grid row and column); any button but the right one alone.
    void GraphMouseDown(float x, float y);
    void GraphMouseMove(float x, float y);
    void TableMouseDown(int row, int col, bool rightAlone);
    void TableMouseMove(int row, int col);

    // Fills the CAT alarm menu of the named trend log and shows it; nothing
    // for another kind, an unknown name or a log without a CAT gas.
    void showCATalarm(const QString &logName);
    // The right click on the graph or the table of a trend: a menu whose one
    // entry opens the CAT alarm menu of the browsed log.
    void TrendContextMenu();

    // Shows a popup menu at the pointer and returns the action chosen (tests
    // choose instead of a person; nothing may wait on a menu in a test). As
    // QMenu::exec does, the stand-in triggers the action it returns: the
    // caller only reads which one it was.
    std::function<QAction *(QMenu &menu)> PopupMenu;
    // The menus as last filled, for their readers.
    QMenu *mnuCertificate = nullptr;
    QMenu *mnuCATalarms = nullptr;

    // The plot of the last drawing.
    const BrowseGraphPlot::TrendPlot &lastPlot() const { return m_plot; }

private:
    void applySeries(int ch, const QString &caption);
    void applyPlot();
    void refreshAndFocus();
    void searchAt(OaDate eventTime, bool fromGraph);
    // Whether the point is on an event mark the search can start from (the
    // events box ticked); its time in time.
    bool searchableEventAt(float x, float y, OaDate &time);
    QAction *popup(QMenu &menu);

    BrowseGraphControls m_c;
    ViewState &m_state;
    BrowsePanelHost &m_host;
    bool &m_rangeOptionsBusy;
    BrowseGraphPlot::TrendPlot m_plot;
    // The pointer pictures over a searchable event, made on first use.
    QPixmap m_graphPointer, m_tablePointer;
};
