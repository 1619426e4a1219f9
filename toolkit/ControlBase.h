// The base of the program's windowless controls: a rectangle in its dialog,
// an id that is also the number of its notifications, two visibility flags,
// a caption and a font. The dialog paints the controls and hands them the
// mouse; a control tells its dialog what happened with (id, wParam, lParam).
#pragma once

#include "toolkit/SkinImage.h"

#include <QAccessible>
#include <QFont>
#include <QPainter>
#include <QString>
#include <cstdint>
#include <optional>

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

// A number a control shows or sets, with its range and step.
struct ControlValue {
    int nValue = 0;
    int nMinimum = 0;
    int nMaximum = 0;
    int nStep = 1;
};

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

    // The keyboard. A control takes the focus when it is interactive, drawn
    // and switched on. A key the control handles returns true; the default
    // presses the control with Space and Enter as a click in its middle does.
    virtual bool TakesFocus() const { return m_bStatic == 0; }
    bool CanFocus() const { return TakesFocus() && IsDrawn() && m_bMouseEnabled != 0; }
    virtual bool OnKey(int nKey, Qt::KeyboardModifiers modifiers);
    // Space or Enter: what a click does.
    virtual void Activate();
    // The Menu key or Shift+F10: what a right click does.
    virtual void OpenContextMenu();

    // What a screen reader is told. The name is the visible text, else the
    // text of the label beside the control, else the tooltip. A control
    // that shows a setting (the function a combo box sets, a colour) is
    // named by its label or tooltip with the setting after it:
    // "Button 2: Forward", "Colour 1: #FF8000".
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::PushButton; }
    virtual QString VisibleText() const { return m_strText; }
    virtual QString SettingText() const { return {}; }
    QAccessible::Role Role() const {
        return m_nRoleOverride != QAccessible::NoRole ? m_nRoleOverride : AccessibleRole();
    }
    QString AccessibleName() const;
    // The text of the label beside the control, else its tooltip ("Button 2").
    QString LabelText() const;
    // The tooltip: the language entry's text (the current language), with
    // the number after it when one is set.
    QString ToolTip() const;
    virtual QAccessible::State AccessibleState() const;
    // A number shown or set; none for most controls.
    virtual std::optional<ControlValue> Value() const { return std::nullopt; }
    // Sets the number as the user would (the same notifications); false
    // when the control's number cannot be set.
    virtual bool SetValueByUser(int) { return false; }
    // Lists: their rows, each with its text, rectangle (empty when scrolled
    // out of view) and selection; selecting a row does what a click on it does.
    virtual int RowCount() const { return 0; }
    virtual QString RowText(int) const { return {}; }
    virtual SkinRect RowRect(int) const { return {}; }
    virtual bool IsRowSelected(int) const { return false; }
    virtual void SelectRow(int) {}

    // The language entry of the tooltip (0: none) and a number shown after it.
    int m_nTipEntry = 0;
    int m_nTipNumber = -1;
    // A static text that names this control (0: none).
    unsigned m_nLabelId = 0;
    // The role screen readers are told, when not the class's own.
    QAccessible::Role m_nRoleOverride = QAccessible::NoRole;

    unsigned m_nId;
    SkinRect m_rect;
    int m_bPageVisible;
    int m_bShown;
    int m_bStatic;
    // Drawn faded although it still takes clicks (a DPI level switched off).
    bool m_bDimmed = false;
    int m_bMouseEnabled = 1;
    QString m_strText;
    CDlgBase* m_pParent;
    QFont m_font;
    int m_nState = MS_NORMAL;

    bool IsDrawn() const { return m_bPageVisible != 0 && m_bShown != 0; }

protected:
    // The arrows, Page Up/Down, Home and End set the control's number
    // (ValueAfterKey) as the user would; false for other keys.
    bool StepValueByKey(int nKey);
    // A press and release at (x, y), as the pointer would make them; the
    // control then looks as it does without the pointer over it.
    void ClickAt(int x, int y);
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

// The value a key gives a control showing `value`: the arrows step by one
// step (Left and Down lower it), Page Up and Page Down by a tenth of the
// range (at least a step), Home and End go to the ends; none for other keys.
std::optional<int> ValueAfterKey(int nKey, const ControlValue& value);

// Text formats of the program's controls (as their creators pass them).
enum TextFormat : int { TF_LEFT = 0, TF_CENTER = 1, TF_RIGHT = 2, TF_VCENTER = 4 };
