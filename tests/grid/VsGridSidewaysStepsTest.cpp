// A grid scrolled sideways as the user scrolls it, one step at a time: a
// click on an arrow of its scroll bar, a click in the trough beside the
// slider, a notch of the wheel; to the end and back. After each step the
// window shows what a fresh paint of the grid shows: the toolkit moves the
// pixels it has and paints only the strip the move uncovers, and the name of
// a column partly in view is written in the part of it in view, so a header
// that is not drawn again whole keeps its old names beside the new ones
// ("H2S(30.(S(30.0ppm)"). What the window shows is read from the platform's
// backing store, not from a fresh render.
//
// A grid that keeps its gas column in view over the body's left edge (the
// instrument panel's) names its own columns only: the title over the other
// columns never stands over the gas column, and a column partly under it
// shows the start of its name cut short, never the end ("ter" of
// "Temperature" reads as another name); so do the values of its body
// (".9 vol%" of "20.9 vol%").

#include "shared/modMainTexts.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/SidewaysArrow.h"
#include "support/WindowFitCheck.h"
#include "ui/grid/VsGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using modMain::TextLanguage;

enum class SideStep { Arrow, Trough, Wheel };

const char *stepName(SideStep s)
{
    return s == SideStep::Arrow ? "arrow" : s == SideStep::Trough ? "trough" : "wheel";
}

// One step of the user's sideways scroll of the grid.
void stepSideways(VsGrid &g, SideStep step, bool towardsEnd)
{
    switch (step) {
    case SideStep::Arrow:
        sidewaysarrow::clickArrow(*g.horizontalScrollBar(), towardsEnd);
        break;
    case SideStep::Trough:
        sidewaysarrow::clickTrough(*g.horizontalScrollBar(), towardsEnd);
        break;
    case SideStep::Wheel:
        sidewaysarrow::wheelSideways(*g.viewport(), towardsEnd);
        break;
    }
}

// The column names of an alarm trend's table, as the data view shows them:
// the row's number and time, six gases with their full scales and one more.
QStringList tableNames()
{
    return {
        modMain::LoadResText(5620),       modMain::LoadResText(5621),       QStringLiteral("O2(25.0vol%)"),
        QStringLiteral("CO(500ppm)"),     QStringLiteral("H2S(30.0ppm)"),   QStringLiteral("CH4(100%LEL)"),
        QStringLiteral("HC(100.00vol%)"), QStringLiteral("C6H6(50.00ppm)"), modMain::LoadResText(5680)};
}

// A grid of nine titled columns fitted to their texts, narrower than its
// columns; with the first column kept in view or not.
void makeTable(VsGrid &g, bool firstKept)
{
    const QStringList names = tableNames();
    g.setFormatString(names.join(QLatin1Char('|')));
    g.setRows(12);
    g.setFixedCols(1);
    g.setFixedColsInView(firstKept);
    for (int r = 1; r < 12; ++r)
        for (int c = 0; c < names.size(); ++c)
            g.setTextMatrix(r, c,
                            c == 0 ? QString::number(r) : QStringLiteral("%1.%2").arg(r * 7 + c).arg(c));
    const std::vector<int> need = g.TextWidths();
    for (int c = 0; c < names.size(); ++c)
        g.setColumnWidth(c, need[size_t(c)] + 6);
    g.resize(need[0] + need[1] + need[2] + 60, 220);
}

struct StepsCase {
    TextLanguage language;
    SideStep step;
    bool firstKept; // the first column kept in view over the body's left edge
};

std::string stepsCaseName(const ::testing::TestParamInfo<StepsCase> &info)
{
    return std::string(info.param.language == TextLanguage::Japanese ? "JP_" : "EN_") +
           stepName(info.param.step) + (info.param.firstKept ? "_FirstKept" : "");
}

class VsGridSidewaysSteps : public ::testing::TestWithParam<StepsCase> {};

MORVEX_LOCALE_RUNS(VsGridSidewaysSteps, Japanese);

// Steps the grid to the end of its sideways bar and back to its start; `after`
// runs after each step that moved the grid. Gives the steps that moved it.
int stepThereAndBack(VsGrid &g, SideStep step, const std::function<void(const QString &)> &after)
{
    QScrollBar *bar = g.horizontalScrollBar();
    int moved = 0;
    for (const bool towardsEnd : {true, false}) {
        for (int guard = 0; guard < 100 && bar->value() != (towardsEnd ? bar->maximum() : bar->minimum());
             ++guard) {
            const int before = bar->value();
            stepSideways(g, step, towardsEnd);
            if (bar->value() == before)
                break;
            ++moved;
            after(QStringLiteral("%1 %2 from %3 to %4")
                      .arg(QLatin1String(stepName(step)),
                           towardsEnd ? QStringLiteral("right") : QStringLiteral("left"))
                      .arg(before)
                      .arg(bar->value()));
        }
    }
    return moved;
}

TEST_P(VsGridSidewaysSteps, TheWindowShowsAFreshPaintAfterEachStep)
{
    const StepsCase &c = GetParam();
    modMain::SetTextLanguage(c.language);
    VsGrid g;
    makeTable(g, c.firstKept);
    g.show();
    QApplication::processEvents();
    ASSERT_GE(g.horizontalScrollBar()->maximum(), 3) << "the grid must scroll sideways";
    QStringList differ;
    const int moved = stepThereAndBack(g, c.step, [&](const QString &where) {
        if (const QString held = windowfit::heldAsPainted(g); !held.isEmpty())
            differ << where + QStringLiteral(": ") + held;
    });
    EXPECT_GE(moved, c.step == SideStep::Arrow ? 6 : 2);
    EXPECT_TRUE(differ.isEmpty()) << differ.size() << " of " << moved << " steps differ:\n"
                                  << differ.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(StepsAndLanguages, VsGridSidewaysSteps,
                         ::testing::Values(StepsCase{TextLanguage::English, SideStep::Arrow, false},
                                           StepsCase{TextLanguage::English, SideStep::Trough, false},
                                           StepsCase{TextLanguage::English, SideStep::Wheel, false},
                                           StepsCase{TextLanguage::English, SideStep::Arrow, true},
                                           StepsCase{TextLanguage::English, SideStep::Trough, true},
                                           StepsCase{TextLanguage::Japanese, SideStep::Arrow, false},
                                           StepsCase{TextLanguage::Japanese, SideStep::Trough, false},
                                           StepsCase{TextLanguage::Japanese, SideStep::Wheel, false},
                                           StepsCase{TextLanguage::Japanese, SideStep::Arrow, true},
                                           StepsCase{TextLanguage::Japanese, SideStep::Wheel, true}),
                         stepsCaseName);

// What the window shows of a widget (its backing store's pixels).
QImage shownPixels(QWidget &w)
{
    QWidget *top = w.window();
    const QPoint at = w.mapTo(top, QPoint());
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Ink: a pixel as dark as text, not a header's shade.
bool ink(QRgb p)
{
    return qGray(p) < 110;
}

// A value of the body, as long as a reading with its unit.
QString bodyValue(int row, int col)
{
    return col == 0 ? QStringLiteral("CH4") : QStringLiteral("%1.%2 vol%").arg(row * 10 + col).arg(col);
}

// The calibration grid's shape: the gas column kept in view, a title over
// every other column, the column names below it (the long Japanese name of
// the bump test's date among them), each column as wide as its name.
void makeCalibrationGrid(VsGrid &g, const QStringList &names, const QString &title)
{
    g.setCols(int(names.size()));
    g.setRows(8);
    g.setFixedRows(2);
    g.setFixedCols(1);
    g.setFixedColsInView(true);
    for (int c = 1; c < names.size(); ++c)
        g.setTextMatrix(0, c, title);
    for (int c = 0; c < names.size(); ++c) {
        g.setTextMatrix(1, c, names[c]);
        for (int r = 2; r < 8; ++r)
            g.setTextMatrix(r, c, bodyValue(r, c));
    }
    g.MergeEqualCells(0, 0);
    const std::vector<int> need = g.TextWidths();
    for (int c = 0; c < names.size(); ++c)
        g.setColumnWidth(c, need[size_t(c)] + 4);
}

struct BandCase {
    TextLanguage language;
    const char *title;
    std::vector<const char *> names;
};

class VsGridFixedColumnHeadings : public ::testing::TestWithParam<BandCase> {};

MORVEX_LOCALE_RUNS(VsGridFixedColumnHeadings, Japanese);

// Scrolled a pixel at a time (the summary's way) and a column at a time (the
// tables'), the grid being narrow enough for its title to want more room
// than the part in view holds at some places: the band over the gas column
// shows the fixed column's own empty cell (no ink), and no column name is
// written from under the gas column (its end showing beside it); the
// window shows a fresh paint.
TEST_P(VsGridFixedColumnHeadings, TitleOffTheGasColumnAndNoNameShowsItsEnd)
{
    const BandCase &c = GetParam();
    modMain::SetTextLanguage(c.language);
    QStringList names;
    for (const char *n : c.names)
        names << QString::fromUtf8(n);
    const QString title = QString::fromUtf8(c.title);
    int partlyUnder = 0, cutShort = 0, checked = 0, valuesPartlyUnder = 0;
    for (const auto mode : {QAbstractItemView::ScrollPerItem, QAbstractItemView::ScrollPerPixel}) {
        for (const int width : {150, 230, 320}) {
            SCOPED_TRACE(testing::Message()
                         << (mode == QAbstractItemView::ScrollPerItem ? "per column" : "per pixel") << ", "
                         << width << " px");
            VsGrid g;
            makeCalibrationGrid(g, names, title);
            g.setHorizontalScrollMode(mode);
            g.resize(g.columnWidth(0) + width, 200);
            g.show();
            QApplication::processEvents();
            QScrollBar *bar = g.horizontalScrollBar();
            ASSERT_GT(bar->maximum(), 0);
            const auto *fixed = g.findChild<QTableView *>(QStringLiteral("fixedCols"));
            ASSERT_NE(fixed, nullptr);
            const int stride = mode == QAbstractItemView::ScrollPerItem ? 1 : 3;
            for (int at = bar->minimum() + 1; at <= bar->maximum(); at += stride) {
                bar->setValue(at);
                QApplication::processEvents();
                ASSERT_TRUE(fixed->isVisible());
                const QString where = QStringLiteral("scrolled to %1").arg(at);
                EXPECT_EQ(windowfit::heldAsPainted(g), QString()) << where.toStdString();
                ++checked;
                const QImage shown = shownPixels(g);
                const QHeaderView &header = *g.horizontalHeader();
                const QRect band = header.geometry();
                const int frame = g.frameWidth();
                const int gasRight = frame + g.InViewLeft();
                // The title's band over the gas column: each line of pixels
                // (the style's shading runs top to bottom) one colour inside
                // the cell's borders.
                const int titleBottom = band.top() + band.height() / 2;
                for (int y = band.top() + 3; y < titleBottom - 3; ++y) {
                    const QRgb first = shown.pixel(frame + 3, y);
                    for (int x = frame + 3; x < gasRight - 3; ++x)
                        if (shown.pixel(x, y) != first) {
                            ADD_FAILURE() << where.toStdString() << ": the band over the gas column shows ("
                                          << x << ", " << y << ") unlike its shade";
                            x = gasRight;
                            y = titleBottom;
                        }
                }
                // The names of columns partly under the gas column, as painted.
                drawntexts::Recorder recorder(g);
                g.render(&recorder);
                for (int col = 1; col < g.Cols(); ++col) {
                    const int left = frame + header.sectionViewportPosition(col);
                    const int right = left + header.sectionSize(col);
                    if (left >= gasRight || right <= gasRight + 4)
                        continue;
                    ++partlyUnder;
                    for (const drawntexts::Drawn &d : recorder.texts()) {
                        if (d.at.y() <= titleBottom || d.at.y() > band.bottom() + 1 || d.shown.isEmpty() ||
                            d.shown.left() >= right || d.shown.right() <= gasRight)
                            continue;
                        EXPECT_GE(d.box.left(), gasRight - 0.5)
                            << where.toStdString() << ": \"" << d.text.toStdString() << "\" of \""
                            << names[col].toStdString() << "\" written from under the gas column";
                        EXPECT_TRUE(
                            names[col].startsWith(d.text.chopped(d.text.endsWith(QChar(0x2026)) ? 1 : 0)))
                            << where.toStdString() << ": \"" << d.text.toStdString() << "\" for \""
                            << names[col].toStdString() << "\"";
                    }
                    // The values of its body: written from the gas
                    // column's edge, whole or their start with a mark where
                    // they are cut short (a value's end alone reads as
                    // another value).
                    for (const drawntexts::Drawn &d : recorder.texts()) {
                        if (d.at.y() <= band.bottom() + 1 || d.shown.isEmpty() || d.shown.left() >= right ||
                            d.shown.right() <= gasRight)
                            continue;
                        const int viewRow = g.rowAt(int(d.at.y()) - g.viewport()->y());
                        if (viewRow < 0)
                            continue;
                        const int row = g.gridModel()->toGridRow(viewRow);
                        ++valuesPartlyUnder;
                        const QString value = bodyValue(row, col);
                        EXPECT_GE(d.box.left(), gasRight - 0.5)
                            << where.toStdString() << ": \"" << d.text.toStdString() << "\" of \""
                            << value.toStdString() << "\" written from under the gas column";
                        EXPECT_TRUE(d.text == value ||
                                    (d.text.endsWith(QChar(0x2026)) && value.startsWith(d.text.chopped(1))))
                            << where.toStdString() << ": \"" << d.text.toStdString() << "\" for \""
                            << value.toStdString() << "\"";
                    }
                    // On the pixels, where the part in view cannot hold
                    // the name: a name cut by the gas column's edge leaves
                    // its ink in the first line of pixels beside the edge;
                    // its start cut short in the part in view stands after
                    // the header's margin.
                    if (right - gasRight >= QFontMetrics(header.font()).horizontalAdvance(names[col]))
                        continue;
                    ++cutShort;
                    for (int y = titleBottom + 2; y < band.bottom() - 1; ++y)
                        for (int x = gasRight; x < gasRight + 1; ++x)
                            EXPECT_FALSE(ink(shown.pixel(x, y)))
                                << where.toStdString() << ": ink at (" << x << ", " << y
                                << ") beside the gas column, under \"" << names[col].toStdString() << "\"";
                }
            }
        }
    }
    EXPECT_GE(checked, 20);
    EXPECT_GE(partlyUnder, 10) << "columns partly under the gas column while the grids scrolled";
    EXPECT_GE(cutShort, 5) << "columns partly under the gas column with too little in view for their name";
    EXPECT_GE(valuesPartlyUnder, 20) << "values partly under the gas column while the grids scrolled";
}

INSTANTIATE_TEST_SUITE_P(Languages, VsGridFixedColumnHeadings,
                         ::testing::Values(BandCase{TextLanguage::English,
                                                    "Calibration History",
                                                    {"Gas", "Concentration", "Temperature",
                                                     "Last Bump Test Date", "Result", "Concentration"}},
                                           BandCase{TextLanguage::Japanese,
                                                    "校正履歴",
                                                    {"ガス", "バンプテスト日時", "濃度", "テスト結果",
                                                     "バンプテスト日時", "温度"}}),
                         [](const ::testing::TestParamInfo<BandCase> &info) {
                             return std::string(info.param.language == TextLanguage::Japanese ? "JP" : "EN");
                         });

} // namespace
