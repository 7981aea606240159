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
#include "ui/shell/CheckWaitWindow.h"
#include "ui/shell/InfoColours.h"
#include "ui/shell/LinkHold.h"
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

// The texts of a command the busy link refused, nothing sent: "MORVEX was
// not switched off ...", "MORVEX's logger data were not cleared ...",
// "Nothing was downloaded ...", each ending "... when that operation has
// finished."; and a command whose question was answered for an instrument
// no longer connected: "Nothing was sent to MORVEX: the link was lost or
// another instrument was connected while the question was shown. MORVEX was
// not changed. ... check which instrument is connected first ...".
constexpr int TextPowerOffNotSent = 20040;
constexpr int TextClearNotSent = 20041;
constexpr int TextDownloadNotSent = 20042;
constexpr int TextAskedForAnother = 20043;
// Power Off confirmed with no instrument connected (a click queued before
// the link was lost): "MORVEX was not switched off:
// no instrument is connected, so nothing was sent. ..."
constexpr int TextPowerOffNoInstrument = 20070;

// The wait for the check as the panel's operations meet it: the operation's
// progress window stays heard above the wait's window, and its Cancel ends
// the wait as it ends the operation.
class OperationWaitHost : public CheckWaitHost {
public:
    explicit OperationWaitHost(DownloadPanelHost &host) : m_host(host) {}
    void EndProgramAsked() override { m_host.EndProgramAsked(); }
    bool ProgramEnding() const override { return m_host.ProgramEnding(); }
    bool OperationCancelled() override { return progressShown() && m_host.ProgressCancelled(); }
    QWidget *HeardInWait() override { return progressShown() ? &m_host.UploadWindow() : nullptr; }

private:
    // A Cancel counts while the window it was pressed in is the operation's.
    bool progressShown() const
    {
        const frmUpload &upload = m_host.UploadWindow();
        return upload.Loaded() && upload.isVisible();
    }
    DownloadPanelHost &m_host;
};

LinkHold::Use LinkUseOf(int command)
{
    switch (command) {
    case InstrumentInfo:
    case GetAndSave:
        return LinkHold::Use::InformationRead;
    case DataClear:
        return LinkHold::Use::DataClear;
    case PowerOff:
        return LinkHold::Use::PowerOff;
    default:
        return LinkHold::Use::Download;
    }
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
    h.waitForCheck = [this](const QString &path, int textNo,
                            const std::function<void(const DatabaseCheckWait::State &)> &changed) {
        OperationWaitHost host(m_host);
        return CheckWaitWindow::Wait(this, host, path, textNo, changed);
    };
    h.infoAgain = [this](const QString &was, const QString &text, Severity severity) {
        m_host.AddInfoAgain(was, text, InfoColours::InfoColour(severity));
    };
    h.ending = [this] { return m_host.ProgramEnding(); };
    return h;
}

void DownloadPanel::setCommandEnabled(QWidget *control, bool on)
{
    LinkHold::SetEnabled(m_host.Hold(), control, on);
}

bool DownloadPanel::commandEnabled(const QWidget *control) const
{
    return LinkHold::Enabled(m_host.Hold(), control);
}

void DownloadPanel::refusedBusy(int textNo)
{
    m_host.AddInfo(modMain::LoadResText(textNo), InfoColours::ColourFailure);
}

void DownloadPanel::DisableCommands()
{
    // A locked button's earlier state, kept in its Tag as text.
    const auto saveToTag = [this](QWidget *w) {
        w->setProperty(TagProperty, commandEnabled(w) ? QStringLiteral("True") : QStringLiteral("False"));
        setCommandEnabled(w, false);
    };
    saveToTag(m_host.MenuButton(DownloadPanelHost::MenuOption));
    setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuExit), false);
    for (QPushButton *b : cmdDown)
        saveToTag(b);
    // The image import stores into the same database: it waits too.
    saveToTag(cmdInportDat);
    for (QCheckBox *c : chkAutoLoad)
        setCommandEnabled(c, false);
}

void DownloadPanel::restoreFromTag(QWidget *w)
{
    setCommandEnabled(w, w->property(TagProperty).toString() == QLatin1String("True"));
}

void DownloadPanel::RestoreCommands()
{
    restoreFromTag(m_host.MenuButton(DownloadPanelHost::MenuOption));
    setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuExit), true);
    for (QPushButton *b : cmdDown)
        restoreFromTag(b);
    restoreFromTag(cmdInportDat);
    ReopenAutoModeBoxes();
}

void DownloadPanel::EnableAllCommands()
{
    setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuOption), true);
    setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuExit), true);
    for (QPushButton *b : cmdDown)
        setCommandEnabled(b, true);
    setCommandEnabled(cmdInportDat, true);
    ReopenAutoModeBoxes();
}

void DownloadPanel::ReopenAutoModeBoxes()
{
    // Box 2 stays as it is: only a click on box 0 opens it.
    setCommandEnabled(chkAutoLoad[0], true);
    setCommandEnabled(chkAutoLoad[1], chkAutoLoad[0]->isChecked());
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
    // Locked like the download commands: a download must not write the image
    // while the import reads it, nor an import start during a download. It
    // sends nothing, but stores into the database a download fills, and its
    // store yields to the event loop: it holds the link, so an instrument
    // connected meanwhile waits with its automatic run until it has ended.
    if (AutomaticRunUnderWay())
        return;
    LinkHold::Scope hold(m_host.Hold(), LinkHold::Use::ImageImport);
    if (!hold.Taken())
        return;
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

bool DownloadPanel::askBeforeHolding(int index)
{
    const bool clear = index == DataClear;
    return MsgBox::Show(window(), modMain::LoadResText(clear ? TextClearQuestion : TextPowerOffQuestion),
                        modMain::LoadResText(clear ? TextClearTitle : TextPowerOffTitle),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;
}

void DownloadPanel::cmdDown_Click(int index)
{
    if (index < CompleteDownload || index > GetAndSave)
        return;
    uclZnif &link = m_host.Link();
    const auto notSentText = [index] {
        return index == DataClear  ? TextClearNotSent
               : index == PowerOff ? TextPowerOffNotSent
                                   : TextDownloadNotSent;
    };
    // A click that reached us while another operation holds the link (a
    // command left enabled, a queued click) starts nothing, and says so.
    LinkHold *const record = m_host.Hold();
    if (AutomaticRunUnderWay() || LinkHold::Held(record) || link.Busy()) {
        refusedBusy(notSentText());
        return;
    }
    // Data Clear and Power Off ask first. The question holds nothing, but
    // other work runs while it is open (an instrument put on the cradle, its
    // automatic run): the link is taken only once it is answered, and the
    // answer counts only for the instrument it was asked about.
    const quint64 askedOn = record ? record->Connection() : 0;
    if ((index == DataClear || index == PowerOff) && !askBeforeHolding(index))
        return; // no clock check after a No
    LinkHold::Scope hold(record, LinkUseOf(index));
    if (!hold.Taken() || link.Busy()) {
        refusedBusy(notSentText());
        return;
    }
    if (record && record->Connection() != askedOn) {
        refusedBusy(TextAskedForAnother);
        return;
    }
    // Every step of the command goes to the instrument connected now (the
    // complete download's log stage too): one taken off on the way gets
    // nothing more.
    uclZnif::OperationScope operation(link);
    DisableCommands();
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
            } else if (link.RefusedAsBusy()) {
                refusedBusy(TextClearNotSent);
            } else {
                // Taken off while the clear ran: the link has said so.
                // A failed clear is a failure, whatever the instrument had answered.
                m_host.AddInfo(modMain::LoadResText(TextClearFailed), InfoColours::ColourFailure);
                link.AddLog(modMain::LoadResText(TextClearFailedLog));
            }
        }
        RestoreCommands();
        break;
    case PowerOff:
        if (!link.Connected()) {
            m_host.AddInfo(modMain::LoadResText(TextPowerOffNoInstrument), InfoColours::ColourFailure);
            RestoreCommands();
            break;
        }
        setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuExit), false);
        m_host.AddInfo(modMain::LoadResText(TextPowerOff), InfoColours::ColourProgress);
        if (!link.BodyPowerOff()) {
            // Refused by a busy link, nothing went out: the instrument is
            // still on and the window stays as it is.
            if (link.RefusedAsBusy()) {
                refusedBusy(TextPowerOffNotSent);
                RestoreCommands();
                break;
            }
            // Taken off before it answered the switch-off (the link has said
            // so), refused, or not answered: the box says which. It is not
            // known to be off, so the window is not reset as after a
            // switch-off; with the link lost the link hold keeps the commands
            // locked until the next connection.
            DownloadRoad::SwitchOffFailed(link, DownloadHooks());
            RestoreCommands();
            break;
        }
        m_host.ResetAfterPowerOff();
        // Option, Exit and the import come back; the six commands wait for
        // the next instrument's connect event.
        restoreFromTag(m_host.MenuButton(DownloadPanelHost::MenuOption));
        setCommandEnabled(m_host.MenuButton(DownloadPanelHost::MenuExit), true);
        restoreFromTag(cmdInportDat);
        break;
    }
    CheckInstrumentClock();
}
