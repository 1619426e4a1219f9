#include "toolkit/desktop/LayerOverlay.h"

#include <algorithm>

#include <QGuiApplication>
#include <QSocketNotifier>

#ifdef TAVRIN_LAYER_SHELL

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

struct CLayerOverlay::Wayland {
    wl_display* pDisplay = nullptr;
    wl_registry* pRegistry = nullptr;
    wl_compositor* pCompositor = nullptr;
    wl_shm* pShm = nullptr;
    zwlr_layer_shell_v1* pLayerShell = nullptr;
    wl_surface* pSurface = nullptr;
    zwlr_layer_surface_v1* pLayerSurface = nullptr;
    wl_buffer* pBuffer = nullptr;
    void* pPixels = nullptr;
    size_t nBytes = 0;
    bool bConfigured = false;
    bool bClosed = false;
    int nRightMargin = 0;
    int nBottomMargin = 0;
    bool bMarginsChanged = false;

    void DropBuffer() {
        if (pBuffer != nullptr) wl_buffer_destroy(pBuffer);
        if (pPixels != nullptr) munmap(pPixels, nBytes);
        pBuffer = nullptr;
        pPixels = nullptr;
        nBytes = 0;
    }
    void DropSurface() {
        if (pLayerSurface != nullptr) zwlr_layer_surface_v1_destroy(pLayerSurface);
        if (pSurface != nullptr) wl_surface_destroy(pSurface);
        pLayerSurface = nullptr;
        pSurface = nullptr;
        bConfigured = false;
        bClosed = false;
        DropBuffer();
    }
    ~Wayland() {
        if (pDisplay == nullptr) return;
        DropSurface();
        if (pLayerShell != nullptr) zwlr_layer_shell_v1_destroy(pLayerShell);
        if (pShm != nullptr) wl_shm_destroy(pShm);
        if (pCompositor != nullptr) wl_compositor_destroy(pCompositor);
        if (pRegistry != nullptr) wl_registry_destroy(pRegistry);
        wl_display_flush(pDisplay);
        wl_display_disconnect(pDisplay);
    }
};

namespace {

void OnGlobal(void* pData, wl_registry* pRegistry, uint32_t nName, const char* pInterface, uint32_t) {
    auto& w = *static_cast<CLayerOverlay::Wayland*>(pData);
    if (std::strcmp(pInterface, wl_compositor_interface.name) == 0)
        w.pCompositor = static_cast<wl_compositor*>(wl_registry_bind(pRegistry, nName, &wl_compositor_interface, 1));
    else if (std::strcmp(pInterface, wl_shm_interface.name) == 0)
        w.pShm = static_cast<wl_shm*>(wl_registry_bind(pRegistry, nName, &wl_shm_interface, 1));
    else if (std::strcmp(pInterface, zwlr_layer_shell_v1_interface.name) == 0)
        w.pLayerShell =
            static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(pRegistry, nName, &zwlr_layer_shell_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

void OnConfigure(void* pData, zwlr_layer_surface_v1* pLayerSurface, uint32_t nSerial, uint32_t, uint32_t) {
    zwlr_layer_surface_v1_ack_configure(pLayerSurface, nSerial);
    static_cast<CLayerOverlay::Wayland*>(pData)->bConfigured = true;
}

void OnClosed(void* pData, zwlr_layer_surface_v1*) {
    static_cast<CLayerOverlay::Wayland*>(pData)->bClosed = true;
}

const zwlr_layer_surface_v1_listener LayerSurfaceListener = {OnConfigure, OnClosed};

} // namespace

CLayerOverlay::CLayerOverlay() : m_pWayland(std::make_unique<Wayland>()) {}

CLayerOverlay::~CLayerOverlay() = default;

std::unique_ptr<CLayerOverlay> CLayerOverlay::Create() {
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return nullptr;
    std::unique_ptr<CLayerOverlay> pOverlay(new CLayerOverlay());
    Wayland& w = *pOverlay->m_pWayland;
    w.pDisplay = wl_display_connect(nullptr);
    if (w.pDisplay == nullptr) return nullptr;
    w.pRegistry = wl_display_get_registry(w.pDisplay);
    wl_registry_add_listener(w.pRegistry, &RegistryListener, &w);
    if (wl_display_roundtrip(w.pDisplay) < 0 || w.pCompositor == nullptr || w.pShm == nullptr ||
        w.pLayerShell == nullptr)
        return nullptr;
    // Releases and configure events are read as they come.
    pOverlay->m_pNotifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(w.pDisplay), QSocketNotifier::Read);
    QObject::connect(pOverlay->m_pNotifier.get(), &QSocketNotifier::activated,
                     [p = pOverlay.get()] { p->Dispatch(); });
    return pOverlay;
}

void CLayerOverlay::SetEdgeMargins(int nRight, int nBottom) {
    Wayland& w = *m_pWayland;
    nRight = std::max(0, nRight);
    nBottom = std::max(0, nBottom);
    if (nRight == w.nRightMargin && nBottom == w.nBottomMargin) return;
    w.nRightMargin = nRight;
    w.nBottomMargin = nBottom;
    w.bMarginsChanged = true;
}

void CLayerOverlay::Dispatch() {
    Wayland& w = *m_pWayland;
    if (wl_display_dispatch(w.pDisplay) < 0) m_pNotifier->setEnabled(false); // the compositor went
}

bool CLayerOverlay::Show(const QImage& image) {
    Wayland& w = *m_pWayland;
    if (image.isNull()) return false;
    const auto nWidth = static_cast<uint32_t>(image.width());
    const auto nHeight = static_cast<uint32_t>(image.height());
    if (w.pSurface == nullptr || w.bClosed) {
        w.DropSurface();
        w.pSurface = wl_compositor_create_surface(w.pCompositor);
        w.pLayerSurface = zwlr_layer_shell_v1_get_layer_surface(w.pLayerShell, w.pSurface, nullptr,
                                                                ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tavrin-osd");
        zwlr_layer_surface_v1_add_listener(w.pLayerSurface, &LayerSurfaceListener, &w);
        zwlr_layer_surface_v1_set_size(w.pLayerSurface, nWidth, nHeight);
        zwlr_layer_surface_v1_set_anchor(w.pLayerSurface, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                              ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_margin(w.pLayerSurface, 0, w.nRightMargin, w.nBottomMargin, 0);
        w.bMarginsChanged = false;
        zwlr_layer_surface_v1_set_keyboard_interactivity(w.pLayerSurface, 0);
        wl_region* pEmpty = wl_compositor_create_region(w.pCompositor); // clicks go through
        wl_surface_set_input_region(w.pSurface, pEmpty);
        wl_region_destroy(pEmpty);
        wl_surface_commit(w.pSurface);
        if (wl_display_roundtrip(w.pDisplay) < 0 || !w.bConfigured) return false;
    }
    if (w.bMarginsChanged) { // applied with the new picture's commit
        zwlr_layer_surface_v1_set_margin(w.pLayerSurface, 0, w.nRightMargin, w.nBottomMargin, 0);
        w.bMarginsChanged = false;
    }
    // The picture in shared memory, premultiplied ARGB as the compositor takes it.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto nStride = static_cast<uint32_t>(pixels.bytesPerLine());
    const size_t nBytes = static_cast<size_t>(nStride) * nHeight;
    const int fd = memfd_create("tavrin-osd", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* pMemory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(nBytes)) == 0)
        pMemory = mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pMemory == MAP_FAILED) {
        close(fd);
        return false;
    }
    std::memcpy(pMemory, pixels.constBits(), nBytes);
    wl_shm_pool* pPool = wl_shm_create_pool(w.pShm, fd, static_cast<int32_t>(nBytes));
    wl_buffer* pBuffer = wl_shm_pool_create_buffer(pPool, 0, static_cast<int32_t>(nWidth), static_cast<int32_t>(nHeight),
                                                   static_cast<int32_t>(nStride), WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pPool);
    close(fd);
    wl_surface_attach(w.pSurface, pBuffer, 0, 0);
    wl_surface_damage(w.pSurface, 0, 0, static_cast<int32_t>(nWidth), static_cast<int32_t>(nHeight));
    wl_surface_commit(w.pSurface);
    w.DropBuffer(); // the compositor has the new one
    w.pBuffer = pBuffer;
    w.pPixels = pMemory;
    w.nBytes = nBytes;
    return wl_display_flush(w.pDisplay) >= 0;
}

void CLayerOverlay::Hide() {
    m_pWayland->DropSurface();
    wl_display_flush(m_pWayland->pDisplay);
}

#else // built without wayland-client: no overlay anywhere

struct CLayerOverlay::Wayland {};
void CLayerOverlay::SetEdgeMargins(int, int) {}
CLayerOverlay::CLayerOverlay() = default;
CLayerOverlay::~CLayerOverlay() = default;
std::unique_ptr<CLayerOverlay> CLayerOverlay::Create() {
    return nullptr;
}
void CLayerOverlay::Dispatch() {}
bool CLayerOverlay::Show(const QImage&) {
    return false;
}
void CLayerOverlay::Hide() {}

#endif
