#pragma once
// What a widget draws of its texts, and where: a paint device that keeps
// every text painted on it with the start of its base line and the box it
// takes (its advance by the font's ascent and descent), for tests that ask
// whether a text is drawn whole where it shows (a grid's title in the part of
// the grid in view, a graph's readout inside the plot).

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPaintEngineState>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <climits>
#include <cmath>

namespace drawntexts {

struct Drawn {
    QString text;
    QPointF at; // the start of the text's base line, in the rendered widget's coordinates
    QRectF box; // from the base line's start: the advance wide, ascent above and descent below
};

class Recorder : public QPaintDevice {
public:
    explicit Recorder(const QWidget &w) : m_size(w.size()), m_dpiX(w.logicalDpiX()), m_dpiY(w.logicalDpiY())
    {
    }
    ~Recorder() override = default;
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<Drawn> &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / (10 * m_dpiX);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpiY);
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        // A text of several scripts (kanji and katakana) comes as one item
        // per run, each drawn where the one before it ends: kept as one text.
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QPointF at = m_transform.map(p);
            const QRectF box = m_transform.mapRect(
                QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
            if (!texts.isEmpty() && qFuzzyCompare(texts.last().at.y(), at.y()) &&
                std::abs(m_end - at.x()) < 1) {
                texts.last().text += item.text();
                texts.last().box |= box;
            } else {
                texts.append({item.text(), at, box});
            }
            m_end = m_transform.map(QPointF(p.x() + item.width(), p.y())).x();
        }
        Type type() const override { return QPaintEngine::User; }

        QList<Drawn> texts;

    private:
        QTransform m_transform;
        qreal m_end = 0;
    };
    QSize m_size;
    int m_dpiX, m_dpiY;
    mutable Engine m_engine;
};

} // namespace drawntexts
