// The main window's side of the trend search: the window it opens on the
// alarm trend the browse panel's event search found.
#include "ui/shell/frmMain.h"

#include "ui/shell/InfoBox.h"
#include "ui/trendsearch/frmIntermittence.h"

void frmMain::OpenTrendSearch(const TrendSearchRequest &request)
{
    frmIntermittence window(TrendSearchState::Keep);
    window.setModelName(request.modelName);
    window.setUnitIR(request.unitIr);
    window.setUnitCAT(request.unitCat);
    window.Form_Load(request, m_sizing.OuterSize());
    if (!window.LoadFailure().isEmpty())
        AddInfo(window.LoadFailure(), VbRgb(192, 0, 0));
    window.exec();
}
