#pragma once
// A drawing surface that records what the graph draws, measured with a real
// font, so tests check positions against measured text sizes.

#include "ui/graph/GraphCanvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <cmath>
#include <utility>
#include <vector>

struct RecordedLine {
    QPointF from, to;
    qtzgraph::GraphColor color;
    int width;
    qtzgraph::LineStyle style;
};
struct RecordedText {
    QPointF topLeft;
    QString text;
    qtzgraph::GraphColor color;
    QFont font; // the surface's font the text was drawn in
};
struct RecordedMark {
    std::array<QPoint, 3> triangle;
    QPointF textTopLeft;
    QString text;
    qtzgraph::GraphColor color;
    QFont font;
};
struct RecordedSeries {
    QList<QLine> lines;
    QList<QPoint> pixels;
    QList<QPoint> dots;
    int dotWidth;
    qtzgraph::GraphColor color;
};

class RecordingCanvas : public qtzgraph::GraphCanvas {
public:
    // A surface of the given size in twips, `unit` twips per device unit.
    RecordingCanvas(double widthTwips, double heightTwips, double unit = 15, bool printer = false,
                    qtzgraph::GraphColor back = 0xFFFFFF)
        : m_width(widthTwips), m_height(heightTwips), m_unit(unit), m_printer(printer), m_back(back),
          m_probe(1, 1, QImage::Format_ARGB32_Premultiplied)
    {
        m_probe.setDotsPerMeterX(3780); // 96 dots per inch
        m_probe.setDotsPerMeterY(3780);
        SetFont(QFont());
    }

    std::vector<RecordedLine> lines;
    std::vector<QRectF> boxes;
    std::vector<std::pair<QRectF, qtzgraph::GraphColor>> fills;
    std::vector<RecordedText> texts;
    std::vector<RecordedMark> marks;
    std::vector<RecordedSeries> series;

    double UnitX() const override { return m_unit; }
    double UnitY() const override { return m_unit; }
    double ScaleWidth() const override { return m_width; }
    double ScaleHeight() const override { return m_height; }
    bool IsPrinter() const override { return m_printer; }
    qtzgraph::GraphColor BackColor() const override { return m_back; }
    QFont Font() const override { return m_font; }
    void SetFont(const QFont &font) override
    {
        m_font = font;
        m_metrics = std::make_unique<QFontMetricsF>(font, &m_probe);
    }
    double TextWidth(const QString &text) override { return m_metrics->horizontalAdvance(text) * 15; }
    double TextHeight(const QString &) override { return m_metrics->height() * 15; }
    // The pixels the text inks at 96 dots per inch, as a screen shows it.
    QRectF TextInk(const QString &text) override
    {
        const QRect r = qtzgraph::RenderedInk(text, m_font, 96, 96);
        return {r.left() * 15.0, r.top() * 15.0, r.width() * 15.0, r.height() * 15.0};
    }
    // The units the text inks at the surface's resolution, as a picture of
    // it shows them (on a page too: this surface reckons no dots a printer
    // adds, as its TextInk reckons none).
    qtzgraph::InkPixels TextInkPixels(const QString &text) override
    {
        const QString key = m_font.key() + QLatin1Char('|') + text;
        auto it = m_inkPixels.constFind(key);
        if (it != m_inkPixels.constEnd())
            return *it;
        const int dpi = int(std::lround(1440 / m_unit));
        const qtzgraph::InkPixels ink = qtzgraph::RenderedInkPixels(text, m_font, dpi, dpi);
        return *m_inkPixels.insert(key, ink);
    }
    void Line(QPointF from, QPointF to, qtzgraph::GraphColor color, int width,
              qtzgraph::LineStyle style) override
    {
        lines.push_back({from, to, color, width, style});
    }
    void Box(const QRectF &box, qtzgraph::GraphColor, int) override { boxes.push_back(box); }
    void Fill(const QRectF &box, qtzgraph::GraphColor color) override { fills.push_back({box, color}); }
    void Print(QPointF topLeft, const QString &text, qtzgraph::GraphColor color) override
    {
        texts.push_back({topLeft, text, color, m_font});
    }
    void DeviceLines(const qtzgraph::DeviceSeries &s, qtzgraph::GraphColor color, int) override
    {
        series.push_back({s.lines, s.pixels, s.dots, s.dotWidth, color});
    }
    void Mark(const std::array<QPoint, 3> &triangle, QPointF textTopLeft, const QString &text,
              qtzgraph::GraphColor color, int) override
    {
        marks.push_back({triangle, textTopLeft, text, color, m_font});
    }

    const RecordedText *findText(const QString &text) const
    {
        for (const RecordedText &t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    void clear()
    {
        lines.clear();
        boxes.clear();
        fills.clear();
        texts.clear();
        marks.clear();
        series.clear();
    }

private:
    double m_width, m_height, m_unit;
    bool m_printer;
    qtzgraph::GraphColor m_back;
    QImage m_probe;
    QFont m_font;
    std::unique_ptr<QFontMetricsF> m_metrics;
    QHash<QString, qtzgraph::InkPixels> m_inkPixels; // by font and text
};
