#pragma once
// The texts the program puts in its grids, taken where it puts them: a
// download of every log kind the sample memory holds stored, each kind's
// first log opened in the running main window, and the texts of every grid
// of the window gathered (headings and values, the summary's and the
// table's); with the gas headings and readings the grids show, made from
// gases, full scales, decimals and units drawn at random, and dates.
// The rules a cut text keeps are stated here once for the tests that judge
// what the grids draw.

#include "records/LogNodeKey.h"
#include "shared/OaDate.h"
#include "shared/modGasCommon.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "support/MainWindowNavigation.h"
#include "support/MainWindowSupport.h"
#include "support/StoreImageSupport.h"
#include "ui/grid/VsGrid.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigator.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QChar>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <utility>

namespace gridtexts {

inline constexpr QChar kMark = QChar(0x2026);

// The folder letters of the kinds stored in the window's log tree.
inline QList<QChar> storedKinds(frmMain &m)
{
    QList<QChar> letters;
    const LogTree &tree = m.dataPanel()->navigator().tree();
    for (const LogNodeKey::KindInfo &kind : LogNodeKey::Kinds())
        for (int i = 0; i < tree.count(); ++i)
            if (LogNodeKey::Letter(tree.node(i).key) == kind.folderLetter &&
                !letters.contains(kind.folderLetter))
                letters << kind.folderLetter;
    return letters;
}

// Every text of every grid of the window.
inline void gather(const frmMain &m, QSet<QString> &texts)
{
    for (const VsGrid *g : m.findChildren<VsGrid *>())
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                if (const QString t = g->TextMatrix(r, c); !t.trimmed().isEmpty())
                    texts.insert(t);
}

// The main window of the scope loaded with the sample download stored; for
// each stored kind, `each` runs once its first log is open.
inline void eachKindOpen(mainwindowtest::WindowScope &scope, int points,
                         const std::function<void(frmMain &, QChar)> &each)
{
    ASSERT_TRUE(mainwindowtest::WriteFontSetting(scope.dir, points, true));
    frmMain m;
    ASSERT_EQ(m.Load(), frmMain::LoadResult::Ready);
    ASSERT_TRUE(
        storeimage::storeImage(scope.dir.filePath(QStringLiteral("MORVEX.DAT")), storeimage::image({})));
    m.show();
    QApplication::processEvents();
    m.SelectMenuPanel(mainwindowtest::kMenuData);
    m.dataPanel()->navigator().setStale(true);
    m.MakeLogTree();
    const QList<QChar> kinds = storedKinds(m);
    EXPECT_GE(kinds.size(), 5) << "kinds stored from the sample download";
    for (const QChar kind : kinds) {
        mainwindowtest::openFirstLogOf(m, kind);
        QApplication::processEvents();
        each(m, kind);
    }
    m.Unload();
}

// Gas headings and readings as the grids show them, and dates as they write
// them, made at random.
inline QStringList madeTexts(std::mt19937 &random, int count)
{
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const QStringList names = {QStringLiteral("O2"),  QStringLiteral("CO"),    QStringLiteral("H2S"),
                               QStringLiteral("CH4"), QStringLiteral("HC"),    QStringLiteral("SO2"),
                               QStringLiteral("NO2"), QStringLiteral("HCN"),   QStringLiteral("C6H6"),
                               QStringLiteral("NH3"), QStringLiteral("PH3"),   QStringLiteral("Cl2"),
                               QStringLiteral("CO2"), QStringLiteral("OXYGEN")};
    const QStringList units = {QStringLiteral("ppm"), QStringLiteral("vol%"), QStringLiteral("%LEL"),
                               QStringLiteral("%"), QStringLiteral("ppb")};
    QStringList texts;
    for (int n = 0; n < count; ++n) {
        const QString unit = units[pick(0, int(units.size()) - 1)];
        const int decimals = pick(0, 2);
        const float full = float(pick(1, 5000)) / float(decimals == 0 ? 1 : decimals == 1 ? 10 : 100);
        texts << modGasCommon::GasHeaderText(names[pick(0, int(names.size()) - 1)], unit, full, decimals);
        QString unitOut;
        const float value = float(pick(-50, 60000)) / 100.0f;
        texts << modGasCommon::FormatGasValue(value, decimals, full, full * 1.1f, decimals, full, false, unit,
                                              unit, unitOut);
        texts << QStringLiteral("%1 %2").arg(double(value), 0, 'f', decimals).arg(unit);
        texts << QStringLiteral("%1 \u00B0C").arg(double(pick(-300, 600)) / 10.0, 0, 'f', 1);
        const QDateTime at(QDate(pick(2000, 2040), pick(1, 12), pick(1, 28)),
                           QTime(pick(0, 23), pick(0, 59), pick(0, 59)));
        texts << modMain::FormatDateTimeText(OaDate::fromDateTime(at), QStringLiteral("General Date"));
    }
    return texts;
}

// Texts mixed at random from the values a grid writes that must stay whole
// (numbers with exponents, full-width numbers, a number before its unit
// after a blank or not, words with digits, letters with combining marks,
// dates and times as the program writes them in the locale in force, and
// ranges of two date-times) and from units, kana and kanji, brackets and
// blanks.
inline QStringList mixedTexts(std::mt19937 &random, int count)
{
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const auto oneOf = [&](const QStringList &list) { return list[pick(0, int(list.size()) - 1)]; };
    const auto fullWidth = [](QString t) {
        for (QChar &c : t)
            if (c.isDigit() && c.unicode() < 0x80)
                c = QChar(0xFF10 + (c.unicode() - u'0'));
            else if (c == u'.')
                c = QChar(0xFF0E);
            else if (c == u',')
                c = QChar(0xFF0C);
        return t;
    };
    const auto dateTime = [&]() {
        return OaDate::fromDateTime(QDateTime(QDate(pick(2000, 2040), pick(1, 12), pick(1, 28)),
                                              QTime(pick(0, 23), pick(0, 59), pick(0, 59))));
    };
    const QStringList words = {QStringLiteral("CO2"),  QStringLiteral("H2S"),     QStringLiteral("C6H6"),
                               QStringLiteral("NO2"),  QStringLiteral("SO2"),     QStringLiteral("Cl2"),
                               QStringLiteral("CH4"),  QStringLiteral("OXYGEN"),  QStringLiteral("LEL"),
                               QStringLiteral("ppm"),  QStringLiteral("ppb"),     QStringLiteral("vol%"),
                               QStringLiteral("%LEL"), QStringLiteral("\u00B0C"), QStringLiteral("\u00B5g")};
    const QStringList others = {QStringLiteral("\u6E2C\u5B9A"),
                                QStringLiteral("\u30AC\u30B9"),
                                QStringLiteral("\u6FC3\u5EA6"),
                                QStringLiteral("\u6700\u5927\u5024"),
                                QStringLiteral("#"),
                                QStringLiteral("*"),
                                QStringLiteral("%")};
    const QStringList joins = {QStringLiteral(" "),      QStringLiteral(""),       QStringLiteral("("),
                               QStringLiteral(")"),      QStringLiteral(" ("),     QStringLiteral(") "),
                               QStringLiteral("\uFF5E"), QStringLiteral("\u3001"), QStringLiteral("  ")};
    const auto piece = [&]() -> QString {
        const double value = double(pick(-5000, 500000)) / std::pow(10.0, pick(0, 3));
        switch (pick(0, 11)) {
        case 0:
            return modMain::FormatFixed(value, pick(0, 3));
        case 1: // tiny and huge values as their general text writes them
            return modMain::SingleText(
                float(value * std::pow(10.0, pick(0, 1) == 1 ? pick(8, 20) : -pick(6, 20))));
        case 2:
            return QString::number(value, pick(0, 1) == 1 ? 'E' : 'e', pick(0, 3));
        case 3:
            return fullWidth(modMain::FormatFixed(value, pick(0, 2)));
        case 4:
            return modMain::FormatFixed(value, pick(0, 2)) + oneOf(words);
        case 5:
            return oneOf(words);
        case 6: { // Latin letters, some with combining marks
            QString word;
            for (int n = pick(1, 6); n > 0; --n) {
                word += QChar(u'a' + pick(0, 25));
                if (pick(0, 2) ==
                    0) // an accent: grave, acute, circumflex, tilde, umlaut, ring, caron, cedilla
                    word += QChar(std::array<char16_t, 8>{0x300, 0x301, 0x302, 0x303, 0x308, 0x30A, 0x30C,
                                                          0x327}[size_t(pick(0, 7))]);
            }
            return word;
        }
        case 7:
            return modMain::FormatDateTimeText(dateTime(), QStringLiteral("General Date"));
        case 8:
            return modMain::FormatDateNoYear(0.0f, dateTime());
        case 9:
            return modMain::LoadResText(
                5331, {modMain::GeneralDateText(dateTime()), modMain::GeneralDateText(dateTime())});
        case 10:
            return QLocale().toString(dateTime().toDateTime().time(), QStringLiteral("h:mm:ss AP"));
        default:
            return oneOf(others);
        }
    };
    const auto alphanumeric = [](QChar c) {
        return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
    };
    QStringList texts;
    for (int n = 0; n < count; ++n) {
        QString text = piece();
        for (int m = pick(0, 4); m > 0; --m) {
            const QString next = piece();
            QString join = oneOf(joins);
            // Two values written together read as one ("CO" and "2.5" as
            // "CO2.5"): the program writes none so.
            if (join.isEmpty() && alphanumeric(text.back()) && alphanumeric(next.front()))
                join = QStringLiteral(" ");
            text += join + next;
        }
        texts << text;
    }
    return texts;
}

// A Latin letter: the letters of a unit's or a name's word.
inline bool latinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

// A digit, or a point or comma (full-width ones too) that may stand inside
// a number.
inline bool numberPart(QChar c)
{
    return c.isDigit() || c == u'.' || c == u',' || c == QChar(0xFF0E) || c == QChar(0xFF0C);
}

// A combining mark: part of the letter before it.
inline bool combiningMark(QChar c)
{
    return c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
           c.category() == QChar::Mark_Enclosing;
}

// Values read whole or not at all, and what the oracle calls them: a number
// with its exponent, and a date, a time or both as the program writes them
// (the short dates of the locales and ISO ones, with or without the year,
// dates with the month's name or in kanji, hours, minutes, seconds and the
// AM/PM marker).
inline const QList<std::pair<QRegularExpression, QString>> &wholeValues()
{
    static const QList<std::pair<QRegularExpression, QString>> values = {
        {QRegularExpression(QStringLiteral("(?<![0-9.,])[0-9]+(?:[.,][0-9]+)*[Ee][+-]?[0-9]+")),
         QStringLiteral("inside a number's exponent")},
        {QRegularExpression(QStringLiteral(
             "(?<![0-9.,/:-])(?:[0-9]{1,4}/[0-9]{1,2}(?:/[0-9]{1,4})?|[0-9]{4}-[0-9]{1,2}-[0-9]{1,2})"
             "(?:[\\p{Zs}]+[0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?(?:\\p{Zs}?[AP]M)?)?(?![0-9])")),
         QStringLiteral("inside a date")},
        {QRegularExpression(
             QStringLiteral("(?<![0-9.,/:])[0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?(?:\\p{Zs}?[AP]M)?(?![0-9])")),
         QStringLiteral("inside a time")},
        // Dates with the month's name or in kanji, with their time: the
        // English (day first or month first), German and Japanese forms.
        {QRegularExpression(QStringLiteral(
             "(?<![0-9])(?:[0-9]{1,2}\\.?\\p{Zs}+\\p{Lu}\\p{Ll}{2,4}\\.?\\p{Zs}+[0-9]{4}|\\p{Lu}\\p{Ll}{2,4}\\.?\\p{Zs}+"
             "[0-9]{1,2},\\p{Zs}+[0-9]{4}|[0-9]{4}\u5E74[0-9]{1,2}\u6708[0-9]{1,2}\u65E5)"
             "(?:\\p{Zs}+[0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?(?:\\p{Zs}?[AP]M)?)?(?![0-9])")),
         QStringLiteral("inside a date")},
    };
    return values;
}

// What is wrong with `shown` as the writing of `text` (empty when nothing
// is): the text whole, or its start followed by the mark, the start not
// ending inside a number (a digit or point before the mark where the text
// goes on with a digit or point; an exponent), a word (letters, or a letter
// and a digit: "CO" of "CO2", "H2" of "H2S"), a date or a time, between a
// number and the unit written against it ("150…" of "150ppm", "12 %…" of
// "12 %LEL"), before a letter's combining mark, or before a blank (the blank
// goes before the mark: "150…" of "150 ppb" reads as a longer number).
inline QString cutProblem(const QString &text, const QString &shown)
{
    if (shown == text)
        return QString();
    if (!shown.endsWith(kMark))
        return QStringLiteral("\"%1\" for \"%2\": cut without the mark").arg(shown, text);
    const QString start = shown.chopped(1);
    if (!text.startsWith(start))
        return QStringLiteral("\"%1\" for \"%2\": not its start").arg(shown, text);
    if (start.size() >= text.size())
        return QStringLiteral("\"%1\" for \"%2\": marked, though whole").arg(shown, text);
    if (start.trimmed().isEmpty())
        return QString();
    const qsizetype at = start.size();
    const QChar next = text[at];
    if (next.isSpace())
        return QStringLiteral("\"%1\" for \"%2\": cut before a blank").arg(shown, text);
    if (combiningMark(next))
        return QStringLiteral("\"%1\" for \"%2\": cut before a combining mark").arg(shown, text);
    qsizetype base = at - 1; // the letter under the marks before the cut
    while (base > 0 && combiningMark(start[base]))
        --base;
    const QChar last = start[base];
    if (numberPart(last) && numberPart(next) && (last.isDigit() || next.isDigit()))
        return QStringLiteral("\"%1\" for \"%2\": cut inside a number").arg(shown, text);
    if (latinLetter(last) && (latinLetter(next) || next.isDigit()))
        return QStringLiteral("\"%1\" for \"%2\": cut inside a word").arg(shown, text);
    if (last.isDigit() && latinLetter(next)) {
        // A word's digits ("H2S"), or a number before the unit written
        // against it ("150…" of "150ppm" reads as a longer number).
        qsizetype first = base;
        while (first > 0 && (start[first - 1].isLetterOrNumber() || combiningMark(start[first - 1])))
            --first;
        if (latinLetter(start[first]))
            return QStringLiteral("\"%1\" for \"%2\": cut inside a word").arg(shown, text);
        return QStringLiteral("\"%1\" for \"%2\": a number cut from its unit").arg(shown, text);
    }
    // "25.0…" of "25.0%", and "12 %…" of "12 %LEL" (read as 12 vol%).
    if ((numberPart(last) && next == u'%') || (last == u'%' && latinLetter(next)))
        return QStringLiteral("\"%1\" for \"%2\": a number cut from its unit").arg(shown, text);
    for (const auto &[value, name] : wholeValues())
        for (auto m = value.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            if (match.capturedStart() < at && at < match.capturedEnd())
                return QStringLiteral("\"%1\" for \"%2\": cut %3").arg(shown, text, name);
        }
    return QString();
}

} // namespace gridtexts
