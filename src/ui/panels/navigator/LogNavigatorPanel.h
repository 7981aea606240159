#pragma once
// The data panel's navigator as a widget of its own: the log tree with the
// three grouping boxes below it, the log list, the preview area and the detail
// command, laid out in the panel's proportions. The main window lays out its
// own controls and drives them with a LogNavigator directly; this panel serves
// where the navigator stands alone (tests, screenshots).

#include "ui/panels/navigator/LogNavigator.h"

#include <QWidget>

class QTableWidget;

class LogNavigatorPanel : public QWidget {
    Q_OBJECT
public:
    LogNavigatorPanel(LogNavigatorHost &host, BrowseDatasType &selectedLog, QWidget *parent = nullptr);

    LogNavigator &navigator() { return *m_navigator; }
    const LogNavigatorControls &controls() const { return m_controls; }
    // The preview area (the log detail grid's place).
    QTableWidget *preview() const { return m_preview; }
    // Puts the folder placeholder rows into the preview area.
    void showFolderPlaceholder();
    // Captions in the language in force.
    void applyLanguageTexts();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    LogNavigatorControls m_controls;
    QTableWidget *m_preview = nullptr;
    LogNavigator *m_navigator = nullptr;
};
