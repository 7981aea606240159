// The value-case trends of equal numbers in two ranges, loaded by the data
// view panel and exported as a Data Sample: a condensed reading keeps the
// 5.0 vol% rows between 5 %LEL ones, and a CO channel whose second range
// names no unit (blank, or a Null unit column) lists its readings as logged,
// with the second range's decimals and the first range's unit.
#include "browse/BrowseRecords.h"
#include "export/PanelDataSample.h"
#include "records/TrendViewFlags.h"
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/export/DataSampleExport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseLoad.h"
#include "ui/shell/ViewState.h"

#include <gtest/gtest.h>

#include <map>

using namespace valuecases;

namespace {

class ValueCaseRanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(store());
    }
    void TearDown() override
    {
        TrendViewFlags::CondensedView = false;
        modMain::SetTextLanguage(modMain::TextLanguage::System);
    }

    // Loads a trend into the data view; nullUnit stores CO's second-range
    // unit as Null first, as a database of an older program may hold it.
    void load(int types, int logNo, bool condensed, bool nullUnit)
    {
        const StoredLog s = stored(types, logNo);
        if (nullUnit) {
            LogDatabase db;
            ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
            ASSERT_TRUE(db.exec(
                QStringLiteral("UPDATE Log_head SET Gas%1Unit_l = NULL WHERE SeqNo = ?").arg(kCoSlot + 1),
                {s.seqNo}));
            db.close();
        }
        TrendViewFlags::CondensedView = condensed;
        view.SelectedLog.Types = types;
        view.SelectedLog.SeqNo = s.seqNo;
        view.SelectedLog.setModelName(s.model);
        BrowseLoader loader(panel.c, view, host);
        loader.DetailCommand();
        ASSERT_TRUE(host.failure.isEmpty()) << host.failure.toStdString();
    }
    int column(const QString &head) const
    {
        const VsGrid &t = *panel.c.vfgBrowse;
        for (int c = 0; c < t.Cols(); ++c)
            if (t.TextMatrix(0, c) == head)
                return c;
        return -1;
    }
    // The texts of the methane, IR and CO columns, row by row.
    QList<QStringList> rows() const
    {
        const VsGrid &t = *panel.c.vfgBrowse;
        const int m = column(QStringLiteral("CH4(100%LEL)")), ir = column(QStringLiteral("CH4(100.0vol%)")),
                  co = column(QStringLiteral("CO(500ppm)"));
        EXPECT_GT(m, 0);
        EXPECT_EQ(ir, m + 1);
        EXPECT_EQ(co, m + 2);
        QList<QStringList> out;
        for (int r = t.FixedRows(); r < t.Rows(); ++r)
            out << QStringList{t.TextMatrix(r, m), t.TextMatrix(r, ir), t.TextMatrix(r, co)};
        return out;
    }
    QString exported(bool unitColumns) const { return panelDataSample(view, panel, unitColumns); }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
    ViewState view;
    browsetest::QuietHost host;
    browsetest::PanelControls panel;
};

// Lines of the export holding the cells one after the other.
int exportLinesWithRun(const QString &text, const QStringList &cells)
{
    const QString run = QLatin1Char('\t') + cells.join(QLatin1Char('\t')) + QLatin1Char('\t');
    int n = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        n += (QLatin1Char('\t') + line + QLatin1Char('\t')).contains(run) ? 1 : 0;
    return n;
}

// Cells of the export that name no unit where a unit belongs: a blank or the
// Null column's "-10000" after a number.
int strayUnits(const QString &text)
{
    int n = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        for (const QString &cell : line.split(QLatin1Char('\t')))
            n += cell.endsWith(QLatin1Char(' ')) || cell.endsWith(QStringLiteral("-10000")) ||
                         cell.trimmed() == QStringLiteral("-10000")
                     ? 1
                     : 0;
    return n;
}

} // namespace

TEST_F(ValueCaseRanges, CondensedTableAndDataSampleKeepTheRowsOfTheOtherRange)
{
    load(kIntervalKind, kRangeIntervalLogNo, true, false);
    ASSERT_TRUE(panel.c.chkOutline->isChecked());
    const QString lel = QStringLiteral("5 %LEL"), vol = QStringLiteral("5.0 vol%"),
                  two = QStringLiteral("2.0 vol%"), co = QStringLiteral("25 ppm");
    // Samples 0, 9, 10, 19, 20, 29, 30, 39, 40, 49, 50, 69, 70 and 79.
    const QList<QStringList> expected{
        {lel, two, co},
        {lel, two, co},
        {vol, two, co},
        {vol, two, co},
        {lel, two, co},
        {lel, two, co},
        {lel, lel, co},
        {lel, lel, co},
        {lel, vol, co},
        {lel, vol, co},
        {lel, lel, co},
        {lel, lel, QStringLiteral("25.0 ppm")},
        {lel, lel, QStringLiteral("30.0 ppm")},
        {lel, lel, QStringLiteral("30.0 ppm")},
    };
    EXPECT_EQ(rows(), expected);

    // The Data Sample writes the same rows, in the same order.
    const QString text = exported(false);
    const struct {
        QStringList cells;
        int lines;
    } runs[] = {
        {{lel, two, co}, 4}, {{vol, two, co}, 2},         {{lel, lel, co}, 3},
        {{lel, vol, co}, 2}, {{lel, lel, "25.0 ppm"}, 1}, {{lel, lel, "30.0 ppm"}, 2},
    };
    for (const auto &r : runs)
        EXPECT_EQ(exportLinesWithRun(text, r.cells), r.lines) << r.cells.join('|').toStdString();
    const QString apart = exported(true);
    EXPECT_EQ(exportLinesWithRun(apart, {"5.0", " vol%", "2.0", " vol%"}), 2);
    EXPECT_EQ(exportLinesWithRun(apart, {"5", " %LEL", "5.0", " vol%"}), 2);
}

TEST_F(ValueCaseRanges, SecondRangeWithoutAUnitNameListedAsLogged)
{
    const struct {
        const char *what;
        int types, logNo;
        bool nullUnit;
        std::map<QString, int> co; // texts of the CO column
    } cases[] = {
        {"interval, blank unit",
         kIntervalKind,
         kRangeIntervalLogNo,
         false,
         {{"25 ppm", 60}, {"25.0 ppm", 10}, {"30.0 ppm", 10}}},
        {"interval, Null unit",
         kIntervalKind,
         kRangeIntervalLogNo,
         true,
         {{"25 ppm", 60}, {"25.0 ppm", 10}, {"30.0 ppm", 10}}},
        {"alarm, blank unit",
         kAlarmKind,
         kRangeAlarmIrLogNo,
         false,
         {{"25 ppm", 361}, {"30.0 ppm", 1}, {"30 ppm", 358}}},
        {"alarm, Null unit",
         kAlarmKind,
         kRangeAlarmMethaneLogNo,
         true,
         {{"25 ppm", 361}, {"30.0 ppm", 1}, {"30 ppm", 358}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        load(c.types, c.logNo, false, c.nullUnit);
        std::map<QString, int> co;
        for (const QStringList &r : rows())
            ++co[r[2]];
        EXPECT_EQ(co, c.co);

        const QString text = exported(false);
        EXPECT_EQ(strayUnits(text), 0);
        EXPECT_EQ(exportLinesWithRun(text, {QStringLiteral("30.0 ppm")}), c.co.at(QStringLiteral("30.0 ppm")));
        const QString apart = exported(true);
        EXPECT_EQ(exportLinesWithRun(apart, {QStringLiteral("30.0"), QStringLiteral(" ppm")}),
                  c.co.at(QStringLiteral("30.0 ppm")));
        EXPECT_EQ(exportLinesWithRun(apart, {QStringLiteral("25"), QStringLiteral(" ppm")}), c.co.at("25 ppm"));
    }
}
