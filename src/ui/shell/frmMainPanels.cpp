// Fillers of the panels the menu shows. Each belongs to its panel's code and
// moves to that panel's source file when the panel is built; until then a
// panel shows its frame and captions only.
#include "ui/shell/frmMain.h"

#include "link/uclZnif.h"
#include "ui/shell/InfoBox.h"
#include "ui/shell/StatusLamp.h"

#include <QColor>

void frmMain::ShowLinkStatus() {}
void frmMain::ShowInstrument() {}
void frmMain::ShowCalHistory() {}
void frmMain::ShowBumpHistory() {}
void frmMain::ShowOptions() {}
void frmMain::ListSerials() {}

void frmMain::OnLinkLost()
{
    WatchdogTicks = 0;
    shpStatus[0]->setColors(QColor(0, 255, 0), QColor(0, 192, 0));
    shpStatus[1]->setColors(QColor(160, 160, 160), QColor(128, 128, 128));
    uclZN5840->setStatus(7);
    uclZN5840->setConnectStatus(0);
}
