// The separator and unit columns that each save filter gives.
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
