// The temperature's unit of the value-case trends, downloaded while either
// language's texts are in force, stored, read back and listed in the browse
// tables: the degree sign, never the katakana mark that byte 176 is in the
// Japanese code page; and a trend that an earlier version stored with that
// mark reads with the degree sign.
#include "shared/LogDatabase.h"
#include "shared/LogSchema.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/TrendTestSupport.h"
#include "support/ValueCaseSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseTrendTables.h"

#include <gtest/gtest.h>

#include <map>

using namespace valuecases;

namespace {

const QString kDegreeSign = QStringLiteral("\u00B0C");
const QString kKatakanaMark = QStringLiteral("\uFF70C");

// The stored unit texts of the temperature (gas 7) of a trend.
QStringList storedUnits(qint64 seqNo)
{
    LogDatabase db;
    DbRow row;
    bool found = false;
    if (!db.open(AppGlobals::DatabasePath) ||
        !db.selectFirst(QStringLiteral("SELECT Gas7Unit, Gas7Unit_l FROM Log_head WHERE SeqNo = ?"), {seqNo},
                        row, found) ||
        !found)
        return {};
    return {row.value(QStringLiteral("Gas7Unit")).toString(),
            row.value(QStringLiteral("Gas7Unit_l")).toString()};
}

// The texts of the table's temperature column below its header, each with
// the number of rows it stands in; event rows hold no reading ("-----").
std::map<QString, int> temperatureCells(const VsGrid &t)
{
    std::map<QString, int> texts;
    for (int c = 0; c < t.Cols(); ++c) {
        if (t.TextMatrix(0, c) != QStringLiteral("Temperature"))
            continue;
        for (int r = t.FixedRows(); r < t.Rows(); ++r)
            if (t.TextMatrix(r, c) != QStringLiteral("-----"))
                ++texts[t.TextMatrix(r, c)];
    }
    return texts;
}

// Both trends reloaded and listed: the unit the records hold and the cells.
void expectShownWithTheDegreeSign()
{
    const auto interval = reloadInterval();
    const auto alarm = reloadAlarm();
    ASSERT_TRUE(interval);
    ASSERT_TRUE(alarm);
    for (const int kind : {4, 22}) {
        EXPECT_EQ(interval->GasListInfo(kTemperatureSlot, kind).toString(), kDegreeSign);
        EXPECT_EQ(alarm->GasListInfo(kTemperatureSlot, kind).toString(), kDegreeSign);
    }
    VsGrid table, summary;
    BrowseTrendTables::ShowIntervalTable(table, summary, *interval, {});
    const QString reading = QStringLiteral("21.5 ") + kDegreeSign;
    EXPECT_EQ(temperatureCells(table), (std::map<QString, int>{{reading, int(interval->DataCount())}}));
    VsGrid alarmTable;
    BrowseTrendTables::ShowAlarmTable(alarmTable, *alarm, -10132);
    EXPECT_EQ(temperatureCells(alarmTable), (std::map<QString, int>{{reading, kAlarmSamples}}));
}

} // namespace

MORVEX_LOCALE_RUNS(TemperatureUnitTable, Japanese);

TEST(TemperatureUnitTable, DegreeSignStoredAndShownInEveryLanguage)
{
    const LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto language : {modMain::TextLanguage::English, modMain::TextLanguage::Japanese}) {
        SCOPED_TRACE(int(language));
        const UserScope texts(language);
        TrendDataScope scope;
        ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
        ASSERT_TRUE(store());
        for (const int kind : {kIntervalKind, kAlarmKind})
            EXPECT_EQ(storedUnits(stored(kind).seqNo), (QStringList{kDegreeSign, kDegreeSign})) << kind;
        expectShownWithTheDegreeSign();
    }
}

TEST(TemperatureUnitTable, TrendsStoredWithTheKatakanaMarkReadWithTheDegreeSign)
{
    const LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const LanguageScope texts(modMain::TextLanguage::English);
    TrendDataScope scope;
    ASSERT_TRUE(modMain::CreateLogDatabase(AppGlobals::DatabasePath));
    ASSERT_TRUE(store());
    {
        LogDatabase db;
        ASSERT_TRUE(db.open(AppGlobals::DatabasePath));
        ASSERT_TRUE(
            db.exec(QStringLiteral("UPDATE Log_head SET Gas7Unit = ?, Gas7Unit_l = ? WHERE Types IN (1, 2)"),
                    {kKatakanaMark, kKatakanaMark}));
    }
    for (const int kind : {kIntervalKind, kAlarmKind})
        ASSERT_EQ(storedUnits(stored(kind).seqNo), (QStringList{kKatakanaMark, kKatakanaMark})) << kind;
    expectShownWithTheDegreeSign();
}
