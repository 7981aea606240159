// The Japanese texts use one term per concept, as res/texts/GLOSSARY.md lists
// them, and the questions that erase or delete say what goes for good.

#include "shared/ResTextTable.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Term {
    QStringList english;          // any of these in the English text ...
    QString japanese;             // ... asks for this in the Japanese text
    QStringList forbidden;        // never in any Japanese text
    QStringList forbiddenForTerm; // never in the Japanese text of such a number
};

// A rendering tied to the numbers whose English word means it there.
struct NumberTerm {
    QList<int> numbers;
    QString japanese;
    QStringList forbidden;
};

// A short caption standing in for a full rendering at one number.
struct ShortForm {
    QString form, inPlaceOf;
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
        if (cells.size() == 3 || cells.size() == 4)
            terms.append(
                {alternatives(cells[0]), cells[1], alternatives(cells[2]), alternatives(cells.value(3))});
    return terms;
}

QList<NumberTerm> parseNumberTerms(const QString &markdown)
{
    QList<NumberTerm> terms;
    for (const QStringList &cells : tableRows(markdown, QStringLiteral("Numbers"))) {
        if (cells.size() != 4)
            continue;
        NumberTerm t{{}, cells[1], alternatives(cells[2])};
        for (const QString &n : alternatives(cells[0]))
            t.numbers << n.toInt();
        terms.append(t);
    }
    return terms;
}

// Captions allowed a short form on a control too tight for the full term.
QMultiHash<int, ShortForm> parseShortForms(const QString &markdown)
{
    QMultiHash<int, ShortForm> forms;
    for (const QStringList &cells : tableRows(markdown, QStringLiteral("Number")))
        if (cells.size() == 4)
            forms.insert(cells[0].toInt(), {cells[1], cells[2]});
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

// The short form that stands for `rendering` at number n, if one is listed.
QString shortFormOf(const QMultiHash<int, ShortForm> &forms, int n, const QString &rendering)
{
    for (auto it = forms.constFind(n); it != forms.cend() && it.key() == n; ++it)
        if (it->inPlaceOf == rendering)
            return it->form;
    return {};
}

bool isShortFormAt(const QMultiHash<int, ShortForm> &forms, int n, const QString &text)
{
    for (auto it = forms.constFind(n); it != forms.cend() && it.key() == n; ++it)
        if (it->form == text)
            return true;
    return false;
}

// Every place where the Japanese table strays from the glossary.
QStringList glossaryProblems(const QList<Term> &terms, const ResTextTable &en, const ResTextTable &jp,
                             const QMultiHash<int, ShortForm> &shortForms = {},
                             const QList<NumberTerm> &numberTerms = {})
{
    QStringList problems;
    for (const Term &term : terms) {
        for (int n : jp.numbers()) {
            const QString japanese = jp.text(n);
            for (const QString &bad : term.forbidden)
                if (japanese.contains(bad) && !isShortFormAt(shortForms, n, bad))
                    problems << QStringLiteral("%1: %2 instead of %3").arg(n).arg(bad, term.japanese);
        }
        for (const QString &word : term.english) {
            const QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(word),
                                        QRegularExpression::CaseInsensitiveOption);
            for (int n : en.numbers()) {
                if (!en.text(n).contains(re) || !jp.contains(n))
                    continue;
                const QString japanese = jp.text(n);
                for (const QString &bad : term.forbiddenForTerm)
                    if (japanese.contains(bad))
                        problems << QStringLiteral("%1: %2 for \"%3\"").arg(n).arg(bad, word);
                if (japanese.contains(term.japanese))
                    continue;
                const QString shortForm = shortFormOf(shortForms, n, term.japanese);
                if (shortForm.isEmpty())
                    problems << QStringLiteral("%1: \"%2\" without %3").arg(n).arg(word, term.japanese);
                else if (!japanese.contains(shortForm))
                    problems << QStringLiteral("%1: neither %2 nor its short form %3")
                                    .arg(n)
                                    .arg(term.japanese, shortForm);
            }
        }
    }
    for (const NumberTerm &term : numberTerms) {
        for (int n : term.numbers) {
            const QString japanese = jp.text(n);
            if (!japanese.contains(term.japanese))
                problems << QStringLiteral("%1: without %2").arg(n).arg(term.japanese);
            for (const QString &bad : term.forbidden)
                if (japanese.contains(bad))
                    problems << QStringLiteral("%1: %2 instead of %3").arg(n).arg(bad, term.japanese);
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

const Term *findTerm(const QList<Term> &terms, const char *english)
{
    const QString wanted = QString::fromUtf8(english);
    const auto it = std::find_if(terms.begin(), terms.end(),
                                 [&wanted](const Term &t) { return t.english.contains(wanted); });
    return it == terms.end() ? nullptr : &*it;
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
        {"download", "ダウンロード"},
        {"upload", "アップロード"},
        {"export", "書き出し"},
        {"import", "読み込み"},
        {"sampling date/time", "測定日時"},
        {"zero follower", "ゼロ追尾"},
        {"due(days)", "期限まで(日)"},
        {"remaining", "残り"},
        {"test result", "試験結果濃度"},
        {"gas", "ガス"},
        {"printer", "プリンタ"},
        {"report", "レポート"},
        {"database", "データベース"},
        {"bitmap", "ビットマップ"},
        {"already", "すでに"},
    };
    for (const auto &[english, japanese] : agreed) {
        const Term *term = findTerm(terms, english);
        ASSERT_NE(term, nullptr) << english;
        EXPECT_EQ(term->japanese, QString::fromUtf8(japanese)) << english;
    }
    const auto host = std::find_if(terms.begin(), terms.end(),
                                   [](const Term &t) { return t.japanese == QLatin1String("PC"); });
    ASSERT_NE(host, terms.end());
    for (const char *other : {"ホスト", "コンピューター", "コンピュータ"})
        EXPECT_TRUE(host->forbidden.contains(QString::fromUtf8(other))) << other;
    // One spelling per concept: the other one is banned everywhere.
    const std::pair<const char *, const char *> banned[] = {
        {"gas", "ｶﾞｽ"},
        {"sampling date/time", "サンプリング日時"},
        {"zero follower", "ゼロ追従"},
        {"import", "読込"},
        {"printer", "プリンター"},
        {"already", "既に"},
        {"read-only", "読み込み専用"},
    };
    for (const auto &[english, other] : banned)
        EXPECT_TRUE(findTerm(terms, english)->forbidden.contains(QString::fromUtf8(other))) << english;
    // 読み込み is wrong for a download only, 出力 for an export only: a file
    // is read (読み込み) and a filter may say what it outputs (出力).
    const Term *download = findTerm(terms, "download");
    EXPECT_FALSE(download->forbidden.contains(QString::fromUtf8("読み込み")));
    EXPECT_TRUE(download->forbiddenForTerm.contains(QString::fromUtf8("読み込み")));
    EXPECT_TRUE(findTerm(terms, "export")->forbiddenForTerm.contains(QString::fromUtf8("出力")));

    // Words whose sense depends on the text: Update writes to MORVEX on the
    // settings panel, so does the sensor gas question, Now is the red due cell.
    const QList<NumberTerm> numberTerms = parseNumberTerms(glossaryText());
    const auto numberTerm = [&numberTerms](int n) {
        const auto it = std::find_if(numberTerms.begin(), numberTerms.end(),
                                     [n](const NumberTerm &t) { return t.numbers.contains(n); });
        return it == numberTerms.end() ? NumberTerm{} : *it;
    };
    for (int update : {5214, 5309, 5310}) {
        EXPECT_EQ(numberTerm(update).japanese, QString::fromUtf8("書き込み")) << update;
        EXPECT_TRUE(numberTerm(update).forbidden.contains(QString::fromUtf8("更新"))) << update;
    }
    EXPECT_EQ(numberTerm(20018).japanese, QString::fromUtf8("MORVEX に書き込み")); // a new sensor gas
    // Now is also shown for a record dated later than now, which has not expired.
    EXPECT_EQ(numberTerm(5637).japanese, QString::fromUtf8("要実施"));
    EXPECT_TRUE(numberTerm(5637).forbidden.contains(QString::fromUtf8("今すぐ")));
    EXPECT_TRUE(numberTerm(5637).forbidden.contains(QString::fromUtf8("期限切れ")));
    // Texts that say no more than is known (a sensor gas change whose write
    // may have been taken, a write that replaces only what it sends, edits
    // made on the PC and never written) and one word for the new password in
    // the password window's states.
    const struct {
        int number;
        const char *says, *never;
    } claims[] = {
        {20019, "変更されている可能性があります", "失敗"},
        {20019, "変更されている可能性があります", "読み取り直して"},
        {5363, "~1：警報タイプ", "~1 警報タイプ"},
        {19753, "すでに", "もう"},
        {19759, "プリンタを開けませんでした", "印刷のために"},
        {20030, "PDF ファイル", "PDF file"},
        {20031, "PDF ファイル", "PDF file"},
        {20032, "PDF ファイル", "PDF file"},
        {5367, "PC の画面で変更した", "機器で変更した"},
        {7008, "新パスワード", "新しいパスワード"},
        {7003, "新パスワード", "新しいパスワード"},
        // What the database check found is not always damage; damage it
        // looks for, not damage it has found; an end the operator made.
        {5796, "異常が見つかりました", "破損"},
        {20243, "異常", "破損"},
        {25540, "破損", "壊れ"},
        {20240, "破損がないか", "破損をチェック"},
        {20244, "プログラムを終了したため", "終了されました"},
        {20153, "マウントし直して", "読み取り専用"},
        {19772, "元のファイルはそのまま残っています", "あった場合"},
    };
    for (const auto &c : claims) {
        EXPECT_EQ(numberTerm(c.number).japanese, QString::fromUtf8(c.says)) << c.number;
        EXPECT_TRUE(numberTerm(c.number).forbidden.contains(QString::fromUtf8(c.never))) << c.number;
    }
    const auto mentions5309 = std::count_if(numberTerms.begin(), numberTerms.end(), [](const NumberTerm &t) {
        return t.numbers.contains(5309) && t.forbidden.contains(QString::fromUtf8("現在の設定"));
    });
    EXPECT_EQ(mentions5309, 1);
    EXPECT_EQ(numberTerm(5681).japanese, QString::fromUtf8("試験ガス濃度"));

    // The half-width board captions and the bump due caption are short forms
    // of their own numbers only.
    const QMultiHash<int, ShortForm> shortForms = parseShortForms(glossaryText());
    for (int board : {5661, 5662, 5687})
        EXPECT_EQ(shortFormOf(shortForms, board, QString::fromUtf8("シリアル番号")),
                  QString::fromUtf8("ｼﾘｱﾙ"))
            << board;
    for (int due : {5686, 5687})
        EXPECT_EQ(shortFormOf(shortForms, due, QString::fromUtf8("バンプテスト")),
                  QString::fromUtf8("期限まで(日)"))
            << due;
}

TEST(Glossary, JapaneseTablesFollowIt)
{
    const QList<Term> terms = glossary();
    ASSERT_FALSE(terms.isEmpty());
    const ResTextTable en = ResTextTable::fromFolder(QStringLiteral(":/texts/EN"));
    const ResTextTable jp = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    const QList<NumberTerm> numberTerms = parseNumberTerms(glossaryText());
    ASSERT_FALSE(numberTerms.isEmpty());
    const QStringList problems =
        glossaryProblems(terms, en, jp, parseShortForms(glossaryText()), numberTerms);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The check itself: a stray rendering, a missing one and a longer English
// word are all seen; a text that follows the glossary passes, and so does the
// listed short form of a tight caption, but only at its number; a ban for one
// term leaves other texts free; a rendering tied to numbers is asked of those
// numbers only.
TEST(Glossary, CheckFindsEachKindOfStray)
{
    const QString glossaryFixture = QString::fromUtf8(
        "| English | Japanese | Not | Not for this term |\n|---|---|---|---|\n"
        "| alarm | 警報 | アラーム | |\n| serial port / communication port | シリアルポート | 通信ポート | "
        "|\n"
        "| bump test | バンプテスト | | |\n| download | ダウンロード | | 読み込み |\n"
        "| serialno | シリアル番号 | ｼﾘｱﾙ | |\n\ntext\n\n"
        "| Numbers | Japanese | Not | Meaning |\n|---|---|---|---|\n| 8 / 9 | 書き込み | 更新 | write |\n\n"
        "| Number | Short form | In place of | Control |\n|---|---|---|---|\n"
        "| 6 | ポート | シリアルポート | lamp |\n| 7 | ポート | シリアルポート | lamp |\n"
        "| 10 | ｼﾘｱﾙ | シリアル番号 | board |\n");
    const QList<Term> terms = parseGlossary(glossaryFixture);
    ASSERT_EQ(terms.size(), 5);
    EXPECT_EQ(terms[1].english.size(), 2);
    EXPECT_TRUE(terms[2].forbidden.isEmpty());
    EXPECT_TRUE(terms[3].forbidden.isEmpty());
    EXPECT_EQ(terms[3].forbiddenForTerm, QStringList{QString::fromUtf8("読み込み")});
    const QList<NumberTerm> numberTerms = parseNumberTerms(glossaryFixture);
    ASSERT_EQ(numberTerms.size(), 1);
    EXPECT_EQ(numberTerms[0].numbers, (QList<int>{8, 9}));

    const ResTextTable en = table({{1, "Alarm Events"},
                                   {2, "Communication Ports Error."},
                                   {3, "Bump Test Date"},
                                   {4, "Alarms cleared"},
                                   {5, "Serial Port"},
                                   {6, "Serial Port"},
                                   {7, "Serial Port"},
                                   {8, "Update"},
                                   {9, "Update Ready?"},
                                   {10, "No.|SerialNo"},
                                   {11, "No.|SerialNo"},
                                   {12, "Download failed"},
                                   {13, "The file could not be read."},
                                   {14, "Interval Trend Update Database."}});
    const ResTextTable jp = table({{1, "アラームイベント"},
                                   {2, "ポートエラー"},
                                   {3, "バンプテスト日"},
                                   {4, "警報解除"},
                                   {5, "通信ポート"},
                                   {6, "ポート"},
                                   {7, "シリアル"},
                                   {8, "書き込み"},
                                   {9, "更新してよろしいですか？"},
                                   {10, "番号|ｼﾘｱﾙ"},
                                   {11, "番号|ｼﾘｱﾙ"},
                                   {12, "読み込み失敗"},
                                   {13, "ファイルの読み込みに失敗しました。"},
                                   {14, "データベースを更新しています。"}});
    const QStringList problems =
        glossaryProblems(terms, en, jp, parseShortForms(glossaryFixture), numberTerms);
    const QStringList expected = {
        QString::fromUtf8("1: アラーム instead of 警報"),
        QString::fromUtf8("1: \"alarm\" without 警報"),
        QString::fromUtf8("5: 通信ポート instead of シリアルポート"),
        QString::fromUtf8("5: \"serial port\" without シリアルポート"),
        QString::fromUtf8("7: neither シリアルポート nor its short form ポート"),
        QString::fromUtf8("2: \"communication port\" without シリアルポート"),
        QString::fromUtf8("12: 読み込み for \"download\""),
        QString::fromUtf8("12: \"download\" without ダウンロード"),
        QString::fromUtf8("11: ｼﾘｱﾙ instead of シリアル番号"),
        QString::fromUtf8("11: \"serialno\" without シリアル番号"),
        QString::fromUtf8("9: without 書き込み"),
        QString::fromUtf8("9: 更新 instead of 書き込み"),
    };
    EXPECT_EQ(problems, expected) << problems.join(QLatin1Char('\n')).toStdString();
}

// A Japanese text carries the arguments of its English one (in the order
// Japanese needs) and, for a list of captions, as many fields; it may break
// its lines elsewhere (~c).
TEST(Glossary, JapaneseTextsKeepEveryArgumentAndField)
{
    const ResTextTable en = ResTextTable::fromFolder(QStringLiteral(":/texts/EN"));
    const ResTextTable jp = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    const QRegularExpression argument(QStringLiteral("~[1-9t]"), QRegularExpression::CaseInsensitiveOption);
    const auto arguments = [&argument](const QString &text) {
        QStringList found;
        for (auto it = argument.globalMatch(text); it.hasNext();)
            found << it.next().captured().toLower();
        found.sort();
        return found;
    };
    int compared = 0;
    for (int n : en.numbers()) {
        if (!jp.contains(n))
            continue;
        ++compared;
        EXPECT_EQ(arguments(jp.text(n)), arguments(en.text(n))) << n;
        EXPECT_EQ(jp.text(n).count(QLatin1Char('|')), en.text(n).count(QLatin1Char('|'))) << n;
    }
    EXPECT_GT(compared, 300);
}

// Words a technical text spells in kana, and the sensor gas change that may
// have been taken sends the operator to the download that reads the
// instrument again.
TEST(Glossary, JapaneseTextsSpellInKanaAndNameTheDownload)
{
    const ResTextTable en = ResTextTable::fromFolder(QStringLiteral(":/texts/EN"));
    const ResTextTable jp = ResTextTable::fromFolder(QStringLiteral(":/texts/JP"));
    for (int n : jp.numbers())
        EXPECT_FALSE(jp.text(n).contains(QString::fromUtf8("無い"))) << n;
    EXPECT_TRUE(jp.text(20019).contains(QString::fromUtf8("もう一度ダウンロード")));
    EXPECT_TRUE(en.text(20019).contains(QStringLiteral("download the instrument information again")));
    // The question before a sensor gas change says in English too that the
    // gas is written to MORVEX.
    EXPECT_TRUE(en.text(20018).contains(QStringLiteral("written to MORVEX")));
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
        {5327, "次のデータを削除します：~1", "削除"},
    };
    for (const Question &q : questions) {
        const QString text = jp.text(q.number);
        const QString verb = QString::fromUtf8(q.verb);
        EXPECT_TRUE(text.contains(QString::fromUtf8(q.lost))) << q.number;
        EXPECT_TRUE(text.contains(verb + QString::fromUtf8("したデータは元に戻せません。"))) << q.number;
        EXPECT_TRUE(text.endsWith(QString::fromUtf8("よろしいですか？"))) << q.number;
    }
}

// The captions of the ID boxes (serial number, station and user ID) on the
// download, instruments and settings panels write their length one way in
// each table: a blank, then the length in brackets.
TEST(Glossary, IdCaptionsWriteTheirLengthOneWay)
{
    static const QRegularExpression form(QStringLiteral("^\\S.*\\S \\((16|20) ?(Characters|文字)\\)$"));
    for (const char *folder : {":/texts/EN", ":/texts/JP"}) {
        const ResTextTable table = ResTextTable::fromFolder(QString::fromLatin1(folder));
        for (int n : {5026, 5027, 5028, 5053, 5054, 5055, 5209, 5210, 5211})
            EXPECT_TRUE(form.match(table.text(n)).hasMatch())
                << folder << " " << n << " " << table.text(n).toStdString();
    }
}
