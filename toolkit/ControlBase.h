// The base of the program's windowless controls: a rectangle in its dialog,
// an id that is also the number of its notifications, two visibility flags,
// a caption and a font. The dialog paints the controls and hands them the
// mouse; a control tells its dialog what happened with (id, wParam, lParam).
#pragma once

#include "toolkit/SkinImage.h"

#include <QFont>
#include <QPainter>
#include <QString>
#include <cstdint>

class CDlgBase;

// The lParam of a notification.
enum ControlEvent : intptr_t {
    CE_PRESSED = 1,
    CE_CLICKED = 2,
    CE_DRAGGED = 3,
    CE_ENTERED = 4,
    CE_LEFT = 5,
    CE_DOUBLE_CLICK = 10,
    CE_RIGHT_CLICK = 11,
    CE_HOVER = 12,
};

// Mouse state of an interactive control.
enum MouseState : int { MS_NORMAL = 0, MS_HOVER = 1, MS_PRESSED = 2 };

class CControlBase {
public:
    CControlBase(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                 bool bPageVisible, bool bShown, bool bStatic);
    virtual ~CControlBase() = default;
    CControlBase(const CControlBase&) = delete;
    CControlBase& operator=(const CControlBase&) = delete;

    virtual void Draw(QPainter& painter, const SkinRect& clip) = 0;
    virtual int OnFocusLost(int) { return 0; }
    virtual void SetRect(int left, int top, int right, int bottom) { m_rect = {left, top, right, bottom}; }
    virtual void SetText(const QString& strText);
    virtual void SetPageVisible(int bVisible) { m_bPageVisible = bVisible; }
    virtual void SetShown(int bShown) { m_bShown = bShown; }
    virtual bool OnMouseMove(unsigned nFlags, int x, int y);
    virtual bool OnLButtonDown(unsigned nFlags, int x, int y);
    virtual bool OnLButtonUp(unsigned nFlags, int x, int y);
    virtual bool OnRButtonUp(unsigned, int, int) { return false; }
    virtual bool OnLButtonDblClk(unsigned, int, int) { return false; }
    virtual void ReleaseImages() {}

    void CreateFont(int nHeight, const QString& strFace) { m_font = CreateControlFont(nHeight, strFace); }

    unsigned m_nId;
    SkinRect m_rect;
    int m_bPageVisible;
    int m_bShown;
    int m_bStatic;
    int m_bMouseEnabled = 1;
    QString m_strText;
    CDlgBase* m_pParent;
    QFont m_font;
    int m_nState = MS_NORMAL;

    bool IsDrawn() const { return m_bPageVisible != 0 && m_bShown != 0; }

protected:
    // The end of a press at (x, y): hovered when inside, normal when not;
    // true when the release was inside (a click).
    bool EndPress(int x, int y) {
        m_nState = m_rect.Contains(x, y) ? MS_HOVER : MS_NORMAL;
        return m_nState == MS_HOVER;
    }
    // What a click (release inside after a press) does before the notification.
    virtual void OnClickAction() {}
    // The wParam of the click notification.
    virtual uintptr_t ClickParam() const { return 0; }
    intptr_t Notify(uintptr_t wParam, intptr_t lParam);
    intptr_t NotifyAs(unsigned nMessage, uintptr_t wParam, intptr_t lParam);
    // The caption in a colour over the rectangle shrunk by the insets, on one
    // line, vertically centred, cut with an ellipsis.
    void DrawCaption(QPainter& painter, const QString& strText, SkinColour nColour, int nFormat,
                     int nLeftInset, int nRightInset) const;
};

// Text formats of the program's controls (as their creators pass them).
enum TextFormat : int { TF_LEFT = 0, TF_CENTER = 1, TF_RIGHT = 2, TF_VCENTER = 4 };
