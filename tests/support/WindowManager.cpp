#include "support/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Runs the events until the manager's answer sets answered, bounded for a
// manager that has gone; a busy machine answers in milliseconds to a few
// seconds.
void awaitManager(const bool &answered)
{
    QDeadlineTimer deadline(60000);
    while (!answered && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!answered)
            QThread::usleep(500);
    }
}

xcb_connection_t *managedConnection()
{
    if (const auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection();
    return nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Sees the manager's answer: the frame extents it sets on the test's own
// window.
class ManagerAnswer : public QAbstractNativeEventFilter {
public:
    ManagerAnswer(xcb_window_t window, xcb_atom_t property) : m_window(window), m_property(property) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *p = static_cast<const xcb_property_notify_event_t *>(message);
        if (p->window != m_window || p->atom != m_property)
            return false;
        answered = true;
        return true;
    }
    bool answered = false;

private:
    xcb_window_t m_window;
    xcb_atom_t m_property;
};

// Counts what a window does that may make it ask the manager for more.
class WindowChanges : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            if (o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
                ++count;
            break;
        default:
            break;
        }
        return false;
    }
    int count = 0;
};

// Asks the manager for the frame of a window of the test's own, unmapped,
// and waits for its answer: the manager handles the requests of a client in
// their order, so by then it has handled every request the windows made
// before, and its own requests and events for them have come in ahead of
// the answer.
bool roundTrip(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    ManagerAnswer answer(window, extents);
    qApp->installNativeEventFilter(&answer);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = request;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&ask));
    xcb_flush(c);
    awaitManager(answer.answered);
    qApp->removeNativeEventFilter(&answer);
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return answer.answered;
}

// Sees the manager map a window of the test's own.
class MappedByManager : public QAbstractNativeEventFilter {
public:
    explicit MappedByManager(xcb_window_t window) : m_window(window) {}
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        if (static_cast<const xcb_map_notify_event_t *>(message)->window != m_window)
            return false;
        answered = true;
        return true;
    }
    bool answered = false;

private:
    xcb_window_t m_window;
};

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names, or none (also
// where `window` is gone).
xcb_window_t checkWindowOf(xcb_connection_t *c, xcb_window_t window)
{
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), &error);
    std::free(error);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        named = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return named;
}

// Whether the manager running now declares what it supports (_NET_SUPPORTED
// on the root, where the window the root names as the manager's lives and
// names itself): one that does answers a request for the frame extents; one
// that does not (twm, also where a manager before it left its declarations
// on the root) is asked to map a window instead.
bool managerDeclares(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t supported = internAtom(c, "_NET_SUPPORTED");
    if (!screen || supported == XCB_ATOM_NONE)
        return false;
    const xcb_window_t manager = checkWindowOf(c, screen->root);
    if (manager == XCB_WINDOW_NONE || checkWindowOf(c, manager) != manager)
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 1), nullptr);
    const bool declares = reply && reply->type != XCB_ATOM_NONE;
    std::free(reply);
    return declares;
}

// Whether the manager answers a request for the frame extents of a window
// it does not manage yet: fluxbox lists the request among what it
// supports, but answers it only for windows it manages.
bool answersUnmapped(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t name = internAtom(c, "_NET_WM_NAME");
    xcb_get_property_reply_t *owner = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    QByteArray manager;
    if (owner && xcb_get_property_value_length(owner) == 4) {
        const xcb_window_t w = *static_cast<const xcb_window_t *>(xcb_get_property_value(owner));
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        if (reply)
            manager = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
        std::free(reply);
    }
    std::free(owner);
    return manager != "Fluxbox";
}

// Asks the manager to map a small window of the test's own (where it
// declares nothing, or answers no request for the frame extents of a window
// it does not manage) and waits for it mapped: it handles the requests of
// its clients in their order (the map request comes to it as the windows'
// requests did). The window takes no input: the test's windows keep the
// focus.
bool roundTripByMap(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0}; // InputHint: no input
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    MappedByManager mapped(window);
    qApp->installNativeEventFilter(&mapped);
    xcb_map_window(c, window);
    xcb_flush(c);
    awaitManager(mapped.answered);
    qApp->removeNativeEventFilter(&mapped);
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return mapped.answered;
}

// Whether the manager lists `name` among what it supports.
bool managerSupports(xcb_connection_t *c, const char *name)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t supported = internAtom(c, "_NET_SUPPORTED");
    const xcb_atom_t wanted = internAtom(c, name);
    if (!screen || supported == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    std::free(reply);
    return found;
}

} // namespace

namespace windowmanager {

bool askState(const QWidget &window, bool add, bool vertically, bool horizontally)
{
    xcb_connection_t *c = managedConnection();
    if (!c || !window.windowHandle() || !managerDeclares(c) ||
        !managerSupports(c, "_NET_WM_STATE_MAXIMIZED_VERT"))
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = xcb_window_t(window.windowHandle()->winId());
    ask.type = internAtom(c, "_NET_WM_STATE");
    ask.data.data32[0] = add ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    const xcb_atom_t vertical = internAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = internAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    ask.data.data32[1] = vertically ? vertical : horizontal;
    ask.data.data32[2] = vertically && horizontally ? horizontal : xcb_atom_t(XCB_ATOM_NONE);
    ask.data.data32[3] = 2; // from a pager (or the desktop's own tools)
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&ask));
    xcb_flush(c);
    return true;
}

std::optional<Qt::WindowStates> declaredState(const QWidget &window)
{
    xcb_connection_t *c = managedConnection();
    if (!c || !window.windowHandle() || !managerDeclares(c) || !managerSupports(c, "_NET_WM_STATE"))
        return std::nullopt;
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t vertical = internAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = internAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t hidden = internAtom(c, "_NET_WM_STATE_HIDDEN");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window.windowHandle()->winId()), state, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    bool up = false, across = false, iconic = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            up = up || atoms[i] == vertical;
            across = across || atoms[i] == horizontal;
            iconic = iconic || atoms[i] == hidden;
        }
    }
    std::free(reply);
    Qt::WindowStates states = Qt::WindowNoState;
    if (up && across)
        states |= Qt::WindowMaximized;
    if (iconic)
        states |= Qt::WindowMinimized;
    return states;
}

bool Present()
{
    return managedConnection() != nullptr;
}

QRect outer(const QWidget &window)
{
    xcb_connection_t *c = managedConnection();
    const QWindow *handle = window.windowHandle();
    if (!c || !handle || !handle->handle() || !window.isVisible())
        return window.frameGeometry();
    // Up from the window to the one the screen's root holds: the manager's
    // frame round it (or the window itself, unframed).
    xcb_window_t top = xcb_window_t(handle->winId());
    for (;;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            return window.frameGeometry();
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        top = parent;
    }
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr);
    if (!g)
        return window.frameGeometry();
    const QRect rect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    return rect;
}

void settle()
{
    QApplication::processEvents();
    xcb_connection_t *c = managedConnection();
    if (!c)
        return;
    WindowChanges changes;
    qApp->installEventFilter(&changes);
    const bool declares = managerDeclares(c) && answersUnmapped(c);
    for (int turn = 0; turn < 20; ++turn) {
        changes.count = 0;
        if (!(declares ? roundTrip(c) : roundTripByMap(c))) {
            ADD_FAILURE() << "the window manager did not answer";
            break;
        }
        QApplication::processEvents();
        if (changes.count == 0)
            break;
    }
    qApp->removeEventFilter(&changes);
}

} // namespace windowmanager
