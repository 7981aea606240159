#pragma once
// The real canvas of a surface, keeping its reckoning of each text's ink
// from one drawing to the next. The graph sets the caption font and its own
// again in every drawing, and the canvas forgets what it measured in either;
// a test that draws one graph hundreds of times on one surface would have it
// render the same texts again in every drawing (on a page, pictures of
// thousands of dots a text). The same text in the same font on the same
// surface inks the same units: the canvas still reckons each one itself,
// once.

#include "ui/graph/GraphCanvas.h"
#include "ui/graph/InkPixels.h"

#include <QFont>
#include <QHash>
#include <QLatin1Char>
#include <QString>

class KeptInkCanvas : public qtzgraph::PainterCanvas {
public:
    using PainterCanvas::PainterCanvas;

    qtzgraph::InkPixels TextInkPixels(const QString &text) override
    {
        const QString key = Font().key() + QLatin1Char('|') + text;
        auto it = m_reckoned.constFind(key);
        if (it == m_reckoned.constEnd())
            it = m_reckoned.insert(key, PainterCanvas::TextInkPixels(text));
        return *it;
    }

private:
    QHash<QString, qtzgraph::InkPixels> m_reckoned; // by font and text
};
