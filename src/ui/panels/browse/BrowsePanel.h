#pragma once
// The log browse panel: the table and graph views of the selected log, the
// summary above them, the channel boxes, the zoom choice, the unit frames of
// the combustible and infrared channels, and the panel's commands.

#include "ui/panels/PanelKit.h"

#include <array>
#include <vector>

class BrowseCommands;
class BrowseGraph;
class BrowseLoader;
class BrowsePanelHost;
class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class VsGrid;
class uclQtzGraph;

class BrowsePanel : public MenuPanel {
    Q_OBJECT
public:
    BrowsePanel(BrowsePanelHost &host, QWidget *parent);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    bool ApplyLanguageTexts() override;
    void FitCaptions(const TwipScale &scale) override;
    double HeightShort() const override { return m_heightShort; }
    double HeightLeast() const override { return m_heightLeast; }
    // The graph, with the summary over it or without.
    int GrowthReason() const override;

    // The Detail command of the data panel: loads the selected log (the
    // window shows the panel and lays it out afterwards).
    void OpenSelectedLog();
    // After the layout pass: an alarm trend's alarm moment to the middle.
    void AfterOpenLayout();

    std::array<QRadioButton *, 2> optBrowse{};
    QCheckBox *chkEvent = nullptr, *chkOutline = nullptr;
    std::array<QPushButton *, 5> cmdBrowse{};
    VsGrid *vfgSummary = nullptr, *vfgBrowse = nullptr;
    uclQtzGraph *qtzGraph = nullptr;
    std::array<QCheckBox *, 9> chkBrowse{};
    QLabel *lblTitle = nullptr; // the zoom caption
    QComboBox *cmbBrowse = nullptr;
    QGroupBox *fraUnit = nullptr, *fraIr = nullptr, *fraAlarmCAT = nullptr;
    std::array<QRadioButton *, 3> optHC{}, optHCGrid{};
    std::array<QRadioButton *, 2> optIr{};
    std::array<QLabel *, 6> lblCatCh{}, lblIrCh{};

    BrowseLoader *Loader = nullptr;
    BrowseGraph *Graph = nullptr;
    BrowseCommands *Commands = nullptr;

protected:
    // The pointer on the table: the event search and the right-click menus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The table's view and the view of its fixed columns over its left edge.
    std::vector<QAbstractItemView *> tableViews() const;
    BrowsePanelHost &m_host;
    double m_heightShort = 0;
    double m_heightLeast = 0;
};
