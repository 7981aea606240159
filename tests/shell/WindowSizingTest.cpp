// Whose a window's height is, when the platform reports it late: a desktop's
// window manager answers each resize the program asks for afterwards, in
// order, and where the program asked twice before the first answer came
// (a window grown in two steps) the window stands for a moment at the first
// height again. That report is the program's, not a height the user chose;
// the window does not grow from it, and once the last answer is in it
// grows and gives back as before. A height nobody asked for is the user's.
#include "ui/shell/WindowSizing.h"

#include <QResizeEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

class SizedWindow : public QWidget {
public:
    SizedWindow() { sizing.SetLeastOuter(QSize(100, 100)); }
    WindowSizing sizing{*this};
    WindowSizing::What what = 1;
    bool quiet = false; // the size taken without telling the sizing

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        if (!quiet)
            sizing.OnResize(*e, what);
    }
};

// The window as the platform reports it at `height`: the widget takes the
// height (as the toolkit does on the report) and hears of it as a resize
// from outside the program.
void reported(SizedWindow &w, int height)
{
    const QSize old = w.size();
    w.quiet = true;
    w.resize(w.width(), height); // the widget's own record...
    w.quiet = false;
    QResizeEvent e(QSize(w.width(), height), old);
    QSpontaneKeyEvent::setSpontaneous(&e); // ...and the report, from the platform
    w.sizing.OnResize(e, w.what);
}

// Grows the window in two steps of `first` and `second` pixels (the second
// asked for by the layout pass the first one ran), as a growth for the
// summary does.
void growTwice(SizedWindow &w, int first, int second)
{
    bool asked = false;
    w.sizing.Grow(w.what, first, [&] { return std::exchange(asked, true) ? 0 : second; });
}

int outerHeight(const SizedWindow &w)
{
    return w.sizing.SavedOuterSize().height() - (w.frameGeometry().height() - w.height());
}

} // namespace

TEST(WindowSizing, LateAnswersToTheProgramsOwnRequestsAreNotTheUsers)
{
    SizedWindow w;
    w.resize(400, 300);
    w.show();
    const QRect area = w.sizing.WorkArea();
    ASSERT_TRUE(area.isValid());
    ASSERT_GT(area.height() - w.frameGeometry().height(), 120) << "room to grow in";
    // Earlier growths and give-backs whose answers came without a resize
    // (the window already at the height answered), then one in two steps.
    for (int round = 0; round < 3; ++round) {
        growTwice(w, 60, 20);
        ASSERT_EQ(w.height(), 380);
        if (round < 2) {
            w.sizing.GiveBack();
            ASSERT_EQ(w.height(), 300);
        }
    }
    // The late answer to the first step: the program's.
    reported(w, 360);
    growTwice(w, 40, 0);
    EXPECT_EQ(w.height(), 360) << "grown from a height on its way";
    reported(w, 380);
    EXPECT_EQ(outerHeight(w), 300) << "the grown height saved as the user's";
    ASSERT_TRUE(w.sizing.Room().has_value());
    EXPECT_GT(*w.sizing.Room(), 0) << "the height held as the user's";
    // All answered: it grows and gives back as before.
    growTwice(w, 10, 0);
    EXPECT_EQ(w.height(), 390);
    w.sizing.GiveBack();
    EXPECT_EQ(w.height(), 300);

    // A height nobody asked for, reported by the platform (the user's drag
    // under a window manager) or made by a resize from outside the sizing
    // (the user's, as the offscreen tests make it): his, saved as his, and
    // the window has no room to grow in for what it shows.
    const std::vector<bool> fromPlatform{true, false};
    for (const bool platform : fromPlatform) {
        SCOPED_TRACE(platform ? "reported by the platform" : "resized from outside");
        growTwice(w, 60, 20);
        ASSERT_EQ(w.height(), 380);
        if (platform)
            reported(w, 333);
        else
            w.resize(w.width(), 333);
        EXPECT_EQ(outerHeight(w), 333);
        EXPECT_EQ(w.sizing.Room(), std::optional<int>(0)) << "no room to grow in for what it shows";
        // Something else shown: the user's height no longer holds.
        ++w.what;
        w.sizing.BeforeLayout(w.what);
        w.resize(w.width(), 300);
    }
}

// Where the platform reports each answer (an X server's configure notice),
// a request answered where the window stood at its height already brings no
// resize, and leaves the record all the same: a height the user later gives
// the window, one the program once asked for among them, is his, and the
// window grows again for what it shows afterwards. A late answer stays the
// program's there too.
TEST(WindowSizing, ARequestAnsweredInPlaceLeavesTheRecord)
{
    SizedWindow w;
    w.resize(400, 300);
    w.show();
    w.sizing.OnConfigured(300);
    ASSERT_GT(w.sizing.WorkArea().height() - w.frameGeometry().height(), 120) << "room to grow in";
    // Grown in two steps, each answered before the next is asked, where the
    // window stands (no resize), then given back, answered likewise.
    bool stepped = false;
    w.sizing.Grow(w.what, 60, [&] {
        w.sizing.OnConfigured(w.height());
        return std::exchange(stepped, true) ? 0 : 20;
    });
    w.sizing.OnConfigured(w.height());
    ASSERT_EQ(w.height(), 380);
    w.sizing.GiveBack();
    w.sizing.OnConfigured(w.height());
    ASSERT_EQ(w.height(), 300);
    // The user's resize to a height the program asked for before: one
    // configure notice and its resize.
    w.sizing.OnConfigured(360);
    reported(w, 360);
    EXPECT_EQ(outerHeight(w), 360) << "the user's height taken for a late answer";
    EXPECT_EQ(w.sizing.Room(), std::optional<int>(0)) << "no room to grow in for what it shows";
    // Something else shown: the window grows for it.
    ++w.what;
    w.sizing.BeforeLayout(w.what);
    w.sizing.Grow(w.what, 30, [] { return 0; });
    EXPECT_EQ(w.height(), 390) << "not grown for what it shows";
    w.sizing.OnConfigured(390);
    w.sizing.GiveBack();
    w.sizing.OnConfigured(w.height());
    EXPECT_EQ(w.height(), 360);

    // A late answer: two steps asked before the first answer came; the
    // window stands at the first again for a moment, which is the
    // program's, and does not grow from there.
    ++w.what;
    w.sizing.BeforeLayout(w.what);
    growTwice(w, 20, 10);
    ASSERT_EQ(w.height(), 390);
    w.sizing.OnConfigured(380);
    reported(w, 380);
    w.sizing.Grow(w.what, 5, [] { return 0; });
    EXPECT_EQ(w.height(), 380) << "grown from a height on its way";
    w.sizing.OnConfigured(390);
    reported(w, 390);
    EXPECT_EQ(outerHeight(w), 360) << "the grown height saved as the user's";
    w.sizing.GiveBack();
    EXPECT_EQ(w.height(), 360);
}
