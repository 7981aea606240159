// The separator and unit columns that each save filter gives, and the row
// dates of a trend in the locale's general date form.
#include "records/BrowseDatasType.h"
#include "records/clsAlarm.h"
#include "shared/modMainLocale.h"
#include "support/LocaleScope.h"
#include "ui/export/DataSampleExport.h"

#include <gtest/gtest.h>

TEST(DataSampleOptions, SeparatorAndUnitColumnsByFilter)
{
    struct Case {
        bool decimalComma;
        int filter;
        char separator;
        bool unitColumns;
    };
    const Case cases[] = {
        {false, 1, ',', false}, {false, 2, '\t', false}, {false, 3, ',', false}, {false, 4, ',', true},
        {true, 1, ';', false},  {true, 2, '\t', false},  {true, 3, ';', false},  {true, 4, ';', true},
    };
    for (const Case &c : cases) {
        const LocaleScope locale(c.decimalComma ? QLocale(QLocale::German, QLocale::Germany)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));
        const DataSampleExport::Options o = DataSampleExport::OptionsForFilter(c.filter);
        EXPECT_EQ(o.separator, QLatin1Char(c.separator)) << c.filter << " " << c.decimalComma;
        EXPECT_EQ(o.unitColumns, c.unitColumns) << c.filter << " " << c.decimalComma;
    }
}

// The row dates of a trend are the "General Date" of every other view, in
// any locale: across midnight, noon and day changes.
TEST(DataSampleOptions, TrendRowDatesAreTheGeneralDate)
{
    BrowseDatasType log;
    log.Types = 2;
    log.setModelName(QStringLiteral("M"));
    clsAlarm &a = *log.Alarm;
    a.setGasListInfo(0, 0, QStringLiteral("CO"));
    a.setGasListInfo(0, 1, 500.0f);
    a.setGasListInfo(0, 4, QStringLiteral("ppm"));
    a.setDataCount(clsAlarm::kSamples);
    const OaDate start = OaDate::fromParts(2024, 12, 31, 23, 58, 0);
    for (int i = 0; i < clsAlarm::kSamples; ++i)
        a.setDateTimes(i, start.addSeconds(i * 97));  // 19 hours, through midnight and noon
    a.setDateTimes(5, OaDate::fromParts(2025, 1, 1)); // exactly midnight
    DataSampleExport::Source s;
    s.log = &log;
    for (const QLocale &l :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::Japanese, QLocale::Japan)}) {
        const LocaleScope locale(l);
        const QStringList lines =
            DataSampleExport::MakeText(s, DataSampleExport::Options{}).split(QStringLiteral("\r\n"));
        const qsizetype first = lines.indexOf(QStringLiteral("No\tDate/Time\tCO(500ppm)\tTemperature")) + 1;
        ASSERT_GT(first, 0);
        for (int i = 0; i < clsAlarm::kSamples; ++i)
            ASSERT_EQ(lines[first + i].section(QLatin1Char('\t'), 1, 1),
                      modMain::FormatDateTimeText(a.DateTimes(i), QStringLiteral("General Date")))
                << l.name().toStdString() << " row " << i;
    }
}
