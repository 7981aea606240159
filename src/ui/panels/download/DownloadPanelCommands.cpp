// The download panel's commands: complete download, instrument information,
// log data, data clear, power off, get and save, and the import of a memory
// image file. The work itself lies in the download road; these handlers lock
// the panel, open the progress window, report and check the instrument's
// clock.
#include "ui/panels/download/DownloadPanel.h"

#include "download/DownloadPanelState.h"
#include "download/DownloadRoad.h"
#include "download/SettingsCsv.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/modMain.h"
#include "shared/modMainLocale.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanelHost.h"
#include "ui/shell/InfoColours.h"
#include "ui/shell/MsgBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>

#include <cmath>

namespace {
constexpr int TextDownloadStart = 5554;
constexpr int TextDownloadFinished = 5555;
constexpr int TextProgressCaption = 6056;
constexpr int TextClearQuestion = 5343;
constexpr int TextClearTitle = 5344;
constexpr int TextClearNoResponse = 5436;
constexpr int TextClearFailedLog = 5559;
constexpr int TextClearStart = 5433;
constexpr int TextClearComplete = 5434;
constexpr int TextClearFailed = 5435;
constexpr int TextPowerOffQuestion = 5347;
constexpr int TextPowerOffTitle = 5348;
constexpr int TextPowerOff = 5406;
constexpr int TextClockApart = 5591;
// The instrument's clock may be this many days off the computer's.
constexpr double ClockToleranceDays = 1.0;

enum Command { CompleteDownload, InstrumentInfo, LogData, DataClear, PowerOff, GetAndSave };

const char *const TagProperty = "Tag";

// The busy mouse pointer for the length of one step.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// A locked button's earlier state, kept in its Tag as text.
void saveEnabledToTag(QWidget *w)
{
    w->setProperty(TagProperty, w->isEnabled() ? QStringLiteral("True") : QStringLiteral("False"));
}

void restoreEnabledFromTag(QWidget *w)
{
    w->setEnabled(w->property(TagProperty).toString() == QLatin1String("True"));
}
} // namespace

DownloadRoad::Hooks DownloadPanel::DownloadHooks()
{
    DownloadRoad::Hooks h;
    h.info = [this](const QString &text, Severity severity) {
        m_host.AddInfo(text, InfoColours::InfoColour(severity));
    };
    h.commLog = [this](const QString &text) { m_host.Link().AddLog(text); };
    h.instrumentShown = [this] { m_host.ShowInstrumentPanels(); };
    h.showProgress = [this](const QString &caption) { m_host.UploadWindow().Open(caption); };
    h.progressLabel = [this](const QString &label) { m_host.UploadWindow().setLabel(label); };
    h.closeProgress = [this] { m_host.UploadWindow().Unload(); };
    h.cancelled = [this] { return m_host.ProgressCancelled(); };
    h.hiddenMode = AppGlobals::HiddenMode;
    h.databasePath = AppGlobals::DatabasePath;
    return h;
}

void DownloadPanel::DisableCommands()
{
    QPushButton *option = m_host.MenuButton(DownloadPanelHost::MenuOption);
    saveEnabledToTag(option);
    option->setEnabled(false);
    m_host.MenuButton(DownloadPanelHost::MenuExit)->setEnabled(false);
    for (QPushButton *b : cmdDown) {
        saveEnabledToTag(b);
        b->setEnabled(false);
    }
    // The image import stores into the same database: it waits too.
    saveEnabledToTag(cmdInportDat);
    cmdInportDat->setEnabled(false);
    for (QCheckBox *c : chkAutoLoad)
        c->setEnabled(false);
}

void DownloadPanel::RestoreCommands()
{
    restoreEnabledFromTag(m_host.MenuButton(DownloadPanelHost::MenuOption));
    m_host.MenuButton(DownloadPanelHost::MenuExit)->setEnabled(true);
    for (QPushButton *b : cmdDown)
        restoreEnabledFromTag(b);
    restoreEnabledFromTag(cmdInportDat);
    ReopenAutoModeBoxes();
}

void DownloadPanel::EnableAllCommands()
{
    m_host.MenuButton(DownloadPanelHost::MenuOption)->setEnabled(true);
    m_host.MenuButton(DownloadPanelHost::MenuExit)->setEnabled(true);
    for (QPushButton *b : cmdDown)
        b->setEnabled(true);
    cmdInportDat->setEnabled(true);
    ReopenAutoModeBoxes();
}

void DownloadPanel::ReopenAutoModeBoxes()
{
    // Box 2 stays as it is: only a click on box 0 opens it.
    chkAutoLoad[0]->setEnabled(true);
    chkAutoLoad[1]->setEnabled(chkAutoLoad[0]->isChecked());
}

void DownloadPanel::FinishCancelledDownload()
{
    m_host.Link().AddLog(modMain::LoadResText(TextDownloadFinished, modMain::NowText()));
    m_host.MarkLogTreeStale();
    m_host.UploadWindow().Unload();
    DownloadPanelState::RunState = DownloadPanelState::RunIdle;
    RestoreCommands();
}

bool DownloadPanel::DownloadInstrumentInfo()
{
    BusyCursor busy;
    return DownloadRoad::DownloadInstrumentInfo(m_host.Link(), m_host.CurrentInstrument(), DownloadHooks());
}

bool DownloadPanel::DownloadLogs()
{
    BusyCursor busy;
    const DownloadRoad::LogsResult r =
        DownloadRoad::DownloadLogs(m_host.Link(), m_host.CurrentInstrument(), ImageFilePath,
                                   modSettings::CompletelyRead, DownloadHooks());
    // A failed download may still have stored the logs off its unread blocks.
    if (r.storeRan)
        m_host.MarkLogTreeStale();
    return r.ok();
}

void DownloadPanel::cmdInportDat_Click()
{
    if (AutomaticRunUnderWay())
        return;
    // Locked like the download commands: a download must not write the image
    // while the import reads it, nor an import start during a download.
    DisableCommands();
    {
        BusyCursor busy;
        DownloadRoad::ImportImage(ImageFilePath, ImageFilePath, &m_host.CurrentInstrument(), DownloadHooks());
    }
    m_host.MarkLogTreeStale();
    RestoreCommands();
}

void DownloadPanel::CheckInstrumentClock()
{
    if (std::abs(m_host.CurrentInstrument().SysDateOffset().days()) > ClockToleranceDays)
        m_host.AddInfo(modMain::LoadResText(TextClockApart), InfoColours::ColourFailure);
}

bool DownloadPanel::AutomaticRunUnderWay() const
{
    return m_autoRuns > 0 || DownloadPanelState::RunState == DownloadPanelState::RunAutomatic;
}

void DownloadPanel::cmdDown_Click(int index)
{
    if (index < CompleteDownload || index > GetAndSave)
        return;
    // A click that reached us while the automatic run holds the link (a
    // command left enabled, a queued click) starts nothing.
    if (AutomaticRunUnderWay())
        return;
    DisableCommands();
    uclZnif &link = m_host.Link();
    frmUpload &upload = m_host.UploadWindow();
    auto openProgress = [&] { upload.Open(modMain::LoadResText(TextProgressCaption)); };

    switch (index) {
    case CompleteDownload: {
        DownloadPanelState::RunState = DownloadPanelState::RunCompleteDownload;
        openProgress();
        link.AddLog(modMain::LoadResText(TextDownloadStart, modMain::NowText()));
        const bool infoOk = DownloadInstrumentInfo();
        // Canceled outlives the window, which the log stage closes itself.
        if (upload.Canceled()) {
            FinishCancelledDownload();
            break;
        }
        bool logsOk = false;
        if (infoOk) {
            logsOk = DownloadLogs();
            if (upload.Canceled()) {
                FinishCancelledDownload();
                break;
            }
        }
        if (infoOk && logsOk) {
            EnableAllCommands();
            link.AddLog(modMain::LoadResText(TextDownloadFinished, modMain::NowText()));
            m_host.MarkLogTreeStale();
        } else {
            RestoreCommands();
        }
        upload.Unload();
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
        break;
    }
    case InstrumentInfo:
    case GetAndSave:
        openProgress();
        if (DownloadInstrumentInfo()) {
            EnableAllCommands();
            if (index == GetAndSave) {
                QString why;
                // The table is left as it was; the export logs the reason, the
                // operator sees it too rather than nothing.
                if (!ExportSettingsCsv(m_host.CurrentInstrument(), AppGlobals::AppFolder, &why))
                    m_host.AddInfo(why, InfoColours::ColourFailure);
            }
        } else {
            RestoreCommands();
        }
        upload.Unload();
        break;
    case LogData:
        DownloadPanelState::RunState = DownloadPanelState::RunTransfer;
        openProgress();
        DownloadLogs();
        RestoreCommands();
        upload.Unload();
        DownloadPanelState::RunState = DownloadPanelState::RunIdle;
        break;
    case DataClear:
        if (MsgBox::Show(window(), modMain::LoadResText(TextClearQuestion),
                         modMain::LoadResText(TextClearTitle), QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Question) != QMessageBox::Yes) {
            RestoreCommands();
            return; // no clock check after a No
        }
        if (!link.Connected()) {
            m_host.AddInfo(modMain::LoadResText(TextClearNoResponse), InfoColours::ColourFailure);
            link.AddLog(modMain::LoadResText(TextClearFailedLog));
        } else {
            m_host.AddInfo(modMain::LoadResText(TextClearStart), InfoColours::ColourProgress);
            bool cleared;
            {
                BusyCursor busy;
                cleared = link.BodyDataClear();
            }
            if (cleared) {
                m_host.AddInfo(modMain::LoadResText(TextClearComplete), InfoColours::ColourProgress);
            } else {
                // A failed clear is a failure, whatever the instrument had answered.
                m_host.AddInfo(modMain::LoadResText(TextClearFailed), InfoColours::ColourFailure);
                link.AddLog(modMain::LoadResText(TextClearFailedLog));
            }
        }
        RestoreCommands();
        break;
    case PowerOff:
        if (MsgBox::Show(window(), modMain::LoadResText(TextPowerOffQuestion),
                         modMain::LoadResText(TextPowerOffTitle), QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Question) != QMessageBox::Yes) {
            RestoreCommands();
            return;
        }
        if (!link.Connected()) {
            RestoreCommands();
            break;
        }
        m_host.MenuButton(DownloadPanelHost::MenuExit)->setEnabled(false);
        m_host.AddInfo(modMain::LoadResText(TextPowerOff), InfoColours::ColourProgress);
        link.BodyPowerOff();
        m_host.ResetAfterPowerOff();
        // Option, Exit and the import come back; the six commands wait for
        // the next instrument's connect event.
        restoreEnabledFromTag(m_host.MenuButton(DownloadPanelHost::MenuOption));
        m_host.MenuButton(DownloadPanelHost::MenuExit)->setEnabled(true);
        restoreEnabledFromTag(cmdInportDat);
        break;
    }
    CheckInstrumentClock();
}
