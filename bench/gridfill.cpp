// Filling the grid control: 60,000 rows of 10 columns, the size of the
// largest log tables, written cell by cell as the table views fill it, then
// shown once; and the cut of a long text in a cell narrower than it.
#include "BenchMain.h"
#include "ui/grid/CutText.h"
#include "ui/grid/VsGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <benchmark/benchmark.h>

static void BM_GridFill60000x10(benchmark::State &state)
{
    const int rows = int(state.range(0)), cols = 10;
    // Texts made up front: the figure is the grid's cost, not number formatting.
    QStringList texts;
    for (int i = 0; i < 1000; ++i)
        texts << QString::number(i * 0.37, 'f', 2);
    for (auto _ : state) {
        VsGrid grid;
        grid.resize(1000, 700);
        grid.show();
        grid.setCols(cols);
        grid.setFixedRows(0);
        grid.setRows(rows + 1);
        grid.setFixedRows(1);
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(0, c, QStringLiteral("Col %1").arg(c));
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid.setTextMatrix(r, c, texts[(r * cols + c) % 1000]);
        QCoreApplication::processEvents(); // the one repaint after the burst
        grid.repaint();
        benchmark::DoNotOptimize(grid.TextMatrix(rows, cols - 1));
    }
    state.SetItemsProcessed(state.iterations() * qint64(rows) * cols);
}
BENCHMARK(BM_GridFill60000x10)->Arg(60000)->Unit(benchmark::kMillisecond);

// The column fit of a filled log table, every text of which differs from
// its neighbours': a number and a date-time per row, values in the others.
static void BM_GridFit60000x10(benchmark::State &state)
{
    const int rows = int(state.range(0)), cols = 10;
    VsGrid grid;
    grid.resize(1000, 700);
    grid.show();
    grid.setFormatString(QStringLiteral("No|Date/Time|Gas1|Gas2|Gas3|Gas4|Gas5|Gas6|Gas7|Event"));
    QList<QStringList> body;
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    for (int r = 1; r <= rows; ++r) {
        QStringList row{QString::number(r),
                        start.addSecs(r * 10).toString(QStringLiteral("dd MMM yyyy hh:mm:ss"))};
        for (int c = 2; c < cols; ++c)
            row << QString::number((r * c) % 1000 * 0.37, 'f', 2);
        body << row;
    }
    for (auto _ : state) {
        state.PauseTiming();
        grid.gridModel()->ReplaceRows(1, body);
        state.ResumeTiming();
        grid.FitColumnsToTexts();
        benchmark::DoNotOptimize(grid.columnWidth(1));
    }
}
BENCHMARK(BM_GridFit60000x10)->Arg(60000)->Unit(benchmark::kMillisecond);

// One cell's cut of a text of range(1) characters, kana (range(0) 0) or
// Latin words and readings (1), in a cell half its width: what a paint
// costs a cell whose text runs long. The figure's growth with the length
// is the cut's order.
static void BM_CutTextFit(benchmark::State &state)
{
    const bool latin = state.range(0) == 1;
    const int length = int(state.range(1));
    const QString unit = latin ? QStringLiteral("CO2 20.9 vol% 1.5E-3 ppm H2S sensor ")
                               : QStringLiteral("\u30AC\u30B9\u306E\u6FC3\u5EA6\u3092\u6E2C\u5B9A"
                                                "\u3057\u307E\u3059\u3002");
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    QFont font = QApplication::font();
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text) / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(CutText::Fit(text, metrics, width));
    state.SetComplexityN(length);
    state.SetLabel(latin ? "Latin" : "kana");
}
BENCHMARK(BM_CutTextFit)->ArgsProduct({{0, 1}, {250, 1000, 2000, 4000, 8000}})->Unit(benchmark::kMillisecond);

MORVEX_BENCHMARK_MAIN(QApplication)
