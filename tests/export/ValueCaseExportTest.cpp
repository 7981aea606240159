// The value-case trends of the shared sample images, loaded by the data view
// panel and exported as a Data Sample: every reading of the two-unit gases is
// shown and written as the instrument logged it (3 %LEL stays 3, 95 %LEL
// stays 95, a step boundary and a second-range reading keep theirs), each
// gas in its own column with slot 0 empty.
#include "browse/BrowseRecords.h"
#include "export/PanelDataSample.h"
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

namespace {

class ValueCaseExport : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        modMain::SetTextLanguage(modMain::TextLanguage::English);
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(valuecases::store());
        const valuecases::StoredLog s = valuecases::stored(GetParam());
        view.SelectedLog.Types = GetParam();
        view.SelectedLog.SeqNo = s.seqNo;
        view.SelectedLog.setModelName(s.model);
        BrowseLoader loader(panel.c, view, host);
        loader.DetailCommand();
        ASSERT_TRUE(host.failure.isEmpty()) << host.failure.toStdString();
    }
    void TearDown() override { modMain::SetTextLanguage(modMain::TextLanguage::System); }

    // The table's column whose header starts with the text.
    int column(const QString &head) const
    {
        const VsGrid &t = *panel.c.vfgBrowse;
        for (int c = 0; c < t.Cols(); ++c)
            if (t.TextMatrix(0, c).startsWith(head))
                return c;
        return -1;
    }
    // How often each text stands in a column of the table's data rows.
    std::map<QString, int> texts(int col) const
    {
        std::map<QString, int> n;
        const VsGrid &t = *panel.c.vfgBrowse;
        for (int r = t.FixedRows(); r < t.Rows(); ++r)
            ++n[t.TextMatrix(r, col)];
        return n;
    }
    QString exported(bool unitColumns) const { return panelDataSample(view, panel, unitColumns); }

    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
    ViewState view;
    browsetest::QuietHost host;
    browsetest::PanelControls panel;
};

// Lines of the export holding every one of the cells, each between separators.
int linesWith(const QString &text, const QStringList &cells)
{
    int n = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool all = true;
        for (const QString &c : cells)
            all = all && fields.contains(c);
        n += all ? 1 : 0;
    }
    return n;
}

// Lines of the export holding the cells one after the other.
int linesWithRun(const QString &text, const QStringList &cells)
{
    const QString run = QLatin1Char('\t') + cells.join(QLatin1Char('\t')) + QLatin1Char('\t');
    int n = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        n += (QLatin1Char('\t') + line + QLatin1Char('\t')).contains(run) ? 1 : 0;
    return n;
}

} // namespace

TEST_P(ValueCaseExport, EveryReadingAsLoggedInTheTableAndTheDataSample)
{
    const bool interval = GetParam() == valuecases::kIntervalKind;
    const int ch4 = column(QStringLiteral("CH4("));
    const int c6h6 = column(QStringLiteral("C6H6("));
    const int temperature = column(QStringLiteral("Temp"));
    ASSERT_GT(ch4, 0);
    ASSERT_GT(c6h6, ch4); // each gas in its own column, in slot order
    ASSERT_GT(temperature, c6h6);

    // Interval: 301 samples of 3 %LEL, then 95, 5 (2.5 second-range steps),
    // 12 %LEL and 1.5 vol%. Alarm: 360 of 3 %LEL, 95 at the alarm, 1.5 vol%,
    // then 358 of 12 %LEL.
    std::map<QString, int> methane = texts(ch4);
    const std::map<QString, int> expectedMethane =
        interval ? std::map<QString, int>{{"3 %LEL", 301},
                                          {"95 %LEL", 1},
                                          {"5 %LEL", 1},
                                          {"12 %LEL", 1},
                                          {"1.5 vol%", 1}}
                 : std::map<QString, int>{{"3 %LEL", 360}, {"95 %LEL", 1}, {"1.5 vol%", 1}, {"12 %LEL", 358}};
    for (const auto &[text, count] : expectedMethane)
        EXPECT_EQ(methane[text], count) << text.toStdString();
    for (const char *wrong : {"4 %LEL", "94 %LEL", "96 %LEL", "0 %LEL", "6 %LEL"})
        EXPECT_EQ(methane[QString::fromLatin1(wrong)], 0) << wrong;

    std::map<QString, int> benzene = texts(c6h6);
    EXPECT_EQ(benzene[QStringLiteral("150 ppb")], 1);
    EXPECT_EQ(benzene[QStringLiteral("2.5 ppm")], interval ? 1 : 358);
    EXPECT_EQ(benzene[QStringLiteral("0.5 ppm")], interval ? 303 : 361);
    EXPECT_EQ(texts(temperature)[QStringLiteral("21.5 \u00B0C")], interval ? 305 : 720);

    // The Data Sample writes the cells as the table shows them.
    const QString text = exported(false);
    EXPECT_EQ(linesWith(text, {QStringLiteral("3 %LEL"), QStringLiteral("0.5 ppm")}), interval ? 301 : 360);
    // The 95 %LEL sample (the summary's Max stands on a line of its own).
    const QString with95 = interval ? QStringLiteral("150 ppb") : QStringLiteral("0.5 ppm");
    EXPECT_EQ(linesWith(text, {QStringLiteral("95 %LEL"), with95}), 1);
    const QString withSecond = interval ? QStringLiteral("2.5 ppm") : QStringLiteral("150 ppb");
    EXPECT_EQ(linesWith(text, {QStringLiteral("1.5 vol%"), withSecond}), 1);
    EXPECT_EQ(linesWith(text, {QStringLiteral("4 %LEL")}) + linesWith(text, {QStringLiteral("94 %LEL")}), 0);
    if (interval) {
        EXPECT_EQ(linesWith(text, {QStringLiteral("5 %LEL")}), 1);
    }
    // With unit columns, the number and its unit (after a blank) apart.
    const QString apart = exported(true);
    EXPECT_EQ(linesWithRun(apart, {QStringLiteral("95"), QStringLiteral(" %LEL"),
                                   interval ? QStringLiteral("150") : QStringLiteral("0.5")}),
              1);
    EXPECT_EQ(linesWithRun(apart, {QStringLiteral("1.5"), QStringLiteral(" vol%")}), 1);
    EXPECT_EQ(linesWithRun(apart, {QStringLiteral("150"), QStringLiteral(" ppb")}), 1);
    EXPECT_EQ(linesWithRun(apart, {QStringLiteral("3"), QStringLiteral(" %LEL")}), interval ? 301 : 360);
    EXPECT_EQ(linesWithRun(apart, {QStringLiteral("4"), QStringLiteral(" %LEL")}), 0);
}

INSTANTIATE_TEST_SUITE_P(TrendKinds, ValueCaseExport,
                         ::testing::Values(valuecases::kIntervalKind, valuecases::kAlarmKind));
