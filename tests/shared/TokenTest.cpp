/*
 * Checks a tokenizer that cuts a line into numbered slots, guided by three sets of characters:
 * delimiters, quotes and comment marks. The sets are filled first and stay in force for each later
 * setSource, which cuts the new line and sets the count. Slots are not cleared between lines, so
 * only those below TokenCount belong to the current line; a comment's text lies in the slot just
 * past them.
 */
#include "shared/clsToken.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Stops at the count, so a comment's text and leftovers of earlier lines stay out of the list.
QStringList counted(const clsToken &t)
{
    QStringList out;
    for (int i = 0; i < t.TokenCount(); ++i)
        out << t.Tokens(i);
    return out;
}

clsToken settingsTokenizer()
{
    clsToken t;
    t.AddDelimiters(QStringLiteral("\t"));
    t.AddStrings(QStringLiteral("'"));
    t.AddComments(QStringLiteral(";"));
    return t;
}
} // namespace

TEST(Token, SplittingCases)
{
    struct Case {
        const char *delims;
        const char *quotes;
        const char *comments;
        const char *line;
        QStringList tokens;
        const char *atCount;
    };
    // A run of delimiters makes no empty token, but an empty pair of quotes does. Text not yet
    // closed by a delimiter is dropped when a quote opens or a comment begins: x'y z'w loses the
    // x, and KEY, tab, VALUE;note keeps only KEY.
    const Case cases[] = {
        {",", "", "", "a,,b", {"a", "b"}, nullptr},
        {",", "", "", ",a,", {"a"}, nullptr},
        {",", "'", "", "''", {""}, nullptr},
        {" ", "'", "", "x'y z'w", {"y z", "w"}, nullptr},
        {"\t", "", ";", "KEY\tVALUE;note", {"KEY"}, "note"},
        {"\t", "", ";", "KEY\tVALUE\t;note", {"KEY", "VALUE"}, "note"},
        {",", "'", ";", "'a;b,c',d", {"a;b,c", "d"}, nullptr},
        {",", "'", "", "'abc", {"abc"}, nullptr},
        {",", "'\"", "", "'a\"b", {"a", "b"}, nullptr}, // any quote ends quoting
        {",", "", "", "A,a", {"A", "a"}, nullptr},
        {"\r,", "", "", "OK,12\r", {"OK", "12"}, nullptr},
        // comment beats quote beats delimiter
        {";", ";", ";", "a;b", {}, "b"},
    };
    for (const auto &c : cases) {
        // A new object for each row, because character sets and slots would carry over.
        clsToken t;
        for (QChar d : QString::fromLatin1(c.delims))
            t.AddDelimiters(QString(d));
        for (QChar q : QString::fromLatin1(c.quotes))
            t.AddStrings(QString(q));
        for (QChar m : QString::fromLatin1(c.comments))
            t.AddComments(QString(m));
        EXPECT_TRUE(t.setSource(QString::fromLatin1(c.line))) << c.line;
        EXPECT_EQ(counted(t), c.tokens) << c.line;
        if (c.atCount) {
            EXPECT_EQ(t.Tokens(t.TokenCount()), QLatin1String(c.atCount)) << c.line;
        }
    }
}

TEST(Token, SlotsSurviveShorterLinesAndEmptyLines)
{
    clsToken t = settingsTokenizer();
    t.setSource(QStringLiteral("A\tB\tC"));
    t.setSource(QStringLiteral("X"));
    EXPECT_EQ(t.TokenCount(), 1);
    EXPECT_EQ(t.Tokens(0), QStringLiteral("X"));
    EXPECT_EQ(t.Tokens(1), QStringLiteral("B")); // an earlier line's leftover
    // An empty line resets the count and the source but leaves the slots, so slot 0 still holds X.
    t.setSource(QString());
    EXPECT_EQ(t.TokenCount(), 0);
    EXPECT_EQ(t.Tokens(0), QStringLiteral("X"));
    EXPECT_EQ(t.Source(), QString());
    // callers may write and count slots themselves
    EXPECT_TRUE(t.setTokens(50, QStringLiteral("last")));
    EXPECT_EQ(t.Tokens(50), QString()); // slot 50 never reads back
    EXPECT_FALSE(t.setTokens(51, QStringLiteral("x")));
    EXPECT_EQ(t.Tokens(-1), QString());
    // The count is simply set; it need not match what the last line gave.
    t.setTokenCount(7);
    EXPECT_EQ(t.TokenCount(), 7);
}

TEST(Token, FiftySecondTokenIsAnErrorNotACrash)
{
    clsToken t;
    t.AddDelimiters(QStringLiteral(","));
    QStringList parts;
    for (int i = 0; i < 51; ++i)
        parts << QString::number(i);
    // 51 tokens fill slots 0 to 50, the last that can be written.
    EXPECT_TRUE(t.setSource(parts.join(QLatin1Char(','))));
    EXPECT_EQ(t.TokenCount(), 51);
    EXPECT_EQ(t.Tokens(49), QStringLiteral("49"));
    parts << QStringLiteral("51") << QStringLiteral("52");
    // The 52nd token would need slot 51. The cut stops there, and the tokens already stored and
    // their count of 51 remain.
    EXPECT_FALSE(t.setSource(parts.join(QLatin1Char(','))));
    EXPECT_EQ(t.TokenCount(), 51);
    EXPECT_EQ(t.Tokens(0), QStringLiteral("0"));
    // a comment after 51 tokens needs slot 51 as well
    t.AddComments(QStringLiteral(";"));
    parts.resize(51);
    // The comma before the mark closes the 51st token; without it that token would be dropped and
    // the comment would fit in slot 50.
    EXPECT_FALSE(t.setSource(parts.join(QLatin1Char(',')) + QStringLiteral(",;c")));
    EXPECT_EQ(t.TokenCount(), 51);
}

TEST(Token, CharacterSets)
{
    clsToken t;
    // A set holds ten characters: a to j are taken and k is refused, so "xkx" below stays whole.
    for (int i = 0; i < 11; ++i)
        t.AddDelimiters(QString(QChar('a' + i)));
    EXPECT_EQ(t.Delimiters(9), QStringLiteral("j"));
    EXPECT_EQ(t.Delimiters(10), QString()); // the 11th add changed nothing
    t.setSource(QStringLiteral("xkx"));
    EXPECT_EQ(counted(t), QStringList{QStringLiteral("xkx")});

    clsToken q;
    q.AddStrings(QStringLiteral("'"));
    EXPECT_EQ(q.StringRanges(0), QStringLiteral("'"));
    EXPECT_EQ(q.StringRanges(1), QString());
    EXPECT_EQ(q.Delimiters(0), QString());
    // a written slot beyond the count is not a member
    q.setDelimiters(3, QStringLiteral(","));
    EXPECT_EQ(q.Delimiters(3), QString());
    q.setSource(QStringLiteral("a,b"));
    EXPECT_EQ(q.TokenCount(), 1);
    // a member of more than one character never matches
    q.AddDelimiters(QStringLiteral(",,"));
    q.setSource(QStringLiteral("a,b"));
    EXPECT_EQ(q.TokenCount(), 1);
    // The ",," was the first one added, so it is member 0 and this write replaces it. The same
    // write to slot 3 had no effect because the count did not reach it.
    q.setDelimiters(0, QStringLiteral(","));
    q.setSource(QStringLiteral("a,b"));
    EXPECT_EQ(q.TokenCount(), 2);
    q.ClearDelimiters();
    EXPECT_EQ(q.Delimiters(0), QString());
    q.setSource(QStringLiteral("a,b"));
    EXPECT_EQ(q.TokenCount(), 1);
}
