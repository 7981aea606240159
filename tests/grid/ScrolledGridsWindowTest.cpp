// The grids with a title row above their column names keep both fixed rows in
// view while their values scroll: in the running main window at its
// first-start size, the settings panel's alarm grid and the instrument
// panel's calibration grid, scrolled to their last row, still draw the title
// and every column name above the values, in both languages. What is drawn
// is recorded from the grid's own painting. With MORVEX_SHOTS set to a
// folder the scrolled panels are saved there as pictures.

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/option/OptionPanel.h"
#include "ui/panels/option/OptionPanelControls.h"
#include "ui/shell/MsgBox.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Language = modMain::TextLanguage;

using drawntexts::Drawn;
using TextRecorder = drawntexts::Recorder;

// Where the grid draws a text (its topmost or its lowest place), or nothing.
// A row cut by the top of the scrolled body is drawn too, clipped away.
std::optional<double> drawnAt(const QList<Drawn> &texts, const QString &text, bool lowest = false)
{
    std::optional<double> y;
    for (const Drawn &d : texts)
        if (d.text == text && (!y || (lowest ? d.at.y() > *y : d.at.y() < *y)))
            y = d.at.y();
    return y;
}

// Every channel fitted, two with a second range, and the further ranges of
// the combustible channel: the calibration grid fills its sixteen rows and
// the alarm grid its eleven.
void readInstrument(clsInstrument &in, const OaDate &now)
{
    in.setCommFlags(kFlagTrue);
    in.setCalLimit(30);
    const char *names[] = {"OXYGEN", "CO", "H2S", "SO2", "NO2", "HCN", "CH4", "CH4", "CH4"};
    for (int s = 0; s < 9; ++s) {
        in.setgasName(s, QLatin1String(names[s]));
        in.setGasUnit(s, s == 0 ? QStringLiteral("vol%") : QStringLiteral("ppm"));
        in.setGasFullScale(s, 100);
        in.setGasPoint(s, 1);
        in.setGasEnabled(s, kFlagTrue);
        in.setA7_1st_Rng(s, QStringLiteral("H"));
        in.setA7_1st_Data(s, QStringLiteral("     200"));
        in.setA7_2nd_Rng(s, QStringLiteral("H"));
        in.setA7_2nd_Data(s, QStringLiteral("     400"));
    }
    for (int c = 0; c < 7; ++c) {
        in.setSO_Hi_Date(c, now.addDays(-c));
        in.setSO_Hi_Before(c, QStringLiteral("H     200"));
        in.setSO_Hi_After(c, QStringLiteral("H     209"));
    }
    for (int c : {1, 6}) {
        in.setS4_W_Range(c, 1);
        in.setGasPoint_l(c, 1);
        in.setGasUnit_l(c, QStringLiteral("ppm"));
        in.setSO_Lo_Date(c, now.addDays(-3));
        in.setSO_Lo_Before(c, QStringLiteral("L     100"));
        in.setSO_Lo_After(c, QStringLiteral("L     101"));
    }
}

// The grid scrolled to its last row, as the scroll bar's arrow takes it there.
void scrollToLastRow(VsGrid &grid)
{
    QScrollBar *bar = grid.verticalScrollBar();
    while (bar->value() < bar->maximum())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
}

// Both fixed rows of a scrolled grid are drawn above its values: the title
// (row 0) and every column name (row 1) in this order, above the last row,
// and the first value row is out of view.
void expectFixedRowsDrawn(VsGrid &grid, const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(grid.isVisible());
    ASSERT_EQ(grid.FixedRows(), 2);
    ASSERT_GT(grid.verticalScrollBar()->maximum(), 0) << "the grid does not scroll at this size";
    scrollToLastRow(grid);
    EXPECT_EQ(grid.BottomRow(), grid.Rows() - 1);
    EXPECT_GT(grid.TopRow(), 2) << "the first value row scrolled out of view";

    TextRecorder recorder(grid);
    grid.render(&recorder);
    const QList<Drawn> &texts = recorder.texts();
    const QString title = grid.TextMatrix(0, 1);
    const auto titleAt = drawnAt(texts, title);
    ASSERT_TRUE(titleAt) << "title \"" << title.toStdString() << "\" not drawn";
    EXPECT_GE(*titleAt, 0);
    // A value of the last row, in its first column after the gas.
    const int last = grid.Rows() - 1;
    QString lastText;
    for (int c = 1; c < grid.Cols() && lastText.isEmpty(); ++c)
        if (!grid.ColHidden(c))
            lastText = grid.TextMatrix(last, c);
    const auto lastAt = drawnAt(texts, lastText, true);
    ASSERT_TRUE(lastAt) << "last row's \"" << lastText.toStdString() << "\" not drawn";
    EXPECT_LT(*lastAt, grid.viewport()->geometry().bottom());
    // Every column in view (the grid may scroll sideways at this size).
    const QHeaderView &header = *grid.horizontalHeader();
    int named = 0;
    for (int c = 0; c < grid.Cols(); ++c) {
        const QString name = grid.TextMatrix(1, c);
        const int left = header.sectionViewportPosition(c);
        if (grid.ColHidden(c) || name.isEmpty() || left < 0 ||
            left + header.sectionSize(c) > grid.viewport()->width())
            continue;
        ++named;
        const auto at = drawnAt(texts, name);
        ASSERT_TRUE(at) << "column name \"" << name.toStdString() << "\" not drawn";
        EXPECT_GT(*at, *titleAt) << name.toStdString() << " below the title";
        EXPECT_LT(*at, *lastAt) << name.toStdString() << " above the values";
        EXPECT_LT(*at, grid.viewport()->geometry().top()) << name.toStdString() << " above the scrolled body";
        // Drawn inside the grid, over its column.
        const int x = left + grid.frameWidth();
        const int half = QFontMetrics(header.font()).horizontalAdvance(name) / 2;
        const auto inColumn = std::any_of(texts.begin(), texts.end(), [&](const Drawn &d) {
            return d.text == name && d.at.x() + half >= x && d.at.x() + half < x + grid.columnWidth(c);
        });
        EXPECT_TRUE(inColumn) << name.toStdString();
    }
    EXPECT_GE(named, 3) << "the gas and the first values in view";
}

void shoot(QWidget &window, Language language, const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (shots.isEmpty() || !QDir().mkpath(shots))
        return;
    window.grab().save(QDir(shots).filePath(
        QStringLiteral("scrolled-%1-%2.png").arg(language == Language::Japanese ? "jp" : "en", name)));
}

class ScrolledGridsWindow : public ::testing::TestWithParam<Language> {};

MORVEX_LOCALE_RUNS(ScrolledGridsWindow, Japanese);

TEST_P(ScrolledGridsWindow, KeepTitleAndColumnNamesInView)
{
    mainwindowtest::WindowScope scope{GetParam()};
    const mainwindowtest::AnsweredBoxes boxes;

    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready); // a first start: the default window size
    m.show();
    QApplication::processEvents(); // the first activation shows its start panel
    const OaDate now = OaDate::now();
    readInstrument(m.CurrentInstrument(), now);

    m.SelectMenuPanel(mainwindowtest::kMenuInstrument);
    InstrumentPanel &inst = *m.instrumentPanel();
    InstrumentPanelFill::Fill(
        inst, {m.CurrentInstrument(), InstrumentDefaults(), uclZnif::StatusIdle, OaDate::now(), 7});
    // As after a read: the texts just filled in decide the column widths.
    const TwipScale s(&inst);
    inst.Layout(s, {0, 0, s.twips(inst.width()), s.twips(inst.height())});
    QApplication::processEvents();
    ASSERT_EQ(inst.vfgInst->Rows(), 16);
    expectFixedRowsDrawn(*inst.vfgInst, "calibration grid");
    shoot(m, GetParam(), QStringLiteral("instruments"));

    m.SelectMenuPanel(mainwindowtest::kMenuSet);
    OptionPanel &option = *m.optionPanel();
    option.controls->Fill(uclZnif::StatusIdle, true, InstrumentDefaults());
    QApplication::processEvents();
    ASSERT_EQ(option.vfgOption->Rows(), 11);
    expectFixedRowsDrawn(*option.vfgOption, "alarm grid");
    shoot(m, GetParam(), QStringLiteral("option"));
    m.Unload();
}

// The instrument panel's grids scrolled sideways to their last column still
// draw each row's gas and the column's name at their left edge, over the
// values that scrolled under them, each gas in its own row: the column in
// view has the body's rows (a taller font would otherwise give the column
// taller rows, and by the fourth row a gas would stand beside another's
// values).
void expectGasColumnDrawn(VsGrid &grid, const std::string &what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(grid.isVisible());
    ASSERT_EQ(grid.FixedCols(), 1);
    QScrollBar *bar = grid.horizontalScrollBar();
    if (bar->maximum() == 0) {
        // Wide enough at this size and font: a last column as wide as the
        // grid makes it scroll as a larger font does.
        grid.setColumnWidth(grid.Cols() - 1, grid.viewport()->width());
        QApplication::processEvents();
    }
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    ASSERT_LT(grid.horizontalHeader()->sectionViewportPosition(0), 0) << "the body's gas column scrolled";

    const auto *inView = grid.findChild<QTableView *>(QStringLiteral("fixedCols"));
    ASSERT_NE(inView, nullptr);
    ASSERT_TRUE(inView->isVisible());
    TextRecorder recorder(grid);
    grid.render(&recorder);
    const QList<Drawn> &texts = recorder.texts();
    const QRect body = grid.viewport()->geometry();
    const int left = body.left();
    // Drawn in the gas column, with its base line between the top and the
    // bottom of the body's row (any row when none is given).
    const auto inGasColumn = [&](const QString &text, int viewRow) {
        return std::any_of(texts.begin(), texts.end(), [&](const Drawn &d) {
            if (d.text != text || d.at.x() < left || d.at.x() >= left + grid.columnWidth(0))
                return false;
            if (viewRow < 0)
                return true;
            const int top = body.top() + grid.rowViewportPosition(viewRow);
            return d.at.y() > top && d.at.y() <= top + grid.rowHeight(viewRow);
        });
    };
    EXPECT_TRUE(inGasColumn(grid.TextMatrix(1, 0), -1)) << "the column's name";
    int gases = 0;
    for (int r = 2; r < grid.Rows(); ++r) {
        const QString gas = grid.TextMatrix(r, 0);
        const int viewRow = grid.gridModel()->toViewRow(r);
        const int y = grid.rowViewportPosition(viewRow);
        if (gas.isEmpty() || grid.RowHidden(r) || y < 0 || y + grid.rowHeight(viewRow) > body.height())
            continue;
        ++gases;
        EXPECT_EQ(inView->rowViewportPosition(viewRow), y) << "row " << r;
        EXPECT_EQ(inView->rowHeight(viewRow), grid.rowHeight(viewRow)) << "row " << r;
        EXPECT_TRUE(inGasColumn(gas, viewRow)) << "row " << r << " \"" << gas.toStdString() << "\"";
    }
    EXPECT_GE(gases, 4);
}

struct SidewaysCase {
    Language language;
    int pointSize;
};

class ScrolledGridsSideways : public ::testing::TestWithParam<SidewaysCase> {};

MORVEX_LOCALE_RUNS(ScrolledGridsSideways, Japanese);

TEST_P(ScrolledGridsSideways, KeepTheGasInViewRowForRow)
{
    mainwindowtest::WindowScope scope{GetParam().language};
    const mainwindowtest::AnsweredBoxes boxes;
    if (GetParam().pointSize != 9) {
        // The application font a settings file names, in the family the
        // platform gives under this locale.
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, GetParam().pointSize));
    }

    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), GetParam().pointSize);
    // Tall enough for the grids to show several rows of gases at any font.
    m.resize(1600, 1000);
    m.show();
    QApplication::processEvents();
    readInstrument(m.CurrentInstrument(), OaDate::now());
    m.CurrentInstrument().setBumpFunction(1);
    m.SelectMenuPanel(mainwindowtest::kMenuInstrument);
    InstrumentPanel &inst = *m.instrumentPanel();
    InstrumentPanelFill::Fill(
        inst, {m.CurrentInstrument(), InstrumentDefaults(), uclZnif::StatusIdle, OaDate::now(), 7});
    const TwipScale s(&inst);
    inst.Layout(s, {0, 0, s.twips(inst.width()), s.twips(inst.height())});
    QApplication::processEvents();
    for (VsGrid *grid : {inst.vfgInst, inst.vfgBump, inst.vfgInstSensor})
        if (grid->isVisible())
            expectGasColumnDrawn(*grid, grid->objectName().toStdString());
    shoot(m, GetParam().language, QStringLiteral("instruments-sideways-%1pt").arg(GetParam().pointSize));
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndFonts, ScrolledGridsSideways,
                         ::testing::Values(SidewaysCase{Language::English, 9},
                                           SidewaysCase{Language::Japanese, 9},
                                           SidewaysCase{Language::English, 12},
                                           SidewaysCase{Language::Japanese, 12}),
                         [](const ::testing::TestParamInfo<SidewaysCase> &info) {
                             return std::string(info.param.language == Language::Japanese ? "JP" : "EN") +
                                    std::to_string(info.param.pointSize) + "pt";
                         });

INSTANTIATE_TEST_SUITE_P(Languages, ScrolledGridsWindow,
                         ::testing::Values(Language::English, Language::Japanese),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return std::string(info.param == Language::Japanese ? "JP" : "EN");
                         });

} // namespace
