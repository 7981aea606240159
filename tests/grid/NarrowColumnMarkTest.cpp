// A column narrower than its text shows in its cells what its heading shows:
// the text cut between whole pieces with the mark, or the mark alone,
// wherever its room holds the mark (the instrument panel's calibration
// grid, scrolled to its end, showed "…" in a heading 22 px wide at the
// right edge and nothing in the cells below it: the cells kept margins the
// heading gave up). Gas
// headings, readings and dates as the grids write them and column names of
// the text table, in a column whose part in view at the grid's right edge
// runs through every width from nothing to past the mark and its margins,
// in English and Japanese at 9 and 12 pt; what is drawn is read back from
// the grid's painting. With MORVEX_SHOTS set to a folder a grid whose
// column holds the mark and a little more is saved there as a picture.

#include "GridTexts.h"
#include "shared/modMainTexts.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

namespace {

using modMain::TextLanguage;
using NarrowCase = std::tuple<TextLanguage, int>;

class NarrowColumnMark : public ::testing::TestWithParam<NarrowCase> {
protected:
    TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    mainwindowtest::WindowScope scope{language()};
};

MORVEX_LOCALE_RUNS(NarrowColumnMark, Japanese);

// What the grid draws over x in [left, right) of its viewport: in the
// header's band, and in each body row (the texts of one place joined).
struct DrawnColumn {
    QString heading;
    QStringList cells;
};

DrawnColumn drawnIn(VsGrid &g, int left, int right)
{
    drawntexts::Recorder recorder(g);
    g.render(&recorder);
    const QPoint origin = g.viewport()->mapTo(&g, QPoint(0, 0));
    const int headerBottom = g.horizontalHeader()->mapTo(&g, QPoint(0, g.horizontalHeader()->height())).y();
    DrawnColumn drawn;
    for (int r = 1; r < g.Rows(); ++r)
        drawn.cells << QString();
    for (const drawntexts::Drawn &d : recorder.texts()) {
        const double x = d.shown.center().x() - origin.x();
        if (x < left || x >= right || d.text.trimmed().isEmpty())
            continue;
        if (d.shown.center().y() < headerBottom) {
            drawn.heading += d.text;
            continue;
        }
        const int viewRow = g.rowAt(int(d.shown.center().y()) - origin.y());
        if (viewRow >= 0 && viewRow < int(drawn.cells.size()))
            drawn.cells[viewRow] += d.text;
    }
    return drawn;
}

TEST_P(NarrowColumnMark, CellsShowWhatTheHeadingShowsAtEveryNarrowWidth)
{
    QFont font = QApplication::font();
    font.setPointSize(points());
    const QFontMetrics metrics(font);
    const int mark = metrics.horizontalAdvance(gridtexts::kMark);
    std::mt19937 random(language() == TextLanguage::Japanese ? 12811u : 12812u);
    QStringList texts = gridtexts::madeTexts(random, 4);
    // Column names: the row's number, the time, the due date, the gas.
    for (const int n : {5620, 5621, 5680, 5631, 5685, 5682})
        texts << modMain::LoadResText(n);
    const std::string what =
        std::string(language() == TextLanguage::Japanese ? "JP " : "EN ") + std::to_string(points()) + " pt";
    int marked = 0, cut = 0, widths = 0;
    QStringList problems;
    for (const QString &text : texts) {
        ASSERT_FALSE(text.trimmed().isEmpty()) << what;
        VsGrid g;
        g.setFont(font);
        g.setCols(4);
        g.setRows(3);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setFixedColsInView(true);
        g.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (int r = 0; r < 3; ++r) {
            g.setTextMatrix(r, 0, QStringLiteral("CO"));
            g.setTextMatrix(r, 1, QStringLiteral("20.9"));
            g.setTextMatrix(r, 2, QStringLiteral("OK"));
            g.setTextMatrix(r, 3, text);
        }
        g.setColumnWidth(0, 120);
        g.setColumnWidth(1, 120);
        g.setColumnWidth(2, 60);
        g.setColumnWidth(3, metrics.horizontalAdvance(text) + 40);
        g.show();
        QApplication::processEvents();
        for (int inView = 1; inView <= mark + 12; ++inView) {
            // Scrolled one column: columns 1 and 2 from the fixed column's
            // edge, column 3 `inView` pixels in view at the right edge.
            const int frame = 2 * g.frameWidth();
            g.resize(120 + 60 + inView + frame, 120);
            QApplication::processEvents();
            g.horizontalScrollBar()->setValue(1);
            QApplication::processEvents();
            const int left = g.columnViewportPosition(3);
            const int right = g.viewport()->width();
            if (right - left != inView)
                continue; // (the view scrolled elsewhere at this size)
            ++widths;
            const DrawnColumn drawn = drawnIn(g, left, right);
            if (const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
                !shots.isEmpty() && inView == mark + 2 && &text == &texts.last() && QDir().mkpath(shots))
                g.grab().save(QDir(shots).filePath(QStringLiteral("narrow-column-%1-%2pt.png")
                                                       .arg(QString::fromStdString(what.substr(0, 2)))
                                                       .arg(points())));
            const QString where = QStringLiteral("%1 px of \"%2\" in view: ").arg(inView).arg(text);
            for (const QString &shown : drawn.cells + QStringList{drawn.heading}) {
                if (shown.isEmpty() != (mark > inView))
                    problems << where + (shown.isEmpty()
                                             ? QStringLiteral("nothing drawn, though the mark fits")
                                             : QStringLiteral("\"%1\" drawn in a room too narrow for "
                                                              "the mark")
                                                   .arg(shown));
                else if (const QString p = gridtexts::cutProblem(text, shown);
                         !shown.isEmpty() && !p.isEmpty())
                    problems << where + p;
                if (metrics.horizontalAdvance(shown) > inView)
                    problems << where + QStringLiteral("\"%1\" wider than its room").arg(shown);
            }
            // (A longer cut may keep a piece more or less in a cell than
            // in the heading: each keeps its own margins there.)
            for (const QString &shown : drawn.cells)
                if (shown.isEmpty() != drawn.heading.isEmpty() ||
                    (shown.size() <= 1 && drawn.heading.size() <= 1 && shown != drawn.heading))
                    problems << where + QStringLiteral("the heading shows \"%1\", a cell \"%2\"")
                                            .arg(drawn.heading, shown);
            marked += drawn.heading == QString(gridtexts::kMark) ? 1 : 0;
            cut += drawn.heading.size() > 1 ? 1 : 0;
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << what << ": " << problems.size() << " problems:\n"
                                    << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(marked, 2 * int(texts.size())) << what << ": widths where the mark alone shows";
    EXPECT_GE(widths, int(texts.size()) * (mark + 10)) << what << ": widths checked";
    EXPECT_GE(cut, 1) << what << ": widths where a start of a text shows";
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndPoints, NarrowColumnMark,
                         ::testing::Combine(::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                                            ::testing::Values(9, 12)),
                         [](const ::testing::TestParamInfo<NarrowCase> &info) {
                             return std::string(std::get<0>(info.param) == TextLanguage::Japanese ? "JP"
                                                                                                  : "EN") +
                                    "_" + std::to_string(std::get<1>(info.param)) + "pt";
                         });

} // namespace
