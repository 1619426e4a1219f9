// A picture above every window on a Wayland compositor that offers the layer
// shell (sway and the wlroots family, KDE Plasma): an overlay layer surface
// anchored to the bottom-right corner, with no keyboard interactivity and no
// input region, so it never takes the focus, never tiles and never catches a
// click. It talks to the compositor over a connection of its own.
#pragma once

#include <QImage>
#include <memory>

class QSocketNotifier;

class CLayerOverlay {
public:
    // Null outside a Wayland session, or when the compositor has no layer shell.
    static std::unique_ptr<CLayerOverlay> Create();
    ~CLayerOverlay();
    CLayerOverlay(const CLayerOverlay&) = delete;
    CLayerOverlay& operator=(const CLayerOverlay&) = delete;

    // Shows `image` (its alpha kept) in the corner, replacing what was shown.
    // False when the compositor refused it.
    bool Show(const QImage& image);
    // How far from the screen's right and bottom edges the picture stays: a
    // panel the compositor does not keep free for layer surfaces (KDE
    // Plasma's) stays visible. Taken at the next Show.
    void SetEdgeMargins(int nRight, int nBottom);
    void Hide();

    struct Wayland; // the connection and the surface

private:
    CLayerOverlay();
    void Dispatch();

    std::unique_ptr<Wayland> m_pWayland;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
