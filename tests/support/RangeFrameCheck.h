#pragma once
// What a window test asks of a range frame that shows: each option whole
// (as wide as its caption needs, as tall as a line of its text), inside the
// frame and below its caption, over no other control of the frame, and the
// frame at least as wide as its caption.

#include <QAbstractButton>
#include <QGroupBox>
#include <gtest/gtest.h>

#include <string>

namespace rangeframe {

inline void ExpectWhole(const QGroupBox &frame, const std::string &what)
{
    const std::string name = what + ": " + frame.objectName().toStdString();
    const QFontMetrics caption(frame.font());
    EXPECT_GE(frame.width(), caption.horizontalAdvance(frame.title())) << name;
    const QList<QWidget *> inside = frame.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QWidget *c = inside[i];
        if (c->isHidden())
            continue;
        const std::string control = name + " " + c->objectName().toStdString();
        if (const auto *option = qobject_cast<const QAbstractButton *>(c)) {
            EXPECT_GE(option->width(), option->sizeHint().width())
                << control << " cuts \"" << option->text().toStdString() << "\"";
            EXPECT_GE(option->height(), option->fontMetrics().height()) << control;
        }
        EXPECT_TRUE(frame.rect().contains(c->geometry())) << control << " leaves the frame";
        EXPECT_GE(c->y(), caption.height() - caption.descent()) << control << " stands in the caption";
        // The channel marks share their borders by design; an option covers nothing.
        for (qsizetype j = i + 1; j < inside.size(); ++j) {
            const bool options = qobject_cast<const QAbstractButton *>(c) ||
                                 qobject_cast<const QAbstractButton *>(inside[j]);
            if (options && !inside[j]->isHidden()) {
                EXPECT_FALSE(c->geometry().intersects(inside[j]->geometry()))
                    << control << " covers " << inside[j]->objectName().toStdString();
            }
        }
    }
}

} // namespace rangeframe
