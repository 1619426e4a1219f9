#include "mainwindow/MacroSelectDlg.h"

#include "macros/MacroLibrary.h"
#include "mainwindow/AttentionDlg.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/EditShowList.h"
#include "toolkit/LanguageText.h"
#include "toolkit/ValueControls.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace {

constexpr unsigned TreeId = 2015;
constexpr unsigned ScrollBarId = 2021;
constexpr SkinColour COLOUR_FRAME = 0x949494;

} // namespace

CMacroSelectDlg::CMacroSelectDlg(CDlgBase* pOwner)
    : CSecondaryDlg(528, 365, QStringLiteral("skins/Frame_Macro_Manager.bmp"), Text(191), pOwner),
      m_pOwner(pOwner) {
    g_MacroLibrary.CloseAllFolders();
    g_MacroSelection = MacroLocation{};
    const auto refresh = [this](uintptr_t, intptr_t) {
        SyncScrollBar();
        update();
        return intptr_t{0};
    };
    OnMessage(TreeId, refresh);
    OnMessage(ScrollBarId, [this](uintptr_t wParam, intptr_t lParam) {
        if (m_pTree == nullptr || m_pScrollBar == nullptr) return intptr_t{0};
        const int nPage = std::max(1, m_pTree->PageRows() - 1);
        if (lParam == CE_PRESSED && wParam == SP_UP) m_pTree->ScrollTo(m_pTree->FirstRow() - 1);
        if (lParam == CE_PRESSED && wParam == SP_DOWN) m_pTree->ScrollTo(m_pTree->FirstRow() + 1);
        if (lParam == CE_PRESSED && wParam == SP_TRACK_ABOVE) m_pTree->ScrollTo(m_pTree->FirstRow() - nPage);
        if (lParam == CE_PRESSED && wParam == SP_TRACK_BELOW) m_pTree->ScrollTo(m_pTree->FirstRow() + nPage);
        if (lParam == CE_DRAGGED) m_pTree->ScrollTo(m_pScrollBar->m_nPos);
        SyncScrollBar();
        update();
        return intptr_t{0};
    });
}

void CMacroSelectDlg::CreateControls(int, int, int, int) {
    AddText(2025, ScaledRect(24, 35, 124, 52), Text(191), COLOUR_TEXT_GREY, TF_LEFT | TF_VCENTER);
    AddCloseButton(2004, ScaledRect(505, 3, 520, 18));
    auto tree = std::make_unique<CEditShowList>(this, TreeId, ScaledRect(25, 54, 488, 323), g_MacroLibrary);
    LoadSkinImage(Skin("foldr_open.png"), tree->m_open);
    LoadSkinImage(Skin("foldr_close.png"), tree->m_closed);
    tree->m_nLabelId = 2025;
    m_pTree = AddControl(0, std::move(tree));
    auto scrollBar =
        std::make_unique<CVScrollBar>(this, ScrollBarId, ScaledRect(489, 53, 507, 324), true, true);
    scrollBar->LoadArrows();
    m_pScrollBar = AddControl(0, std::move(scrollBar));
    AddButton(2010, ScaledRect(232, 333, 297, 356), Text(4), [this] { Confirm(); });
    SyncScrollBar();
}

void CMacroSelectDlg::SyncScrollBar() {
    if (m_pTree == nullptr || m_pScrollBar == nullptr) return;
    m_pScrollBar->SetScrollInfo(m_pTree->FirstRow(), m_pTree->PageRows(), std::max(1, m_pTree->RowCount()));
}

void CMacroSelectDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    CSecondaryDlg::DrawBackground(painter, client);
    painter.setPen(ToQColor(COLOUR_FRAME));
    painter.drawRect(ScaledRect(24, 53, 489, 324).ToQRect().adjusted(0, 0, -1, -1));
}

bool CMacroSelectDlg::Confirm() {
    const MacroItem* pItem = g_MacroLibrary.ItemAt(g_MacroSelection);
    if (pItem == nullptr || !pItem->IsMacro()) {
        RunAttention(150, 234, this);
        return false;
    }
    if (m_pOwner != nullptr) m_pOwner->SendMessage(MACRO_CHOSEN_MESSAGE, 0, 0);
    Finish(QDialog::Accepted);
    return true;
}

void CMacroSelectDlg::wheelEvent(QWheelEvent* pEvent) {
    if (m_pTree == nullptr) return;
    const QPoint pt = pEvent->position().toPoint();
    if (!m_pTree->m_rect.Contains(pt.x(), pt.y())) return;
    m_pTree->ScrollTo(m_pTree->FirstRow() + (pEvent->angleDelta().y() > 0 ? -1 : 1));
    SyncScrollBar();
    update();
}

