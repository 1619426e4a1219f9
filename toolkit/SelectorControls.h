// The other button-like controls: the DPI level button, the web link, the
// colour selectors, the combo button (the face of a drop-down), the tab and
// the power-saving dial.
#pragma once

#include "toolkit/ButtonPictures.h"
#include "toolkit/ControlBase.h"

#include <array>

class CDPIRadioButton : public CControlBase {
public:
    CDPIRadioButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible, bool bShown)
        : CControlBase(pParent, nId, rect, {}, bPageVisible, bShown, false) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    void ReleaseImages() override { m_pictures.Release(); }
    int VisualState() const;
    // The text it shows: its value x 50 ("1600" for 32).
    QString ValueText() const { return QString::number(m_nValue * 50); }
    // Its font, made smaller for a value too wide for the box at full size
    // (five digits: "26000").
    QFont TextFont() const;
    QAccessible::Role AccessibleRole() const override { return QAccessible::RadioButton; }
    QString VisibleText() const override { return ValueText(); }
    QAccessible::State AccessibleState() const override;

    ButtonPictures m_pictures;
    int m_nValue = 0;
    SkinColour m_crText = COLOUR_TEXT_GREY;
};

class CLinkButton : public CControlBase {
public:
    static constexpr unsigned LinkId = 3503; // whatever id its creator passes
    CLinkButton(CDlgBase* pParent, unsigned, const SkinRect& rect, const QString& strText, bool bPageVisible,
                bool bShown, bool bStatic, int nFormat)
        : CControlBase(pParent, LinkId, rect, strText, bPageVisible, bShown, bStatic), m_nFormat(nFormat) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnMouseMove(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override { m_pictures.Release(); }
    QAccessible::Role AccessibleRole() const override { return QAccessible::Link; }

    ButtonPictures m_pictures;
    int m_nFormat;
    bool m_bEnterSent = false;
};

class CColorSelectButton : public CControlBase {
public:
    CColorSelectButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible, bool bShown,
                       const SkinRect& inner)
        : CControlBase(pParent, nId, rect, {}, bPageVisible, bShown, false), m_rcInner(inner) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    QString VisibleText() const override { return {}; }
    QString SettingText() const override { return ColourName(m_crColour); }

    SkinRect m_rcInner;
    SkinColour m_crColour = 0x00FF00;
};

class CColorSelectCheckButton : public CControlBase {
public:
    CColorSelectCheckButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible,
                            bool bShown, const SkinRect& inner)
        : CControlBase(pParent, nId, rect, {}, bPageVisible, bShown, false), m_rcInner(inner) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnLButtonDblClk(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override { m_pictures.Release(); }
    // Space selects the slot as a click does; Enter opens its colour as a
    // double click does.
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::RadioButton; }
    QString VisibleText() const override { return {}; }
    QString SettingText() const override { return ColourName(m_crColour); }
    QAccessible::State AccessibleState() const override;
    // The colour inside moves with the button.
    void SetRect(int left, int top, int right, int bottom) override {
        m_rcInner = {m_rcInner.left + left - m_rect.left, m_rcInner.top + top - m_rect.top,
                     m_rcInner.right + right - m_rect.right, m_rcInner.bottom + bottom - m_rect.bottom};
        m_rect = {left, top, right, bottom};
    }

    ButtonPictures m_pictures; // state 0 normal, state 2 checked
    SkinRect m_rcInner;
    SkinColour m_crColour = 0x00FF00;
    int m_bSelected = 0;
};

class CComboButton : public CControlBase {
public:
    CComboButton(unsigned nMessage, CDlgBase* pParent, unsigned nId, const SkinRect& rect,
                 const QString& strText, bool bPageVisible, bool bShown, bool bStatic, int nFormat,
                 const QString& strDefault)
        : CControlBase(pParent, nId, rect, strText, bPageVisible, bShown, bStatic), m_strDisplay(strText),
          m_strDefault(strDefault), m_nMessage(nMessage), m_nFormat(nFormat) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnMouseMove(unsigned nFlags, int x, int y) override;
    bool OnLButtonDown(unsigned nFlags, int x, int y) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override { m_pictures.Release(); }
    void SetText(const QString& strText) override {
        m_strDisplay = strText;
        CControlBase::SetText(strText);
    }
    // Space, Enter or Alt+Down open the list.
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::ComboBox; }
    QString VisibleText() const override { return m_bShowDisabled ? QStringLiteral("Disable") : m_strDisplay; }
    QString SettingText() const override { return VisibleText(); }
    QAccessible::State AccessibleState() const override;

    QString m_strDisplay;
    QString m_strDefault;
    bool m_bPopupOpen = false;
    unsigned m_nMessage;
    ButtonPictures m_pictures;
    bool m_bDisabled = false;
    bool m_bShowDisabled = false;
    bool m_bHoverEntered = false;
    bool m_bLeavePending = true;
    int m_nEnterCount = 0;
    int m_nFormat;
    int m_nLeftInset = 0;
    int m_nRightInset = 0;
};

// Tabs share two selections, kept by their dialog: the profile slot (ids
// 2049..2053, indices 0..4) and the page (3001..3004 give 0..3, 3007..3009
// give 7..9).

class CTabControl : public CControlBase {
public:
    CTabControl(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                bool bPageVisible, bool bShown, bool bStatic, int nFormat)
        : CControlBase(pParent, nId, rect, strText, bPageVisible, bShown, bStatic), m_nFormat(nFormat) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    bool OnRButtonUp(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override {
        m_pictures.Release();
        m_selected.Release();
    }
    // Its index in its shared selection, or -1.
    int Index() const;
    bool IsSelected() const;
    // The dialog's selection this tab belongs to.
    int& SharedSelection(CDlgBase& dialog) const;
    int VisualState() const { return IsSelected() ? 2 + (m_nState == MS_HOVER ? 1 : 0) : m_nState; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::PageTab; }
    QAccessible::State AccessibleState() const override;

    ButtonPictures m_pictures; // normal, hover
    ButtonPictures m_selected; // selected, selected-hover
    int m_nFormat;
    int m_nLeftInset = 0;
    int m_nRightInset = 0;
};

class CPowerManageButton : public CControlBase {
public:
    CPowerManageButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                       bool bPageVisible, bool bShown, bool bStatic, int nFormat);
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnLButtonUp(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override {
        for (SkinImage& image : m_minutes) image = {};
    }
    bool LoadMinutes(int nMinutes, const QString& strPath);
    // The minutes whose triangle holds the point, or 0.
    int MinutesAt(int x, int y) const;
    // A point inside the triangle of `nMinutes` (3..10).
    QPoint PointOfMinutes(int nMinutes) const;
    // The arrows, Home and End choose the minutes as a click on the dial does.
    bool OnKey(int nKey, Qt::KeyboardModifiers modifiers) override;
    QAccessible::Role AccessibleRole() const override { return QAccessible::Dial; }
    QString VisibleText() const override { return {}; }
    std::optional<ControlValue> Value() const override { return ControlValue{m_nSelectedMinutes, 3, 10, 1}; }
    bool SetValueByUser(int nMinutes) override;

    std::array<SkinImage, 8> m_minutes; // 3..10 minutes
    int m_nSelectedMinutes = 6;
    int m_nFormat;
};
