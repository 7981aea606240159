// The trend search window's Data Sample text: whole files compared with
// golden files for the four file types, and the rules around them (no trend
// loaded, no samples, quoting, the field count of the data lines).
#include "ui/trendsearch/TrendSearchSampleText.h"
#include "browse/BrowseRecords.h"
#include "records/clsAlarm.h"
#include "shared/modMainTexts.h"
#include "support/LocaleScope.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/browse/BrowseTrendTables.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace browsetest;
namespace TS = TrendSearchSampleText;

namespace {

// Midnight alarm moment, so the dates show their 00:00:00.
const OaDate kAlarm = OaDate::fromParts(2024, 3, 4, 0, 0, 0);

// Every kind of slot: combustible, one with an under-range bound, an empty
// slot, a gas whose two ranges have units of their own, one whose STEL is a
// second-range level, one without a full scale; four samples.
void fixture(clsAlarm &log)
{
    setHeader(log, QStringLiteral("al04,000000_SN-1"), kAlarm, 5);
    Gas ch4 = gas("CH4", 50000, 0, "ppm", 50000);
    setGas(log, 0, ch4);
    Gas o2 = gas("O2", 25, 1, "vol%");
    o2.lowerLimit = 1;
    setGas(log, 1, o2);
    setGas(log, 2, Gas{});
    Gas ir;
    ir.name = QStringLiteral("IR");
    ir.full = 5;
    ir.decimals = 2;
    ir.unit = QStringLiteral("vol%");
    ir.fullLo = 100;
    ir.decimalsLo = 0;
    ir.unitLo = QStringLiteral("%LEL");
    ir.ratio = 44000;
    setGas(log, 3, ir);
    Gas h2s = gas("H2S", 200, 0, "ppm");
    h2s.fullLo = 20;
    h2s.decimalsLo = 1;
    setGas(log, 4, h2s);
    setGas(log, 5, gas("CO", -10000, 0, "ppm"));
    setGas(log, 6, gas("Temperature", 70, 1, "C"));
    const float levels[6][4] = {{5000, 10000, 0, 0}, {19.5f, 18, 0, 0}, {0, 0, 0, 0},
                                {10, 20, 0, 0},      {10, 30, 5, 1},    {25, 50, 0, 0}};
    for (int g = 0; g < 6; ++g) {
        log.setGasListInfo(g, 11, levels[g][0]);
        log.setGasListInfo(g, 12, levels[g][1]);
        log.setGasListInfo(g, 14, levels[g][2]);
        log.setGasListInfo(g, 15, levels[g][3]);
    }
    log.setGasListInfo(4, 17, 8); // the STEL level is a second-range value
    log.setDataCount(4);
    // The IR gas (slot 3) logged in its first range, vol%, as the reload keeps it.
    const float values[4][7] = {{12500, 20.9f, -10254, 2.2f, 10, 5, 21.5f},
                                {60000, 30, -10254, 4.84f, 250, 5, 22},
                                {-10000, -5, -10254, -10000, 0, -10253, 75},
                                {-10253, 0, -10254, 0, 12.5f, 0, -10000}};
    for (int i = 0; i < 4; ++i) {
        log.setDateTimes(i, kAlarm.addSeconds(5 * i));
        for (int g = 0; g < 7; ++g)
            log.setValue(g, i, values[i][g]);
    }
}

class SampleText : public ::testing::Test {
protected:
    void SetUp() override { modMain::SetTextLanguage(modMain::TextLanguage::English); }
    void TearDown() override { modMain::SetTextLanguage(modMain::TextLanguage::System); }
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    clsAlarm log;
};

QByteArray golden(const QString &name)
{
    QFile f(QStringLiteral(MORVEX_SOURCE_DIR "/tests/trendsearch/golden/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(SampleText, FilesOfTheFourTypesMatchTheirGoldenFiles)
{
    fixture(log);
    const struct {
        int type;
        int catUnit;
        const char *file;
    } cases[] = {{TS::kTypeComma, -10132, "comma.csv"},
                 {TS::kTypeTab, -10131, "tab.csv"},
                 {TS::kTypeText, -10133, "text.txt"},
                 {TS::kTypeUnitFields, -10132, "units.csv"}};
    for (const auto &c : cases) {
        const QByteArray bytes = TS::FileBytes(TS::Text(&log, 2, c.type, c.catUnit));
        const QByteArray expected = golden(QString::fromLatin1(c.file));
        ASSERT_FALSE(expected.isEmpty()) << c.file;
        EXPECT_EQ(bytes, expected) << c.file << "\n" << bytes.toStdString();
    }
}

TEST_F(SampleText, NothingBeforeATrendIsLoadedAndHeaderLinesAloneWithoutSamples)
{
    fixture(log);
    EXPECT_EQ(TS::Text(&log, 0, TS::kTypeComma, -10132), QString());
    EXPECT_EQ(TS::Text(nullptr, 2, TS::kTypeComma, -10132), QString());

    log.setDataCount(0);
    const QString text = TS::Text(&log, 2, TS::kTypeComma, -10132);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 19); // 18 lines and what follows the last line end
    EXPECT_EQ(lines[16], QString());
    EXPECT_TRUE(lines[17].startsWith(QStringLiteral("No,Date/Time,CH4(50000ppm)")));
    EXPECT_EQ(lines[18], QString());
}

TEST_F(SampleText, EveryDataLineHasAsManyHeaderFieldsAsFields)
{
    fixture(log);
    for (int type : {TS::kTypeComma, TS::kTypeTab, TS::kTypeText, TS::kTypeUnitFields}) {
        const QList<QStringList> lines = TS::Lines(log, type == TS::kTypeUnitFields, -10132);
        ASSERT_EQ(lines.size(), 18 + 4);
        const qsizetype header = lines[17].size();
        EXPECT_EQ(header, type == TS::kTypeUnitFields ? 16 : 9);
        for (int i = 18; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].size(), header) << type << " line " << i;
    }
}

TEST_F(SampleText, SeparatorsAndQuoting)
{
    fixture(log);
    EXPECT_EQ(TS::SeparatorOf(TS::kTypeTab), QLatin1Char('\t'));
    for (int type : {TS::kTypeComma, TS::kTypeText, TS::kTypeUnitFields})
        EXPECT_EQ(TS::SeparatorOf(type), QLatin1Char(','));
    // A name holding the separator is quoted with a comma and plain with a tab.
    EXPECT_TRUE(
        TS::Text(&log, 2, TS::kTypeComma, -10132).contains(QStringLiteral("Name,\"al04,000000_SN-1\"\r\n")));
    EXPECT_TRUE(
        TS::Text(&log, 2, TS::kTypeTab, -10132).contains(QStringLiteral("Name\tal04,000000_SN-1\r\n")));
    log.setGasBaseInfo(0, QStringLiteral("say \"hi\""));
    EXPECT_TRUE(
        TS::Text(&log, 2, TS::kTypeTab, -10132).contains(QStringLiteral("Name\t\"say \"\"hi\"\"\"\r\n")));
}

// The window's table of the same trend: the value rules cell by cell.
TEST_F(SampleText, TableCellsFollowTheValueRules)
{
    fixture(log);
    log.setValue(0, 0, 12500);
    VsGrid table;
    const struct {
        int unit;
        const char *first, *over;
    } units[] = {{-10131, "25 %LEL", "OVER"}, {-10132, "12500 ppm", "OVER"}, {-10133, "1.25 vol%", "OVER"}};
    for (const auto &u : units) {
        BrowseTrendTables::ShowAlarmTable(table, log, u.unit);
        ASSERT_EQ(table.Rows(), 5);
        EXPECT_EQ(table.TextMatrix(1, 2), u.first);
        EXPECT_EQ(table.TextMatrix(2, 2), u.over);
    }
    const QStringList row3 = {table.TextMatrix(3, 2), table.TextMatrix(3, 3), table.TextMatrix(3, 4),
                              table.TextMatrix(3, 5), table.TextMatrix(3, 7), table.TextMatrix(3, 8)};
    EXPECT_EQ(row3, QStringList({"-----", "-OVER", "-----", "-----", "*****", "OVER"}));
    EXPECT_EQ(table.TextMatrix(1, 5), "2.20 vol%"); // 50 %LEL logged in the first range, shown in vol%
    EXPECT_EQ(table.TextMatrix(2, 3), "OVER");
    EXPECT_EQ(table.TextMatrix(0, 4), "----(---)");
    EXPECT_TRUE(table.ColHidden(4));
    EXPECT_FALSE(table.ColHidden(8));
}
