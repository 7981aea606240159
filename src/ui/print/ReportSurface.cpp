#include "ui/print/ReportSurface.h"

#include "shared/modMainTexts.h"
#include "ui/print/PdfTextMap.h"
#include "ui/print/ReportTexts.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <cmath>

void ReportSurface::FitFontTo(const QString &text, double room, double smallestPoints)
{
    constexpr double kStep = 0.25;
    QFont font = Font();
    const double nominal = font.pointSizeF();
    double width = TextWidth(text);
    while (width > room && font.pointSizeF() - kStep >= smallestPoints) {
        font.setPointSizeF(font.pointSizeF() - kStep);
        SetFont(font);
        const double smaller = TextWidth(text);
        if (smaller >= width) {
            font.setPointSizeF(nominal);
            SetFont(font);
            return;
        }
        width = smaller;
    }
}

void ReportSurface::SetFontName(const QString &name)
{
    QFont f = Font();
    f.setFamily(name);
    SetFont(f);
}

void ReportSurface::SetFontSize(double points)
{
    QFont f = Font();
    if (points > 0)
        f.setPointSizeF(points);
    SetFont(f);
}

void ReportSurface::SetFontBold(bool bold)
{
    QFont f = Font();
    f.setBold(bold);
    SetFont(f);
}

void ReportSurface::Print(const QString &text, bool lineEnd)
{
    if (!text.isEmpty())
        DrawText(CurrentX, CurrentY, text);
    if (lineEnd) {
        CurrentX = 0;
        CurrentY += TextHeight(QStringLiteral("W"));
    } else {
        CurrentX += TextWidth(text);
    }
}

void ReportSurface::Line(double x1, double y1, double x2, double y2, const QColor &color)
{
    DrawLine(x1, y1, x2, y2, color, DrawWidth);
    CurrentX = x2;
    CurrentY = y2;
}

void ReportSurface::Box(double x1, double y1, double x2, double y2, const QColor &color)
{
    DrawBox(x1, y1, x2, y2, color, DrawWidth);
    CurrentX = x2;
    CurrentY = y2;
}

void ReportSurface::NewPage()
{
    if (!StartPage() && Failure.isEmpty())
        Failure = modMain::LoadResText(ReportTexts::kPageRefused);
    ++PageCount;
    CurrentX = 0;
    CurrentY = 0;
    if (PageBegun)
        PageBegun(PageCount);
}

// ---- PainterSurface

namespace {

// A page's font draws every glyph as the font's character map gives it, with
// no optional shaping: the CJK fonts' shaping of a Latin run puts in glyphs
// of their own for the digits (and other letters) that their character map
// does not reach, and a PDF's text map, built from that map, then has no text
// for them. The glyphs drawn are the same; what the page gives a search or a
// copy is what it shows. Scripts that need shaping are still shaped.
QFont unshapedPageFont(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

} // namespace

PainterSurface::PainterSurface(QPagedPaintDevice &device) : m_device(device)
{
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_device)) {
        Failure = modMain::LoadResText(ReportTexts::kPrinterNotOpen);
        return;
    }
    m_dotX = 1440.0 / m_device.logicalDpiX();
    m_dotY = 1440.0 / m_device.logicalDpiY();
    m_width = m_device.width() * m_dotX;
    m_height = m_device.height() * m_dotY;
    m_font = unshapedPageFont(m_painter->font());
    m_painter->setFont(m_font);
}

PainterSurface::~PainterSurface()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

int PainterSurface::Orientation() const
{
    return m_device.pageLayout().orientation() == QPageLayout::Portrait ? 1 : 2;
}

bool PainterSurface::Active() const
{
    return m_painter && m_painter->isActive();
}

bool PainterSurface::EndDoc()
{
    if (!Active())
        return Failure.isEmpty() ? (Failure = modMain::LoadResText(ReportTexts::kJobNotOpen), false) : false;
    if (!m_painter->end()) {
        if (Failure.isEmpty())
            Failure = modMain::LoadResText(ReportTexts::kNotFinished);
        return false;
    }
    // A PDF file is finished here, whatever report drew it: its text map is
    // mended before anyone reads it. A file that was not written whole is a
    // failure; one whose maps could not be mended still shows its pages.
    const auto *printer = dynamic_cast<const QPrinter *>(&m_device);
    if (MendsPdfFile && Failure.isEmpty() && printer && printer->outputFormat() == QPrinter::PdfFormat &&
        !printer->outputFileName().isEmpty()) {
        const QString path = QDir::toNativeSeparators(printer->outputFileName());
        QString error;
        switch (PdfTextMap::Mend(printer->outputFileName(), &error)) {
        case PdfTextMap::Mended::NotRead:
            Failure = modMain::LoadResText(ReportTexts::kPdfNotWritten, path, error);
            break;
        case PdfTextMap::Mended::NotRewritten:
            Notice = modMain::LoadResText(ReportTexts::kNoTextMap, path, error);
            break;
        case PdfTextMap::Mended::Rewritten:
        case PdfTextMap::Mended::Unchanged:
            break;
        }
    }
    return Failure.isEmpty();
}

void PainterSurface::SetFont(const QFont &font)
{
    m_font = unshapedPageFont(font);
    if (Active())
        m_painter->setFont(m_font);
}

double PainterSurface::TextWidth(const QString &text) const
{
    return QFontMetricsF(m_font, &m_device).horizontalAdvance(text) * m_dotX;
}

double PainterSurface::TextHeight(const QString &text) const
{
    const QFontMetricsF fm(m_font, &m_device);
    if (!text.contains(QLatin1Char('\n')))
        return fm.height() * m_dotY;
    return fm.height() * m_dotY * (text.count(QLatin1Char('\n')) + 1);
}

QPainter *PainterSurface::Painter()
{
    return Active() ? m_painter.get() : nullptr;
}

void PainterSurface::DrawText(double x, double y, const QString &text)
{
    if (!Active())
        return;
    const QFontMetricsF fm(m_font, &m_device);
    m_painter->setPen(QPen(ForeColor));
    m_painter->setFont(m_font);
    m_painter->drawText(QPointF(x / m_dotX, y / m_dotY + fm.ascent()), text);
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2, const QColor &color, int width)
{
    if (!Active())
        return;
    QPen pen(color);
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
    m_painter->drawLine(QPointF(x1 / m_dotX, y1 / m_dotY), QPointF(x2 / m_dotX, y2 / m_dotY));
}

void PainterSurface::DrawBox(double x1, double y1, double x2, double y2, const QColor &color, int width)
{
    if (!Active())
        return;
    QPen pen(color);
    pen.setWidth(std::max(width, 1));
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(
        QRectF(QPointF(x1 / m_dotX, y1 / m_dotY), QPointF(x2 / m_dotX, y2 / m_dotY)).normalized());
}

bool PainterSurface::StartPage()
{
    if (!Active())
        return false;
    return m_device.newPage();
}
