#include "toolkit/DlgBase.h"
#include "toolkit/OpenDialogTable.h"
#include "toolkit/WndPopup.h"

#include "app/UiScale.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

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
}

CDlgBase::~CDlgBase() {
    // Group 0 first, each in order.
    m_pHot = nullptr;
    m_pFocus = nullptr;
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
    if (nSlot >= 0 && nSlot < POPUP_SLOTS) m_pPopup[static_cast<size_t>(nSlot)] = pPopup;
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
    if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow()) PopupsLoseActivation();
}

void CDlgBase::DrawControls(QPainter& painter, const SkinRect& clip) {
    ForEachControl([&](CControlBase& control) {
        if (!control.IsDrawn() || !control.m_rect.Intersects(clip)) return;
        if (control.m_bMouseEnabled != 0) {
            control.Draw(painter, clip);
            return;
        }
        // A control switched off for the moment is drawn faded.
        painter.save();
        painter.setOpacity(0.35);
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
    if (m_pHot == nullptr || !m_pHot->m_rect.Contains(pt.x(), pt.y()))
        RouteMove(Flags(pEvent), pt.x(), pt.y());
    if (m_pHot != nullptr && m_pHot->m_rect.Contains(pt.x(), pt.y())) {
        m_bPressed = true;
        m_pFocus = m_pHot;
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
