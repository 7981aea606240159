#pragma once
// What a widget draws of its texts, and where: a paint device that keeps
// every text painted on it with the start of its base line and the box it
// takes (its advance by the font's ascent and descent), for tests that ask
// whether a text is drawn whole where it shows (a grid's title in the part of
// the grid in view, a graph's readout inside the plot), and in which font. A
// text is kept to the painter's clip: one the clip hides wholly is not drawn
// and not kept, one it cuts is kept with the part of it that shows.

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPaintEngineState>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QRegion>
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
    QPointF at;   // the start of the text's base line, in the rendered widget's coordinates
    QRectF box;   // its advance by its ascent and descent, in the same coordinates
    QRectF shown; // the part of the box inside the clip: the box itself when nothing cuts it
    QFont font;   // the font it was drawn in (of its first run, for a text of several)
};

class Recorder : public QPaintDevice {
public:
    explicit Recorder(const QWidget &w) : m_size(w.size()), m_dpiX(w.logicalDpiX()), m_dpiY(w.logicalDpiY())
    {
    }
    // A surface of its own: a page of `size` device units at the given
    // resolution, for a routine that draws on a painter it is handed.
    Recorder(QSize size, int dpiX, int dpiY) : m_size(size), m_dpiX(dpiX), m_dpiY(dpiY) {}
    ~Recorder() override = default;
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    QPaintEngine *paintEngine() const override { return &m_engine; }
    // The texts drawn: those of which the clip lets some part through.
    const QList<Drawn> &texts() const
    {
        m_shown.clear();
        for (const Drawn &d : m_engine.texts)
            if (!d.shown.isEmpty())
                m_shown.append(d);
        return m_shown;
    }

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
        // Pictures are not kept either. The base engine would first turn each
        // into a pixmap, a copy of the whole picture on every render.
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        // A text of several scripts (kanji and katakana) comes as one item
        // per run, each drawn where the one before it ends: kept as one text.
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QPointF at = m_transform.map(p);
            const QRectF box = m_transform.mapRect(
                QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
            const QRectF shown = shownPart(box);
            if (!texts.isEmpty() && qFuzzyCompare(texts.last().at.y(), at.y()) &&
                std::abs(texts.last().box.right() - at.x()) < 1) {
                Drawn &text = texts.last();
                text.text += item.text();
                text.box = text.box.united(box);
                if (!shown.isEmpty())
                    text.shown = text.shown.isEmpty() ? shown : text.shown.united(shown);
            } else {
                texts.append({item.text(), at, box, shown, item.font()});
            }
        }
        Type type() const override { return QPaintEngine::User; }

        QList<Drawn> texts; // every text painted, those the clip hides wholly too

    private:
        // The part of a text's box the painter's clip (set by the painting
        // widget, in its own coordinates) and the system clip (what the
        // render was asked for, in the device's) let through.
        QRectF shownPart(const QRectF &box) const
        {
            QRegion through(box.toAlignedRect());
            if (const QPainter *p = painter(); p && p->hasClipping())
                through &= m_transform.map(p->clipRegion());
            if (!systemClip().isEmpty())
                through &= systemClip();
            return through.isEmpty() ? QRectF() : QRectF(through.boundingRect()).intersected(box);
        }

        QTransform m_transform;
    };
    QSize m_size;
    int m_dpiX, m_dpiY;
    mutable Engine m_engine;
    mutable QList<Drawn> m_shown;
};

} // namespace drawntexts
