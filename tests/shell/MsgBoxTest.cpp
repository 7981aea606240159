// A box said while an operation runs never holds that operation: one that
// only tells (OK alone) is shown and left standing, its caller going on at
// once; one that asks waits for its answer, as every box does while nothing
// runs and every box said inside a modal window (whose own loop already
// stands above the operation's). Judged from whether Show returned before the box on screen was
// answered.
#include "ui/shell/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

QMessageBox *standingBox(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible() && b->text() == MsgBox::KeepEndsWhole(text))
            return b;
    return nullptr;
}

struct BoxCase {
    QMessageBox::StandardButtons buttons;
    bool running;
    bool inModalWindow;
    bool waits;
};

} // namespace

TEST(MsgBoxWhileAnOperationRuns, OnlyABoxThatTellsGoesOnWithoutItsAnswer)
{
    using B = QMessageBox;
    const BoxCase cases[] = {
        {B::Ok, true, false, false},
        {B::Ok, false, false, true},
        {B::Yes | B::No, true, false, true},
        {B::Yes | B::No, false, false, true},
        {B::Ok | B::Cancel, true, false, true},
        {B::Retry | B::Cancel, true, false, true},
        {B::Ok, true, true, true},
        {B::Yes | B::No, true, true, true},
    };
    for (const BoxCase &c : cases) {
        const QString text =
            QStringLiteral("box %1 %2 %3").arg(int(c.buttons)).arg(c.running).arg(c.inModalWindow);
        MsgBox::SetOperationRunning([&c] { return c.running; });
        // A dialog's own loop stands: the box is said from inside it.
        QDialog dialog;
        if (c.inModalWindow) {
            dialog.setModal(true);
            dialog.show();
        }
        // Answers the box once it stands, from the event loop: a box that
        // waits is answered inside its own wait, one that does not, after.
        bool answeredInside = false;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QMessageBox *b = standingBox(text)) {
                answer.stop();
                answeredInside = true;
                for (const B::StandardButton choice : {B::Ok, B::No, B::Cancel})
                    if (QAbstractButton *button = b->button(choice)) {
                        button->click();
                        break;
                    }
            }
        });
        answer.start();
        MsgBox::Show(c.inModalWindow ? &dialog : nullptr, text, QStringLiteral("title"), c.buttons,
                     QMessageBox::Information);
        const bool waited = answeredInside;
        QPointer<QMessageBox> left = standingBox(text);
        answer.stop();
        EXPECT_EQ(waited, c.waits) << text.toStdString();
        if (!c.waits) {
            ASSERT_FALSE(left.isNull()) << "the box that tells is not on screen";
            left->button(B::Ok)->click();
            for (int i = 0; i < 50 && left; ++i)
                QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(left.isNull()) << "the box stayed after its OK";
        }
    }
    MsgBox::SetOperationRunning({});
}
