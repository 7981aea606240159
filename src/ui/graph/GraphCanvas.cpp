/*
 * Draws a graph's lines, boxes, texts and marks through a QPainter and measures which pixels texts
 * and marks ink. Lines, boxes and texts are placed in units of 1440 to the inch, scaled by the
 * surface's resolution, while series and mark triangles come in device pixels. On a raster surface
 * with a sprite cache, marks are painted once into small pictures and blended from there; thin
 * series go straight into the image's memory where its format and the painter's state allow it.
 * Text widths and ink are kept for the current font, so a font change has to go through SetFont,
 * which drops them.
 */
#include "ui/graph/GraphCanvas.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace qtzgraph {

// The lowest byte is red and the third is blue, the reverse of QRgb: 0xFF8000 gives red 0, green
// 128, blue 255.
QColor ToQColor(GraphColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The inverse of ToQColor for opaque colours; alpha is dropped.
GraphColor FromQColor(const QColor &color)
{
    return GraphColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// The font is not part of the key, so sprites of two fonts would be taken for each other if get()
// did not empty the cache when the font key changes.
size_t qHash(const MarkSpriteCache::Key &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.color, key.width, key.textOffset.x(), key.textOffset.y(),
                      key.corner1.x(), key.corner1.y(), key.corner2.x(), key.corner2.y());
}

namespace {

// Pen widths in device units; 0 is Qt's fast one-unit pen.
QPen makePen(GraphColor color, int width, Qt::PenStyle style)
{
    QPen pen(ToQColor(color), width <= 1 ? 0 : width, style);
    pen.setCapStyle(Qt::SquareCap);
    // Mitred joins keep the corners of a mark's triangle pointed when the outline is wide.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The limit for sprites and for inks alike. It is tested before an insertion, so a cache can reach
// 1025 entries; then it is emptied as a whole, not entry by entry.
constexpr int kMaxSprites = 1024;

// The units of the picture that hold any ink, row by row, moved by `shift`.
InkPixels inkedUnits(const QImage &image, QPoint shift)
{
    InkPixels ink;
    // The sizes read once: QImage's accessors are calls into Qt, not inlined.
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width;) {
            // Any alpha above zero counts, so the soft edge pixels of smoothed text are ink too.
            // Runs include both ends: ink in columns 3 to 5 with a shift of -2 is added as 1 to 3.
            if (!qAlpha(row[x])) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < width && qAlpha(row[x]))
                ++x;
            ink.addRun(y + shift.y(), x0 + shift.x(), x - 1 + shift.x());
        }
    }
    return ink;
}

} // namespace

// The resolution belongs to the key because a font sized in points covers more pixels on a surface
// with more dots to the inch.
QString MarkSpriteCache::FontKey(const QFont &font, const QPaintDevice *device)
{
    return font.key() + QLatin1Char('@') + QString::number(device->logicalDpiX()) + QLatin1Char('x') +
           QString::number(device->logicalDpiY());
}

// Returns the picture of a mark, painting it on the first request. The reference points into the
// cache, and a later call may empty or extend that, so use it before asking for the next sprite.
const MarkSpriteCache::Sprite &MarkSpriteCache::get(const Key &key, const QFont &font,
                                                    const QPaintDevice *device, const QString &fontKey)
{
    if (fontKey != m_fontKey || m_sprites.size() > kMaxSprites) {
        m_sprites.clear();
        m_fontKey = fontKey;
    }
    auto it = m_sprites.constFind(key);
    if (it != m_sprites.constEnd())
        return *it;

    const QFontMetricsF fm(font, device);
    // All coordinates here are relative to the triangle's apex, which lies at (0, 0). The sizes
    // are rounded up with a little room, as the metrics are fractions.
    const QRect textRect(key.textOffset, QSize(int(std::ceil(fm.horizontalAdvance(key.text))) + 2,
                                               int(std::ceil(fm.height())) + 1));
    QRect bounds = textRect;
    // Each corner gets a square reaching `pad` pixels to every side, for the outline drawn around
    // it: a width of 1 gives a pad of 2 and a square of 5 by 5.
    const int pad = std::max(key.width, 1) + 1;
    for (const QPoint &p : {QPoint(0, 0), key.corner1, key.corner2})
        bounds = bounds.united(QRect(p - QPoint(pad, pad), QSize(2 * pad + 1, 2 * pad + 1)));

    Sprite sprite;
    sprite.origin = bounds.topLeft();
    sprite.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // The sprite's text must have the size it has on the surface.
    sprite.image.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
    sprite.image.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
    sprite.image.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read and the picture is cut.
        QPainter p(&sprite.image);
        p.translate(-sprite.origin);
        const QColor c = QColor::fromRgb(key.color);
        // The key holds a QRgb while makePen wants a GraphColor with red in the lowest byte;
        // passing key.color straight on would swap red and blue.
        p.setPen(makePen(FromQColor(c), key.width, Qt::SolidLine));
        p.setBrush(c);
        const QPoint tri[3] = {QPoint(0, 0), key.corner1, key.corner2};
        p.drawConvexPolygon(tri, 3);
        p.setFont(font);
        p.drawText(QPointF(key.textOffset) + QPointF(0, fm.ascent()), key.text);
    }
    // Only the inked part is blended at every mark.
    QRect ink;
    for (int y = 0; y < sprite.image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(sprite.image.constScanLine(y));
        for (int x = 0; x < sprite.image.width(); ++x)
            if (qAlpha(row[x]))
                ink |= QRect(x, y, 1, 1);
    }
    // Cutting moves the picture's corner, so the origin moves along and the ink stays in place:
    // origin (-5, -5) with ink starting at (2, 1) becomes (-3, -4). A picture without ink is kept
    // whole.
    if (ink.isValid() && ink != sprite.image.rect()) {
        sprite.image = sprite.image.copy(ink);
        sprite.origin += ink.topLeft();
    }
    return *m_sprites.insert(key, std::move(sprite));
}

// The font key is part of this key, so inks of several fonts lie side by side and, unlike the
// sprites, survive a font change.
const InkPixels &MarkSpriteCache::ink(const QString &text, const QFont &font, const QPaintDevice *device,
                                     const QString &fontKey)
{
    const QString key = fontKey + QLatin1Char('|') + text;
    auto it = m_inks.constFind(key);
    if (it != m_inks.constEnd())
        return *it;
    if (m_inks.size() > kMaxSprites)
        m_inks.clear();
    return *m_inks.insert(key, RenderedInkPixels(text, font, device->logicalDpiX(), device->logicalDpiY()));
}

namespace {

// One-pixel lines written straight into a 32-bit image, clipped to it: the
// series of a dense trend are thousands of short lines, and this spares the
// painter's stroker for each of them.
class PixelWriter {
public:
    // The alpha is forced to full because the pixels are overwritten, not blended; an opaque
    // colour is the same 32-bit word in each format directImage accepts. The image must outlive
    // the writer, which holds a bare pointer to its pixels.
    PixelWriter(QImage &image, QRgb color)
        : m_bits(reinterpret_cast<quint32 *>(image.bits())), m_stride(int(image.bytesPerLine() / 4)),
          m_width(image.width()), m_height(image.height()), m_color(color | 0xFF000000u)
    {
    }
    void dot(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_bits[qsizetype(y) * m_stride + x] = m_color;
    }
    void fill(const QRect &r)
    {
        // Without an overlap the intersection is empty, its bottom lies above its top, and the
        // loop does not run. QRect's right and bottom are the last pixels inside, hence <= and +
        // 1.
        const QRect c = r.intersected(QRect(0, 0, m_width, m_height));
        for (int y = c.top(); y <= c.bottom(); ++y) {
            quint32 *p = m_bits + qsizetype(y) * m_stride;
            std::fill(p + c.left(), p + c.right() + 1, m_color);
        }
    }
    // Whether both ends lie on the image, where a line is walked pixel by pixel.
    bool inside(QPoint a, QPoint b) const
    {
        return a.x() >= 0 && b.x() >= 0 && a.y() >= 0 && b.y() >= 0 && a.x() < m_width && b.x() < m_width &&
               a.y() < m_height && b.y() < m_height;
    }
    void line(QPoint a, QPoint b)
    {
        // Vertical lines are clipped before the walk, so even one reaching far beyond the image
        // costs only its visible rows.
        if (a.x() == b.x()) {
            if (a.x() < 0 || a.x() >= m_width)
                return;
            const int y0 = std::max(std::min(a.y(), b.y()), 0);
            const int y1 = std::min(std::max(a.y(), b.y()), m_height - 1);
            quint32 *p = m_bits + qsizetype(y0) * m_stride + a.x();
            for (int y = y0; y <= y1; ++y, p += m_stride)
                *p = m_color;
            return;
        }
        int x0 = a.x(), y0 = a.y();
        const int x1 = b.x(), y1 = b.y();
        // Bresenham's walk in whole numbers, drawing both ends; `err` tells whether x, y or both
        // step next. From (0, 0) to (3, 1), err starts at 2 and the dots are (0, 0), (1, 0), (2,
        // 1), (3, 1). Each dot is clipped by itself, so a line far outside would still be walked
        // in full.
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            dot(x0, y0);
            if (x0 == x1 && y0 == y1)
                return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

private:
    quint32 *m_bits;
    // The stride is counted in pixels, not bytes, to match the quint32 pointer.
    int m_stride, m_width, m_height;
    quint32 m_color;
};

// The image behind a painter when its pixels may be written directly: 32-bit,
// no transform, clip, opacity or other composition than plain painting.
QImage *directImage(QPainter &painter)
{
    QPaintDevice *dev = painter.device();
    if (!dev || dev->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(dev);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    if (!painter.transform().isIdentity() || painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    return image;
}

} // namespace

PainterCanvas::PainterCanvas(QPainter &painter, bool isPrinter, GraphColor backColor,
                             MarkSpriteCache *sprites)
    : m_painter(painter), m_printer(isPrinter), m_back(backColor), m_sprites(sprites),
      m_metrics(painter.font(), painter.device())
{
    QPaintDevice *dev = painter.device();
    // Graph units per device pixel: at 96 dots to the inch one pixel is 15 units, and a surface
    // 1920 pixels wide is 28800 units wide.
    m_unitX = 1440.0 / dev->logicalDpiX();
    m_unitY = 1440.0 / dev->logicalDpiY();
    m_scaleWidth = dev->width() * m_unitX;
    m_scaleHeight = dev->height() * m_unitY;
    // Sprites are pictures: only a raster surface takes them without losing
    // the sharpness of printed text.
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster)
        m_sprites = nullptr;
    if (m_sprites)
        m_fontKey = MarkSpriteCache::FontKey(painter.font(), dev);
    // Without smoothing, the painter's lines are hard-edged like those PixelWriter writes, so both
    // can be mixed in one series.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

QFont PainterCanvas::Font() const
{
    return m_painter.font();
}

// Metrics, widths, inks and the sprites' font key all follow from the font and are renewed
// together. Setting a font on the painter directly would leave them describing the old one.
void PainterCanvas::SetFont(const QFont &font)
{
    m_painter.setFont(font);
    m_metrics = QFontMetricsF(font, m_painter.device());
    m_widths.clear();
    m_inks.clear();
    if (m_sprites)
        m_fontKey = MarkSpriteCache::FontKey(font, m_painter.device());
}

double PainterCanvas::TextWidth(const QString &text)
{
    auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd())
        return *it;
    const double w = m_metrics.horizontalAdvance(text) * m_unitX;
    m_widths.insert(text, w);
    return w;
}

// The height of a line in the current font, the same for whatever text is passed.
double PainterCanvas::TextHeight(const QString &)
{
    return m_metrics.height() * m_unitY;
}

// The box is relative to the top left corner at which Print would place the text, in graph units;
// text without ink gives an empty one.
QRectF PainterCanvas::TextInk(const QString &text)
{
    const QRect r = TextInkPixels(text).box();
    if (r.isEmpty())
        return {};
    return {r.left() * m_unitX, r.top() * m_unitY, r.width() * m_unitX, r.height() * m_unitY};
}

// The shared cache keeps the ink as counted; the padding for a printer is added only to this
// canvas's own copy.
InkPixels PainterCanvas::TextInkPixels(const QString &text)
{
    auto it = m_inks.constFind(text);
    if (it != m_inks.constEnd())
        return *it;
    // What the surface inks, counted on a picture of the text at its
    // resolution: the pixels of a raster surface, the dots a page's outlines
    // cover. A picture of the text counted once for all drawings of the
    // graph where the surface keeps sprites.
    const QPaintDevice *dev = m_painter.device();
    InkPixels ink = m_sprites ? m_sprites->ink(text, m_painter.font(), dev, m_fontKey)
                              : RenderedInkPixels(text, m_painter.font(), dev->logicalDpiX(), dev->logicalDpiY());
    // A page is not printed from that picture: its outlines are filled anew
    // at the printer's resolution, smoothed and hinted otherwise, and their
    // dots stand up to two dots beyond it on any side.
    if (m_printer)
        ink = ink.grown(kPrintedInkPad);
    return *m_inks.insert(text, std::move(ink));
}

QRect RenderedInk(const QString &text, const QFont &font, int dpiX, int dpiY)
{
    return RenderedInkPixels(text, font, dpiX, dpiY).box();
}

InkPixels RenderedInkPixels(const QString &text, const QFont &font, int dpiX, int dpiY)
{
    // Metrics depend on the resolution of a device, and the real image cannot be made before the
    // text is measured, so a picture of one pixel stands in.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(qRound(dpiX / 0.0254));
    probe.setDotsPerMeterY(qRound(dpiY / 0.0254));
    const QFontMetricsF fm(font, &probe);
    const QRectF tight = fm.tightBoundingRect(text);
    // Text that inks nothing, such as blanks, ends here.
    if (tight.isEmpty())
        return {};
    // Room around the tight box for the edge and the rounding of the baseline.
    const int pad = 3;
    // Letters may reach left of their starting point, so the origin moves right by that much: a
    // left edge of -1.4 gives 3 + 2 = 5, an edge at or right of zero gives 3.
    const QPoint origin(pad - int(std::floor(std::min(0.0, tight.left()))), pad);
    QImage image(origin.x() + int(std::ceil(std::max(tight.right(), fm.horizontalAdvance(text)))) + pad,
                 origin.y() + int(std::ceil(std::max(fm.height(), fm.ascent() + tight.bottom()))) + pad,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(probe.dotsPerMeterX());
    image.setDotsPerMeterY(probe.dotsPerMeterY());
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(origin) + QPointF(0, fm.ascent()), text);
    }
    // Taking the origin off again makes the result relative to the text's top left corner, not to
    // this picture's.
    return inkedUnits(image, -origin);
}

InkPixels MarkPixels(const std::array<QPoint, 3> &triangle, int width)
{
    const QPoint apex = triangle[0];
    QRect bounds;
    for (const QPoint &p : triangle)
        bounds |= QRect(p - apex, QSize(1, 1));
    const int pad = std::max(width, 1) + 1;
    bounds.adjust(-pad, -pad, pad, pad);
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // As the canvas fills it, on a sprite or on the surface.
        QPainter p(&image);
        p.translate(-bounds.topLeft());
        p.setPen(makePen(0, width, Qt::SolidLine));
        p.setBrush(Qt::black);
        const QPoint t[3] = {QPoint(0, 0), triangle[1] - apex, triangle[2] - apex};
        p.drawConvexPolygon(t, 3);
    }
    return inkedUnits(image, bounds.topLeft());
}

void PainterCanvas::setPen(GraphColor color, int width, Qt::PenStyle style)
{
    m_painter.setPen(makePen(color, width, style));
}

void PainterCanvas::Line(QPointF from, QPointF to, GraphColor color, int width, LineStyle style)
{
    setPen(color, width, style == LineStyle::DashDotDot ? Qt::DashDotDotLine : Qt::SolidLine);
    m_painter.drawLine(device(from), device(to));
}

void PainterCanvas::Box(const QRectF &box, GraphColor color, int width)
{
    setPen(color, width);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(device(box.topLeft()), device(box.bottomRight())));
}

void PainterCanvas::Fill(const QRectF &box, GraphColor color)
{
    const QPointF a = device(box.topLeft()), b = device(box.bottomRight());
    // Every pixel the box touches is filled: 10.3 to 12.2 covers 10, 11 and 12. The 1e-9 keeps
    // rounding noise from adding a pixel, so a right edge computed as 20.0000000001 still ends at
    // 20.
    const QPoint from(int(std::floor(a.x() + 1e-9)), int(std::floor(a.y() + 1e-9)));
    const QPoint to(int(std::ceil(b.x() - 1e-9)), int(std::ceil(b.y() - 1e-9)));
    if (to.x() > from.x() && to.y() > from.y())
        m_painter.fillRect(QRect(from, QSize(to.x() - from.x(), to.y() - from.y())), ToQColor(color));
}

void PainterCanvas::Print(QPointF topLeft, const QString &text, GraphColor color)
{
    setPen(color, 1);
    // drawText places the baseline, while callers give the top, so the ascent is added.
    m_painter.drawText(device(topLeft) + QPointF(0, m_metrics.ascent()), text);
    m_currentY = topLeft.y() + m_metrics.height() * m_unitY;
}

void PainterCanvas::DeviceLines(const DeviceSeries &series, GraphColor color, int width)
{
    if (width <= 1) {
        if (QImage *image = directImage(m_painter)) {
            PixelWriter w(*image, ToQColor(color).rgb());
            QList<QLine> outside; // values beyond the range: the painter clips those
            for (const QLine &l : series.lines) {
                // Vertical lines go to the writer even when they leave the image, since it clips
                // those cheaply; slanted ones only when both ends are inside.
                if (l.x1() == l.x2() || w.inside(l.p1(), l.p2()))
                    w.line(l.p1(), l.p2());
                else
                    outside.append(l);
            }
            for (const QPoint &p : series.pixels)
                w.dot(p.x(), p.y());
            for (const QPoint &p : series.dots)
                w.fill(DotSquare(p, series.dotWidth));
            // The series has one colour, so it makes no difference that these lines are drawn
            // after the dots.
            if (!outside.isEmpty()) {
                setPen(color, width);
                m_painter.drawLines(outside);
            }
            return;
        }
    }
    setPen(color, width);
    if (!series.lines.isEmpty())
        m_painter.drawLines(series.lines);
    if (!series.pixels.isEmpty())
        m_painter.drawPoints(series.pixels.constData(), int(series.pixels.size()));
    if (!series.dots.isEmpty()) {
        const QColor c = ToQColor(color);
        for (const QPoint &p : series.dots)
            m_painter.fillRect(DotSquare(p, series.dotWidth), c);
    }
}

void PainterCanvas::Mark(const std::array<QPoint, 3> &triangle, QPointF textTopLeft, const QString &text,
                         GraphColor color, int width)
{
    // Rounding to whole pixels makes the offset from the apex repeat, so marks with the same text,
    // colour and shape share one sprite wherever they stand.
    const QPoint textAt = device(textTopLeft).toPoint();
    if (m_sprites) {
        const QPoint apex = triangle[0];
        const MarkSpriteCache::Key key{text,          ToQColor(color).rgb(), width,
                                       textAt - apex, triangle[1] - apex,    triangle[2] - apex};
        const MarkSpriteCache::Sprite &sprite =
            m_sprites->get(key, m_painter.font(), m_painter.device(), m_fontKey);
        const QPoint spot = apex + sprite.origin;
        // The same picture at the same spot as the mark before is skipped: it would cost time and
        // blend the soft edges of its text twice.
        if (sprite.image.cacheKey() == m_lastSprite && spot == m_lastSpot)
            return;
        m_painter.drawImage(spot, sprite.image);
        m_lastSprite = sprite.image.cacheKey();
        m_lastSpot = spot;
        return;
    }
    setPen(color, width);
    m_painter.setBrush(ToQColor(color));
    m_painter.drawConvexPolygon(triangle.data(), 3);
    // The brush is taken off again so that later outlines drawn with this painter are not filled.
    m_painter.setBrush(Qt::NoBrush);
    if (!text.isEmpty())
        m_painter.drawText(QPointF(textAt) + QPointF(0, m_metrics.ascent()), text);
}

} // namespace qtzgraph
