#include "toolkit/WndPopup.h"
#include "toolkit/ControlAccessible.h"
#include "toolkit/LanguageText.h"

#include "app/Language.h"
#include "toolkit/ControlBase.h"
#include "toolkit/DlgBase.h"

#include "app/UiScale.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>

namespace {

void DrawRowText(QPainter& painter, const QFont& font, const SkinRect& rect, const QString& strText,
                 SkinColour nColour, Qt::Alignment nAlign) {
    const QRect area(rect.left + 2, rect.top, rect.Width() - 4, rect.Height());
    painter.setFont(font);
    painter.setPen(ToQColor(nColour));
    painter.drawText(area, nAlign | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font).elidedText(strText, Qt::ElideRight, area.width()));
}

// The lighting rows the list shows: row id, language entry, effect code.
struct LightingRow {
    int nId;
    int nEntry;
    uint8_t nEffect;
};
constexpr LightingRow LightingRows[] = {{2, 101, 2}, {3, 102, 3}, {10, 109, 0}};

} // namespace

// The message that opens the sub-menu of a function-menu row
// (PM_CLOSE_SUBMENUS for a row without one).
unsigned SubMenuMessage(int nRow);

CWndPopup::CWndPopup(int nKind, unsigned nSelectMsg, unsigned nCloseMsg, int nSlot, int nRowWidth)
    : m_nKind(nKind), m_nSelectMsg(nSelectMsg), m_nCloseMsg(nCloseMsg), m_nSlot(nSlot),
      m_nRowWidth(nRowWidth), m_font(CreateControlFont(g_nFontHeight)) {
    setAttribute(Qt::WA_DeleteOnClose); // the popup frees itself when its window goes
    setMouseTracking(true);
}

bool CWndPopup::Create(CDlgBase* pOwner, const QRect& screenRect, unsigned nSelectMsg, int nOwnerParam) {
    m_pOwner = pOwner;
    // Screen readers call the menu after the control it sets ("Button 2").
    if (const CControlBase* pFocus = pOwner != nullptr ? pOwner->KeyFocus() : nullptr) m_strName = pFocus->LabelText();
    m_nSelectMsg = nSelectMsg;
    m_nOwnerParam = nOwnerParam;
    // Never a task-bar or switcher entry and never focused: on X11 an
    // override-redirect window, on Wayland an xdg_popup of its owner that
    // takes no grab (sub-menus open beside rows while the menu stays live).
    // The owner closes the chain when it is pressed or loses activation.
    setParent(pOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(screenRect);
    InitItems();
    LayOut();
    // Anchored where the owner asked, kept inside the usable area of its screen.
    QRect placed(screenRect.topLeft(), size());
    const QScreen* pScreen = pOwner != nullptr ? pOwner->screen() : nullptr;
    if (pScreen != nullptr) {
        const QRect area = pScreen->availableGeometry();
        const ScreenBox box = PlaceInside({placed.x(), placed.y(), placed.width(), placed.height()},
                                          {area.x(), area.y(), area.width(), area.height()});
        placed.moveTo(box.x, box.y);
    }
    move(placed.topLeft());
    show();
    return true;
}

void CWndPopup::LoadPictures(const QString& strNormal, const QString& strHover, const QString& strSubNormal,
                             const QString& strSubHover) {
    LoadSkinImage(strNormal, m_rowNormal);
    LoadSkinImage(strHover, m_rowHover);
    LoadSkinImage(strSubNormal, m_subNormal);
    LoadSkinImage(strSubHover, m_subHover);
}

void CWndPopup::AddItem(const QString& strText, int nId, bool bSubmenu) {
    PopupItem item;
    item.id = nId;
    item.text = strText;
    item.submenu = bSubmenu ? 1 : 0;
    m_vecItems.push_back(std::move(item));
    LayOut();
}

void CWndPopup::AddSeparator() {
    PopupItem item;
    item.separator = 1;
    m_vecItems.push_back(std::move(item));
    LayOut();
}

void CWndPopup::LayOut() {
    const int s1 = Scaled(1);
    int y = s1;
    for (PopupItem& item : m_vecItems) {
        if (item.separator != 0) {
            item.rect = {s1, y + Scaled(2), Scaled(m_nRowWidth), y + Scaled(3)};
            y += Scaled(4);
        } else {
            item.rect = {s1, y, Scaled(m_nRowWidth), y + Scaled(22)};
            y += Scaled(22);
        }
    }
    resize(Scaled(m_nRowWidth + 1), y + s1);
}

int CWndPopup::RowAt(int x, int y) const {
    for (size_t i = 0; i < m_vecItems.size(); ++i)
        if (m_vecItems[i].separator == 0 && m_vecItems[i].rect.Contains(x, y)) return static_cast<int>(i);
    return -1;
}

intptr_t CWndPopup::SendToOwner(unsigned nMessage, uintptr_t wParam, intptr_t lParam) {
    return m_pOwner != nullptr ? m_pOwner->SendMessage(nMessage, wParam, lParam) : 0;
}

bool CWndPopup::OnPopupMouseMove(int x, int y) {
    if (m_nHover >= 0 && m_vecItems[static_cast<size_t>(m_nHover)].rect.Contains(x, y)) return false;
    const int nOld = m_nHover;
    m_nHover = RowAt(x, y);
    return m_nHover != nOld;
}

bool CWndPopup::OnPopupLButtonDown(int x, int y) {
    if (m_nHover >= 0 && !m_vecItems[static_cast<size_t>(m_nHover)].rect.Contains(x, y)) m_nHover = -1;
    return false;
}

bool CWndPopup::OnPopupLButtonUp(int x, int y) {
    if (m_nHover < 0) return false;
    const PopupItem& item = m_vecItems[static_cast<size_t>(m_nHover)];
    if (!item.rect.Contains(x, y)) {
        m_nHover = -1;
        return true;
    }
    Choose(item);
    return false;
}

void CWndPopup::FillResult(const PopupItem& item) {
    m_result = {item.text, static_cast<uint8_t>(item.id), 0, 0};
}

void CWndPopup::Choose(const PopupItem& item) {
    FillResult(item);
    if (m_pOwner != nullptr) m_pOwner->SendChoice(m_nSelectMsg, static_cast<unsigned>(m_nOwnerParam), m_result);
}

void CWndPopup::OnLostActivation() {
    if (m_nKind == 4 || m_nKind == 5) return;
    SendToOwner(m_nCloseMsg, static_cast<uintptr_t>(m_nOwnerParam), m_nKind);
}

void CWndPopup::DrawContent(QPainter& painter, const QRect&) {
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
        const PopupItem& item = m_vecItems[i];
        if (item.separator != 0) {
            painter.fillRect(item.rect.ToQRect(), ToQColor(COLOUR_SEPARATOR));
            continue;
        }
        const bool bHover = static_cast<int>(i) == m_nHover;
        const SkinImage& picture =
            item.submenu != 0 ? (bHover ? m_subHover : m_subNormal) : (bHover ? m_rowHover : m_rowNormal);
        DrawSkinImage(painter, picture, item.rect.ToQRect(), QRect(0, 0, picture.nWidth, picture.nHeight));
        DrawRowText(painter, m_font, item.rect, item.text, bHover ? COLOUR_TEXT_HOVER : COLOUR_TEXT_GREY,
                    Qt::AlignHCenter);
    }
}

QImage CWndPopup::Render() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawContent(painter, rect());
    return image;
}

void CWndPopup::paintEvent(QPaintEvent* pEvent) {
    QPainter painter(this);
    painter.drawImage(pEvent->rect(), Render(), pEvent->rect());
}

void CWndPopup::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_bPressed) return; // while the button is held the highlight stays
    const QPoint pt = pEvent->position().toPoint();
    if (OnPopupMouseMove(pt.x(), pt.y())) update();
}

void CWndPopup::leaveEvent(QEvent* pEvent) {
    QWidget::leaveEvent(pEvent);
    if (!m_bPressed && OnPopupMouseMove(-1, -1)) update();
}

void CWndPopup::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton) return;
    m_bPressed = true;
    const QPoint pt = pEvent->position().toPoint();
    if (OnPopupLButtonDown(pt.x(), pt.y())) update();
}

void CWndPopup::mouseReleaseEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::RightButton) {
        OnPopupRButtonUp(pt.x(), pt.y());
        return;
    }
    if (pEvent->button() != Qt::LeftButton) return;
    m_bPressed = false;
    if (OnPopupLButtonUp(pt.x(), pt.y())) update();
}

void CWndPopup::closeEvent(QCloseEvent* pEvent) {
    SendToOwner(PM_CLOSED, 0, 0);
    QWidget::closeEvent(pEvent);
}

bool CWndPopup::IsRowSelectable(int nRow) const {
    if (nRow < 0 || nRow >= static_cast<int>(m_vecItems.size())) return false;
    const PopupItem& item = m_vecItems[static_cast<size_t>(nRow)];
    return item.separator == 0 && !item.text.isEmpty();
}

void CWndPopup::SetHighlight(int nRow) {
    if (nRow == m_nHover) return;
    m_nHover = nRow;
    update();
    if (nRow >= 0) AnnouncePopupRow(*this, nRow);
}

void CWndPopup::HighlightFirstRow() {
    for (int i = 0; i < static_cast<int>(m_vecItems.size()); ++i)
        if (IsRowSelectable(i)) {
            SetHighlight(i);
            return;
        }
}

bool CWndPopup::HighlightRowNamed(const QString& strText) {
    for (int i = 0; i < static_cast<int>(m_vecItems.size()); ++i)
        if (IsRowSelectable(i) && m_vecItems[static_cast<size_t>(i)].text.trimmed() == strText) {
            SetHighlight(i);
            return true;
        }
    return false;
}

void CWndPopup::PressRow(int nRow) {
    if (!IsRowSelectable(nRow)) return;
    m_nHover = nRow;
    const SkinRect& rect = m_vecItems[static_cast<size_t>(nRow)].rect;
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    QPointer<CWndPopup> pAlive(this);
    OnPopupLButtonDown(x, y);
    if (pAlive != nullptr) OnPopupLButtonUp(x, y);
    if (pAlive != nullptr) update();
}

void CWndPopup::OnPopupKey(int nKey, Qt::KeyboardModifiers modifiers) {
    const int nCount = static_cast<int>(m_vecItems.size());
    const auto step = [&](int nFrom, int nDelta) {
        for (int n = 0, i = nFrom; n < nCount; ++n) {
            i = (i + nDelta + nCount) % nCount;
            if (IsRowSelectable(i)) return i;
        }
        return -1;
    };
    const bool bRow = m_nHover >= 0 && IsRowSelectable(m_nHover);
    switch (nKey) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int nStart = m_nHover >= 0 ? m_nHover : (nKey == Qt::Key_Down ? nCount - 1 : 0);
        const int nNew = step(nStart, nKey == Qt::Key_Down ? 1 : -1);
        if (nNew >= 0 && nNew != m_nHover) {
            SetHighlight(nNew);
            OnKeyHighlight();
        }
        return;
    }
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int nNew = step(nKey == Qt::Key_Home ? nCount - 1 : 0, nKey == Qt::Key_Home ? 1 : -1);
        if (nNew >= 0 && nNew != m_nHover) {
            SetHighlight(nNew);
            OnKeyHighlight();
        }
        return;
    }
    case Qt::Key_Right:
        if (bRow) OpenSubMenu(m_nHover);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (bRow && !OpenSubMenu(m_nHover)) PressRow(m_nHover);
        return;
    case Qt::Key_Left:
    case Qt::Key_Escape:
        if (IsSubMenu())
            SendToOwner(PM_CLOSE_SUBMENUS, static_cast<uintptr_t>(m_nOwnerParam), 0);
        else if (nKey == Qt::Key_Escape)
            OnLostActivation();
        return;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (bRow && (nKey == Qt::Key_Menu || (modifiers & Qt::ShiftModifier) != 0)) {
            const SkinRect& rect = m_vecItems[static_cast<size_t>(m_nHover)].rect;
            OnPopupRButtonUp((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        }
        return;
    default:
        return;
    }
}

void CWndPopup::showEvent(QShowEvent* pEvent) {
    QWidget::showEvent(pEvent);
    QAccessibleEvent event(this, QAccessible::PopupMenuStart);
    Announce(event);
}

void CWndPopup::hideEvent(QHideEvent* pEvent) {
    QAccessibleEvent event(this, QAccessible::PopupMenuEnd);
    Announce(event);
    QWidget::hideEvent(pEvent);
}

bool CWndPopup::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::WindowDeactivate) OnLostActivation();
    return QWidget::event(pEvent);
}

void CComboPopup::InitItems() {
    for (size_t i = 0; i < FunctionMenuRows.size(); ++i) {
        const FunctionMenuRow& row = FunctionMenuRows[i];
        AddItem(Text(row.nTextEntry), static_cast<int>(i) + 1, row.nAction == MenuAction::SubMenu);
    }
}

bool CComboPopup::OnPopupMouseMove(int x, int y) {
    const int nOld = m_nHover;
    const bool bChanged = CWndPopup::OnPopupMouseMove(x, y);
    if (!bChanged || m_nHover < 0 || m_nHover == nOld) return bChanged;
    // A sub-menu row asks the owner to open its sub-menu beside it; any other
    // row closes the sub-menus.
    const int nRow = m_vecItems[static_cast<size_t>(m_nHover)].id;
    const unsigned nMessage = SubMenuMessage(nRow);
    SendToOwner(nMessage, static_cast<uintptr_t>(m_nOwnerParam), nMessage == PM_CLOSE_SUBMENUS ? 0 : nRow);
    return bChanged;
}

bool CComboPopup::OpenSubMenu(int nIndex) {
    const int nRow = m_vecItems[static_cast<size_t>(nIndex)].id;
    const unsigned nMessage = SubMenuMessage(nRow);
    if (nMessage == PM_CLOSE_SUBMENUS) return false;
    SendToOwner(nMessage, static_cast<uintptr_t>(m_nOwnerParam), nRow);
    return true;
}

void CComboPopup::OnKeyHighlight() {
    SendToOwner(PM_CLOSE_SUBMENUS, static_cast<uintptr_t>(m_nOwnerParam), 0);
}

unsigned SubMenuMessage(int nRow) {
    unsigned nMessage = PM_CLOSE_SUBMENUS;
    switch (nRow) {
    case 6:
        nMessage = PM_OPEN_DPI_SUBMENU;
        break;
    case 11:
        nMessage = PM_OPEN_MULTIMEDIA_SUBMENU;
        break;
    case 12:
        nMessage = PM_OPEN_OFFICE_SUBMENU;
        break;
    case 13:
        nMessage = PM_OPEN_WINDOWS_SUBMENU;
        break;
    case 15:
        nMessage = PM_OPEN_DPI_LOCK_SUBMENU;
        break;
    default:
        break;
    }
    return nMessage;
}

bool CComboPopup::OnPopupLButtonDown(int x, int y) {
    if (m_nHover >= 0) {
        const PopupItem& item = m_vecItems[static_cast<size_t>(m_nHover)];
        if (item.rect.Contains(x, y) && item.id >= 1 && item.id <= 4) SendToOwner(PM_FUNCTION_SELECT, 0, 0);
    }
    return CWndPopup::OnPopupLButtonDown(x, y);
}

bool CComboPopup::OnPopupLButtonUp(int x, int y) {
    if (m_nHover < 0) return false;
    const PopupItem& item = m_vecItems[static_cast<size_t>(m_nHover)];
    if (!item.rect.Contains(x, y)) {
        m_nHover = -1;
        return true;
    }
    switch (item.id) {
    case 6:
    case 11:
    case 12:
    case 13:
    case 15:
        return false; // sub-menu rows choose nothing
    case 7:
        SendToOwner(PM_OPEN_FIRE_KEY, static_cast<uintptr_t>(m_nOwnerParam), 0);
        return false;
    case 9:
        SendToOwner(PM_OPEN_MACRO_SELECTION, static_cast<uintptr_t>(m_nOwnerParam), 0);
        return false;
    case 10:
        SendToOwner(PM_OPEN_SHORTCUT, static_cast<uintptr_t>(m_nOwnerParam), 0);
        return false;
    default:
        Choose(item);
        return false;
    }
}

void CComboPopup::FillResult(const PopupItem& item) {
    const FunctionMenuRow& row = FunctionMenuRows[static_cast<size_t>(item.id - 1)];
    m_result = {item.text, row.code[0], row.code[1], row.code[2]};
}

void CSubMenuPopup::InitItems() {
    const auto items = SubMenuItems(m_nSubMenu);
    for (size_t i = 0; i < items.size(); ++i)
        AddItem(QString::fromStdU16String(SubMenuItemName(m_nSubMenu, static_cast<int>(i))),
                static_cast<int>(i) + 1);
}

void CSubMenuPopup::FillResult(const PopupItem& item) {
    const FunctionCode& code = SubMenuItems(m_nSubMenu)[static_cast<size_t>(item.id - 1)].code;
    m_result = {item.text, code[0], code[1], code[2]};
}

void CComboLightingPopup::InitItems() {
    for (const LightingRow& row : LightingRows) AddItem(Text(row.nEntry), row.nId);
}

void CComboLightingPopup::FillResult(const PopupItem& item) {
    for (const LightingRow& row : LightingRows)
        if (row.nId == item.id) m_result = {item.text, row.nEffect, 0, 0};
}

void CComboActionInsertPopup::InitItems() {
    static constexpr int Entries[] = {20, 21, 22, 205, 206};
    for (int i = 0; i < 5; ++i) AddItem(Text(Entries[i]), i);
}

void CComboActionInsertPopup::FillResult(const PopupItem& item) {
    m_result = {item.text, static_cast<uint8_t>(item.id), 0, 0};
}

void CMacroListPopup::InitItems() {
    // Command, its text, and whether it is offered for no item, a macro, a folder.
    static constexpr struct {
        int nCommand;
        int nEntry;
        bool bNoItem;
        bool bMacro;
        bool bFolder;
    } Entries[] = {{0, 245, true, true, true}, {1, 246, true, true, true},  {2, 247, false, true, false},
                   {3, 248, true, true, true}, {4, 249, false, true, true}, {5, 250, false, true, true},
                   {6, 251, true, true, true}, {7, 252, true, true, true}};
    for (const auto& entry : Entries) {
        const bool bOffered = m_nTarget == NoItem            ? entry.bNoItem
                              : m_nTarget == MacroItemTarget ? entry.bMacro
                                                             : entry.bFolder;
        if (bOffered) AddItem(Text(entry.nEntry), entry.nCommand);
    }
}

void CMacroListPopup::FillResult(const PopupItem& item) {
    m_result = {item.text, static_cast<uint8_t>(item.id), 0, 0};
}

void CComboProfilePopup::InitItems() {
    AddItem(Text(10), 1);
    for (int k = 0; k < 5; ++k) AddItem({}, 2 + k);
    AddItem(Text(200), 7);
    LoadSkinImage(SkinPath("skins/header2_nr.png"), m_heading);
}

void CComboProfilePopup::SetProfileNames(const std::vector<QString>& names, int nCurrentRow, int nFirstHiddenRow) {
    for (size_t k = 0; k < 5; ++k)
        if (k + 1 < m_vecItems.size()) m_vecItems[k + 1].text = k < names.size() ? names[k] : QString();
    m_nCurrentRow = nCurrentRow;
    m_nFirstHiddenRow = nFirstHiddenRow;
    update();
}

void CComboProfilePopup::LayOut() {
    int y = 0;
    for (PopupItem& item : m_vecItems) {
        item.rect = {0, y, Scaled(230), y + Scaled(25)};
        y += Scaled(25);
    }
    resize(Scaled(230), y);
}

void CComboProfilePopup::DrawContent(QPainter& painter, const QRect&) {
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
        const PopupItem& item = m_vecItems[i];
        const bool bHover = static_cast<int>(i) == m_nHover;
        const QRect rect = item.rect.ToQRect();
        if (item.id == 1) {
            DrawSkinImage(painter, m_heading, rect, QRect(0, 0, 230, 25));
            DrawRowText(painter, m_font, item.rect, item.text, COLOUR_TEXT_GREY, Qt::AlignLeft);
        } else if (item.id == 7) {
            painter.fillRect(rect, ToQColor(0x000049)); // dark red
            DrawRowText(painter, m_font, item.rect, item.text, bHover ? COLOUR_TEXT_HOVER : COLOUR_TEXT_GREY,
                        Qt::AlignLeft);
        } else if (item.text.isEmpty()) {
            painter.fillRect(rect, ToQColor(0x1F1F1F));
        } else if (item.id >= m_nFirstHiddenRow) {
            // A hidden profile: dimmed, with the word that says so.
            painter.fillRect(rect, ToQColor(bHover ? 0x373737 : 0x1F1F1F));
            DrawRowText(painter, m_font, item.rect, item.text + QStringLiteral("  (") + Text(341) + QLatin1Char(')'),
                        bHover ? COLOUR_TEXT_GREY : 0x707070, Qt::AlignLeft);
        } else if (item.id == m_nCurrentRow) {
            // The current profile in the accent blue, never the add row's red;
            // heading, names and the add row share one left inset.
            painter.fillRect(rect, ToQColor(bHover ? 0x8A5A26 : 0x6A4419));
            DrawRowText(painter, m_font, item.rect, item.text, COLOUR_TEXT_HOVER, Qt::AlignLeft);
        } else {
            painter.fillRect(rect, ToQColor(bHover ? 0x373737 : 0x1F1F1F));
            DrawRowText(painter, m_font, item.rect, item.text, bHover ? COLOUR_TEXT_HOVER : COLOUR_TEXT_GREY,
                        Qt::AlignLeft);
        }
    }
}

bool CComboProfilePopup::OnPopupLButtonUp(int x, int y) {
    const int nRow = RowAt(x, y);
    if (nRow < 0) return false;
    const PopupItem& item = m_vecItems[static_cast<size_t>(nRow)];
    if (item.id == 1 || item.text.isEmpty()) return false; // the heading and empty rows ignore clicks
    SendToOwner(PM_PROFILE_SELECT, CE_CLICKED, item.id);
    return false;
}

bool CComboProfilePopup::IsRowSelectable(int nRow) const {
    return CWndPopup::IsRowSelectable(nRow) && m_vecItems[static_cast<size_t>(nRow)].id != 1;
}

bool CComboProfilePopup::OnPopupRButtonUp(int x, int y) {
    const int nRow = RowAt(x, y);
    if (nRow < 0) return false;
    const PopupItem& item = m_vecItems[static_cast<size_t>(nRow)];
    if (item.id < 2 || item.id > 6 || item.id >= m_nFirstHiddenRow || item.text.isEmpty()) return false;
    SendToOwner(PM_PROFILE_SELECT, CE_RIGHT_CLICK, item.id);
    return false;
}

void CProfileRKeyPopup::InitItems() {
    for (int k = 0; k < 4; ++k) AddItem(Text(90 + k), k + 1);
    AddSeparator();
    AddItem(Text(342), 7); // the rules of automatic switching
    AddSeparator();
    AddItem(Text(374), 8); // save to the profile library
    AddItem(Text(375), 9); // the profile library
}

void CProfileRKeyPopup::FillResult(const PopupItem& item) {
    m_result = {item.text, static_cast<uint8_t>(item.id - 1), 0, 0}; // the command code 0..3
}
