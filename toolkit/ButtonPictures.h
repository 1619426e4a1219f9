// The pictures of a button: one file per state (normal, hover, pressed or
// checked) or one strip holding the three states side by side. Every load
// sets the size used as the source of every state.
#pragma once

#include "toolkit/SkinImage.h"

#include <array>

struct ButtonPictures {
    SkinImage strip;
    std::array<SkinImage, 3> states; // normal, hover, pressed/checked
    int nWidth = 0;
    int nHeight = 0;

    bool LoadState(int nState, const QString& strPath);
    bool LoadStrip(const QString& strPath);
    bool LoadStripResource(int nId);
    // The states from files of the skin folder ("check_nr.png", ...); an
    // empty name leaves that state empty.
    void LoadSkinStates(const QString& strNormal, const QString& strHover, const QString& strPressed = {});
    // Nothing to draw: neither a strip nor a normal picture.
    bool IsEmpty() const { return strip.IsEmpty() && states[0].IsEmpty(); }
    // Draws a state over `rect`: a third of the strip, or the state's picture.
    void Draw(QPainter& painter, const SkinRect& rect, int nState) const;
    void Release();
};
