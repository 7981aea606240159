// The main window's side of the trend search: the window it opens on the
// alarm trend the browse panel's event search found.
#include "ui/shell/frmMain.h"

#include "ui/shell/InfoBox.h"
#include "ui/trendsearch/frmIntermittence.h"

namespace {
// The trend search window's record and last export path last as long as
// the program, from one opening to the next.
TrendSearchKeep &trendSearchKeep()
{
    static TrendSearchKeep keep;
    return keep;
}
} // namespace

void frmMain::OpenTrendSearch(const TrendSearchRequest &request)
{
    frmIntermittence window(trendSearchKeep());
    window.setModelName(request.modelName);
    window.setUnitIR(request.unitIr);
    window.setUnitCAT(request.unitCat);
    window.Form_Load(request, size());
    if (!window.LoadFailure().isEmpty())
        AddInfo(window.LoadFailure(), VbRgb(192, 0, 0));
    window.exec();
}
