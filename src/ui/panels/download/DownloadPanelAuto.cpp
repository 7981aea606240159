// The automatic download mode of the download panel: its three boxes with
// their questions and the run that starts when an instrument connects.
#include "ui/panels/download/DownloadPanel.h"

#include "download/AutoDownload.h"
#include "download/DownloadRoad.h"
#include "download/FramDump.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanelHost.h"
#include "ui/shell/LinkHold.h"
#include "ui/shell/MsgBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>

#include <optional>

void DownloadPanel::ShowAutoModeSettings()
{
    AutoLoadClicksArmed = false;
    chkAutoLoad[0]->setChecked(modSettings::AutoLoad);
    chkAutoLoad[1]->setChecked(modSettings::AutoRemoveData);
    chkAutoLoad[2]->setChecked(modSettings::AutoTerminate);
    setCommandEnabled(chkAutoLoad[1], modSettings::AutoLoad);
    setCommandEnabled(chkAutoLoad[2], modSettings::AutoLoad);
    AutoLoadClicksArmed = true;
}

void DownloadPanel::chkAutoLoad_Click(int index)
{
    if (!AutoLoadClicksArmed || index < 0 || index > 2)
        return;
    // A click that reached a box while an operation holds the link (the
    // boxes are locked then): the automatic run's flags stay as they are.
    if (LinkHold::Held(m_host.Hold()))
        return;
    AutoLoadClicksArmed = false;
    const bool ticked = chkAutoLoad[size_t(index)]->isChecked();
    auto ask = [this](int text, int title) {
        return MsgBox::Show(window(), modMain::LoadResText(text), modMain::LoadResText(title),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;
    };
    auto enableOptions = [this](bool on) {
        setCommandEnabled(chkAutoLoad[1], on);
        setCommandEnabled(chkAutoLoad[2], on);
    };
    switch (index) {
    case 0:
        if (ticked) {
            const bool yes = ask(5303, 5304);
            modSettings::AutoLoad = yes;
            enableOptions(yes);
            if (!yes)
                chkAutoLoad[0]->setChecked(false);
        } else if (ask(5305, 5306)) {
            modSettings::AutoLoad = modSettings::AutoRemoveData = modSettings::AutoTerminate = false;
            chkAutoLoad[1]->setChecked(false);
            chkAutoLoad[2]->setChecked(false);
            enableOptions(false);
        } else {
            modSettings::AutoLoad = true;
            enableOptions(true);
            chkAutoLoad[0]->setChecked(true);
        }
        break;
    case 1:
        modSettings::AutoRemoveData = ticked && ask(5333, 5334);
        chkAutoLoad[1]->setChecked(modSettings::AutoRemoveData);
        break;
    case 2:
        modSettings::AutoTerminate = ticked && ask(5062, 5063);
        chkAutoLoad[2]->setChecked(modSettings::AutoTerminate);
        break;
    }
    AutoLoadClicksArmed = true;
}

bool DownloadPanel::RunAutoDownload()
{
    return StartAutoRun().value_or(false);
}

std::optional<bool> DownloadPanel::StartAutoRun()
{
    // Another operation holds the link: no run now (the connection handling
    // lets it wait for the hold's end).
    LinkHold::Scope hold(m_host.Hold(), LinkHold::Use::AutomaticRun);
    if (!hold.Taken())
        return std::nullopt;
    ++m_autoRuns;
    AutoDownload::Options o;
    o.started = QDateTime::currentDateTime();
    o.hiddenMode = AppGlobals::HiddenMode;
    o.removeData = modSettings::AutoRemoveData;
    o.terminate = modSettings::AutoTerminate;
    o.completelyRead = modSettings::CompletelyRead;
    o.imagePath = ImageFilePath;
    o.framDumpPath = FramDump::ListingPath(AppGlobals::AppFolder);

    setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuOption), false);
    setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuExit), false);
    for (QCheckBox *b : chkAutoLoad)
        setCommandEnabled(b, false);
    // No command may start a second transfer while the run is under way; the
    // connection handling enables them again after a run that failed.
    for (QPushButton *b : cmdDown)
        setCommandEnabled(b, false);
    setCommandEnabled(cmdInportDat, false);

    AutoDownload::Hooks h;
    h.road = DownloadHooks();
    h.openProgress = [this] { m_host.UploadWindow().Open(); };
    h.cancelled = h.road.cancelled;
    h.pause = [this] { m_host.AutoPause(); };
    h.dumpFram = [this](const QString &) {
        FramDump::DumpFram(m_host.Link(), AppGlobals::AppFolder, DownloadHooks());
    };
    h.resetAfterPowerOff = [this] { m_host.ResetAfterPowerOff(); };
    h.finished = [this](bool) {
        m_host.MarkLogTreeStale();
        // Box 2 stays disabled until box 0 is clicked again.
        ReopenAutoModeBoxes();
        setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuOption), true);
        setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuExit), true);
    };
    const AutoDownload::Result r = AutoDownload::Run(m_host.Link(), m_host.CurrentInstrument(), o, h);
    --m_autoRuns;
    // The commands get their states before the program may end.
    hold.Release();
    // A good run with termination asked (or a lost link during the run with
    // termination set): the program ends now that the run has finished.
    m_host.AutoRunEnded(r.endProgram);
    return r.ok;
}
