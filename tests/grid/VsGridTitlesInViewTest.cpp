// The titles of a grid's merged fixed row on grids made at random (spans,
// column widths, grid widths, a title before the others or only empty
// cells, the fixed column kept in view or not; the titles taken from the
// program's own text tables, in English and in Japanese), at every place the
// scroll bar takes the grid to: after each step the window shows what a
// fresh paint of the grid shows (the grid repaints what it writes where the
// view now is), and every title lies in the part of its span in view
// whenever that part holds it, as the window check reads it from what the
// grid painted.
//
// The same walk over grids whose body rows merge, as the detail grids' do
// (a label with one value over the other columns, a row cut into spans of
// titles, among rows of plain values): a merged body cell is written in
// the part of it in view too, so the window holds what a fresh paint shows
// only where the body is repainted on every sideways scroll.

#include "shared/modMainTexts.h"
#include "support/LocaleRuns.h"
#include "support/WindowFitCheck.h"
#include "ui/grid/VsGrid.h"
#include "ui/grid/VsGridModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QModelIndex>
#include <QRect>
#include <QScrollBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using modMain::TextLanguage;

// One-line texts of the table in force, as the grids' titles come from it.
QStringList tableTitles()
{
    QStringList titles;
    for (int n = 5000; n < 10000; ++n) {
        if (!modMain::HasResText(n))
            continue;
        const QString text = modMain::LoadResText(n).trimmed();
        if (!text.isEmpty() && text.size() <= 40 && !text.contains(QLatin1Char('~')) &&
            !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
            !text.contains(QLatin1Char('\t')))
            titles << text;
    }
    titles.removeDuplicates();
    return titles;
}

struct TitledGrid {
    int cols;
    bool titleFirst; // column 0 has a title of its own: no empty cells before the others
    bool fixedInView;
    int width;
};

// A grid of two fixed rows whose title row is cut into spans of random
// lengths, each with a title of its own, over columns of random widths.
void makeTitledGrid(VsGrid &g, const TitledGrid &shape, const QStringList &titles, std::mt19937 &random)
{
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    g.setCols(shape.cols);
    g.setRows(6);
    g.setFixedRows(2);
    g.setFixedCols(1);
    g.setFixedColsInView(shape.fixedInView);
    QString before;
    for (int c = shape.titleFirst ? 0 : 1; c < shape.cols;) {
        const int span = pick(1, std::min(3, shape.cols - c));
        QString title;
        do
            title = titles[pick(0, int(titles.size()) - 1)];
        while (title == before);
        for (int k = c; k < c + span; ++k)
            g.setTextMatrix(0, k, title);
        before = title;
        c += span;
    }
    for (int c = 0; c < shape.cols; ++c) {
        g.setTextMatrix(1, c, QStringLiteral("c%1").arg(c));
        for (int r = 2; r < 6; ++r)
            g.setTextMatrix(r, c, QStringLiteral("%1").arg(r * 100 + c));
    }
    g.MergeEqualCells(0, 0);
    // As the panels widen them: each column at least as wide as its share
    // of its title and its own texts.
    // The gas column narrower than a third of the grid, as in the panels.
    const std::vector<int> need = g.TextWidths();
    for (int c = 0; c < shape.cols; ++c)
        g.setColumnWidth(c, std::max(c == 0 ? pick(20, shape.width / 3) : pick(20, 260), need[size_t(c)]));
    g.resize(shape.width, 220);
}

class VsGridTitlesInView : public ::testing::TestWithParam<TextLanguage> {};

MORVEX_LOCALE_RUNS(VsGridTitlesInView, Japanese);

TEST_P(VsGridTitlesInView, ShownAsPaintedAndWholeInThePartInViewAtEveryScrollStep)
{
    modMain::SetTextLanguage(GetParam());
    const QStringList titles = tableTitles();
    ASSERT_GE(titles.size(), 50);
    std::mt19937 random(GetParam() == TextLanguage::Japanese ? 8402u : 8401u);
    int scrolled = 0;
    for (int n = 0; n < 24; ++n) {
        const auto pick = [&](int from, int to) {
            return std::uniform_int_distribution<int>(from, to)(random);
        };
        const TitledGrid shape{pick(3, 8), pick(0, 3) == 0, pick(0, 1) == 1, pick(150, 700)};
        SCOPED_TRACE(testing::Message() << "grid " << n << ": " << shape.cols << " columns, " << shape.width
                                        << " px" << (shape.titleFirst ? ", a title over column 0" : "")
                                        << (shape.fixedInView ? ", the fixed column kept in view" : ""));
        VsGrid g;
        makeTitledGrid(g, shape, titles, random);
        g.show();
        QApplication::processEvents();
        QScrollBar *bar = g.horizontalScrollBar();
        QStringList problems;
        // Back and forth: a scroll to the left uncovers the other edge.
        const std::vector<int> steps = windowfit::thereAndBack(*bar);
        for (const int at : steps) {
            bar->setValue(at);
            QApplication::processEvents();
            scrolled += at > bar->minimum();
            const QString where = QStringLiteral("scrolled to %1: ").arg(at);
            if (const QString held = windowfit::heldAsPainted(g); !held.isEmpty())
                problems << where + held;
            for (const QString &p : windowfit::mergedTextProblems(g, false))
                problems << where + p;
        }
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GE(scrolled, 24) << "the grids scrolled sideways";
}

struct MergedBodyGrid {
    int cols;
    int fixedRows;    // 0 (as the detail grids) or 2: a title row and the column names
    int fixedCols;    // 0 or 1
    bool fixedInView; // the fixed column kept in view (with one)
    int width;
};

constexpr int kMergedBodyRows = 7;

// A grid of seven body rows: the first a label with one value over every
// other column, the second cut into spans of random lengths, the others
// either, or plain values that do not merge; columns of random widths, each
// at least as wide as its own texts (a merged cell asks nothing of its
// columns, so a span may be narrower than its text).
void makeMergedBodyGrid(VsGrid &g, const MergedBodyGrid &shape, const QStringList &titles,
                        std::mt19937 &random)
{
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const auto anyTitle = [&] { return titles[pick(0, int(titles.size()) - 1)]; };
    const int first = shape.fixedRows;
    g.setCols(shape.cols);
    g.setRows(first + kMergedBodyRows);
    g.setFixedRows(shape.fixedRows);
    g.setFixedCols(shape.fixedCols);
    g.setFixedColsInView(shape.fixedInView);
    if (shape.fixedRows == 2) {
        const QString title = anyTitle();
        for (int c = 1; c < shape.cols; ++c)
            g.setTextMatrix(0, c, title);
        for (int c = 0; c < shape.cols; ++c)
            g.setTextMatrix(1, c, QStringLiteral("c%1").arg(c));
        g.MergeEqualCells(0, 0);
    }
    for (int r = first; r < first + kMergedBodyRows; ++r) {
        const int kind = r == first ? 0 : r == first + 1 ? 1 : pick(0, 2);
        if (kind == 0) {
            g.setTextMatrix(r, 0, anyTitle());
            const QString value = anyTitle();
            for (int c = 1; c < shape.cols; ++c)
                g.setTextMatrix(r, c, value);
        } else if (kind == 1) {
            QString before;
            for (int c = 0; c < shape.cols;) {
                const int span = pick(1, std::min(4, shape.cols - c));
                QString title;
                do
                    title = anyTitle();
                while (title == before);
                for (int k = c; k < c + span; ++k)
                    g.setTextMatrix(r, k, title);
                before = title;
                c += span;
            }
        } else {
            for (int c = 0; c < shape.cols; ++c)
                g.setTextMatrix(r, c, QStringLiteral("%1").arg(r * 100 + c));
        }
        if (kind != 2)
            g.MergeEqualCells(r, r);
    }
    const std::vector<int> need = g.TextWidths();
    for (int c = 0; c < shape.cols; ++c)
        g.setColumnWidth(c, std::max(c == 0 ? pick(20, shape.width / 3) : pick(20, 260), need[size_t(c)]));
    g.resize(shape.width, 340);
}

// The merged body cells of rows wholly in view that stand partly out of
// the part in view while that part holds their text: their text must be
// written away from its cell's own place.
int mergedCellsPartlyInView(const VsGrid &g)
{
    const VsGridModel &model = *g.gridModel();
    const int left = g.InViewLeft(), right = g.viewport()->width();
    int found = 0;
    for (int viewRow = 0; viewRow < model.rowCount(); ++viewRow) {
        const int y = g.rowViewportPosition(viewRow);
        if (g.isRowHidden(viewRow) || y < 0 || y + g.rowHeight(viewRow) > g.viewport()->height() ||
            !model.MergeRow(model.toGridRow(viewRow)))
            continue;
        for (int c = 0; c < g.Cols(); c += std::max(g.columnSpan(viewRow, c), 1)) {
            const QModelIndex index = model.index(viewRow, c);
            const QRect cell = g.visualRect(index);
            const int shownLeft = std::max(cell.left(), left), shownRight = std::min(cell.right() + 1, right);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (g.columnSpan(viewRow, c) > 1 && !text.isEmpty() && shownRight > shownLeft &&
                (cell.left() < left || cell.right() + 1 > right) &&
                shownRight - shownLeft >= g.fontMetrics().horizontalAdvance(text) + 8)
                ++found;
        }
    }
    return found;
}

TEST_P(VsGridTitlesInView, MergedBodyRowsShownAsPaintedAtEveryScrollStep)
{
    modMain::SetTextLanguage(GetParam());
    const QStringList titles = tableTitles();
    ASSERT_GE(titles.size(), 50);
    std::mt19937 random(GetParam() == TextLanguage::Japanese ? 8404u : 8403u);
    int partlyInView = 0;
    for (int n = 0; n < 24; ++n) {
        const auto pick = [&](int from, int to) {
            return std::uniform_int_distribution<int>(from, to)(random);
        };
        const int fixedCols = pick(0, 1);
        const MergedBodyGrid shape{pick(3, 8), 2 * pick(0, 1), fixedCols, fixedCols == 1 && pick(0, 1) == 1,
                                   pick(150, 700)};
        SCOPED_TRACE(testing::Message()
                     << "grid " << n << ": " << shape.cols << " columns, " << shape.width << " px, "
                     << shape.fixedRows << " fixed rows, " << shape.fixedCols << " fixed columns"
                     << (shape.fixedInView ? ", the fixed column kept in view" : ""));
        VsGrid g;
        makeMergedBodyGrid(g, shape, titles, random);
        g.show();
        QApplication::processEvents();
        QScrollBar *bar = g.horizontalScrollBar();
        QStringList problems;
        const std::vector<int> steps = windowfit::thereAndBack(*bar);
        for (const int at : steps) {
            bar->setValue(at);
            QApplication::processEvents();
            partlyInView += mergedCellsPartlyInView(g);
            const QString where = QStringLiteral("scrolled to %1: ").arg(at);
            if (const QString held = windowfit::heldAsPainted(g); !held.isEmpty())
                problems << where + held;
            for (const QString &p : windowfit::mergedTextProblems(g, false))
                problems << where + p;
        }
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GE(partlyInView, 24) << "merged body cells partly in view while the grids scrolled";
}

INSTANTIATE_TEST_SUITE_P(Languages, VsGridTitlesInView,
                         ::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<TextLanguage> &info) {
                             return std::string(info.param == TextLanguage::Japanese ? "JP" : "EN");
                         });

} // namespace
