// The ink of an event caption on a printed page: each event word, in the
// English font and both Japanese ones, at the caption sizes of every font
// size the program offers, drawn as the graph draws a caption on pages of
// 300 and 600 dots per inch (a PDF) and printed by poppler at the
// page's own resolution. Every dot printed lies inside the ink the page's
// canvas reckons for the text, dot by dot, by which the captions keep clear
// of the triangles and of each other and measure their distance to them.
#include "shared/modSettings.h"
#include "support/LocaleRuns.h"
#include "ui/graph/GraphCanvas.h"
#include "ui/graph/InkPixels.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace qtzgraph;

namespace {

const char *const kPrintedWords[] = {"WARNING", "ALARM", "STEL",  "TWA",        "OVER",
                                     "NORMAL",  "Alarm", "-OVER", "Fail(Sen.)", "STATION"};

// A caption drawn on a page, where it was drawn and the ink reckoned for it.
struct PrintedCaption {
    std::string what;
    QRect reckoned;  // dots, both ends included
    QRect cell;      // the room it was given on the page, dots
    InkPixels units; // the dots reckoned, dot by dot, from `at`
    QPoint at;       // the dot the text's line was drawn from
};

// The dots of the page picture inside `cell` that are not white, their box.
QRect printedBox(const QImage &page, const QRect &cell)
{
    int left = cell.right() + 1, right = cell.left() - 1, top = cell.bottom() + 1, bottom = cell.top() - 1;
    for (int y = std::max(cell.top(), 0); y <= std::min(cell.bottom(), page.height() - 1); ++y) {
        const uchar *line = page.constScanLine(y);
        for (int x = std::max(cell.left(), 0); x <= std::min(cell.right(), page.width() - 1); ++x)
            if (line[x] < 255) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

MORVEX_LOCALE_RUNS(PrintedCaptionInk, JapaneseAndSecondFont);

TEST(PrintedCaptionInk, EveryDotPrintedLiesInsideTheReckonedInk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The caption font of each font size the program offers: regular, 3.5 pt
    // smaller than the graph's.
    std::vector<double> sizes;
    for (double points = modSettings::kSmallestFontSize; points <= modSettings::kLargestFontSize; points += 1)
        sizes.push_back(points - 3.5);
    const QString families[] = {QString(), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("Droid Sans Fallback")};
    int beyondTheBare = 0, captions = 0;
    for (int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        const QString pdfPath = dir.filePath(QStringLiteral("captions-%1.pdf").arg(dpi));
        std::vector<PrintedCaption> drawn;
        {
            QPdfWriter pdf(pdfPath);
            pdf.setResolution(dpi);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&pdf);
            PainterCanvas canvas(painter, true, 0xFFFFFF);
            ASSERT_TRUE(canvas.IsPrinter());
            const double unit = canvas.UnitX();
            // Cells of 1.4 by 0.25 inches, a caption at the top left of each, a
            // fraction of a dot off the grid now and then as the graph's
            // places are (the canvas draws from the nearest dot).
            const int cellW = dpi * 7 / 5, cellH = dpi / 4;
            const int columns = int(canvas.ScaleWidth() / unit) / cellW;
            int cell = 0;
            for (const QString &family : families) {
                for (double points : sizes) {
                    QFont font;
                    if (!family.isEmpty())
                        font.setFamily(family);
                    font.setBold(false);
                    font.setPointSizeF(points);
                    canvas.SetFont(font);
                    for (const char *word : kPrintedWords) {
                        const QString text = QString::fromLatin1(word);
                        const QRectF ink = canvas.TextInk(text);
                        ASSERT_FALSE(ink.isEmpty()) << word;
                        const int col = cell % columns, row = cell / columns;
                        const QPointF topLeft((col * cellW + cellH / 4 + (cell % 3) * 0.3) * unit,
                                              (row * cellH + cellH / 4 + (cell % 5) * 0.2) * unit);
                        // The triangle off the page: only the text is looked at.
                        canvas.Mark({QPoint(-50, -50), QPoint(-60, -40), QPoint(-40, -40)}, topLeft, text, 0,
                                    1);
                        const QPoint at = QPointF(topLeft.x() / unit, topLeft.y() / unit).toPoint();
                        const QRect reckoned(QPoint(at.x() + int(std::lround(ink.left() / unit)),
                                                    at.y() + int(std::lround(ink.top() / unit))),
                                             QPoint(at.x() + int(std::lround(ink.right() / unit)) - 1,
                                                    at.y() + int(std::lround(ink.bottom() / unit)) - 1));
                        drawn.push_back({family.toStdString() + " " + std::to_string(points) + " pt " + word,
                                         reckoned, QRect(col * cellW, row * cellH, cellW, cellH),
                                         canvas.TextInkPixels(text), at});
                        ++cell;
                        if (cell == columns * (int(canvas.ScaleHeight() / unit) / cellH)) {
                            pdf.newPage();
                            ADD_FAILURE() << "more captions than a page holds";
                            cell = 0;
                        }
                    }
                }
            }
        }
        // The page as a plain grey map (PGM): a page of 600 dots per inch is
        // 35 million dots, which a PNG would compress only for the test to
        // uncompress them again.
        const QString pageBase = dir.filePath(QStringLiteral("page-%1").arg(dpi));
        ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-singlefile"), pdfPath, pageBase}),
                  0);
        const QString shots = qEnvironmentVariable("MORVEX_SHOTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            QFile::copy(pdfPath, QDir(shots).filePath(QStringLiteral("printed-captions-%1.pdf").arg(dpi)));
        QImageReader::setAllocationLimit(1024);
        QImage page(pageBase + QStringLiteral(".pgm"));
        ASSERT_FALSE(page.isNull());
        page = page.convertToFormat(QImage::Format_Grayscale8);
        for (const PrintedCaption &c : drawn) {
            const QRect printed = printedBox(page, c.cell);
            ++captions;
            ASSERT_FALSE(printed.isEmpty()) << c.what << ": nothing printed";
            EXPECT_TRUE(c.reckoned.contains(printed))
                << c.what << ": printed " << printed.left() << "," << printed.top() << " to "
                << printed.right() << "," << printed.bottom() << ", reckoned " << c.reckoned.left() << ","
                << c.reckoned.top() << " to " << c.reckoned.right() << "," << c.reckoned.bottom();
            // Every dot printed that the eye can see (of more than a fiftieth
            // of the ink: poppler's smoothing leaves a dot of 1/255 a dot
            // farther now and then) lies on a dot reckoned, not only in their
            // box: the captions keep their distances to the triangles by
            // these.
            int stray = 0;
            for (int y = c.cell.top(); y <= std::min(c.cell.bottom(), page.height() - 1); ++y) {
                const uchar *line = page.constScanLine(y);
                for (int x = c.cell.left(); x <= std::min(c.cell.right(), page.width() - 1); ++x)
                    if (line[x] < 250 && !c.units.covers(QPoint(x, y) - c.at))
                        ++stray;
            }
            EXPECT_EQ(stray, 0) << c.what << ": dots printed off the dots reckoned";
            // How often the print goes beyond the picture's own pixels.
            if (!c.reckoned.adjusted(kPrintedInkPad, kPrintedInkPad, -kPrintedInkPad, -kPrintedInkPad)
                     .contains(printed))
                ++beyondTheBare;
        }
    }
    // The pad is needed: the print goes beyond the bare picture somewhere.
    EXPECT_GT(beyondTheBare, 0) << "of " << captions;
}
