// The colour palette: a colour picked from a picture, for a lighting colour
// slot or a DPI level's indicator colour.
#pragma once

#include "mainwindow/SecondaryDlg.h"
#include "model/Profile.h"

enum class ColorPaletteMode { LightingColour = 0, DpiLevelColour = 1 };

class CColorPaletteDlg : public CSecondaryDlg {
public:
    // Lighting: colour `nIndex` of effect `nGroup`. DPI: the colour of level
    // `nGroup` (a level outside 0..7 edits level 0).
    CColorPaletteDlg(Profile& profile, ColorPaletteMode mode, int nGroup, int nIndex, QWidget* pOwner);
    // A pick at a window point: the colour shown there, unless it is the
    // palette's background.
    bool PickAt(int x, int y);
    // A colour typed in the hex field ("#RRGGBB" or "RRGGBB"); false, and
    // nothing changed, for anything else.
    bool TakeHex(const QString& strHex);
    SkinColour Chosen() const { return m_crChosen; }
    void Confirm();

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    void CreateControls(int left, int top, int right, int bottom) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void OnEnterKey() override { Confirm(); }
    void OnEscapeKey() override {}

private:
    uint32_t& Edited();
    // The R, G, B values, and the hex field unless it is being typed in.
    void ShowChannels(bool bHex = true);

    Profile& m_profile;
    ColorPaletteMode m_mode;
    int m_nGroup;
    int m_nIndex;
    SkinColour m_crChosen;
    QImage m_palette;
    class QLineEdit* m_pHex = nullptr;
};
