// Skin pictures and the drawing helpers every window of the program paints
// with: pictures from the skins folder beside the executable, drawn with
// nearest-neighbour stretching; frame bitmaps whose transparent pixels show
// black; the UI scale factor; the control font; the recurring colours.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <vector>

// A rectangle as (left, top, right, bottom); right and bottom are outside.
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const SkinRect&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const SkinRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    QRect ToQRect() const { return {left, top, Width(), Height()}; }
};

// The UI scale factor (1, 1.5 or 2), set at start from the screen size.
extern float g_fUiScale;
// A design coordinate on the screen: multiplied in single precision and
// truncated, one coordinate at a time.
int Scaled(int nDesign);
SkinRect ScaledRect(int left, int top, int right, int bottom);

// Colours as the program stores them: 0x00BBGGRR.
using SkinColour = uint32_t;
constexpr SkinColour COLOUR_TEXT_GREY = 0xB4B4B4;
constexpr SkinColour COLOUR_TEXT_HOVER = 0xFFFFFF;
constexpr SkinColour COLOUR_TEXT_CHECKED = 0x00FFFF; // yellow
constexpr SkinColour COLOUR_SEPARATOR = 0xDEA035;
constexpr SkinColour COLOUR_OSD = 0xA449A4;
QColor ToQColor(SkinColour nColour);
SkinColour FromQColor(QColor colour);
// "#RRGGBB", as the colour dialog writes it.
QString ColourName(SkinColour nColour);

struct SkinImage {
    QImage image;
    int nWidth = 0;
    int nHeight = 0;
    bool IsEmpty() const { return image.isNull(); }
};

// Base folder + a relative name such as "skins/check_nr.png".
QString SkinPath(const QString& strRelative);
// A picture of the skin folder by its name there ("exit_nr.png").
inline QString Skin(const QString& strName) {
    return SkinPath("skins/" + strName);
}
// Decodes a picture. False, with an empty image and the old size kept, when
// it is missing or unreadable.
bool LoadSkinImage(const QString& strPath, SkinImage& out);
// A picture built into the program: a PNG (the scroll arrows 187 and 188,
// the icon 128) or a bitmap (the main background 364, the palette 287).
bool LoadPngResource(int nId, SkinImage& out);
bool LoadBitmapResource(int nId, QImage& out);
// A frame or background bitmap: transparent pixels become black.
bool LoadSkinBitmap(const QString& strPath, QImage& out);
// The average colour of a bitmap (each channel summed, integer-divided).
SkinColour ComputeAverageColour(const QImage& bitmap);
// Draws part of a picture stretched, nearest neighbour, with its alpha.
void DrawSkinImage(QPainter& painter, const SkinImage& image, const QRect& destination, const QRect& source);
// Draws a picture around a rectangle of any size: the corners (`nCorner`
// design pixels square) at the UI scale, the edges stretched along.
void DrawNineSlice(QPainter& painter, const SkinImage& image, const QRect& destination, int nCorner);
// The focus ring picture (focus_ring.png): its corner size in design pixels.
constexpr int FOCUS_RING_CORNER = 5;
// Draws a frame file from its design size (w x h) to the scaled size.
void DrawFrameBitmap(QPainter& painter, const QString& strRelative, int w, int h);
// The control font: a pixel height and a face, with the language's face
// when none is given.
QFont CreateControlFont(int nHeight, const QString& strFace = {});
// Finds, loads and shapes the program's fonts at these pixel heights, so that
// the first paint does not have to; safe on a helper thread.
void WarmUpFonts(const std::vector<int>& heights);
