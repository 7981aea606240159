#pragma once
// How the program's windows take their size on the screen, one set of rules
// for the main window and the trend search window:
// - A window opens at an outer size (its frame included, as the settings
//   file keeps it), no larger with its frame than the screen's work area and
//   centred on it by that outer size. The platform may know the frame only
//   once the window shows, or (a desktop's window manager) only after it
//   shows: it is placed again when the frame is known.
// - A window grows for what it shows (the graph under the summary) as far
//   as the work area allows, moving up first, and gives the height back,
//   with the top, once it shows something else. The growth stays the
//   program's: a change of the window's state (maximised, full screen,
//   minimised and back) is not a height the user chose.
// - A height the user sets is his: the growth is forgotten, and the window
//   does not grow again while it shows what it showed then. A height the
//   program asked for is never the user's, also where a window manager
//   reports it late (after a later request: the window is then on its way
//   and does not grow meanwhile). Where the platform reports each answer to
//   a request (an X server's configure notices), its reports decide: a
//   request answered, also where the window already stood at its height,
//   is done with, and a height the user later gives the window is his even
//   where the program once asked for the same.
// - The window is never made smaller than its least outer size, nor than
//   what it shows needs (as far as the work area allows). The least size is
//   the normal state's, with the frame the window has there: a maximised
//   window's frame (a window manager's may be thinner) does not set it, and
//   a restore gives back the size from before the maximise.
// - A size or a frame is the normal state's only where the platform's own
//   state of the window says so as it reports them: a window manager may
//   maximise in steps and declare the new state after its sizes and frame
//   (the toolkit's record of the state follows the declaration), or
//   maximise in one direction alone (a state the toolkit has no name for);
//   neither is a size of the user's.
// The window calls the event hooks from its own handlers and resizes itself
// through Resize when the size is the program's.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QResizeEvent;
class QEvent;
class QWidget;
class QWindow;

namespace WindowArea {
// Pure placement arithmetic, in pixels, for any window.

// The inner rectangle of a window that asks for an outer size: no smaller
// than `least` (outer), no larger than the work area with its frame (unless
// its least is larger), its outer rectangle centred on the work area (its
// top and left never above or left of the work area's).
QRect CentredInner(QSize outer, QSize least, const QMargins &frame, const QRect &area);

// A window grown by up to `pixels`: its new frame top and inner height. No
// taller with its frame than the work area (never shorter than it is); moved
// up first, as far as its foot would pass the work area's, no further than
// the work area's top.
struct Grown {
    int top = 0, height = 0;
};
Grown Grow(const QRect &outer, int height, int pixels, const QRect &area);
} // namespace WindowArea

class WindowSizing {
public:
    // What the window shows that its need for height depends on: a height
    // it grew by for one is given back once it shows another (a value of
    // the window's own choosing; equal values mean the same).
    using What = long long;

    explicit WindowSizing(QWidget &window);
    ~WindowSizing();
    WindowSizing(const WindowSizing &) = delete;
    WindowSizing &operator=(const WindowSizing &) = delete;

    // The screen's work area the window stays in: its own screen's, the
    // primary screen's before it has one (invalid without a screen).
    QRect WorkArea() const;
    // The frame around the window's inner area as the platform reports it.
    QMargins Frame() const;
    // The window's outer size with that frame (the toolkit's own record of
    // the frame may still be another state's, or one being made).
    QSize OuterSize() const;

    // ---- the size it opens at
    // The least outer size of the window (the design's minimum). A window
    // given none keeps the minimum it sets itself (a fixed width).
    void SetLeastOuter(QSize least);
    // Places the window at that outer size (no value: at the inner size it
    // has), inside the work area and centred on it; again once it shows and
    // its frame is known, unless the user or the program has sized it by
    // then.
    void OpenAt(std::optional<QSize> outer);
    // The window's showEvent and moveEvent: the frame may be known now (a
    // window manager reports it with a move after the window showed).
    void OnShow();
    void OnMove();

    // ---- sizes
    // A size the program gives the window (not the user).
    void Resize(int width, int height);
    // Not maximised, full screen or minimised, nor on its way back from
    // one (restored, its normal size not yet come back): a window whose
    // height the program may change.
    bool Sizable() const;
    // Inside Grow: the layout passes it runs must not grow again.
    bool Growing() const { return m_growing; }

    // ---- the window's events
    // Its resizeEvent, before it lays out: a height the program did not give
    // and no change of state brought is the user's, for what it shows now.
    void OnResize(const QResizeEvent &e, What now);
    // The platform's report of the window's configuration, its inner
    // height (under X, each configure notice) and whether the window
    // stands in its normal state as the platform keeps it there and then
    // (a window manager's state of the window, read with the report: not
    // maximised, in either direction, nor full screen or hidden; true where
    // it keeps none): an answer to a request the program made, a height
    // nobody asked for, or a size of another state. The sizing hears the
    // reports itself where the platform is X; the hooks are for a test.
    void OnConfigured(int height, bool normal = true);
    // The frame the window manager declares (no value: none), and whether
    // the platform kept the window in its normal state as it declared it.
    void OnFrameDeclared(std::optional<QMargins> frame, bool normal);
    // The window manager's declaration of the window's state (under X, a
    // change of _NET_WM_STATE), which may come after the sizes of the
    // state: whether it is the normal one.
    void OnStateDeclared(bool normal);
    // Its changeEvent (only a change of state is read): true when the
    // window came back to its normal state, and lays out again (a growth
    // given back while it was not sizable goes back then).
    bool OnChange(const QEvent &e);

    // ---- growing for what it shows
    // Before a layout pass (not inside Grow): what the window grew by for
    // something else it showed goes back, and a height the user set for
    // something else no longer holds.
    void BeforeLayout(What now);
    // How much taller (pixels) the window may grow: the work area's room
    // under and above it; none where the user has set the height for what it
    // shows, or where it is not sizable. No value: no bound (no work area).
    std::optional<int> Room() const;
    // Grows by `pixels` for what it shows now, then `layoutAgain` lays out at
    // the new height and says how many pixels more it lacks (0: none), a
    // few turns at most.
    void Grow(What now, int pixels, const std::function<int()> &layoutAgain);
    // Gives the height the window grew by back, and its top, unless the
    // user has sized it since; the growth is forgotten. A window not sizable
    // keeps the record and gives it back once it is restored.
    void GiveBack();
    // The least inner height what the window shows needs (0: none), no more
    // than the work area holds with the window's frame: the window is not
    // made smaller.
    void SetLeastHeight(int height);
    // The minimum of the window set again (its frame may have changed).
    void ApplyMinimum();

    // ---- saving
    // The outer size to save: the window's size in its normal state, its
    // frame included, less the height it grew by.
    QSize SavedOuterSize() const;

private:
    struct Growth {
        int before = 0, after = 0;
        int topBefore = 0, topAfter = 0;
        What what = 0;
    };
    QWidget &m_window;
    QSize m_leastOuter;
    int m_leastHeight = 0;
    // The outer size asked for at the opening (no value inside: the inner
    // size it has), until the window is placed by a frame the platform knows
    // or is sized otherwise.
    std::optional<std::optional<QSize>> m_opening;
    void PlaceOpening();
    // The frame the window manager declares for the window, where it does
    // (read as it shows and whenever the manager changes it).
    class FrameWatch;
    void FrameDeclared();
    void StateDeclared();
    void FrameCheckLater();
    // As declared, and whether the window was in its normal state then (a
    // frame declared in another state is not the normal state's, though
    // the window may be back there before the manager declares anew).
    struct Declared {
        QMargins frame;
        bool normal = true;
    };
    std::optional<Declared> m_declared;
    // The frame measured from the windows where the manager declares none,
    // from the time it has framed the window (no value before).
    std::optional<QMargins> m_measuredFrame;
    void FrameMeasured();
    // The opening placed by a measured frame: what was asked, and that frame.
    struct OpeningMeasured {
        std::optional<QSize> outer;
        QMargins frame;
    };
    std::optional<OpeningMeasured> m_openingMeasured;
    void LayOutAgainLater();
    bool m_frameCheckPosted = false;
    bool m_growing = false;
    std::optional<Growth> m_growth;
    // What the window showed when the user last set its height.
    std::optional<What> m_heightHeld;
    // The heights the program gave the window (its own resizes and the
    // minimum that grew it), oldest first, until the platform reports a
    // later one: a resize to any other height is the user's.
    std::deque<int> m_askedHeights;
    static constexpr std::size_t kAskedHeightsKept = 16;
    void AskedHeight(int height);
    // Since the platform first reported a configuration of its own: the
    // requests it has answered, oldest first, whose report as a resize may
    // still come (one answered where the window stood brings none); the
    // last report.
    std::deque<int> m_answeredHeights;
    struct Configured {
        int height = 0;
        bool normal = true;
    };
    std::optional<Configured> m_configured;
    // In its normal state by the toolkit's record and by the platform's
    // last report: a size the window takes is the normal state's.
    bool NormalState() const;
    // Inside the program's own resize (or the minimum that grows the
    // window): the resize reported now is the one asked for.
    bool m_resizing = false;
    // The platform reported a height asked for before the last one: the
    // window is on its way to that, and does not grow meanwhile.
    bool m_answerDue = false;
    // Whether the window stands at a height on its way: an answer is due,
    // or the platform has reported one the window has not taken yet.
    bool OnItsWay() const;
    // The window's size and frame in its normal state, as last taken there
    // (once it has left it, neither the platform nor the toolkit can tell
    // them: a window manager may declare the new state after the sizes of
    // it). A full screen window has no frame.
    struct Normal {
        QSize size;
        QMargins frame;
    };
    Normal m_normal;
    // Reaching across the work area in a direction: the size of a maximise
    // (in that direction, or a step of one), or of a restore in steps.
    bool Spans(QSize inner) const;
    // A size reaching across the work area that the platform gave the
    // window in the normal state, not asked for by the program, or another
    // frame declared there: the first step of a maximise or a full screen
    // whose state the manager declares only after it (as fluxbox does), or
    // the user's. Until a size that does not reach across is taken, what
    // the window held before it is kept; should the window leave its
    // normal state meanwhile, those were the state's steps and the
    // window's record goes back to it.
    struct BeforeSteps {
        Normal normal;
        std::optional<Growth> growth;
        std::optional<What> heightHeld;
    };
    std::optional<BeforeSteps> m_beforeSteps;
    void HoldBeforeSteps();
    // The window manager has declared the window's state: it keeps the
    // normal state's size and gives it back at a restore itself.
    bool m_stateKept = false;
    // The window has left its normal state: the resize that brings it back
    // is the state's, not the user's, and until then the window's size is
    // not its own (its height alone may be the same).
    bool m_backAwaited = false;
    void LeftNormal();
    // Back at its normal size: its own again.
    void Back();
    // The window's platform window once it is made (none before): what the
    // platform keeps of the window is read from it.
    const QWindow *Platform() const;
    // The top left of the window's frame, and its top; its outer rectangle;
    // the window moved with its frame's top left to `place`.
    QPoint Place() const;
    int Top() const;
    QRect Outer() const;
    void MoveTo(QPoint place);
    // The frame the minimum was set for.
    QMargins m_minimumFrame;
    // Last: it hears of the window from the start and no longer once the
    // rest is gone.
    std::unique_ptr<FrameWatch> m_frameWatch;
};
