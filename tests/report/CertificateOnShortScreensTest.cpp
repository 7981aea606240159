// The calibration report on screens whose work area is about as tall as the
// report window (712 to 736 px: a 1280 x 720 screen, one a pixel shorter
// than the window's inside, one with room for the inside but not for the
// title bar): opened as the report command opens it, the window with its
// frame stays inside the work area and the page's foot can be brought into
// view, judged by what the window shows of the page's lowest row once it is
// scrolled as far as it goes. The offscreen platform frames its windows
// 2 px a side; the runs under openbox (CTest's "@openbox") get a title bar
// after the window shows, as a desktop gives it.
// With MORVEX_SHOTS set to a folder the screen is saved there as a picture.
#include "support/SmallScreens.h"
#include "support/WindowManager.h"
#include "ui/report/frmCertificate.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char *kShortScreenRun = "MORVEX_SHORT_SCREEN_RUN";

std::vector<smallscreens::Screen> shortScreens()
{
    return {
        {QSize(1280, 712), QPoint(0, 0)}, {QSize(1280, 720), QPoint(0, 0)}, {QSize(1280, 736), QPoint(0, 0)}};
}

class CertificateOnShortScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallscreens::inRun(kShortScreenRun))
            GTEST_SKIP() << "run in a process of its own by CertificateShortScreens.OnSmallScreens";
    }
};

// The control of the page whose foot is lowest: the page's last row.
QWidget *lowestOnThePage(const frmCertificate &report)
{
    QWidget *lowest = nullptr;
    for (QWidget *w : report.pic2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(report.pic2) && (!lowest || w->geometry().bottom() > lowest->geometry().bottom()))
            lowest = w;
    return lowest;
}

TEST_F(CertificateOnShortScreen, ThePageScrollsToItsFoot)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string w = smallscreens::runName() + ", the calibration report";
    frmCertificate report;
    report.Form_Load(int(report.twips(area.height())));
    report.show();
    windowmanager::settle();
    const QRect outer = report.frameGeometry();
    EXPECT_GT(outer.height(), report.height()) << w << ": no frame, nothing checked";
    EXPECT_TRUE(area.contains(outer)) << w << ": window " << outer.x() << "," << outer.y() << " "
                                      << outer.width() << "x" << outer.height() << " outside the work area";

    // Scrolled as far as the scroll bar goes, as the user drags it down.
    if (report.VScroll1->isVisible() && report.VScroll1->isEnabled())
        report.VScroll1->setValue(report.VScroll1->maximum());
    windowmanager::settle();
    QWidget *last = lowestOnThePage(report);
    ASSERT_NE(last, nullptr);
    // What the window shows of the page's last row: all of it, on the window.
    const QRect shown = last->visibleRegion().boundingRect();
    EXPECT_EQ(shown, last->rect()) << w << ": of the page's last row (" << last->objectName().toStdString()
                                   << ", " << last->height() << " px) " << shown.height()
                                   << " px shown; window inside " << report.height() << " px, scroll bar "
                                   << (report.VScroll1->isVisible() ? "shown" : "none");
    const QPoint foot = last->mapTo(&report, QPoint(0, last->height()));
    EXPECT_LE(foot.y(), report.height()) << w << ": the page's last row ends below the window";
    // The page's own foot (the page as it prints) within the window too.
    const int pageFoot = report.pic2->mapTo(&report, QPoint(0, report.pic2->height())).y();
    EXPECT_LE(pageFoot, report.height())
        << w << ": the page's foot at " << pageFoot << " px, the window inside " << report.height()
        << " px, scroll bar " << (report.VScroll1->isVisible() ? "shown" : "none");
    // Where the window is lower than its page, the scroll bar stands beside
    // it, whole.
    if (report.height() < report.pic2->height()) {
        EXPECT_TRUE(report.VScroll1->isVisible()) << w;
        EXPECT_LE(report.VScroll1->geometry().bottom(), report.height() - 1) << w;
    }
    smallscreens::shot(report,
                       QStringLiteral("certificate-short-%1x%2").arg(area.width()).arg(area.height()));
    report.close();
}

MORVEX_ON_SCREENS(CertificateShortScreens, kShortScreenRun, "CertificateOnShortScreen.*", 1, shortScreens())

} // namespace
