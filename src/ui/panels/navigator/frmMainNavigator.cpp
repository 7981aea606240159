// The main window's side of the data panel: what the navigator asks of the
// window, and the panel made with it.
#include "shared/AppGlobals.h"
#include "ui/dialogs/frmPassword.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/detail/LogDetail.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigatorHost.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/ViewState.h"
#include "ui/shell/frmMain.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

// Red sits in the lowest byte, so 192 + 0 * 256 + 0 * 65536 gives 192.
constexpr qint32 kFailureColour = 192; // RGB(192, 0, 0)

// Passes the navigator's requests on to the window's panels and dialogs. It keeps only a reference
// to the window and looks the panels up at each call, which lets it be made before the data panel
// exists.
class MainWindowNavigatorHost : public LogNavigatorHost {
public:
    explicit MainWindowNavigatorHost(frmMain &w) : m_w(w) {}

    bool AskPassword() override { return frmPassword::Ask(&m_w); }
    QMessageBox::StandardButton Ask(const QString &text, const QString &title,
                                    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) override
    {
        return MsgBox::Show(&m_w, text, title, buttons, icon);
    }
    void ShowDetailPreview(const QString &key, const QString &model) override
    {
        LogDetail::Options o;
        o.databasePath = AppGlobals::DatabasePath;
        // Where the log store puts the trend files.
        o.dataFolder = AppGlobals::dataFolder();
        // The callback captures this host, so it may be called only while the host lives. Its
        // texts appear as red lines in the information box.
        o.report = [this](const QString &text) { ReportFailure(text); };
        LogDetail::ShowLogDetail(*m_w.dataPanel()->vfgLog, key, model, o);
        m_w.LayoutWindow();
    }
    void ShowFolderPlaceholder() override
    {
        LogDetail::ShowFolderRows(*m_w.dataPanel()->vfgLog);
        m_w.LayoutWindow();
    }
    void ClearDetailPreview() override
    {
        LogDetail::ShowNothing(*m_w.dataPanel()->vfgLog);
        m_w.LayoutWindow();
    }
    void OpenSelectedLog() override
    {
        // The log is loaded before the panels are switched. Hiding every menu frame first leaves
        // the browse frame as the only one shown, and AfterOpenLayout runs once the window has its
        // new layout.
        m_w.browsePanel()->OpenSelectedLog();
        for (QGroupBox *frame : m_w.fraMenu)
            frame->hide();
        m_w.fraMenu[frmMain::PanelBrowse]->show();
        m_w.LayoutWindow();
        m_w.browsePanel()->AfterOpenLayout();
    }
    void SetMenuEnabled(bool enabled) override
    {
        for (QPushButton *b : m_w.cmdInst)
            b->setEnabled(enabled);
    }
    void ReportFailure(const QString &text) override { m_w.AddInfo(text, kFailureColour); }
    // Hold() must not return null here, as the result is dereferenced unchecked.
    LinkHold &OperationHold() override { return *m_w.Hold(); }
    CheckWaitHost &WaitHost() override { return m_w.WaitHost(); }

private:
    frmMain &m_w;
};

} // namespace

// The window's side of the navigator, living as long as the window.
class NavigatorAttachment : public QObject {
public:
    // The window is the QObject parent and deletes this object with itself.
    explicit NavigatorAttachment(frmMain &w) : QObject(&w), host(w) {}
    MainWindowNavigatorHost host;
};

// Must run before Navigator() or MakeLogTree(), which both use m_data. The host comes first
// because the data panel takes it.
void frmMain::AttachNavigator()
{
    m_navigatorParts = new NavigatorAttachment(*this);
    m_data = new DataPanel(m_navigatorParts->host, State().SelectedLog, m_inner);
    // The address is passed, so the navigator works on the window's own flag and not on a copy.
    m_data->navigator().setStaleFlag(&LogTreeStale);
}

LogNavigator &frmMain::Navigator()
{
    return m_data->navigator();
}

// Both modes are handed over anew before each build, so a changed mode reaches the navigator with
// the next call.
void frmMain::MakeLogTree()
{
    m_data->navigator().setDebugMode(AppGlobals::DebugMode);
    // The power-event and setting-change folders belong to the service mode.
    m_data->navigator().setHiddenMode(AppGlobals::HiddenMode);
    m_data->navigator().MakeLogTree();
}
