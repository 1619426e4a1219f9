#include "toolkit/DlgBase.h"
#include "toolkit/ControlAccessible.h"
#include "toolkit/FocusOrder.h"
#include "toolkit/OpenDialogTable.h"
#include "toolkit/WndPopup.h"

#include "app/UiScale.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <typeinfo>

namespace {
unsigned Flags(const QMouseEvent* pEvent) {
    return static_cast<unsigned>(pEvent->buttons().toInt());
}
} // namespace

CDlgBase::CDlgBase(QWidget* pParent) : QDialog(pParent) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Tavrin"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window itself takes the keys for its painted controls (a click
    // leaves an edit field its focus).
    setFocusPolicy(Qt::TabFocus);
    InstallAccessibleFactory();
}

CDlgBase::~CDlgBase() {
    // The screen reader's view of the controls goes before the controls.
    m_pAccessibles.reset();
    // Group 0 first, each in order.
    m_pHot = nullptr;
    m_pFocus = nullptr;
    m_pKeyFocus = nullptr;
    for (auto& group : m_vecControls) group.clear();
}

template <typename Fn> void CDlgBase::ForEachControl(Fn fn) const {
    for (const auto& group : m_vecControls)
        for (const auto& pControl : group) fn(*pControl);
}

intptr_t CDlgBase::SendMessage(unsigned nMessage, uintptr_t wParam, intptr_t lParam) {
    const auto it = m_handlers.find(nMessage);
    return it != m_handlers.end() ? it->second(wParam, lParam) : 0;
}

void CDlgBase::SendChoice(unsigned nMessage, unsigned nOwnerParam, const PopupResult& choice) {
    const auto it = m_choiceHandlers.find(nMessage);
    if (it == m_choiceHandlers.end()) return;
    const ChoiceHandler handler = it->second; // the handler may register others
    handler(nOwnerParam, choice);
}

CControlBase* CDlgBase::FindControlById(unsigned nId) const {
    for (const auto& group : m_vecControls)
        for (const auto& pControl : group)
            if (pControl->m_nId == nId) return pControl.get();
    return nullptr;
}

void CDlgBase::ReleaseAllImages() {
    ForEachControl([](CControlBase& control) { control.ReleaseImages(); });
}

void CDlgBase::InvalidateRect(const SkinRect& rect) {
    update(rect.ToQRect());
}

void CDlgBase::InitDialog() {
    if (m_bInitialised) return;
    m_bInitialised = true;
    setFixedSize(m_nWidth, m_nHeight);
    CreateControls(0, 0, m_nWidth, m_nHeight);
    if (EntersOpenDialogTable()) g_OpenDialogs.Enter(this);
    // Centred over the owner, or on the screen that holds the pointer; inside its usable area.
    const QWidget* pOwner = parentWidget();
    const QScreen* pScreen = pOwner != nullptr ? pOwner->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (pScreen == nullptr) pScreen = QGuiApplication::primaryScreen();
    if (pScreen == nullptr) return;
    const auto box = [](const QRect& rect) { return ScreenBox{rect.x(), rect.y(), rect.width(), rect.height()}; };
    const ScreenBox area = box(pScreen->availableGeometry());
    const ScreenBox placed = CentreOver(pOwner != nullptr ? box(pOwner->frameGeometry()) : area, m_nWidth,
                                        m_nHeight, area);
    move(placed.x, placed.y);
}

int CDlgBase::DoModal() {
    InitDialog();
    return exec();
}

void CDlgBase::EndDialog(int nResult) {
    done(nResult);
}

void CDlgBase::PrepareBackground(const QImage& bitmap) {
    const int w = bitmap.width();
    const int h = bitmap.height();
    m_nInset = (m_nWidth > w || m_nHeight > h) ? std::min(std::min(w, 100), h) : 0;
    if (bitmap.isNull()) return;
    m_crBackground = ComputeAverageColour(bitmap);
    m_bmpBackground = QImage(w, h, QImage::Format_RGB32);
    m_bmpBackground.fill(Qt::black);
    QPainter painter(&m_bmpBackground);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The source is always the main window's background size.
    painter.drawImage(QRect(0, 0, Scaled(w - m_nInset), Scaled(h - m_nInset)), bitmap,
                      QRect(0, 0, 1127, 740));
}

void CDlgBase::SetPopup(int nSlot, QWidget* pPopup) {
    if (nSlot < 0 || nSlot >= POPUP_SLOTS) return;
    m_pPopup[static_cast<size_t>(nSlot)] = pPopup;
    m_nPopupOrder[static_cast<size_t>(nSlot)] = pPopup != nullptr ? ++m_nPopupCount : 0;
}

QWidget* CDlgBase::Popup(int nSlot) const {
    return nSlot >= 0 && nSlot < POPUP_SLOTS ? m_pPopup[static_cast<size_t>(nSlot)].data() : nullptr;
}

void CDlgBase::ClosePopup(int nSlot) {
    if (nSlot < 0 || nSlot >= POPUP_SLOTS) return;
    auto& pPopup = m_pPopup[static_cast<size_t>(nSlot)];
    if (pPopup != nullptr) {
        if (m_pFocus != nullptr && m_pFocus != m_pHot) {
            m_pFocus->OnFocusLost(0);
            m_pFocus = nullptr;
        }
        pPopup->close();
    }
    pPopup = nullptr;
}

void CDlgBase::PopupsLoseActivation() {
    const auto popups = m_pPopup; // the closing messages change the slots
    for (const QPointer<QWidget>& pWidget : popups)
        if (auto* pPopup = dynamic_cast<CWndPopup*>(pWidget.data()); pPopup != nullptr && pPopup->isVisible())
            pPopup->OnLostActivation();
}

void CDlgBase::changeEvent(QEvent* pEvent) {
    QDialog::changeEvent(pEvent);
    if (pEvent->type() != QEvent::ActivationChange) return;
    if (!isActiveWindow()) {
        PopupsLoseActivation();
        return;
    }
    // An active window without a focused edit field has the keyboard
    // itself, with a control focused.
    if (focusWidget() == nullptr) setFocus(Qt::ActiveWindowFocusReason);
    EnsureKeyFocus();
}

void CDlgBase::DrawControls(QPainter& painter, const SkinRect& clip) {
    ForEachControl([&](CControlBase& control) {
        if (!control.IsDrawn() || !control.m_rect.Intersects(clip)) return;
        if (control.m_bMouseEnabled != 0 && !control.m_bDimmed) {
            control.Draw(painter, clip);
            return;
        }
        // A control switched off for the moment (or one that stands for
        // something switched off) is drawn faded.
        painter.save();
        painter.setOpacity(control.m_bMouseEnabled != 0 ? 0.45 : 0.35);
        control.Draw(painter, clip);
        painter.restore();
    });
}

bool CDlgBase::RepaintsWholeWindow(unsigned nId) const {
    return nId == 2040 || (nId >= 2049 && nId <= 2053) || (nId >= 3001 && nId <= 3004) ||
           (nId >= 3007 && nId <= 3009);
}

void CDlgBase::DrawDialogFrame(QPainter& painter, const SkinRect& client, const QString& strFrame,
                               int nFrameWidth, int nFrameHeight) {
    painter.fillRect(client.ToQRect(), ToQColor(m_crBackground));
    if (!m_bmpBackground.isNull()) {
        const int w = std::min(m_sizeBackground.width(), client.Width());
        const int h = std::min(m_sizeBackground.height(), client.Height());
        painter.drawImage(QPoint(0, 0), m_bmpBackground, QRect(0, 0, w, h));
    }
    DrawFrameBitmap(painter, strFrame, nFrameWidth, nFrameHeight);
    DrawControls(painter, client);
}

QImage CDlgBase::Render() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawBackground(painter, {0, 0, width(), height()});
    DrawFocusRing(painter);
    return image;
}

void CDlgBase::paintEvent(QPaintEvent* pEvent) {
    if (isMinimized()) return;
    // Qt paints into the window's back buffer and copies it in one go; only
    // the part to repaint is drawn (a blinking battery must not redraw the
    // whole window every second).
    const QRect rect = pEvent->rect();
    if (rect.isEmpty()) return;
    QPainter painter(this);
    painter.setClipRect(rect);
    DrawBackground(painter, {0, 0, width(), height()});
    DrawFocusRing(painter);
    painter.end();
    // What changed on the screen is told to screen readers.
    if (m_pAccessibles != nullptr) m_pAccessibles->AnnounceChanges(rect);
}

void CDlgBase::RouteMove(unsigned nFlags, int x, int y) {
    if (m_pHot != nullptr && m_pHot->m_rect.Contains(x, y)) {
        m_ptLast = {x, y};
        if (m_pHot->OnMouseMove(nFlags, x, y)) InvalidateRect(m_pHot->m_rect);
        return;
    }
    if (m_bPressed) return; // while a button is held no other control becomes hot
    CControlBase* pPrevious = m_pHot;
    m_ptLast = {x, y};
    CControlBase* pFound = nullptr;
    ForEachControl([&](CControlBase& control) {
        if (!control.IsDrawn() || control.m_bMouseEnabled == 0) return;
        control.OnMouseMove(nFlags, x, y);                    // every control may drop its hover look
        if (control.m_rect.Contains(x, y)) pFound = &control; // the last one wins
    });
    if (pPrevious != nullptr) InvalidateRect(pPrevious->m_rect);
    m_pHot = pFound;
    if (m_pHot != nullptr) InvalidateRect(m_pHot->m_rect);
}

void CDlgBase::mouseMoveEvent(QMouseEvent* pEvent) {
    if (m_ptMovePress) {
        if (!(pEvent->buttons() & Qt::LeftButton)) {
            m_ptMovePress.reset();
        } else if ((pEvent->globalPosition().toPoint() - *m_ptMovePress).manhattanLength() >=
                   QApplication::startDragDistance()) {
            m_ptMovePress.reset();
            StartWindowMove();
            return;
        }
    }
    const QPoint pt = pEvent->position().toPoint();
    RouteMove(Flags(pEvent), pt.x(), pt.y());
}

void CDlgBase::leaveEvent(QEvent* pEvent) {
    QDialog::leaveEvent(pEvent);
    if (m_bPressed || m_pHot == nullptr) return;
    m_ptLast = {-1, -1};
    m_pHot->OnMouseMove(0, -1, -1);
    InvalidateRect(m_pHot->m_rect);
    m_pHot = nullptr;
}

void CDlgBase::mousePressEvent(QMouseEvent* pEvent) {
    PopupsLoseActivation(); // a press outside the popups closes them, choosing nothing
    if (pEvent->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(pEvent);
        return;
    }
    const QPoint pt = pEvent->position().toPoint();
    if (m_pFocus != nullptr && m_pFocus != m_pHot) {
        m_pFocus->OnFocusLost(0);
        m_pFocus = nullptr;
    }
    // A press on the text that labels a box or a radio button works the
    // control, as a click on the control itself does.
    if (CControlBase* pLabelled = ControlLabelledAt(pt.x(), pt.y())) {
        if (FocusFollowsPress()) SetKeyFocus(pLabelled, false);
        pLabelled->Activate();
        return;
    }
    if (m_pHot == nullptr || !m_pHot->m_rect.Contains(pt.x(), pt.y()))
        RouteMove(Flags(pEvent), pt.x(), pt.y());
    if (m_pHot != nullptr && m_pHot->m_rect.Contains(pt.x(), pt.y())) {
        m_bPressed = true;
        m_pFocus = m_pHot;
        // A pressed control takes the keyboard focus (without the ring)
        // unless an edit field holds it.
        const QWidget* pFocusWidget = focusWidget();
        if (m_pHot->CanFocus() && FocusFollowsPress() && (pFocusWidget == nullptr || pFocusWidget == this))
            SetKeyFocus(m_pHot, false);
        m_rcPressed = m_pHot->m_rect;
        if (m_pHot->OnLButtonDown(Flags(pEvent), pt.x(), pt.y()) && m_pHot != nullptr)
            InvalidateRect(m_pHot->m_rect);
        return;
    }
    // A press on the background moves the window once it is dragged.
    m_rcPressed = {-1, -1, -1, -1};
    m_ptMovePress = pEvent->globalPosition().toPoint();
}

void CDlgBase::StartWindowMove() {
    if (windowHandle() != nullptr) windowHandle()->startSystemMove();
}

CControlBase* CDlgBase::ControlLabelledAt(int x, int y) {
    CControlBase* pFound = nullptr;
    ForEachControl([&](CControlBase& control) {
        if (pFound != nullptr || control.m_nLabelId == 0 || !control.CanFocus()) return;
        const QAccessible::Role nRole = control.Role();
        if (nRole != QAccessible::CheckBox && nRole != QAccessible::RadioButton) return;
        const CControlBase* pLabel = FindControlById(control.m_nLabelId);
        if (pLabel != nullptr && pLabel->IsDrawn() && pLabel->m_rect.Contains(x, y)) pFound = &control;
    });
    return pFound;
}

void CDlgBase::mouseReleaseEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) m_ptMovePress.reset();
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() == Qt::RightButton) {
        // A right release goes to the hot control when any group-0 control
        // holds the point, visible or not.
        const bool bInGroup0 =
            std::any_of(m_vecControls[0].begin(), m_vecControls[0].end(),
                        [&pt](const auto& pControl) { return pControl->m_rect.Contains(pt.x(), pt.y()); });
        if (bInGroup0 && m_pHot != nullptr) m_pHot->OnRButtonUp(Flags(pEvent), pt.x(), pt.y());
        return;
    }
    if (pEvent->button() != Qt::LeftButton) return;
    m_bPressed = false;
    if (m_pHot != nullptr) {
        CControlBase* pControl = m_pHot;
        const SkinRect rect = pControl->m_rect;
        const unsigned nId = pControl->m_nId;
        if (pControl->OnLButtonUp(Flags(pEvent), pt.x(), pt.y())) {
            if (m_pHot == nullptr) { // the handler took the hot control away
                m_bDblClick = false;
                m_rcPressed = {-1, -1, -1, -1};
                return;
            }
            if (RepaintsWholeWindow(nId))
                update();
            else
                InvalidateRect(rect);
        }
        if (m_rcPressed.Contains(pt.x(), pt.y()) || rect.Contains(pt.x(), pt.y())) {
            m_ptLast = pt;
        } else {
            m_ptLast = {-1, -1};
            m_pHot = nullptr;
        }
    }
    m_bDblClick = false;
    m_rcPressed = {-1, -1, -1, -1};
}

void CDlgBase::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    if (pEvent->button() != Qt::LeftButton || m_pHot == nullptr) return;
    CControlBase* pUnder = nullptr;
    ForEachControl([&](CControlBase& control) {
        if (pUnder == nullptr && control.m_rect.Contains(pt.x(), pt.y())) pUnder = &control;
    });
    if (pUnder == nullptr) return;
    m_pHot->OnLButtonDblClk(Flags(pEvent), pt.x(), pt.y());
    m_rcPressed = pUnder->m_rect;
    m_bDblClick = true;
}

// The keyboard.

std::vector<FocusStop> CDlgBase::FocusChain() const {
    std::vector<FocusStop> stops;
    std::vector<FocusPlace> places;
    ForEachControl([&](CControlBase& control) {
        if (!control.CanFocus()) return;
        stops.push_back({&control, nullptr});
        places.push_back({FocusGroup(control.m_rect), control.m_rect});
    });
    for (QWidget* pChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pChild->isWindow() || !pChild->isVisible() || !pChild->isEnabled() ||
            (pChild->focusPolicy() & Qt::TabFocus) == 0)
            continue;
        const QRect geometry = pChild->geometry();
        const SkinRect rect{geometry.left(), geometry.top(), geometry.right() + 1, geometry.bottom() + 1};
        stops.push_back({nullptr, pChild});
        places.push_back({FocusGroup(rect), rect});
    }
    std::vector<FocusStop> ordered;
    ordered.reserve(stops.size());
    for (const size_t i : FocusOrder(places)) ordered.push_back(stops[i]);
    return ordered;
}

std::vector<CControlBase*> CDlgBase::ControlsInOrder() const {
    std::vector<CControlBase*> controls;
    std::vector<FocusPlace> places;
    ForEachControl([&](CControlBase& control) {
        controls.push_back(&control);
        places.push_back({FocusGroup(control.m_rect), control.m_rect});
    });
    std::vector<CControlBase*> ordered;
    ordered.reserve(controls.size());
    for (const size_t i : FocusOrder(places)) ordered.push_back(controls[i]);
    return ordered;
}

void CDlgBase::InvalidateFocus() {
    if (m_pKeyFocus == nullptr) return;
    const int nMargin = Scaled(4);
    const SkinRect& rect = m_pKeyFocus->m_rect;
    InvalidateRect({rect.left - nMargin, rect.top - nMargin, rect.right + nMargin, rect.bottom + nMargin});
}

void CDlgBase::SetKeyFocus(CControlBase* pControl, bool bShowRing) {
    const bool bChanged = pControl != m_pKeyFocus;
    InvalidateFocus();
    m_pKeyFocus = pControl;
    m_bFocusRing = bShowRing && pControl != nullptr;
    InvalidateFocus();
    if (pControl != nullptr && focusWidget() != this) setFocus(Qt::OtherFocusReason);
    // Told once a screen reader (or anyone) has asked for the controls.
    if (bChanged && pControl != nullptr && m_pAccessibles != nullptr) m_pAccessibles->AnnounceFocus(*pControl);
}

bool CDlgBase::MoveKeyFocus(bool bNext) {
    const std::vector<FocusStop> chain = FocusChain();
    if (chain.empty()) return false;
    const QWidget* pFocusWidget = focusWidget();
    const bool bChildFocused = pFocusWidget != nullptr && pFocusWidget != this;
    const auto it = std::find_if(chain.begin(), chain.end(), [&](const FocusStop& stop) {
        return bChildFocused ? stop.pWidget == pFocusWidget : stop.pControl != nullptr && stop.pControl == m_pKeyFocus;
    });
    const int nCount = static_cast<int>(chain.size());
    int nIndex = 0;
    if (it == chain.end())
        nIndex = bNext ? 0 : nCount - 1;
    else
        nIndex = (static_cast<int>(it - chain.begin()) + (bNext ? 1 : nCount - 1)) % nCount;
    const FocusStop& stop = chain[static_cast<size_t>(nIndex)];
    if (stop.pWidget != nullptr) {
        InvalidateFocus();
        m_bFocusRing = false;
        stop.pWidget->setFocus(bNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    SetKeyFocus(stop.pControl, true);
    return true;
}

bool CDlgBase::IsFocusRingShown() const {
    if (!m_bFocusRing || m_pKeyFocus == nullptr || !m_pKeyFocus->CanFocus()) return false;
    const QWidget* pFocusWidget = focusWidget();
    return pFocusWidget == nullptr || pFocusWidget == this;
}

void CDlgBase::DrawFocusRing(QPainter& painter) {
    if (!IsFocusRingShown()) return;
    if (m_focusRing.IsEmpty()) LoadSkinImage(Skin("focus_ring.png"), m_focusRing);
    const int nMargin = Scaled(3);
    const SkinRect& rect = m_pKeyFocus->m_rect;
    DrawNineSlice(painter, m_focusRing,
                  QRect(rect.left - nMargin, rect.top - nMargin, rect.Width() + 2 * nMargin,
                        rect.Height() + 2 * nMargin),
                  FOCUS_RING_CORNER);
}

CWndPopup* CDlgBase::KeyPopup() const {
    CWndPopup* pNewest = nullptr;
    unsigned nNewest = 0;
    for (size_t i = 0; i < m_pPopup.size(); ++i) {
        auto* pPopup = dynamic_cast<CWndPopup*>(m_pPopup[i].data());
        if (pPopup != nullptr && pPopup->isVisible() && m_nPopupOrder[i] >= nNewest) {
            pNewest = pPopup;
            nNewest = m_nPopupOrder[i];
        }
    }
    return pNewest;
}

CControlAccessibles& CDlgBase::Accessibles() {
    if (m_pAccessibles == nullptr) m_pAccessibles = std::make_unique<CControlAccessibles>(*this);
    return *m_pAccessibles;
}

void CDlgBase::HighlightNewPopup(unsigned nOrderBefore) {
    if (m_nPopupCount == nOrderBefore) return;
    CWndPopup* pPopup = KeyPopup();
    if (pPopup == nullptr) return;
    // A menu opens on what the focused control is set to (a combo box's
    // function), else on its first row.
    const QString strSetting = m_pKeyFocus != nullptr ? m_pKeyFocus->SettingText().trimmed() : QString();
    if (strSetting.isEmpty() || !pPopup->HighlightRowNamed(strSetting)) pPopup->HighlightFirstRow();
}

bool CDlgBase::MoveInRadioRun(CControlBase& focus, int nKey) {
    const bool bBack = nKey == Qt::Key_Left || nKey == Qt::Key_Up;
    if (!bBack && nKey != Qt::Key_Right && nKey != Qt::Key_Down) return false;
    const std::vector<FocusStop> chain = FocusChain();
    const auto it = std::find_if(chain.begin(), chain.end(),
                                 [&](const FocusStop& stop) { return stop.pControl == &focus; });
    if (it == chain.end()) return false;
    // The run: the neighbours in the chain of the same kind.
    const auto sameKind = [&](const FocusStop& stop) {
        return stop.pControl != nullptr && typeid(*stop.pControl) == typeid(focus);
    };
    auto first = it;
    while (first != chain.begin() && sameKind(*(first - 1))) --first;
    auto last = it;
    while (last + 1 != chain.end() && sameKind(*(last + 1))) ++last;
    if (first == last) return true;
    auto next = bBack ? (it == first ? last : it - 1) : (it == last ? first : it + 1);
    SetKeyFocus(next->pControl, true);
    next->pControl->Activate();
    return true;
}

bool CDlgBase::RouteKey(QKeyEvent& key) {
    if (CapturesKeys()) return true;
    const int nKey = key.key();
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const unsigned nOrderBefore = m_nPopupCount;
    if (CWndPopup* pPopup = KeyPopup()) {
        pPopup->OnPopupKey(nKey, modifiers);
        HighlightNewPopup(nOrderBefore);
        // Back from the menu: screen readers are told the focused control
        // again, with what it is now set to.
        if (KeyPopup() == nullptr && m_pKeyFocus != nullptr && QAccessible::isActive())
            Accessibles().AnnounceFocus(*m_pKeyFocus);
        return true;
    }
    CControlBase* pFocus = m_pKeyFocus != nullptr && m_pKeyFocus->CanFocus() ? m_pKeyFocus : nullptr;
    if (pFocus == nullptr) return false;
    const bool bContextKey = nKey == Qt::Key_Menu || (nKey == Qt::Key_F10 && (modifiers & Qt::ShiftModifier) != 0);
    bool bTaken = false;
    if (bContextKey) {
        pFocus->OpenContextMenu();
        bTaken = true;
    } else if (pFocus->Role() == QAccessible::RadioButton && MoveInRadioRun(*pFocus, nKey)) {
        bTaken = true;
    } else {
        bTaken = pFocus->OnKey(nKey, modifiers);
    }
    if (!bTaken) return false;
    if (m_pKeyFocus != nullptr) {
        m_bFocusRing = true;
        InvalidateFocus();
    }
    HighlightNewPopup(nOrderBefore);
    return true;
}

void CDlgBase::OnEnterKey() {
    if (m_nDefaultId == 0) return;
    if (CControlBase* pDefault = FindControlById(m_nDefaultId); pDefault != nullptr && pDefault->CanFocus())
        pDefault->Activate();
}

void CDlgBase::OnEscapeKey() {
    reject();
}

void CDlgBase::keyPressEvent(QKeyEvent* pEvent) {
    if (RouteKey(*pEvent)) return;
    switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnEnterKey();
        return;
    case Qt::Key_Escape:
        OnEscapeKey();
        return;
    default:
        pEvent->ignore();
    }
}

bool CDlgBase::focusNextPrevChild(bool bNext) {
    if (CapturesKeys()) return true; // the key is the capture's
    PopupsLoseActivation();
    return MoveKeyFocus(bNext);
}

bool CDlgBase::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        const CControlBase* pUnder = nullptr;
        ForEachControl([&](CControlBase& control) {
            if (control.IsDrawn() && control.m_rect.Contains(pHelp->pos().x(), pHelp->pos().y())) pUnder = &control;
        });
        const QString strTip = pUnder != nullptr ? pUnder->ToolTip() : QString();
        if (strTip.isEmpty()) {
            QToolTip::hideText();
            pEvent->ignore();
        } else {
            QToolTip::showText(pHelp->globalPos(), strTip, this, pUnder->m_rect.ToQRect());
        }
        return true;
    }
    return QDialog::event(pEvent);
}

void CDlgBase::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    EnsureKeyFocus();
}

void CDlgBase::EnsureKeyFocus() {
    // The first stop (the default button when there is one) has the focus,
    // unless an edit field took it; the ring waits for the keyboard.
    const QWidget* pFocusWidget = focusWidget();
    if (m_pKeyFocus != nullptr || (pFocusWidget != nullptr && pFocusWidget != this)) return;
    CControlBase* pDefault = m_nDefaultId != 0 ? FindControlById(m_nDefaultId) : nullptr;
    if (pDefault != nullptr && pDefault->CanFocus()) {
        SetKeyFocus(pDefault, false);
        return;
    }
    for (const FocusStop& stop : FocusChain())
        if (stop.pControl != nullptr) {
            SetKeyFocus(stop.pControl, false);
            return;
        }
}

void CDlgBase::focusInEvent(QFocusEvent* pEvent) {
    QDialog::focusInEvent(pEvent);
    EnsureKeyFocus();
    InvalidateFocus();
    // Qt tells screen readers the window got the keyboard; which control has
    // it is ours to tell (at start, and back from a menu or another window).
    // Told after the window's own activation has gone out, or screen
    // readers take the window itself for what has the focus.
    if (QAccessible::isActive())
        QTimer::singleShot(0, this, [this] {
            if (m_pKeyFocus != nullptr && hasFocus()) Accessibles().AnnounceFocus(*m_pKeyFocus);
        });
}

void CDlgBase::focusOutEvent(QFocusEvent* pEvent) {
    QDialog::focusOutEvent(pEvent);
    InvalidateFocus();
}
