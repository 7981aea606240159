// The calibration report on work areas lower than its page (1280 x 720 and
// 1024 x 600 screens), at 9 and 12 pt: its scroll bar moves the page as
// every scroll view does. A click on an arrow moves it a line of its text,
// a click in the trough the height of the page in view, a notch of the
// wheel the system's wheel lines (over the page's captions, its fields and
// the bar alike), each as far as the page goes; and by each of them alone
// every control of the page comes whole into view, the page's last row
// (the executor's) at the end. What moved is read from where the page
// stands in the window.
#include "support/DrawnTexts.h"
#include "support/SidewaysArrow.h"
#include "support/SmallScreens.h"
#include "support/WindowManager.h"
#include "ui/report/frmCertificate.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char *kScrollStepsRun = "MORVEX_CERTIFICATE_SCROLL_STEPS_RUN";

std::vector<smallscreens::Screen> scrollScreens()
{
    return {{QSize(1280, 720), QPoint(0, 0)}, {QSize(1024, 600), QPoint(0, 0)}};
}

class CertificateScrollStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!smallscreens::inRun(kScrollStepsRun))
            GTEST_SKIP() << "run in a process of its own by CertificateScrollSteps.OnSmallScreens";
    }
};

// One notch of the wheel (down or up) as the platform gives it: to the
// control under the point, passed up to its parents while they leave it.
void wheelOver(QWidget &over, bool down)
{
    const QPointF at = QRectF(over.rect()).center();
    QWheelEvent e(at, over.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the platform's: sendEvent would mark it the program's own, which
    // goes to the control alone.
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(&over, &e);
    QApplication::processEvents();
}

// How far the page is scrolled: pixels of it above the window's top.
int scrolled(const frmCertificate &report)
{
    return -report.pic2->mapTo(&report, QPoint()).y();
}

// The page's controls shown whole in the window now.
void shownWhole(const frmCertificate &report, QSet<QString> &seen)
{
    for (QWidget *w : report.pic2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(report.pic2) && w->visibleRegion().boundingRect() == w->rect())
            seen.insert(w->objectName());
}

QStringList pageControls(const frmCertificate &report)
{
    QStringList names;
    for (QWidget *w : report.pic2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(report.pic2))
            names << w->objectName();
    return names;
}

TEST_F(CertificateScrollStep, ALineAPageAndTheWheelsLinesAStep)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    int scrolling = 0;
    for (const int points : {9, 12}) {
        const std::string w = smallscreens::runName() + ", " + std::to_string(points) + " pt";
        frmCertificate report;
        QFont font = QApplication::font();
        font.setPointSize(points);
        report.setFont(font);
        report.Form_Load(int(report.twips(area.height())));
        report.show();
        windowmanager::settle();
        QScrollBar &bar = *report.VScroll1;
        if (report.height() >= report.pic2->height()) {
            // The window and its frame fit the work area (the offscreen
            // platform's frame is 2 px a side; a title bar makes 720 px too
            // low, as the run under openbox has it): nothing to scroll.
            EXPECT_FALSE(bar.isVisible()) << w;
            ASSERT_NE(area.height(), 600) << w << ": the page fits 600 px";
            continue;
        }
        ASSERT_TRUE(bar.isVisible() && bar.isEnabled()) << w << ": the page is taller than the window";
        ++scrolling;
        const int line = QFontMetrics(report.font()).lineSpacing();
        const int inView = report.pic1->height();
        const int wheelLines = QApplication::wheelScrollLines();
        // The most the page scrolls: its foot (and the margin below it) at
        // the window's foot.
        const int most =
            report.px(frmCertificate::kPageHeight + frmCertificate::kScrollMargin) - report.height();
        ASSERT_GT(most, 0) << w;
        std::vector<QWidget *> wheelPlaces = {report.Label2[0], report.txtLABO_NAME, report.txtOBSERV,
                                              report.lblGas[2], report.pic2,         &bar};

        struct Step {
            const char *name;
            int expected; // pixels a step moves, away from the ends
            std::function<void(bool down, int index)> take;
        };
        const std::vector<Step> steps = {
            {"arrow", line, [&](bool down, int) { sidewaysarrow::clickArrow(bar, down); }},
            {"trough", inView, [&](bool down, int) { sidewaysarrow::clickTrough(bar, down); }},
            {"wheel", wheelLines * line,
             [&](bool down, int i) { wheelOver(*wheelPlaces[size_t(i) % wheelPlaces.size()], down); }},
        };
        for (const Step &step : steps) {
            bar.setValue(bar.minimum());
            QApplication::processEvents();
            QSet<QString> seen;
            shownWhole(report, seen);
            int taken = 0;
            for (const bool down : {true, false}) {
                for (int guard = 0; guard < 400; ++guard) {
                    const int before = scrolled(report);
                    step.take(down, taken++);
                    const int now = scrolled(report);
                    shownWhole(report, seen);
                    const int left = down ? most - before : before; // what the page can still move
                    const int expected = std::min(step.expected, std::max(left, 0));
                    const int moved = down ? now - before : before - now;
                    const bool asExpected = std::abs(moved - expected) <= 2;
                    EXPECT_TRUE(asExpected)
                        << w << ": " << step.name << (down ? " down" : " up") << " from " << before << " px ("
                        << taken << ". step) moved " << moved << " px, not " << expected << "; a line "
                        << line << " px, in view " << inView << " px";
                    if (now == before || !asExpected)
                        break;
                }
                EXPECT_NEAR(scrolled(report), down ? most : 0, 1)
                    << w << ": " << step.name << (down ? " down" : " up") << " reaches the end";
                if (down) {
                    EXPECT_TRUE(report.txtEXEC->visibleRegion().boundingRect() == report.txtEXEC->rect())
                        << w << ": the executor's line whole at the page's foot (" << step.name << ")";
                }
            }
            QStringList missing;
            for (const QString &name : pageControls(report))
                if (!seen.contains(name))
                    missing << name;
            EXPECT_TRUE(missing.isEmpty())
                << w << ": by the " << step.name
                << " alone never whole in view: " << missing.join(QStringLiteral(", ")).toStdString();
        }
        bar.setValue(bar.maximum() / 2);
        smallscreens::shot(
            report,
            QStringLiteral("certificate-scroll-%1x%2-%3pt").arg(area.width()).arg(area.height()).arg(points));
        report.close();
    }
    if (area.height() <= 600 || windowmanager::Present()) {
        EXPECT_EQ(scrolling, 2) << smallscreens::runName() << ": the page scrolls at both sizes";
    }
}

MORVEX_ON_SCREENS(CertificateScrollSteps, kScrollStepsRun, "CertificateScrollStep.*", 1, scrollScreens())

} // namespace
