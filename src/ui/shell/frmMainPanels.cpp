// Fillers of the panels the menu shows. Each belongs to its panel's code and
// moves to that panel's source file when the panel is built; until then a
// panel shows its frame and captions only.
#include "ui/shell/frmMain.h"

void frmMain::ShowInstrument() {}
void frmMain::ShowCalHistory() {}
void frmMain::ShowBumpHistory() {}
void frmMain::ShowOptions() {}
void frmMain::ListSerials() {}

