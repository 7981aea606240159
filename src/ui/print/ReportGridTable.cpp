// The table of the printed log, copied row by row from the browse table grid
// that the window filled: column stops and cell alignments by report kind,
// the caption row repeated under the title on every further page.

#include "ui/print/frmPrint.h"

#include "records/clsSnapShot.h"
#include "shared/modGasCommon.h"
#include "shared/modMainTexts.h"
#include "ui/grid/VsGridModel.h"
#include "ui/panels/browse/BrowseEventTables.h"
#include "ui/print/ReportSource.h"
#include "ui/print/ReportSurface.h"
#include "ui/print/ReportTexts.h"

#include <functional>

namespace {

QString tableText(int number)
{
    return modMain::LoadResText(number);
}

// A cell the browse table coloured (an event cell); an unset colour counts as 0.
bool coloured(const VsGridModel &g, int row, int col)
{
    const VsGridModel::CellStyle st = g.Style(row, col);
    return st.back && st.back->isValid() && (st.back->rgb() & 0xFFFFFF) != 0;
}

QStringList rowTexts(const VsGridModel &g, int row, int firstCol, int lastCol)
{
    QStringList cells;
    for (int c = firstCol; c <= lastCol; ++c)
        cells.append(g.TextMatrix(row, c));
    return cells;
}

int visibleColumns(const VsGridModel &g, int firstCol, int lastCol)
{
    int n = 0;
    for (int c = firstCol; c <= lastCol; ++c)
        n += g.ColHidden(c) ? 0 : 1;
    return n;
}

// The alarm moment's row of an alarm trend's table (sample 361).
constexpr int kAlarmRow = 361;
// A trend table's first gas cell, after the number and the time.
constexpr int kFirstGasCell = 2;

} // namespace

void frmPrint::PrintGridTable(ReportSurface &s)
{
    const int kind = Request.DataType;
    const double w = s.ScaleWidth();
    SetStops(s, {0.02, 0.03, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, w);
    SetAlign(1);
    s.ForeColor = Qt::black;
    BlankRow(s);
    BlankRow(s);

    const bool trend = kind == 1 || kind == 2 ||
                       !(kind == 3 || kind == 10 || kind == 11 || kind == 13 || kind == 14 || kind == 16);
    // An interval or alarm trend comes from the calling window's table (the
    // main window's or the trend search window's); the rest from the main window's.
    const VsGridModel &g = grid(!trend, int(ReportSource::Grid::Browse), "table");
    const int rows = g.Rows();

    // Dates, user and station IDs and gas headers with their full scales are
    // wider than the narrow columns of these tables in every language: they
    // are fitted. The trend tables' row number keeps the row's size and
    // spills into the margin. An event of the whole instrument stands in
    // every gas column of its row, and its text may be long (a station ID
    // change with the new ID): a trend's data row prints such a text once
    // across the gas columns, at the row's size.
    const FittedCells fitted(*this, true, trend ? 1 : 0);
    const int joinFrom = trend ? kFirstGasCell : -1;

    std::function<void()> caption;
    std::function<void(int)> dataRow;
    std::function<void()> dataAlign = [] {};
    switch (kind) {
    case 1: {
        const int lastCol = Request.HiddenMode ? 9 : 8;
        caption = [&, lastCol] { PrintGridRow(s, g, 0, 0, lastCol); };
        dataRow = [&, lastCol](int r) {
            int k = 0;
            for (int c = 0; c <= lastCol; ++c) {
                if (g.ColHidden(c))
                    continue;
                if (size_t(k) < ColAlign.size())
                    ColAlign[size_t(k)] = coloured(g, r, c) ? 0 : 1;
                ++k;
            }
            PrintGridRow(s, g, r, 0, lastCol, joinFrom);
        };
        break;
    }
    case 3:
    case 10: {
        // The history stops on a whole number of twips.
        SetStops(s, {0.02, 0.05, 0.18, 0.28, 0.38, 0.48, 0.58, 0.68, 0.78, 0.88, 1.0}, double(qint64(w)));
        const int lastCol = kind == 3 ? 9 : 8;
        const QStringList built =
            kind == 3 ? QStringList{tableText(5620),       tableText(5621),       QString(),
                                    QStringLiteral("Ch1"), QStringLiteral("Ch2"), QStringLiteral("Ch3"),
                                    QStringLiteral("Ch4"), QStringLiteral("Ch5"), QStringLiteral("Ch6"),
                                    QStringLiteral("Ch7")}
                      : QStringList{tableText(5620),       tableText(5621),       QString(),
                                    QStringLiteral("Ch1"), QStringLiteral("Ch2"), QStringLiteral("Ch3"),
                                    QStringLiteral("Ch4"), QStringLiteral("Ch5"), QStringLiteral("Ch6")};
        caption = [&, built] { PrintRow(s, built); };
        dataAlign = [this] {
            SetAlign(1);
            ColAlign[1] = ColAlign[2] = 0;
        };
        dataRow = [&, lastCol](int r) { PrintRow(s, rowTexts(g, r, 0, lastCol)); };
        break;
    }
    case 11:
        SetStops(s, {0.02, 0.05, 0.15, 0.26, 0.37, 0.46, 0.55, 0.64, 0.73, 0.82, 0.91, 1.0}, w);
        caption = [&] { PrintGridRow(s, g, 0, 0, 10); };
        dataAlign = [this] {
            SetAlign(1);
            ColAlign[3] = 0;
        };
        dataRow = [&](int r) { PrintGridRow(s, g, r, 0, 10); };
        break;
    case 13: {
        const int lastCol = g.Cols() - 1;
        // The stops follow the real column count: number, user ID, station ID,
        // the blank column and the date keep their places; the channel
        // columns share the rest of the width when there are more than five.
        const int channels = visibleColumns(g, 0, lastCol) - 5;
        if (channels > 5) {
            ColStop.resize(std::max<size_t>(ColStop.size(), size_t(channels) + 6), 0.0);
            ColAlign.resize(std::max<size_t>(ColAlign.size(), size_t(channels) + 5), 1);
            for (int k = 0; k <= channels; ++k)
                ColStop[size_t(5 + k)] = double(float(w * (0.5 + 0.5 * k / channels)));
        }
        caption = [&, lastCol] { PrintGridRow(s, g, 0, 0, lastCol); };
        dataAlign = [this] {
            SetAlign(1);
            ColAlign[1] = ColAlign[2] = ColAlign[4] = 0;
        };
        dataRow = [&, lastCol](int r) { PrintGridRow(s, g, r, 0, lastCol); };
        break;
    }
    case 14: {
        SetStops(s, {0.02, 0.06, 0.2, 0.6}, w);
        auto codes = [this] {
            SetAlign(0);
            ColAlign[0] = 2;
        };
        caption = [&, codes] {
            codes();
            PrintRow(s, rowTexts(g, 0, 0, 3));
        };
        dataAlign = codes;
        dataRow = [&](int r) { PrintRow(s, BrowseEventTables::SettingRowForFiles(g, r)); };
        break;
    }
    case 16: {
        SetStops(s, {0.02, 0.05, 0.2, 0.4, 0.6, 0.7, 0.9, 1.0}, w);
        const clsSnapShot *snap = Request.SnapData.get();
        if (!snap)
            throw ReportError(modMain::LoadResText(ReportTexts::kLogNotLoaded));
        int gas = 6;
        for (int k = 0; k <= 5; ++k)
            if (modGasCommon::LogGasHeader(snap, k) != modGasCommon::kEmptyGasHeader) {
                gas = k;
                break;
            }
        const QStringList built{tableText(5620), tableText(5610), tableText(5609),
                                tableText(5621), tableText(5690), modGasCommon::LogGasHeader(snap, gas)};
        caption = [&, built] { PrintRow(s, built); };
        dataAlign = [this] {
            SetAlign(1);
            ColAlign[3] = 0;
        };
        dataRow = [&](int r) { PrintRow(s, rowTexts(g, r, 0, 5)); };
        break;
    }
    default:
        caption = [&] { PrintGridRow(s, g, 0, 0, 8); };
        dataRow = [&](int r) { PrintGridRow(s, g, r, 0, 8, joinFrom); };
        break;
    }

    auto captionBlock = [&] {
        if (kind != 14)
            SetAlign(1);
        caption();
        Rule(s, 1);
        dataAlign();
    };
    captionBlock();

    const int n = rows - 1;
    const bool alarm =
        !(kind == 1 || kind == 3 || kind == 10 || kind == 11 || kind == 13 || kind == 14 || kind == 16);
    for (int r = 1; r <= n; ++r) {
        dataRow(r);
        if (alarm && r == kAlarmRow) {
            s.CurrentX = 0;
            s.Line(0, s.CurrentY, w, s.CurrentY, Qt::black);
        }
        if (r < n && s.CurrentY > 0.95 * s.ScaleHeight()) {
            s.NewPage();
            if (!s.Failure.isEmpty())
                throw ReportError(s.Failure);
            PrintTitle(s);
            s.CurrentY = 0.1 * s.ScaleWidth();
            captionBlock();
        }
    }
}
