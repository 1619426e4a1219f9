#include "toolkit/desktop/X11FocusWatcher.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

struct CX11FocusWatcher::Impl {
    xcb_connection_t* pConnection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t activeWindow = 0;
};

namespace {

xcb_atom_t Atom(xcb_connection_t* pConnection, const char* pName) {
    xcb_intern_atom_reply_t* pReply =
        xcb_intern_atom_reply(pConnection, xcb_intern_atom(pConnection, 0, static_cast<uint16_t>(std::strlen(pName)), pName), nullptr);
    const xcb_atom_t atom = pReply != nullptr ? pReply->atom : 0;
    std::free(pReply);
    return atom;
}

} // namespace

CX11FocusWatcher::CX11FocusWatcher(Sink sink) : CFocusWatcher(std::move(sink)), m_pImpl(std::make_unique<Impl>()) {}

CX11FocusWatcher::~CX11FocusWatcher() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::unique_ptr<CX11FocusWatcher> CX11FocusWatcher::Create(Sink sink) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    std::unique_ptr<CX11FocusWatcher> pWatcher(new CX11FocusWatcher(std::move(sink)));
    if (!pWatcher->Init()) return nullptr;
    QCoreApplication::instance()->installNativeEventFilter(pWatcher.get());
    pWatcher->ReadActiveWindow();
    return pWatcher;
}

bool CX11FocusWatcher::Init() {
    const auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (pX11 == nullptr || pX11->connection() == nullptr) return false;
    Impl& x = *m_pImpl;
    x.pConnection = pX11->connection();
    const xcb_screen_t* pScreen = xcb_setup_roots_iterator(xcb_get_setup(x.pConnection)).data;
    if (pScreen == nullptr) return false;
    x.root = pScreen->root;
    x.activeWindow = Atom(x.pConnection, "_NET_ACTIVE_WINDOW");
    if (x.activeWindow == 0) return false;
    // Property changes of the root window, added to what Qt selects there.
    xcb_get_window_attributes_reply_t* pAttributes =
        xcb_get_window_attributes_reply(x.pConnection, xcb_get_window_attributes(x.pConnection, x.root), nullptr);
    const uint32_t nMask = (pAttributes != nullptr ? pAttributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(pAttributes);
    xcb_change_window_attributes(x.pConnection, x.root, XCB_CW_EVENT_MASK, &nMask);
    xcb_flush(x.pConnection);
    return true;
}

bool CX11FocusWatcher::nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
    if ((pEvent->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* pProperty = static_cast<const xcb_property_notify_event_t*>(pMessage);
    if (pProperty->window == m_pImpl->root && pProperty->atom == m_pImpl->activeWindow) ReadActiveWindow();
    return false; // Qt sees every event as before
}

void CX11FocusWatcher::ReadActiveWindow() {
    const Impl& x = *m_pImpl;
    QString strInstance;
    QString strClass;
    xcb_get_property_reply_t* pActive = xcb_get_property_reply(
        x.pConnection, xcb_get_property(x.pConnection, 0, x.root, x.activeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t window = 0;
    if (pActive != nullptr && xcb_get_property_value_length(pActive) >= 4)
        std::memcpy(&window, xcb_get_property_value(pActive), sizeof(window));
    std::free(pActive);
    bool bOurs = false;
    for (const QWindow* pWindow : QGuiApplication::allWindows())
        bOurs = bOurs || (pWindow->handle() != nullptr && static_cast<xcb_window_t>(pWindow->winId()) == window);
    if (window != 0) {
        // WM_CLASS: the instance and the class, each ending in a zero byte.
        xcb_get_property_reply_t* pClass = xcb_get_property_reply(
            x.pConnection,
            xcb_get_property(x.pConnection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
        if (pClass != nullptr) {
            const char* p = static_cast<const char*>(xcb_get_property_value(pClass));
            const int nLength = xcb_get_property_value_length(pClass);
            const QList<QByteArray> parts = QByteArray(p, nLength).split('\0');
            if (!parts.empty()) strInstance = QString::fromUtf8(parts[0]);
            if (parts.size() > 1) strClass = QString::fromUtf8(parts[1]);
        }
        std::free(pClass);
    }
    ReportWindow(strInstance, strClass, bOurs);
}
