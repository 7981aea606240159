// Station and user lists without a window: one rule per list for keys and
// names, the leading-blank counter, and the list file written and read whole.

#include "ui/dialogs/NameListRules.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

using namespace NameListRules;

namespace {

// What typing may enter differs by list; the judgement of a name in either
// list is one: at most 16 printable ASCII characters.
TEST(NameLists, OneRulePerListForTypingAndOneJudgementForBoth)
{
    const struct {
        const char *name;
        bool station, user, entry;
    } cases[] = {
        {"", true, true, true},
        {"PLANT-A 7_*", true, true, true},
        {"Plant #3's", true, false, true},
        {"abc", true, false, true},
        {"J.DOE", true, false, true},
        {"1234567890123456", true, true, true},
        {"12345678901234567", false, false, false},
        {"TAB\tX", false, false, false},
        {"\xC3\xA9T\xC3\xA9", false, false, false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(IsValidName(List::Station, name), c.station) << c.name;
        EXPECT_EQ(IsValidName(List::User, name), c.user) << c.name;
        EXPECT_EQ(IsValidEntry(name), c.entry) << c.name;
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
    names[10] = QStringLiteral("\"\"");
    names[11] = QStringLiteral("\"AB\"");
    names[12] = QStringLiteral("\"");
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
        EXPECT_EQ(ParseImport(bytes, sep), names);
    }
    EXPECT_TRUE(ExportBytes(names, QLatin1Char(',')).contains("6,\"NORTH,GATE\"\r\n"));
    EXPECT_TRUE(ExportBytes(names, QLatin1Char(',')).contains("7,\"SAY \"\"HI\"\"\"\r\n"));
}

// Each line splits at the separator and at TAB, runs of them giving no empty
// field; the entry number is dropped and the fields after it are joined by
// the separator. A name quoted as the export writes it comes back whole.
TEST(NameLists, ImportSplitsAtEveryDelimiter)
{
    const struct {
        const char *line;
        QChar separator;
        const char *name;
    } cases[] = {
        {"1,ALPHA", u',', "ALPHA"},
        {"1,A,,B", u',', "A,B"},
        {"1,,NAME", u',', "NAME"},
        {"1\tA\tB", u',', "A,B"},
        {"1\t\tA", u',', "A"},
        {"1,\tA,\t", u',', "A"},
        {",1,A", u',', "A"},
        {"1,A,", u',', "A"},
        {"1", u',', ""},
        {"", u',', ""},
        {",NAME", u',', ""}, // its one field is the entry number
        {"1, LEAD", u',', " LEAD"},
        {"1,o'brien", u',', "o'brien"},
        {"1,\"A,,B\"", u',', "A,,B"},
        {"1\t\"A,B\"", u',', "A,B"},
        {"1,\"SAY \"\"HI\"\"\"", u',', "SAY \"HI\""},
        {"1,SAY \"HI\"", u',', "SAY \"HI\""},
        // Quotes the export would not have written are characters of the name.
        {"1,\"\"", u',', "\"\""},
        {"1,\"AB\"", u',', "\"AB\""},
        {"1;\"A,B\"", u';', "\"A,B\""},
        {"1,\"\"\"\"", u',', "\""},
        {"1;A;;B", u';', "A;B"},
        {"1;A,B", u';', "A,B"},
        {"1\tA\tB", u';', "A;B"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImportedName(QString::fromUtf8(c.line), c.separator), QString::fromUtf8(c.name)) << c.line;

    const QByteArray file = "1,ALPHA\r\n"
                            "2\tBETA,GAMMA\r\n"
                            "3\r\n"
                            "\r\n"
                            "X;Y,DELTA\n";
    EXPECT_EQ(ParseImport(file, QLatin1Char(',')),
              (QStringList{QStringLiteral("ALPHA"), QStringLiteral("BETA,GAMMA"), QString(), QString(),
                           QStringLiteral("DELTA")}));
    // No capitals are forced on a user name read from a file.
    EXPECT_EQ(ParseImport("1,smith\r\n", QLatin1Char(',')), QStringList{QStringLiteral("smith")});

    QByteArray many;
    for (int k = 0; k < 130; ++k)
        many += QByteArray::number(k + 1) + ",N" + QByteArray::number(k) + "\r\n";
    const QStringList full = ParseImport(many, QLatin1Char(','));
    ASSERT_EQ(full.size(), kEntries);
    EXPECT_EQ(full.last(), QStringLiteral("N127"));
}

// A name the list does not allow comes in as the file gives it, in its own
// line's place, and the lines around it come in too: the list marks it.
TEST(NameLists, ANameTheListRefusesComesInAsItIs)
{
    const struct {
        QByteArray line;
        QString name;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQ", QStringLiteral("ABCDEFGHIJKLMNOPQ")}, // 17 characters
        {"TAB\x01X", QStringLiteral("TAB\x01X")},                   // below the blank
        {"CAF\xC3\xA9", QString::fromUtf8("CAF\xC3\xA9")},          // beyond "~"
        {"CAF\xE9", QString::fromUtf8("CAF\xC3\xA9")},              // not UTF-8: read as Latin-1
        {"\"OPEN", QStringLiteral("\"OPEN")},                       // a quote never closed
        {"\"A\"B", QStringLiteral("\"A\"B")},                       // text after the closing quote
        {"\"A\"\"B\"", QStringLiteral("A\"B")},                     // well quoted
    };
    for (const auto &c : cases) {
        const QStringList names = ParseImport("1,OK\r\n2," + c.line + "\r\n3,OK\r\n", QLatin1Char(','));
        EXPECT_EQ(names, (QStringList{QStringLiteral("OK"), c.name, QStringLiteral("OK")}))
            << c.line.constData();
    }
    EXPECT_FALSE(IsValidEntry(cases[0].name));
    EXPECT_FALSE(IsValidEntry(cases[1].name));
    EXPECT_FALSE(IsValidEntry(cases[2].name));
}

// A stand-in for a file whose reading fails after a number of bytes, as a
// file on a lost network share does.
class FailingFile : public QIODevice {
public:
    FailingFile(QByteArray bytes, qint64 failAt) : m_bytes(std::move(bytes)), m_failAt(failAt)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (m_at >= m_failAt) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min({max, m_failAt - m_at, qint64(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
    qint64 m_at = 0;
};

TEST(NameLists, AFailedReadKeepsTheLinesReadWhole)
{
    const QByteArray file = "1,ALPHA\r\n2,BETA\r\n3,GAMMA\r\n";
    const struct {
        qint64 failAt;
        QStringList names;
    } cases[] = {
        {file.size() + 1, {QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("GAMMA")}},
        {file.indexOf("3,") + 4, {QStringLiteral("ALPHA"), QStringLiteral("BETA")}}, // within line 3
        {file.indexOf("3,"), {QStringLiteral("ALPHA"), QStringLiteral("BETA")}},     // at its start
        {0, {}},
    };
    for (const auto &c : cases) {
        FailingFile device(file, c.failAt);
        const Import r = ReadImport(device, QLatin1Char(','));
        EXPECT_EQ(r.names, c.names) << c.failAt;
        EXPECT_EQ(r.error.isEmpty(), c.failAt > file.size()) << c.failAt;
    }
}

TEST(NameLists, AnOverlongLineIsReadInPartAndPassedOver)
{
    const QByteArray longName(3 * kMaxLineBytes, 'W');
    QBuffer device;
    device.setData("1," + longName + "\r\n2,NEXT\r\n3," + longName);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    const Import r = ReadImport(device, QLatin1Char(','));
    EXPECT_TRUE(r.error.isEmpty());
    ASSERT_EQ(r.names.size(), 3);
    EXPECT_EQ(r.names[0], QString(kMaxLineBytes - 2, QLatin1Char('W')));
    EXPECT_EQ(r.names[1], QStringLiteral("NEXT"));
    EXPECT_FALSE(IsValidEntry(r.names[2]));

    // No more than 128 lines are read.
    QByteArray many;
    for (int k = 0; k < 200; ++k)
        many += "1,N\n";
    device.close();
    device.setData(many);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadImport(device, QLatin1Char(',')).names.size(), kEntries);
    EXPECT_EQ(device.pos(), kEntries * 4);
}

} // namespace
