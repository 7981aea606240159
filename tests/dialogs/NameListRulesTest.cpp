// Station and user lists without a window: one rule per list for keys and
// names, the leading-blank counter, and the list file written and read whole.

#include "ui/dialogs/NameListRules.h"

#include <gtest/gtest.h>

using namespace NameListRules;

namespace {

TEST(NameLists, OneRulePerList)
{
    const struct {
        const char *name;
        bool station, user;
    } cases[] = {
        {"", true, true},         {"PLANT-A 7_*", true, true},         {"Plant #3's", true, false},
        {"abc", true, false},     {"1234567890123456", true, true},    {"12345678901234567", false, false},
        {"TAB\tX", false, false}, {"\xC3\xA9T\xC3\xA9", false, false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(IsValidName(List::Station, name), c.station) << c.name;
        EXPECT_EQ(IsValidName(List::User, name), c.user) << c.name;
    }
    EXPECT_EQ(Normalized(List::User, QStringLiteral("ab-1")), QStringLiteral("AB-1"));
    EXPECT_EQ(Normalized(List::Station, QStringLiteral("ab-1")), QStringLiteral("ab-1"));
}

TEST(NameLists, TypedKeys)
{
    const struct {
        List list;
        int key;
        int length;
        bool accepted;
        int after;
    } cases[] = {
        {List::User, 'a', 0, true, 'A'},    {List::Station, 'a', 0, true, 'a'},
        {List::User, '\'', 0, false, 0},    {List::Station, '\'', 0, true, '\''},
        {List::User, '#', 0, false, 0},     {List::Station, '#', 0, true, '#'},
        {List::Station, 'X', 16, false, 0}, {List::User, 8, 16, true, 8},
        {List::Station, 9, 0, false, 0},    {List::User, ' ', 15, true, ' '},
    };
    for (const auto &c : cases) {
        int key = c.key;
        EXPECT_EQ(AcceptKey(c.list, key, c.length), c.accepted) << c.key;
        if (c.accepted) {
            EXPECT_EQ(key, c.after) << c.key;
        }
    }
}

TEST(NameLists, LeadingBlanks)
{
    EXPECT_EQ(LeftSpaceText(QString()), QStringLiteral("(Left space 0)"));
    EXPECT_EQ(LeftSpaceText(QStringLiteral("   AB")), QStringLiteral("(Left space 3)"));
    EXPECT_EQ(LeftSpaceText(QStringLiteral("     ")), QStringLiteral("(Left space 5)"));
    EXPECT_EQ(LeftSpaceText(QStringLiteral("A  B")), QStringLiteral("(Left space 0)"));
}

QStringList sampleNames()
{
    QStringList names;
    for (int k = 0; k < kEntries; ++k)
        names << QStringLiteral("SITE %1").arg(k);
    names[5] = QStringLiteral("NORTH,GATE");
    names[6] = QStringLiteral("SAY \"HI\"");
    names[7] = QString();
    names[8] = QStringLiteral("  LEAD");
    names[9] = QStringLiteral("A,,B");
    return names;
}

TEST(NameLists, ExportedFileComesBackUnchanged)
{
    const QStringList names = sampleNames();
    for (QChar sep : {QLatin1Char(','), QLatin1Char(';')}) {
        const QByteArray bytes = ExportBytes(names, sep);
        const QList<QByteArray> lines = bytes.mid(3).split('\n');
        ASSERT_EQ(lines.size(), kEntries + 1) << "128 lines, each ending in CR LF";
        EXPECT_TRUE(lines[0].startsWith("1") && lines[0].endsWith('\r'));
        const Import back = ParseImport(List::Station, bytes, sep);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.names, names);
    }
    EXPECT_TRUE(ExportBytes(names, QLatin1Char(',')).contains("6,\"NORTH,GATE\"\r\n"));
    EXPECT_TRUE(ExportBytes(names, QLatin1Char(',')).contains("7,\"SAY \"\"HI\"\"\"\r\n"));
}

TEST(NameLists, ImportSplitsOnceAndReadsWhatItCan)
{
    const QByteArray file = "1,ALPHA\r\n"
                            "2\tBETA,GAMMA\r\n"
                            "3\r\n"
                            "\r\n"
                            "X;Y,DELTA\n";
    const Import r = ParseImport(List::Station, file, QLatin1Char(','));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.names, (QStringList{QStringLiteral("ALPHA"), QStringLiteral("BETA,GAMMA"), QString(),
                                    QString(), QStringLiteral("DELTA")}));
    // User names come in as capitals, as typing enters them.
    EXPECT_EQ(ParseImport(List::User, "1,smith\r\n", QLatin1Char(',')).names,
              QStringList{QStringLiteral("SMITH")});

    QByteArray many;
    for (int k = 0; k < 130; ++k)
        many += QByteArray::number(k + 1) + ",N" + QByteArray::number(k) + "\r\n";
    const Import full = ParseImport(List::Station, many, QLatin1Char(','));
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.names.size(), kEntries);
    EXPECT_EQ(full.names.last(), QStringLiteral("N127"));

    // Not UTF-8: read as Latin-1, and the accented letter is refused.
    const Import latin = ParseImport(List::Station, "1,CAF\xE9\r\n", QLatin1Char(','));
    EXPECT_FALSE(latin.ok);
    EXPECT_EQ(latin.reason, kReasonCharacter);
}

TEST(NameLists, OneBadLineRefusesTheWholeFile)
{
    const struct {
        QByteArray file;
        int line, reason;
    } cases[] = {
        {"1,OK\r\n2,ABCDEFGHIJKLMNOPQ\r\n3,OK\r\n", 2, kReasonTooLong},
        {"1,OK\r\n2,OK\r\n3,TAB\x01X\r\n", 3, kReasonCharacter},
        {"1,\"OPEN\r\n", 1, kReasonQuote},
        {"1,\"A\"B\r\n", 1, kReasonQuote},
    };
    for (const auto &c : cases) {
        const Import r = ParseImport(List::Station, c.file, QLatin1Char(','));
        EXPECT_FALSE(r.ok) << c.file.constData();
        EXPECT_TRUE(r.names.size() < c.line);
        EXPECT_EQ(r.badLine, c.line);
        EXPECT_EQ(r.reason, c.reason);
    }
    EXPECT_FALSE(ParseImport(List::User, "1,O'NEIL\r\n", QLatin1Char(',')).ok);
    EXPECT_TRUE(ParseImport(List::Station, "1,O'NEIL\r\n", QLatin1Char(',')).ok);
}

} // namespace
