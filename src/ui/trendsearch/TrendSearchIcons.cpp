/*
 * Paints each picture with QPainter on a pixmap first filled white and hands it out as a QIcon.
 * Icon picks the drawing function by graph and passes intervalKind negated, so the red row or the
 * peaked lines belong to the kind that is not an interval trend.
 */
#include "ui/trendsearch/TrendSearchIcons.h"

#include <QPainter>
#include <QPixmap>

namespace TrendSearchIcons {

namespace {
constexpr int kSize = 32;

QPixmap table(bool redRow)
{
    QPixmap p(kSize, kSize);
    p.fill(Qt::white);
    QPainter g(&p);
    g.fillRect(2, 4, 28, 6, QColor(192, 192, 192));
    if (redRow)
        g.fillRect(2, 16, 28, 5, QColor(255, 0, 0));
    g.setPen(QColor(0, 0, 0));
    g.drawRect(2, 4, 27, 25);
    for (int y = 10; y < 30; y += 5)
        g.drawLine(2, y, 29, y);
    for (int x = 11; x < 29; x += 9)
        g.drawLine(x, 4, x, 29);
    return p;
}

QPixmap chart(bool peak)
{
    QPixmap p(kSize, kSize);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(QColor(0, 0, 0));
    g.drawLine(3, 2, 3, 29);
    g.drawLine(3, 29, 30, 29);
    const QColor colours[3] = {QColor(0, 0, 255), QColor(0, 128, 0), QColor(255, 0, 0)};
    for (int k = 0; k < 3; ++k) {
        g.setPen(colours[k]);
        if (peak) {
            // The lines start at 24, 21 and 18 and reach 5, 8 and 11 in the middle, so their order
            // turns over and they cross on both slopes.
            const int base = 24 - 3 * k;
            g.drawPolyline(QPolygon({QPoint(4, base), QPoint(16, 5 + 3 * k), QPoint(29, base)}));
        } else {
            const int y = 8 + 7 * k;
            g.drawPolyline(QPolygon({QPoint(4, y), QPoint(12, y), QPoint(12, y - 3), QPoint(21, y - 3),
                                     QPoint(21, y), QPoint(29, y)}));
        }
    }
    return p;
}
} // namespace

QIcon Icon(bool graph, bool intervalKind)
{
    return QIcon(graph ? chart(!intervalKind) : table(!intervalKind));
}

} // namespace TrendSearchIcons
