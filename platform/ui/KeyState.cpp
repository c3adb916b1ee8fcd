#include "platform/ui/KeyState.h"
#include "platform/ui/KeyCodes.h"

#include <QGuiApplication>
#include <cstdlib>
#include <utility>

#include "platform/ui/Application.h"

#ifdef TAV_HAVE_XCB_XKB
#include <QtGui/qguiapplication_platform.h>
// xkb.h names fields "explicit", a word C++ keeps for itself.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#endif

namespace {

TKeyStateSource& source() {
    static TKeyStateSource current;
    return current;
}

constexpr short kDown = static_cast<short>(0x8000);

}  // namespace

#ifdef TAV_HAVE_XCB_XKB

// The XKB state request on the connection Qt draws on, which Qt's xcb platform has already
// enabled the XKB extension on.
struct TPendingCapsLock::Request {
    xcb_connection_t* connection = nullptr;
    xcb_xkb_get_state_cookie_t cookie{};
    bool taken = false;
};

namespace {

TPendingCapsLock::Request*& pending() {
    static TPendingCapsLock::Request* current = nullptr;
    return current;
}

// The server answers XKB's requests only once the client has said which version it speaks. Qt's
// platform says so at its start; said once more here, unanswered, so that this never depends on it.
void enableXkb(xcb_connection_t* connection) {
    static xcb_connection_t* enabled = nullptr;
    if (enabled == connection) return;
    const auto cookie = xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION);
    xcb_discard_reply(connection, cookie.sequence);
    enabled = connection;
}

std::unique_ptr<TPendingCapsLock::Request> sendCapsLockRequest() {
    Application().qt();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    // A request of an extension the server lacks would end the connection.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present) return nullptr;
    enableXkb(connection);
    auto request = std::make_unique<TPendingCapsLock::Request>();
    request->connection = connection;
    request->cookie = xcb_xkb_get_state(connection, XCB_XKB_ID_USE_CORE_KBD);
    xcb_flush(connection);
    return request;
}

bool lockedIn(TPendingCapsLock::Request& request) {
    request.taken = true;
    xcb_generic_error_t* error = nullptr;
    xcb_xkb_get_state_reply_t* reply = xcb_xkb_get_state_reply(request.connection, request.cookie, &error);
    std::free(error);
    if (!reply) return false;
    const bool locked = (reply->lockedMods & XCB_MOD_MASK_LOCK) != 0;
    std::free(reply);
    return locked;
}

// Caps Lock as the X server locks it, on the display Qt draws on: the pending answer if one is
// waiting, else one asked for now.
bool capsLockLocked() {
    if (TPendingCapsLock::Request* waiting = pending(); waiting && !waiting->taken) return lockedIn(*waiting);
    const std::unique_ptr<TPendingCapsLock::Request> request = sendCapsLockRequest();
    return request && lockedIn(*request);
}

}  // namespace

TPendingCapsLock::TPendingCapsLock() {
    if (source() || pending()) return;
    m_request = sendCapsLockRequest();
    pending() = m_request.get();
}

TPendingCapsLock::~TPendingCapsLock() {
    if (!m_request) return;
    pending() = nullptr;
    if (!m_request->taken) xcb_discard_reply(m_request->connection, m_request->cookie.sequence);
}

#else

struct TPendingCapsLock::Request {};

namespace {

bool capsLockLocked() { return false; }

}  // namespace

TPendingCapsLock::TPendingCapsLock() = default;
TPendingCapsLock::~TPendingCapsLock() = default;

#endif

void SetKeyStateSource(TKeyStateSource newSource) { source() = std::move(newSource); }

short GetKeyState(int virtualKey) {
    if (source()) return source()(virtualKey);
    if (virtualKey == VK_CAPITAL) return capsLockLocked() ? 1 : 0;
    Application().qt();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
        case VK_SHIFT:
            return modifiers.testFlag(Qt::ShiftModifier) ? kDown : 0;
        case VK_CONTROL:
            return modifiers.testFlag(Qt::ControlModifier) ? kDown : 0;
        case VK_MENU:
            return modifiers.testFlag(Qt::AltModifier) ? kDown : 0;
        default:
            return 0;
    }
}
