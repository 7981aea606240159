#include "ui/shell/WindowSizing.h"

#include "ui/shell/DeclaredFrame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {
constexpr Qt::WindowStates kNotSizable = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// A height added to a record of the latest ones, the oldest past `kept` gone.
void Record(std::deque<int> &heights, int height, std::size_t kept)
{
    heights.push_back(height);
    while (heights.size() > kept)
        heights.pop_front();
}
} // namespace

namespace WindowArea {

QRect CentredInner(QSize outer, QSize least, const QMargins &frame, const QRect &area)
{
    int width = std::max(outer.width(), least.width()), height = std::max(outer.height(), least.height());
    int left = 0, top = 0;
    if (area.isValid()) {
        width = std::max(std::min(width, area.width()), least.width());
        height = std::max(std::min(height, area.height()), least.height());
        // A window larger than the work area (its least is) keeps its title
        // bar in it.
        left = area.x() + std::max((area.width() - width) / 2, 0);
        top = area.y() + std::max((area.height() - height) / 2, 0);
    }
    return QRect(left, top, width, height).marginsRemoved(frame);
}

Grown Grow(const QRect &outer, int height, int pixels, const QRect &area)
{
    Grown g{outer.y(), height + pixels};
    if (area.isValid()) {
        g.height = std::min(g.height, std::max(height, height + area.height() - outer.height()));
        const int foot = outer.y() + outer.height() + (g.height - height);
        const int up = std::min(foot - (area.y() + area.height()), outer.y() - area.y());
        if (up > 0)
            g.top -= up;
    }
    return g;
}

} // namespace WindowArea

QRect WindowSizing::WorkArea() const
{
    const QScreen *s = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    return s ? DeclaredFrame::WorkArea(*s) : QRect();
}

QMargins WindowSizing::Frame() const
{
    // The platform window knows its frame once it is made, before the
    // window shows; the widget's own record of it comes with the showing.
    // Where the window manager declares its frames, its word alone: none
    // is known before it has given it.
    // Where it declares none (twm), the frame measured once the manager
    // has put the window in one (the toolkit measures it likewise, but
    // only at its next configure notice, which such a manager may not send
    // once it has framed the window).
    if (Platform()) {
        if (DeclaredFrame::ManagerDeclares() || m_declared) {
            // Back in its normal state, the window keeps the frame it had
            // there until the manager declares the frame anew (the one it
            // declared last may be the maximised window's).
            if (m_declared && !m_declared->normal && NormalState() && !m_normal.frame.isNull())
                return m_normal.frame;
            return m_declared ? m_declared->frame : QMargins();
        }
        if (m_measuredFrame)
            return *m_measuredFrame;
    }
    QMargins frame;
    if (const QWindow *w = m_window.windowHandle()) {
        frame = w->frameMargins();
    } else {
        const QRect outer = m_window.frameGeometry(), inner = m_window.geometry();
        frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom()};
    }
    // While a window manager puts its frame round the window, the platform
    // may measure it against the frame window as first made (a pixel wide):
    // a frame narrower than nothing is one not known yet.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

void WindowSizing::SetLeastOuter(QSize least)
{
    m_leastOuter = least;
    ApplyMinimum();
}

void WindowSizing::OpenAt(std::optional<QSize> outer)
{
    m_opening = outer;
    PlaceOpening();
}

void WindowSizing::PlaceOpening()
{
    const QMargins frame = Frame();
    const std::optional<QSize> outer = *m_opening;
    // Shown with a frame the platform knows: placed for good (before the
    // move, whose event comes back here). A window without one keeps the
    // request until it is sized otherwise: a window manager frames it only
    // after it shows, and what it grew by before then was measured without
    // the frame. It starts again at the size it opens at, and the layout
    // the resize runs grows it anew, frame and all.
    if (m_window.isVisible() && !frame.isNull()) {
        // A frame measured from the windows may still be in the making (a
        // border first, the title bar after): the opening is placed again
        // if the frame measured changes before the user sizes the window.
        if (m_measuredFrame)
            m_openingMeasured = OpeningMeasured{*m_opening, frame};
        m_opening.reset();
        m_growth.reset();
    }
    const QSize asked = outer ? *outer : m_window.size().grownBy(frame);
    const QRect inner = WindowArea::CentredInner(asked, m_leastOuter, frame, WorkArea());
    m_window.setGeometry(QRect(inner.topLeft(), m_window.size()));
    Resize(inner.width(), inner.height());
}

// Hears the window manager declare the frame it has put round the window
// (or changed: a maximised window may have another): a manager may frame a
// window without moving it, and no event of the toolkit's tells of it then.
class WindowSizing::FrameWatch : public QAbstractNativeEventFilter {
public:
    explicit FrameWatch(WindowSizing &sizing) : m_sizing(sizing)
    {
        if (auto *app = QCoreApplication::instance())
            app->installNativeEventFilter(this);
    }
    ~FrameWatch() override
    {
        if (auto *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }
    FrameWatch(const FrameWatch &) = delete;
    FrameWatch &operator=(const FrameWatch &) = delete;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const QWindow *handle = m_sizing.m_window.windowHandle();
        if (!handle)
            return false;
        if (DeclaredFrame::IsChange(type, message, *handle)) {
            m_sizing.FrameDeclared();
        } else if (DeclaredFrame::IsStateChange(type, message, *handle)) {
            m_sizing.StateDeclared();
        } else if (const std::optional<int> height =
                       DeclaredFrame::ConfiguredHeight(type, message, *handle)) {
            // The state read with the report, before the toolkit takes the
            // size in (a manager may declare the state after the sizes).
            m_sizing.OnConfigured(*height, DeclaredFrame::Normal(*handle).value_or(true));
            if (!DeclaredFrame::ManagerDeclares())
                m_sizing.FrameMeasured();
        } else if (DeclaredFrame::IsReparent(type, message, *handle) && !DeclaredFrame::ManagerDeclares()) {
            m_sizing.FrameMeasured();
        }
        return false;
    }

private:
    WindowSizing &m_sizing;
};

WindowSizing::WindowSizing(QWidget &window)
    : m_window(window), m_frameWatch(std::make_unique<FrameWatch>(*this))
{
}

WindowSizing::~WindowSizing() = default;

void WindowSizing::FrameDeclared()
{
    // Taken in at once, in its order among the manager's other news (a
    // restore's configure comes with the frame of the normal state), with
    // the state the window stands in as the manager keeps it (where it
    // keeps none, the toolkit's record).
    if (const QWindow *handle = m_window.windowHandle())
        OnFrameDeclared(DeclaredFrame::Read(*handle),
                        DeclaredFrame::Normal(*handle).value_or(!(m_window.windowState() & kNotSizable)));
}

void WindowSizing::StateDeclared()
{
    if (const QWindow *handle = m_window.windowHandle())
        if (const std::optional<bool> normal = DeclaredFrame::Normal(*handle))
            OnStateDeclared(*normal);
}

void WindowSizing::OnStateDeclared(bool normal)
{
    // A manager that keeps the window's state restores its size itself.
    m_stateKept = true;
    // The manager's word on the window's state, also where it comes with
    // no configure notice (the window shown again at its size, as a
    // minimised one comes back; a maximise in one direction alone, which
    // the toolkit has no state for, declared after its size): back at its
    // normal size in the normal state, the window is its own again and
    // lays out (a growth given back while it was not sizable goes back
    // then).
    if (!m_configured)
        return;
    m_configured->normal = normal;
    if (!normal)
        LeftNormal();
    if (m_backAwaited && NormalState() && m_window.size() == m_normal.size) {
        Back();
        LayOutAgainLater();
    }
}

void WindowSizing::OnFrameDeclared(std::optional<QMargins> frame, bool normal)
{
    const bool changed = m_declared && (!frame || *frame != m_declared->frame);
    m_declared.reset();
    if (frame) {
        m_declared = Declared{*frame, normal};
        // (Asked into another state, the window is on its way there: a
        // frame declared before the manager's state follows is that
        // state's. A manager going there itself may change the frame
        // first, as fluxbox drops it for a full screen.)
        if (normal && !(m_window.windowState() & kNotSizable)) {
            if (changed)
                HoldBeforeSteps();
            m_normal.frame = *frame;
        }
    }
    // What it changes is seen to once the toolkit has taken in the rest of
    // the manager's news.
    FrameCheckLater();
}

void WindowSizing::FrameMeasured()
{
    // Measured once the toolkit has taken in the manager's news (the
    // frame window may still be sized meanwhile); the window placed again
    // if it waits for its frame.
    FrameCheckLater();
}

void WindowSizing::FrameCheckLater()
{
    if (m_frameCheckPosted)
        return;
    m_frameCheckPosted = true;
    QMetaObject::invokeMethod(
        &m_window,
        [this] {
            m_frameCheckPosted = false;
            // (Where the manager declares none, the frame as it stands.)
            if (!DeclaredFrame::ManagerDeclares())
                if (const QWindow *handle = m_window.windowHandle())
                    if (const std::optional<QMargins> measured = DeclaredFrame::Measured(*handle))
                        m_measuredFrame = measured->isNull() ? std::nullopt : measured;
            if (m_openingMeasured && m_measuredFrame && *m_measuredFrame != m_openingMeasured->frame)
                m_opening = std::exchange(m_openingMeasured, std::nullopt)->outer;
            if (Frame() != m_minimumFrame)
                ApplyMinimum();
            if (m_opening && m_window.isVisible() && !Frame().isNull())
                PlaceOpening();
        },
        Qt::QueuedConnection);
}

void WindowSizing::OnShow()
{
    if (const QWindow *handle = m_window.windowHandle(); handle && DeclaredFrame::ManagerDeclares())
        if (const std::optional<QMargins> frame = DeclaredFrame::Read(*handle))
            m_declared = Declared{*frame, DeclaredFrame::Normal(*handle).value_or(true)};
    ApplyMinimum();
    if (m_opening)
        PlaceOpening();
}

void WindowSizing::OnMove()
{
    // The frame a window manager gives the window comes with a move; it
    // differs while the window is maximised (the least size keeps the
    // normal state's).
    if (Frame() != m_minimumFrame)
        ApplyMinimum();
    if (!m_opening || !m_window.isVisible() || Frame().isNull())
        return;
    PlaceOpening();
}

void WindowSizing::Resize(int width, int height)
{
    AskedHeight(height);
    const bool resizing = std::exchange(m_resizing, true);
    m_window.resize(width, height);
    m_resizing = resizing;
}

void WindowSizing::AskedHeight(int height)
{
    if (height == m_window.height())
        return; // nothing changes: no event to come, from anybody
    // A window not shown yet is mapped at the size it has then: nobody
    // answers the requests made before, and one left awaited would hold
    // every later growth on its way.
    if (!m_window.isVisible() || !Platform())
        return;
    // A window manager answers each request later, in order, and the
    // widget may have reported the request's height once already: the
    // heights asked stay known until a later one is answered.
    Record(m_askedHeights, height, kAskedHeightsKept);
}

bool WindowSizing::NormalState() const
{
    return !(m_window.windowState() & kNotSizable) && (!m_configured || m_configured->normal);
}

bool WindowSizing::Sizable() const
{
    return NormalState() && !(m_backAwaited && m_window.size() != m_normal.size);
}

const QWindow *WindowSizing::Platform() const
{
    const QWindow *handle = m_window.windowHandle();
    return handle && handle->handle() ? handle : nullptr;
}

QPoint WindowSizing::Place() const
{
    // From the inner rectangle as the platform has it and the frame as
    // this class knows it (the toolkit's own record of the frame may lag
    // while a window manager frames the window, and the widget learns a
    // restored place after the size).
    QPoint inner = m_window.geometry().topLeft();
    if (const QWindow *w = Platform())
        inner = w->geometry().topLeft();
    const QMargins frame = Frame();
    return inner - QPoint(frame.left(), frame.top());
}

QRect WindowSizing::Outer() const
{
    return QRect(Place(), OuterSize());
}

QSize WindowSizing::OuterSize() const
{
    return m_window.size().grownBy(Frame());
}

void WindowSizing::MoveTo(QPoint place)
{
    // The inner rectangle placed: where it goes does not hang on the
    // toolkit's record of the frame.
    const QMargins frame = Frame();
    m_window.setGeometry(QRect(place + QPoint(frame.left(), frame.top()), m_window.size()));
}

int WindowSizing::Top() const
{
    return Place().y();
}

void WindowSizing::OnResize(const QResizeEvent &e, What now)
{
    // Sizes a maximised (also in one direction alone), full-screen or
    // minimised window takes are its state's, by the toolkit's record or
    // by the platform's report that came with the size (a window manager
    // may declare the state after it).
    if (!NormalState())
        return;
    // The restore brings back the size the window left its normal state
    // at, the growth included: still the program's (its height may be the
    // maximised one, where it grew to the work area's). Brought back at
    // another (a window manager may hold it to a least size set while it
    // was maximised, or place it anew, or cut a restore in steps short),
    // it is given the size from before. A window manager that keeps the
    // window's state restores the size itself, and may do so in steps
    // (fluxbox: one direction, then the other): a size at the old one in
    // one direction and across the work area in the other is such a step,
    // and the next one is awaited (a size given meanwhile would cross the
    // manager's own). A size the program gives the window meanwhile is
    // given where the window stands back at its size already (the toolkit
    // may have taken the manager's last step in before it reports the one
    // before): it is back.
    const bool own = m_growing || m_resizing;
    if (m_backAwaited && !own) {
        const QSize size = e.size(), old = m_normal.size;
        if (size == old) {
            Back();
            return;
        }
        if (m_stateKept && Spans(size) && (size.width() == old.width() || size.height() == old.height()))
            return;
        Back();
        Resize(old.width(), old.height());
        return;
    }
    if (m_backAwaited)
        Back();
    if (own || !Spans(e.size()))
        m_beforeSteps.reset();
    else
        HoldBeforeSteps();
    m_normal = Normal{e.size(), Frame()};
    const int height = e.size().height();
    if (!e.oldSize().isValid() || height == e.oldSize().height())
        return;
    // The program's own resize, reported as it is made.
    if (own)
        return;
    if (e.spontaneous() && m_configured) {
        // The platform's report of a request it has answered (late: the
        // window stood at a later one meanwhile): the program's.
        if (const auto answered = std::find(m_answeredHeights.begin(), m_answeredHeights.end(), height);
            answered != m_answeredHeights.end()) {
            m_answeredHeights.erase(m_answeredHeights.begin(), answered + 1);
            return;
        }
    } else if (e.spontaneous()) {
        // From the platform: a height the program asked for is the window
        // manager's late answer to that request (the latest one for that
        // height: answers to earlier ones may have come without a resize,
        // the window already at them), and the requests before it are
        // answered too. Until the last one is answered the window stands at
        // a height on its way: the layout pass this resize runs must not
        // grow it from there.
        if (const auto asked = std::find(m_askedHeights.rbegin(), m_askedHeights.rend(), height);
            asked != m_askedHeights.rend()) {
            m_askedHeights.erase(m_askedHeights.begin(), asked.base());
            m_answerDue = !m_askedHeights.empty();
            return;
        }
    } else if (!m_askedHeights.empty() && height == m_askedHeights.back()) {
        return;
    }
    // Not yet placed for the frame a window manager declares: the manager
    // framing the window fits it to the screen (icewm a window taller than
    // the work area with its frame); the user has not had it yet. The
    // opening places it once the frame is known.
    if (m_opening && DeclaredFrame::ManagerDeclares())
        return;
    m_askedHeights.clear();
    m_answeredHeights.clear();
    m_answerDue = false;
    m_opening.reset();
    m_openingMeasured.reset();
    // The user's: it stays while the window shows what it shows now, and a
    // growth is forgotten (the window is not given its old height back, nor
    // saved at it).
    m_growth.reset();
    m_heightHeld = now;
}

void WindowSizing::OnConfigured(int height, bool normal)
{
    const std::optional<Configured> last = std::exchange(m_configured, Configured{height, normal});
    if (!normal) {
        // A size of another state (the toolkit may not know the state yet).
        LeftNormal();
        return;
    }
    // An answer to a request: it and the requests before it are done with,
    // however it was answered (where the window stood at that height
    // already, no resize reports it); the resize that reports it, if any,
    // is the program's. Requests left after it: the window is on its way.
    if (const auto asked = std::find(m_askedHeights.begin(), m_askedHeights.end(), height);
        asked != m_askedHeights.end()) {
        m_askedHeights.erase(m_askedHeights.begin(), asked + 1);
        Record(m_answeredHeights, height, kAskedHeightsKept);
        const bool wasDue = std::exchange(m_answerDue, !m_askedHeights.empty());
        // The last answer in, where the window stood (no resize to lay it
        // out): a growth refused on the way is made now, by a layout pass
        // at the height it stands at.
        if (wasDue && !m_answerDue && height == m_window.height())
            LayOutAgainLater();
        return;
    }
    // The manager holding the window to the least size the program has just
    // set, at the height it knew before it answers the request that grows
    // the window past it (openbox, at times): the program's, on its way.
    if (!m_askedHeights.empty() && height == m_window.minimumHeight() && height < m_askedHeights.back()) {
        Record(m_answeredHeights, height, kAskedHeightsKept);
        m_answerDue = true;
        return;
    }
    if (last && last->height == height)
        return; // moved, or the same told again
    // A height nobody asked for (the user's, as the resize that follows
    // tells): nothing asked before is awaited any longer.
    m_askedHeights.clear();
    m_answeredHeights.clear();
    m_answerDue = false;
}

void WindowSizing::LayOutAgainLater()
{
    QMetaObject::invokeMethod(
        &m_window,
        [this] {
            // A resize to the size it has: the window lays itself out, and
            // no height changes hands.
            QResizeEvent again(m_window.size(), m_window.size());
            QCoreApplication::sendEvent(&m_window, &again);
        },
        Qt::QueuedConnection);
}

bool WindowSizing::OnChange(const QEvent &e)
{
    if (e.type() != QEvent::WindowStateChange)
        return false;
    const Qt::WindowStates old = static_cast<const QWindowStateChangeEvent &>(e).oldState();
    const bool normal = !(m_window.windowState() & kNotSizable);
    // The toolkit has learnt the state from the platform, or asked it for
    // one: the platform's state as it keeps it now (a manager may leave a
    // state without a configure notice, as an iconified window comes back).
    if (m_configured)
        if (const QWindow *handle = Platform())
            m_configured->normal = DeclaredFrame::Normal(*handle).value_or(true);
    if (!(old & kNotSizable) && !normal)
        LeftNormal();
    const bool restored = (old & kNotSizable) && normal;
    // Back at its size already: no resize is to come. (Otherwise the size
    // and place the manager restores are its own: asked for now, the
    // window would be moved from where it was.)
    if (restored && m_backAwaited && NormalState() && m_window.size() == m_normal.size)
        Back();
    return restored;
}

bool WindowSizing::Spans(QSize inner) const
{
    const QRect area = WorkArea();
    if (!area.isValid())
        return false;
    const QSize outer = inner.grownBy(Frame());
    return outer.width() >= area.width() || outer.height() >= area.height();
}

void WindowSizing::HoldBeforeSteps()
{
    if (!m_beforeSteps)
        m_beforeSteps = BeforeSteps{m_normal, m_growth, m_heightHeld};
}

void WindowSizing::LeftNormal()
{
    if (std::exchange(m_backAwaited, true))
        return;
    // Sizes across the work area and frames taken since the last of the
    // user's sizes were the way into this state.
    if (const std::optional<BeforeSteps> before = std::exchange(m_beforeSteps, std::nullopt)) {
        m_normal = before->normal;
        m_growth = before->growth;
        m_heightHeld = before->heightHeld;
    }
    m_opening.reset();
    m_openingMeasured.reset();
    // (Left before it was ever sized: the size it has.)
    if (!m_normal.size.isValid())
        m_normal = Normal{m_window.size(), Frame()};
    // The sizes of the state are the platform's: no answer is awaited.
    m_askedHeights.clear();
    m_answeredHeights.clear();
    m_answerDue = false;
}

void WindowSizing::Back()
{
    m_backAwaited = false;
    // The least size held meanwhile (the pass the window lays out in may
    // grow it for what it shows, but sets no least size it already has).
    ApplyMinimum();
}

void WindowSizing::BeforeLayout(What now)
{
    if (m_growing)
        return;
    if (m_growth && m_growth->what != now)
        GiveBack();
    if (m_heightHeld && *m_heightHeld != now)
        m_heightHeld.reset();
}

std::optional<int> WindowSizing::Room() const
{
    if (!Sizable() || m_heightHeld)
        return 0;
    const QRect area = WorkArea();
    if (!area.isValid())
        return std::nullopt;
    return std::max(area.height() - Outer().height(), 0);
}

void WindowSizing::Grow(What now, int pixels, const std::function<int()> &layoutAgain)
{
    if (pixels <= 0 || m_growing || OnItsWay() || !Sizable())
        return;
    // (A window placed before its frame is known is placed again when it
    // is: the opening stays.)
    m_growing = true;
    if (!m_growth)
        m_growth = Growth{m_window.height(), 0, Top(), 0, now};
    for (int turn = 0; turn < 3 && pixels > 0; ++turn) {
        const int was = m_window.height();
        const QRect outer = Outer();
        const WindowArea::Grown g = WindowArea::Grow(outer, was, pixels, WorkArea());
        if (g.top != Top())
            MoveTo(QPoint(Place().x(), g.top));
        Resize(m_window.width(), g.height);
        m_growth->after = m_window.height();
        m_growth->topAfter = Top();
        if (m_window.height() == was)
            break;
        // The pixel the growth is rounded up by may give the taller window's
        // summary a row more and take it from the graph: it grows again.
        pixels = layoutAgain();
    }
    if (m_growth->after == m_growth->before)
        m_growth.reset();
    m_growing = false;
}

bool WindowSizing::OnItsWay() const
{
    if (m_answerDue)
        return true;
    // The platform has reported a height the window has not been told of
    // yet (its resize is still to come): what the window stands at now is
    // a height on its way.
    const QWindow *handle = Platform();
    return m_configured && handle && handle->geometry().height() != m_window.height();
}

void WindowSizing::GiveBack()
{
    // Restored, the window still has the grown height: the pass the
    // restore runs gives it back (or the restore itself, where the size
    // does not change).
    if (!Sizable())
        return;
    // Forgotten first: the pass the resize runs may grow the window anew.
    const std::optional<Growth> grown = std::exchange(m_growth, std::nullopt);
    // The least height asked for what the window showed goes with it (the
    // pass the resize runs sets the one of what it shows now), also where
    // it went while the window was out of its normal state and the window
    // is back at its size before the manager has reported it (the minimum
    // held meanwhile would keep the window from its height before).
    m_leastHeight = 0;
    ApplyMinimum();
    if (grown && m_window.height() == grown->after) {
        // Moved up for the growth and not moved since: back where it was.
        if (Top() == grown->topAfter)
            MoveTo(QPoint(Place().x(), grown->topBefore));
        Resize(m_window.width(), grown->before);
    }
}

void WindowSizing::SetLeastHeight(int height)
{
    if (height == m_leastHeight || m_growing)
        return;
    m_leastHeight = height;
    ApplyMinimum();
}

void WindowSizing::ApplyMinimum()
{
    // Out of its normal state the window keeps the minimum it had there
    // until it is back at its size there: a window manager may take a
    // change of it meanwhile for a new size of the normal state (icewm
    // restores at the maximised size then), or apply it to a restore it
    // makes in steps (fluxbox). The least size stays the normal state's,
    // with the frame the window had there (a maximised window's may be
    // thinner).
    if (!Sizable())
        return;
    // The least outer size less the frame, and the least height of what the
    // window shows, no more than the work area holds with the frame the
    // window has now (a window manager's comes after the window shows): a
    // minimum that grows the window is the program's size.
    const QMargins frame = Frame();
    m_minimumFrame = frame;
    // A window given no least size keeps the minimum it sets itself.
    if (!m_leastOuter.isValid())
        return;
    int shown = m_leastHeight;
    if (const QRect area = WorkArea(); shown > 0 && area.isValid())
        shown = std::min(shown, area.height() - frame.top() - frame.bottom());
    const int least = std::max({m_leastOuter.height() - frame.top() - frame.bottom(), shown, 0});
    const bool grows = least > m_window.height();
    if (grows)
        AskedHeight(least);
    const bool resizing = std::exchange(m_resizing, m_resizing || grows);
    m_window.setMinimumSize(std::max(m_leastOuter.width() - frame.left() - frame.right(), 0), least);
    m_resizing = resizing;
}

QSize WindowSizing::SavedOuterSize() const
{
    if (m_opening && !m_window.isVisible()) {
        // Never shown: the size it was to open at.
        const QMargins frame = Frame();
        const QSize asked = *m_opening ? **m_opening : m_window.size().grownBy(frame);
        return WindowArea::CentredInner(asked, m_leastOuter, frame, WorkArea()).marginsAdded(frame).size();
    }
    // Out of its normal state (or not yet back at its size), the size it
    // had there: the toolkit's record of it may be the other state's,
    // where the manager declared that state after its sizes.
    const bool normal = Sizable();
    QSize inner = m_window.size();
    if (!normal && m_normal.size.isValid())
        inner = m_normal.size;
    int height = inner.height();
    if (m_growth && height == m_growth->after)
        height = m_growth->before;
    const QMargins frame = normal ? Frame() : m_normal.frame;
    return {inner.width() + frame.left() + frame.right(), height + frame.top() + frame.bottom()};
}
