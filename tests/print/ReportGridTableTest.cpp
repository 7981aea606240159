// Grid tables: stops and alignments per kind, hidden columns closed up with
// each cell aligned by its own grid cell, the alarm line, and pagination with
// the title and caption row repeated.

#include "PrintSupport.h"
#include "RecordingSurface.h"

#include "records/clsSnapShot.h"
#include "shared/modGasCommon.h"
#include "support/LanguageScope.h"
#include "ui/print/frmPrint.h"

#include <gtest/gtest.h>

namespace {

using printtest::GridSource;
using Grid = ReportSource::Grid;

// Holds the grid and the request's source together. g refers to a grid inside src, so src has to
// be declared first. The request carries the bare address of src, so a Table must outlive each
// frmPrint built from its request; the tests ensure this by declaring the Table before the report.
struct Table {
    GridSource src;
    VsGridModel &g = src.grid(Grid::Browse);
    ReportRequest request(int kind)
    {
        ReportRequest r;
        r.DataType = kind;
        r.frmObj = &src;
        // The snapshot starts with no gas set. A test that needs gases writes them through
        // r.SnapData, as the benzene test does.
        r.SnapData = std::make_shared<clsSnapShot>();
        return r;
    }
};

// Joins numbered cells into one row string with the bar between cells: row(4, "h") gives
// h0|h1|h2|h3. The numbers let a test name a single column, such as v9.
QString row(int cols, const QString &prefix)
{
    QStringList cells;
    for (int c = 0; c < cols; ++c)
        cells << QStringLiteral("%1%2").arg(prefix).arg(c);
    return cells.join(QLatin1Char('|'));
}

// A grid with a caption row and no data rows still has to print the caption and the rule under it,
// whatever the kind.
TEST(ReportGridTable, EmptyTableOfEveryKindPrintsItsCaptionRowAndRule)
{
    LanguageScope language(modMain::TextLanguage::English);
    for (int kind : {1, 2, 3, 10, 11, 13, 14, 16}) {
        Table t;
        // Kind 14 gets a four-column table here, the other kinds eleven.
        printtest::fill(t.g, {row(kind == 14 ? 4 : 11, QStringLiteral("h"))});
        frmPrint report(t.request(kind));
        RecordingSurface s;
        s.CurrentY = 2000;
        report.PrintGridTable(s);
        ASSERT_FALSE(s.texts.isEmpty()) << kind;
        // The first text recorded is the caption's first cell, at 2000 + 440 = 2440.
        EXPECT_DOUBLE_EQ(s.texts[0].y, 2000 + 2 * 220) << kind; // two blank rows first
        EXPECT_EQ(s.lines.size(), 1) << kind;
        EXPECT_EQ(s.lines[0].width, 1) << kind;
        // The caption row ends at 2000 + 660 = 2660 and the rule lies 30 below that, at 2690.
        EXPECT_DOUBLE_EQ(s.lines[0].y1, 2000 + 3 * 220 + 30) << kind;
        // All texts share the caption's y, which shows that nothing was printed as a data row.
        for (const RecordedText &text : s.texts)
            EXPECT_DOUBLE_EQ(text.y, s.texts[0].y) << kind;
    }
}

TEST(ReportGridTable, IntervalCellsCloseUpAndKeepTheirOwnAlignment)
{
    Table t;
    printtest::fill(t.g, {QStringLiteral("No|Date/Time|CH4|O2|H2S|CO|xx|yy|Temperature|zz"),
                          QStringLiteral("1|d1|11|12|13|ALARM|15|16|17|18")});
    t.g.setColHidden(3, true); // an absent gas before the event cell
    t.g.setColHidden(9, true);
    VsGridModel::CellStyle event;
    event.back = QColor(255, 0, 0);
    // The style is set on grid column 5. With column 3 hidden that cell is printed as cell 4, so a
    // lookup by printed position would read the style of grid column 4, the cell holding 13, and
    // align the wrong one.
    t.g.setStyle(1, 5, event);
    frmPrint report(t.request(1));
    RecordingSurface s;
    report.PrintGridTable(s);
    const int at = s.indexOf(QStringLiteral("ALARM"));
    ASSERT_GE(at, 0);
    // Printed cell 4 (grid column 5): left at stop 4, 0.4 of the width.
    EXPECT_DOUBLE_EQ(s.texts[at].x, 6000);
    // Its neighbours are centred in their cells.
    EXPECT_EQ(s.texts[at - 1].text, QStringLiteral("13"));
    // The cell runs from 4500 to 6000 and the two characters are 200 wide, which leaves 650 on
    // each side: x is 5150.
    EXPECT_DOUBLE_EQ(s.texts[at - 1].x, 4500 + (1500 - 200) / 2.0);
    EXPECT_EQ(s.texts[at + 1].text, QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(s.texts[at + 1].x, 7500 + (1500 - 200) / 2.0);
    // 12 and 18 are the values of the hidden columns 3 and 9. They must be absent altogether, not
    // just moved.
    EXPECT_EQ(s.find(QStringLiteral("12")), nullptr);
    EXPECT_EQ(s.find(QStringLiteral("18")), nullptr);
}

TEST(ReportGridTable, HiddenModePrintsTheTenthColumn)
{
    for (bool hidden : {false, true}) {
        Table t;
        printtest::fill(t.g, {row(10, QStringLiteral("h")), row(10, QStringLiteral("v"))});
        ReportRequest r = t.request(1);
        r.HiddenMode = hidden;
        frmPrint report(r);
        RecordingSurface s;
        report.PrintGridTable(s);
        // Column index 9 is the tenth. Its value and its caption must appear together in hidden
        // mode and be missing together otherwise, while the ninth column prints in both modes.
        EXPECT_EQ(s.find(QStringLiteral("v9")) != nullptr, hidden);
        EXPECT_EQ(s.find(QStringLiteral("h9")) != nullptr, hidden);
        EXPECT_NE(s.find(QStringLiteral("v8")), nullptr);
    }
}

TEST(ReportGridTable, AlarmTrendOf720SamplesPaginatesWithTheLineUnderTheAlarmRow)
{
    LanguageScope language(modMain::TextLanguage::English);
    Table t;
    QStringList rows{QStringLiteral("No|Date/Time|CO|b|c|d|e|f|Temperature")};
    // Each time cell is the letter t and the row number, so that any row can be found by a text
    // that occurs once in the table.
    for (int i = 1; i <= 720; ++i)
        rows << QStringLiteral("%1|t%1|%1.0|-|-|-|-|-|20").arg(i);
    printtest::fill(t.g, rows);
    frmPrint report(t.request(2));
    RecordingSurface s(15000, 11000);
    s.CurrentY = 3000;
    report.PrintGridTable(s);

    // Every row printed once.
    for (int i = 1; i <= 720; ++i)
        ASSERT_NE(s.find(QStringLiteral("t%1").arg(i)), nullptr) << i;
    // The line right under row 361, at the row boundary.
    const RecordedText *alarm = s.find(QStringLiteral("t361"));
    // The line is looked for by position: on the page of row 361, one row height (220) below that
    // row's top, and across the full width from 0 to 15000. The half-twip tolerance absorbs
    // rounding in the summed row heights.
    bool lineFound = false;
    for (const RecordedLine &l : s.lines)
        if (l.page == alarm->page && std::abs(l.y1 - (alarm->y + 220)) < 0.5 && l.x1 == 0 && l.x2 == 15000)
            lineFound = true;
    EXPECT_TRUE(lineFound);

    const int pages = s.PageCount;
    // A loose lower bound: a page 11000 high has room for at most 50 rows of 220, so 720 rows need
    // at least 15 pages even without titles and captions.
    EXPECT_GT(pages, 10);
    for (int p = 2; p <= pages; ++p) {
        const QStringList texts = s.pageTexts(p);
        // Four texts are needed before the indexes below may be read: title, trend name, date and
        // the first caption cell. The date at index 2 is not compared.
        ASSERT_GE(texts.size(), 4) << p;
        EXPECT_EQ(texts[0], QStringLiteral("MORVEX Data Logger")) << p;
        EXPECT_EQ(texts[1], QStringLiteral("  (Alarm Trend)")) << p;
        EXPECT_EQ(texts[3], QStringLiteral("No")) << p; // the caption row after the date
        const RecordedText *caption = nullptr;
        // The caption cell No is repeated on the pages, and find takes no page number, so the one
        // on page p is searched for here.
        for (const RecordedText &x : s.texts)
            if (x.page == p && x.text == QStringLiteral("No")) {
                caption = &x;
                break;
            }
        ASSERT_NE(caption, nullptr);
        EXPECT_DOUBLE_EQ(caption->y, 1500); // one tenth of the width
    }
    // No row ends a page below 95 % but the last; no page without rows.
    for (const RecordedText &x : s.texts)
        if (x.text.startsWith(QLatin1Char('t'))) {
            // Checks the top of each data row against 10450, with 1 for rounding. The lower-case t
            // keeps the Temperature caption out, as the match is case-sensitive.
            EXPECT_LE(x.y, 0.95 * 11000 + 1);
        }
    // The last text recorded is the temperature cell of row 720, so neither a further row nor an
    // extra title follows it.
    EXPECT_EQ(s.texts.last().text, QStringLiteral("20"));
    EXPECT_EQ(s.texts.last().page, pages);
}

TEST(ReportGridTable, HistoryTablesPrintBuiltCaptionsAndLeftAlignedDateAndLabel)
{
    LanguageScope language(modMain::TextLanguage::English);
    Table t;
    // One calibration takes three grid rows: the first has number, date and gas, the next two the
    // Before and After readings. The last column holds a key for each row and is hidden below, so
    // it must not reach the paper.
    printtest::fill(t.g,
                    {QStringLiteral("No|Date/Time||Ch1|Ch2|Ch3|Ch4|Ch5|Ch6|Ch7|key"),
                     QStringLiteral("1|05/01/07 10:00|Gas (Span Hi)|CH4 !|O2|----|----|----|----|----|k1"),
                     QStringLiteral("|      |Before|50|20.9|||||||k2"),
                     QStringLiteral("|      |After|50|20.9|||||||k3")});
    t.g.setColHidden(10, true);
    frmPrint report(t.request(3));
    RecordingSurface s;
    report.PrintGridTable(s);
    const RecordedText *date = s.find(QStringLiteral("05/01/07 10:00"));
    ASSERT_NE(date, nullptr);
    EXPECT_DOUBLE_EQ(date->x, 750); // stop 1: 0.05 of the width, left
    const RecordedText *label = s.find(QStringLiteral("Before"));
    EXPECT_DOUBLE_EQ(label->x, 2700); // stop 2: 0.18, left
    const RecordedText *value = s.find(QStringLiteral("CH4 !"));
    // Five characters are 500 wide in a cell of 1500 starting at 4200, so the centred text begins
    // at 4700.
    EXPECT_DOUBLE_EQ(value->x, 4200 + (1500 - 500) / 2.0);
    EXPECT_EQ(s.find(QStringLiteral("k1")), nullptr);
    EXPECT_NE(s.find(QStringLiteral("Ch7")), nullptr);
}

TEST(ReportGridTable, SettingEventsAlignNumberRightAndTheRestLeft)
{
    Table t;
    printtest::fill(t.g, {QStringLiteral("No|Date/Time|Setting|Value"), QStringLiteral("12|d|Interval|60")});
    frmPrint report(t.request(14));
    RecordingSurface s;
    report.PrintGridTable(s);
    // Stops 300, 900, 3000, 9000: the number ends at four fifths of its cell.
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("No"))->right(), 300 + 0.8 * 600);
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("12"))->right(), 300 + 0.8 * 600);
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("Setting"))->x, 3000);
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("Interval"))->x, 3000);
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("60"))->x, 9000);
}

TEST(ReportGridTable, LeakCheckWithSevenGasesPrintsEveryColumnInsideThePage)
{
    Table t;
    printtest::fill(t.g, {QStringLiteral("No|User ID|Station ID|  |Date/Time|G0|G1|G2|G3|G4|G5|G6"),
                          QStringLiteral("1|u|s||d|v0|v1|v2|v3|v4|v5|v6")});
    frmPrint report(t.request(13));
    RecordingSurface s;
    report.PrintGridTable(s);
    // Starts below any position on the page, so the first gas passes the comparison. After that
    // each value must begin further right than the one before, which rules out columns printed on
    // top of each other.
    double previous = -1;
    for (int c = 0; c < 7; ++c) {
        const RecordedText *v = s.find(QStringLiteral("v%1").arg(c));
        ASSERT_NE(v, nullptr) << c;
        EXPECT_GT(v->x, previous);
        EXPECT_LE(v->right(), 15000);
        EXPECT_NE(s.find(QStringLiteral("G%1").arg(c)), nullptr);
        previous = v->x;
    }
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("u"))->x, 450); // user ID left at its stop
    EXPECT_DOUBLE_EQ(s.find(QStringLiteral("d"))->x, 6000);
}

TEST(ReportGridTable, BenzeneCaptionNamesTheFirstGasThatHasOne)
{
    LanguageScope language(modMain::TextLanguage::English);
    Table t;
    printtest::fill(
        t.g, {QStringLiteral("No|User ID|Station ID|Date/Time|Data|x"), QStringLiteral("1|u|s|d|C6H6|0.5")});
    ReportRequest r = t.request(16);
    // Only slot 2 is filled, so the search for the gas has to pass over the empty slots 0 and 1.
    r.SnapData->setGasListInfo(2, 0, QStringLiteral("C6H6"));
    r.SnapData->setGasListInfo(2, 1, 50.0f);
    r.SnapData->setGasListInfo(2, 3, 1);
    r.SnapData->setGasListInfo(2, 4, QStringLiteral("ppm"));
    frmPrint report(r);
    RecordingSurface s;
    report.PrintGridTable(s);
    const QStringList caption = s.rowAt(1, s.texts[0].y);
    ASSERT_EQ(caption.size(), 6);
    EXPECT_EQ(caption[4], QStringLiteral("Data"));
    // The grid's own caption for this column is x. The printed one must instead be the header
    // built from slot 2 of the snapshot, while the column before it keeps the grid's caption Data.
    EXPECT_EQ(caption[5], modGasCommon::LogGasHeader(r.SnapData.get(), 2));
    EXPECT_TRUE(caption[5].startsWith(QLatin1String("C6H6(")));
}

TEST(ReportGridTable, TablesOfEveryKindBreakPagesAndRepeatTheirCaption)
{
    LanguageScope language(modMain::TextLanguage::English);
    for (int kind : {3, 10, 11, 13, 14, 16}) {
        Table t;
        QStringList rows{row(kind == 14 ? 4 : 11, QStringLiteral("h"))};
        // The row number cell plus the cells from row() give the same column count as the caption:
        // 1 + 3 = 4 for kind 14, 1 + 10 = 11 for the others.
        for (int i = 1; i <= 120; ++i)
            rows << QStringLiteral("r%1|").arg(i) + row(kind == 14 ? 3 : 10, QStringLiteral("c"));
        printtest::fill(t.g, rows);
        frmPrint report(t.request(kind));
        RecordingSurface s(15000, 11000);
        report.PrintGridTable(s);
        // The 120 rows alone take 120 x 220 = 26400, more than two pages of 11000, so three pages
        // are the least possible.
        EXPECT_GE(s.PageCount, 3) << kind;
        for (int i = 1; i <= 120; ++i)
            ASSERT_NE(s.find(QStringLiteral("r%1").arg(i)), nullptr) << kind << " " << i;
        for (const RecordedText &x : s.texts)
            EXPECT_LE(x.y, 0.95 * 11000 + 220) << kind;
        EXPECT_EQ(s.pageTexts(2).value(0), QStringLiteral("MORVEX Data Logger")) << kind;
    }
}

TEST(ReportGridTable, SettingEventsPrintAPasswordShownInClearMasked)
{
    // The browse table in hidden mode: the password in clear, its masked
    // form as the row's data (how the table keeps it).
    LanguageScope language(modMain::TextLanguage::English);
    Table t;
    printtest::fill(t.g, {QStringLiteral("No|Date/Time|Setting|Value"), QStringLiteral("1|d1|CAL|4660"),
                          QStringLiteral("2|d1|Volume|5")});
    // Only row 1 gets row data. Row 2 has none and must print its own cell, which the check for 5
    // at the end confirms.
    t.g.setRowData(1, QStringLiteral("****"));
    frmPrint report(t.request(14));
    RecordingSurface s(11000, 15000, 1);
    report.PrintGridTable(s);
    // The whole row is compared, so the mask has to stand in the value column with the other three
    // cells unchanged.
    EXPECT_EQ(s.rowAt(1, s.find(QStringLiteral("CAL"))->y), (QStringList{"1", "d1", "CAL", "****"}));
    EXPECT_EQ(s.find(QStringLiteral("4660")), nullptr);
    EXPECT_NE(s.find(QStringLiteral("5")), nullptr);
}

TEST(ReportGridTable, LastRowEndingInTheBottomFivePercentStartsNoPage)
{
    // From y = 3000 on a page 11,000 twips high: two blank rows and the
    // caption row (220 each) and the rule (30) put the first row at 3690.
    // Row 30 ends at 3690 + 30 x 220 = 10,290, above 95 % (10,450); row 31
    // ends at 10,510, below it. As the last row it starts no page that would
    // hold only the title and the caption row; a 32nd row goes on a new page.
    LanguageScope language(modMain::TextLanguage::English);
    for (int kind : {1, 2, 3, 13, 14}) {
        for (int n : {31, 32}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << n << " rows");
            const int cols = kind == 14 ? 4 : 10;
            Table t;
            QStringList rows{row(cols, QStringLiteral("h"))};
            for (int i = 1; i <= n; ++i)
                rows << QStringLiteral("r%1|").arg(i) + row(cols - 1, QStringLiteral("c"));
            printtest::fill(t.g, rows);
            frmPrint report(t.request(kind));
            RecordingSurface s(15000, 11000);
            s.CurrentY = 3000;
            report.PrintGridTable(s);
            const RecordedText *last = s.find(QStringLiteral("r31"));
            ASSERT_NE(last, nullptr);
            // Row 31 stays on page 1 in both runs, whether or not another row follows: the page
            // breaks before row 32, not before row 31.
            EXPECT_EQ(last->page, 1);
            EXPECT_DOUBLE_EQ(last->y, 3690 + 30 * 220);
            EXPECT_DOUBLE_EQ(s.find(QStringLiteral("r30"))->y, 3690 + 29 * 220);
            if (n == 31) {
                EXPECT_EQ(s.PageCount, 1);
                // The page count alone would not show a title drawn on a page that was not
                // counted, so page 2 is also checked for texts.
                EXPECT_TRUE(s.pageTexts(2).isEmpty());
            } else {
                EXPECT_EQ(s.PageCount, 2);
                EXPECT_EQ(s.find(QStringLiteral("r32"))->page, 2);
                EXPECT_EQ(s.pageTexts(2).value(0), QStringLiteral("MORVEX Data Logger"));
            }
        }
    }
}

} // namespace
