// The base of every window the user works in: a frameless window painted
// entirely by the program (through one off-screen image), hosting windowless
// controls in seven groups, routing the mouse to them, moving the window when
// the background is dragged, and keeping track of up to eleven popups.
#pragma once

#include "toolkit/ControlBase.h"
#include "toolkit/PopupResult.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <memory>
#include <unordered_map>
#include <vector>

constexpr int CONTROL_GROUPS = 7;
constexpr int POPUP_SLOTS = 11;

class CControlAccessibles;
class CWndPopup;
class QKeyEvent;

// A place the keyboard focus stops at: a painted control or a child widget
// (an edit field).
struct FocusStop {
    CControlBase* pControl = nullptr;
    QWidget* pWidget = nullptr;
};

class CDlgBase : public QDialog {
public:
    explicit CDlgBase(QWidget* pParent = nullptr);
    ~CDlgBase() override;

    // A control's notification: runs the handler registered for the message
    // number, synchronously, and returns its result (0 when none).
    intptr_t SendMessage(unsigned nMessage, uintptr_t wParam, intptr_t lParam);
    using Handler = std::function<intptr_t(uintptr_t wParam, intptr_t lParam)>;
    void OnMessage(unsigned nMessage, Handler handler) { m_handlers[nMessage] = std::move(handler); }
    // A choice made in a popup or an editor: runs the handler registered for
    // the message with the owner's parameter (the control the popup was
    // opened for) and the choice.
    using ChoiceHandler = std::function<void(unsigned nOwnerParam, const PopupResult& choice)>;
    void OnChoice(unsigned nMessage, ChoiceHandler handler) { m_choiceHandlers[nMessage] = std::move(handler); }
    void SendChoice(unsigned nMessage, unsigned nOwnerParam, const PopupResult& choice);

    // Adds a control to a group (the dialog owns it from then on).
    template <typename T> T* AddControl(int nGroup, std::unique_ptr<T> pControl) {
        T* p = pControl.get();
        m_vecControls[static_cast<size_t>(nGroup)].push_back(std::move(pControl));
        return p;
    }
    CControlBase* FindControlById(unsigned nId) const;
    // The box or radio button whose label text (m_nLabelId) lies at the point.
    CControlBase* ControlLabelledAt(int x, int y);
    // The control `nId` as the class it was created as; null when there is
    // none or it is of another class.
    template <typename T> T* FindControl(unsigned nId) const { return dynamic_cast<T*>(FindControlById(nId)); }
    void ReleaseAllImages();
    void InvalidateRect(const SkinRect& rect);
    // Sizes the window (a fixed size: tiling window managers float it),
    // creates the controls, and centres it over its owner or on its screen,
    // inside the screen's usable area.
    void InitDialog();
    // A modal run; the result of EndDialog.
    int DoModal();
    void EndDialog(int nResult);

    // The background: a bitmap whose average colour fills the window first.
    void PrepareBackground(const QImage& bitmap);

    // Popups (slot 0..10): a popup window or null.
    void SetPopup(int nSlot, QWidget* pPopup);
    QWidget* Popup(int nSlot) const;
    void ClosePopup(int nSlot);
    // Every open popup is told it lost activation (each sends its closing
    // message): a press on this window outside them, or this window losing
    // activation.
    void PopupsLoseActivation();

    // The window's contents as the screen would show them.
    QImage Render();

    // The keyboard focus among the painted controls (null: none, or a child
    // widget has it). Tab and Shift+Tab move it along the focus chain:
    // group by group (FocusGroup), top to bottom, left to right.
    CControlBase* KeyFocus() const { return m_pKeyFocus; }
    // Gives a control the focus; `bShowRing` draws the focus ring around it
    // (a focus set by the keyboard).
    void SetKeyFocus(CControlBase* pControl, bool bShowRing);
    std::vector<FocusStop> FocusChain() const;
    // Every control, static ones included, in the order of the focus chain.
    std::vector<CControlBase*> ControlsInOrder() const;
    bool MoveKeyFocus(bool bNext);
    // The ring is drawn: set by the keyboard, the control can take the
    // focus, and no child widget has the focus.
    bool IsFocusRingShown() const;
    // The popup the keyboard works in: the open popup opened last.
    CWndPopup* KeyPopup() const;
    // The screen-reader side of the controls (made on first use).
    CControlAccessibles& Accessibles();
    // What screen readers take the window for: a dialog (whose texts they
    // read when it comes up) unless a window says it is an application's
    // main window (QAccessible::Window, of which they read the title).
    virtual QAccessible::Role WindowRole() const { return QAccessible::Dialog; }

    int m_nWidth = 2254;
    int m_nHeight = 1480;
    SkinColour m_crBackground = 0xEFE2BA;
    QSize m_sizeBackground{100, 100};
    QImage m_bmpBackground;
    int m_nInset = 0;
    bool m_bPressed = false;
    SkinRect m_rcPressed{-1, -1, -1, -1};
    bool m_bDblClick = false;
    QPoint m_ptLast{-1, -1};
    std::array<std::vector<std::unique_ptr<CControlBase>>, CONTROL_GROUPS> m_vecControls;
    CControlBase* m_pHot = nullptr;
    CControlBase* m_pFocus = nullptr;
    // State the window's controls share: the radio buttons' checked bits
    // (RadioMaskBit), the highlighted DPI level (bit k for button 3290 + k),
    // and the tabs' two selections (profile slot, page).
    uint32_t m_nRadioMask = 0;
    uint32_t m_nDpiLevelMask = 0;
    int m_nSelectedProfileSlot = 0;
    int m_nSelectedPage = 0;
    // The default button's id (0: none): Enter presses it.
    unsigned m_nDefaultId = 0;

protected:
    virtual void DrawBackground(QPainter& painter, const SkinRect& client) = 0;
    virtual void DrawControls(QPainter& painter, const SkinRect& clip);
    virtual void CreateControls(int left, int top, int right, int bottom) = 0;
    // The group of the focus chain a rectangle belongs to (the chain visits
    // groups in increasing order).
    virtual int FocusGroup(const SkinRect&) const { return 0; }
    // While true every key goes to a capture (a macro being recorded, a
    // shortcut being taken) and none moves the focus or presses a control.
    virtual bool CapturesKeys() const { return false; }
    // A press on a control gives it the keyboard focus (a window taking
    // keys may keep the focus where it is).
    virtual bool FocusFollowsPress() const { return true; }
    // Enter or Escape that no focused control took: Enter presses the
    // default button (m_nDefaultId), Escape closes the window.
    virtual void OnEnterKey();
    virtual void OnEscapeKey();
    // The keys of the focus chain, the focused control and the open popup;
    // true when taken (a window's own keys come after).
    bool RouteKey(QKeyEvent& key);
    void keyPressEvent(QKeyEvent* pEvent) override;
    bool focusNextPrevChild(bool bNext) override;
    bool event(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    // Secondary windows enter the open-dialog table when they initialise.
    virtual bool EntersOpenDialogTable() const { return false; }
    // Ids whose click re-lays out the whole window (the main window's tabs).
    virtual bool RepaintsWholeWindow(unsigned nId) const;
    // Hands the window to the window manager or compositor to move (a press
    // on the background dragged past the drag distance).
    virtual void StartWindowMove();
    // The common background of a secondary dialog: colour, background copy,
    // frame bitmap, controls.
    void DrawDialogFrame(QPainter& painter, const SkinRect& client, const QString& strFrame, int nFrameWidth,
                         int nFrameHeight);

    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    template <typename Fn> void ForEachControl(Fn fn) const;
    void RouteMove(unsigned nFlags, int x, int y);
    void DrawFocusRing(QPainter& painter);
    // Gives the first stop the focus when no control and no edit field has it.
    void EnsureKeyFocus();
    void InvalidateFocus();
    // Arrows on a radio button choose the next one of its run in the chain.
    bool MoveInRadioRun(CControlBase& focus, int nKey);
    // A key that opened a popup highlights its first row.
    void HighlightNewPopup(unsigned nOrderBefore);

    CControlBase* m_pKeyFocus = nullptr;
    bool m_bFocusRing = false;
    SkinImage m_focusRing;
    std::unique_ptr<CControlAccessibles> m_pAccessibles;
    std::array<unsigned, POPUP_SLOTS> m_nPopupOrder{};
    unsigned m_nPopupCount = 0;

    std::unordered_map<unsigned, Handler> m_handlers;
    std::unordered_map<unsigned, ChoiceHandler> m_choiceHandlers;
    std::array<QPointer<QWidget>, POPUP_SLOTS> m_pPopup;
    // A press on the background, where it was (global): the window moves
    // only once the pointer has gone past the drag distance with the button held.
    std::optional<QPoint> m_ptMovePress;
    bool m_bInitialised = false;
};
