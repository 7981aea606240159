// The settings panel's instrument commands: upload, clock and sensor gas.

#include "model/clsInstrument.h"
#include "link/uclZnif.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "ui/dialogs/frmUpload.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/panels/option/OptionPanelHost.h"
#include "ui/shell/MsgBox.h"

namespace {
constexpr qint32 kGreen = 0x00C000; // RGB(0, 192, 0) with red in the low byte

QMessageBox::StandardButton message(QWidget *parent, int textNo, int titleNo, QMessageBox::Icon icon,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return MsgBox::Show(parent, modMain::LoadResText(textNo), modMain::LoadResText(titleNo), buttons, icon);
}
} // namespace

bool OptionPanelControls::confirmed()
{
    return message(&m_panel, 5309, 5310, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void OptionPanelControls::startUpload()
{
    frmUpload &progress = m_host.UploadWindow();
    progress.Open(modMain::LoadResText(6057));
    progress.setLabel(modMain::LoadResText(6001));
    m_host.Link().AddLog(modMain::LoadResText(
        5535, QVariantList{modMain::FormatDateTimeText(OaDate::now(), QStringLiteral("General Date"))}));
    m_host.AddInfo(modMain::LoadResText(5428), kGreen);
}

void OptionPanelControls::uploadResult(bool ok)
{
    if (ok)
        m_host.AddInfo(modMain::LoadResText(5429), kGreen);
    message(&m_panel, ok ? 5311 : 5313, 5312, QMessageBox::Information);
}

void OptionPanelControls::Update()
{
    clsInstrument &in = m_host.CurrentInstrument();
    for (int slot = 0; slot <= 8; ++slot) {
        if (!OptionPanelFill::CheckAlarmOrder(in, slot)) {
            MsgBox::Show(&m_panel, modMain::LoadResText(5361) + QStringLiteral("\n") + in.gasName(slot).trimmed(),
                         modMain::LoadResText(5362), QMessageBox::Ok, QMessageBox::Critical);
            return;
        }
    }
    bool anyGas = false;
    for (int slot = 0; slot <= 8; ++slot)
        anyGas |= in.GasEnabled(slot) != 0;
    if (!anyGas) {
        message(&m_panel, 5365, 5366, QMessageBox::Critical);
        return;
    }
    if (!confirmed())
        return;
    startUpload();
    bool written = false;
    const bool ok = m_host.Link().SetInstrument(&in, written);
    m_host.UploadWindow().Unload();
    if (!written) {
        message(&m_panel, 20017, 5312, QMessageBox::Information);
        return;
    }
    uploadResult(ok);
}

void OptionPanelControls::SetClock()
{
    if (!confirmed())
        return;
    startUpload();
    const bool ok = m_host.Link().SetDateTime(OaDate::now());
    m_host.UploadWindow().Unload();
    if (ok)
        m_host.CurrentInstrument().setSysDateOffset(OaDate());
    uploadResult(ok);
}

bool OptionPanelControls::ChangeSensorGas(int channel, int libraryIndex)
{
    clsInstrument &in = m_host.CurrentInstrument();
    bool ok = channel >= 0 && channel < clsInstrument::kLibraryChannels && libraryIndex >= 0 &&
              libraryIndex <= in.L9GasSize(channel);
    if (ok)
        ok = m_host.Link().chgLK(&in, OptionPanelFill::SensorGasCommand(channel, libraryIndex).toLatin1());
    if (!ok) {
        message(&m_panel, 20019, 20019, QMessageBox::NoIcon);
        return false;
    }
    m_panel.ShowOptions();
    return true;
}
