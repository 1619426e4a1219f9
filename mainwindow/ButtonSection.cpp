#include "mainwindow/ButtonSection.h"

#include "app/Language.h"

#include "macros/MacroLibrary.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/FireKeyDlg.h"
#include "mainwindow/MacroManagerDlg.h"
#include "mainwindow/MacroSelectDlg.h"
#include "mainwindow/ShortcutDlg.h"
#include "model/ButtonCodes.h"
#include "model/Profile.h"
#include "toolkit/LanguageText.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/SelectorControls.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int FunctionMenuSlot = 0;
constexpr int SUB_MENU_ROW_WIDTH = 161; // design pixels, as the sub-menus lay out their rows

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

constexpr int RowY[9] = {82, 112, 141, 170, 199, 228, 257, 286, 315};

} // namespace

void CButtonSection::Create() {
    for (int k = 1; k <= 9; ++k) {
        const int y = RowY[k - 1];
        auto number =
            std::make_unique<CStaticImage>(&m_dlg, ID_MOUSE_PICTURE, ScaledRect(52, y, 73, y + 19), true, k <= 5);
        number->LoadPicture(Skin(QStringLiteral("mouse/serial_number%1.png").arg(k)));
        m_dlg.AddControl(0, std::move(number));
        auto combo = std::make_unique<CComboButton>(
            MSG_BUTTON_COMBO, &m_dlg, ID_BUTTON_COMBO_FIRST + static_cast<unsigned>(k - 1),
            ScaledRect(82, y - 1, 244, y + 20), QStringLiteral("Disable"), true, k <= 5, false, TF_LEFT,
            QStringLiteral("Disable"));
        combo->m_pictures.LoadSkinStates("combo2_nr.png", "combo2_ov.png");
        combo->m_nLeftInset = Scaled(8);
        combo->m_nTipEntry = 363; // "Button " and its number: what the box sets
        combo->m_nTipNumber = k;
        m_dlg.AddControl(0, std::move(combo));
    }
    auto manager = std::make_unique<CImageButton>(&m_dlg, ID_MACRO_MANAGER, ScaledRect(36, 320, 266, 345),
                                                  Text(8), true, true, false, TF_CENTER);
    manager->m_pictures.LoadSkinStates("button1_nr.png", "button1_ov.png");
    m_dlg.AddControl(0, std::move(manager));
    CreateHandlers();
}

void CButtonSection::Refresh(const Profile& profile) {
    for (int k = 0; k < PROFILE_BUTTON_COUNT; ++k)
        if (auto* pCombo = m_dlg.FindControl<CComboButton>(ID_BUTTON_COMBO_FIRST + static_cast<unsigned>(k)))
            pCombo->SetText(QString::fromStdU16String(
                ShownName(profile.Keys[static_cast<size_t>(k)].KeyName, FUNCTION_NAME_ENTRIES[0], FUNCTION_NAME_ENTRIES[1])));
}

void CButtonSection::CreateHandlers() {
    m_dlg.OnMessage(MSG_BUTTON_COMBO, [this](uintptr_t wParam, intptr_t lParam) {
        const auto nComboId = static_cast<unsigned>(wParam);
        if (lParam == CE_CLICKED) OpenFunctionMenu(nComboId);
        if (lParam == CE_ENTERED) m_nHighlightButton = static_cast<int>(nComboId) - 2012;
        if (lParam == CE_LEFT) m_nHighlightButton = 0;
        if (lParam == CE_ENTERED || lParam == CE_LEFT) m_dlg.InvalidateRect(ScaledRect(457, 171, 672, 569));
        return intptr_t{0};
    });
    // A press on a row comes as a message (nothing to do here), a choice as a choice.
    m_dlg.OnChoice(PM_FUNCTION_SELECT, [this](unsigned nComboId, const PopupResult& choice) {
        if (nComboId != 0) AssignFromMenu(nComboId, choice);
    });
    m_dlg.OnMessage(PM_FUNCTION_CLOSE, [this](uintptr_t wParam, intptr_t) {
        CloseSubMenus();
        m_dlg.ClosePopup(FunctionMenuSlot);
        if (auto* pCombo = m_dlg.FindControl<CComboButton>(static_cast<unsigned>(wParam))) {
            pCombo->m_bPopupOpen = false;
            m_dlg.InvalidateRect(pCombo->m_rect);
        }
        return intptr_t{0};
    });
    // The editors open once the menu has closed (the request is posted first).
    for (const auto& [nOpen, nRun] : {std::pair{PM_OPEN_SHORTCUT, MSG_RUN_SHORTCUT_EDITOR},
                                      std::pair{PM_OPEN_FIRE_KEY, MSG_RUN_FIRE_KEY_EDITOR},
                                      std::pair{PM_OPEN_MACRO_SELECTION, MSG_RUN_MACRO_SELECTION}})
        m_dlg.OnMessage(nOpen, [this, nRun = nRun](uintptr_t wParam, intptr_t) {
            OpenEditorAfterMenu(static_cast<unsigned>(wParam), nRun);
            return intptr_t{0};
        });
    m_dlg.OnMessage(ID_MACRO_MANAGER, [this](uintptr_t, intptr_t l) {
        if (l == CE_CLICKED) OpenMacroManager();
        return intptr_t{0};
    });
    m_dlg.OnMessage(MSG_RUN_MACRO_SELECTION, [this](uintptr_t, intptr_t) {
        CMacroSelectDlg dlg(&m_dlg);
        dlg.DoModal();
        return intptr_t{0};
    });
    m_dlg.OnMessage(MACRO_CHOSEN_MESSAGE, [this](uintptr_t, intptr_t) {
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
    m_dlg.OnMessage(MSG_RUN_SHORTCUT_EDITOR, [this](uintptr_t, intptr_t) {
        CShortcutDlg dlg(&m_dlg, m_nEditorTarget);
        dlg.DoModal();
        return intptr_t{0};
    });
    m_dlg.OnMessage(MSG_RUN_FIRE_KEY_EDITOR, [this](uintptr_t, intptr_t) {
        CFireKeyDlg dlg(&m_dlg, m_nEditorTarget);
        dlg.DoModal();
        return intptr_t{0};
    });
    for (unsigned nResult : {SHORTCUT_RESULT_MESSAGE, FIRE_KEY_RESULT_MESSAGE})
        m_dlg.OnChoice(nResult, [this](unsigned nComboId, const PopupResult& choice) {
            AssignFromMenu(nComboId, choice);
        });
    m_dlg.OnMessage(PM_CLOSE_SUBMENUS, [this](uintptr_t, intptr_t) {
        CloseSubMenus();
        return intptr_t{0};
    });
    for (const SubMenuMessages& messages : SubMenus) {
        m_dlg.OnMessage(messages.nOpen, [this, nOpen = messages.nOpen](uintptr_t wParam, intptr_t lParam) {
            OpenSubMenu(MakeSubMenu(nOpen), static_cast<unsigned>(wParam), static_cast<int>(lParam));
            return intptr_t{0};
        });
        m_dlg.OnChoice(messages.nSelect, [this](unsigned nComboId, const PopupResult& choice) {
            AssignFromMenu(nComboId, choice);
        });
        m_dlg.OnMessage(messages.nClose, [this](uintptr_t, intptr_t) {
            CloseSubMenus();
            return intptr_t{0};
        });
    }
}

// The macro manager; afterwards the library is read again and buttons that
// play a macro get a fresh copy of it.
void CButtonSection::OpenMacroManager() {
    {
        CMacroManagerDlg dlg(&m_dlg);
        dlg.DoModal();
    }
    g_MacroLibrary.LoadLibrary(MacroLibraryPath());
    m_session.MacroLibraryEdited();
}

void CButtonSection::OpenFunctionMenu(unsigned nComboId) {
    auto* pCombo = m_dlg.FindControl<CComboButton>(nComboId);
    if (pCombo == nullptr) return;
    CloseSubMenus();
    m_dlg.ClosePopup(FunctionMenuSlot);
    // To the right of the combo, moved up when it would leave the screen.
    int nLeft = pCombo->m_rect.left + Scaled(161);
    int nTop = pCombo->m_rect.bottom - Scaled(20);
    const int nScreenHeight = m_dlg.screen() != nullptr ? m_dlg.screen()->availableGeometry().height() : 1080;
    if (nTop + m_dlg.y() + Scaled(314) > nScreenHeight) nTop = nScreenHeight - m_dlg.y() - Scaled(294);
    auto* pMenu = new CComboPopup();
    LoadRowPictures(*pMenu);
    pMenu->Create(&m_dlg, QRect(m_dlg.mapToGlobal(QPoint(nLeft, nTop)), QSize(Scaled(300), Scaled(300))),
                  pMenu->SelectMessage(), static_cast<int>(nComboId));
    m_dlg.SetPopup(FunctionMenuSlot, pMenu);
    pCombo->m_bPopupOpen = true;
}

void CButtonSection::OpenSubMenu(std::unique_ptr<CWndPopup> pSubMenu, unsigned nComboId, int nRow) {
    CloseSubMenus();
    QWidget* pMenu = m_dlg.Popup(FunctionMenuSlot);
    auto* pFunctionMenu = dynamic_cast<CWndPopup*>(pMenu);
    if (pFunctionMenu == nullptr || nRow < 1 || static_cast<size_t>(nRow) > pFunctionMenu->Items().size())
        return;
    // Beside the row that asked for it: to the right of the menu, or to its
    // left where the screen has no room on the right.
    const SkinRect& row = pFunctionMenu->Items()[static_cast<size_t>(nRow - 1)].rect;
    QPoint at = pMenu->mapToGlobal(QPoint(pMenu->width(), row.top));
    const int nWidth = Scaled(SUB_MENU_ROW_WIDTH + 1);
    if (const QScreen* pScreen = pMenu->screen();
        pScreen != nullptr && at.x() + nWidth > pScreen->availableGeometry().right() + 1)
        at = pMenu->mapToGlobal(QPoint(-nWidth, row.top));
    CWndPopup* p = pSubMenu.release();
    LoadRowPictures(*p);
    p->Create(&m_dlg, QRect(at, QSize(Scaled(300), Scaled(300))), p->SelectMessage(), static_cast<int>(nComboId));
    m_dlg.SetPopup(p->Slot(), p);
}

void CButtonSection::OpenEditorAfterMenu(unsigned nComboId, unsigned nRunMessage) {
    m_nEditorTarget = nComboId;
    CloseSubMenus();
    m_dlg.ClosePopup(FunctionMenuSlot);
    if (auto* pCombo = m_dlg.FindControl<CComboButton>(nComboId)) {
        pCombo->m_bPopupOpen = false;
        m_dlg.InvalidateRect(pCombo->m_rect);
    }
    QTimer::singleShot(0, &m_dlg, [this, nRunMessage] { m_dlg.SendMessage(nRunMessage, m_nEditorTarget, 0); });
}

void CButtonSection::CloseSubMenus() {
    for (int nSlot : {3, 4, 5, 6, 7}) m_dlg.ClosePopup(nSlot);
}

void CButtonSection::AssignFromMenu(unsigned nComboId, const PopupResult& result, const MacroKey* pMacro) {
    const FunctionCode code = {result.b0, result.b1, result.b2};
    const int nButton = static_cast<int>(nComboId) - static_cast<int>(ID_BUTTON_COMBO_FIRST);
    if (!AssignKeyFunction(nButton, result.text.toStdU16String(), code, pMacro)) return;
    CloseSubMenus();
    m_dlg.ClosePopup(FunctionMenuSlot);
    if (auto* pCombo = m_dlg.FindControl<CComboButton>(nComboId)) pCombo->m_bPopupOpen = false;
    // The left-click guard: some button must keep the left click.
    if (EnforceLeftButtonSafeguard(CurrentProfileRecord(), nButton)) {
        // Told a moment later, once the menus are gone; the forced change is not uploaded.
        QTimer::singleShot(100, &m_dlg, [this] { RunAttention(150, 151, &m_dlg); });
        m_session.ProfilesEdited();
    } else {
        m_session.ProfileEdited();
    }
}
