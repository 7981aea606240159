// Locking of the download panel's commands while one of them runs, the end
// of a cancelled complete download, and the window's return to its start
// state after the instrument was switched off.
#include "ui/shell/frmMain.h"

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "download/DownloadPanelState.h"
#include "shared/OaDate.h"
#include "shared/modMain.h"
#include "shared/modMainLocale.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/download/DownloadPanelWidget.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/dialogs/modMainWidgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>

namespace {
constexpr int TextDownloadFinished = 5555;
constexpr int TextPowerOffComplete = 5407;

const char *const TagProperty = "Tag";

QString nowText()
{
    return modMain::GeneralDateText(OaDate::fromDateTime(QDateTime::currentDateTime()));
}
} // namespace

void frmMain::SaveEnabledToTag(QWidget *w)
{
    w->setProperty(TagProperty, w->isEnabled() ? QStringLiteral("True") : QStringLiteral("False"));
}

void frmMain::RestoreEnabledFromTag(QWidget *w)
{
    w->setEnabled(w->property(TagProperty).toString() == QLatin1String("True"));
}

void frmMain::DisableCommands()
{
    SaveEnabledToTag(cmdInst[4]);
    cmdInst[4]->setEnabled(false);
    cmdInst[5]->setEnabled(false);
    for (QPushButton *b : m_download->cmdDown) {
        SaveEnabledToTag(b);
        b->setEnabled(false);
    }
    // The image import stores into the same database: it waits too.
    SaveEnabledToTag(m_download->cmdInportDat);
    m_download->cmdInportDat->setEnabled(false);
    for (QCheckBox *c : m_download->chkAutoLoad)
        c->setEnabled(false);
}

void frmMain::RestoreCommands()
{
    RestoreEnabledFromTag(cmdInst[4]);
    cmdInst[5]->setEnabled(true);
    for (QPushButton *b : m_download->cmdDown)
        RestoreEnabledFromTag(b);
    RestoreEnabledFromTag(m_download->cmdInportDat);
    // Box 2 stays as it is: only a click on box 0 opens it.
    m_download->chkAutoLoad[0]->setEnabled(true);
    m_download->chkAutoLoad[1]->setEnabled(m_download->chkAutoLoad[0]->isChecked());
}

void frmMain::EnableAllCommands()
{
    cmdInst[4]->setEnabled(true);
    cmdInst[5]->setEnabled(true);
    for (QPushButton *b : m_download->cmdDown)
        b->setEnabled(true);
    m_download->cmdInportDat->setEnabled(true);
    m_download->chkAutoLoad[0]->setEnabled(true);
    m_download->chkAutoLoad[1]->setEnabled(m_download->chkAutoLoad[0]->isChecked());
}

void frmMain::FinishCancelledDownload()
{
    uclZN5840->AddLog(modMain::LoadResText(TextDownloadFinished, nowText()));
    LogTreeStale = true;
    UploadWindow().Unload();
    DownloadPanel::RunState = DownloadPanel::RunIdle;
    RestoreCommands();
}

void frmMain::ResetAfterPowerOff()
{
    clsInstrument &instrument = CurrentInstrument();
    instrument.setCommFlags(0);
    SaveSettings();
    SetDefaults();
    modMain::ReadSettingsFile();
    // The font button's caption and the colour buttons from what was read back.
    m_option->ApplyFontButton();
    modMain::ApplyAppFont(this);
    for (QGroupBox *frame : fraMenu) {
        QFont f = frame->font();
        f.setBold(true);
        frame->setFont(f);
    }
    ShowLinkStatus();
    FirstActivation = true;
    m_download->chkAutoLoad[0]->setEnabled(true);
    m_download->chkAutoLoad[1]->setEnabled(m_download->chkAutoLoad[0]->isChecked());
    ShowStartPanel();
    AddInfo(modMain::LoadResText(TextPowerOffComplete), DownloadPanel::ColourProgress);
}
