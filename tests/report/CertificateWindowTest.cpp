// The calibration report window: its boxes' maximum lengths, the alignment
// choice and the ways it closes.
#include "ui/report/frmCertificate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Types into a box character by character, as the keyboard would.
void typeInto(CertTextBox *box, const QString &text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch == '\n' ? Qt::Key_Return : 0, Qt::NoModifier,
                        ch == '\n' ? QString("\r") : QString(ch));
        QCoreApplication::sendEvent(box, &press);
    }
}

TEST(CertificateWindow, BoxesTakeNoMoreThanTheirMaximumLength)
{
    frmCertificate w;
    w.SetMaxLengths();
    w.show();
    w.txtLABO_NAME->setFocus();
    typeInto(w.txtLABO_NAME, QString(120, 'a'));
    EXPECT_EQ(w.txtLABO_NAME->Text().size(), 116);
    // A line break counts two characters, as stored.
    w.txtTRACE->setFocus();
    typeInto(w.txtTRACE, QString(170, 'b') + "\n");
    EXPECT_EQ(w.txtTRACE->Text(), QString(170, 'b') + "\r\n");
    typeInto(w.txtTRACE, "cdef");
    // A paste in the middle keeps what fits.
    w.txtSTD->setText("start end");
    QTextCursor c = w.txtSTD->textCursor();
    c.setPosition(6);
    w.txtSTD->setTextCursor(c);
    w.txtSTD->insertPlainText(QString(200, 'p'));
    EXPECT_EQ(w.txtSTD->Text(), "start " + QString(107, 'p') + "end");
    EXPECT_EQ(w.txtTRACE->Text().size(), 174);
    EXPECT_EQ(w.txtEXEC->maxLength(), 26);
    EXPECT_EQ(w.txtOBSERV->maxLength(), 291);
}

TEST(CertificateWindow, AlignmentAndClosingTheWindow)
{
    frmCertificate w;
    CertificateFields f;
    f.lblDate_val = "2024/03/01";
    f.txtLABO_NAME = "a\r\nb";
    w.SetFields(f);
    EXPECT_TRUE(w.Fields().optLeft);
    EXPECT_EQ(w.Fields().txtLABO_NAME, "a\r\nb");
    w.optCenter->click();
    EXPECT_FALSE(w.Fields().optLeft);
    EXPECT_EQ(w.txtLABO_NAME->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    w.optLeft->click();
    EXPECT_EQ(w.txtOBSERV->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    // The close box and Escape clear the print flag.
    w.CertificatePrintFlag = true;
    w.show();
    w.close();
    EXPECT_FALSE(w.CertificatePrintFlag);
    w.CertificatePrintFlag = true;
    w.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &escape);
    EXPECT_FALSE(w.CertificatePrintFlag);
}

TEST(CertificateWindow, PrintEndsTheModalDisplayAndKeepsTheWindow)
{
    frmCertificate w;
    QTimer::singleShot(0, &w, [&w] { w.cmdPrint->click(); });
    w.exec();
    EXPECT_TRUE(w.CertificatePrintFlag);
    EXPECT_FALSE(w.isVisible());
    QTimer::singleShot(0, &w, [&w] { w.cmdClose->click(); });
    w.exec();
    EXPECT_FALSE(w.CertificatePrintFlag);
}

TEST(CertificateWindow, ScrollsWhenTheWorkAreaIsLowerThanTheWindow)
{
    frmCertificate w;
    w.Form_Load(frmCertificate::kWindowHeight);
    EXPECT_FALSE(w.VScroll1->isEnabled());
    w.Form_Load(8000);
    EXPECT_TRUE(w.VScroll1->isEnabled());
    EXPECT_EQ(w.VScroll1->minimum(), 0);
    // To the page's foot and the margin below it, within a pixel (15 twips).
    EXPECT_NEAR(w.VScroll1->maximum(), frmCertificate::kPageHeight + frmCertificate::kScrollMargin - 8000,
                15);
    EXPECT_EQ(w.height(), w.px(8000));
    w.VScroll1->setValue(1500);
    EXPECT_EQ(w.pic2->y(), -w.px(1500));
}

} // namespace
