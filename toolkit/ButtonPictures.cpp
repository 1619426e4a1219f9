#include "toolkit/ButtonPictures.h"

bool ButtonPictures::LoadState(int nState, const QString& strPath) {
    SkinImage& image = states[static_cast<size_t>(nState)];
    const bool bLoaded = LoadSkinImage(strPath, image);
    if (bLoaded) {
        nWidth = image.nWidth;
        nHeight = image.nHeight;
    }
    return bLoaded;
}

bool ButtonPictures::LoadStrip(const QString& strPath) {
    const bool bLoaded = LoadSkinImage(strPath, strip);
    if (bLoaded) {
        nWidth = strip.nWidth / 3;
        nHeight = strip.nHeight;
    }
    return bLoaded;
}

bool ButtonPictures::LoadStripResource(int nId) {
    const bool bLoaded = LoadPngResource(nId, strip);
    if (bLoaded) {
        nWidth = strip.nWidth / 3;
        nHeight = strip.nHeight;
    }
    return bLoaded;
}

void ButtonPictures::Draw(QPainter& painter, const SkinRect& rect, int nState) const {
    if (!strip.IsEmpty()) {
        DrawSkinImage(painter, strip, rect.ToQRect(), QRect(nState * nWidth, 0, nWidth, nHeight));
        return;
    }
    const SkinImage& image = states[static_cast<size_t>(nState < 0 || nState > 2 ? 0 : nState)];
    DrawSkinImage(painter, image, rect.ToQRect(), QRect(0, 0, nWidth, nHeight));
}

void ButtonPictures::Release() {
    strip = {};
    for (SkinImage& image : states) image = {};
}

void ButtonPictures::LoadSkinStates(const QString& strNormal, const QString& strHover,
                                    const QString& strPressed) {
    const QString names[] = {strNormal, strHover, strPressed};
    for (int nState = 0; nState < 3; ++nState)
        if (!names[nState].isEmpty()) LoadState(nState, Skin(names[nState]));
}
