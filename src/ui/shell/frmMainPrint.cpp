// The main window's side of printing the history boards: the board the
// operator pressed Print under is handed to the report as the grid it copies.

#include "ui/shell/frmMain.h"

#include "ui/grid/VsGrid.h"
#include "ui/print/ReportPrint.h"
#include "ui/print/ReportSource.h"

namespace {

// The one board a sheet reads.
class BoardSource : public ReportSource {
public:
    BoardSource(Grid which, const VsGridModel *grid) : m_which(which), m_grid(grid) {}
    const VsGridModel *ReportGrid(Grid which) const override { return which == m_which ? m_grid : nullptr; }

private:
    Grid m_which;
    const VsGridModel *m_grid;
};

} // namespace

void frmMain::PrintBoard(int reportKind, VsGrid &grid)
{
    BoardSource board(reportKind == ReportKind::LastCalibration ? ReportSource::Grid::CalHistory
                                                                : ReportSource::Grid::BumpHistory,
                      grid.gridModel());
    ReportRequest request;
    request.DataType = reportKind;
    request.frmObj = &board;
    request.MainWindow = &board;
    // The printing shows a failure with its cause itself.
    ReportPrint::GoPrinter(request, this);
}
