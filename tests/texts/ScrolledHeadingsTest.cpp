// The program's grids scrolled sideways as the operator scrolls them, one
// step at a time (a click on an arrow of the scroll bar, a click in its
// trough, a notch of the wheel), to the end and back, in the running main
// window on a 1024 x 600 screen's window: the data view's table with its
// summary shown and hidden (an interval trend and the alarm trend of six
// gases), the trend search window's table and summary, the instrument
// panel's three grids, both history boards and the time panel. After each
// step the window shows what a fresh paint of each grid in view shows: the
// column names stand where the grid now is, none beside an older copy of
// itself ("H2S(30.(S(30.0ppm)"). What the window shows is read from the
// platform's backing store.
//
// A grid that does not scroll sideways at this size is given a last column
// as wide as its view, as a larger font or a smaller screen makes it scroll.

#include "link/uclZnif.h"
#include "model/clsInstrument.h"
#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/SidewaysArrow.h"
#include "support/SixGasTrend.h"
#include "support/StoreImageSupport.h"
#include "support/WindowFitCheck.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanel.h"
#include "ui/panels/history/HistoryPanel.h"
#include "ui/panels/instrument/InstrumentPanel.h"
#include "ui/panels/instrument/InstrumentPanelFill.h"
#include "ui/panels/time/TimePanel.h"
#include "ui/shell/frmMain.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using HeadingsLanguage = modMain::TextLanguage;

enum class SidewaysStep { Arrow, Trough, Wheel };

struct HeadingsCase {
    HeadingsLanguage language;
    SidewaysStep step;
    int points = 9; // the application font; 9: the first start's own
};

std::string headingsCaseName(const ::testing::TestParamInfo<HeadingsCase> &info)
{
    return std::string(info.param.language == HeadingsLanguage::Japanese ? "JP_" : "EN_") +
           (info.param.step == SidewaysStep::Arrow    ? "Arrow"
            : info.param.step == SidewaysStep::Trough ? "Trough"
                                                      : "Wheel") +
           (info.param.points != 9 ? "_" + std::to_string(info.param.points) + "pt" : std::string());
}

// Every channel fitted, two with a second range: the instrument panel's
// grids fill their rows.
void readSevenChannels(clsInstrument &in, const OaDate &now)
{
    in.setCommFlags(kFlagTrue);
    in.setCalLimit(30);
    in.setBumpFunction(1);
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

class ScrolledHeadings : public ::testing::TestWithParam<HeadingsCase> {
protected:
    // One step of the operator's sideways scroll of the grid.
    void step(VsGrid &grid, bool towardsEnd) const
    {
        switch (GetParam().step) {
        case SidewaysStep::Arrow:
            sidewaysarrow::clickArrow(*grid.horizontalScrollBar(), towardsEnd);
            break;
        case SidewaysStep::Trough:
            sidewaysarrow::clickTrough(*grid.horizontalScrollBar(), towardsEnd);
            break;
        case SidewaysStep::Wheel:
            sidewaysarrow::wheelSideways(*grid.viewport(), towardsEnd);
            break;
        }
    }

    // The grid stepped to the end of its sideways bar and back; after each
    // step each grid of `shown` (the stepped one and those that follow it)
    // must be in the window as a fresh paint shows it.
    void walk(const QString &view, VsGrid &grid, std::vector<VsGrid *> shown = {})
    {
        SCOPED_TRACE(view.toStdString());
        ASSERT_TRUE(grid.isVisible()) << view.toStdString();
        QScrollBar *bar = grid.horizontalScrollBar();
        if (bar->maximum() == 0) {
            int last = grid.Cols() - 1;
            while (last > 0 && grid.isColumnHidden(last))
                --last;
            grid.setColumnWidth(last, grid.viewport()->width());
            QApplication::processEvents();
        }
        ASSERT_GT(bar->maximum(), 0) << view.toStdString() << ": the grid does not scroll sideways";
        shown.insert(shown.begin(), &grid);
        int moved = 0;
        for (const bool towardsEnd : {true, false}) {
            for (int guard = 0; guard < 200; ++guard) {
                const int before = bar->value();
                if (before == (towardsEnd ? bar->maximum() : bar->minimum()))
                    break;
                step(grid, towardsEnd);
                if (bar->value() == before)
                    break;
                ++moved;
                QApplication::processEvents(); // what the step set off (a follower's scroll)
                for (VsGrid *g : shown)
                    if (g->isVisible())
                        if (const QString held = windowfit::heldAsPainted(*g); !held.isEmpty())
                            problems << view +
                                            QStringLiteral(" at %1 (%2): ")
                                                .arg(bar->value())
                                                .arg(towardsEnd ? QStringLiteral("right")
                                                                : QStringLiteral("left")) +
                                            held;
            }
            if (towardsEnd)
                shoot(*grid.window(), view);
        }
        EXPECT_GT(moved, 0) << view.toStdString();
        steps += moved;
        ++views;
    }

    // With MORVEX_SHOTS set to a folder: what the window shows (its backing
    // store) with the grid at the end of its bar, saved there.
    void shoot(QWidget &window, const QString &view) const
    {
        const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        QString name = QStringLiteral("headings-%1-%2")
                           .arg(QString::fromStdString(
                                    headingsCaseName(::testing::TestParamInfo<HeadingsCase>(GetParam(), 0))),
                                view);
        name.replace(QLatin1Char(' '), QLatin1Char('-'));
        window.screen()
            ->grabWindow(window.winId())
            .save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    QStringList problems;
    int steps = 0, views = 0;
};

MORVEX_LOCALE_RUNS(ScrolledHeadings, Japanese);

TEST_P(ScrolledHeadings, EveryGridShowsAFreshPaintAfterEachSidewaysStep)
{
    const bool japanese = GetParam().language == HeadingsLanguage::Japanese;
    mainwindowtest::WindowScope scope{GetParam().language};
    const LocaleScope locale{japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                      : QLocale(QLocale::English, QLocale::UnitedStates)};
    const mainwindowtest::AnsweredBoxes boxes;
    if (GetParam().points != 9) {
        ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, GetParam().points));
    }

    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), GetParam().points);
    ASSERT_TRUE(
        storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), storeimage::image({})));
    ASSERT_TRUE(storeimage::storeImage(scope.dir.filePath(QStringLiteral("SIXGAS.DAT")), sixgas::image()));
    m.show();
    m.resize(1024, 600);
    QApplication::processEvents();
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();

    // The data view: an interval trend's table and the alarm trend of six
    // gases, each with its summary shown and hidden.
    BrowsePanel &browse = *m.browsePanel();
    for (const QChar letter : {u'I', u'A'}) {
        mainwindowtest::openFirstLogOf(m, letter);
        if (!browse.optBrowse[0]->isChecked())
            browse.optBrowse[0]->click(); // Table
        QApplication::processEvents();
        const QString kind = letter == u'I' ? QStringLiteral("interval") : QStringLiteral("alarm");
        for (int pass = 0; pass < 2; ++pass) {
            const bool summary = browse.vfgSummary->isVisible();
            walk(QStringLiteral("data view %1 table, summary %2").arg(kind, summary ? "shown" : "hidden"),
                 *browse.vfgBrowse, {browse.vfgSummary});
            browse.cmdBrowse[3]->click(); // Summary
            QApplication::processEvents();
        }
    }

    // The trend search window's table under its summary.
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        QList<DbRow> rows;
        ASSERT_TRUE(db.select(QStringLiteral("SELECT SeqNo, Model FROM Log_head WHERE Types = 2 AND "
                                             "SerialNo = 'SN-SIXGAS' ORDER BY SeqNo"),
                              {}, rows));
        ASSERT_FALSE(rows.isEmpty());
        TrendSearchRequest request;
        request.seqNo = rows[0].value(QStringLiteral("SeqNo")).toLongLong();
        request.modelName = rows[0].value(QStringLiteral("Model")).toString();
        request.seriesChecked = {true, true, true, true, true, true, true, true};
        request.tableChosen = true;
        request.graphChosen = false;
        TrendSearchKeep keep;
        frmIntermittence w(keep, &m);
        w.setModelName(request.modelName);
        w.setUnitIR(-10131);
        w.setUnitCAT(-10132);
        w.Form_Load(request, m.frameGeometry().size());
        w.show();
        w.resize(m.size());
        QApplication::processEvents();
        ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
        if (!w.vfgSummary->isVisible())
            w.cmdBrowse[3]->click(); // Summary
        QApplication::processEvents();
        walk(QStringLiteral("trend search table"), *w.vfgBrowse, {w.vfgSummary});
    }

    // The instrument panel's grids with an instrument of seven channels.
    m.SelectMenuPanel(mainwindowtest::kMenuInstrument);
    readSevenChannels(m.CurrentInstrument(), OaDate::now());
    InstrumentPanel &inst = *m.instrumentPanel();
    InstrumentPanelFill::Fill(
        inst, {m.CurrentInstrument(), InstrumentDefaults(), uclZnif::StatusIdle, OaDate::now(), 7});
    const TwipScale s(&inst);
    inst.Layout(s, {0, 0, s.twips(inst.width()), s.twips(inst.height())});
    QApplication::processEvents();
    for (VsGrid *grid : {inst.vfgInst, inst.vfgBump, inst.vfgInstSensor})
        walk(QStringLiteral("instrument panel ") + grid->objectName(), *grid);

    // Both history boards.
    m.SelectMenuPanel(mainwindowtest::kMenuHistory);
    QApplication::processEvents();
    HistoryPanel &history = *m.historyPanel();
    for (VsGrid *board : {history.vfgHistory, history.vfgBumpHistory})
        if (board->isVisible())
            walk(QStringLiteral("history board ") + board->objectName(), *board);

    // The time panel of the first serial number.
    m.SelectMenuPanel(6);
    QApplication::processEvents();
    walk(QStringLiteral("time panel"), *m.timePanel()->vfgTimeSummary);
    m.Unload();

    EXPECT_GE(views, 11);
    EXPECT_GE(steps, 2 * views);
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " of " << steps << " steps differ:\n"
                                    << problems.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(StepsAndLanguages, ScrolledHeadings,
                         ::testing::Values(HeadingsCase{HeadingsLanguage::English, SidewaysStep::Arrow},
                                           HeadingsCase{HeadingsLanguage::English, SidewaysStep::Trough},
                                           HeadingsCase{HeadingsLanguage::English, SidewaysStep::Wheel},
                                           HeadingsCase{HeadingsLanguage::Japanese, SidewaysStep::Arrow},
                                           HeadingsCase{HeadingsLanguage::Japanese, SidewaysStep::Trough},
                                           HeadingsCase{HeadingsLanguage::Japanese, SidewaysStep::Wheel},
                                           HeadingsCase{HeadingsLanguage::English, SidewaysStep::Arrow, 12},
                                           HeadingsCase{HeadingsLanguage::Japanese, SidewaysStep::Arrow, 12}),
                         headingsCaseName);

} // namespace
