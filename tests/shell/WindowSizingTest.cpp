// Whose a window's height is, when the platform reports it late: a desktop's
// window manager answers each resize the program asks for afterwards, in
// order, and where the program asked twice before the first answer came
// (a window grown in two steps) the window stands for a moment at the first
// height again. That report is the program's, not a height the user chose;
// the window does not grow from it, and once the last answer is in it
// grows and gives back as before. A height nobody asked for is the user's.
#include "ui/shell/WindowSizing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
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

// Shown at 400 x 300, the platform's notice of that height in, with room
// above it to grow in.
void shownAndConfigured(SizedWindow &w)
{
    w.resize(400, 300);
    w.show();
    w.sizing.OnConfigured(300);
    ASSERT_GT(w.sizing.WorkArea().height() - w.frameGeometry().height(), 120) << "room to grow in";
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
    ASSERT_NO_FATAL_FAILURE(shownAndConfigured(w));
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

namespace {

// A window whose state changes reach the sizing, as the main window's do.
class StatefulWindow : public SizedWindow {
protected:
    void changeEvent(QEvent *e) override
    {
        QWidget::changeEvent(e);
        sizing.OnChange(*e);
    }
};

// The frame of the normal state and of the maximised one, as fluxbox and
// openbox declare them (left, top, right, bottom).
const QMargins kNormalFrame(1, 20, 1, 4);
const QMargins kMaximisedFrame(0, 19, 0, 3);
const QSize kUsers(400, 300);

// The platform's report of a size and, read with it, whether the window
// stands in its normal state as the window manager keeps it: a configure
// notice, then the resize the toolkit makes of it.
void configured(SizedWindow &w, QSize size, bool normal)
{
    w.sizing.OnConfigured(size.height(), normal);
    const QSize old = w.size();
    w.quiet = true;
    w.resize(size);
    w.quiet = false;
    if (size == old)
        return; // no resize to report
    QResizeEvent e(size, old);
    QSpontaneKeyEvent::setSpontaneous(&e);
    w.sizing.OnResize(e, w.what);
}

// The toolkit learns of a change of the window's state (from the
// platform, after the sizes where the manager declares it after them).
void stateLearnt(SizedWindow &w, Qt::WindowStates state)
{
    w.quiet = true;
    w.setWindowState(state);
    w.quiet = false;
}

// The window manager declares a frame; the sizing sees to what it changes
// once the toolkit has taken in the manager's other news (its own queued
// call, run here without the platform's other events).
void declared(SizedWindow &w, QMargins frame, bool normal)
{
    w.sizing.OnFrameDeclared(frame, normal);
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
}

// A window at the user's size, its frame declared and its size reported.
void atUsersSize(StatefulWindow &w)
{
    w.resize(kUsers);
    w.show();
    declared(w, kNormalFrame, true);
    w.sizing.OnConfigured(kUsers.height(), true);
}

QSize withNormalFrame(QSize inner)
{
    return inner.grownBy(kNormalFrame);
}

} // namespace

// fluxbox maximises in two steps and declares the maximised frame and both
// sizes before the new state; it restores likewise, through a size of the
// maximised width and the user's height. No size or frame of either step
// is the normal state's: the window comes back at the user's size with its
// normal frame and least size, and is saved at it throughout. A maximise
// in one direction alone (a state the toolkit does not know) neither.
TEST(WindowSizing, SizesReportedBeforeTheStateAreTheStatesOwn)
{
    StatefulWindow w;
    atUsersSize(w);
    // The least outer size less the normal frame.
    const QSize least = QSize(100, 100).shrunkBy(kNormalFrame);
    ASSERT_EQ(w.minimumSize(), least);
    ASSERT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers));
    // The maximise.
    declared(w, kMaximisedFrame, false);
    configured(w, QSize(400, 556), false);
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers))
        << "the first step taken for the user's size";
    EXPECT_EQ(w.minimumSize(), least) << "the least size set with the maximised frame";
    EXPECT_EQ(w.sizing.Room(), std::optional<int>(0)) << "sizable while maximised";
    configured(w, QSize(780, 558), false);
    stateLearnt(w, Qt::WindowMaximized);
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers)) << "the maximised size saved";
    EXPECT_EQ(w.minimumSize(), least);
    // The restore.
    declared(w, kNormalFrame, true);
    configured(w, QSize(780, 558), true);
    configured(w, QSize(778, 300), true);
    stateLearnt(w, Qt::WindowNoState);
    configured(w, kUsers, true);
    EXPECT_EQ(w.size(), kUsers) << "not back at the user's size";
    EXPECT_EQ(w.sizing.Frame(), kNormalFrame);
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers));
    EXPECT_EQ(w.minimumSize(), least);

    // Vertically alone, and back.
    configured(w, QSize(400, 556), false);
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers))
        << "a vertical maximise taken for the user's";
    EXPECT_EQ(w.sizing.Room(), std::optional<int>(0)) << "sizable while maximised vertically";
    configured(w, kUsers, true);
    EXPECT_EQ(w.size(), kUsers);
    EXPECT_NE(w.sizing.Room(), std::optional<int>(0)) << "the restore's height held as the user's";
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers));
}

// fluxbox as it runs on a busy machine: the state read with a step's
// configure notice may still be the normal one, the manager declaring the
// new state only after the step (one direction, or both in turn). A size
// reaching across the work area is the maximise's once the manager declares
// the state; it restores in steps likewise, through a size at the user's in
// one direction and across the work area in the other, which is not given
// the user's size over the manager's own next step. A size of the user's
// across the work area that a size of the user's follows is no step.
TEST(WindowSizing, StepsAcrossTheWorkAreaBeforeTheStateDeclaredAreTheStates)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize tall(kUsers.width(), area.height() - kMaximisedFrame.top() - kMaximisedFrame.bottom());
    const QSize wide(area.width(), kUsers.height());
    const QSize both(area.width(), tall.height());
    struct Row {
        const char *what;
        std::vector<QSize> steps;
        bool maximised; // a state the toolkit knows
    };
    const Row rows[] = {
        {"vertically", {tall}, false},
        {"horizontally", {wide}, false},
        {"both, vertically first", {tall, both}, true},
        {"both, horizontally first", {wide, both}, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        StatefulWindow w;
        atUsersSize(w);
        for (const QSize step : row.steps)
            configured(w, step, true);
        w.sizing.OnStateDeclared(false);
        if (row.maximised)
            stateLearnt(w, Qt::WindowMaximized);
        EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers)) << "a step taken for the user's size";
        EXPECT_EQ(w.sizing.Room(), std::optional<int>(0)) << "sizable while maximised";
        // The restore, in steps where it was maximised in both directions.
        if (row.maximised) {
            const QSize first = row.steps.front() == tall ? QSize(area.width(), kUsers.height()) : tall;
            configured(w, first, true);
            EXPECT_EQ(w.size(), first) << "the user's size given over the manager's next step";
            stateLearnt(w, Qt::WindowNoState);
        }
        configured(w, kUsers, true);
        w.sizing.OnStateDeclared(true);
        EXPECT_EQ(w.size(), kUsers);
        EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers));
        EXPECT_NE(w.sizing.Room(), std::optional<int>(0)) << "not its own again after the restore";
    }
    {
        SCOPED_TRACE("the user's size across the work area, then another of his");
        StatefulWindow w;
        atUsersSize(w);
        configured(w, tall, true);
        const QSize users(kUsers.width() + 10, kUsers.height() + 20);
        configured(w, users, true);
        configured(w, both, true);
        w.sizing.OnStateDeclared(false);
        stateLearnt(w, Qt::WindowMaximized);
        EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(users));
    }
}

// A window manager may take a change of the window's least size while the
// window is out of its normal state for a new size of that state (icewm
// then restores a maximised window at the maximised size): a least height
// what the window shows asks for meanwhile (taller, or none once the
// summary is hidden) is set once the window is back at its size in the
// normal state, by the toolkit's record and the manager's, whichever
// learns it first.
TEST(WindowSizing, TheLeastSizeChangesOnlyInTheNormalState)
{
    const int leastInner = 100 - kNormalFrame.top() - kNormalFrame.bottom();
    struct Row {
        const char *what;
        Qt::WindowState state;
        int before, meanwhile; // least heights asked for what it shows
        bool managerFirst;     // the manager's restore before the toolkit's
        bool declares = true;  // the manager declares the state (not twm)
    };
    const Row rows[] = {
        {"maximised, the summary hidden meanwhile", Qt::WindowMaximized, 250, 0, false},
        {"maximised, a taller least meanwhile", Qt::WindowMaximized, 0, 280, false},
        {"maximised, restored by the manager", Qt::WindowMaximized, 250, 0, true},
        {"minimised, the summary hidden meanwhile", Qt::WindowMinimized, 250, 0, false},
        {"maximised, no state declared", Qt::WindowMaximized, 250, 0, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        StatefulWindow w;
        atUsersSize(w);
        w.sizing.SetLeastHeight(row.before);
        const int before = std::max(leastInner, row.before);
        ASSERT_EQ(w.minimumHeight(), before);
        // (fluxbox's order: the size, the manager's state, the toolkit's.)
        configured(w, QSize(780, 558), !row.declares);
        if (row.declares)
            w.sizing.OnStateDeclared(false);
        stateLearnt(w, row.state);
        w.sizing.SetLeastHeight(row.meanwhile);
        EXPECT_EQ(w.minimumHeight(), before) << "the least size changed out of the normal state";
        if (row.managerFirst) {
            configured(w, kUsers, true);
            w.sizing.OnStateDeclared(true);
        }
        stateLearnt(w, Qt::WindowNoState);
        if (!row.managerFirst) {
            configured(w, kUsers, true);
            if (row.declares)
                w.sizing.OnStateDeclared(true);
        }
        EXPECT_EQ(w.minimumHeight(), std::max(leastInner, row.meanwhile)) << "not set once back";
        EXPECT_EQ(w.size(), QSize(kUsers.width(), std::max(kUsers.height(), row.meanwhile)));
    }
}

// fluxbox drops the frame of a window it puts in full screen and declares
// that before the state: asked by the program (the toolkit's record of the
// state already the new one) or by the manager itself (a pager, the
// window menu), a frame declared on the way is the state's, and the window
// is saved at its size in the normal state with that state's frame.
TEST(WindowSizing, AFrameDeclaredOnTheWayIntoAStateIsTheStates)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked by the program" : "by the manager");
        StatefulWindow w;
        atUsersSize(w);
        if (asked)
            stateLearnt(w, Qt::WindowFullScreen);
        declared(w, QMargins(), true);
        // (The full screen's size, where the toolkit's record of the state
        // is still the normal one: taking the size in would change it.)
        if (!asked)
            configured(w, area.size(), true);
        w.sizing.OnStateDeclared(false);
        stateLearnt(w, Qt::WindowFullScreen);
        EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers)) << "saved without its frame";
    }
}

// A restore whose last step the toolkit has taken in before it reports the
// one before (fluxbox's, the window already back at its size), and the
// program's own size given there (the summary hidden while the window was
// maximised: the growth given back): the program's size stays, and is not
// taken for the manager's restore at another size.
TEST(WindowSizing, TheProgramsSizeWhereTheWindowIsBackAlreadyStays)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    StatefulWindow w;
    atUsersSize(w);
    stateLearnt(w, Qt::WindowMaximized);
    configured(w, area.size(), false);
    stateLearnt(w, Qt::WindowNoState);
    w.sizing.OnConfigured(kUsers.height(), true);
    w.sizing.OnStateDeclared(true);
    w.quiet = true;
    w.resize(kUsers); // the toolkit's record: back already
    w.quiet = false;
    const QSize given(kUsers.width(), kUsers.height() - 40);
    w.sizing.Resize(given.width(), given.height());
    EXPECT_EQ(w.size(), given) << "the program's size taken for the manager's restore";
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(given));
}

// The summary hidden while the window was maximised (its least height gone
// with it, held until the window is back), and the toolkit's record back at
// the grown size before the manager's restore is reported (fluxbox, at
// load): the growth is given back, whole, below the least height held.
TEST(WindowSizing, AGrowthGivenBackOnTheWayBackGoesBelowTheLeastHeld)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    StatefulWindow w;
    atUsersSize(w);
    ASSERT_GT(area.height() - withNormalFrame(kUsers).height(), 60) << "room to grow in";
    w.sizing.Grow(w.what, 60, [] { return 0; });
    const QSize grown(kUsers.width(), kUsers.height() + 60);
    ASSERT_EQ(w.size(), grown);
    w.sizing.SetLeastHeight(grown.height() - 10);
    // Maximised (fluxbox's order), the summary hidden meanwhile.
    configured(w, area.size(), false);
    w.sizing.OnStateDeclared(false);
    stateLearnt(w, Qt::WindowMaximized);
    w.what = 2;
    w.sizing.BeforeLayout(w.what);
    w.sizing.SetLeastHeight(0);
    ASSERT_EQ(w.minimumHeight(), grown.height() - 10);
    // The restore: the toolkit's record of the size is back before the
    // resize that reports it, and the window lays out.
    stateLearnt(w, Qt::WindowNoState);
    w.sizing.OnConfigured(grown.height(), true);
    w.sizing.OnStateDeclared(true);
    w.quiet = true;
    w.resize(grown);
    w.quiet = false;
    w.sizing.BeforeLayout(w.what);
    EXPECT_EQ(w.size(), kUsers) << "the growth not given back";
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers));
}

// A manager that restores the window at another size than it had (one held
// by a least size of the other state, a restore in steps cut short): the
// window is given the size from before, whichever side differs.
TEST(WindowSizing, ARestoreAtAnotherSizeIsGivenTheSizeFromBefore)
{
    for (const QSize back : {QSize(520, 300), QSize(400, 330), QSize(778, 300)}) {
        SCOPED_TRACE(std::to_string(back.width()) + "x" + std::to_string(back.height()));
        StatefulWindow w;
        atUsersSize(w);
        // openbox's order: the state first, then the sizes and the frame.
        stateLearnt(w, Qt::WindowMaximized);
        configured(w, QSize(780, 558), false);
        declared(w, kMaximisedFrame, false);
        stateLearnt(w, Qt::WindowNoState);
        configured(w, back, true);
        EXPECT_EQ(w.size(), kUsers) << "not given the size from before";
        EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers));
    }
}

// openbox restores the window, reports its size, and declares the normal
// frame only afterwards: meanwhile the window's frame is the normal one
// it had, not the maximised one declared last.
TEST(WindowSizing, TheFrameBetweenARestoreAndItsDeclarationIsTheNormalOne)
{
    StatefulWindow w;
    atUsersSize(w);
    stateLearnt(w, Qt::WindowMaximized);
    configured(w, QSize(780, 558), false);
    declared(w, kMaximisedFrame, false);
    EXPECT_EQ(w.sizing.Frame(), kMaximisedFrame);
    stateLearnt(w, Qt::WindowNoState);
    configured(w, kUsers, true);
    EXPECT_EQ(w.sizing.Frame(), kNormalFrame)
        << "the maximised frame before the manager declared the normal one";
    EXPECT_EQ(w.sizing.OuterSize(), withNormalFrame(kUsers));
    EXPECT_EQ(w.sizing.SavedOuterSize(), withNormalFrame(kUsers));
    declared(w, kNormalFrame, true);
    EXPECT_EQ(w.sizing.Frame(), kNormalFrame);
}

// A configure notice at the height the platform reported last (the window
// moved, or the same told again) answers no request: the heights the
// program asked for stay awaited, and their late answers stay the
// program's.
TEST(WindowSizing, AMoveKeepsTheHeightsAskedFor)
{
    SizedWindow w;
    ASSERT_NO_FATAL_FAILURE(shownAndConfigured(w));
    growTwice(w, 60, 20);
    ASSERT_EQ(w.height(), 380);
    w.sizing.OnConfigured(300); // moved, before the answers come
    w.sizing.OnConfigured(360);
    reported(w, 360);
    w.sizing.OnConfigured(380);
    reported(w, 380);
    EXPECT_EQ(outerHeight(w), 300) << "a late answer taken for the user's height";
    ASSERT_TRUE(w.sizing.Room().has_value());
    EXPECT_GT(*w.sizing.Room(), 0) << "the height held as the user's";
}

// A window not shown yet is mapped at the size it has then: the heights the
// program asked for before (its least height at its creation, its opening
// size) are answered by nobody. Once shown, a request for one of those
// heights again is answered like any other, and the window grows for what it
// shows afterwards.
TEST(WindowSizing, RequestsMadeBeforeTheWindowShowsAreNotAwaited)
{
    SizedWindow w;
    w.sizing.Resize(400, 250);
    w.sizing.Resize(400, 300);
    w.show(); // mapped at 300: no notice tells it
    ASSERT_GT(w.sizing.WorkArea().height() - w.frameGeometry().height(), 120) << "room to grow in";
    w.sizing.Resize(400, 250);
    w.sizing.OnConfigured(250);
    ASSERT_EQ(w.height(), 250);
    w.sizing.Grow(w.what, 30, [] { return 0; });
    EXPECT_EQ(w.height(), 280) << "not grown: a request from before the window showed still awaited";
    w.sizing.OnConfigured(280);
    w.sizing.GiveBack();
    w.sizing.OnConfigured(w.height());
    EXPECT_EQ(w.height(), 250);
}

// A window shown and hidden again is mapped at the size it has when it
// shows again: the heights the program asked for while it was hidden are
// answered by nobody either. Once shown, a request for one of those heights
// again is answered like any other, and the window grows for what it shows
// afterwards.
TEST(WindowSizing, RequestsMadeWhileTheWindowIsHiddenAgainAreNotAwaited)
{
    SizedWindow w;
    ASSERT_NO_FATAL_FAILURE(shownAndConfigured(w));
    w.hide();
    w.sizing.Resize(400, 250);
    w.sizing.Resize(400, 320);
    w.show(); // mapped at 320: no notice tells it
    w.sizing.Resize(400, 250);
    w.sizing.OnConfigured(250);
    ASSERT_EQ(w.height(), 250);
    w.sizing.Grow(w.what, 30, [] { return 0; });
    EXPECT_EQ(w.height(), 280) << "not grown: a request from while the window was hidden still awaited";
    w.sizing.OnConfigured(280);
    w.sizing.GiveBack();
    w.sizing.OnConfigured(w.height());
    EXPECT_EQ(w.height(), 250);
}

// The least height the program sets after a growth (what the window shows
// needs) goes to the manager after the request that grows the window; a
// manager may first hold the window to it at the height it knew, and answer
// the growth after. That height is the program's, on the window's way: the
// growth stays the program's, is not saved, and is given back.
TEST(WindowSizing, TheLeastHeightHeldOnTheWayToAGrowthIsTheProgramsOwn)
{
    SizedWindow w;
    ASSERT_NO_FATAL_FAILURE(shownAndConfigured(w));
    w.sizing.Grow(w.what, 80, [] { return 0; });
    ASSERT_EQ(w.height(), 380);
    w.sizing.SetLeastHeight(330);
    ASSERT_EQ(w.minimumHeight(), 330);
    w.sizing.OnConfigured(330); // held to the least height first
    reported(w, 330);
    w.sizing.Grow(w.what, 50, [] { return 0; });
    EXPECT_EQ(w.height(), 330) << "grown from a height on its way";
    w.sizing.OnConfigured(380); // then the growth's answer
    reported(w, 380);
    EXPECT_EQ(outerHeight(w), 300) << "the grown height saved as the user's";
    ++w.what; // the summary hidden
    w.sizing.BeforeLayout(w.what);
    EXPECT_EQ(w.height(), 300) << "the growth not given back";
}
