// The trend search window's table and Data Sample of the value-case alarm
// trends whose CO channel has a second range that names no unit (blank, or
// a Null unit column): each reading as logged, with its range's decimals and
// the first range's unit, never a blank or "-10000" for the unit.
#include "shared/LogSchema.h"
#include "shared/modMainTexts.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowsePanelHost.h"
#include "ui/trendsearch/TrendSearchSampleText.h"
#include "ui/trendsearch/frmIntermittence.h"

#include <gtest/gtest.h>

#include <map>

using namespace valuecases;

TEST(ValueCaseRangeTrendSearch, SecondRangeWithoutAUnitNameListedAsLogged)
{
    modMain::SetTextLanguage(modMain::TextLanguage::English);
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    const std::map<QString, int> expected{{"25 ppm", 361}, {"30.0 ppm", 1}, {"30 ppm", 358}};
    for (const bool nullUnit : {false, true}) {
        SCOPED_TRACE(nullUnit ? "Null unit" : "blank unit");
        const StoredLog s = stored(kAlarmKind, kRangeAlarmIrLogNo);
        if (nullUnit) {
            LogDatabase db;
            ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
            ASSERT_TRUE(db.exec(
                QStringLiteral("UPDATE Log_head SET Gas%1Unit_l = NULL WHERE SeqNo = ?").arg(kCoSlot + 1),
                {s.seqNo}));
        }
        TrendSearchRequest request;
        request.seqNo = s.seqNo;
        request.modelName = s.model;
        request.seriesChecked = {true, true, true, true, true, true, true, true};
        request.tableChosen = true;
        TrendSearchKeep keep;
        frmIntermittence w(keep);
        w.setModelName(s.model);
        w.Form_Load(request, QSize(1000, 700));
        ASSERT_TRUE(w.LoadFailure().isEmpty()) << w.LoadFailure().toStdString();
        const VsGrid &t = *w.vfgBrowse;
        int co = -1;
        for (int c = 0; c < t.Cols(); ++c)
            if (t.TextMatrix(0, c) == QStringLiteral("CO(500ppm)"))
                co = c;
        ASSERT_GT(co, 0);
        std::map<QString, int> texts;
        for (int r = t.FixedRows(); r < t.Rows(); ++r)
            ++texts[t.TextMatrix(r, co)];
        EXPECT_EQ(texts, expected);

        // The window's Data Sample: the number and, in a field of its own, the unit.
        const auto log = reloadRangeAlarm(kRangeAlarmIrLogNo);
        ASSERT_TRUE(log);
        int together = 0, apart = 0, stray = 0;
        for (const QStringList &line : TrendSearchSampleText::Lines(*log, false, -10132))
            together += line.count(QStringLiteral("30.0 ppm"));
        for (const QStringList &line : TrendSearchSampleText::Lines(*log, true, -10132)) {
            for (qsizetype f = 0; f + 1 < line.size(); ++f)
                apart += line[f] == QStringLiteral("30.0") && line[f + 1].trimmed() == QStringLiteral("ppm");
            for (const QString &field : line)
                stray +=
                    field.trimmed() == QStringLiteral("-10000") || field.endsWith(QStringLiteral(" -10000"));
        }
        EXPECT_EQ(together, 1);
        EXPECT_EQ(apart, 1);
        EXPECT_EQ(stray, 0);
    }
    modMain::SetTextLanguage(modMain::TextLanguage::System);
}
