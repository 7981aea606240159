// The Japanese texts use one term per concept, as res/texts/GLOSSARY.md lists
// them, and the questions that erase or delete say what goes for good.

#include "shared/ResTextTable.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Term {
    QStringList english;   // any of these in the English text ...
    QString japanese;      // ... asks for this in the Japanese text
    QStringList forbidden; // never in any Japanese text
};

QStringList alternatives(const QString &cell)
{
    QStringList out;
    for (const QString &part : cell.split(QStringLiteral(" / "), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

// The rows of the markdown table whose header row starts with `firstHeader`,
// each as its trimmed cells.
QList<QStringList> tableRows(const QString &markdown, const QString &firstHeader)
{
    QList<QStringList> rows;
    bool inTable = false;
    for (const QString &raw : markdown.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1Char('|'))) {
            inTable = false;
            continue;
        }
        QStringList cells = line.split(QLatin1Char('|'));
        cells = cells.mid(1, cells.size() - 2); // drop the text outside the outer bars
        for (QString &c : cells)
            c = c.trimmed();
        if (cells.value(0) == firstHeader) {
            inTable = true;
            continue;
        }
        if (inTable && !cells.value(0).startsWith(QLatin1Char('-')))
            rows.append(cells);
    }
    return rows;
}

QList<Term> parseGlossary(const QString &markdown)
{
    QList<Term> terms;
    for (const QStringList &cells : tableRows(markdown, QStringLiteral("English")))
        if (cells.size() == 3)
            terms.append({alternatives(cells[0]), cells[1], alternatives(cells[2])});
    return terms;
}

// Captions allowed a short form on a control too tight for the full term.
QHash<int, QString> parseShortForms(const QString &markdown)
{
    QHash<int, QString> forms;
    for (const QStringList &cells : tableRows(markdown, QStringLiteral("Number")))
        if (cells.size() == 3)
            forms.insert(cells[0].toInt(), cells[1]);
    return forms;
}

QString glossaryText()
{
    QFile file(QStringLiteral(MORVEX_SOURCE_DIR "/res/texts/GLOSSARY.md"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QList<Term> glossary()
{
    return parseGlossary(glossaryText());
}

// Every place where the Japanese table strays from the glossary.
QStringList glossaryProblems(const QList<Term> &terms, const ResTextTable &en, const ResTextTable &jp,
                             const QHash<int, QString> &shortForms = {})
{
    QStringList problems;
    for (const Term &term : terms) {
        for (int n : jp.numbers()) {
            const QString japanese = jp.text(n);
            for (const QString &bad : term.forbidden)
                if (japanese.contains(bad))
                    problems << QStringLiteral("%1: %2 instead of %3").arg(n).arg(bad, term.japanese);
        }
        for (const QString &word : term.english) {
            const QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(word),
                                        QRegularExpression::CaseInsensitiveOption);
            for (int n : en.numbers()) {
                if (!en.text(n).contains(re) || !jp.contains(n))
                    continue;
                if (shortForms.contains(n)) {
                    if (jp.text(n) != shortForms.value(n))
                        problems << QStringLiteral("%1: neither %2 nor its short form %3")
                                        .arg(n)
                                        .arg(term.japanese, shortForms.value(n));
                    continue;
                }
                if (!jp.text(n).contains(term.japanese))
                    problems << QStringLiteral("%1: \"%2\" without %3").arg(n).arg(word, term.japanese);
            }
        }
    }
    return problems;
}

ResTextTable table(std::initializer_list<std::pair<int, const char *>> rows)
{
    QString text;
    for (const auto &[n, t] : rows)
        text += QString::number(n) + QLatin1Char('\t') + QString::fromUtf8(t) + QLatin1Char('\n');
    ResTextTable out;
    out.addText(text, QStringLiteral("fixture"));
    return out;
}

} // namespace

// The renderings every Japanese text must keep to; the glossary may add more.
TEST(Glossary, ListsTheAgreedTerms)
{
    const QList<Term> terms = glossary();
    const std::pair<const char *, const char *> agreed[] = {
        {"alarm", "警報"},
        {"trouble", "故障"},
        {"instrument", "機器"},
        {"serial port", "シリアルポート"},
        {"automatic download", "自動ダウンロード"},
        {"last calibration", "最終校正"},
        {"PC", "PC"},
        {"clear", "消去"},
        {"delete", "削除"},
    };
    for (const auto &[english, japanese] : agreed) {
        const QString wanted = QString::fromUtf8(english);
        const auto it = std::find_if(terms.begin(), terms.end(),
                                     [&wanted](const Term &t) { return t.english.contains(wanted); });
        ASSERT_NE(it, terms.end()) << english;
        EXPECT_EQ(it->japanese, QString::fromUtf8(japanese)) << english;
    }
    const auto host = std::find_if(terms.begin(), terms.end(),
                                   [](const Term &t) { return t.japanese == QLatin1String("PC"); });
    ASSERT_NE(host, terms.end());
    EXPECT_TRUE(host->forbidden.contains(QString::fromUtf8("ホスト")));
}

TEST(Glossary, JapaneseTablesFollowIt)
{
    const QList<Term> terms = glossary();
    ASSERT_FALSE(terms.isEmpty());
    const ResTextTable en = ResTextTable::fromFolder(QStringLiteral(":/texts/EN"));
    const ResTextTable jp = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    const QStringList problems = glossaryProblems(terms, en, jp, parseShortForms(glossaryText()));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The check itself: a stray rendering, a missing one and a longer English
// word are all seen; a text that follows the glossary passes, and so does the
// listed short form of a tight caption, but only that one.
TEST(Glossary, CheckFindsEachKindOfStray)
{
    const QString glossaryFixture = QString::fromUtf8(
        "| English | Japanese | Not |\n|---|---|---|\n"
        "| alarm | 警報 | アラーム |\n| serial port / communication port | シリアルポート | 通信ポート |\n"
        "| bump test | バンプテスト | |\n\ntext\n\n"
        "| Number | Short form | Control |\n|---|---|---|\n| 6 | ポート | lamp |\n| 7 | ポート | lamp |\n");
    const QList<Term> terms = parseGlossary(glossaryFixture);
    ASSERT_EQ(terms.size(), 3);
    EXPECT_EQ(terms[1].english.size(), 2);
    EXPECT_TRUE(terms[2].forbidden.isEmpty());

    const ResTextTable en = table({{1, "Alarm Events"},
                                   {2, "Communication Ports Error."},
                                   {3, "Bump Test Date"},
                                   {4, "Alarms cleared"},
                                   {5, "Serial Port"},
                                   {6, "Serial Port"},
                                   {7, "Serial Port"}});
    const ResTextTable jp = table({{1, "アラームイベント"},
                                   {2, "ポートエラー"},
                                   {3, "バンプテスト日"},
                                   {4, "警報解除"},
                                   {5, "通信ポート"},
                                   {6, "ポート"},
                                   {7, "シリアル"}});
    const QStringList problems = glossaryProblems(terms, en, jp, parseShortForms(glossaryFixture));
    const QStringList expected = {
        QString::fromUtf8("1: アラーム instead of 警報"),
        QString::fromUtf8("1: \"alarm\" without 警報"),
        QString::fromUtf8("5: 通信ポート instead of シリアルポート"),
        QString::fromUtf8("5: \"serial port\" without シリアルポート"),
        QString::fromUtf8("7: neither シリアルポート nor its short form ポート"),
        QString::fromUtf8("2: \"communication port\" without シリアルポート"),
    };
    EXPECT_EQ(problems, expected) << problems.join(QLatin1Char('\n')).toStdString();
}

// A question that erases the instrument's memory or deletes stored logs says
// in Japanese what goes and that it cannot be brought back.
TEST(Glossary, EraseAndDeleteQuestionsSayWhatIsLostForGood)
{
    const ResTextTable jp = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    struct Question {
        int number;
        const char *lost;
        const char *verb;
    };
    const Question questions[] = {
        {5333, "MORVEX 内のすべてのロガーデータ", "消去"}, // automatic removal after each download
        {5343, "MORVEX 内のすべてのロガーデータ", "消去"}, // Clear Logger Data
        {5317, "PC に保存したこの機種のデータ", "削除"},   // a model's every log
        {5339, "フォルダ内のデータ", "削除"},
        {5327, "データ ~1", "削除"},
    };
    for (const Question &q : questions) {
        const QString text = jp.text(q.number);
        const QString verb = QString::fromUtf8(q.verb);
        EXPECT_TRUE(text.contains(QString::fromUtf8(q.lost))) << q.number;
        EXPECT_TRUE(text.contains(verb + QString::fromUtf8("したデータは元に戻せません。"))) << q.number;
        EXPECT_TRUE(text.endsWith(QString::fromUtf8("よろしいですか？"))) << q.number;
    }
}
