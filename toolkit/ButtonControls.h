// The button-like controls: check, radio, image buttons, static text and
// static image.
#pragma once

#include <optional>

#include "toolkit/ButtonPictures.h"
#include "toolkit/ControlBase.h"

#include <cstdint>

// Radio buttons keep no checked flag: their dialog sets their bit in its
// m_nRadioMask and the button reads it when it draws. The bit of a radio id.
uint32_t RadioMaskBit(unsigned nId);

class CCheckButton : public CControlBase {
public:
    CCheckButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                 bool bPageVisible, bool bShown, bool bStatic, int nFormat)
        : CControlBase(pParent, nId, rect, strText, bPageVisible, bShown, bStatic), m_nFormat(nFormat) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    void ReleaseImages() override { m_pictures.Release(); }
    void SetCheckTexts(const QString& strUnchecked, const QString& strChecked) {
        m_strUnchecked = strUnchecked;
        m_strChecked = strChecked;
    }
    int VisualState() const { return m_nState == MS_PRESSED || m_bChecked ? 2 : m_nState; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::CheckBox; }
    QString VisibleText() const override;
    QAccessible::State AccessibleState() const override;

    ButtonPictures m_pictures;
    bool m_bChecked = false;
    int m_nFormat;
    int m_nLeftInset = 0;
    int m_nRightInset = 0;
    QString m_strUnchecked;
    QString m_strChecked;
    SkinColour m_crNormal = COLOUR_TEXT_GREY;
    SkinColour m_crHover = COLOUR_TEXT_HOVER;
    SkinColour m_crChecked = COLOUR_TEXT_CHECKED;

protected:
    void OnClickAction() override { m_bChecked = !m_bChecked; }
};

class CRadioButton : public CControlBase {
public:
    CRadioButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                 bool bPageVisible, bool bShown, bool bStatic, int nFormat)
        : CControlBase(pParent, nId, rect, strText, bPageVisible, bShown, bStatic), m_nFormat(nFormat) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    void ReleaseImages() override { m_pictures.Release(); }
    int VisualState() const;
    QAccessible::Role AccessibleRole() const override { return QAccessible::RadioButton; }
    QAccessible::State AccessibleState() const override;

    ButtonPictures m_pictures;
    int m_nFormat;
};

class CImageButton : public CControlBase {
public:
    CImageButton(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                 bool bPageVisible, bool bShown, bool bStatic, int nFormat)
        : CControlBase(pParent, nId, rect, strText, bPageVisible, bShown, bStatic), m_nFormat(nFormat) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    bool OnMouseMove(unsigned nFlags, int x, int y) override;
    void ReleaseImages() override { m_pictures.Release(); }

    ButtonPictures m_pictures;
    int m_nFormat;
    int m_nLeftInset = 0;
    int m_nRightInset = 0;

protected:
    uintptr_t ClickParam() const override { return m_nId; }
};

class CStaticText : public CControlBase {
public:
    CStaticText(CDlgBase* pParent, unsigned nId, const SkinRect& rect, const QString& strText,
                bool bPageVisible, bool bShown, SkinColour nColour, int nFormat)
        : CControlBase(pParent, nId, rect, strText, bPageVisible, bShown, true), m_strLabel(strText),
          m_crText(nColour), m_nFormat(nFormat) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    void SetLabel(const QString& strLabel) { m_strLabel = strLabel; }
    bool TakesFocus() const override { return false; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::StaticText; }
    QString VisibleText() const override { return m_strLabel; }

    QString m_strLabel;
    // When set, a rounded patch of this colour behind the text, so that
    // lines of the picture under it do not run through the letters.
    std::optional<SkinColour> m_crBackdrop;
    SkinColour m_crText;
    int m_nFormat;
};

// The text that shows a key being taken from the keyboard: it takes the
// focus, and while it has it the window gives every key to the capture.
class CCaptureText : public CStaticText {
public:
    using CStaticText::CStaticText;
    bool TakesFocus() const override { return true; }
    bool OnKey(int, Qt::KeyboardModifiers) override { return true; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::EditableText; }
};

class CStaticImage : public CControlBase {
public:
    CStaticImage(CDlgBase* pParent, unsigned nId, const SkinRect& rect, bool bPageVisible, bool bShown)
        : CControlBase(pParent, nId, rect, {}, bPageVisible, bShown, true) {}
    void Draw(QPainter& painter, const SkinRect& clip) override;
    void ReleaseImages() override { m_picture = {}; }
    bool LoadPicture(const QString& strPath) { return LoadSkinImage(strPath, m_picture); }
    bool TakesFocus() const override { return false; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::Graphic; }

    SkinImage m_picture;
};
