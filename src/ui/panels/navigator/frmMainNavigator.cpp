// The main window's data panel: its log tree, log list and their commands are
// driven by the log navigator; this file connects the two.
#include "records/BrowseDatasType.h"
#include "shared/AppGlobals.h"
#include "shared/modMainTexts.h"
#include "ui/dialogs/frmPassword.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/navigator/LogNavigator.h"
#include "ui/panels/navigator/LogNavigatorHost.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

constexpr qint32 kFailureColour = 192; // RGB(192, 0, 0)

class MainWindowNavigatorHost : public LogNavigatorHost {
public:
    explicit MainWindowNavigatorHost(frmMain &w) : m_w(w) {}

    bool AskPassword() override { return frmPassword::Ask(&m_w); }
    QMessageBox::StandardButton Ask(const QString &text, const QString &title, QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override
    {
        return MsgBox::Show(&m_w, text, title, buttons, icon);
    }
    void ShowFolderPlaceholder() override
    {
        VsGrid &grid = *m_w.vfgLog;
        grid.Clear();
        grid.setCols(2);
        grid.setRows(2);
        frmMain::PutGridRow(grid, 0, 0, false, {modMain::LoadResText(5604), modMain::LoadResText(5605)});
        frmMain::PutGridRow(grid, 1, 0, false, {modMain::LoadResText(5622), modMain::LoadResText(5623)});
    }
    void OpenSelectedLog() override
    {
        // The browse panel fills itself from the selected log when it is built.
        for (QGroupBox *frame : m_w.fraMenu)
            frame->hide();
        m_w.fraMenu[frmMain::PanelBrowse]->show();
        m_w.LayoutWindow();
    }
    void SetMenuEnabled(bool enabled) override
    {
        for (QPushButton *b : m_w.cmdInst)
            b->setEnabled(enabled);
    }
    void ReportFailure(const QString &text) override { m_w.AddInfo(text, kFailureColour); }

private:
    frmMain &m_w;
};

} // namespace

// What the main window holds for its data panel: the selected-log record (the
// window's one instance, read by the detail, browse and print panels), the
// window's side of the navigator, and the navigator.
class NavigatorAttachment : public QObject {
public:
    explicit NavigatorAttachment(frmMain &w) : QObject(&w), host(w) {}
    BrowseDatasType selected;
    MainWindowNavigatorHost host;
    LogNavigator *navigator = nullptr;
};

void frmMain::AttachNavigator()
{
    m_navigatorParts = new NavigatorAttachment(*this);
    LogNavigatorControls c;
    c.panel = fraMenu[PanelData];
    c.tvwLog = tvwLog;
    c.lvwLog = lvwLog;
    c.chkLog = {chkLog[0], chkLog[1], chkLog[2]};
    c.cmdDetail = cmdDetail;
    c.cmdLogInst = cmdLogInst;
    c.chkRawData = chkRawData;
    m_navigatorParts->navigator =
        new LogNavigator(c, m_navigatorParts->host, m_navigatorParts->selected, m_navigatorParts);
    m_navigatorParts->navigator->setStaleFlag(&LogTreeStale);
}

BrowseDatasType &frmMain::SelectedLog()
{
    return m_navigatorParts->selected;
}

LogNavigator &frmMain::Navigator()
{
    return *m_navigatorParts->navigator;
}

void frmMain::MakeLogTree()
{
    m_navigatorParts->navigator->setDebugMode(AppGlobals::DebugMode);
    m_navigatorParts->navigator->MakeLogTree();
}

void frmMain::RefreshLogPanel()
{
    m_navigatorParts->navigator->RefreshLogPanel();
}
