// The Data panel's note that the program runs without its log database is
// read whole at every width the tree gets and at the font sizes the program
// offers: a tree lays its rows out on one line, and the note, which is a
// sentence, used to be cut to its first words.

#include "records/BrowseDatasType.h"
#include "shared/modMainTexts.h"
#include "support/LocaleRuns.h"
#include "support/QuietNavigatorHost.h"
#include "ui/panels/navigator/DataPanel.h"
#include "ui/panels/navigator/LogNavigator.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QRandomGenerator>
#include <QStyle>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

MORVEX_LOCALE_RUNS(WithoutDatabaseNote, Japanese);

namespace {

QTreeWidgetItem *noteItem(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

} // namespace

TEST(WithoutDatabaseNote, IsReadWholeAtEveryWidthAndSize)
{
    const bool japanese = QLocale::system().language() == QLocale::Japanese;
    modMain::SetTextLanguage(japanese ? modMain::TextLanguage::Japanese : modMain::TextLanguage::English);
    const QString text = modMain::LoadResText(5789);
    ASSERT_FALSE(text.isEmpty());

    QuietNavigatorHost host;
    BrowseDatasType selected;
    DataPanel panel(host, selected);
    QTreeWidget *tree = panel.tvwLog;
    panel.resize(900, 600);
    panel.show();
    panel.navigator().setDatabasePath(QString());
    panel.navigator().MakeLogTree();

    // The widths the tree gets between the least window and a wide one, and
    // some between them drawn at random.
    QList<int> widths = {90, 120, 160, 200, 240, 320, 480, 640};
    QRandomGenerator random(5789);
    for (int i = 0; i < 8; ++i)
        widths << 90 + int(random.bounded(550));
    const QFont start = tree->font();
    for (const int points : {9, 12}) {
        QFont font = start;
        font.setPointSize(points);
        tree->setFont(font);
        panel.navigator().MakeLogTree();
        for (const int width : std::as_const(widths)) {
            SCOPED_TRACE(QStringLiteral("%1 pt, %2 px").arg(points).arg(width).toStdString());
            tree->resize(width, 400);
            QApplication::processEvents();
            QTreeWidgetItem *note = noteItem(tree, text);
            ASSERT_NE(note, nullptr) << "no note in the tree";
            const QRect row = tree->visualItemRect(note);
            // What the text needs, wrapped at the row's width less the margin
            // the item view keeps on either side of a text, told by the font
            // itself.
            const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
            const QRect needed = QFontMetrics(font).boundingRect(
                QRect(0, 0, row.width() - 2 * margin, 100000), Qt::TextWordWrap, text);
            EXPECT_GE(row.height(), needed.height())
                << "the note's row is " << row.height() << " px, its text needs " << needed.height();
            EXPECT_LE(needed.width(), row.width() - 2 * margin) << "a word wider than the row";
            // Not a blank block either: at most one line more than it needs.
            EXPECT_LT(row.height(), needed.height() + 2 * QFontMetrics(font).lineSpacing());
        }
    }
}
