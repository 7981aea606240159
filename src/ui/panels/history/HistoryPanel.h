#pragma once
// The history panel: two captioned boards, the calibration history and the
// bump-test history, each with its choice of entries, its table and its
// last-entry command.

#include "ui/panels/PanelKit.h"

#include "ui/panels/history/HistoryBoard.h"

#include <array>

class HistoryPanelHost;
class QAction;
class QMenu;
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
    // The right-click menus of the two boards, each with its Delete.
    QMenu *mnuHistDels = nullptr, *mnuBumpHistDels = nullptr;
    QAction *mnuHistDel = nullptr, *mnuBumpHistDel = nullptr;

private:
    void connectBoards();
    void fillBoard(HistoryBoard::Kind kind);
    void chooseLayout(HistoryBoard::Kind kind, int index);
    void offerDelete(HistoryBoard::Kind kind, const QPoint &pos);
    void deleteCurrentRow(HistoryBoard::Kind kind);

    // What the panel's fillers ask for what they show.
    HistoryPanelHost &m_host;
    // Per board: the instrument each grid row names (0 for none).
    std::array<QVector<qint64>, 2> m_rowKeys;
};
