#include "toolkit/desktop/WlrFocusWatcher.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#ifdef TAVRIN_FOREIGN_TOPLEVEL

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <cstring>
#include <list>
#include <wayland-client.h>

namespace {

struct Toplevel {
    CWlrFocusWatcher::Wayland* pOwner = nullptr;
    zwlr_foreign_toplevel_handle_v1* pHandle = nullptr;
    std::string strAppId;
    bool bActivated = false; // as of the last state event
};

} // namespace

struct CWlrFocusWatcher::Wayland {
    CWlrFocusWatcher* pWatcher = nullptr;
    wl_display* pDisplay = nullptr;
    wl_registry* pRegistry = nullptr;
    zwlr_foreign_toplevel_manager_v1* pManager = nullptr;
    std::list<Toplevel> toplevels; // stable addresses: each is a listener's data
    const Toplevel* pFocused = nullptr;

    ~Wayland() {
        if (pDisplay == nullptr) return;
        for (Toplevel& toplevel : toplevels) zwlr_foreign_toplevel_handle_v1_destroy(toplevel.pHandle);
        if (pManager != nullptr) zwlr_foreign_toplevel_manager_v1_stop(pManager);
        if (pRegistry != nullptr) wl_registry_destroy(pRegistry);
        wl_display_flush(pDisplay);
        wl_display_disconnect(pDisplay);
    }
};

namespace {

void OnTitle(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}

void OnAppId(void* pData, zwlr_foreign_toplevel_handle_v1*, const char* pAppId) {
    static_cast<Toplevel*>(pData)->strAppId = pAppId != nullptr ? pAppId : "";
}

void OnOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void OnState(void* pData, zwlr_foreign_toplevel_handle_v1*, wl_array* pStates) {
    bool bActivated = false;
    const auto* pState = static_cast<const uint32_t*>(pStates->data);
    for (size_t i = 0; i < pStates->size / sizeof(uint32_t); ++i)
        bActivated = bActivated || pState[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    static_cast<Toplevel*>(pData)->bActivated = bActivated;
}

void OnDone(void* pData, zwlr_foreign_toplevel_handle_v1*) {
    auto& toplevel = *static_cast<Toplevel*>(pData);
    CWlrFocusWatcher::Wayland& w = *toplevel.pOwner;
    const bool bWasFocused = w.pFocused == &toplevel;
    if (toplevel.bActivated) w.pFocused = &toplevel;
    else if (bWasFocused) w.pFocused = nullptr;
    w.pWatcher->OnToplevelDone(toplevel.strAppId, toplevel.bActivated, bWasFocused);
}

void OnClosed(void* pData, zwlr_foreign_toplevel_handle_v1* pHandle) {
    auto& toplevel = *static_cast<Toplevel*>(pData);
    CWlrFocusWatcher::Wayland& w = *toplevel.pOwner;
    const bool bWasFocused = w.pFocused == &toplevel;
    if (bWasFocused) w.pFocused = nullptr;
    zwlr_foreign_toplevel_handle_v1_destroy(pHandle);
    w.toplevels.remove_if([&](const Toplevel& other) { return &other == &toplevel; });
    if (bWasFocused) w.pWatcher->OnToplevelDone({}, false, true);
}

void OnParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener ToplevelListener = {OnTitle, OnAppId, OnOutput, OnOutput,
                                                                   OnState, OnDone,  OnClosed, OnParent};

void OnToplevel(void* pData, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* pHandle) {
    auto& w = *static_cast<CWlrFocusWatcher::Wayland*>(pData);
    Toplevel& toplevel = w.toplevels.emplace_back();
    toplevel.pOwner = &w;
    toplevel.pHandle = pHandle;
    zwlr_foreign_toplevel_handle_v1_add_listener(pHandle, &ToplevelListener, &toplevel);
}

void OnFinished(void* pData, zwlr_foreign_toplevel_manager_v1*) {
    // The compositor stopped telling; the manager is gone on its side.
    auto& w = *static_cast<CWlrFocusWatcher::Wayland*>(pData);
    zwlr_foreign_toplevel_manager_v1_destroy(w.pManager);
    w.pManager = nullptr;
}

const zwlr_foreign_toplevel_manager_v1_listener ManagerListener = {OnToplevel, OnFinished};

void OnGlobal(void* pData, wl_registry* pRegistry, uint32_t nName, const char* pInterface, uint32_t nVersion) {
    auto& w = *static_cast<CWlrFocusWatcher::Wayland*>(pData);
    if (std::strcmp(pInterface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0 || w.pManager != nullptr)
        return;
    w.pManager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
        pRegistry, nName, &zwlr_foreign_toplevel_manager_v1_interface, std::min<uint32_t>(nVersion, 3)));
    zwlr_foreign_toplevel_manager_v1_add_listener(w.pManager, &ManagerListener, &w);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

} // namespace

CWlrFocusWatcher::CWlrFocusWatcher(Sink sink) : CFocusWatcher(std::move(sink)), m_pWayland(std::make_unique<Wayland>()) {
    m_pWayland->pWatcher = this;
}

CWlrFocusWatcher::~CWlrFocusWatcher() = default;

std::unique_ptr<CWlrFocusWatcher> CWlrFocusWatcher::Create(Sink sink) {
    std::unique_ptr<CWlrFocusWatcher> pWatcher(new CWlrFocusWatcher(std::move(sink)));
    Wayland& w = *pWatcher->m_pWayland;
    w.pDisplay = wl_display_connect(nullptr);
    if (w.pDisplay == nullptr) return nullptr;
    w.pRegistry = wl_display_get_registry(w.pDisplay);
    wl_registry_add_listener(w.pRegistry, &RegistryListener, &w);
    // The first round trip binds the manager, the second brings the windows there are.
    if (wl_display_roundtrip(w.pDisplay) < 0 || w.pManager == nullptr || wl_display_roundtrip(w.pDisplay) < 0)
        return nullptr;
    pWatcher->m_pNotifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(w.pDisplay), QSocketNotifier::Read);
    QObject::connect(pWatcher->m_pNotifier.get(), &QSocketNotifier::activated,
                     [p = pWatcher.get()] { p->Dispatch(); });
    return pWatcher;
}

void CWlrFocusWatcher::Dispatch() {
    if (wl_display_dispatch(m_pWayland->pDisplay) < 0) {
        m_pNotifier->setEnabled(false); // the compositor went: nothing has the focus
        Report({});
    }
}

void CWlrFocusWatcher::OnToplevelDone(const std::string& strAppId, bool bActivated, bool bWasFocused) {
    if (bActivated) {
        ReportWindow(QString::fromStdString(strAppId), QString());
    } else if (bWasFocused) {
        Report({});
    }
}

#else // built without wayland-client: no watcher

struct CWlrFocusWatcher::Wayland {};

CWlrFocusWatcher::CWlrFocusWatcher(Sink sink) : CFocusWatcher(std::move(sink)) {}
CWlrFocusWatcher::~CWlrFocusWatcher() = default;
std::unique_ptr<CWlrFocusWatcher> CWlrFocusWatcher::Create(Sink) { return nullptr; }
void CWlrFocusWatcher::Dispatch() {}
void CWlrFocusWatcher::OnToplevelDone(const std::string&, bool, bool) {}

#endif
