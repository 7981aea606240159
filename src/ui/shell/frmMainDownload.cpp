// The download panel's commands: complete download, instrument information,
// log data, data clear, power off, get and save, and the import of a memory
// image file. The work itself lies in the download road; these handlers lock
// the panel, open the progress window, report and check the instrument's clock.
#include "ui/shell/frmMain.h"

#include "download/DownloadRoad.h"
#include "download/SettingsCsv.h"
#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "download/DownloadPanelState.h"
#include "ui/shell/InfoColours.h"
#include "shared/AppGlobals.h"
#include "shared/OaDate.h"
#include "shared/ShellStartup.h"
#include "shared/modMain.h"
#include "shared/modMainLocale.h"
#include "shared/modSettings.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanelWidget.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/shell/MsgBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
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

QString nowText()
{
    return modMain::GeneralDateText(OaDate::fromDateTime(QDateTime::currentDateTime()));
}

// The busy mouse pointer for the length of one step.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
} // namespace

frmUpload &frmMain::UploadWindow()
{
    if (!m_upload)
        m_upload = new frmUpload(this, uclZN5840, [this](const QString &text, qint32 colour) { AddInfo(text, colour); });
    return *m_upload;
}

DownloadRoad::Hooks frmMain::DownloadHooks()
{
    DownloadRoad::Hooks h;
    h.info = [this](const QString &text, Severity severity) { AddInfo(text, DownloadPanel::InfoColour(severity)); };
    h.commLog = [this](const QString &text) { uclZN5840->AddLog(text); };
    h.instrumentShown = [this] { ShowInstrumentPanels(); };
    h.showProgress = [this](const QString &caption) { UploadWindow().Open(caption); };
    h.progressLabel = [this](const QString &label) { UploadWindow().setLabel(label); };
    h.closeProgress = [this] { UploadWindow().Unload(); };
    h.cancelled = [this] { return m_upload && m_upload->Canceled(); };
    h.hiddenMode = ShellGlobals::HiddenMode;
    return h;
}

void frmMain::ShowInstrumentPanels()
{
    clsInstrument &instrument = CurrentInstrument();
    // A gas the settings file locks on stays on, whatever the instrument says.
    for (int slot = 0; slot < 5; ++slot)
        if (instrument.GasEnabled(slot) == 0 && modSettings::GasLocked[size_t(slot)])
            instrument.setGasEnabled(slot, -1);
    ShowLinkStatus();
    m_instrument->ShowInstrument();
    m_option->ShowOptions();
    const int visible = VisiblePanel();
    if (visible >= 0)
        fraMenu[size_t(visible)]->repaint();
}

bool frmMain::DownloadInstrumentInfo()
{
    BusyCursor busy;
    return DownloadRoad::DownloadInstrumentInfo(*uclZN5840, CurrentInstrument(), DownloadHooks());
}

bool frmMain::DownloadLogs()
{
    BusyCursor busy;
    const DownloadRoad::LogsResult r = DownloadRoad::DownloadLogs(*uclZN5840, CurrentInstrument(), ImageFilePath,
                                                                  modSettings::CompletelyRead, DownloadHooks());
    if (r.outcome == DownloadRoad::LogsResult::Downloaded)
        LogTreeStale = true;
    return r.ok();
}

void frmMain::cmdInportDat_Click()
{
    // Locked like the download commands: a download must not write the image
    // while the import reads it, nor an import start during a download.
    DisableCommands();
    {
        BusyCursor busy;
        DownloadRoad::ImportImage(ImageFilePath, ImageFilePath, &CurrentInstrument(), DownloadHooks());
    }
    LogTreeStale = true;
    RestoreCommands();
}

void frmMain::CheckInstrumentClock()
{
    if (std::abs(CurrentInstrument().SysDateOffset().days()) > ClockToleranceDays)
        AddInfo(modMain::LoadResText(TextClockApart), DownloadPanel::ColourFailure);
}

void frmMain::cmdDown_Click(int index)
{
    if (index < CompleteDownload || index > GetAndSave)
        return;
    DisableCommands();
    frmUpload &upload = UploadWindow();
    auto openProgress = [&] { upload.Open(modMain::LoadResText(TextProgressCaption)); };

    switch (index) {
    case CompleteDownload: {
        DownloadPanel::RunState = DownloadPanel::RunCompleteDownload;
        openProgress();
        uclZN5840->AddLog(modMain::LoadResText(TextDownloadStart, nowText()));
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
            uclZN5840->AddLog(modMain::LoadResText(TextDownloadFinished, nowText()));
            LogTreeStale = true;
        } else {
            RestoreCommands();
        }
        upload.Unload();
        DownloadPanel::RunState = DownloadPanel::RunIdle;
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
                if (!ExportSettingsCsv(CurrentInstrument(), AppGlobals::AppFolder, &why))
                    AddInfo(why, DownloadPanel::ColourFailure);
            }
        } else {
            RestoreCommands();
        }
        upload.Unload();
        break;
    case LogData:
        DownloadPanel::RunState = DownloadPanel::RunTransfer;
        openProgress();
        DownloadLogs();
        RestoreCommands();
        upload.Unload();
        DownloadPanel::RunState = DownloadPanel::RunIdle;
        break;
    case DataClear:
        if (MsgBox::Show(this, modMain::LoadResText(TextClearQuestion), modMain::LoadResText(TextClearTitle),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes) {
            RestoreCommands();
            return; // no clock check after a No
        }
        if (!uclZN5840->Connected()) {
            AddInfo(modMain::LoadResText(TextClearNoResponse), DownloadPanel::ColourFailure);
            uclZN5840->AddLog(modMain::LoadResText(TextClearFailedLog));
        } else {
            AddInfo(modMain::LoadResText(TextClearStart), DownloadPanel::ColourProgress);
            bool cleared;
            {
                BusyCursor busy;
                cleared = uclZN5840->BodyDataClear();
            }
            if (cleared) {
                AddInfo(modMain::LoadResText(TextClearComplete), DownloadPanel::ColourProgress);
            } else {
                // A failed clear is a failure, whatever the instrument had answered.
                AddInfo(modMain::LoadResText(TextClearFailed), DownloadPanel::ColourFailure);
                uclZN5840->AddLog(modMain::LoadResText(TextClearFailedLog));
            }
        }
        RestoreCommands();
        break;
    case PowerOff:
        if (MsgBox::Show(this, modMain::LoadResText(TextPowerOffQuestion), modMain::LoadResText(TextPowerOffTitle),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes) {
            RestoreCommands();
            return;
        }
        if (!uclZN5840->Connected()) {
            RestoreCommands();
            break;
        }
        cmdInst[5]->setEnabled(false);
        AddInfo(modMain::LoadResText(TextPowerOff), DownloadPanel::ColourProgress);
        uclZN5840->BodyPowerOff();
        ResetAfterPowerOff();
        // Option, Exit and the import come back; the six commands wait for
        // the next instrument's connect event.
        RestoreEnabledFromTag(cmdInst[4]);
        cmdInst[5]->setEnabled(true);
        RestoreEnabledFromTag(m_download->cmdInportDat);
        break;
    }
    CheckInstrumentClock();
}
