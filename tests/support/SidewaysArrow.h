#pragma once
// A click on an arrow of a view's sideways scroll bar or in its trough, as
// the user gives it: a press and a release of the mouse on the part as the
// style draws it; and a sideways turn of the wheel over a view.

#include <QApplication>
#include <QMouseEvent>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWidget>

namespace sidewaysarrow {

// Where the style draws a part of the bar (an arrow, the trough on one side
// of the slider), in the bar's coordinates.
inline QRect partOf(QScrollBar &bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

// The right arrow's middle, in the bar's coordinates.
inline QPoint rightArrow(QScrollBar &bar)
{
    return partOf(bar, QStyle::SC_ScrollBarAddLine).center();
}

// A press and a release of the left button at a point of the bar; the
// events they give handled.
inline void clickAt(QScrollBar &bar, const QPoint &at)
{
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(at), bar.mapToGlobal(QPointF(at)), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &e);
    }
    QApplication::processEvents();
}

// One click on an arrow of the bar (towards its end or its start).
inline void clickArrow(QScrollBar &bar, bool towardsEnd)
{
    clickAt(bar,
            partOf(bar, towardsEnd ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine).center());
}

// One click in the trough beside the slider (a page towards the end or the
// start).
inline void clickTrough(QScrollBar &bar, bool towardsEnd)
{
    clickAt(bar,
            partOf(bar, towardsEnd ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage).center());
}

// One notch of a wheel turned sideways over the widget's middle.
inline void wheelSideways(QWidget &over, bool towardsEnd)
{
    const QPointF at = QRectF(over.rect()).center();
    QWheelEvent e(at, over.mapToGlobal(at), QPoint(), QPoint(towardsEnd ? -120 : 120, 0), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&over, &e);
    QApplication::processEvents();
}

// `times` clicks on the right arrow; the events they give handled after each.
inline void clickRight(QScrollBar &bar, int times)
{
    for (int i = 0; i < times; ++i) {
        const QPoint at = rightArrow(bar);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(at), bar.mapToGlobal(QPointF(at)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&bar, &e);
        }
        QApplication::processEvents();
    }
}

// `steps` notches of a wheel turned sideways (towards the right end) over
// the widget's middle (a view's viewport).
inline void wheelRight(QWidget &over, int steps)
{
    const QPointF at = QRectF(over.rect()).center();
    for (int i = 0; i < steps; ++i) {
        QWheelEvent e(at, over.mapToGlobal(at), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&over, &e);
        QApplication::processEvents();
    }
}

} // namespace sidewaysarrow
