#pragma once
// The time panel: a serial number to choose, the summary of its logs by time,
// the log kinds to take, and the export command.

#include "ui/panels/PanelKit.h"

#include <array>

class TimePanelHost;
class QCheckBox;
class QComboBox;
class QPushButton;
class VsGrid;

class TimePanel : public MenuPanel {
    Q_OBJECT
public:
    TimePanel(TimePanelHost &host, QWidget *parent);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    // The panel's captions stay as designed in both languages.
    bool ApplyLanguageTexts() override { return true; }
    // Fills the serial number list when the menu shows the panel.
    void ListSerials();
    // Rebuilds the chronology of the serial number the list shows.
    void ShowTimeTable();
    // A kind box shows or hides its kind's column.
    void ItemClick(int index);
    // Asks for a file and writes the grid into it.
    void SaveClick();
    // Writes the grid into the file at path (Time.csv's form); a failure is
    // shown with its cause and leaves an earlier file as it was.
    void SaveData(const QString &path);

    QComboBox *cmbSerial = nullptr;
    VsGrid *vfgTimeSummary = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QCheckBox *, 9> chkItem{};
    QPushButton *cmdSave = nullptr;

private:
    void ConnectCommands();
    // Puts each kind's column in step with its box.
    void ApplyBoxes();
    // What the panel's fillers ask for what they show.
    [[maybe_unused]] TimePanelHost &m_host;
};
