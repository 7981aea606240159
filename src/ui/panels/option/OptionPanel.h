#pragma once
// The settings panel: the display settings (font and graph colours, FRAM
// dump), the instrument's status rows with the two clocks, the settings
// commands, the calibration board and the instrument settings table.

#include "ui/panels/PanelKit.h"

#include <array>
#include <vector>

class OptionPanelControls;
class OptionPanelHost;
class QCheckBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QPushButton;
class VsGrid;

class OptionPanel : public MenuPanel {
    Q_OBJECT
public:
    OptionPanel(OptionPanelHost &host, QWidget *parent);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    bool ApplyLanguageTexts() override;
    // Fills the panel from the host's instrument when the menu shows it.
    void ShowOptions();
    // The font button shows the settings file's font in its caption and its
    // own face; the colour buttons show the graph colours.
    void ApplyFontButton();
    // The font and graph colours as the buttons hold them, into the settings.
    void StoreFontAndColours() const;
    // One clock tick: the computer's time, and the host instrument's as far
    // as the link knows it (linkStatus 0 and 1: no instrument yet).
    void ShowClocks(const QDateTime &now, int linkStatus);
    // The status rows' clock starts over from now (the window's load).
    void ResetClock(const QDateTime &now);

    std::array<QGroupBox *, 3> fraOption{};
    QWidget *fraOptionCenter0 = nullptr, *fraOptionCenter1 = nullptr;
    std::array<QPushButton *, 9> cmdOptionDisp{};
    std::array<QLabel *, 15> lblOption{};
    QLabel *lblO4 = nullptr;
    std::array<QLineEdit *, 5> txtOption{};
    std::array<QCheckBox *, 2> Check1{};
    QCheckBox *chkBleShutoff = nullptr;
    std::array<QPushButton *, 4> cmdOption{};
    std::array<QPushButton *, 3> cmdCal{};
    VsGrid *vfgCal = nullptr, *vfgOption = nullptr;
    // The identity and option lists and the edits of the instrument.
    OptionPanelControls *controls = nullptr;

    // The control shown in a status row in place of the one made for it (a
    // list over its box).
    void ReplaceRowValue(QWidget *made, QWidget *shown);

private:
    // The status rows, widened where the captions and values in force need it.
    void placeRows(const TwipScale &scale, double room);
    // The grids' column widths: the layout's, widened to the texts in force.
    void placeColumns(const TwipScale &scale);
    struct Row {
        QWidget *caption, *value;
    };
    std::vector<Row> m_rows;
    OptionPanelHost &m_host;
};
