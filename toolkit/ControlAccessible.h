// The painted controls as screen readers see them: every control of a window
// is an accessible child of the window with its role, name, value, states,
// actions and rectangle; list rows and popup rows are children of their
// list or popup. What changes on the screen is announced.
#pragma once

#include <QAccessible>
#include <QRect>
#include <memory>
#include <unordered_map>

class CControlBase;
class CDlgBase;
class CWndPopup;

// Makes the windows' interfaces known to Qt (once; safe to call again).
void InstallAccessibleFactory();

// Where announcements go: Qt's accessibility update (to the screen reader
// when one is active) unless another receiver is set (null: Qt's again).
using AccessibleAnnouncer = void (*)(QAccessibleEvent* pEvent);
void SetAccessibleAnnouncer(AccessibleAnnouncer announcer);
void Announce(QAccessibleEvent& event);

// The interfaces of one window's controls, made when first asked for and
// deleted with the window.
class CControlAccessibles {
public:
    explicit CControlAccessibles(CDlgBase& dialog) : m_dialog(dialog) {}
    ~CControlAccessibles();
    CControlAccessibles(const CControlAccessibles&) = delete;
    CControlAccessibles& operator=(const CControlAccessibles&) = delete;

    QAccessibleInterface* Of(CControlBase& control);
    // Focus, value, state and name changes of the controls in `area` since
    // they were last told (each control is compared with what was told).
    void AnnounceChanges(const QRect& area);
    void AnnounceFocus(CControlBase& control);

private:
    struct Told {
        QString strName;
        QAccessible::State state;
        int nValue = 0;
        int nSelectedRow = -1;
    };
    Told Snapshot(CControlBase& control) const;

    CDlgBase& m_dialog;
    std::unordered_map<CControlBase*, QAccessible::Id> m_ids;
    std::unordered_map<CControlBase*, Told> m_told;
};

// The highlighted row of a popup is told as focused.
void AnnouncePopupRow(CWndPopup& popup, int nRow);
