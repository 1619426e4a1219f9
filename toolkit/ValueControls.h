// The controls that show or set a number: the stepped slider, the vertical
// DPI slider and DPI bar, the scroll bar of the macro lists and the battery.
#pragma once

#include "toolkit/ButtonPictures.h"
#include "toolkit/ControlBase.h"

#include <vector>

class CSliderControl : public CControlBase {
public:
    CSliderControl(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible, bool bShown,
                   int nCount, int nLeftHalf, int nRightHalf);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnMouseMove(unsigned nFlags, int x, int y) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override { m_thumb = {}; }
    void SetPos(int nIndex);
    // Moving the slider moves its steps with it.
    void SetRect(int left, int top, int right, int bottom) override;
    // The step nearest to a pointer x (a midpoint goes to the upper step).
    int NearestStep(int x) const;
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::Slider; }
    QString VisibleText() const override { return {}; }
    // The number the window shows for the position (first + position x
    // step), as screen readers are told it and set it.
    std::optional<ControlValue> Value() const override {
        return ControlValue{m_nShownFirst + m_nPos * m_nShownStep, m_nShownFirst,
                            m_nShownFirst + std::max(0, m_nCount - 1) * m_nShownStep, m_nShownStep};
    }
    bool SetValueByUser(int nShown) override;

    int m_nShownFirst = 0;
    int m_nShownStep = 1;
    SkinImage m_thumb;
    int m_nDragX = 0;
    int m_nLeftHalf;
    int m_nRightHalf;
    int m_nPos = 0;
    int m_nLastPos = 0;
    SkinRect m_rcThumb;
    int m_nTrack;
    int m_nCount;
    std::vector<int> m_pStepX;
    bool m_bDragging = false;

private:
    void LayOutSteps();
};

// The vertical DPI slider and the DPI bar share their layout and drawing.
class CDpiBarBase : public CControlBase {
public:
    CDpiBarBase(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible, bool bShown,
                int nCount, int nTopHalf, int nBottomHalf);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    void ReleaseImages() override {
        m_fill = {};
        m_background = {};
    }
    // The value of a pointer y: the bottom edge 0, the top edge count - 1.
    int VerticalValue(int y) const;
    // The top of the filled part for the current value.
    int FillTop() const;
    QAccessible::Role AccessibleRole() const override { return QAccessible::ProgressBar; }
    QString VisibleText() const override { return {}; }
    std::optional<ControlValue> Value() const override {
        return ControlValue{m_nValue, 0, std::max(0, m_nCount - 1), 1};
    }

    SkinImage m_fill;
    SkinImage m_background;
    int m_nDragY = 0;
    int m_nTopHalf;
    int m_nBottomHalf;
    int m_nValue = 0;
    int m_nCount;
    bool m_bDragging = false;
};

class CVerticalSliderControl : public CDpiBarBase {
public:
    using CDpiBarBase::CDpiBarBase;
    bool OnMouseMove(unsigned nFlags, int x, int y) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::Slider; }
    bool SetValueByUser(int nValue) override;
};

// A DPI level's bar: a picture of the value the level's button says in
// words, which opens the same dialog on a click. Not a stop of Tab (the
// button is) and no value of its own for screen readers.
class CDPIValueShowControl : public CDpiBarBase {
public:
    using CDpiBarBase::CDpiBarBase; // the common mouse routine
    bool TakesFocus() const override { return false; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::Graphic; }
    std::optional<ControlValue> Value() const override { return std::nullopt; }
};

// Where a press on the scroll bar landed.
enum ScrollPart : uintptr_t { SP_THUMB = 0, SP_UP = 6, SP_DOWN = 7, SP_TRACK_ABOVE = 8, SP_TRACK_BELOW = 9 };

class CVScrollBar : public CControlBase {
public:
    CVScrollBar(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible, bool bShown);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnMouseMove(unsigned nFlags, int x, int y) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override {
        m_up.Release();
        m_down.Release();
    }
    void SetScrollInfo(int nPos, int nPage, int nRange);
    // Its list takes the keys; the bar itself is for the pointer.
    bool TakesFocus() const override { return false; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::ScrollBar; }
    std::optional<ControlValue> Value() const override {
        return ControlValue{m_nPos, 0, std::max(0, m_nRange - m_nPage), 1};
    }
    // Loads the two arrow strips (built-in pictures 188 and 187).
    void LoadArrows();

    ButtonPictures m_up;
    ButtonPictures m_down;
    bool m_bUpHover = false;
    bool m_bDownHover = false;
    bool m_bThumbHover = false;
    SkinRect m_rcUp;
    SkinRect m_rcDown;
    int m_nTrackTop = 0;
    int m_nTrackBottom = 0;
    SkinRect m_rcThumb;
    int m_nPos = 0;
    int m_nPage = 1;
    int m_nRange = 1;
    bool m_bDragging = false;
    int m_nGrabOffset = 0;

private:
    void LayOut();
};

class CBattery : public CControlBase {
public:
    static constexpr unsigned BatteryId = 3406; // whatever id its creator passes
    CBattery(CDlgBase* pParent, unsigned, const SkinRect& rect, bool bPageVisible, bool bShown)
        : CControlBase(pParent, BatteryId, rect, {}, bPageVisible, bShown, true) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    void ReleaseImages() override {
        m_full = {};
        m_empty = {};
        m_charging = {};
        m_lightning = {};
        m_bandFill = {};
        m_nBandOfFill = -1;
    }
    // The top of the fill drawn for a percentage.
    int FillY(int nPercent) const;
    QAccessible::Role AccessibleRole() const override { return QAccessible::ProgressBar; }
    QString VisibleText() const override { return {}; }
    std::optional<ControlValue> Value() const override { return ControlValue{m_nLevel, 0, 100, 1}; }

    SkinImage m_full;
    SkinImage m_empty;
    SkinImage m_charging;
    SkinImage m_lightning;
    int m_nMode = 0; // 0 discharging, 1 charging, 2 full
    uint8_t m_nLevel = 100;
    int m_nFillTop = 7;
    int m_nFillHeight = 50;
    int m_nChargeLevel = 25;

private:
    void DrawFill(QPainter& painter, const SkinImage& fill, int nPercent) const;
    // The fill in the colour of the level's band, as the legend beside the
    // gauge promises (the skin's fill is green).
    const SkinImage& BandFill();

    SkinImage m_bandFill;
    int m_nBandOfFill = -1;
};
