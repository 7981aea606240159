// The last calibration and last bump test sheets: the history board of the
// main window copied as it stands, in whatever layout the operator chose.

#include "ui/print/frmPrint.h"

#include "ui/grid/ColumnFit.h"
#include "ui/grid/VsGridModel.h"
#include "ui/print/ReportSource.h"
#include "ui/print/ReportSurface.h"

namespace {
QStringList boardRow(const VsGridModel &g, int row)
{
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c)
        cells.append(g.TextMatrix(row, c));
    return cells;
}
} // namespace

void frmPrint::PrintLastCalibration(ReportSurface &s)
{
    printSheet(s, grid(true, int(ReportSource::Grid::CalHistory), "calibration history"));
}

void frmPrint::PrintLastBumpTest(ReportSurface &s)
{
    printSheet(s, grid(true, int(ReportSource::Grid::BumpHistory), "bump test history"));
}

void frmPrint::sheetFont(ReportSurface &s)
{
    s.SetFontSize(m_sheetFontSize > 0 ? m_sheetFontSize : s.Orientation() == 1 ? 0.65 * FontSize : 7);
}

// The sheet's stops were made for the original's fonts: a date or caption of
// the locale in force may be wider than its column. Each column is widened
// to its widest text (the others giving up their spare); when the texts
// together are wider than the page, the sheet's font is made smaller until
// they fit, so no two cells ever run into each other.
void frmPrint::fitSheet(ReportSurface &s, const VsGridModel &board)
{
    constexpr double kGap = 120; // twips between neighbouring texts
    constexpr double kSmallest = 4;
    const std::vector<double> partStops = ColStop;
    const double room = partStops.back() - partStops.front();
    std::vector<double> need;
    for (int pass = 0;; ++pass) {
        need.assign(size_t(board.Cols()), 0.0);
        double total = 0;
        for (int c = 0; c < board.Cols(); ++c) {
            for (int r = 0; r < board.Rows(); ++r) {
                const QString text = board.TextMatrix(r, c);
                if (!text.isEmpty())
                    need[size_t(c)] = std::max(need[size_t(c)], s.TextWidth(text) + kGap);
            }
            total += need[size_t(c)];
        }
        const double size = s.Font().pointSizeF();
        if (total <= room || size <= kSmallest || pass == 3)
            break;
        m_sheetFontSize = std::max(kSmallest, size * room / total * 0.98);
        s.SetFontSize(m_sheetFontSize);
    }
    ColStop = ColumnFit::FitStops(partStops, need);
}

// The sheet prints the columns the board has: twelve in the date layouts,
// fewer in the Full Option layout.
void frmPrint::printSheet(ReportSurface &s, const VsGridModel &board)
{
    m_sheetFontSize = 0;
    sheetFont(s);
    SetStops(s, {0.01, 0.03, 0.13, 0.19, 0.28, 0.37, 0.46, 0.55, 0.64, 0.73, 0.82, 0.91, 1.0});
    fitSheet(s, board);
    auto dataAlign = [this] {
        SetAlign(0);
        ColAlign[0] = 1;
    };
    dataAlign();
    s.ForeColor = Qt::black;
    s.CurrentY = s.ScaleHeight() / 20;
    Rule(s, 1);
    BlankRow(s);
    SetAlign(1);
    if (board.Rows() > 0)
        PrintRow(s, boardRow(board, 0));
    dataAlign();

    const int last = board.Rows() - 1;
    for (int i = 1; i <= last; ++i) {
        PrintRow(s, boardRow(board, i));
        if (i < last && s.CurrentY > 0.95 * s.ScaleHeight()) {
            s.NewPage();
            if (!s.Failure.isEmpty())
                throw ReportError(s.Failure);
            PrintTitle(s);
            sheetFont(s);
            s.CurrentY = 0.1 * s.ScaleWidth();
            SetAlign(1);
            PrintRow(s, boardRow(board, 0));
            Rule(s, 1);
            dataAlign();
        }
    }
    Rule(s, 4);
    s.DrawWidth = 1;
}
