// A text a grid's room does not hold is written as its start cut between
// whole pieces, with a mark: never inside a number or its exponent ("CO(50…"
// of "CO(500ppm)", "12…" of "120 ppm", "1.5…" of "1.5E-3 ppm" read as other
// readings), a word with its digits ("CO…" of "CO2"), a date or a time
// ("2026/12/17 20:…"), nor between a letter and its combining marks; a
// blank before the cut stays before the mark ("150 …", not "150…"); and
// never clipped without the mark ("23." of "23.5 °C").
//
// The rule over the texts the program puts in its grids (every heading and
// value of every grid of the main window with each kind of a stored
// download open, gas headings and readings made at random, the one-line
// texts of the text table, and mixes made at random of the values that stay
// whole) at every width from nothing to the text's own, in
// the application font at 9 and 12 pt, in English and in Japanese; and in
// the running main window at 9 and 12 pt, each kind open, at every place the
// scroll bars take each grid that scrolls sideways: every text the grids
// draw is drawn whole or cut so, as a recorder reads it from their painting,
// and the window shows what a fresh paint shows. With MORVEX_SHOTS set to a
// folder the scrolled windows are saved there as pictures.

#include "ui/grid/CutText.h"
#include "GridTexts.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/LocaleScope.h"
#include "support/WindowFitCheck.h"
#include "ui/panels/browse/BrowsePanel.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using modMain::TextLanguage;

std::string languageName(TextLanguage l)
{
    return l == TextLanguage::Japanese ? "JP" : "EN";
}

// The one-line texts of the table in force.
QStringList oneLineTexts()
{
    QStringList texts;
    for (int n = 5000; n < 10000; ++n) {
        if (!modMain::HasResText(n))
            continue;
        const QString text = modMain::LoadResText(n).trimmed();
        if (!text.isEmpty() && text.size() <= 60 && !text.contains(QLatin1Char('~')) &&
            !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
            !text.contains(QLatin1Char('\t')))
            texts << text;
    }
    return texts;
}

// Cuts that read as other values, each as a reader takes it, and cuts
// that do not: the judge of the tests below calls the first wrong and the
// second right.
const struct JudgedCut {
    const char16_t *text, *shown;
    bool wrong;
    const char *locale = nullptr; // the locale that writes the date, where another than C
} kJudgedCuts[] = {
    {u"CO2(5.00%)", u"CO\u2026", true}, // carbon monoxide
    {u"CO2(5.00%)", u"CO2(\u2026", false},
    {u"H2S", u"H2\u2026", true}, // hydrogen
    {u"C6H6 5 ppm", u"C6H6 \u2026", false},
    {u"150ppm", u"150\u2026", true}, // 1500?
    {u"150ppm", u"\u2026", false},
    {u"CO(500ppm)", u"CO(500\u2026", true},
    {u"CO(500ppm)", u"CO(500ppm\u2026", false},
    {u"12 %LEL", u"12 %\u2026", true}, // 12 vol%
    {u"12 %LEL", u"12 \u2026", false},
    {u"1.5E-3 ppm", u"1.5\u2026", true}, // 1.5 for 0.0015
    {u"1.5E-3 ppm", u"1.5E\u2026", true},
    {u"1.5E-3 ppm", u"1.5E-\u2026", true},
    {u"2.5e+07", u"2.5e+0\u2026", true},
    {u"1.5E-3 ppm", u"1.5E-3 \u2026", false},
    {u"\uFF12\uFF10\uFF0E\uFF19", u"\uFF12\uFF10\u2026", true}, // 20 for 20.9
    {u"\uFF12\uFF10\uFF0E\uFF19", u"\uFF12\u2026", true},
    {u"\uFF12\uFF10\uFF0E\uFF19 \u6FC3\u5EA6", u"\uFF12\uFF10\uFF0E\uFF19 \u2026", false},
    {u"e\u0301te\u0301", u"e\u2026", true},       // e for é
    {u"e\u0301te\u0301", u"e\u0301\u2026", true}, // a word cut
    {u"e\u0301te\u0301 20", u"e\u0301te\u0301 \u2026", false},
    {u"150 ppb", u"150\u2026", true}, // 1500?
    {u"150 ppb", u"150 \u2026", false},
    {u"2024/03/05 8:12:07 \uFF5E 2024/03/06 9:00:00", u"2024/03/05 8:12:07 \uFF5E 2024/03/\u2026", true},
    {u"2024/03/05 8:12:07 \uFF5E 2024/03/06 9:00:00", u"2024/03/05 8:12:07 \uFF5E \u2026", false},
    {u"2026/12/17 20:15:00", u"2026/12/17 20:\u2026", true},
    {u"2026/12/17 20:15:00", u"2026/12/17 \u2026", true},
    {u"2026/12/17 20:15:00", u"2026/\u2026", true},
    {u"12/17/26 8:15:00 PM", u"12/17/26 8:15:00 \u2026", true}, // morning or evening?
    {u"12/17/26 8:15:00\u202FPM to 12/18/26 9:00:00\u202FAM", u"12/17/26 8:15:00\u202FPM \u2026", false},
    {u"12/17 8:15:00 PM", u"12/\u2026", true},
    {u"8:15:00 PM", u"8:\u2026", true},
    {u"2026-12-17 20:15:00", u"2026-12-\u2026", true},
    {u"O2(25.0%)", u"O2(25.\u2026", true},
    {u"O2(25.0%)", u"O2(25.0\u2026", true},
    {u"O2(25.0%)", u"O2(\u2026", false},
    {u"5 Mar 2024 08:12:07", u"5 Mar 2024 \u2026", true}, // a day's date
    {u"5 Mar 2024 08:12:07", u"5 Mar \u2026", true},
    {u"5 Mar 2024 08:12:07 to 5 Mar 2024 08:12:07", u"5 Mar 2024 08:12:07 to 5 Mar 2024 \u2026", true},
    {u"5 Mar 2024 08:12:07 to 5 Mar 2024 08:12:07", u"5 Mar 2024 08:12:07 to \u2026", false},
    {u"Mar 5, 2024 8:12:07 PM", u"Mar 5, \u2026", true, "en_US"},
    {u"5. M\u00E4rz 2024 20:12:07", u"5. \u2026", true, "de_DE"},
    {u"2024\u5E743\u67085\u65E5 8:12:07", u"2024\u5E743\u2026", true, "ja_JP"},
    {u"20.9 vol%", u"20.9 vol\u2026", false},
};

// The judge itself, on the cuts the readers misread.
TEST(CutTextJudge, CallsTheCutsThatReadAsOtherValuesWrong)
{
    for (const JudgedCut &c : kJudgedCuts) {
        const QString text = QString::fromUtf16(c.text), shown = QString::fromUtf16(c.shown);
        const QString problem = gridtexts::cutProblem(text, shown);
        EXPECT_EQ(!problem.isEmpty(), c.wrong)
            << "\"" << shown.toStdString() << "\" for \"" << text.toStdString()
            << "\": " << (problem.isEmpty() ? std::string("passed") : problem.toStdString());
    }
}

// The cuts allowed in each of those texts are the judge's right ones.
TEST(CutTextJudge, CutPointsAreCutsTheJudgeCallsRight)
{
    for (const JudgedCut &c : kJudgedCuts) {
        const QString text = QString::fromUtf16(c.text);
        const LocaleScope locale{c.locale ? QLocale(QString::fromLatin1(c.locale)) : QLocale::c()};
        const QList<qsizetype> points = CutText::CutPoints(text);
        for (const qsizetype at : points) {
            if (at > 0 && at < text.size()) {
                EXPECT_EQ(gridtexts::cutProblem(text, text.left(at) + gridtexts::kMark), QString())
                    << "cut point " << at << " of \"" << text.toStdString() << "\"";
            }
        }
        if (c.wrong) {
            EXPECT_FALSE(points.contains(QString::fromUtf16(c.shown).size() - 1))
                << "\"" << text.toStdString() << "\" may be cut as \""
                << QString::fromUtf16(c.shown).toStdString() << "\"";
        }
    }
}

MORVEX_NO_LOCALE_RUNS(CutTextJudge, "judges texts by their characters; lays out none");

class CutTextOverGridTexts : public ::testing::TestWithParam<TextLanguage> {};

MORVEX_LOCALE_RUNS(CutTextOverGridTexts, Japanese);

TEST_P(CutTextOverGridTexts, WholeOrCutBetweenPiecesAtEveryWidth)
{
    mainwindowtest::WindowScope scope{GetParam()};
    const mainwindowtest::AnsweredBoxes boxes;
    QSet<QString> gathered;
    gridtexts::eachKindOpen(scope, 9, [&](frmMain &m, QChar) { gridtexts::gather(m, gathered); });
    const int fromGrids = int(gathered.size());
    EXPECT_GE(fromGrids, 200) << "texts of the window's grids";
    std::mt19937 random(GetParam() == TextLanguage::Japanese ? 12402u : 12401u);
    for (const QString &t : gridtexts::madeTexts(random, 120))
        gathered.insert(t);
    for (const QString &t : oneLineTexts())
        gathered.insert(t);
    // Values that stay whole, mixed at random, from their own draw.
    std::mt19937 mixing(GetParam() == TextLanguage::Japanese ? 12812u : 12811u);
    for (const QString &t : gridtexts::mixedTexts(mixing, 300))
        gathered.insert(t);
    QStringList texts(gathered.begin(), gathered.end());
    texts.sort();

    int cut = 0, markOnly = 0, numbersKept = 0;
    QStringList problems;
    for (const int points : {9, 12}) {
        QFont font = QApplication::font();
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        const int mark = metrics.horizontalAdvance(gridtexts::kMark);
        for (const QString &text : texts) {
            const double full = metrics.horizontalAdvance(text);
            // One text at every width: its cuts measured once, each writing
            // judged and measured once.
            const CutText::Cuts cuts(text, metrics);
            QHash<QString, std::pair<QString, int>> judged;
            qsizetype before = 0;        // the start kept at the width before
            std::vector<int> changes{0}; // the widths where the writing changes
            QString last;
            for (int width = 0; width <= int(std::ceil(full)) + 1; ++width) {
                const QString shown = cuts.Fit(width);
                if (width > 0 && shown != last)
                    changes.push_back(width);
                last = shown;
                const auto where = [&] { return QStringLiteral("%1 pt, %2 px: ").arg(points).arg(width); };
                if (full <= width) {
                    if (shown != text)
                        problems << where() +
                                        QStringLiteral("\"%1\" for \"%2\", which fits").arg(shown, text);
                    continue;
                }
                ++cut;
                if (shown.isEmpty()) {
                    // Only where not even the mark fits.
                    ++markOnly;
                    if (mark <= width)
                        problems << where() +
                                        QStringLiteral("nothing for \"%1\", though the mark fits").arg(text);
                    continue;
                }
                auto seen = judged.find(shown);
                if (seen == judged.end())
                    seen = judged.insert(
                        shown, {gridtexts::cutProblem(text, shown), metrics.horizontalAdvance(shown)});
                const auto &[problem, shownWidth] = *seen;
                if (!problem.isEmpty())
                    problems << where() + problem;
                else if (!shown.endsWith(gridtexts::kMark))
                    problems << where() + QStringLiteral("\"%1\" for \"%2\", which does not fit: not cut")
                                              .arg(shown, text);
                if (shownWidth > width)
                    problems << where() + QStringLiteral("\"%1\" for \"%2\" is wider than its room")
                                              .arg(shown, text);
                else if (shown == QString(gridtexts::kMark))
                    ++markOnly;
                else if (const QString kept = shown.chopped(1).trimmed();
                         !kept.isEmpty() && kept.back().isDigit())
                    ++numbersKept;
                // More room never keeps less of the text.
                if (shown.size() - 1 < before)
                    problems << where() + QStringLiteral("\"%1\" for \"%2\" keeps less than at a pixel less")
                                              .arg(shown, text);
                before = std::max(before, shown.size() - 1);
            }
            // The one-off cut the grids ask for writes what the text's
            // cuts write: where the writing first changes, in the middle of
            // its changes and at its last.
            for (const int width : {changes.front(), changes[changes.size() / 2], changes.back()})
                if (const QString once = CutText::Fit(text, metrics, width); once != cuts.Fit(width))
                    problems << QStringLiteral("%1 pt, %2 px: \"%3\" for \"%4\" where its cuts write \"%5\"")
                                    .arg(points)
                                    .arg(width)
                                    .arg(once, text, cuts.Fit(width));
        }
    }
    EXPECT_GE(cut, 10000);
    EXPECT_GE(markOnly, 100);
    EXPECT_GE(numbersKept, 500) << "cuts that keep a whole number before the mark";
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " of " << cut << " cuts:\n"
                                    << problems.mid(0, 40).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CutTextOverGridTexts,
                         ::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<TextLanguage> &info) {
                             return languageName(info.param);
                         });

// The text of the cell a grid drew at a point (the grid's coordinates): of
// the fixed columns' own view where it stands over the body, of a fixed
// row's band in a header, or of a body cell (a merged cell's own text).
QString cellTextAt(const VsGrid &g, QPointF at)
{
    const QTableView *view = &g;
    const auto *fixed = g.findChild<QTableView *>(QStringLiteral("fixedCols"));
    QPoint p = at.toPoint();
    if (fixed && fixed->isVisible() && fixed->geometry().contains(p)) {
        view = fixed;
        p -= fixed->pos();
    }
    const QHeaderView *header = view->horizontalHeader();
    const VsGridModel &model = *g.gridModel();
    if (!header->isHidden() && header->geometry().contains(p)) {
        const QPoint local = p - header->pos();
        const int bands = std::max(model.FixedRows(), 1);
        const int row = std::clamp(local.y() * bands / std::max(header->height(), 1), 0, bands - 1);
        int col = header->logicalIndexAt(local.x());
        // A title written over the empty cells before it.
        while (col >= 0 && col < g.Cols() && g.TextMatrix(row, col).isEmpty())
            ++col;
        return col >= 0 && col < g.Cols() ? g.TextMatrix(row, col) : QString();
    }
    const QPoint local = p - view->viewport()->pos();
    return view->indexAt(local).data(Qt::DisplayRole).toString();
}

// What is wrong with the texts the grid draws where they show: one
// clipped without the mark (the mark alone may be, in a room too narrow even
// for it), one cut inside a number or a word, or not the start of its cell's
// text. The body's cells wholly under the fixed columns kept in view are
// drawn there too, hidden by them: a text there is the fixed columns' only
// where their own view draws it. Counts the cut ones.
QStringList drawnTextProblems(VsGrid &g, int &cutCount)
{
    drawntexts::Recorder recorder(g);
    g.render(&recorder);
    QList<drawntexts::Drawn> fixedTexts;
    auto *fixed = g.findChild<QTableView *>(QStringLiteral("fixedCols"));
    const bool fixedShown = fixed && fixed->isVisible();
    if (fixedShown) {
        drawntexts::Recorder fixedRecorder(*fixed);
        fixed->render(&fixedRecorder);
        for (drawntexts::Drawn d : fixedRecorder.texts()) {
            d.at += fixed->pos();
            fixedTexts << d;
        }
    }
    QStringList problems;
    for (const drawntexts::Drawn &d : recorder.texts()) {
        if (d.text.trimmed().isEmpty())
            continue;
        if (fixedShown && d.shown.right() <= fixed->geometry().right() + 1.5 &&
            d.shown.left() >= fixed->x() - 0.5 &&
            std::none_of(fixedTexts.begin(), fixedTexts.end(), [&](const drawntexts::Drawn &f) {
                return f.text == d.text && std::abs(f.at.x() - d.at.x()) < 1 &&
                       std::abs(f.at.y() - d.at.y()) < 1;
            }))
            continue; // hidden under the fixed columns
        const QString cell = cellTextAt(g, d.shown.center());
        // A mark alone in a room too narrow for it may be clipped; drawn
        // right after the text of the cell before it, it is read as one
        // text with it.
        const double mark = QFontMetricsF(d.font).horizontalAdvance(gridtexts::kMark);
        const QString before = d.text.chopped(1);
        const bool markAfter = d.text.endsWith(gridtexts::kMark) &&
                               (before == cell || (before.endsWith(gridtexts::kMark) &&
                                                   gridtexts::cutProblem(cell, before).isEmpty()));
        const bool whole = d.shown.left() <= d.box.left() + 0.5 &&
                           d.shown.right() >= d.box.right() - (markAfter ? mark : 0) - 0.5;
        if (markAfter) {
            if (!whole)
                problems << QStringLiteral("\"%1\" clipped before its mark").arg(d.text);
            continue;
        }
        if (!whole && d.text != QString(gridtexts::kMark))
            problems << QStringLiteral("\"%1\" (of \"%2\") clipped at %3..%4 of %5..%6, base line %7")
                            .arg(d.text, cell)
                            .arg(d.shown.left())
                            .arg(d.shown.right())
                            .arg(d.box.left())
                            .arg(d.box.right())
                            .arg(d.at.y());
        if (d.text.endsWith(gridtexts::kMark) && !cell.endsWith(gridtexts::kMark))
            ++cutCount;
        if (const QString p = gridtexts::cutProblem(cell, d.text); !p.isEmpty())
            problems << p + QStringLiteral(" at %1,%2").arg(d.at.x()).arg(d.at.y());
    }
    return problems;
}

void saveShot(QWidget &window, const QString &name)
{
    const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        window.grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
}

using LanguagePoints = std::tuple<TextLanguage, int>;

class CutTextInTheWindowsGrids : public ::testing::TestWithParam<LanguagePoints> {};

MORVEX_LOCALE_RUNS(CutTextInTheWindowsGrids, Japanese);

TEST_P(CutTextInTheWindowsGrids, DrawnWholeOrCutBetweenPiecesAtEverySidewaysPlace)
{
    const TextLanguage language = std::get<0>(GetParam());
    const int points = std::get<1>(GetParam());
    mainwindowtest::WindowScope scope{language};
    const mainwindowtest::AnsweredBoxes boxes;
    int places = 0, cut = 0;
    gridtexts::eachKindOpen(scope, points, [&](frmMain &m, QChar kind) {
        for (VsGrid *g : m.findChildren<VsGrid *>()) {
            if (!g->isVisible())
                continue;
            QScrollBar *bar = g->horizontalScrollBar();
            if (bar->maximum() <= bar->minimum())
                continue;
            // Every place of a grid scrolled by columns; some forty of one
            // scrolled by pixels.
            const int stride = std::max(1, (bar->maximum() - bar->minimum()) / 40);
            QStringList problems;
            std::vector<int> steps;
            for (int at = bar->minimum(); at <= bar->maximum(); at += stride)
                steps.push_back(at);
            steps.push_back(bar->maximum());
            for (int i = int(steps.size()) - 2; i >= 0; --i)
                steps.push_back(steps[size_t(i)]);
            for (const int at : steps) {
                bar->setValue(at);
                QApplication::processEvents();
                ++places;
                const QString where =
                    QStringLiteral("%1 of kind %2 at %3: ").arg(g->objectName(), QString(kind)).arg(at);
                if (const QString held = windowfit::heldAsPainted(*g); !held.isEmpty())
                    problems << where + held;
                for (const QString &p : drawnTextProblems(*g, cut))
                    problems << where + p;
                if (at == (bar->minimum() + bar->maximum()) / 2 &&
                    g->objectName() == QStringLiteral("vfgBrowse"))
                    saveShot(m, QStringLiteral("cuttext-%1-%2pt-%3")
                                    .arg(QString::fromStdString(languageName(language)))
                                    .arg(points)
                                    .arg(QString(kind)));
            }
            bar->setValue(bar->minimum());
            QApplication::processEvents();
            EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                            << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
        }
    });
    EXPECT_GE(places, 7) << "places of the grids scrolled sideways";
    EXPECT_GE(cut, 20) << "texts drawn cut";
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndPoints, CutTextInTheWindowsGrids,
                         ::testing::Combine(::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                                            ::testing::Values(9, 12)),
                         [](const ::testing::TestParamInfo<LanguagePoints> &info) {
                             return languageName(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "pt";
                         });

class CutTextInGridsOfTheirTexts : public ::testing::TestWithParam<TextLanguage> {};

MORVEX_LOCALE_RUNS(CutTextInGridsOfTheirTexts, Japanese);

// The window's texts in grids made at random: columns narrower than their
// texts as often as not, a fixed column kept in view over the body or
// not, at every place of the sideways bar, there and back.
TEST_P(CutTextInGridsOfTheirTexts, DrawnWholeOrCutBetweenPiecesAtEverySidewaysPlace)
{
    mainwindowtest::WindowScope scope{GetParam()};
    const mainwindowtest::AnsweredBoxes boxes;
    QSet<QString> gathered;
    gridtexts::eachKindOpen(scope, 9, [&](frmMain &m, QChar) { gridtexts::gather(m, gathered); });
    QStringList texts(gathered.begin(), gathered.end());
    texts.sort();
    ASSERT_GE(texts.size(), 100);
    std::mt19937 random(GetParam() == TextLanguage::Japanese ? 12404u : 12403u);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    // Four grids more with values that stay whole, mixed at random, in
    // their body's columns.
    std::mt19937 mixing(GetParam() == TextLanguage::Japanese ? 12814u : 12813u);
    const QStringList mixed = gridtexts::mixedTexts(mixing, 80);
    int places = 0, cut = 0;
    for (int n = 0; n < 20; ++n) {
        const QStringList &from = n < 16 ? texts : mixed;
        const int cols = pick(3, 9), rows = 7;
        const bool kept = pick(0, 1) == 1;
        VsGrid g;
        g.setCols(cols);
        g.setRows(rows);
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setFixedColsInView(kept);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                g.setTextMatrix(r, c,
                                (c == 0 ? texts : from)[pick(0, int((c == 0 ? texts : from).size()) - 1)]);
        const std::vector<int> need = g.TextWidths();
        for (int c = 0; c < cols; ++c)
            g.setColumnWidth(c, pick(0, 1) == 1 ? need[size_t(c)] : pick(4, std::max(need[size_t(c)], 5)));
        g.resize(pick(160, 520), 200);
        g.show();
        QApplication::processEvents();
        QScrollBar *bar = g.horizontalScrollBar();
        QStringList problems;
        for (const int at : windowfit::thereAndBack(*bar)) {
            bar->setValue(at);
            QApplication::processEvents();
            ++places;
            const QString where = QStringLiteral("grid %1 (%2 columns%3) at %4: ")
                                      .arg(n)
                                      .arg(cols)
                                      .arg(kept ? QStringLiteral(", the first kept in view") : QString())
                                      .arg(at);
            if (const QString held = windowfit::heldAsPainted(g); !held.isEmpty())
                problems << where + held;
            for (const QString &p : drawnTextProblems(g, cut))
                problems << where + p;
        }
        EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                        << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GE(places, 40);
    EXPECT_GE(cut, 200) << "texts drawn cut";
}

INSTANTIATE_TEST_SUITE_P(Languages, CutTextInGridsOfTheirTexts,
                         ::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                         [](const ::testing::TestParamInfo<TextLanguage> &info) {
                             return languageName(info.param);
                         });

} // namespace
