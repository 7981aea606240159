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
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <random>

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

// A Latin letter: the letters of a unit's or a name's word.
inline bool latinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

inline bool numberPart(QChar c)
{
    return c.isDigit() || c == u'.' || c == u',';
}

// What is wrong with `shown` as the writing of `text` (empty when nothing
// is): the text whole, or its start followed by the mark, the start not
// ending inside a number (a digit or point before the mark where the text
// goes on with a digit or point) nor inside a word.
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
    if (start.isEmpty())
        return QString();
    const QChar last = start.back(), next = text[start.size()];
    if (numberPart(last) && numberPart(next) && (last.isDigit() || next.isDigit()))
        return QStringLiteral("\"%1\" for \"%2\": cut inside a number").arg(shown, text);
    if (latinLetter(last) && latinLetter(next))
        return QStringLiteral("\"%1\" for \"%2\": cut inside a word").arg(shown, text);
    return QString();
}

} // namespace gridtexts
