// The main window's layout arithmetic, checked against the figures the layout
// rules give (twips), without any window.
#include "ui/shell/modLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

using namespace modLayout;

namespace {
int widthOf(const ColumnWidths &w, int col)
{
    for (const auto &cw : w)
        if (cw.first == col)
            return cw.second;
    return -1; // not set
}
std::vector<int> cols(const ColumnWidths &w)
{
    std::vector<int> c;
    for (const auto &cw : w)
        c.push_back(cw.first);
    return c;
}
} // namespace

TEST(Layout, MinimumWindowSize)
{
    struct Case {
        double w, h, ew, eh;
    } cases[] = {
        {9000, 6000, 11640, 8250},  {9000, 9000, 11640, 9000},    {12000, 7000, 12000, 8250},
        {11640, 8250, 11640, 8250}, {20000, 15000, 20000, 15000},
    };
    for (const auto &c : cases) {
        const OuterSize s = EnforceMinimum(c.w, c.h);
        EXPECT_EQ(s.width, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.eh) << c.w << "x" << c.h;
    }
}

TEST(Layout, PanelFrameAndMenuColumn)
{
    const Frame f = PanelFrame(12000, 9000);
    EXPECT_DOUBLE_EQ(f.menuWidth, 1440);
    EXPECT_EQ(f.panel, (TwipRect{0, 120, 12000 - 1440 - 240, 9000 - 180}));

    const auto b = MenuButtons(12000, 9000);
    EXPECT_DOUBLE_EQ(b[0].left, 12000 - 1440 - 120); // 120 right of the panels
    EXPECT_DOUBLE_EQ(b[0].right(), 12000 - 120);
    EXPECT_DOUBLE_EQ(b[0].top, 180);
    EXPECT_DOUBLE_EQ(b[0].height, (9000 - 1020) / 7.0);
    for (int k = 1; k < 7; ++k) {
        EXPECT_DOUBLE_EQ(b[k].top, b[k - 1].bottom() + 120);
        EXPECT_DOUBLE_EQ(b[k].left, b[0].left);
        EXPECT_DOUBLE_EQ(b[k].width, b[0].width);
    }
    // With all seven shown the last one ends 120 above the inner bottom, as
    // the column keeps 120 from the right edge: never cut off.
    EXPECT_NEAR(b[6].bottom(), 9000 - 120, 1e-9);
    EXPECT_NEAR(9000 - b[5].bottom(), b[0].height + 120 + 120, 1e-9);
}

TEST(Layout, LastMenuButtonFitsTheInnerAreaAtEverySize)
{
    // Inner sizes of the minimum window and of 1000 x 800 pixels (frames of
    // a few pixels), and larger ones, in twips.
    const double sizes[][2] = {{11640, 8250}, {11280, 7560}, {15000, 11520}, {14700, 11100}, {28800, 16200}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(s[1]);
        const auto b = MenuButtons(s[0], s[1]);
        EXPECT_LE(b[6].bottom(), s[1] - 120 + 1e-6);
        EXPECT_GT(b[6].height, 0);
    }
}

TEST(Layout, DownloadPanel)
{
    const double W = 10000, H = 8000;
    const DownloadLayout d = LayoutDownload(W, H);
    EXPECT_EQ(d.fraDown0, (TwipRect{120, 240, 6000, 612}));
    EXPECT_DOUBLE_EQ(d.lamps[1].left, 1500);
    EXPECT_DOUBLE_EQ(d.lamps[2].left, 3000);
    EXPECT_DOUBLE_EQ(d.lamps[3].left, 4500);
    EXPECT_DOUBLE_EQ(d.lampLabels[0].left, 120 + 200 + 60);
    EXPECT_DOUBLE_EQ(d.lampLabels[3].left, 4500 + 200 + 60);
    EXPECT_DOUBLE_EQ(d.lblTitle0.top, 852 + 60);
    EXPECT_EQ(d.rtbLog, (TwipRect{120, 912 + 225 + 120, 6000, 4400}));
    EXPECT_DOUBLE_EQ(d.fraDown3.top, d.rtbLog.bottom() + 120);
    EXPECT_DOUBLE_EQ(d.fraDown3.height, H - d.rtbLog.bottom() - 240);
    EXPECT_EQ(d.fraDown1, (TwipRect{6180, 240, 3760, 1095}));
    EXPECT_DOUBLE_EQ(d.chkAutoLoad0.height, 219);
    EXPECT_DOUBLE_EQ(d.chkAutoLoad1.top, 240 + 219 + 60);
    // One pitch under the second box (the design's 720 would overlap it by 18 twips).
    EXPECT_EQ(d.chkAutoLoad2, (TwipRect{120, 798, 3375, 219}));
    EXPECT_DOUBLE_EQ(d.chkAutoLoad2.top - d.chkAutoLoad1.top, d.chkAutoLoad1.top - d.chkAutoLoad0.top);
    EXPECT_EQ(d.fraDown2, (TwipRect{6180, 1335, 3760, H - 1335 - 120}));
    // Buttons in slots of one height plus 120 from 240; nine heights and 900 fill the frame.
    const double h = (d.fraDown2.height - 900) / 9;
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(d.cmdDown[k].top, 240 + k * (h + 120), 1e-9) << k;
    EXPECT_NEAR(d.cmdInportDat.top, 240 + 7 * (h + 120), 1e-9);
    EXPECT_NEAR(9 * h + 900, d.fraDown2.height, 1e-9);
    EXPECT_DOUBLE_EQ(d.fraDown3Center.left, (6000 - 5055) / 2.0);
    EXPECT_DOUBLE_EQ(d.fraDown3Center.top, (d.fraDown3.height - 975) / 2 - 240);
}

// The automatic boxes at every font size (each growth a whole pixel up to a
// font far larger than offered): the three stand at one pitch, the third
// inside the frame when the hidden switch shows it, with the margin the
// design's font leaves under it; without it the frame holds the two.
TEST(Layout, AutomaticBoxesAtOnePitchAtAnyFont)
{
    for (double g = 0; g <= 450; g += 15) {
        for (bool shown : {false, true}) {
            DownloadSizes ds;
            ds.captionGrowth = g;
            ds.chkAutoLoad2Shown = shown;
            const DownloadLayout d = LayoutDownload(10000, 8000, ds);
            const std::string what = std::to_string(g) + (shown ? " shown" : " hidden");
            const double pitch = d.chkAutoLoad1.top - d.chkAutoLoad0.top;
            EXPECT_DOUBLE_EQ(d.chkAutoLoad2.top - d.chkAutoLoad1.top, pitch) << what;
            EXPECT_DOUBLE_EQ(d.chkAutoLoad2.height, d.chkAutoLoad1.height) << what;
            EXPECT_GE(pitch, d.chkAutoLoad0.height + 60) << what;
            EXPECT_LE(d.chkAutoLoad1.bottom(), d.fraDown1.height) << what;
            if (shown) {
                EXPECT_DOUBLE_EQ(d.fraDown1.height - d.chkAutoLoad2.bottom(), 1095 - (240 + 3 * 219 + 2 * 60))
                    << what;
            }
            EXPECT_DOUBLE_EQ(d.fraDown2.top, d.fraDown1.bottom()) << what;
        }
    }
}

// Identity labels that fit the design's centre frame leave the frame its
// quarter of the panel, however close its margins; a wider label widens the
// centre and the frame, and the grids give up the width.
TEST(Layout, InstrumentsFrameGrowsOnlyForALabelThatDoesNotFit)
{
    constexpr double W = 10004, H = 8000;
    struct Case {
        double need, frame, centre;
    };
    for (const Case &c : {Case{0, 2501, 2415}, Case{2355, 2501, 2415}, Case{2415, 2501, 2415},
                          Case{2416, 2416 + 240, 2416}, Case{2600, 2840, 2600}}) {
        InstrumentsSizes is;
        is.labelNeed = c.need;
        const InstrumentsLayout l = LayoutInstruments(W, H, 1, is);
        EXPECT_DOUBLE_EQ(l.fraInst.width, c.frame) << c.need;
        EXPECT_DOUBLE_EQ(l.fraInstCenter.width, c.centre) << c.need;
        EXPECT_DOUBLE_EQ(l.fraInstCenter.left, (c.frame - c.centre) / 2) << c.need;
        EXPECT_DOUBLE_EQ(l.vfgInst.left, 120 + c.frame + 120) << c.need;
        EXPECT_DOUBLE_EQ(l.vfgInst.right(), W - 120) << c.need;
    }
}

TEST(Layout, InstrumentsPanelByBumpFunction)
{
    const double W = 10000, H = 8000;
    const InstrumentsLayout on = LayoutInstruments(W, H, 1);
    EXPECT_EQ(on.fraInst, (TwipRect{120, 240, 2500, 5600}));
    ASSERT_TRUE(on.bumpShown && on.vfgBump);
    EXPECT_EQ(on.vfgInst, (TwipRect{2740, 360, 7140, 2680}));
    EXPECT_EQ(*on.vfgBump, (TwipRect{2740, 3160, 7140, 2680}));
    EXPECT_DOUBLE_EQ(on.vfgBump->bottom(), on.fraInst.bottom()); // level with the frame
    EXPECT_EQ(on.vfgInstSensor, (TwipRect{120, 5960, 9760, H - 5840 - 360}));

    const InstrumentsLayout off = LayoutInstruments(W, H, 0);
    EXPECT_FALSE(off.bumpShown);
    EXPECT_FALSE(off.vfgBump);
    EXPECT_EQ(off.vfgInst, (TwipRect{2740, 360, 7140, 5480}));
    EXPECT_DOUBLE_EQ(off.vfgInst.bottom(), off.fraInst.bottom());
}

TEST(Layout, InstColumnWidthsByCountAndLanguage)
{
    struct Case {
        int cols;
        const char *lang;
        std::vector<double> inst, bump;
    } cases[] = {
        {5, "EN", {0.19, 0.25, 0.12, 0.12}, {0.19, 0.25, 0.12}},
        {5, "JP", {0.19, 0.25, 0.12, 0.12}, {0.19, 0.25, 0.12}},
        {6, "EN", {0.19, 0.25, 0.12, 0.12, 0.12}, {0.19, 0.25, 0.18, 0.18}},
        {6, "JP", {0.19, 0.25, 0.12, 0.12, 0.12}, {0.19, 0.25, 0.18, 0.18}},
        {7, "EN", {0.19, 0.05, 0.25, 0.12, 0.12, 0.12}, {0.19, 0.05, 0.25, 0.12, 0.12}},
        {7, "JP", {0.19, 0.05, 0.25, 0.12, 0.12, 0.12}, {0.19, 0.05, 0.25, 0.18, 0.18}},
        {4, "EN", {}, {}},
        {8, "JP", {}, {}},
        {7, "FR", {}, {}},
    };
    for (const auto &c : cases) {
        const InstColumns w = InstColumnWidths(c.cols, QString::fromLatin1(c.lang), 10000, 8000);
        ASSERT_EQ(w.inst.size(), c.inst.size()) << c.cols << c.lang;
        ASSERT_EQ(w.bump.size(), c.bump.size()) << c.cols << c.lang;
        for (size_t i = 0; i < c.inst.size(); ++i)
            EXPECT_EQ(w.inst[i], (std::pair<int, int>(int(i), RoundTwips(c.inst[i] * 10000))));
        for (size_t i = 0; i < c.bump.size(); ++i)
            EXPECT_EQ(w.bump[i], (std::pair<int, int>(int(i), RoundTwips(c.bump[i] * 8000))));
    }
    // Sensor grid: a quarter for column 0, the rest shared, then the last is 100.
    const ColumnWidths s = SensorColumnWidths(5, 9000);
    EXPECT_EQ(s, (ColumnWidths{{0, 2250}, {1, 1688}, {2, 1688}, {3, 1688}, {4, 100}}));
}

TEST(Layout, RoundsHalvesToEven)
{
    EXPECT_EQ(RoundTwips(1687.5), 1688);
    EXPECT_EQ(RoundTwips(1686.5), 1686);
    EXPECT_EQ(RoundTwips(2.4999), 2);
}

TEST(Layout, LogPanel)
{
    const double W = 10000, H = 8000;
    const LogLayout l = LayoutLog(W, H);
    EXPECT_EQ(l.tvwLog, (TwipRect{120, 240, 3500, 6000}));
    EXPECT_EQ(l.fraLog, (TwipRect{120, 6240, 3500, 8000 - 6240 - 120}));
    EXPECT_EQ(l.lvwLog, (TwipRect{3740, 240, 10000 - 3620 - 240, 3360}));
    EXPECT_EQ(l.vfgLog, (TwipRect{3740, 3720, 6140, 3360}));
    EXPECT_DOUBLE_EQ(l.cmdDetail.left, 3620 + 180 + 0.48 * 6140 / 2);
    EXPECT_DOUBLE_EQ(l.cmdDetail.top, 7080 + 240);
    EXPECT_DOUBLE_EQ(l.cmdDetail.height, 0.16 * H - 840); // the smallest height of these panels
    EXPECT_DOUBLE_EQ(l.chkRawData.left, l.cmdDetail.right() + 100);
}

TEST(Layout, LogColumnWidths)
{
    const double g = 10000;
    struct Case {
        int n;
        const char *lang;
        ColumnWidths expect;
    } cases[] = {
        {0, "EN", {}},
        {1, "EN", {}},
        {2, "JP", {{0, 3000}}},
        {3, "EN", {{0, 3000}, {1, 3500}}},
        {4, "EN", {{0, 3000}, {1, 2333}, {2, 2333}}},
        {5, "EN", {{0, 2500}, {1, 1750}, {2, 1750}, {3, 1750}}},
        {5, "JP", {{0, 2000}, {1, 2000}, {2, 2000}, {3, 2000}}},
        {5, "XX", {{0, 2000}, {1, 2000}, {2, 2000}, {3, 2000}}},
        {7, "EN", {{0, 2000}, {1, 2000}, {2, 2000}, {3, 2000}, {4, 2000}, {5, 2000}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogColumnWidths(c.n, QString::fromLatin1(c.lang), g), c.expect) << c.n << c.lang;
}

// The figures the browse layout gives with the form's sizes.
TEST(Layout, BrowsePanelFigures)
{
    BrowseInputs in;
    in.W = 10000;
    in.H = 8000;
    in.view = BrowseView::Table;
    in.types = 2;
    BrowseLayout l = LayoutBrowse(in);
    EXPECT_DOUBLE_EQ(l.optTable.left, 120);
    EXPECT_DOUBLE_EQ(l.optGraph.left, 1095);
    EXPECT_DOUBLE_EQ(l.chkEvent.left, 2070);
    EXPECT_DOUBLE_EQ(l.chkOutline.left, 3405);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.top, 612);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.height, in.H - 1317);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.bottom(), in.H - 705);
    ASSERT_TRUE(l.qtzGraph);
    EXPECT_DOUBLE_EQ(l.qtzGraph->height, in.H - 1692);
    EXPECT_DOUBLE_EQ(l.qtzGraph->bottom(), in.H - 1080);
    EXPECT_DOUBLE_EQ(l.chkBrowse[0].top, in.H - 960);
    EXPECT_DOUBLE_EQ(l.chkBrowse[3].left, 10000 / 7.0 * 3.5);
    EXPECT_DOUBLE_EQ(l.lblTitle1.top, in.H - 708);
    EXPECT_DOUBLE_EQ(l.fraAlarmCat.left, 120);
    EXPECT_DOUBLE_EQ(l.fraAlarmCat.bottom(), in.H - 123); // overlaps the table by 3
    EXPECT_DOUBLE_EQ(l.chkBrowse[6].left, in.W * 2 / 7);
    EXPECT_DOUBLE_EQ(l.fraIr.left, in.W * 5 / 7);
    EXPECT_DOUBLE_EQ(l.fraIr.height, 585);
    const double w = 0.12 * (in.W - 240);
    EXPECT_NEAR(l.cmdBrowse[4].left, in.W - 120 - w, 1e-9);
    EXPECT_NEAR(l.cmdBrowse[3].left, in.W - 360 - 2 * w, 1e-9);
    EXPECT_NEAR(l.cmdBrowse[2].left, in.W - 360 - 3 * w, 1e-9);
    EXPECT_NEAR(l.cmdBrowse[0].left, in.W - 360 - 4 * w, 1e-9);
    EXPECT_DOUBLE_EQ(l.cmdBrowse[0].height, 252);

    in.summaryShown = true;
    l = LayoutBrowse(in);
    ASSERT_TRUE(l.vfgSummary);
    EXPECT_DOUBLE_EQ(l.vfgSummary->height, 0.3 * in.H);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.top, 0.3 * in.H + 732);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.height, 0.7 * in.H - 1437);
    EXPECT_FALSE(l.qtzGraph); // hidden graph under a summary is not moved
    // The rows stand where a graph placed now would put them: the same rows
    // as without the summary, the CAT frame under the table.
    EXPECT_DOUBLE_EQ(l.chkBrowse[0].top, in.H - 960);
    EXPECT_DOUBLE_EQ(l.fraAlarmCat.top, in.H - 708);

    in.view = BrowseView::Graph;
    l = LayoutBrowse(in);
    ASSERT_TRUE(l.qtzGraph);
    EXPECT_DOUBLE_EQ(l.qtzGraph->height, 0.7 * in.H - 1812);

    in.view = BrowseView::Neither;
    l = LayoutBrowse(in);
    EXPECT_DOUBLE_EQ(l.vfgSummary->height, 0.8 * in.H);
    EXPECT_FALSE(l.qtzGraph);
}

// With the summary shown and the graph hidden, the table's CAT frame of an
// alarm trend never lies over the summary or the table, whatever size the
// window has now: the first start's, a maximised one, one just enlarged.
// (The form's sizes let it reach 3 twips into the table's bottom border.)
TEST(Layout, BrowseAlarmCatFrameNeverOverData)
{
    struct Case {
        double W, H;
        BrowseView view;
        double catHeight;
    } cases[] = {
        {9000, 7400, BrowseView::Table, 585},   {10600, 8600, BrowseView::Table, 585},
        {20000, 14000, BrowseView::Table, 585}, {20000, 14000, BrowseView::Table, 705},
        {9000, 7400, BrowseView::Neither, 585}, {20000, 14000, BrowseView::Neither, 705},
    };
    for (const auto &c : cases) {
        BrowseInputs in;
        in.W = c.W;
        in.H = c.H;
        in.view = c.view;
        in.types = 2;
        in.summaryShown = true;
        in.fraAlarmCatHeight = c.catHeight;
        const BrowseLayout l = LayoutBrowse(in);
        const std::string at = std::to_string(int(c.W)) + "x" + std::to_string(int(c.H)) + " " +
                               (c.view == BrowseView::Table ? "table" : "summary only");
        ASSERT_TRUE(l.fraAlarmCatShown) << at;
        ASSERT_TRUE(l.vfgSummary) << at;
        EXPECT_GE(l.fraAlarmCat.top, l.vfgSummary->bottom()) << at;
        if (l.vfgBrowseShown) {
            EXPECT_GE(l.fraAlarmCat.top, l.vfgBrowse.bottom() - 3) << at;
        }
        EXPECT_LE(l.fraAlarmCat.bottom(), c.H) << at;
        EXPECT_FALSE(l.qtzGraph) << at;
    }
}

// A larger font: the top row stands below the panel's caption and grows;
// a control widens to its caption and those after it move; when the row's
// last caption reaches the commands they take a row of their own and the
// table starts below them.
TEST(Layout, BrowseTopRowGrowsWithItsCaptions)
{
    BrowseInputs in;
    in.W = 10005;
    in.H = 8000;
    in.view = BrowseView::Table;
    in.captionGrowth = 75;
    in.optNeed = {700, 1000};
    in.chkEventNeed = 1300;
    in.chkOutlineNeed = 1200;
    BrowseLayout l = LayoutBrowse(in);
    EXPECT_EQ(l.optTable, (TwipRect{120, 315, 855, 327}));
    EXPECT_EQ(l.optGraph, (TwipRect{1095, 315, 1000, 327}));
    // "Graph" needs 1000 of its 855: Event Only moves to 60 after it
    // (1095 + 1060), not to 120 after its widened box; Event Only's 1300
    // reaches closer than 60 to Condensed's design place.
    EXPECT_DOUBLE_EQ(l.chkEvent.left, 2155);
    EXPECT_DOUBLE_EQ(l.chkEvent.width, 1300);
    EXPECT_DOUBLE_EQ(l.chkOutline.left, 2155 + 1300 + 60);
    EXPECT_FALSE(l.commandRowOwn);
    EXPECT_DOUBLE_EQ(l.cmdBrowse[0].top, 315);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.top, 315 + 327 + 120);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.bottom(), in.H - 120 - 585); // the design's bottom

    in.chkOutlineNeed = 1500; // "Condensed" would run under Print
    in.cmdNeed = {0, 0, 1500, 0, 0};
    l = LayoutBrowse(in);
    EXPECT_TRUE(l.commandRowOwn);
    EXPECT_DOUBLE_EQ(l.cmdBrowse[0].top, l.optTable.bottom() + 60);
    EXPECT_DOUBLE_EQ(l.cmdBrowse[2].width, 1500);
    EXPECT_DOUBLE_EQ(l.cmdBrowse[2].right(), l.cmdBrowse[3].left);
    EXPECT_DOUBLE_EQ(l.cmdBrowse[4].right(), in.W - 120);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.top, l.cmdBrowse[0].bottom() + 120);
    EXPECT_DOUBLE_EQ(l.vfgBrowse.bottom(), in.H - 120 - 585);
    in.view = BrowseView::Graph; // the boxes hide: the commands stay in the row
    EXPECT_FALSE(LayoutBrowse(in).commandRowOwn);
}

// The design font: the commands keep the row while the last caption ends
// before Print, however close (the design's row has no gap to keep there),
// and take their own row only once it reaches Print.
TEST(Layout, BrowseCommandsKeepTheRowWhileTheCaptionClearsPrint)
{
    BrowseInputs in;
    in.W = 10005;
    in.H = 8000;
    in.view = BrowseView::Table;
    // "Event Only" a little wider than its box, as at 9 pt: it reaches into
    // the gap, not to Condensed, which keeps its place.
    in.chkEventNeed = 1245;
    const double print = LayoutBrowse(in).cmdBrowse[0].left;
    ASSERT_DOUBLE_EQ(print, in.W - 360 - 4 * 0.12 * (in.W - 240));
    const double outline = LayoutBrowse(in).chkOutline.left;
    ASSERT_DOUBLE_EQ(outline, 3405);
    for (const auto &[clear, own] : {std::pair{45.0, false}, std::pair{1.0, false}, std::pair{0.0, false},
                                     std::pair{-1.0, true}, std::pair{-45.0, true}}) {
        in.chkOutlineNeed = print - clear - outline;
        const BrowseLayout l = LayoutBrowse(in);
        EXPECT_EQ(l.commandRowOwn, own) << clear;
        if (!own) {
            // The Part's figures: the commands at 240, the table from 612.
            EXPECT_DOUBLE_EQ(l.cmdBrowse[0].top, 240) << clear;
            EXPECT_DOUBLE_EQ(l.vfgBrowse.top, 612) << clear;
            EXPECT_DOUBLE_EQ(l.vfgBrowse.height, in.H - 1317) << clear;
        }
    }
}

TEST(Layout, BrowseVisibilityMatrix)
{
    using V = BrowseView;
    struct Case {
        V view;
        int types;
        bool browse, graph, alarmCat;
        std::optional<bool> chk;
        bool zoom, eventOutline;
    } cases[] = {
        {V::Table, 1, true, false, false, false, false, true},
        {V::Table, 2, true, false, true, false, false, true},
        {V::Graph, 2, false, true, false, std::nullopt, true, false},
        {V::Neither, 9, false, false, false, false, false, false},
        {V::Neither, 2, false, false, true, false, false, false},
    };
    for (const auto &c : cases) {
        BrowseInputs in;
        in.W = 10000;
        in.H = 8000;
        in.view = c.view;
        in.types = c.types;
        in.fraUnitTag = QStringLiteral("true");
        in.fraIrTag = QStringLiteral("False");
        const BrowseLayout l = LayoutBrowse(in);
        EXPECT_EQ(l.vfgBrowseShown, c.browse);
        EXPECT_EQ(l.qtzGraphShown, c.graph);
        EXPECT_EQ(l.fraAlarmCatShown, c.alarmCat);
        EXPECT_EQ(l.chkBrowseShown, c.chk);
        EXPECT_EQ(l.zoomShown, c.zoom);
        EXPECT_EQ(l.chkEventShown, c.eventOutline);
        EXPECT_EQ(l.chkOutlineShown, c.eventOutline);
        if (c.view == V::Graph) {
            EXPECT_EQ(l.fraUnitShown, std::optional<bool>(true));
            EXPECT_EQ(l.fraIrShown, std::optional<bool>(false));
        } else {
            EXPECT_EQ(l.fraUnitShown, std::optional<bool>(false));
            EXPECT_EQ(l.fraIrShown, std::optional<bool>(false));
        }
    }
    // Graph view with a tag that is neither word: visibility left alone.
    BrowseInputs in;
    in.W = 10000;
    in.H = 8000;
    in.view = V::Graph;
    in.fraUnitTag = QString();
    in.fraIrTag = QStringLiteral("maybe");
    const BrowseLayout l = LayoutBrowse(in);
    EXPECT_FALSE(l.fraUnitShown);
    EXPECT_FALSE(l.fraIrShown);
}

TEST(Layout, BrowseColumnWidthsAndSummary)
{
    const double g = 9760;
    struct Case {
        int cols;
        std::vector<int> setCols;
        int divisor;
    } cases[] = {
        {1, {}, 1},
        {2, {0}, 1},
        {3, {0, 1}, 1},
        {4, {0, 1, 2}, 1},
        {5, {0, 1, 2, 3}, 1},
        {6, {0, 1, 2, 3, 4}, 1},
        {7, {0, 1, 2, 3, 4, 5}, 1},
        {8, {0, 1, 2, 3, 4, 5, 6, 7}, 1},
        {9, {0, 1, 2, 3, 4, 5, 6, 7}, 7},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 6},
        {11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {12, {}, 1},
    };
    for (const auto &c : cases) {
        const auto [w, n] = BrowseColumnWidths(c.cols, g);
        EXPECT_EQ(cols(w), c.setCols) << c.cols;
        EXPECT_EQ(n, c.divisor) << c.cols;
    }
    auto sum = [](const ColumnWidths &w) {
        double s = 0;
        for (const auto &cw : w)
            s += cw.second;
        return s;
    };
    EXPECT_NEAR(sum(BrowseColumnWidths(11, 10000).first) / 10000, 0.05 + 0.16 + 9 * 0.79 / 6, 1e-3);
    EXPECT_NEAR(sum(BrowseColumnWidths(10, 10000).first) / 10000, 1.132, 1e-3);
    EXPECT_EQ(widthOf(BrowseColumnWidths(10, 10000).first, 2), RoundTwips(7900.0 / 6));

    // Summary: column 0 as wide as the table's columns 0 and 1, further columns
    // 0.79 of its width over n; also in the Graph view, where the table is hidden.
    BrowseInputs in;
    in.W = 10000;
    in.H = 8000;
    in.view = BrowseView::Graph;
    in.summaryShown = true;
    in.browseCols = 10;
    in.summaryCols = 4;
    BrowseLayout l = LayoutBrowse(in);
    const int c0 = widthOf(l.browseColumns, 0), c1 = widthOf(l.browseColumns, 1);
    EXPECT_EQ(widthOf(l.summaryColumns, 0), c0 + c1);
    EXPECT_EQ(widthOf(l.summaryColumns, 3), RoundTwips(9760 * 0.79 / 6));
    EXPECT_EQ(widthOf(l.summaryColumns, 2), widthOf(l.browseColumns, 2)); // lined up

    // Two table columns: column 1 keeps its width, which the summary then sums.
    in.browseCols = 2;
    in.browseWidths = {500, 1234};
    l = LayoutBrowse(in);
    EXPECT_EQ(widthOf(l.summaryColumns, 0), RoundTwips(0.29 * 9760) + 1234);
    // No table widths set: further summary columns get 0.79 each.
    in.browseCols = 12;
    l = LayoutBrowse(in);
    EXPECT_EQ(widthOf(l.summaryColumns, 1), RoundTwips(9760 * 0.79));
}

TEST(Layout, HistoryPanel)
{
    const double W = 10000, H = 8000;
    const HistoryLayout l = LayoutHistory(W, H, 0, 120);
    EXPECT_EQ(l.fraMenu41, (TwipRect{0, 120, W, 4000}));
    EXPECT_EQ(l.fraMenu42, (TwipRect{0, 4120, W, 4000}));
    EXPECT_DOUBLE_EQ(l.optHistory[1].left, 60 + 2500 + 120);
    EXPECT_DOUBLE_EQ(l.optHistory[2].left, 60 + 2 * 2620);
    EXPECT_EQ(l.vfgHistory, (TwipRect{60, 552, 9880, 4000 - 240 - 252 - 120}));
    EXPECT_DOUBLE_EQ(l.cmdLastCal.right(), l.vfgHistory.right()); // flush with the grid
    EXPECT_DOUBLE_EQ(l.cmdLastBump.width, 0.142 * 9880);
    // Columns: 0.06, then 0.94 / (n - 1) up to the second-last; the last keeps its width.
    EXPECT_EQ(HistoryColumnWidths(5, 10000), (ColumnWidths{{0, 600}, {1, 2350}, {2, 2350}, {3, 2350}}));
    EXPECT_EQ(HistoryColumnWidths(2, 10000), (ColumnWidths{{0, 600}}));
}

TEST(Layout, OptionPanel)
{
    const double W = 10000, H = 8000;
    const OptionLayout s = LayoutOption(W, H, true);
    EXPECT_EQ(s.fraOption0, (TwipRect{120, 240, 3000, 5600}));
    EXPECT_EQ(s.fraOption1, (TwipRect{3240, 240, 10000 - 120 - 3000 - 360, 5600 - 495 - 120}));
    EXPECT_DOUBLE_EQ(s.cmdOption[0].top, s.fraOption1.bottom() + 120);
    EXPECT_DOUBLE_EQ(s.cmdOption[3].left, 3240 + 3 * (6520 / 4.2 + 120));
    EXPECT_EQ(s.vfgOption, (TwipRect{120, 5960, 9760, 8000 - 240 - 5600 - 360}));

    const OptionLayout c = LayoutOption(W, H, false);
    EXPECT_EQ(c.fraOption2, (TwipRect{3240, 240, 6520, 5600}));
    EXPECT_EQ(c.vfgCal, (TwipRect{120, 240, 6280, 0.7 * 5600}));
    EXPECT_DOUBLE_EQ(c.cmdCal[1].left, 6280 - 0.666 * 6280);
    EXPECT_DOUBLE_EQ(c.cmdCal[2].left, 6280 - 0.333 * 6280 - 120);
    EXPECT_DOUBLE_EQ(c.cmdCal[0].height, 5600 - 240 - 3920 - 240);

    EXPECT_EQ(OptionColumnWidths(4, "EN", 10000), (ColumnWidths{{0, 1500}, {1, 2833}, {2, 2833}, {3, 100}}));
    EXPECT_EQ(OptionColumnWidths(4, "JP", 10000), (ColumnWidths{{0, 1300}, {1, 2900}, {2, 2900}, {3, 100}}));
    EXPECT_TRUE(OptionColumnWidths(4, "DE", 10000).empty());
    EXPECT_EQ(CalColumnWidths(1000), (ColumnWidths{{0, 300}, {1, 100}, {2, 300}}));
}

TEST(Layout, TimePanel)
{
    const TimeLayout t = LayoutTime(10000, 8000, 0);
    EXPECT_DOUBLE_EQ(t.cmbSerial.left, 120);
    EXPECT_DOUBLE_EQ(t.cmbSerial.top, 360);
    EXPECT_EQ(t.vfgTimeSummary, (TwipRect{120, 1200, 9760, 8000 - 1320}));
}

// A kind box's caption that its column cannot hold, or a kind frame that
// runs past the panel (the first-start size): the columns narrow to their
// boxes' captions and the frame stays inside the panel, right of the serial
// number box. Where the design fits, it stays.
TEST(Layout, TimeKindFrameStaysInsideThePanel)
{
    const TimeLayout wide = LayoutTime(12000, 8000, 0, 2895, 315, {1500, 1600, 1700});
    EXPECT_EQ(wide.frame1, (TwipRect{3660, 0, 7275, 1095}));
    EXPECT_EQ(wide.columnLeft, (std::array<double, 3>{120, 2505, 4890}));

    const TimeLayout narrow = LayoutTime(10005, 8000, 0, 2895, 315, {1500, 1600, 1700});
    EXPECT_EQ(narrow.columnLeft, (std::array<double, 3>{120, 1680, 3340}));
    EXPECT_EQ(narrow.columnWidth, (std::array<double, 3>{1500, 1600, 1700}));
    EXPECT_DOUBLE_EQ(narrow.frame1.width, 3340 + 1700 + 60);
    EXPECT_DOUBLE_EQ(narrow.frame1.left, 3660);
    EXPECT_LE(narrow.frame1.right(), 10005 - 120);

    // Wider captions: the frame moves left, but never over the serial number box.
    const TimeLayout big = LayoutTime(10005, 8000, 0, 2895, 315, {2200, 2300, 2400});
    EXPECT_DOUBLE_EQ(big.frame1.left, 120 + 2895 + 120);
    const TimeLayout fits = LayoutTime(10005, 8000, 0, 2895, 315, {2000, 2000, 2000});
    EXPECT_DOUBLE_EQ(fits.frame1.right(), 10005 - 120);
}

// A larger font: each frame's content moves down by its caption's growth,
// one-line controls grow by it, and what follows moves; at growth 0 every
// figure is the design's (the tests above).
TEST(Layout, ContentMovesBelowALargerCaption)
{
    constexpr double g = 75, W = 10000, H = 8000;
    DownloadSizes ds;
    ds.captionGrowth = g;
    const DownloadLayout d = LayoutDownload(W, H, ds);
    const DownloadLayout d0 = LayoutDownload(W, H);
    EXPECT_EQ(d.fraDown0, (TwipRect{120, 240 + g, 6000, 612 + g}));
    EXPECT_DOUBLE_EQ(d.lamps[0].top, 240 + g);
    EXPECT_DOUBLE_EQ(d.lampLabels[0].height, 252 + g);
    EXPECT_DOUBLE_EQ(d.rtbLog.top, d0.rtbLog.top + 2 * g);
    EXPECT_EQ(d.chkAutoLoad0, (TwipRect{120, 240 + g, d.fraDown1.width - 240, 1095 / 5.0 + g}));
    EXPECT_DOUBLE_EQ(d.chkAutoLoad1.top, d.chkAutoLoad0.bottom() + 60);
    EXPECT_DOUBLE_EQ(d.fraDown1.height, 1095 + 3 * g);
    // The third box stays one pitch under the second; a caption that needs
    // more widens it.
    EXPECT_DOUBLE_EQ(d.chkAutoLoad2.top, d.chkAutoLoad1.bottom() + 60);
    EXPECT_DOUBLE_EQ(d.chkAutoLoad2.height, 219 + g);
    ds.chkAutoLoad2Need = 3600;
    EXPECT_DOUBLE_EQ(LayoutDownload(W, H, ds).chkAutoLoad2.width, 3600);
    ds.chkAutoLoad2Need = 0;
    EXPECT_DOUBLE_EQ(d.cmdDown[0].top, 240 + g);
    EXPECT_GE(d.fraDown3Center.top, 240 + g);
    // A lamp label's caption that reaches the next lamp's place moves it.
    ds.lampLabelNeed = {1500, 0, 0, 0};
    EXPECT_DOUBLE_EQ(LayoutDownload(W, H, ds).lamps[1].left, 120 + 200 + 60 + 1500 + 60);
    EXPECT_DOUBLE_EQ(LayoutDownload(W, H, ds).lamps[2].left, 3000);

    InstrumentsSizes is;
    is.captionGrowth = g;
    is.fraInstNeed = 4000;
    const InstrumentsLayout inst = LayoutInstruments(W, H, 1, is);
    EXPECT_EQ(inst.fraInst, (TwipRect{120, 240 + g, 4000, 5600}));
    EXPECT_DOUBLE_EQ(inst.vfgInst.left, 4240);
    EXPECT_DOUBLE_EQ(inst.vfgInst.top, 360 + g);
    EXPECT_DOUBLE_EQ(inst.vfgInst.right(), W - 120);
    ASSERT_TRUE(inst.vfgBump);
    EXPECT_DOUBLE_EQ(inst.vfgBump->top, inst.vfgInst.bottom() + 120);

    LogSizes ls;
    ls.captionGrowth = g;
    const LogLayout log = LayoutLog(W, H, ls);
    EXPECT_DOUBLE_EQ(log.tvwLog.top, 240 + g);
    EXPECT_DOUBLE_EQ(log.lvwLog.top, 240 + g);
    EXPECT_DOUBLE_EQ(log.fraLog.bottom(), H - 120);

    const HistoryLayout h = LayoutHistory(W, H, 0, 0, 252, g);
    EXPECT_EQ(h.fraMenu41, (TwipRect{0, 0, W, 4000}));
    EXPECT_DOUBLE_EQ(h.fraMenu42.bottom(), H);
    EXPECT_DOUBLE_EQ(h.optBumpHistory[0].top, 240 + g);
    EXPECT_DOUBLE_EQ(h.cmdLastCal.top, 240 + g);
    EXPECT_DOUBLE_EQ(h.vfgHistory.bottom(), 4000 - 60);

    OptionSizes os;
    os.captionGrowth = g;
    const OptionLayout o = LayoutOption(W, H, true, os);
    EXPECT_DOUBLE_EQ(o.fraOption0.top, 240 + g);
    EXPECT_DOUBLE_EQ(o.fraOption1.top, 240 + g);
    EXPECT_GE(o.fraOptionCenter1.top, 240 + g);
    EXPECT_DOUBLE_EQ(o.vfgOption.bottom(), H - 240);
}

// The status rows wider than their frame take width from the colour frame,
// never below what the colour buttons need; the colour buttons never run
// over their frame's sides.
TEST(Layout, OptionStatusFrameTakesWidthFromTheColourFrame)
{
    constexpr double W = 10005, H = 8070;
    const OptionLayout design = LayoutOption(W, H, true);
    EXPECT_DOUBLE_EQ(design.fraOption0.width, 0.3 * W);
    EXPECT_DOUBLE_EQ(design.fraOptionCenter0.width, 0.3 * W - 120); // the buttons' 3135 would not fit
    EXPECT_DOUBLE_EQ(design.fraOptionCenter0.left, 60);
    EXPECT_DOUBLE_EQ(LayoutOption(12000, H, true).fraOptionCenter0.width, 3135);

    OptionSizes s;
    s.fraOption1Need = design.fraOption1.width + 500;
    s.fraOption0Need = 1800;
    const OptionLayout wider = LayoutOption(W, H, true, s);
    EXPECT_DOUBLE_EQ(wider.fraOption1.width, design.fraOption1.width + 500);
    EXPECT_DOUBLE_EQ(wider.fraOption0.width, design.fraOption0.width - 500);
    EXPECT_DOUBLE_EQ(wider.fraOption1.right(), design.fraOption1.right());
    s.fraOption1Need = design.fraOption1.width + 5000;
    EXPECT_DOUBLE_EQ(LayoutOption(W, H, true, s).fraOption0.width, 1800);
}

// At the minimum window size (inner area less an ordinary frame) every height
// and width the panels compute stays positive.
TEST(Layout, PositiveAtMinimumSize)
{
    const double sw = MinWindowWidth - 2 * 60, sh = MinWindowHeight - 2 * 60 - 360;
    const Frame f = PanelFrame(sw, sh);
    const double W = f.panel.width, H = f.panel.height;
    std::vector<std::pair<const char *, TwipRect>> rects;
    const DownloadLayout d = LayoutDownload(W, H);
    rects.insert(rects.end(), {{"rtbLog", d.rtbLog},
                               {"fraDown3", d.fraDown3},
                               {"fraDown2", d.fraDown2},
                               {"cmdDown0", d.cmdDown[0]},
                               {"chkAutoLoad0", d.chkAutoLoad0}});
    const InstrumentsLayout i = LayoutInstruments(W, H, 1);
    rects.insert(rects.end(),
                 {{"vfgInst", i.vfgInst}, {"vfgBump", *i.vfgBump}, {"vfgInstSensor", i.vfgInstSensor}});
    const LogLayout l = LayoutLog(W, H);
    rects.insert(rects.end(), {{"fraLog", l.fraLog}, {"cmdDetail", l.cmdDetail}, {"vfgLog", l.vfgLog}});
    BrowseInputs bi;
    bi.W = W;
    bi.H = H;
    bi.summaryShown = true;
    const BrowseLayout b = LayoutBrowse(bi);
    rects.insert(rects.end(), {{"vfgSummary", *b.vfgSummary}, {"vfgBrowse", b.vfgBrowse}});
    const HistoryLayout h = LayoutHistory(W, H, 0, 120);
    rects.insert(rects.end(), {{"vfgHistory", h.vfgHistory}, {"vfgBumpHistory", h.vfgBumpHistory}});
    const OptionLayout o = LayoutOption(W, H, false);
    rects.insert(rects.end(), {{"vfgOption", o.vfgOption}, {"cmdCal0", o.cmdCal[0]}});
    const TimeLayout t = LayoutTime(W, H, 0);
    rects.push_back({"vfgTimeSummary", t.vfgTimeSummary});
    for (const auto &[name, r] : rects) {
        EXPECT_GT(r.width, 0) << name;
        EXPECT_GT(r.height, 0) << name;
    }
}

namespace {
bool overlap(const TwipRect &a, const TwipRect &b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}
} // namespace

// Graph mode at the panel width of the program's default window (the
// minimum window: the panel is about 10000 twips wide) and at a wide one:
// the series boxes, the zoom list and both range frames never cover each
// other, each box is at least as wide as its caption, and everything stays
// inside the panel and below the graph.
TEST(Layout, BrowseGraphModeNothingOverlaps)
{
    struct Case {
        double W, H;
        bool unit, ir;
        double captionNeed;    // what every box's caption needs
        double irWidth = 2775; // the IR frame grown with its captions (12 pt)
    } cases[] = {
        {10000, 6400, true, true, 900},
        {10000, 6400, true, false, 900},
        {10000, 6400, false, true, 1300},
        {10000, 6400, false, false, 900},
        {21000, 12000, true, true, 900},
        {10000, 6400, true, true, 1400},
        // Six long gas headers ("CH4(100%LEL)") do not fit in one row: they wrap.
        {10000, 6400, true, true, 1800},
        // The IR frame alone at 12 pt: the last three boxes, wide enough to
        // push it past the panel's edge, give way to the left of it.
        {10000, 6400, false, true, 1300, 3165},
        {10000, 6400, true, true, 1300, 3165},
    };
    for (const Case &c : cases) {
        BrowseInputs in;
        in.W = c.W;
        in.H = c.H;
        in.view = BrowseView::Graph;
        in.types = 1;
        in.fraUnitTag = c.unit ? QStringLiteral("True") : QStringLiteral("False");
        in.fraIrTag = c.ir ? QStringLiteral("True") : QStringLiteral("False");
        in.chkBrowseNeed.fill(c.captionNeed);
        in.fraIrWidth = c.irWidth;
        in.fraIrGrowth = c.irWidth - 2775;
        const BrowseLayout l = LayoutBrowse(in);
        const std::string what = std::to_string(c.W) + (c.unit ? " CAT" : "") + (c.ir ? " IR" : "") + " " +
                                 std::to_string(c.captionNeed) + " " + std::to_string(c.irWidth);
        std::vector<std::pair<std::string, TwipRect>> shown;
        for (int k = 0; k < 9; ++k) {
            shown.push_back({"chkBrowse" + std::to_string(k), l.chkBrowse[size_t(k)]});
            EXPECT_GE(l.chkBrowse[size_t(k)].width, c.captionNeed) << what << " box " << k;
        }
        shown.push_back({"lblTitle1", l.lblTitle1});
        shown.push_back({"cmbBrowse", l.cmbBrowse});
        if (c.unit)
            shown.push_back({"fraUnit", l.fraUnit});
        if (c.ir)
            shown.push_back({"fraIr", l.fraIr});
        ASSERT_TRUE(l.qtzGraph) << what;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i].second.top, l.qtzGraph->bottom()) << what << " " << shown[i].first;
            EXPECT_LE(shown[i].second.right(), c.W) << what << " " << shown[i].first;
            EXPECT_LE(shown[i].second.bottom(), c.H) << what << " " << shown[i].first;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i].second, shown[j].second))
                    << what << " " << shown[i].first << " covers " << shown[j].first;
        }
        // The wide window keeps the design's places; the frames get a row of
        // their own only where they do not fit beside the boxes.
        if (c.W > 20000) {
            EXPECT_FALSE(l.rangeRowOwn);
            EXPECT_DOUBLE_EQ(l.chkBrowse[6].left, c.W * 2 / 7);
            EXPECT_DOUBLE_EQ(l.fraIr.left, c.W * 5 / 7);
            EXPECT_DOUBLE_EQ(l.qtzGraph->height, c.H - 1692);
        }
    }
}

// The same on widths, captions and frames drawn at random (a fixed seed):
// panels from the first-start width to a wide one, captions narrower and
// wider than their boxes (0: as designed), the IR frame grown with its
// captions up to a third, either range frame or both.
TEST(Layout, BrowseGraphRowsApartAtAnyWidthAndCaptions)
{
    std::mt19937 random(7808);
    const auto between = [&](double low, double high) {
        return low + (high - low) * double(random() % 1001) / 1000.0;
    };
    for (int n = 0; n < 400; ++n) {
        BrowseInputs in;
        in.W = std::round(between(10000, 24000) / 15) * 15;
        in.H = std::round(between(6400, 15000) / 15) * 15;
        in.view = BrowseView::Graph;
        in.types = 1;
        const int frames = int(random() % 3); // 0 both, 1 CAT, 2 IR
        const bool unit = frames != 2, ir = frames != 1;
        in.fraUnitTag = unit ? QStringLiteral("True") : QStringLiteral("False");
        in.fraIrTag = ir ? QStringLiteral("True") : QStringLiteral("False");
        for (double &need : in.chkBrowseNeed)
            need = random() % 4 == 0 ? 0 : std::round(between(500, 1900) / 15) * 15;
        in.fraIrWidth = std::round(between(2775, 3700) / 15) * 15;
        in.fraIrGrowth = in.fraIrWidth - 2775;
        in.fraUnitWidth = std::round(between(3495, 4200) / 15) * 15;
        const BrowseLayout l = LayoutBrowse(in);
        std::string what = "W " + std::to_string(in.W) + (unit ? " CAT" : "") + (ir ? " IR " : " ") +
                           std::to_string(in.fraIrWidth) + " needs";
        for (double need : in.chkBrowseNeed)
            what += " " + std::to_string(int(need));
        std::vector<std::pair<std::string, TwipRect>> shown;
        for (int k = 0; k < 9; ++k) {
            shown.push_back({"chkBrowse" + std::to_string(k), l.chkBrowse[size_t(k)]});
            EXPECT_GE(l.chkBrowse[size_t(k)].width, in.chkBrowseNeed[size_t(k)]) << what << " box " << k;
        }
        shown.push_back({"lblTitle1", l.lblTitle1});
        shown.push_back({"cmbBrowse", l.cmbBrowse});
        if (unit)
            shown.push_back({"fraUnit", l.fraUnit});
        if (ir)
            shown.push_back({"fraIr", l.fraIr});
        ASSERT_TRUE(l.qtzGraph) << what;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i].second.top, l.qtzGraph->bottom()) << what << " " << shown[i].first;
            EXPECT_GE(shown[i].second.left, 120) << what << " " << shown[i].first;
            EXPECT_LE(shown[i].second.right(), in.W) << what << " " << shown[i].first;
            EXPECT_LE(shown[i].second.bottom(), in.H - 120) << what << " " << shown[i].first;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i].second, shown[j].second))
                    << what << " " << shown[i].first << " covers " << shown[j].first;
        }
    }
}

// The status rows of the settings panel: design widths while the captions
// fit; a wider caption moves the values right, the values keep as much of
// their design width as the room allows and never less than they need.
TEST(Layout, OptionStatusRowsFollowTheCaptions)
{
    OptionRows r = LayoutOptionRows(10, 2000, 1500, 6400);
    EXPECT_DOUBLE_EQ(r.captionWidth, 3600);
    EXPECT_DOUBLE_EQ(r.valueLeft, 3660);
    EXPECT_DOUBLE_EQ(r.valueWidth, 2595);
    EXPECT_DOUBLE_EQ(r.width, 6255);
    EXPECT_DOUBLE_EQ(r.height, 4230);
    EXPECT_EQ(r.caption(2), (TwipRect{0, 780, 3600, 330}));

    r = LayoutOptionRows(10, 4200, 1500, 6400); // "Automatic start after successful bump test"
    EXPECT_DOUBLE_EQ(r.captionWidth, 4200);
    EXPECT_DOUBLE_EQ(r.valueLeft, 4260);
    EXPECT_DOUBLE_EQ(r.valueWidth, 6400 - 4260);
    EXPECT_DOUBLE_EQ(r.width, 6400);
    EXPECT_FALSE(r.caption(9).right() > r.value(9).left);

    r = LayoutOptionRows(10, 4200, 2400, 6000); // the clock text needs more than the room leaves
    EXPECT_DOUBLE_EQ(r.valueWidth, 2400);
    EXPECT_DOUBLE_EQ(r.width, 4260 + 2400);

    // A centre frame wider than its frame starts at the frame's inset.
    OptionSizes s;
    s.fraOptionCenter1Width = 9000;
    const OptionLayout o = LayoutOption(10000, 6400, true, s);
    EXPECT_DOUBLE_EQ(o.fraOptionCenter1.left, 120);
}

TEST(Layout, RangeFrameGrowsWithItsCaptions)
{
    // The CAT frame of the data view panel: three options, then six marks.
    RangeFrameDesign d;
    d.width = 3495;
    d.height = 585;
    d.options = {{120, 240, 800, 252}, {960, 240, 800, 252}, {1800, 240, 800, 252}};
    d.marks = {2640, 240, 735, 255};
    struct Case {
        const char *what;
        std::vector<std::pair<double, double>> need;
        double captionWidth, captionHeight;
        std::vector<TwipRect> options;
        double width, height, marksRight, marksDown;
    };
    const Case cases[] = {
        {"captions that fit: the design",
         {{700, 200}, {600, 200}, {700, 200}},
         2000,
         200,
         d.options,
         3495,
         585,
         0,
         0},
        {"a wider caption moves what follows it",
         {{700, 200}, {1000, 200}, {700, 200}},
         2000,
         200,
         {{120, 240, 800, 252}, {960, 240, 1000, 252}, {2000, 240, 800, 252}},
         3695,
         585,
         200,
         0},
        {"a taller caption and a taller frame caption move all down",
         {{700, 300}, {600, 200}, {700, 200}},
         2000,
         300,
         {{120, 300, 800, 300}, {960, 300, 800, 252}, {1800, 300, 800, 252}},
         3495,
         690,
         0,
         60},
        {"the frame as wide as its caption", {}, 3600, 200, d.options, 3840, 585, 0, 0},
    };
    for (const Case &c : cases) {
        const RangeFrameFit f = FitRangeFrame(d, c.need, c.captionWidth, c.captionHeight);
        EXPECT_EQ(f.options, c.options) << c.what;
        EXPECT_DOUBLE_EQ(f.width, c.width) << c.what;
        EXPECT_DOUBLE_EQ(f.height, c.height) << c.what;
        EXPECT_DOUBLE_EQ(f.marksRight, c.marksRight) << c.what;
        EXPECT_DOUBLE_EQ(f.marksDown, c.marksDown) << c.what;
    }
    // Options the design lets touch by a pixel are set side by side.
    RangeFrameDesign touching = d;
    touching.options = {{120, 240, 855, 225}, {960, 240, 855, 225}};
    const RangeFrameFit f = FitRangeFrame(touching, {}, 0, 0);
    EXPECT_DOUBLE_EQ(f.options[1].left, f.options[0].right());
}

// Controls taller than designed in the font in force (a taller family under
// a Japanese locale, 12 pt): the rows under the graph keep their margin
// above the panel's bottom edge in every view, at the smallest panel and at
// a wide one where the range frames stand beside the boxes, with both range
// frames and with each alone (an instrument with IR gases and no CAT gas
// shows the IR frame alone); the graph gives up what they take, and at the
// design's sizes nothing moves.
TEST(Layout, BrowseRowsUnderTheGraphStayInThePanelAtAnyFontHeight)
{
    struct Case {
        double W, H, boxHeight, frameHeight;
    } cases[] = {{10000, 6400, 252, 585},  {10000, 6400, 345, 780},  {21000, 12000, 252, 585},
                 {21000, 12000, 345, 780}, {21000, 12000, 285, 660}, {10000, 6400, 285, 660}};
    struct Frames {
        bool unit, ir;
    } const frameCases[] = {{true, true}, {true, false}, {false, true}};
    for (const Case &c : cases) {
        for (const Frames f : frameCases) {
            for (BrowseView view : {BrowseView::Graph, BrowseView::Table}) {
                for (bool summary : {false, true}) {
                    BrowseInputs in;
                    in.W = c.W;
                    in.H = c.H;
                    in.view = view;
                    in.summaryShown = summary;
                    in.types = 2;
                    in.fraUnitTag = f.unit ? QStringLiteral("True") : QStringLiteral("False");
                    in.fraIrTag = f.ir ? QStringLiteral("True") : QStringLiteral("False");
                    in.chkBrowseHeight = c.boxHeight;
                    in.fraUnitHeight = in.fraAlarmCatHeight = c.frameHeight;
                    in.lblTitle1Height = c.boxHeight;
                    const BrowseLayout l = LayoutBrowse(in);
                    const std::string what = std::to_string(c.W) + " " + std::to_string(c.boxHeight) +
                                             (f.unit ? " CAT" : "") + (f.ir ? " IR" : "") +
                                             (view == BrowseView::Graph ? " graph" : " table") +
                                             (summary ? " summary" : "");
                    std::vector<std::pair<std::string, TwipRect>> shown;
                    if (view == BrowseView::Graph) {
                        for (int k = 0; k < 9; ++k)
                            shown.push_back({"chkBrowse" + std::to_string(k), l.chkBrowse[size_t(k)]});
                        if (f.unit)
                            shown.push_back({"fraUnit", l.fraUnit});
                        if (f.ir)
                            shown.push_back({"fraIr", l.fraIr});
                        shown.push_back({"cmbBrowse", l.cmbBrowse});
                        ASSERT_TRUE(l.qtzGraph) << what;
                        for (const auto &[name, r] : shown)
                            EXPECT_GE(r.top, l.qtzGraph->bottom()) << what << " " << name;
                    } else {
                        shown.push_back({"fraAlarmCat", l.fraAlarmCat});
                        // Over the table's bottom border by the design's 3 twips at most.
                        EXPECT_GE(l.fraAlarmCat.top, l.vfgBrowse.bottom() - 3) << what;
                    }
                    for (const auto &[name, r] : shown)
                        EXPECT_LE(r.bottom(), c.H - 120) << what << " " << name;
                    if (c.boxHeight == 252 && view == BrowseView::Graph && !summary && c.W > 20000) {
                        EXPECT_DOUBLE_EQ(l.qtzGraph->height, c.H - 1692) << what; // the design's figure
                    }
                }
            }
        }
    }
}

// The graph keeps the room its titles and scales need: with the summary
// shown the summary keeps the design's share, and what the graph then lacks
// is the panel's shortfall, which the window gives: as much as the graph
// needs under the share of the taller panel. Without a need, or with room
// enough, the design's figures hold.
TEST(Layout, BrowseGraphKeepsItsNeedTheWindowGrowing)
{
    BrowseInputs in;
    in.W = 10000;
    in.H = 8000;
    in.view = BrowseView::Graph;
    in.summaryShown = true;
    in.fraUnitTag = in.fraIrTag = QStringLiteral("False");
    const BrowseLayout design = LayoutBrowse(in);
    ASSERT_TRUE(design.vfgSummary && design.qtzGraph);
    EXPECT_DOUBLE_EQ(design.vfgSummary->height, 0.3 * 8000);
    EXPECT_DOUBLE_EQ(design.qtzGraph->height, 0.7 * 8000 - 1812);
    EXPECT_DOUBLE_EQ(design.heightShort, 0);

    in.summaryLeast = 700;
    in.graphNeed = design.qtzGraph->height - 10; // room enough: as designed
    EXPECT_EQ(LayoutBrowse(in).vfgSummary, design.vfgSummary);
    EXPECT_EQ(LayoutBrowse(in).qtzGraph, design.qtzGraph);

    in.graphNeed = design.qtzGraph->height + 1000; // the window gives it
    BrowseLayout l = LayoutBrowse(in);
    EXPECT_DOUBLE_EQ(l.vfgSummary->height, 0.3 * 8000);
    EXPECT_DOUBLE_EQ(l.qtzGraph->top, l.vfgSummary->bottom() + 120);
    // The taller panel's summary keeps its 0.3 of it: the graph grows by 0.7
    // of the growth.
    EXPECT_NEAR(l.heightShort, 1000 / 0.7, 1e-6);
    BrowseInputs taller = in;
    taller.H += l.heightShort;
    EXPECT_NEAR(LayoutBrowse(taller).qtzGraph->height, in.graphNeed, 1e-6);
    EXPECT_NEAR(LayoutBrowse(taller).heightShort, 0, 1e-6);

    // The table keeps the design's summary; a graph without the summary
    // reports what it lacks.
    in.view = BrowseView::Table;
    EXPECT_DOUBLE_EQ(LayoutBrowse(in).vfgSummary->height, 0.3 * 8000);
    EXPECT_DOUBLE_EQ(LayoutBrowse(in).heightShort, 0);
    in.view = BrowseView::Graph;
    in.summaryShown = false;
    in.graphNeed = 8000;
    l = LayoutBrowse(in);
    EXPECT_DOUBLE_EQ(l.heightShort, 8000 - l.qtzGraph->height);
}

// The summary over the graph, its rows known: its frame and whole rows, one
// at least and every row at most; never fewer than the design's 0.3 of the
// panel holds; every row where the graph keeps its need (half the panel
// where that is not known), and else no row more than leaves it that need.
// Where the graph lacks its need the window grows by what the taller panel
// asks: there the graph has its need under at least the rows shown now, and
// a twip less of growth would leave it short. Generated panels, rows,
// frames and needs (fixed seed).
namespace {

// Generated browse panels in the graph view under the summary: their size,
// the summary's rows and its frame (the graph's need is the test's).
struct SummaryPanels {
    explicit SummaryPanels(unsigned seed) : random(seed) {}
    // The next panel; `chrome` is the summary's frame, what it needs besides
    // its rows.
    BrowseInputs next(double &chrome)
    {
        BrowseInputs in;
        in.W = width(random);
        in.H = height(random);
        in.view = BrowseView::Graph;
        in.summaryShown = true;
        in.fraUnitTag = in.fraIrTag = QStringLiteral("False");
        in.summaryRow = rowHeight(random);
        in.summaryRowCount = rowCount(random);
        chrome = frame(random);
        in.summaryNeed = chrome + in.summaryRowCount * in.summaryRow;
        return in;
    }
    double part() { return share(random); } // from 0 to 1
    static std::string text(const BrowseInputs &in, double chrome)
    {
        return "W " + std::to_string(in.W) + " H " + std::to_string(in.H) + " row " +
               std::to_string(in.summaryRow) + " x " + std::to_string(in.summaryRowCount) + " frame " +
               std::to_string(chrome) + " graph need " + std::to_string(in.graphNeed);
    }
    // The rows the summary of a layout shows, whole or in part.
    static double rowsOf(const BrowseInputs &in, const BrowseLayout &l)
    {
        return (l.vfgSummary->height - (in.summaryNeed - in.summaryRowCount * in.summaryRow)) / in.summaryRow;
    }

private:
    std::mt19937 random;
    std::uniform_real_distribution<double> width{9000, 24000}, height{7000, 15000}, share{0, 1};
    std::uniform_real_distribution<double> rowHeight{240, 480}, frame{30, 300};
    std::uniform_int_distribution<int> rowCount{1, 20};
};

} // namespace

TEST(Layout, BrowseSummaryOverTheGraphShowsWholeRows)
{
    SummaryPanels panels(88);
    int every = 0, share = 0, between = 0, grown = 0;
    const auto rowsOf = &SummaryPanels::rowsOf;
    for (int i = 0; i < 600; ++i) {
        double chrome = 0;
        BrowseInputs in = panels.next(chrome);
        in.graphNeed = panels.part() < 0.15 ? 0 : in.H * 0.7 * panels.part();
        const std::string what = SummaryPanels::text(in, chrome);
        const BrowseLayout l = LayoutBrowse(in);
        ASSERT_TRUE(l.vfgSummary && l.qtzGraph) << what;
        const double rows = rowsOf(in, l);
        EXPECT_NEAR(rows, std::round(rows), 1e-6) << what << ": a row cut";
        const int k = int(std::lround(rows));
        EXPECT_GE(k, 1) << what;
        EXPECT_LE(k, in.summaryRowCount) << what;
        const int shareRows =
            std::clamp(int(std::floor((0.3 * in.H - chrome) / in.summaryRow + 1e-9)), 1, in.summaryRowCount);
        EXPECT_GE(k, shareRows) << what << ": fewer rows than the design's share";
        const double graph = l.qtzGraph->height;
        const double keep = in.graphNeed > 0 ? in.graphNeed : in.H / 2;
        EXPECT_DOUBLE_EQ(l.qtzGraph->top, l.vfgSummary->bottom() + 120) << what;
        if (k == in.summaryRowCount)
            ++every;
        else if (k == shareRows)
            ++share;
        else
            ++between;
        if (k < in.summaryRowCount && k > shareRows) {
            EXPECT_GE(graph, keep - 1e-6) << what << ": rows taken from the graph's need";
            EXPECT_LT(graph - in.summaryRow, keep - 1e-6) << what << ": a row left out with room for it";
        }
        if (k == in.summaryRowCount && k > shareRows) {
            EXPECT_GE(graph, keep - 1e-6) << what;
        }
        if (k < in.summaryRowCount && k == shareRows && graph >= keep + in.summaryRow) {
            ADD_FAILURE() << what << ": a row left out with room for it";
        }
        if (in.graphNeed > 0 && graph < in.graphNeed - 1e-6) {
            ++grown;
            ASSERT_GT(l.heightShort, 0) << what;
            BrowseInputs taller = in;
            taller.H += l.heightShort;
            const BrowseLayout t = LayoutBrowse(taller);
            EXPECT_GE(t.qtzGraph->height, in.graphNeed - 1e-6) << what << ": grown too little";
            EXPECT_GE(rowsOf(taller, t), k - 1e-6) << what << ": grown, fewer rows";
            EXPECT_NEAR(t.heightShort, 0, 1e-6) << what;
            if (l.heightShort > 1) {
                taller.H = in.H + l.heightShort - 1;
                EXPECT_LT(LayoutBrowse(taller).qtzGraph->height, in.graphNeed) << what << ": grown too much";
            }
        } else {
            EXPECT_DOUBLE_EQ(l.heightShort, 0) << what;
        }
    }
    // The generated cases reach each branch.
    EXPECT_GT(every, 40);
    EXPECT_GT(share, 40);
    EXPECT_GT(between, 20);
    EXPECT_GT(grown, 40);
}

// Where the window cannot grow as far as the graph asks under the summary
// (the screen's work area ends, or the user has set the height: the room
// is 0), it grows by all the room there is and no more, and the summary
// gives way in whole rows, down to two (its header row and one under it):
// in the panel the growth leaves, it
// shows as many whole rows as keep the graph its need. Where the room is
// enough, the layout is the one of unbounded room. The least panel height
// the layout reports is the one at which the graph keeps its need under
// those two rows: a twip less leaves it short. Generated panels, rows, needs
// and rooms (fixed seed).
TEST(Layout, BrowseSummaryGivesWayWhereTheWindowCannotGrow)
{
    SummaryPanels panels(93);
    int enough = 0, givingWay = 0, single = 0, held = 0;
    const auto rowsOf = &SummaryPanels::rowsOf;
    for (int i = 0; i < 800; ++i) {
        double chrome = 0;
        BrowseInputs in = panels.next(chrome);
        in.graphNeed = in.H * 0.9 * panels.part();
        const BrowseLayout unbounded = LayoutBrowse(in);
        // A room from none (a height the user set) to more than is asked.
        in.growthRoom = panels.part() < 0.2 ? 0 : unbounded.heightShort * 1.3 * panels.part();
        const std::string what = SummaryPanels::text(in, chrome) + " room " + std::to_string(in.growthRoom);
        const BrowseLayout l = LayoutBrowse(in);
        ASSERT_TRUE(l.vfgSummary && l.qtzGraph) << what;
        EXPECT_LE(l.heightShort, in.growthRoom + 1e-6) << what << ": grows past the room";
        if (unbounded.heightShort <= in.growthRoom) {
            ++enough;
            EXPECT_EQ(l.vfgSummary, unbounded.vfgSummary) << what;
            EXPECT_EQ(l.qtzGraph, unbounded.qtzGraph) << what;
            EXPECT_DOUBLE_EQ(l.heightShort, unbounded.heightShort) << what;
            continue;
        }
        ++givingWay;
        if (in.growthRoom == 0)
            ++held;
        EXPECT_DOUBLE_EQ(l.heightShort, in.growthRoom) << what << ": not grown by all the room";
        // The panel after the growth, where the window grows no more.
        BrowseInputs after = in;
        after.H += in.growthRoom;
        after.growthRoom = 0;
        const BrowseLayout a = LayoutBrowse(after);
        const double rows = rowsOf(after, a);
        EXPECT_NEAR(rows, std::round(rows), 1e-6) << what << ": a row cut";
        const int k = int(std::lround(rows));
        const int fewest = std::min(2, in.summaryRowCount);
        EXPECT_GE(k, fewest) << what;
        EXPECT_LT(k, in.summaryRowCount + 1) << what;
        EXPECT_DOUBLE_EQ(a.heightShort, 0) << what;
        EXPECT_DOUBLE_EQ(a.qtzGraph->top, a.vfgSummary->bottom() + 120) << what;
        if (k > fewest) {
            EXPECT_GE(a.qtzGraph->height, in.graphNeed - 1e-6) << what << ": rows taken from the graph's need";
        }
        if (k < in.summaryRowCount) {
            EXPECT_LT(a.qtzGraph->height - in.summaryRow, in.graphNeed - 1e-6)
                << what << ": a row left out with room for it";
        }
        if (k == fewest)
            ++single;
        // The least height: the graph keeps its need under one row there,
        // not a twip below.
        ASSERT_GT(a.heightLeast, 0) << what;
        BrowseInputs least = after;
        least.H = a.heightLeast;
        const BrowseLayout atLeast = LayoutBrowse(least);
        EXPECT_NEAR(rowsOf(least, atLeast), fewest, 1e-6) << what;
        EXPECT_NEAR(atLeast.qtzGraph->height, in.graphNeed, 1e-6) << what;
        least.H -= 1;
        EXPECT_LT(LayoutBrowse(least).qtzGraph->height, in.graphNeed) << what;
        EXPECT_EQ(a.qtzGraph->height >= in.graphNeed - 1e-6, after.H >= a.heightLeast - 1e-6) << what;
    }
    EXPECT_GT(enough, 100);
    EXPECT_GT(givingWay, 100);
    EXPECT_GT(single, 20);
    EXPECT_GT(held, 20);
}

// The summary takes the rows it has when room is free: it grows from the
// design's 0.3 of the panel towards what its rows need while the graph's
// place below it keeps half the panel in the table view (the table, taller,
// more) and the graph its need in the graph view (half the panel where the
// need is not known); it never grows past its need, stops short of it only
// when that floor is reached, and, the graph's need not known, stands the
// same in the table and the graph view. Generated panels, needs and graph
// needs (fixed seed).
TEST(Layout, BrowseSummaryTakesItsRowsWhenRoomIsFree)
{
    std::mt19937 random(78);
    std::uniform_real_distribution<double> width(9000, 24000), height(7000, 15000), part(0, 1);
    int grown = 0, floored = 0;
    for (int i = 0; i < 400; ++i) {
        BrowseInputs in;
        in.W = width(random);
        in.H = height(random);
        in.summaryShown = true;
        in.fraUnitTag = in.fraIrTag = QStringLiteral("False");
        in.summaryLeast = 700;
        const double H = in.H;
        in.summaryNeed = part(random) < 0.1 ? 0 : H * (0.2 + 0.5 * part(random));
        in.graphNeed = part(random) < 0.2 ? 0 : H * 0.6 * part(random);
        const std::string what = "W " + std::to_string(in.W) + " H " + std::to_string(H) + " need " +
                                 std::to_string(in.summaryNeed) + " graph need " +
                                 std::to_string(in.graphNeed);
        BrowseInputs designIn = in;
        designIn.summaryNeed = 0;
        for (BrowseView view : {BrowseView::Graph, BrowseView::Table}) {
            in.view = designIn.view = view;
            const BrowseLayout l = LayoutBrowse(in), design = LayoutBrowse(designIn);
            ASSERT_TRUE(l.vfgSummary && design.vfgSummary) << what;
            const double sh = l.vfgSummary->height, designHeight = design.vfgSummary->height;
            // The rows under the graph follow its place in both views.
            const double graphPlace = l.chkBrowse[0].top - 120 - l.vfgBrowse.top;
            const double floor = view == BrowseView::Graph && in.graphNeed > 0 ? in.graphNeed : H / 2;
            EXPECT_GE(sh, designHeight - 1e-6) << what;
            EXPECT_LE(sh, std::max(designHeight, in.summaryNeed) + 1e-6) << what;
            if (sh > designHeight + 1e-6) {
                ++grown;
                EXPECT_GE(graphPlace, floor - 1e-6) << what;
                EXPECT_GT(l.vfgBrowse.height, graphPlace) << what << ": the table is the taller";
                if (sh < in.summaryNeed - 1e-6) {
                    ++floored;
                    EXPECT_NEAR(graphPlace, floor, 1e-6) << what << ": stopped short with room left";
                }
            } else if (in.summaryNeed > designHeight) {
                EXPECT_LE(graphPlace, floor + 1e-6) << what << ": room left, the rows cut";
            }
            if (view == BrowseView::Graph && l.qtzGraph) {
                EXPECT_DOUBLE_EQ(l.qtzGraph->height, graphPlace) << what;
                EXPECT_DOUBLE_EQ(l.qtzGraph->top, l.vfgSummary->bottom() + 120) << what;
            }
        }
        in.view = BrowseView::Table;
        in.graphNeed = 0;
        const double table = LayoutBrowse(in).vfgSummary->height;
        in.view = BrowseView::Graph;
        EXPECT_DOUBLE_EQ(LayoutBrowse(in).vfgSummary->height, table) << what << ": the same in both views";
    }
    // The generated cases reach each branch.
    EXPECT_GT(grown, 40);
    EXPECT_GT(floored, 20);

    // Summary only (a bar-hole log): the design's 0.8 of the panel stays.
    BrowseInputs neither;
    neither.W = 12000;
    neither.H = 9000;
    neither.view = BrowseView::Neither;
    neither.summaryShown = true;
    neither.summaryNeed = 8000;
    EXPECT_DOUBLE_EQ(LayoutBrowse(neither).vfgSummary->height, 0.8 * 9000);
}

// The history options are a quarter of the panel wide, or as wide as their
// captions need (another family), those after them moving right.
TEST(Layout, HistoryOptionsAsWideAsTheirCaptions)
{
    const double W = 10000, H = 8000;
    const HistoryLayout l = LayoutHistory(W, H, 0, 0, 252, 0, {2800, 0, 0}, {0, 3000, 2600});
    EXPECT_DOUBLE_EQ(l.optHistory[0].width, 2800);
    EXPECT_DOUBLE_EQ(l.optHistory[1].left, 60 + 2800 + 120);
    EXPECT_DOUBLE_EQ(l.optHistory[1].width, 2500);
    EXPECT_DOUBLE_EQ(l.optHistory[2].left, l.optHistory[1].right() + 120);
    EXPECT_DOUBLE_EQ(l.optBumpHistory[0].width, 2500);
    EXPECT_DOUBLE_EQ(l.optBumpHistory[1].width, 3000);
    EXPECT_DOUBLE_EQ(l.optBumpHistory[2].left, 60 + 2500 + 120 + 3000 + 120);
    EXPECT_DOUBLE_EQ(l.optBumpHistory[2].width, 2600);
    EXPECT_EQ(l.vfgHistory, LayoutHistory(W, H, 0, 0).vfgHistory);
}

// The raw-data box of the debug switch as wide as its caption in any family:
// it stays inside the panel, the Detail command giving way; at its design
// width the design's places hold.
TEST(Layout, LogRawDataBoxStaysInThePanel)
{
    const double W = 9900, H = 7700;
    const LogLayout design = LayoutLog(W, H);
    LogSizes wide;
    wide.chkRawDataWidth = 2400;
    const LogLayout l = LayoutLog(W, H, wide);
    EXPECT_LE(l.chkRawData.right(), W - 120);
    EXPECT_DOUBLE_EQ(l.chkRawData.left, l.cmdDetail.right() + 100);
    EXPECT_DOUBLE_EQ(l.cmdDetail.left, design.cmdDetail.left);
    EXPECT_LT(l.cmdDetail.width, design.cmdDetail.width);
    EXPECT_DOUBLE_EQ(design.chkRawData.left, design.cmdDetail.right() + 100);
    EXPECT_DOUBLE_EQ(design.cmdDetail.width, 0.48 * design.vfgLog.width);
}
