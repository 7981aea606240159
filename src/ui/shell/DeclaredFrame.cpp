#include "ui/shell/DeclaredFrame.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

xcb_connection_t *xConnection()
{
    const auto *app = qGuiApp;
    const auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct FreeXReply {
    void operator()(void *p) const { std::free(p); }
};
template <class T>
using XReply = std::unique_ptr<T, FreeXReply>;

xcb_atom_t internedAtom(xcb_connection_t *c, const char *name)
{
    const XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _NET_FRAME_EXTENTS, interned once.
xcb_atom_t extentsAtom(xcb_connection_t *c)
{
    static const xcb_atom_t extents = internedAtom(c, "_NET_FRAME_EXTENTS");
    return extents;
}

// The names the manager running now declares itself and what it keeps by,
// interned once.
struct ManagerAtoms {
    xcb_atom_t check = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t workArea = XCB_ATOM_NONE;
};
const ManagerAtoms &managerAtoms(xcb_connection_t *c)
{
    static const ManagerAtoms atoms{internedAtom(c, "_NET_SUPPORTING_WM_CHECK"),
                                    internedAtom(c, "_NET_SUPPORTED"), internedAtom(c, "_NET_WORKAREA")};
    return atoms;
}

// The window `window`'s _NET_SUPPORTING_WM_CHECK names; none where it
// names none, or is gone itself (its error answered here, not left for
// the toolkit to report).
xcb_window_t checkNamedBy(xcb_connection_t *c, xcb_window_t window, xcb_atom_t check)
{
    xcb_generic_error_t *error = nullptr;
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), &error));
    std::free(error);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

// Whether a window manager runs now that declares itself: the window the
// root names as the manager's lives and names itself in turn. A manager
// that has ended leaves what it declared on the root (icewm stopped leaves
// its check, its work area and what it supports), and a manager started
// after it (twm) declares nothing over it: none of that is the word of
// the manager running now.
bool managerLives(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_atom_t check = managerAtoms(c).check;
    if (check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t named = checkNamedBy(c, root, check);
    return named != XCB_WINDOW_NONE && checkNamedBy(c, named, check) == named;
}

// Whether the window manager running now lists `atom` among what it
// supports (_NET_SUPPORTED on the screen's root), read as it is now.
bool managerSupports(xcb_connection_t *c, xcb_atom_t atom)
{
    if (!c || atom == XCB_ATOM_NONE)
        return false;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t supported = managerAtoms(c).supported;
    if (!screen || supported == XCB_ATOM_NONE || !managerLives(c, screen->root))
        return false;
    const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, atom) != atoms + count;
}

// _NET_WM_STATE and the states in it that are not the normal one, interned
// once.
struct StateAtoms {
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t notNormal[4] = {};
};
const StateAtoms &stateAtoms(xcb_connection_t *c)
{
    static const StateAtoms atoms = [c] {
        StateAtoms a;
        a.state = internedAtom(c, "_NET_WM_STATE");
        const char *names[] = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                               "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"};
        for (std::size_t i = 0; i < std::size(names); ++i)
            a.notNormal[i] = internedAtom(c, names[i]);
        return a;
    }();
    return atoms;
}

} // namespace

namespace DeclaredFrame {

bool ManagerDeclares()
{
    xcb_connection_t *c = xConnection();
    return c && managerSupports(c, extentsAtom(c));
}

QRect WorkArea(const QScreen &screen)
{
    // The toolkit takes the root's work area whoever left it there.
    xcb_connection_t *c = xConnection();
    if (!c || managerSupports(c, managerAtoms(c).workArea))
        return screen.availableGeometry();
    return screen.geometry();
}

std::optional<bool> Normal(const QWindow &window)
{
    xcb_connection_t *c = xConnection();
    if (!window.handle() || !c)
        return std::nullopt;
    const StateAtoms &a = stateAtoms(c);
    if (!managerSupports(c, a.state))
        return std::nullopt;
    const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window.winId()), a.state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply || reply->format != 32)
        return true; // none set: the normal state
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (std::find(std::begin(a.notNormal), std::end(a.notNormal), atoms[i]) != std::end(a.notNormal))
            return false;
    return true;
}

std::optional<QMargins> Read(const QWindow &window)
{
    xcb_connection_t *c = xConnection();
    // (What an ended manager declared on the window is not the frame it
    // stands in now.)
    if (!window.handle() || !c || !ManagerDeclares())
        return std::nullopt;
    const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window.winId()), extentsAtom(c), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    // Left, right, top, bottom, in the screen's pixels.
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const qreal ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1.0;
    const auto logical = [ratio](uint32_t px) { return qRound(qreal(px) / ratio); };
    return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
}

bool IsStateChange(const QByteArray &eventType, const void *message, const QWindow &window)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(message);
    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *p = static_cast<const xcb_property_notify_event_t *>(message);
    xcb_connection_t *c = xConnection();
    return c && window.handle() && p->window == xcb_window_t(window.winId()) &&
           p->atom == stateAtoms(c).state;
}

bool IsChange(const QByteArray &eventType, const void *message, const QWindow &window)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(message);
    if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *p = static_cast<const xcb_property_notify_event_t *>(message);
    xcb_connection_t *c = xConnection();
    return c && window.handle() && p->window == xcb_window_t(window.winId()) && p->atom == extentsAtom(c);
}

std::optional<QMargins> Measured(const QWindow &window)
{
    xcb_connection_t *c = xConnection();
    if (!window.handle() || !c)
        return std::nullopt;
    const auto own = xcb_window_t(window.winId());
    // Up from the window to the topmost window under the root.
    xcb_window_t top = own;
    for (int depth = 0; depth < 16; ++depth) {
        const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    if (top == own)
        return QMargins(); // not framed (yet)
    const XReply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, own, top, 0, 0), nullptr));
    const XReply<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    const XReply<xcb_get_geometry_reply_t> inner(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, own), nullptr));
    if (!at || !outer || !inner)
        return std::nullopt;
    // The frame window's own border belongs to the frame.
    const int border = outer->border_width;
    const int left = at->dst_x + border, above = at->dst_y + border;
    const int right = outer->width + border - inner->width - at->dst_x;
    const int bottom = outer->height + border - inner->height - at->dst_y;
    const qreal ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1.0;
    const auto logical = [ratio](int px) { return qRound(qreal(px) / ratio); };
    return QMargins(logical(left), logical(above), logical(right), logical(bottom));
}

bool IsReparent(const QByteArray &eventType, const void *message, const QWindow &window)
{
    if (eventType != "xcb_generic_event_t" || !window.handle())
        return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(message);
    if ((e->response_type & 0x7f) != XCB_REPARENT_NOTIFY)
        return false;
    return static_cast<const xcb_reparent_notify_event_t *>(message)->window == xcb_window_t(window.winId());
}

std::optional<int> ConfiguredHeight(const QByteArray &eventType, const void *message, const QWindow &window)
{
    if (eventType != "xcb_generic_event_t" || !window.handle())
        return std::nullopt;
    const auto *e = static_cast<const xcb_generic_event_t *>(message);
    if ((e->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY)
        return std::nullopt;
    const auto *n = static_cast<const xcb_configure_notify_event_t *>(message);
    if (n->window != xcb_window_t(window.winId()) || n->event != xcb_window_t(window.winId()))
        return std::nullopt;
    const qreal ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1.0;
    return qRound(qreal(n->height) / ratio);
}

} // namespace DeclaredFrame
