// The button list: the function menu of each button, its sub-menus, and
// the left-click guard after every choice.
#include "app/Language.h"
#include "mainwindow/ZorvexDlg.h"

#include "macros/MacroLibrary.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/FireKeyDlg.h"
#include "mainwindow/MacroManagerDlg.h"
#include "mainwindow/MacroSelectDlg.h"
#include "mainwindow/ShortcutDlg.h"
#include "model/ButtonCodes.h"
#include "model/Profile.h"
#include "toolkit/LanguageText.h"
#include "toolkit/SelectorControls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int FunctionMenuSlot = 0;

// The sub-menus the function menu opens: the message that asks for one and
// the popup that answers.
struct SubMenuMessages {
    unsigned nOpen;
    unsigned nSelect;
    unsigned nClose;
};
constexpr SubMenuMessages SubMenus[] = {
    {PM_OPEN_DPI_SUBMENU, 1041, 1042},      {PM_OPEN_MULTIMEDIA_SUBMENU, 1044, 1045},
    {PM_OPEN_DPI_LOCK_SUBMENU, 1155, 1156}, {PM_OPEN_WINDOWS_SUBMENU, 1158, 1159},
    {PM_OPEN_OFFICE_SUBMENU, 1161, 1162},
};

std::unique_ptr<CWndPopup> MakeSubMenu(unsigned nOpen) {
    switch (nOpen) {
    case PM_OPEN_DPI_SUBMENU:
        return std::make_unique<CDPIPopup>();
    case PM_OPEN_MULTIMEDIA_SUBMENU:
        return std::make_unique<CMultimediaPopup>();
    case PM_OPEN_DPI_LOCK_SUBMENU:
        return std::make_unique<CDPILockPopup>();
    case PM_OPEN_WINDOWS_SUBMENU:
        return std::make_unique<CWindowsManagePopup>();
    default:
        return std::make_unique<COfficePopup>();
    }
}

void LoadRowPictures(CWndPopup& popup) {
    popup.LoadPictures(Skin("menu_nr.png"), Skin("menu_ov.png"), Skin("menusub_nr.png"),
                       Skin("menusub_ov.png"));
}

} // namespace

void CZorvexDlg::CreateButtonHandlers() {
    OnMessage(1028, [this](uintptr_t wParam, intptr_t lParam) {
        const auto nComboId = static_cast<unsigned>(wParam);
        if (lParam == CE_CLICKED) OpenFunctionMenu(nComboId);
        if (lParam == CE_ENTERED) m_nHighlightButton = static_cast<int>(nComboId) - 2012;
        if (lParam == CE_LEFT) m_nHighlightButton = 0;
        if (lParam == CE_ENTERED || lParam == CE_LEFT) InvalidateRect(ScaledRect(457, 171, 672, 569));
        return intptr_t{0};
    });
    OnMessage(PM_FUNCTION_SELECT, [this](uintptr_t wParam, intptr_t lParam) {
        if (wParam == 0 || lParam == 0) return intptr_t{0}; // a press on a row: nothing to do here
        AssignFromMenu(static_cast<unsigned>(wParam), *reinterpret_cast<const PopupResult*>(lParam));
        return intptr_t{0};
    });
    OnMessage(PM_FUNCTION_CLOSE, [this](uintptr_t wParam, intptr_t) {
        CloseSubMenus();
        ClosePopup(FunctionMenuSlot);
        if (auto* pCombo = static_cast<CComboButton*>(FindControlById(static_cast<unsigned>(wParam)))) {
            pCombo->m_bPopupOpen = false;
            InvalidateRect(pCombo->m_rect);
        }
        return intptr_t{0};
    });
    // The editors open once the menu has closed (the request is posted first).
    OnMessage(PM_OPEN_SHORTCUT, [this](uintptr_t wParam, intptr_t) {
        OpenEditorAfterMenu(static_cast<unsigned>(wParam), 1034);
        return intptr_t{0};
    });
    OnMessage(PM_OPEN_FIRE_KEY, [this](uintptr_t wParam, intptr_t) {
        OpenEditorAfterMenu(static_cast<unsigned>(wParam), 1061);
        return intptr_t{0};
    });
    // The macro manager; afterwards the library is read again and buttons
    // that play a macro get a fresh copy of it.
    OnMessage(2062, [this](uintptr_t, intptr_t l) {
        if (l != CE_CLICKED) return intptr_t{0};
        m_pLink->MarkChanged(Change::MacroCopies);
        {
            CMacroManagerDlg dlg(this);
            dlg.DoModal();
        }
        g_MacroLibrary.LoadLibrary(MacroLibraryPath());
        const auto& keys = CurrentProfileRecord().Keys;
        if (std::any_of(keys.begin(), keys.end(),
                        [](const KeyAssignment& key) { return key.KeyValue[0] == 0x90; })) {
            m_pLink->MarkChanged(Change::Keys);
            ApplyNow();
        }
        RefreshAll();
        return intptr_t{0};
    });
    OnMessage(PM_OPEN_MACRO_SELECTION, [this](uintptr_t wParam, intptr_t) {
        OpenEditorAfterMenu(static_cast<unsigned>(wParam), 1064);
        return intptr_t{0};
    });
    OnMessage(1064, [this](uintptr_t, intptr_t) {
        CMacroSelectDlg dlg(this);
        dlg.DoModal();
        return intptr_t{0};
    });
    OnMessage(MACRO_CHOSEN_MESSAGE, [this](uintptr_t, intptr_t) {
        // The button plays the selected macro: its name after the macro prefix,
        // code 90 00 00 (slot and loop are filled in when the buttons go out).
        const MacroItem* pItem = g_MacroLibrary.ItemAt(g_MacroSelection);
        if (pItem != nullptr && pItem->IsMacro())
            AssignFromMenu(m_nEditorTarget,
                           {Text(190) + QString::fromStdU16String(pItem->MacroItemName), 0x90, 0x00, 0x00},
                           pItem->pMacro.get());
        else
            AssignFromMenu(m_nEditorTarget, {Text(34), 0x00, 0x00, 0x00});
        return intptr_t{0};
    });
    OnMessage(1034, [this](uintptr_t, intptr_t) {
        CShortcutDlg dlg(this, m_nEditorTarget);
        dlg.DoModal();
        return intptr_t{0};
    });
    OnMessage(1061, [this](uintptr_t, intptr_t) {
        CFireKeyDlg dlg(this, m_nEditorTarget);
        dlg.DoModal();
        return intptr_t{0};
    });
    for (unsigned nResult : {SHORTCUT_RESULT_MESSAGE, FIRE_KEY_RESULT_MESSAGE})
        OnMessage(nResult, [this](uintptr_t wParam, intptr_t lParam) {
            if (lParam != 0)
                AssignFromMenu(static_cast<unsigned>(wParam), *reinterpret_cast<const PopupResult*>(lParam));
            return intptr_t{0};
        });
    OnMessage(PM_CLOSE_SUBMENUS, [this](uintptr_t, intptr_t) {
        CloseSubMenus();
        return intptr_t{0};
    });
    for (const SubMenuMessages& messages : SubMenus) {
        OnMessage(messages.nOpen, [this, nOpen = messages.nOpen](uintptr_t wParam, intptr_t lParam) {
            OpenSubMenu(MakeSubMenu(nOpen), static_cast<unsigned>(wParam), static_cast<int>(lParam));
            return intptr_t{0};
        });
        OnMessage(messages.nSelect, [this](uintptr_t wParam, intptr_t lParam) {
            if (lParam != 0)
                AssignFromMenu(static_cast<unsigned>(wParam), *reinterpret_cast<const PopupResult*>(lParam));
            return intptr_t{0};
        });
        OnMessage(messages.nClose, [this](uintptr_t, intptr_t) {
            CloseSubMenus();
            return intptr_t{0};
        });
    }
}

void CZorvexDlg::OpenFunctionMenu(unsigned nComboId) {
    auto* pCombo = static_cast<CComboButton*>(FindControlById(nComboId));
    if (pCombo == nullptr) return;
    CloseSubMenus();
    ClosePopup(FunctionMenuSlot);
    // To the right of the combo, moved up when it would leave the screen.
    int nLeft = pCombo->m_rect.left + Scaled(161);
    int nTop = pCombo->m_rect.bottom - Scaled(20);
    const int nScreenHeight = screen() != nullptr ? screen()->availableGeometry().height() : 1080;
    if (nTop + y() + Scaled(314) > nScreenHeight) nTop = nScreenHeight - y() - Scaled(294);
    auto* pMenu = new CComboPopup();
    LoadRowPictures(*pMenu);
    pMenu->Create(this, QRect(mapToGlobal(QPoint(nLeft, nTop)), QSize(Scaled(300), Scaled(300))),
                  pMenu->SelectMessage(), static_cast<int>(nComboId));
    SetPopup(FunctionMenuSlot, pMenu);
    pCombo->m_bPopupOpen = true;
}

void CZorvexDlg::OpenSubMenu(std::unique_ptr<CWndPopup> pSubMenu, unsigned nComboId, int nRow) {
    CloseSubMenus();
    QWidget* pMenu = Popup(FunctionMenuSlot);
    auto* pFunctionMenu = dynamic_cast<CWndPopup*>(pMenu);
    if (pFunctionMenu == nullptr || nRow < 1 || static_cast<size_t>(nRow) > pFunctionMenu->Items().size())
        return;
    // Beside the row that asked for it.
    const SkinRect& row = pFunctionMenu->Items()[static_cast<size_t>(nRow - 1)].rect;
    const QPoint at = pMenu->mapToGlobal(QPoint(pMenu->width(), row.top));
    CWndPopup* p = pSubMenu.release();
    LoadRowPictures(*p);
    p->Create(this, QRect(at, QSize(Scaled(300), Scaled(300))), p->SelectMessage(),
              static_cast<int>(nComboId));
    SetPopup(p->Slot(), p);
}

void CZorvexDlg::OpenEditorAfterMenu(unsigned nComboId, unsigned nRunMessage) {
    m_nEditorTarget = nComboId;
    CloseSubMenus();
    ClosePopup(FunctionMenuSlot);
    if (auto* pCombo = static_cast<CComboButton*>(FindControlById(nComboId))) {
        pCombo->m_bPopupOpen = false;
        InvalidateRect(pCombo->m_rect);
    }
    QTimer::singleShot(0, this, [this, nRunMessage] { SendMessage(nRunMessage, m_nEditorTarget, 0); });
}

void CZorvexDlg::CloseSubMenus() {
    for (int nSlot : {3, 4, 5, 6, 7}) ClosePopup(nSlot);
}

void CZorvexDlg::AssignFromMenu(unsigned nComboId, const PopupResult& result, const MacroKey* pMacro) {
    const FunctionCode code = {result.b0, result.b1, result.b2};
    if (!AssignKeyFunction(static_cast<int>(nComboId), result.text.toStdU16String(), code, pMacro)) return;
    CloseSubMenus();
    ClosePopup(FunctionMenuSlot);
    auto* pCombo = static_cast<CComboButton*>(FindControlById(nComboId));
    if (pCombo != nullptr) pCombo->m_bPopupOpen = false;
    // The left-click guard: some button must keep the left click.
    const int nButton = static_cast<int>(nComboId) - FIRST_BUTTON_COMBO_ID;
    if (EnforceLeftButtonSafeguard(CurrentProfileRecord(), nButton)) {
        // Told a moment later, once the menus are gone; the forced change is not uploaded.
        QTimer::singleShot(100, this, [this] { RunAttention(150, 151, this); });
    } else {
        m_pLink->MarkChanged(Change::Keys);
        Apply();
    }
    RefreshAll();
}
