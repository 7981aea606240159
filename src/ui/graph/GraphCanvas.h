#pragma once
// The drawing surface of the trend graph: the few operations its paint
// routine needs, with lengths in twips, so one routine draws the picture on
// screen, on a printer page, into a bitmap and onto a recording surface for
// tests. PainterCanvas serves any QPainter.

#include "ui/graph/GraphData.h"
#include "ui/graph/InkPixels.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <array>

class QPainter;
class QPaintDevice;

namespace qtzgraph {

enum class LineStyle { Solid, DashDotDot };

// How many dots a text printed on a page may ink beyond the pixels of its
// picture at the page's resolution.
inline constexpr int kPrintedInkPad = 2;

// A series' line reduced to the device grid.
struct DeviceSeries {
    QList<QLine> lines;   // drawn with the series pen
    QList<QPoint> pixels; // columns where the line stays level: one device unit of the pen
    // Where the line ends before a gap (a lone reading between two codes
    // among them): squares dotWidth device units wide, centred there.
    QList<QPoint> dots;
    int dotWidth = 1;
};
// The square a dot of the series covers, in device units.
inline QRect DotSquare(QPoint p, int width)
{
    return {p.x() - (width - 1) / 2, p.y() - (width - 1) / 2, width, width};
}

QColor ToQColor(GraphColor color);
GraphColor FromQColor(const QColor &color);

class GraphCanvas {
public:
    virtual ~GraphCanvas() = default;

    // Twips per device unit (a pixel, a printer dot).
    virtual double UnitX() const = 0;
    virtual double UnitY() const = 0;
    // The whole surface, in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual bool IsPrinter() const = 0;
    virtual GraphColor BackColor() const = 0;

    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont &font) = 0;
    virtual double TextWidth(const QString &text) = 0;
    virtual double TextHeight(const QString &text) = 0;
    // The inked part of the text drawn with its line's top left corner at
    // (0, 0), in twips: what of a caption may not cover a mark. A text is
    // drawn from a whole device unit (Mark), so on a surface of pixels this
    // is the pixels it inks from there, anti-aliased edges included; on a
    // printer's page those pixels with kPrintedInkPad dots more on every
    // side.
    virtual QRectF TextInk(const QString &text) = 0;
    // The same ink unit by unit, from the device unit the text's line is
    // drawn from (its top left corner): how far a caption stands from a
    // mark is measured between the units each covers.
    virtual InkPixels TextInkPixels(const QString &text) = 0;

    // Lengths in twips; pen widths in device units.
    virtual void Line(QPointF from, QPointF to, GraphColor color, int width, LineStyle style) = 0;
    virtual void Box(const QRectF &box, GraphColor color, int width) = 0;
    // The device units that the box (twips) reaches into, filled with the
    // colour, without an outline.
    virtual void Fill(const QRectF &box, GraphColor color) = 0;
    // The text with its top left corner at the point.
    virtual void Print(QPointF topLeft, const QString &text, GraphColor color) = 0;
    // A series' line already reduced to the device grid.
    virtual void DeviceLines(const DeviceSeries &series, GraphColor color, int width) = 0;
    // One event mark: a filled triangle (device units) and its text (twips);
    // an empty text is a mark whose caption was left out.
    virtual void Mark(const std::array<QPoint, 3> &triangle, QPointF textTopLeft, const QString &text,
                      GraphColor color, int width) = 0;
};

// The pixels a text inks when it is drawn in the font with its line's top
// left corner on a whole pixel of a raster surface of the given dots per
// inch, from that pixel; empty for a text that inks nothing. The font's
// tight box is measured from an unrounded baseline and leaves out the
// anti-aliased edge, so a raster surface may ink a pixel beyond it.
QRect RenderedInk(const QString &text, const QFont &font, int dpiX, int dpiY);
// The same unit by unit.
InkPixels RenderedInkPixels(const QString &text, const QFont &font, int dpiX, int dpiY);
// The units a mark's triangle (device units) covers as the canvas fills it
// (Mark): the polygon and its outline, `width` units wide, from the
// triangle's apex (its first point).
InkPixels MarkPixels(const std::array<QPoint, 3> &triangle, int width);

// Pictures of event marks, kept between drawings of one graph: a dense trend
// repeats the same few mark texts thousands of times.
class MarkSpriteCache {
public:
    struct Key {
        QString text;
        QRgb color;
        int width;
        QPoint textOffset; // from the apex
        QPoint corner1, corner2;
        bool operator==(const Key &) const = default;
    };
    struct Sprite {
        QImage image;
        QPoint origin; // of the image, from the apex
    };
    // fontKey is FontKey(font, device), made once per font by the caller.
    const Sprite &get(const Key &key, const QFont &font, const QPaintDevice *device, const QString &fontKey);
    static QString FontKey(const QFont &font, const QPaintDevice *device);
    // RenderedInkPixels of a text in the font on the device, counted once.
    const InkPixels &ink(const QString &text, const QFont &font, const QPaintDevice *device,
                         const QString &fontKey);
    void clear()
    {
        m_sprites.clear();
        m_inks.clear();
    }

private:
    QHash<Key, Sprite> m_sprites;
    QHash<QString, InkPixels> m_inks; // by font key and text
    QString m_fontKey;
};
size_t qHash(const MarkSpriteCache::Key &key, size_t seed = 0);

class PainterCanvas : public GraphCanvas {
public:
    // The painter must be active; its font is the surface's current font.
    // With a sprite cache, marks on a raster surface are drawn from it.
    PainterCanvas(QPainter &painter, bool isPrinter, GraphColor backColor,
                  MarkSpriteCache *sprites = nullptr);

    double UnitX() const override { return m_unitX; }
    double UnitY() const override { return m_unitY; }
    double ScaleWidth() const override { return m_scaleWidth; }
    double ScaleHeight() const override { return m_scaleHeight; }
    bool IsPrinter() const override { return m_printer; }
    GraphColor BackColor() const override { return m_back; }

    QFont Font() const override;
    void SetFont(const QFont &font) override;
    double TextWidth(const QString &text) override;
    double TextHeight(const QString &text) override;
    QRectF TextInk(const QString &text) override;
    InkPixels TextInkPixels(const QString &text) override;

    void Line(QPointF from, QPointF to, GraphColor color, int width, LineStyle style) override;
    void Box(const QRectF &box, GraphColor color, int width) override;
    void Fill(const QRectF &box, GraphColor color) override;
    void Print(QPointF topLeft, const QString &text, GraphColor color) override;
    void DeviceLines(const DeviceSeries &series, GraphColor color, int width) override;
    void Mark(const std::array<QPoint, 3> &triangle, QPointF textTopLeft, const QString &text,
              GraphColor color, int width) override;

    // The print position after the last text: the start of the next line.
    double CurrentX() const { return 0; }
    double CurrentY() const { return m_currentY; }

private:
    QPointF device(QPointF twips) const { return {twips.x() / m_unitX, twips.y() / m_unitY}; }
    void setPen(GraphColor color, int width, Qt::PenStyle style = Qt::SolidLine);

    QPainter &m_painter;
    bool m_printer;
    GraphColor m_back;
    MarkSpriteCache *m_sprites;
    double m_unitX, m_unitY, m_scaleWidth, m_scaleHeight;
    QFontMetricsF m_metrics;
    QHash<QString, double> m_widths;
    QHash<QString, InkPixels> m_inks;
    // The last mark drawn from a sprite: the same mark again on the same spot
    // would only darken its anti-aliased edges.
    qint64 m_lastSprite = 0;
    QPoint m_lastSpot;
    double m_currentY = 0;
    QString m_fontKey;
};

} // namespace qtzgraph
