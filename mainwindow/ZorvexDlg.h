// The main window: a frontend of the mouse session (CMouseSession), whose
// deadlines its timers drive (the apply pass, the deferred save) and whose
// news it shows; the start order, hot-plug and the poll from the event loop,
// the tray icon, the visibility rule and the shutdown order. Its sections are
// objects of their own (mainwindow/*Section.h) that create their controls
// and handle their messages; the window lays them out.
#pragma once

#include "app/BatteryNotices.h"
#include "app/Settings.h"
#include "device/MouseSession.h"
#include "mainwindow/ButtonSection.h"
#include "mainwindow/CommandSection.h"
#include "mainwindow/AttentionDlg.h"
#include "mainwindow/AutoSwitchDriver.h"
#include "toolkit/desktop/DesktopNotifier.h"
#include "toolkit/desktop/FocusWatcher.h"
#include "mainwindow/DpiSection.h"
#include "mainwindow/LightingSection.h"
#include "mainwindow/PerformanceSection.h"
#include "mainwindow/PollingSection.h"
#include "mainwindow/PowerSection.h"
#include "mainwindow/ProfileSection.h"
#include "mainwindow/SectionHeaders.h"
#include "model/Profile.h"
#include "toolkit/DlgBase.h"
#include "toolkit/desktop/LayerOverlay.h"
#include "toolkit/desktop/SleepWatcher.h"
#include "toolkit/desktop/Tray.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <memory>

// Told when a pass that sent something begins and when its reports have
// left (the program's stall probe for benchmarks).
class ISendObserver {
public:
    virtual ~ISendObserver() = default;
    virtual void BeginSend() = 0;
    virtual void EndSend() = 0;
};

class CMouseBusInterface;
struct MouseBusState;

class CZorvexDlg : public CDlgBase, public IMouseSessionEvents {
public:
    // `dispatcher` runs the device link's news on this window's thread.
    CZorvexDlg(IHidAccess& access, IDispatcher& dispatcher);
    ~CZorvexDlg() override;
    QAccessible::Role WindowRole() const override { return QAccessible::Window; }

    // The main window's initialisation, step by step.
    void StartUp();
    // A second start, the tray's double click or its first item.
    void ShowRequest();
    // A switch to profile `nProfile` asked for from outside (tavrinctl): done
    // as when it is chosen in the profile list. Empty, or why it was refused.
    std::string SwitchProfileRequest(int nProfile) { return m_session.SwitchProfile(nProfile); }
    // The setting that resyncs the mouse, set and saved (tavrinctl's request);
    // empty, or why it could not be saved.
    std::string SetResyncMouse(bool bResync);
    bool ResyncsMouse() const { return m_session.ResyncsMouse(); }
    // Automatic switching: the rules, and every switch made (for the profile to return to).
    CAutoSwitchDriver& AutoSwitch() { return m_autoSwitch; }
    // The tray icon's tooltip (the battery of the last answer), in UTF-8.
    QByteArray TrayToolTip() const { return m_tray.ToolTip().toUtf8(); }
    // Ends the program: open dialogs closed, pending save written, link shut.
    void Exit();
    CDeviceLink& Link() { return m_session.Link(); }
    void SetSendObserver(ISendObserver* pObserver) { m_pSendObserver = pObserver; }

    // IMouseSessionEvents
    void ScheduleApply(std::chrono::milliseconds delay) override { m_applyTimer.start(delay); }
    void ScheduleSave(std::chrono::milliseconds delay) override { m_saveTimer.start(delay); }
    void OnProfileShown() override { RefreshAll(); }
    void OnProfileSwitched(int nProfile) override { m_autoSwitch.OnProfileSwitched(nProfile); }
    void OnPassQueued(const PassResult& result) override;
    void OnFactoryReset(bool bTaken, ProfileCommandResult nResult) override;
    void OnSaveFailed(const std::string& strWhy) override;
    void OnWindowPermission(bool bShow) override;
    void OnBatteryChanged(int nBattery, int nChargeState) override;
    void OnSensorChanged(uint16_t nSensorId, bool bWide) override;
    void OnDeviceChange(int nDpiLevel, int nRateIndex) override;
    void OnLastDeviceRemoved() override;

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    void CreateControls(int left, int top, int right, int bottom) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    // Neither Enter nor Escape closes the main window.
    void OnEnterKey() override {}
    void OnEscapeKey() override {}
    // Left column, middle, right column, the bottom row, the caption buttons.
    int FocusGroup(const SkinRect& rect) const override;

private:
    // The right column's sections, a row each: the header and its caption,
    // the control group it shows, the panel's height when open (0: not laid
    // out in the column), when its header shows, and the section.
    struct RightSection {
        unsigned nId;
        int nCaption;
        int nGroup;
        int nPanelHeight;
        enum Shown { Always, WideSensor, Never } nShown;
        bool bOpenAtStart;
        CMainSection* pSection;
    };
    std::array<RightSection, SECTION_HEADER_COUNT> RightSections();
    void OnSectionHeader(size_t nHeader);
    void ShowSectionsOfHeaders();
    void ShowOsd(const QString& strLine1, const QString& strLine2, const QString& strLine3);
    std::unique_ptr<class COSDDialog> m_pOsd;
    std::unique_ptr<CLayerOverlay> m_pOverlay; // Wayland with the layer shell
    QPoint m_osdEdgeMargins;                   // right and bottom: the panels the desktop tells of
    bool m_bOverlayTried = false;
    int m_nOsdCountdown = 0;
    QTimer m_osdTimer; // 50: every 300 ms while the display is up
    void SetSectionVisible(int nGroup, bool bVisible);
    // Every section's controls from the current profile, painted once.
    void RefreshAll();
    // The progress box until the reports queued so far have left.
    void ShowProgressBox();
    void PollTick();
    void StartupMessage();
    void SetUpTray(const BatteryNoticeSettings& battery);
    // The tray's battery icon and tooltip, and the battery notifications,
    // after each answer of the mouse.
    void UpdateTrayBattery();
    void OnBatteryAnswer(int nBattery, int nChargeState);
    int m_nTrayStep = -1;
    CBatteryNotices m_batteryNotices;

    void EnforceVisibility();
    // Out of the way: into the tray, or iconified where the desktop has no tray.
    void HideWindow();
    // What scripts read on the session bus, and telling them what changed.
    MouseBusState BusState() const;
    void PublishState();
    void Panel(QPainter& painter, int x, int y, int w, int h) const;

    IHidAccess& m_access;
    CMouseSession m_session;
    std::unique_ptr<QSocketNotifier> m_pHidNotifier;
    QTimer m_applyTimer;   // 30: 20 ms after a change
    QTimer m_saveTimer;    // 70: 10 s after a pass
    QTimer m_startupTimer; // 80: 2 s after start
    QTimer m_pollTimer;    // 110: every second
    QMenu m_trayMenu;
    CTray m_tray{&m_trayMenu, [this] { ShowRequest(); }};
    CDesktopNotifier m_notifier{m_tray};
    CDesktopNotifier m_osdNotifier{m_tray}; // the display on Wayland without the layer shell
    CDesktopNotifier m_autoNotifier{m_tray}; // switches made by a rule
    int m_nNeedPassword = 1;
    QPointer<CAttentionDlg> m_pStartupMessage; // closed once the mouse permits the window
    bool m_bExiting = false;
    ISendObserver* m_pSendObserver = nullptr;
    QImage m_background;

    CAutoSwitchDriver m_autoSwitch{[this](int nProfile) { m_session.SwitchProfile(nProfile); },
                                   [this](int nSlot, const std::string& strPath) {
                                       return m_session.ImportProfile(nSlot, strPath) == ProfileCommandResult::Done;
                                   }};
    std::unique_ptr<CFocusWatcher> m_pFocusWatcher; // null where the focus cannot be followed
    std::unique_ptr<CSleepWatcher> m_pSleepWatcher;
    std::unique_ptr<CMouseBusInterface> m_pBus; // null without a session bus
    CButtonSection m_buttons{*this, m_session};
    CDpiSection m_dpi{*this, m_session};
    CLightingSection m_lighting{*this, m_session};
    CPollingSection m_polling{*this, m_session};
    CLiftOffSection m_lift{*this, m_session};
    CPerformanceSection m_performance{*this, m_session};
    CDebounceSection m_debounce{*this, m_session};
    CPowerSection m_power{*this, m_session};
    CProfileSection m_profiles{*this, m_session, m_autoSwitch};
    CCommandSection m_commands{*this, m_session};
    std::array<CMainSection*, 10> Sections() {
        return {&m_buttons, &m_dpi,         &m_lighting, &m_polling,  &m_lift,
                &m_performance, &m_debounce, &m_power,    &m_profiles, &m_commands};
    }
};
