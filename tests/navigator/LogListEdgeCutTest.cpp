// The Data panel's log list, narrower than its columns, marks what its right
// edge cuts as the grids do: a caption or a value of the last column partly
// in view is its start cut between whole pieces with the mark, or the mark
// alone, never clipped unmarked ("K.TANAK", "J.SM" read as other users'
// IDs, "Date/Ti", "1 Jan 2"). The list as the panel makes it, its captions
// and its user IDs and dates, at every width of the last column's part in
// view, in English and Japanese at 9 and 12 pt; what is drawn is read back
// from the list's painting. With MORVEX_SHOTS set to a folder the list with
// its last column half in view is saved there as a picture.

#include "records/BrowseDatasType.h"
#include "shared/OaDate.h"
#include "shared/modMainLocale.h"
#include "support/DrawnTexts.h"
#include "support/LocaleRuns.h"
#include "support/MainWindowSupport.h"
#include "support/QuietNavigatorHost.h"
#include "ui/grid/ColumnFit.h"
#include "ui/panels/navigator/DataPanel.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using modMain::TextLanguage;
using LanguagePoints = std::tuple<TextLanguage, int>;

constexpr QChar kListMark = QChar(0x2026);

// What is wrong with `shown` as the writing of `text`: not the text whole
// nor its start with the mark (the mark alone included).
QString listCutProblem(const QString &text, const QString &shown)
{
    if (shown == text)
        return QString();
    if (!shown.endsWith(kListMark))
        return QStringLiteral("\"%1\" for \"%2\": cut without the mark").arg(shown, text);
    if (!text.startsWith(shown.chopped(1)))
        return QStringLiteral("\"%1\" for \"%2\": not its start").arg(shown, text);
    return QString();
}

class LogListEdgeCut : public ::testing::TestWithParam<LanguagePoints> {
protected:
    TextLanguage language() const { return std::get<0>(GetParam()); }
    int points() const { return std::get<1>(GetParam()); }
    mainwindowtest::WindowScope scope{language()};
    QuietNavigatorHost host;
    BrowseDatasType selected;
};

MORVEX_LOCALE_RUNS(LogListEdgeCut, Japanese);

TEST_P(LogListEdgeCut, TheLastColumnCutAtTheEdgeIsMarked)
{
    const std::string what =
        std::string(language() == TextLanguage::Japanese ? "JP " : "EN ") + std::to_string(points()) + " pt";
    DataPanel panel(host, selected);
    QFont font = QApplication::font();
    font.setPointSize(points());
    panel.setFont(font);
    panel.resize(900, 600);
    panel.show();
    QApplication::processEvents();
    QTreeWidget &list = *panel.lvwLog;
    // The folder list's captions, and logs with their user IDs last, then
    // with their dates last, as the panel lists them.
    const QStringList ids = {QStringLiteral("K.TANAKA"), QStringLiteral("J.SMITH"), QStringLiteral("OP-A"),
                             QStringLiteral("田中一郎")};
    QStringList dates;
    for (const QDateTime &at :
         {QDateTime(QDate(2024, 1, 1), QTime(8, 2, 33)), QDateTime(QDate(2026, 12, 17), QTime(20, 45, 7))})
        dates << modMain::FormatDateTimeText(OaDate::fromDateTime(at), QStringLiteral("General Date"));
    int checked = 0, marked = 0;
    QStringList problems;
    for (const bool datesLast : {false, true}) {
        list.clear();
        QStringList captions = {QStringLiteral("Name"), QStringLiteral("SerialNo"),
                                QStringLiteral("StationID")};
        captions << (datesLast ? QStringLiteral("Date/Time") : QStringLiteral("UserID"));
        list.setColumnCount(int(captions.size()));
        list.setHeaderLabels(captions);
        const QStringList &last = datesLast ? dates : ids;
        for (const QString &text : last) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, QStringLiteral("TREND-A"));
            item->setText(1, QStringLiteral("SN-0001"));
            item->setText(2, QStringLiteral("Tank 4"));
            item->setText(3, text);
            list.addTopLevelItem(item);
        }
        list.header()->setStretchLastSection(false);
        ColumnFit::FitToTexts(&list, list.header());
        const int lastCol = int(captions.size()) - 1;
        const int full = list.columnWidth(lastCol);
        const int before = list.header()->sectionPosition(lastCol);
        const int mark = QFontMetrics(list.font()).horizontalAdvance(kListMark);
        for (int inView = 1; inView < full; ++inView) {
            list.resize(before + inView + 2 * list.frameWidth() +
                            (list.verticalScrollBar()->isVisible() ? list.verticalScrollBar()->width() : 0),
                        200);
            QApplication::processEvents();
            list.horizontalScrollBar()->setValue(0);
            QApplication::processEvents();
            const int right = list.viewport()->width();
            if (right - before != inView)
                continue;
            ++checked;
            drawntexts::Recorder recorder(list);
            list.render(&recorder);
            const QPoint origin = list.viewport()->mapTo(&list, QPoint(0, 0));
            const int headerBottom = list.header()->mapTo(&list, QPoint(0, list.header()->height())).y();
            QString heading;
            QStringList cells(last.size());
            for (const drawntexts::Drawn &d : recorder.texts()) {
                const double x = d.shown.center().x() - origin.x();
                if (x < before || d.text.trimmed().isEmpty())
                    continue;
                // Drawn whole where it shows: the edge cuts nothing of it.
                if (d.shown.right() < d.box.right() - 0.5 || d.shown.left() > d.box.left() + 0.5)
                    problems << QStringLiteral("%1 px in view: \"%2\" clipped at %3 of %4..%5")
                                    .arg(right - before)
                                    .arg(d.text)
                                    .arg(d.shown.right() - origin.x())
                                    .arg(d.box.left() - origin.x())
                                    .arg(d.box.right() - origin.x());
                if (d.shown.center().y() < headerBottom) {
                    heading += d.text;
                    continue;
                }
                const QModelIndex at = list.indexAt(QPoint(int(x), int(d.shown.center().y()) - origin.y()));
                ASSERT_TRUE(at.isValid()) << what;
                cells[at.row()] += d.text;
            }
            const QString where = QStringLiteral("%1 px of %2 in view: ").arg(inView).arg(full);
            if (const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
                !shots.isEmpty() && inView == full / 2 && QDir().mkpath(shots))
                list.grab().save(QDir(shots).filePath(
                    QStringLiteral("log-list-%1-%2pt-%3.png")
                        .arg(QString::fromStdString(what.substr(0, 2)))
                        .arg(points())
                        .arg(datesLast ? QStringLiteral("dates") : QStringLiteral("ids"))));
            QStringList shownTexts = cells;
            QStringList texts = last;
            shownTexts << heading;
            texts << captions.last();
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const QString &shown = shownTexts[i];
                if (shown.isEmpty()) {
                    if (mark <= inView - 2)
                        problems << where + QStringLiteral("nothing for \"%1\", though the mark fits")
                                                .arg(texts[i]);
                    continue;
                }
                if (const QString p = listCutProblem(texts[i], shown); !p.isEmpty())
                    problems << where + p;
                marked += shown.endsWith(kListMark) ? 1 : 0;
            }
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << what << ": " << problems.size() << " problems:\n"
                                    << problems.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(checked, 40) << what << ": widths checked";
    EXPECT_GE(marked, 100) << what << ": texts drawn cut";
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndPoints, LogListEdgeCut,
                         ::testing::Combine(::testing::Values(TextLanguage::English, TextLanguage::Japanese),
                                            ::testing::Values(9, 12)),
                         [](const ::testing::TestParamInfo<LanguagePoints> &info) {
                             return std::string(std::get<0>(info.param) == TextLanguage::Japanese ? "JP"
                                                                                                  : "EN") +
                                    "_" + std::to_string(std::get<1>(info.param)) + "pt";
                         });

} // namespace
