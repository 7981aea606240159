// The time panel in the running main window, in both languages at 9 and 12
// pt, at the first start's size and at 1024 x 600: every column's heading is
// whole (its text as the header's font measures it, with the header's
// margins, no wider than the column), and after clicks on the sideways
// scroll bar's right arrow that take the grid to its last column, the row's
// number and time still stand whole at the grid's left edge, over the kind
// columns scrolled under them. What is drawn is recorded from the grid's
// own painting. With MORVEX_SHOTS set to a folder the panel is saved there
// as a picture, before and after the scroll.

#include "shared/AppGlobals.h"
#include "shared/LogDatabase.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/SidewaysArrow.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/time/TimePanel.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace {

using Language = modMain::TextLanguage;
// Language, points and the window's width (0: the first start's size; else
// 600 px high).
using TimeWindowCase = std::tuple<Language, int, int>;

class TimePanelWindow : public ::testing::TestWithParam<TimeWindowCase> {
protected:
    Language language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    int width() const { return std::get<2>(GetParam()); }
    void SetUp() override { ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points(), true)); }

    mainwindowtest::WindowScope scope{language()};
    mainwindowtest::AnsweredBoxes boxes;
};

MORVEX_LOCALE_RUNS(TimePanelWindow, JapaneseAndSecondFont);

// One serial number with every kind the panel shows, the long texts among
// them (an interval event of three gases, a calibration of four), over
// twenty-odd rows.
void storeChronology(const QString &path)
{
    LogDatabase db;
    ASSERT_TRUE(db.open(path));
    const auto exec = [&db](const QString &sql, const QVariantList &params) {
        ASSERT_TRUE(db.exec(sql, params)) << sql.toStdString() << ": " << db.lastError().toStdString();
    };
    const auto head = [&](int seq, int types, const QString &dates, const QVariant &last = {}) {
        exec(QStringLiteral(
                 "INSERT INTO Log_head (SeqNo, SerialNo, Types, Dates, Last) VALUES (?, 'SN-0815', ?, ?, ?)"),
             {seq, types, dates, last});
    };
    head(1, 7, QStringLiteral("2024-05-01 00:00:00"));
    for (int d = 1; d <= 6; ++d) {
        exec(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, 1, ?, ?)"),
             {100 + 2 * d, QStringLiteral("2024-05-%1 08:00:00").arg(d, 2, 10, QLatin1Char('0')), -1});
        exec(QStringLiteral("INSERT INTO Power_Event (SeqNo, RelNo, Dates, Power_Type) VALUES (?, 1, ?, ?)"),
             {101 + 2 * d, QStringLiteral("2024-05-%1 17:30:00").arg(d, 2, 10, QLatin1Char('0')), 0});
    }
    head(2, 14, QStringLiteral("2024-05-01 00:00:00"));
    exec(QStringLiteral("INSERT INTO Setting_Event (SeqNo, RelNo, ChangeDate, Dates) VALUES (200, 2, ?, ?)"),
         {QStringLiteral("2024-05-02 09:15:00"), QStringLiteral("2024-05-02 09:15:00")});
    head(3, 6, QStringLiteral("2024-05-01 00:00:00"));
    exec(QStringLiteral("INSERT INTO Trouble_Event (SeqNo, RelNo, Dates, GasNo, GasName, Alarm_Type) "
                        "VALUES (300, 3, '2024-05-03 10:00:00', 15, '', -10097)"),
         {});
    exec(QStringLiteral("INSERT INTO Trouble_Event (SeqNo, RelNo, Dates, GasNo, GasName, Alarm_Type) "
                        "VALUES (301, 3, '2024-05-04 11:00:00', 2, 'OXYGEN', -10034)"),
         {});
    head(4, 1, QStringLiteral("2024-05-02 08:00:00"), QStringLiteral("2024-05-02 17:00:00"));
    const char *gases[3][2] = {{"HC", "%LEL"}, {"OXYGEN", "vol%"}, {"CO", "ppm"}};
    for (int g = 0; g < 3; ++g)
        exec(QStringLiteral("UPDATE Log_head SET Gas%1Name = ?, Gas%1Unit = ? WHERE SeqNo = 4").arg(g + 1),
             {QLatin1String(gases[g][0]), QLatin1String(gases[g][1])});
    exec(QStringLiteral(
             "INSERT INTO Interval_Event (SeqNo, RelNo, Datetimes, Gas1Event, Gas2Event, Gas3Event, "
             "Gas4Event, Gas5Event, Gas6Event, Gas7Event, Gas8Event) VALUES (400, 4, "
             "'2024-05-02 12:00:00', -10002, -10001, -10004, -10000, -10000, -10000, -10000, "
             "-10000)"),
         {});
    head(5, 5, QStringLiteral("2024-05-01 00:00:00"));
    exec(QStringLiteral("INSERT INTO Alarm_Event (SeqNo, RelNo, Dates, GasNo, GasName, Alarm_Type) "
                        "VALUES (500, 5, '2024-05-05 13:00:00', 3, 'CO', -10002)"),
         {});
    head(6, 2, QStringLiteral("2024-05-05 13:00:00"));
    for (const char *table : {"cHistory", "Bump"}) {
        const int seq = table[0] == 'c' ? 700 : 800;
        const int rel = table[0] == 'c' ? 7 : 8;
        head(rel, table[0] == 'c' ? 3 : 10, QStringLiteral("2024-05-01 00:00:00"));
        exec(
            QStringLiteral("INSERT INTO %1 (SeqNo, RelNo, Dates) VALUES (?, ?, ?)").arg(QLatin1String(table)),
            {seq, rel, QStringLiteral("2024-05-06 07:00:00")});
        const char *tested[4][2] = {{"HC", "%LEL"}, {"OXYGEN", "vol%"}, {"CO", "ppm"}, {"H2S", "ppm"}};
        for (int g = 0; g < 4; ++g)
            exec(QStringLiteral("UPDATE %1 SET Gas%2Name = ?, Gas%2Unit = ?, Gas%2Before = 1 WHERE SeqNo = ?")
                     .arg(QLatin1String(table))
                     .arg(g + 1),
                 {QLatin1String(tested[g][0]), QLatin1String(tested[g][1]), seq});
    }
    head(9, 11, QStringLiteral("2024-05-06 12:00:00"));
}

void shoot(QWidget &window, const std::string &what, const char *moment)
{
    const QString folder = qEnvironmentVariable("MORVEX_SHOTS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QString name = QString::fromStdString(what);
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    window.grab().save(
        QDir(folder).filePath(QStringLiteral("time-%1-%2.png").arg(name, QLatin1String(moment))));
}

// The texts the grid draws whole from start to end (nothing of their width
// clipped away) with their boxes, in the grid's coordinates. (A tall face
// reaches above and below its row by its ascent and descent; the clip of
// the row takes nothing of the ink there.)
QList<drawntexts::Drawn> drawnWhole(VsGrid &grid)
{
    drawntexts::Recorder recorder(grid);
    grid.render(&recorder);
    QList<drawntexts::Drawn> whole;
    for (const drawntexts::Drawn &d : recorder.texts())
        if (d.shown.left() <= d.box.left() + 0.5 && d.shown.right() >= d.box.right() - 0.5)
            whole << d;
    return whole;
}

// Whether the text is drawn whole between the two x positions (grid
// coordinates) and within the grid's height.
bool drawnBetween(const QList<drawntexts::Drawn> &texts, const QString &text, int left, int right)
{
    for (const drawntexts::Drawn &d : texts)
        if (d.text == text && d.box.left() >= left - 0.5 && d.box.right() <= right + 0.5)
            return true;
    return false;
}

TEST_P(TimePanelWindow, HeadingsWholeAndNumberAndTimeStayAtTheLeft)
{
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_EQ(m.cmdInst[0]->font().pointSize(), points());
    storeChronology(AppGlobals::DatabasePath);
    m.show();
    QApplication::processEvents();
    if (width() > 0) {
        m.resize(width(), 600);
        QApplication::processEvents();
    }
    m.SelectMenuPanel(6); // Time, the menu's button in debug mode
    QApplication::processEvents();
    TimePanel &panel = *m.timePanel();
    VsGrid &grid = *panel.vfgTimeSummary;
    ASSERT_TRUE(grid.isVisible());
    ASSERT_EQ(panel.cmbSerial->currentText(), QStringLiteral("SN-0815"));
    ASSERT_EQ(grid.Cols(), 11);
    ASSERT_GE(grid.Rows(), 20);
    const std::string what = std::string(language() == Language::Japanese ? "jp " : "en ") +
                             std::to_string(points()) + " pt " + std::to_string(m.width()) + "x" +
                             std::to_string(m.height());
    shoot(m, what, "start");

    // Every heading whole in its column: the header's font and margins.
    const QHeaderView &header = *grid.horizontalHeader();
    const QFontMetrics heading(header.font());
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int c = 0; c < grid.Cols(); ++c) {
        const QString text = grid.TextMatrix(0, c);
        EXPECT_LE(heading.horizontalAdvance(text) + margins, grid.columnWidth(c))
            << what << ": \"" << text.toStdString() << "\" in a column " << grid.columnWidth(c) << " px wide";
    }

    // Scrolled to the last column by the arrow, a click at a time.
    QScrollBar &bar = *grid.horizontalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << what << ": the grid does not scroll sideways at this size";
    sidewaysarrow::clickRight(bar, bar.maximum() + 2);
    ASSERT_EQ(bar.value(), bar.maximum()) << what;
    const QList<drawntexts::Drawn> texts = drawnWhole(grid);
    const int left = grid.frameWidth();
    const int fixedRight = left + grid.columnWidth(0) + grid.columnWidth(1);
    EXPECT_TRUE(drawnBetween(texts, QStringLiteral("No"), left, left + grid.columnWidth(0))) << what;
    EXPECT_TRUE(drawnBetween(texts, QStringLiteral("Date Time"), left + grid.columnWidth(0), fixedRight))
        << what;
    // The first rows' numbers and time, in their rows at the left.
    const int top = grid.TopRow();
    ASSERT_GE(top, 1);
    EXPECT_TRUE(drawnBetween(texts, grid.TextMatrix(top, 0), left, left + grid.columnWidth(0))) << what;
    EXPECT_TRUE(drawnBetween(texts, grid.TextMatrix(top, 1), left + grid.columnWidth(0), fixedRight)) << what;
    // The last column in view beside them, and every kind column with a
    // part in view wide enough for its heading named whole in that part
    // (one partly under the fixed columns too).
    EXPECT_TRUE(drawnBetween(texts, QStringLiteral("Snapshot"), fixedRight, grid.width())) << what;
    const int viewRight = left + grid.viewport()->width();
    for (int c = 2; c < grid.Cols(); ++c) {
        const QString text = grid.TextMatrix(0, c);
        const int from = std::max(left + header.sectionViewportPosition(c), fixedRight);
        const int to = std::min(left + header.sectionViewportPosition(c) + grid.columnWidth(c), viewRight);
        if (to - from < heading.horizontalAdvance(text) + margins)
            continue;
        EXPECT_TRUE(drawnBetween(texts, text, from, to))
            << what << ": \"" << text.toStdString() << "\" not whole in its part in view";
    }
    shoot(m, what, "scrolled");
    m.Unload();
}

INSTANTIATE_TEST_SUITE_P(LanguagesFontsAndSizes, TimePanelWindow,
                         ::testing::Combine(::testing::Values(Language::English, Language::Japanese),
                                            ::testing::Values(9, 12), ::testing::Values(0, 1024)));

} // namespace
