/*
 * Paints a filled, outlined circle in the two stored colours.
 */
#include "ui/shell/StatusLamp.h"

#include <QPainter>

void StatusLamp::setColors(const QColor &back, const QColor &border)
{
    m_back = back;
    m_border = border;
    update();
}

void StatusLamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, 1.5));
    p.setBrush(m_back);
    // Leaves 1 pixel for the pen's outer 0.75: a 40 by 20 widget gets an 18-pixel circle, at its
    // left.
    const qreal d = qMin(width(), height()) - 2;
    p.drawEllipse(QRectF(1, 1, d, d));
}
