// The popup lists: drop-down menus and lists in small frameless windows of
// their own that highlight the row under the pointer, report the chosen row
// to their owner dialog, and report that they lost activation or closed.
#pragma once

#include "model/ButtonCodes.h"
#include "toolkit/PopupResult.h"
#include "toolkit/SkinImage.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class CDlgBase;

struct PopupItem {
    int separator = 0;
    int id = 0;
    SkinImage icon;
    int nIconWidth = 0;
    int nIconHeight = 0;
    QString text;
    SkinRect rect;
    int submenu = 0;
};


// Messages between popups and their owner.
enum PopupMessage : unsigned {
    PM_CLOSED = 1025,
    PM_FUNCTION_SELECT = 1027,
    PM_FUNCTION_CLOSE = 1029,
    PM_CLOSE_SUBMENUS = 1033,
    PM_OPEN_SHORTCUT = 1035,
    PM_OPEN_DPI_SUBMENU = 1040,
    PM_OPEN_MULTIMEDIA_SUBMENU = 1043,
    PM_OPEN_FIRE_KEY = 1062,
    PM_OPEN_MACRO_SELECTION = 1065,
    PM_PROFILE_SELECT = 1125,
    PM_OPEN_DPI_LOCK_SUBMENU = 1154,
    PM_OPEN_WINDOWS_SUBMENU = 1157,
    PM_OPEN_OFFICE_SUBMENU = 1160,
};

class CWndPopup : public QWidget {
public:
    // kind, select message, closing message, owner slot, row width (design)
    CWndPopup(int nKind, unsigned nSelectMsg, unsigned nCloseMsg, int nSlot, int nRowWidth);

    // Opens the popup for `pOwner` at a screen rectangle (the layout then
    // shrinks it to its rows).
    bool Create(CDlgBase* pOwner, const QRect& screenRect, unsigned nSelectMsg, int nOwnerParam);
    void AddItem(const QString& strText, int nId, bool bSubmenu = false);
    void AddSeparator();
    // Loads the row pictures: normal, highlighted, sub-menu normal, sub-menu
    // highlighted.
    void LoadPictures(const QString& strNormal, const QString& strHover, const QString& strSubNormal,
                      const QString& strSubHover);
    // The popup's contents as the screen shows them.
    QImage Render();
    // The user clicked elsewhere.
    void OnLostActivation();

    int Kind() const { return m_nKind; }
    unsigned SelectMessage() const { return m_nSelectMsg; }
    int Slot() const { return m_nSlot; }
    int HoverIndex() const { return m_nHover; }
    const std::vector<PopupItem>& Items() const { return m_vecItems; }

    // Row mouse handling (points in popup coordinates); true asks for a redraw.
    virtual bool OnPopupMouseMove(int x, int y);
    virtual bool OnPopupLButtonDown(int x, int y);
    virtual bool OnPopupLButtonUp(int x, int y);
    virtual bool OnPopupRButtonUp(int, int) { return false; }

    // The keyboard (the owner hands on its keys while the popup is open):
    // Up, Down, Home and End move the highlight; Enter or Space chooses the
    // row as a click does (on a sub-menu row: opens it); Right opens a
    // sub-menu; Left or Escape closes this level; the Menu key or Shift+F10
    // is a right click on the row.
    void OnPopupKey(int nKey, Qt::KeyboardModifiers modifiers);
    void HighlightFirstRow();
    // Highlights the selectable row showing `strText`; false when none does.
    bool HighlightRowNamed(const QString& strText);
    // A row the highlight can stop at (no separator, the heading or an empty row).
    virtual bool IsRowSelectable(int nRow) const;
    // The row's name as a screen reader says it.
    QString RowName(int nRow) const { return m_vecItems[static_cast<size_t>(nRow)].text; }
    // What screen readers call the menu: the label of the control that opened it.
    const QString& Name() const { return m_strName; }
    // Presses a row as the pointer does.
    void PressRow(int nRow);

protected:
    virtual void InitItems() {}
    // A sub-menu row opens its sub-menu (false: the row has none).
    virtual bool OpenSubMenu(int) { return false; }
    // This popup is a sub-menu: Left closes it.
    virtual bool IsSubMenu() const { return false; }
    // The highlight moved by a key.
    virtual void OnKeyHighlight() {}
    void SetHighlight(int nRow);
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    virtual void DrawContent(QPainter& painter, const QRect& client);
    virtual void LayOut();
    intptr_t SendToOwner(unsigned nMessage, uintptr_t wParam, intptr_t lParam);
    int RowAt(int x, int y) const;
    void Choose(const PopupItem& item);
    // The result a chosen row carries.
    virtual void FillResult(const PopupItem& item);

    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

    int m_nKind;
    unsigned m_nSelectMsg;
    unsigned m_nCloseMsg;
    int m_nSlot;
    int m_nRowWidth;
    int m_nOwnerParam = 0;
    bool m_bPressed = false;
    QPointer<CDlgBase> m_pOwner;
    QString m_strName;
    QFont m_font;
    std::vector<PopupItem> m_vecItems;
    int m_nHover = -1;
    PopupResult m_result;
    SkinImage m_rowNormal;
    SkinImage m_rowHover;
    SkinImage m_subNormal;
    SkinImage m_subHover;
};

// The function menu of a button (16 rows) and its sub-menus.
class CComboPopup : public CWndPopup {
public:
    CComboPopup() : CWndPopup(0, PM_FUNCTION_SELECT, PM_FUNCTION_CLOSE, 0, 161) {}
    bool OnPopupMouseMove(int x, int y) override;
    bool OnPopupLButtonDown(int x, int y) override;
    bool OnPopupLButtonUp(int x, int y) override;

protected:
    void InitItems() override;
    bool OpenSubMenu(int nRow) override;
    void OnKeyHighlight() override;
    void FillResult(const PopupItem& item) override;
};

class CSubMenuPopup : public CWndPopup {
public:
    CSubMenuPopup(SubMenuId nSubMenu, int nKind, unsigned nSelectMsg, unsigned nCloseMsg, int nSlot)
        : CWndPopup(nKind, nSelectMsg, nCloseMsg, nSlot, 161), m_nSubMenu(nSubMenu) {}

protected:
    void InitItems() override;
    void FillResult(const PopupItem& item) override;
    bool IsSubMenu() const override { return true; }
    SubMenuId m_nSubMenu;
};

class CDPIPopup : public CSubMenuPopup {
public:
    CDPIPopup() : CSubMenuPopup(SubMenuId::DpiFunctions, 2, 1041, 1042, 3) {}
};
class CMultimediaPopup : public CSubMenuPopup {
public:
    CMultimediaPopup() : CSubMenuPopup(SubMenuId::Multimedia, 3, 1044, 1045, 7) {}
};
class CDPILockPopup : public CSubMenuPopup {
public:
    CDPILockPopup() : CSubMenuPopup(SubMenuId::DpiLock, 10, 1155, 1156, 4) {}
};
class CWindowsManagePopup : public CSubMenuPopup {
public:
    CWindowsManagePopup() : CSubMenuPopup(SubMenuId::WindowManagement, 11, 1158, 1159, 5) {}
};
class COfficePopup : public CSubMenuPopup {
public:
    COfficePopup() : CSubMenuPopup(SubMenuId::Office, 12, 1161, 1162, 6) {}
};

// The lighting effect list: three rows.
class CComboLightingPopup : public CWndPopup {
public:
    CComboLightingPopup() : CWndPopup(9, 1145, 1146, 0, 188) {}

protected:
    void InitItems() override;
    void FillResult(const PopupItem& item) override;
};

// The insert list of the macro manager: left, right and middle click, a
// delay, a key (row ids 0..4).
class CComboActionInsertPopup : public CWndPopup {
public:
    CComboActionInsertPopup() : CWndPopup(14, 0x048F, 0x0490, 0, 117) {}

protected:
    void InitItems() override;
    void FillResult(const PopupItem& item) override;
};

// The context menu of the macro manager's tree; its entries depend on what
// was right-clicked (row ids are the commands 0..7).
class CMacroListPopup : public CWndPopup {
public:
    enum Target { NoItem, MacroItemTarget, FolderItemTarget };
    explicit CMacroListPopup(Target nTarget) : CWndPopup(15, 0x0491, 0x0492, 1, 161), m_nTarget(nTarget) {}

protected:
    void InitItems() override;
    void FillResult(const PopupItem& item) override;

private:
    Target m_nTarget;
};

// The profile list: a heading, the five show-list positions, the add entry.
class CComboProfilePopup : public CWndPopup {
public:
    explicit CComboProfilePopup(int nSlot = 0) : CWndPopup(7, PM_PROFILE_SELECT, 1126, nSlot, 230) {}
    // Row ids 2..6 for show-list positions 0..4; rows from `nFirstHiddenRow`
    // on name hidden profiles (drawn dimmed; a click shows one again).
    void SetProfileNames(const std::vector<QString>& names, int nCurrentRow, int nFirstHiddenRow = 7);
    bool OnPopupLButtonUp(int x, int y) override;
    bool OnPopupRButtonUp(int x, int y) override;
    bool IsRowSelectable(int nRow) const override;

protected:
    void InitItems() override;
    void LayOut() override;
    void DrawContent(QPainter& painter, const QRect& client) override;
    int m_nCurrentRow = -1;
    int m_nFirstHiddenRow = 7;
    SkinImage m_heading;
};

// The context menu of a profile: import, export, rename, hide, and the
// rules of automatic switching.
class CProfileRKeyPopup : public CWndPopup {
public:
    CProfileRKeyPopup() : CWndPopup(13, 1164, 1165, 2, 190) {}

protected:
    void InitItems() override;
    void FillResult(const PopupItem& item) override;
};
