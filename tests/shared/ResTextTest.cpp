/*
 * Checks the numbered texts at two levels. The table tests read the EN and JP folders from the
 * compiled-in resources and from the source tree, or feed lines straight into an empty table, and
 * look at the numbers, texts and problems it collected. The remaining tests go through the modMain
 * functions, which look a number up in the current language and replace its ~ codes with
 * arguments. Those that depend on language or number format set it with a scope object held for
 * the block or test.
 */
#include "shared/ResTextTable.h"
#include "shared/modMainTexts.h"

#include "support/LanguageScope.h"
#include "support/LocaleScope.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

using modMain::TextLanguage;

// Every area adds its own text files; the merged tables must stay consistent.
TEST(ResTextTables, NoDuplicatesAndEveryEnglishNumberTranslated)
{
    const ResTextTable en = ResTextTable::fromFolder(QStringLiteral(":/texts/EN"));
    const ResTextTable jp = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    EXPECT_TRUE(en.problems().isEmpty()) << en.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(jp.problems().isEmpty()) << jp.problems().join(QLatin1Char('\n')).toStdString();
    for (int n : en.numbers())
        EXPECT_TRUE(jp.contains(n)) << "text " << n << " has no Japanese form";
    // Text 101 differs per language and 102 is the same in both, so loading the wrong folder for a
    // table shows up here.
    EXPECT_EQ(en.text(101), QStringLiteral("EN"));
    EXPECT_EQ(jp.text(101), QStringLiteral("JP"));
    EXPECT_EQ(en.text(102), QStringLiteral("MORVEX"));
    EXPECT_EQ(jp.text(102), QStringLiteral("MORVEX"));
}

// The resource tables must match the source files (a stale build would hide a
// new file from the check above).
TEST(ResTextTables, ResourcesMatchSourceFolders)
{
    for (const char *lang : {"EN", "JP"}) {
        const ResTextTable res = ResTextTable::fromFolder(QStringLiteral(":/texts/") + QLatin1String(lang));
        const ResTextTable src =
            ResTextTable::fromFolder(QStringLiteral(MORVEX_SOURCE_DIR "/res/texts/") + QLatin1String(lang));
        // Compares which numbers exist, not their wording.
        EXPECT_EQ(res.numbers(), src.numbers()) << lang;
    }
}

TEST(ResTextTables, DuplicateAndMalformedLinesAreReported)
{
    ResTextTable t;
    t.addText(QStringLiteral("# comment\n10\tfirst\r\n\nbad line\n11\t\n"), QStringLiteral("a.txt"));
    t.addText(QStringLiteral("10\tsecond\nx\ty\n"), QStringLiteral("b.txt"));
    // The first definition wins; the second one for 10 is only reported.
    EXPECT_EQ(t.text(10), QStringLiteral("first"));
    // A number with nothing after its tab is defined as an empty text, which contains() tells
    // apart from a missing number.
    EXPECT_TRUE(t.contains(11));
    EXPECT_EQ(t.text(11), QString());
    ASSERT_EQ(t.problems().size(), 3);
    EXPECT_TRUE(t.problems()[0].startsWith(QStringLiteral("a.txt:4")));
    EXPECT_TRUE(t.problems()[1].contains(QStringLiteral("already defined at a.txt:2")));
    EXPECT_TRUE(t.problems()[2].startsWith(QStringLiteral("b.txt:2")));
}

TEST(ResText, ExpansionCases)
{
    const QVariantList two{QStringLiteral("X"), QStringLiteral("Y")};
    struct Case {
        const char *text;
        QVariantList args;
        const char *expected;
    };
    // A ~ and the character after it are consumed as a pair. ~c gives CR LF and ~t a tab, in
    // either case; a digit picks an argument counted from 1, and ~0 or a digit past the last
    // argument gives nothing. Any other pair vanishes, so "~~1" drops "~~" and keeps a plain "1".
    const Case cases[] = {
        {"plain text", two, "plain text"},
        {"ends~c", {}, "ends\r\n"},
        {"a~Cb~tc~Td", {}, "a\r\nb\tc\td"},
        {"[~3][~0][~2][~1]", two, "[][][Y][X]"},
        {"a~xb~-c", {}, "abc"},
        {"~~1", two, "1"},
        {"~~", {}, ""},
        {"trailing~", {}, "trailing"},
        {"~9", two, ""},
        // Argument text is inserted as it is and never expanded again.
        {"<~1>", {QStringLiteral("a~tb")}, "<a~tb>"},
        {"<~1~2>", {QStringLiteral("~1"), QStringLiteral("~")}, "<~1~>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modMain::ExpandResText(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(ResText, Text300PutsArgumentsInTheTranslationsOrder)
{
    {
        LanguageScope en(TextLanguage::English);
        EXPECT_EQ(modMain::LoadResText(101), QStringLiteral("EN"));
        EXPECT_EQ(modMain::LoadResText(300, "X", "Y"),
                  QStringLiteral("A data base is being used for Y on X."));
        EXPECT_EQ(modMain::LoadResText(300, QVariantList{QStringLiteral("X"), QStringLiteral("Y")}),
                  QStringLiteral("A data base is being used for Y on X."));
    }
    {
        // Same arguments, opposite order: the English text puts the second argument first, the
        // Japanese one the first.
        LanguageScope jp(TextLanguage::Japanese);
        EXPECT_EQ(modMain::LoadResText(101), QStringLiteral("JP"));
        const QString s = modMain::LoadResText(300, "X", "Y");
        EXPECT_LT(s.indexOf(QLatin1Char('X')), s.indexOf(QLatin1Char('Y'))) << s.toStdString();
    }
}

TEST(ResText, ArgsArrayWithLowerBound)
{
    LanguageScope en(TextLanguage::English);
    // 5537: "---Instrument Upload Finished---. Date = ~1[Time = ~2]~c"
    const QVariantList one{QStringLiteral("D")};
    // The last parameter is the array's lower bound. With 1, ~1 falls below the first element and
    // stays empty, while ~2 gets "D".
    EXPECT_EQ(modMain::LoadResTextArgs(5537, QStringLiteral("ignored"), one, 1),
              QStringLiteral("---Instrument Upload Finished---. Date = [Time = D]\r\n"));
    EXPECT_EQ(modMain::LoadResTextArgs(5537, QStringLiteral("ignored"), {}),
              QStringLiteral("---Instrument Upload Finished---. Date = [Time = ]\r\n"));
    EXPECT_EQ(modMain::LoadResTextArgs(5537, QString(), {QStringLiteral("D"), QStringLiteral("T")}),
              QStringLiteral("---Instrument Upload Finished---. Date = D[Time = T]\r\n"));
}

TEST(ResText, MissingNumberGivesEmptyText)
{
    LanguageScope en(TextLanguage::English);
    EXPECT_FALSE(modMain::HasResText(31999));
    // Arguments for a missing number are dropped without an error.
    EXPECT_EQ(modMain::LoadResText(31999, "X"), QString());
}

TEST(ResText, ArgumentsFollowTheUsersLocale)
{
    LocaleScope de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(modMain::VariantText(12.5), QStringLiteral("12,5"));
    // Whole numbers get no group separator, so this is not "12.345".
    EXPECT_EQ(modMain::VariantText(qint64(12345)), QStringLiteral("12345"));
    EXPECT_EQ(modMain::VariantText(QVariant()), QString());
    // A time of midnight is left out, giving the date alone in the locale's short format.
    EXPECT_EQ(modMain::VariantText(QDateTime(QDate(2011, 7, 4), QTime(0, 0))),
              QLocale().toString(QDate(2011, 7, 4), QLocale::ShortFormat));
    // 1.25 is exact in binary, so the float gains no stray digits when widened.
    EXPECT_EQ(modMain::ExpandResText(QStringLiteral("~1/~2"), {1.25f, 7}), QStringLiteral("1,25/7"));
}
