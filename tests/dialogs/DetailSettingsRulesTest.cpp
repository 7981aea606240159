// The detail settings' hidden option rows and the copy of changed settings
// into the instrument, without a window.

#include "support/LanguageScope.h"

#include "model/clsInstrument.h"
#include "ui/dialogs/DetailSettingsRules.h"

#include <gtest/gtest.h>

using namespace DetailSettingsRules;

namespace {

// Checks the table of option rows in both directions, from stored code to cell text and back, and
// then the copying of edited settings between two instruments. Rows are looked up by their number,
// because the numbering has a gap and does not match the position in the table. Text that stands
// for no code reads back as an empty optional, which keeps it apart from code 0. CopyChanged is
// judged by both the values and the change flags it leaves behind.
const SettingRow &row(int number)
{
    for (const SettingRow &r : Rows())
        if (r.row == number)
            return r;
    // Static because a reference to it is returned; a plain local would be gone by then.
    static SettingRow none;
    return none;
}

TEST(DetailSettings, RowsShowAndReadBackTheirCodes)
{
    // The expected texts are English, so the language is fixed for the length of the test.
    LanguageScope english(modMain::TextLanguage::English);
    std::vector<int> numbers;
    for (const SettingRow &r : Rows())
        numbers.push_back(r.row);
    // 19 and 20 do not occur, so row 21 sits at index 18.
    EXPECT_EQ(numbers,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23}));

    // In a choice row the code is not the number shown: code 3 of row 12 reads "90". Rows 3 and 23
    // show the code itself.
    const struct {
        int row;
        qint32 code;
        const char *text;
    } cases[] = {
        {1, 0, "Reset"}, {1, 1, "Latch"}, {2, 1, "On"},   {5, 2, "None"}, {6, 2, "vol"},   {7, 0, "H-L"},
        {12, 3, "90"},   {13, 4, "50"},   {14, 1, "120"}, {17, 2, "60"},  {3, 365, "365"}, {23, -5, "-5"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CellText(row(c.row).choices, c.code), QString::fromLatin1(c.text)) << c.row;
        EXPECT_EQ(CodeOf(row(c.row), QString::fromLatin1(c.text)), c.code) << c.row;
    }
    // Compared trimmed and in any letter case.
    EXPECT_EQ(CodeOf(row(6), QStringLiteral(" AUTO ")), 0);
}

TEST(DetailSettings, ACodeOutsideItsListIsKept)
{
    LanguageScope english(modMain::TextLanguage::English);
    // Row 1 knows 0 and 1; code 2 has no text, and the empty text gives no code back.
    EXPECT_EQ(CellText(row(1).choices, 2), QString());
    EXPECT_EQ(CodeOf(row(1), QString()), std::nullopt);
    EXPECT_EQ(CellText(row(2).choices, -1), QString());
    EXPECT_EQ(CodeOf(row(12), QStringLiteral("75")), std::nullopt);
    EXPECT_EQ(CodeOf(row(3), QStringLiteral("40000")), std::nullopt) << "beyond a 16-bit setting";
    EXPECT_EQ(CodeOf(row(23), QStringLiteral("40000")), 40000);
    EXPECT_EQ(CodeOf(row(9), QStringLiteral("x")), std::nullopt);
}

TEST(DetailSettings, OnlyChangedSettingsReachTheInstrument)
{
    clsInstrument instrument;
    instrument.setAlarmMode(2);
    instrument.setFlowLevel(250);
    instrument.ClearChangeFlags();
    instrument.setChange_FlowLevel(kFlagFalse);
    // Taken after the flags are lowered, so both start with equal values and no pending change.
    clsInstrument copy = instrument;

    // With nothing edited, the copy must raise no flag and leave the values alone.
    CopyChanged(instrument, copy);
    EXPECT_EQ(instrument.Change_FlowLevel(), 0);
    EXPECT_EQ(instrument.Change_ChPort(), 0);
    EXPECT_EQ(instrument.Change_StationList(0), 0);
    EXPECT_EQ(instrument.AlarmMode(), 2);

    copy.setStationList(3, QStringLiteral("NEW"));
    copy.setChPort(2, 6);
    copy.setLcBuzzer(1);
    CopyChanged(instrument, copy);
    // Station names are flagged one by one, so entry 4 stays unmarked, while the ports share a
    // flag read without an index.
    EXPECT_EQ(instrument.StationList(3), QStringLiteral("NEW"));
    EXPECT_NE(instrument.Change_StationList(3), 0);
    EXPECT_EQ(instrument.Change_StationList(4), 0);
    EXPECT_EQ(instrument.ChPort(2), 6);
    EXPECT_NE(instrument.Change_ChPort(), 0);
    EXPECT_EQ(instrument.LcBuzzer(), 1);
    EXPECT_EQ(instrument.Change_UserID(), 0);
}

} // namespace
