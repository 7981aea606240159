/*
 * Checks small text helpers: which key codes and names are accepted, how blank or quoted text is
 * prepared, and how keys with blank-separated parts are taken apart. The tests call the helpers
 * directly and set up no state, so their order does not matter.
 */
#include "shared/modMainKeys.h"

#include <gtest/gtest.h>

TEST(KeyHelpers, IdKeysAndNameFilter)
{
    EXPECT_FALSE(modMain::IsIdKey('!'));
    EXPECT_FALSE(modMain::IsIdKey('/'));
    EXPECT_TRUE(modMain::IsIdKey('z'));
    // Code 8 is backspace; refusing it would stop the user from correcting an entry.
    EXPECT_TRUE(modMain::IsIdKey(8));
    EXPECT_TRUE(modMain::IsIdKey('_'));
    EXPECT_FALSE(modMain::IsIdKey(0xE9));

    struct Case {
        int key;
        bool symbols;
        bool apostrophe;
        bool accepted;
        int after;
    };
    // Without symbols a small letter is accepted but rewritten, so 97 comes back as 65; with
    // symbols it stays 97. The apostrophe depends on its own flag alone.
    const Case cases[] = {
        {'a', false, false, true, 'A'}, {'/', false, false, false, '/'},     {'Z', false, false, true, 'Z'},
        {' ', false, false, true, ' '}, {'*', false, true, true, '*'},       {'\'', false, true, false, '\''},
        {'/', true, false, true, '/'},  {'~', true, false, true, '~'},       {'\'', true, false, false, '\''},
        {'\'', true, true, true, '\''}, {'a', true, false, true, 'a'},       {8, false, false, true, 8},
        {13, true, true, false, 13},    {0x3042, true, true, false, 0x3042},
    };
    for (const auto &c : cases) {
        // The filter may change the key in place, so it gets a copy of the table's value.
        int key = c.key;
        EXPECT_EQ(modMain::FilterNameKey(key, c.symbols, c.apostrophe), c.accepted) << c.key;
        EXPECT_EQ(key, c.after) << c.key;
    }
}

TEST(KeyHelpers, ValidNameText)
{
    EXPECT_TRUE(modMain::IsValidNameText(QString(), false, false));
    EXPECT_TRUE(modMain::IsValidNameText(QStringLiteral("STATION-1 *_"), false, false));
    // Small letters fail here, although the key filter would have turned them into capitals. Empty
    // text passes, so a caller that needs a name must test for that itself.
    EXPECT_FALSE(modMain::IsValidNameText(QStringLiteral("Station"), false, false));
    EXPECT_TRUE(modMain::IsValidNameText(QStringLiteral("Station/1"), true, false));
    EXPECT_FALSE(modMain::IsValidNameText(QStringLiteral("O'Neil"), true, false));
    EXPECT_TRUE(modMain::IsValidNameText(QStringLiteral("O'Neil"), true, true));
    EXPECT_FALSE(modMain::IsValidNameText(QStringLiteral("Caf\u00e9"), true, true));
    EXPECT_FALSE(modMain::IsValidNameText(QStringLiteral("\u99c5"), true, true));
}

TEST(KeyHelpers, DashesAndSqlQuoting)
{
    // The second argument picks the dash count for blank text: 2 gives 20, 0 gives 16, and 7,
    // which has no count, gives "*". Other text is only trimmed.
    EXPECT_EQ(modMain::BlankToDashes(QStringLiteral("   "), 2), QString(20, QLatin1Char('-')));
    EXPECT_EQ(modMain::BlankToDashes(QString(), 0), QString(16, QLatin1Char('-')));
    EXPECT_EQ(modMain::BlankToDashes(QString(), 7), QStringLiteral("*"));
    EXPECT_EQ(modMain::BlankToDashes(QStringLiteral("  ST 1  "), 1), QStringLiteral("ST 1"));

    // Each quote is doubled. Blank text becomes as many blanks as the second argument says: four
    // blanks with 1 shrink to one.
    EXPECT_EQ(modMain::QuoteSqlText(QStringLiteral("O'Neil"), 0), QStringLiteral("O''Neil"));
    EXPECT_EQ(modMain::QuoteSqlText(QStringLiteral("''"), 0), QStringLiteral("''''"));
    EXPECT_EQ(modMain::QuoteSqlText(QString(), 2), QStringLiteral("  "));
    EXPECT_EQ(modMain::QuoteSqlText(QStringLiteral("    "), 1), QStringLiteral(" "));
    EXPECT_EQ(modMain::QuoteSqlText(QStringLiteral(" a "), 16), QStringLiteral(" a "));
    EXPECT_EQ(modMain::QuoteSqlText(QString(), -1), QString());
}

TEST(KeyHelpers, NodeKeys)
{
    bool ok = false;
    EXPECT_EQ(modMain::NumberBeforeBlank(QStringLiteral("12 L"), &ok), 12);
    EXPECT_TRUE(ok);
    // Empty text counts as a valid 0, while "12" without a blank fails.
    EXPECT_EQ(modMain::NumberBeforeBlank(QString(), &ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(modMain::NumberBeforeBlank(QStringLiteral("12"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(modMain::NumberBeforeBlank(QStringLiteral("AB L"), &ok), 0);
    EXPECT_FALSE(ok);

    EXPECT_EQ(modMain::DropKeySuffix(QStringLiteral("ab")), QString());
    EXPECT_EQ(modMain::DropKeySuffix(QStringLiteral("123 L")), QStringLiteral("123"));
    EXPECT_EQ(modMain::LastWord(QStringLiteral("ST A 1 S")), QStringLiteral("S"));
    EXPECT_EQ(modMain::LastWord(QStringLiteral("abc def   ")), QStringLiteral("def"));
    EXPECT_EQ(modMain::LastWord(QStringLiteral("word")), QStringLiteral("word"));

    // Empty text passes too, so true does not promise a number.
    EXPECT_TRUE(modMain::IsAllDigits(QString()));
    EXPECT_TRUE(modMain::IsAllDigits(QStringLiteral("0123456789")));
    EXPECT_FALSE(modMain::IsAllDigits(QStringLiteral("12a")));
    EXPECT_FALSE(modMain::IsAllDigits(QStringLiteral("-1")));
}
