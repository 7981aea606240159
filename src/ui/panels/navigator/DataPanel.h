#pragma once
// The data panel: the log tree with the three grouping boxes beside it, the
// log list, the preview grid and the detail command, driven by the log
// navigator. The main window shows it as its data panel; standing alone (no
// parent) it lays itself out at its own size.

#include "ui/panels/PanelKit.h"
#include "ui/panels/navigator/LogNavigator.h"

#include <array>

class BrowseDatasType;
class LogNavigatorHost;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class VsGrid;

class DataPanel : public MenuPanel {
    Q_OBJECT
public:
    DataPanel(LogNavigatorHost &host, BrowseDatasType &selectedLog, QWidget *parent = nullptr);

    void Layout(const TwipScale &scale, const modLayout::TwipRect &frame) override;
    bool ApplyLanguageTexts() override;
    void FitCaptions(const TwipScale &scale) override;

    LogNavigator &navigator() { return *m_navigator; }
    // The preview of a folder entry or an empty folder: "Property"/"Value",
    // "Type"/"Folder".
    void ShowFolderPlaceholder();

    QTreeWidget *tvwLog = nullptr;
    QTreeWidget *lvwLog = nullptr;
    QGroupBox *fraLog = nullptr;
    QWidget *fraLogCenter = nullptr;
    std::array<QCheckBox *, 3> chkLog{};
    VsGrid *vfgLog = nullptr;
    QPushButton *cmdDetail = nullptr, *cmdLogInst = nullptr;
    QCheckBox *chkRawData = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    LogNavigator *m_navigator = nullptr;
};
