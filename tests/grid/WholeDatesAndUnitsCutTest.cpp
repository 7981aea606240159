// A reader reads some runs of a text whole: a date as the program writes it
// with its time ("5 Mar …" of "5 Mar 2024 08:12:07" reads as another date,
// "10 Jan 2025 …" as a day's), each side of a range, and a number with the
// unit written against it ("CO(500…" of "CO(500ppm)" reads as 5000 or more,
// "12 %…" of "12 %LEL" as 12 vol%). A cut writes such a run whole or leaves
// it out.
//
// The judge here knows where those runs are from how each text was made,
// never from the cut: every date the program's date functions write (short,
// general, without the year, medium, with their times and as both sides of a
// range) in C, US and British English, German and Japanese, of dates chosen
// for their forms and drawn at random, and gas headings and readings made at
// random, each at every width from nothing to its own.

#include "GridTexts.h"
#include "shared/OaDate.h"
#include "shared/modGasCommon.h"
#include "shared/modMainLocale.h"
#include "shared/modMainTexts.h"
#include "support/DrawnTexts.h"
#include "support/LanguageScope.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/MainWindowSupport.h"
#include "ui/grid/CutText.h"
#include "ui/grid/VsGrid.h"
#include "ui/shell/frmMain.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using modMain::TextLanguage;

// A run of a text (from, to) a reader reads whole, and what it is.
struct WholeRun {
    qsizetype from, to;
    const char *what;
};

constexpr const char *kDate = "a date";
constexpr const char *kNumberAndUnit = "a number with its unit";

// A text and the runs of it a reader reads whole.
struct ReadWhole {
    QString text;
    QList<WholeRun> wholes;
};

// A character that a number is written with, full-width digits and points
// too.
bool numberCharacter(QChar c)
{
    return c.isDigit() || c == u'.' || c == u',' || c == QChar(0xFF0E) || c == QChar(0xFF0C);
}

bool percentSign(QChar c)
{
    return c == u'%' || c == QChar(0xFF05);
}

// What a reader finds wrong in `shown` as the writing of `t` (empty when
// nothing): not the text whole nor a start of it with the mark; a start that
// ends inside a run read whole; before a blank (the blank goes before the
// mark); or that ends in a number, its point or a "%" whose unit or letters
// go on right after it ("500" of "500ppm", "%" of "%LEL", "H2" of "H2S").
QString readerProblem(const ReadWhole &t, const QString &shown)
{
    const QString &text = t.text;
    if (shown == text)
        return QString();
    const auto said = [&](const char *what) {
        return QStringLiteral("\"%1\" for \"%2\": %3").arg(shown, text, QLatin1String(what));
    };
    if (!shown.endsWith(gridtexts::kMark))
        return said("cut without the mark");
    const QString start = shown.chopped(1);
    if (!text.startsWith(start) || start.size() >= text.size())
        return said("not a start of the text");
    const qsizetype at = start.size();
    if (at == 0)
        return QString();
    for (const WholeRun &run : t.wholes)
        if (run.from < at && at < run.to)
            return said(run.what == kDate ? "cut inside a date" : "cut inside a number with its unit");
    const QChar last = start.back(), next = text[at];
    if (next.isSpace())
        return said("cut before a blank");
    if ((numberCharacter(last) || percentSign(last)) &&
        (numberCharacter(next) || percentSign(next) || next.isLetter()))
        return said("a number or a \"%\" cut from what is written against it");
    return QString();
}

// A text read whole from end to end.
ReadWhole readWholeText(const QString &text, const char *what = kDate)
{
    return {text, {{0, text.size(), what}}};
}

// A text of the table in force with its arguments, each read whole; an
// argument the text does not hold fails the test.
ReadWhole withArguments(int number, const QStringList &arguments)
{
    ReadWhole t{modMain::LoadResText(number, QVariantList(arguments.begin(), arguments.end())), {}};
    qsizetype from = 0;
    for (const QString &a : arguments) {
        const qsizetype at = t.text.indexOf(a, from);
        EXPECT_GE(at, 0) << "\"" << a.toStdString() << "\" in text " << number << ": \""
                         << t.text.toStdString() << "\"";
        if (at < 0)
            continue;
        t.wholes << WholeRun{at, at + a.size(), kDate};
        from = at + a.size();
    }
    return t;
}

// Moments whose dates and times take each part of a form: one-digit and
// two-digit days, months and hours, midnight (a general date shows no
// time), noon and the evening (the AM/PM marker), the months whose names
// are shortest and longest, and day 0 (a general date shows the time
// alone).
QList<OaDate> chosenMoments()
{
    QList<OaDate> moments;
    for (const QDateTime &at :
         {QDateTime(QDate(2024, 3, 5), QTime(8, 12, 7)), QDateTime(QDate(2025, 1, 10), QTime(0, 0)),
          QDateTime(QDate(2024, 12, 18), QTime(23, 59, 59)), QDateTime(QDate(2026, 9, 30), QTime(12, 0)),
          QDateTime(QDate(2023, 5, 1), QTime(13, 5, 9)), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1)),
          QDateTime(QDate(2031, 6, 14), QTime(9, 30)), QDateTime(QDate(2029, 7, 4), QTime(21, 0, 30))})
        moments << OaDate::fromDateTime(at);
    moments << OaDate(0.5) << OaDate(0.75);
    return moments;
}

// Every form the program writes a date in, each of the moments in it, in the
// locale and text table in force; ranges of two of them in the texts that
// write ranges.
QList<ReadWhole> writtenDates(const QList<OaDate> &moments)
{
    const QString general = QStringLiteral("General Date");
    QList<ReadWhole> texts{readWholeText(modMain::NowText())};
    for (const OaDate &d : moments) {
        texts << readWholeText(modMain::GeneralDateText(d)) << readWholeText(modMain::FormatDateTimeText(d, general))
              << readWholeText(modMain::FormatDateNoYear(1.0f, d)) << readWholeText(modMain::MediumDateText(d))
              << readWholeText(modMain::MediumDateText(d) + d.toDateTime().toString(QStringLiteral(" hh:mm:ss")))
              << readWholeText(QLocale().toString(d.toDateTime(), QLocale::ShortFormat))
              << readWholeText(QLocale().toString(d.toDateTime().time(), QLocale::LongFormat));
    }
    for (qsizetype i = 0; i + 1 < moments.size(); ++i) {
        const OaDate first = moments[i], last = moments[i + 1];
        // The log list's and the preview's range, the trend title's.
        texts << withArguments(5331, {modMain::FormatDateTimeText(first, general),
                                      modMain::FormatDateTimeText(last, general)})
              << withArguments(5331, {modMain::GeneralDateText(first), modMain::GeneralDateText(first)})
              << withArguments(5603, {modMain::MediumDateText(first) +
                                          first.toDateTime().toString(QStringLiteral(" hh:mm:ss")),
                                      modMain::MediumDateText(last) +
                                          last.toDateTime().toString(QStringLiteral(" hh:mm:ss"))});
    }
    return texts;
}

// Gas headings and readings as the grids write them, made at random; the
// number with the unit written against it read whole.
QList<ReadWhole> gasTexts(std::mt19937 &random, int count)
{
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const QStringList names = {QStringLiteral("O2"),   QStringLiteral("CO"),  QStringLiteral("-H2"),
                               QStringLiteral("H2S"),  QStringLiteral("CH4"), QStringLiteral("C6H6"),
                               QStringLiteral("NH3"),  QStringLiteral("HCN"), QStringLiteral("Cl2"),
                               QStringLiteral("OXYGEN")};
    const QStringList units = {QStringLiteral("ppm"), QStringLiteral("vol%"), QStringLiteral("%LEL"),
                               QStringLiteral("%"), QStringLiteral("ppb")};
    QList<ReadWhole> texts;
    for (int n = 0; n < count; ++n) {
        const QString name = names[pick(0, int(names.size()) - 1)];
        const QString unit = units[pick(0, int(units.size()) - 1)];
        const int decimals = pick(0, 2);
        const float full = float(pick(1, 5000)) / float(decimals == 0 ? 1 : decimals == 1 ? 10 : 100);
        const QString fullText = modMain::FormatFixed(full, decimals);
        // "NAME(" the full scale and its unit ")".
        const QString heading = modGasCommon::GasHeaderText(name, unit, full, decimals);
        EXPECT_EQ(heading, name + QLatin1Char('(') + fullText + unit + QLatin1Char(')'));
        texts << ReadWhole{heading, {{name.size() + 1, heading.size() - 1, kNumberAndUnit}}};
        const QString value = modMain::FormatFixed(float(pick(-50, 60000)) / 100.0f, decimals);
        // A cell with a blank before the unit, and one without.
        texts << ReadWhole{value + QLatin1Char(' ') + unit,
                           {{0, value.size(), kNumberAndUnit},
                            {value.size() + 1, value.size() + 1 + unit.size(), kNumberAndUnit}}};
        texts << readWholeText(value + unit, kNumberAndUnit);
    }
    return texts;
}

// Each text at every width from nothing to its own in the application font
// at `points`: the problems the reader finds, and the count of cuts.
QStringList judgeAtEveryWidth(const QList<ReadWhole> &texts, int points, int &cuts)
{
    QFont font = QApplication::font();
    font.setPointSize(points);
    const QFontMetrics metrics(font);
    const int mark = metrics.horizontalAdvance(gridtexts::kMark);
    QStringList problems;
    for (const ReadWhole &t : texts) {
        const CutText::Cuts cut(t.text, metrics);
        QString judged; // the writing last judged: most widths repeat it
        for (int width = 0; width <= metrics.horizontalAdvance(t.text) + 1; ++width) {
            const QString shown = cut.Fit(width);
            if (shown.isEmpty()) {
                if (width >= mark)
                    problems << QStringLiteral("%1 px: nothing for \"%2\"").arg(width).arg(t.text);
                continue;
            }
            if (shown == judged)
                continue;
            judged = shown;
            if (shown != t.text)
                ++cuts;
            if (const QString p = readerProblem(t, shown); !p.isEmpty())
                problems << QStringLiteral("%1 pt, %2 px: ").arg(points).arg(width) + p;
        }
    }
    return problems;
}

struct LocaleCase {
    const char *name;
    TextLanguage texts;
};

void PrintTo(const LocaleCase &c, std::ostream *os)
{
    *os << c.name;
}

class WholeDatesAndUnitsCut : public ::testing::TestWithParam<LocaleCase> {};

MORVEX_LOCALE_RUNS(WholeDatesAndUnitsCut, Japanese);

TEST_P(WholeDatesAndUnitsCut, DatesWholeOrLeftOutAtEveryWidth)
{
    const LocaleScope locale{QLocale(QString::fromLatin1(GetParam().name))};
    const LanguageScope language{GetParam().texts};
    // A locale Qt does not know would stand in for another unseen.
    ASSERT_EQ(QLocale().name().toStdString(), GetParam().name);
    QList<OaDate> moments = chosenMoments();
    std::mt19937 random(13401u);
    for (int n = 0; n < 8; ++n) {
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        const QTime time = pick(0, 3) == 0 ? QTime(0, 0) : QTime(pick(0, 23), pick(0, 59), pick(0, 59));
        moments << OaDate::fromDateTime(QDateTime(QDate(pick(1990, 2060), pick(1, 12), pick(1, 28)), time));
    }
    const QList<ReadWhole> texts = writtenDates(moments);
    int cuts = 0;
    QStringList problems;
    for (const int points : {9, 12})
        problems << judgeAtEveryWidth(texts, points, cuts);
    EXPECT_GE(cuts, 400);
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " of " << cuts << " cuts:\n"
                                    << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

TEST_P(WholeDatesAndUnitsCut, NumbersKeepTheirUnitsAtEveryWidth)
{
    const LocaleScope locale{QLocale(QString::fromLatin1(GetParam().name))};
    const LanguageScope language{GetParam().texts};
    std::mt19937 random(13402u);
    const QList<ReadWhole> texts = gasTexts(random, 60);
    int cuts = 0;
    const QStringList problems = judgeAtEveryWidth(texts, 9, cuts);
    EXPECT_GE(cuts, 300);
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " of " << cuts << " cuts:\n"
                                    << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, WholeDatesAndUnitsCut,
                         ::testing::Values(LocaleCase{"C", TextLanguage::English},
                                           LocaleCase{"en_US", TextLanguage::English},
                                           LocaleCase{"en_GB", TextLanguage::English},
                                           LocaleCase{"de_DE", TextLanguage::English},
                                           LocaleCase{"ja_JP", TextLanguage::Japanese}),
                         [](const ::testing::TestParamInfo<LocaleCase> &info) {
                             return std::string(info.param.name).substr(0, 5);
                         });

// The main window's grids as the program fills them, in C English, with a
// date as "5 Mar 2024 08:12:07", and in Japanese, with every column narrowed
// to a share of its texts' width: every text drawn cut is a start of its
// cell's text that the judge of the grid tests calls right (a date cut
// whole, its time with it, a number with its unit).
using WindowCase = std::tuple<const char *, TextLanguage, int>;

class WholeDatesInTheWindowsGrids : public ::testing::TestWithParam<WindowCase> {};

MORVEX_LOCALE_RUNS(WholeDatesInTheWindowsGrids, Japanese);

TEST_P(WholeDatesInTheWindowsGrids, DrawnWholeOrLeftOutInNarrowColumns)
{
    const auto [name, texts, points] = GetParam();
    mainwindowtest::WindowScope scope{texts};
    const LocaleScope locale{QLocale(QString::fromLatin1(name))};
    ASSERT_EQ(QLocale().name().toStdString(), name);
    const mainwindowtest::AnsweredBoxes boxes;
    // The locale's general date as the grids write it: what must be there
    // to be cut.
    const QRegularExpression date(texts == TextLanguage::Japanese
                                      ? QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{1,2}:[0-9]{2}:[0-9]{2}$")
                                      : QStringLiteral("^[0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    int dates = 0, cut = 0, marks = 0;
    QStringList problems;
    gridtexts::eachKindOpen(scope, points, [&](frmMain &m, QChar kind) {
        for (VsGrid *g : m.findChildren<VsGrid *>()) {
            if (!g->isVisible())
                continue;
            QStringList cells;
            for (int r = 0; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c)
                    if (const QString t = g->TextMatrix(r, c); !t.trimmed().isEmpty())
                        cells << t;
            dates += int(std::count_if(cells.begin(), cells.end(),
                                       [&](const QString &t) { return date.match(t).hasMatch(); }));
            const std::vector<int> need = g->TextWidths();
            for (const int share : {30, 55, 80}) {
                for (int c = 0; c < g->Cols(); ++c)
                    g->setColumnWidth(c, std::max(1, need[size_t(c)] * share / 100));
                QApplication::processEvents();
                drawntexts::Recorder recorder(*g);
                g->render(&recorder);
                for (const drawntexts::Drawn &d : recorder.texts()) {
                    if (d.text == QString(gridtexts::kMark))
                        ++marks; // a date's only cut where its cell does not hold it
                    if (!d.text.endsWith(gridtexts::kMark) || d.text == QString(gridtexts::kMark))
                        continue;
                    const QString start = d.text.chopped(1);
                    QStringList owners;
                    for (const QString &t : cells)
                        if (t.startsWith(start) && t != d.text)
                            owners << t;
                    const QString where =
                        QStringLiteral("%1 of kind %2 at %3%: ").arg(g->objectName(), QString(kind)).arg(share);
                    if (owners.isEmpty()) {
                        problems << where + QStringLiteral("\"%1\" starts no cell's text").arg(d.text);
                        continue;
                    }
                    ++cut;
                    if (std::none_of(owners.begin(), owners.end(), [&](const QString &t) {
                            return gridtexts::cutProblem(t, d.text).isEmpty();
                        }))
                        problems << where + gridtexts::cutProblem(owners.front(), d.text);
                }
            }
        }
    });
    EXPECT_GE(dates, 20) << "cells of general dates";
    EXPECT_GE(cut, 100) << "texts drawn cut";
    EXPECT_GE(marks, 20) << "marks drawn alone";
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(LocalesAndPoints, WholeDatesInTheWindowsGrids,
                         ::testing::Values(WindowCase{"C", TextLanguage::English, 9},
                                           WindowCase{"ja_JP", TextLanguage::Japanese, 12}),
                         [](const ::testing::TestParamInfo<WindowCase> &info) {
                             return std::string(std::get<0>(info.param)).substr(0, 5) + "_" +
                                    std::to_string(std::get<2>(info.param)) + "pt";
                         });

} // namespace
