// What a PDF page gives back as text is what it shows, in every font the
// program draws pages in: every character the program can draw (its own
// texts in both tables and every character of the instrument's Shift_JIS
// texts) drawn through the page surface into a PDF file reads back with
// pdftotext as drawn, and every glyph those fonts share between code points
// reads as the one of them the program draws.

#include "PrintSupport.h"

#include "shared/ResTextTable.h"
#include "support/LocaleRuns.h"
#include "support/PdfOverlap.h"
#include "ui/print/PdfTextMap.h"
#include "ui/print/ReportSurface.h"

#include <QFont>
#include <QHash>
#include <QPrinter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Every character of the instrument's texts as the program decodes them
// (Shift_JIS under the Japanese texts): the single bytes and every double
// byte that decodes to one character.
QSet<char32_t> shiftJisCodePoints()
{
    QSet<char32_t> out;
    auto add = [&out](const QByteArray &bytes) {
        QStringDecoder decoder("Shift_JIS");
        const QString s = decoder(bytes);
        if (!decoder.hasError() && s.toUcs4().size() == 1 && s != QStringLiteral("\uFFFD"))
            out.insert(char32_t(s.toUcs4()[0]));
    };
    for (int b = 0x20; b <= 0xDF; ++b)
        add(QByteArray(1, char(b)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                add(QByteArray(1, char(lead)) + char(trail));
    }
    return out;
}

// What the program can draw on a page besides the numbers and names it
// formats from these: its own texts in both languages and the instrument's
// texts. Control characters and blanks draw nothing to read back, nor do the
// private use characters of Shift_JIS's user-defined rows, which no font has.
QSet<char32_t> drawnCodePoints()
{
    QSet<char32_t> out = shiftJisCodePoints();
    for (const QString &folder : {QStringLiteral(":/texts/EN"), QStringLiteral(":/texts/JP")}) {
        const ResTextTable table = ResTextTable::fromFolder(folder);
        for (int n : table.numbers())
            for (uint c : table.text(n).toUcs4())
                out.insert(char32_t(c));
    }
    for (auto it = out.begin(); it != out.end();) {
        const QChar::Category category = QChar::category(*it);
        if (category == QChar::Other_Control || category == QChar::Separator_Space ||
            category == QChar::Other_PrivateUse)
            it = out.erase(it);
        else
            ++it;
    }
    return out;
}

QString hexOf(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// The fonts the program's pages are drawn in: the application's font under
// the Japanese locale (Noto Sans CJK JP, or Droid Sans Fallback where Noto is
// missing) and under any other (DejaVu Sans), regular and bold.
struct PageFont {
    QString family;
    bool bold;
};
const PageFont kPageFonts[] = {{QStringLiteral("Noto Sans CJK JP"), false},
                               {QStringLiteral("Noto Sans CJK JP"), true},
                               {QStringLiteral("Droid Sans Fallback"), false},
                               {QStringLiteral("DejaVu Sans"), false},
                               {QStringLiteral("DejaVu Sans"), true}};

QFont fontOf(const PageFont &f)
{
    QFont font(f.family);
    font.setPointSize(9);
    font.setBold(f.bold);
    return font;
}

// The code points of the basic plane that share a glyph, by glyph, lowest first
// (the one Qt's PDF writer puts in the text map).
QList<QList<char32_t>> sharedGlyphs(const QRawFont &font)
{
    QString all;
    std::vector<char32_t> points;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (c < 0xD800 || c > 0xDFFF) {
            all += QChar(char16_t(c));
            points.push_back(c);
        }
    const QList<quint32> glyphs = font.glyphIndexesForString(all);
    QHash<quint32, QList<char32_t>> byGlyph;
    for (size_t i = 0; i < points.size() && i < size_t(glyphs.size()); ++i)
        if (glyphs[qsizetype(i)] != 0)
            byGlyph[glyphs[qsizetype(i)]].append(points[i]);
    QList<QList<char32_t>> out;
    for (const QList<char32_t> &group : byGlyph)
        if (group.size() > 1)
            out.append(group);
    return out;
}

} // namespace

MORVEX_NO_LOCALE_RUNS(PdfTextMap, "names every font it draws in itself; the locale changes none of them");

TEST(PdfTextMap, EveryGlyphThePageFontsShareReadsAsTheCodePointTheProgramDraws)
{
    const QSet<char32_t> drawn = drawnCodePoints();
    ASSERT_GT(drawn.size(), 7000);
    // What the program draws is never read as something else.
    for (char32_t c : drawn)
        EXPECT_EQ(uint(PdfTextMap::DrawnCodePoint(c)), uint(c)) << hexOf(c).toStdString();
    int checked = 0;
    for (const PageFont &pageFont : kPageFonts) {
        SCOPED_TRACE((pageFont.family + (pageFont.bold ? " bold" : "")).toStdString());
        const QRawFont font = QRawFont::fromFont(fontOf(pageFont));
        ASSERT_EQ(font.familyName(), pageFont.family);
        for (const QList<char32_t> &group : sharedGlyphs(font)) {
            QList<char32_t> drawnOfGroup;
            for (char32_t c : group)
                if (drawn.contains(c))
                    drawnOfGroup << c;
            if (drawnOfGroup.isEmpty())
                continue;
            ++checked;
            const char32_t read = PdfTextMap::DrawnCodePoint(group.first());
            QStringList names;
            for (char32_t c : group)
                names << hexOf(c);
            EXPECT_TRUE(drawnOfGroup.contains(read))
                << names.join(' ').toStdString() << " read as " << hexOf(read).toStdString();
        }
    }
    // Noto Sans CJK JP alone shares some three hundred such glyphs.
    EXPECT_GT(checked, 300);
}

// Every character the program can draw, forty to a line, drawn through the
// page surface into a PDF file in each page font and read back with
// pdftotext: the same characters in the same order (blanks aside). The
// radicals, the wave dash and the lost digits of Qt's own text map fail it.
TEST(PdfTextMap, EveryCharacterTheProgramDrawsReadsBackAsDrawnInEveryPageFont)
{
    QList<char32_t> points = drawnCodePoints().values();
    std::sort(points.begin(), points.end());
    QStringList lines;
    // Latin runs as a report has them: digits and quotes among letters.
    lines << QStringLiteral("CH4(100%LEL) O'Neil \"12.5\" 2024/01/02 10:08:38");
    for (qsizetype i = 0; i < points.size(); i += 40) {
        const QList<char32_t> line = points.mid(i, 40);
        lines << QString::fromUcs4(line.constData(), line.size());
    }
    const QString drawnText = lines.join(QString()).remove(QRegularExpression(QStringLiteral("\\s")));
    for (const PageFont &pageFont : kPageFonts) {
        const QString name = QStringLiteral("all-characters-%1%2")
                                 .arg(pageFont.family.simplified().replace(' ', '-'))
                                 .arg(pageFont.bold ? "-bold" : "");
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            PainterSurface surface(printer);
            ASSERT_TRUE(surface.Active());
            surface.SetFont(fontOf(pageFont));
            const double line = 1.5 * surface.TextHeight(QStringLiteral("W"));
            for (const QString &text : lines) {
                if (surface.CurrentY + line > surface.ScaleHeight())
                    surface.NewPage();
                const double y = surface.CurrentY;
                surface.CurrentX = 0;
                surface.Print(text);
                surface.CurrentY = y + line;
            }
            ASSERT_TRUE(surface.EndDoc()) << surface.Failure.toStdString();
        }
        pdfoverlap::KeepForALook(path, name + QStringLiteral(".pdf"));
        const QString read =
            printtest::pdfPages(path).join(QString()).remove(QRegularExpression(QStringLiteral("\\s")));
        ASSERT_FALSE(read.isEmpty());
        if (read != drawnText) {
            const QList<uint> a = drawnText.toUcs4(), b = read.toUcs4();
            qsizetype at = 0;
            while (at < a.size() && at < b.size() && a[at] == b[at])
                ++at;
            ADD_FAILURE() << "read back differs from character " << at << ": drawn \""
                          << QString::fromUcs4(reinterpret_cast<const char32_t *>(a.constData()) + at,
                                               std::min<qsizetype>(12, a.size() - at))
                                 .toStdString()
                          << "\", read \""
                          << QString::fromUcs4(reinterpret_cast<const char32_t *>(b.constData()) + at,
                                               std::min<qsizetype>(12, b.size() - at))
                                 .toStdString()
                          << "\"";
        }
    }
}
