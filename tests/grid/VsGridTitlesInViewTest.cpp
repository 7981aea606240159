// The titles of a grid's merged fixed row on grids made at random (spans,
// column widths, grid widths, a title before the others or only empty
// cells, the fixed column kept in view or not; the titles taken from the
// program's own text tables, in English and in Japanese), at every place the
// scroll bar takes the grid to: after each step the window shows what a
// fresh paint of the grid shows (the grid repaints what it writes where the
// view now is), and every title lies in the part of its span in view
// whenever that part holds it, as the window check reads it from what the
// grid painted.

#include "shared/modMainTexts.h"
#include "support/WindowFitCheck.h"
#include "ui/grid/VsGrid.h"

#include <QApplication>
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
        std::vector<int> steps;
        for (int at = bar->minimum(); at <= bar->maximum(); ++at)
            steps.push_back(at);
        for (int at = bar->maximum() - 1; at >= bar->minimum(); --at)
            steps.push_back(at);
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

INSTANTIATE_TEST_SUITE_P(Languages, VsGridTitlesInView,
                         ::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<TextLanguage> &info) {
                             return std::string(info.param == TextLanguage::Japanese ? "JP" : "EN");
                         });

} // namespace
