// A fixed column kept in view while the body scrolls sideways, wider than
// the grid's whole viewport (a 636 px column 0 in a 160 px grid): its own
// view is as wide as the viewport, and the column's heading (a merged title
// and the column's name) and its cells are written in that room as the
// body's are, cut between whole pieces with the mark, never drawn whole and
// clipped unmarked at the grid's right edge. Gas headings, readings, dates,
// mixed values and column names, in grids from a few pixels wide to wider
// than the column, in English and Japanese at 9 and 12 pt; what is drawn is
// read back from the column's own view.

#include "GridTexts.h"
#include "shared/modMainTexts.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>

namespace {

using modMain::TextLanguage;
using FixedCutCase = std::tuple<TextLanguage, int>;

class FixedColumnCut : public ::testing::TestWithParam<FixedCutCase> {
protected:
    TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    mainwindowtest::WindowScope scope{language()};
};

MORVEX_LOCALE_RUNS(FixedColumnCut, Japanese);

// What the fixed column's own view draws: in each band of its heading (a
// merged title row, then the column names) and in each row's cell, with the
// box of what is drawn (the left of its first text to the right of its
// last; empty when nothing is).
struct FixedColumnDrawn {
    QStringList headings{QString(), QString()};
    QList<QRectF> headingBoxes{QRectF(), QRectF()};
    QStringList cells;
    QList<QRectF> cellBoxes;
};

FixedColumnDrawn drawnInFixedView(QTableView &view, int rows)
{
    drawntexts::Recorder recorder(view);
    view.render(&recorder);
    const QPoint origin = view.viewport()->mapTo(&view, QPoint(0, 0));
    const int headerTop = view.horizontalHeader()->mapTo(&view, QPoint(0, 0)).y();
    const int headerHeight = view.horizontalHeader()->height();
    FixedColumnDrawn drawn;
    for (int r = 0; r < rows; ++r) {
        drawn.cells << QString();
        drawn.cellBoxes << QRectF();
    }
    for (const drawntexts::Drawn &d : recorder.texts()) {
        if (d.text.trimmed().isEmpty())
            continue;
        if (d.shown.center().y() < headerTop + headerHeight) {
            const int band = std::clamp(int((d.shown.center().y() - headerTop) * 2 / headerHeight), 0, 1);
            drawn.headings[band] += d.text;
            drawn.headingBoxes[band] =
                drawn.headingBoxes[band].isNull() ? d.box : drawn.headingBoxes[band].united(d.box);
            continue;
        }
        const int viewRow = view.rowAt(int(d.shown.center().y()) - origin.y());
        EXPECT_TRUE(viewRow >= 0 && viewRow < rows) << "a text drawn outside the rows: " << d.text.toStdString();
        if (viewRow < 0 || viewRow >= rows)
            continue;
        drawn.cells[viewRow] += d.text;
        drawn.cellBoxes[viewRow] =
            drawn.cellBoxes[viewRow].isNull() ? d.box : drawn.cellBoxes[viewRow].united(d.box);
    }
    return drawn;
}

TEST_P(FixedColumnCut, HeadingAndCellsAreCutAtTheRoomInViewAndMarked)
{
    QFont font = QApplication::font();
    font.setPointSize(points());
    const QFontMetrics metrics(font);
    const int mark = metrics.horizontalAdvance(gridtexts::kMark);
    std::mt19937 random(language() == TextLanguage::Japanese ? 12821u : 12822u);
    QStringList texts = gridtexts::madeTexts(random, 1) + gridtexts::mixedTexts(random, 2);
    for (const int n : {5620, 5621, 5680, 5631, 5685, 5682})
        texts << modMain::LoadResText(n);
    // A heading longer than the grids are wide, as the one seen cut
    // unmarked (column 0 636 px wide).
    texts << texts.mid(0, 8).join(QLatin1Char(' '));
    const std::string what =
        std::string(language() == TextLanguage::Japanese ? "JP " : "EN ") + std::to_string(points()) + " pt";
    constexpr int kRows = 3;
    int widths = 0, narrower = 0, marked = 0, cut = 0, whole = 0;
    QStringList problems;
    for (qsizetype t = 0; t < texts.size(); ++t) {
        // The heading, as a merged title and as the column's name below it,
        // and the body rows' cells of column 0 below them.
        QStringList column{texts[t], texts[t]};
        for (int r = 1; r <= kRows; ++r)
            column << texts[(t + r) % texts.size()];
        int widest = 0;
        for (const QString &text : column) {
            ASSERT_FALSE(text.trimmed().isEmpty()) << what;
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        VsGrid g;
        g.setFont(font);
        g.setCols(3);
        g.setRows(kRows + 2);
        g.setFixedRows(2);
        g.setFixedCols(1);
        g.setFixedColsInView(true);
        g.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int r = 0; r < kRows + 2; ++r) {
            g.setTextMatrix(r, 0, column[r]);
            g.setTextMatrix(r, 1, r == 0 ? QStringLiteral("Title") : QStringLiteral("20.9"));
            g.setTextMatrix(r, 2, r == 0 ? QStringLiteral("Title") : QStringLiteral("OK"));
        }
        g.MergeEqualCells(0, 0);
        const int columnWidth = widest + 40;
        g.setColumnWidth(0, columnWidth);
        g.setColumnWidth(1, 120);
        g.setColumnWidth(2, 120);
        g.show();
        QApplication::processEvents();
        auto *view = g.findChild<QTableView *>(QStringLiteral("fixedCols"), Qt::FindDirectChildrenOnly);
        ASSERT_NE(view, nullptr) << what;
        // Every width up to the mark and a little more, then in steps to
        // past the column's width.
        QList<int> viewportWidths;
        for (int w = 1; w <= mark + 12; ++w)
            viewportWidths << w;
        for (int w = mark + 13; w <= columnWidth + 20; w += 12 + int(random() % 7))
            viewportWidths << w;
        for (const int viewportWidth : viewportWidths) {
            g.resize(viewportWidth + 2 * g.frameWidth(), 160);
            QApplication::processEvents();
            g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->minimum() + 1);
            QApplication::processEvents();
            if (g.viewport()->width() != viewportWidth || !view->isVisible())
                continue; // (not scrolled, or laid out otherwise, at this size)
            ++widths;
            const int room = view->viewport()->width();
            if (room != std::min(columnWidth, viewportWidth)) {
                problems << QStringLiteral("%1 px viewport: the column's view %2 px wide")
                                .arg(viewportWidth)
                                .arg(room);
                continue;
            }
            narrower += room < columnWidth ? 1 : 0;
            const FixedColumnDrawn drawn = drawnInFixedView(*view, kRows);
            const QStringList shown = drawn.headings + drawn.cells;
            const QList<QRectF> boxes = drawn.headingBoxes + drawn.cellBoxes;
            for (int i = 0; i < kRows + 2; ++i) {
                const QString where = QStringLiteral("%1 px in view, %2 \"%3\": ")
                                          .arg(room)
                                          .arg(i == 0   ? QStringLiteral("title")
                                               : i == 1 ? QStringLiteral("heading")
                                                        : QStringLiteral("cell"))
                                          .arg(column[i]);
                if (shown[i].isEmpty() != (mark > room)) {
                    problems << where + (shown[i].isEmpty()
                                             ? QStringLiteral("nothing drawn, though the mark fits")
                                             : QStringLiteral("\"%1\" drawn in a room too narrow for the mark")
                                                   .arg(shown[i]));
                    continue;
                }
                if (shown[i].isEmpty())
                    continue;
                if (const QString p = gridtexts::cutProblem(column[i], shown[i]); !p.isEmpty())
                    problems << where + p;
                // Drawn inside the part in view, not run out under the
                // grid's edge.
                if (boxes[i].left() < -0.5 || boxes[i].right() > room + 0.5)
                    problems << where + QStringLiteral("\"%1\" drawn over x %2 to %3")
                                            .arg(shown[i])
                                            .arg(boxes[i].left())
                                            .arg(boxes[i].right());
                if (i == 1) {
                    marked += shown[i] == QString(gridtexts::kMark) ? 1 : 0;
                    cut += shown[i].size() > 1 && shown[i] != column[i] ? 1 : 0;
                    whole += shown[i] == column[i] ? 1 : 0;
                }
            }
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << what << ": " << problems.size() << " problems:\n"
                                    << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(widths, int(texts.size()) * (mark + 20)) << what << ": widths checked";
    EXPECT_GE(narrower, int(texts.size()) * (mark + 15)) << what << ": widths narrower than the column";
    EXPECT_GE(marked, int(texts.size())) << what << ": headings of the mark alone";
    EXPECT_GE(cut, int(texts.size())) << what << ": headings cut to a start";
    EXPECT_GE(whole, int(texts.size())) << what << ": headings whole";
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndPoints, FixedColumnCut,
                         ::testing::Combine(::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                                            ::testing::Values(9, 12)),
                         [](const ::testing::TestParamInfo<FixedCutCase> &info) {
                             return std::string(std::get<0>(info.param) == TextLanguage::Japanese ? "JP"
                                                                                                  : "EN") +
                                    "_" + std::to_string(std::get<1>(info.param)) + "pt";
                         });

} // namespace
