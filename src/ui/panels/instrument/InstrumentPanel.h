#pragma once
// The instrument information panel: the instrument's identity in a column of
// captions and values, its gas table, its bump-test table and its sensor table.

#include "ui/panels/PanelKit.h"

#include <array>

class InstrumentPanelHost;
class QLabel;
class VsGrid;

class InstrumentPanel : public MenuPanel {
    Q_OBJECT
public:
    InstrumentPanel(InstrumentPanelHost &host, QWidget *parent);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    bool ApplyLanguageTexts() override;
    // Fills the panel from the host's instrument when the menu shows it.
    void ShowInstrument();

    QGroupBox *fraInst = nullptr;
    QWidget *fraInstCeneter = nullptr;
    std::array<QLabel *, 10> lblInst{};
    VsGrid *vfgInst = nullptr, *vfgBump = nullptr, *vfgInstSensor = nullptr;

private:
    // The grids' column widths: the layout's, widened to the texts in force.
    void placeColumns(const TwipScale &scale);
    InstrumentPanelHost &m_host;
};
