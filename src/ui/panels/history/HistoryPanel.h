#pragma once
// The history panel: two captioned boards, the calibration history and the
// bump-test history, each with its choice of entries, its table and its
// last-entry command.

#include "ui/panels/PanelKit.h"

#include <array>

class HistoryPanelHost;
class QPushButton;
class QRadioButton;
class VsGrid;

class HistoryPanel : public MenuPanel {
    Q_OBJECT
public:
    HistoryPanel(HistoryPanelHost &host, QWidget *parent);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    bool ApplyLanguageTexts() override;
    // Fill the two boards when the menu shows the panel.
    void ShowCalHistory();
    void ShowBumpHistory();
    // The window's start state: the first choice of each board.
    void SetDefaults();

    QGroupBox *fraMenu41 = nullptr, *fraMenu42 = nullptr;
    std::array<QRadioButton *, 3> optHistory{}, optBumpHistory{};
    VsGrid *vfgHistory = nullptr, *vfgBumpHistory = nullptr;
    QPushButton *cmdLastCal = nullptr, *cmdLastBump = nullptr;

private:
    // What the panel's fillers ask for what they show.
    [[maybe_unused]] HistoryPanelHost &m_host;
};
