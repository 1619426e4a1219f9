// The main window: the start order, the link to the mouse driven from the
// event loop (hot-plug, the apply pass, the deferred save, the poll), the
// tray icon, the visibility rule and the shutdown order. The sections'
// handlers live in files of their own.
#pragma once

#include "app/BatteryNotices.h"
#include "app/Settings.h"
#include "device/DeviceLink.h"
#include "mainwindow/DesktopNotifier.h"
#include "model/Profile.h"
#include "toolkit/DlgBase.h"
#include "toolkit/WndPopup.h"

#include <QMenu>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QTimer>
#include <array>
#include <memory>
#include <span>

// Where a control of a section sits, relative to the section's origin.
struct ControlPlacement {
    unsigned nId;
    int left, top, right, bottom;
};
// The scaled rectangle of control `nId` for a section whose origin is (x, y).
SkinRect PlacedRect(std::span<const ControlPlacement> placements, unsigned nId, int x, int y);

// Told when a pass that sent something begins and when its reports have
// left (the program's stall probe for benchmarks).
class ISendObserver {
public:
    virtual ~ISendObserver() = default;
    virtual void BeginSend() = 0;
    virtual void EndSend() = 0;
};

class CZorvexDlg : public CDlgBase, public IDeviceLinkEvents {
public:
    // `dispatcher` runs the device link's news on this window's thread.
    CZorvexDlg(IHidAccess& access, IDispatcher& dispatcher);
    ~CZorvexDlg() override;

    // The main window's initialisation, step by step.
    void StartUp();
    // A second start, the tray's double click or its first item.
    void ShowRequest();
    // A switch to profile `nProfile` asked for from outside (tavrinctl): done
    // as when it is chosen in the profile list. Empty, or why it was refused.
    std::string SwitchProfileRequest(int nProfile);
    // The tray icon's tooltip (the battery of the last answer), in UTF-8.
    QByteArray TrayToolTip() const { return m_tray.toolTip().toUtf8(); }
    // Ends the program: open dialogs closed, pending save written, link shut.
    void Exit();
    CDeviceLink& Link() { return *m_pLink; }
    void SetSendObserver(ISendObserver* pObserver) { m_pSendObserver = pObserver; }

    // IDeviceLinkEvents
    void OnWindowPermission(bool bShow) override;
    void OnBatteryChanged(int nBattery, int nChargeState) override;
    void OnSensorChanged(uint16_t nSensorId, bool bWide) override;
    void OnDeviceChange(int nDpiLevel, int nRateIndex) override;
    void OnApplyRequested() override;
    void OnLastDeviceRemoved() override;
    void OnPassFinished(bool bSentSomething) override;
    void OnRefresh() override { RefreshAll(); }

protected:
    void DrawBackground(QPainter& painter, const SkinRect& client) override;
    void CreateControls(int left, int top, int right, int bottom) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    // Section handlers (each section in a file of its own).
    void CreateDpiSection();
    void OnDpiLevelEnable(int nLevel);
    void CreatePollingSection();
    void PlacePollingSection(int x, int y);
    void OnPollingRate(unsigned nId);
    void CreatePowerHandlers();
    void CreateLightingSection();
    void PlaceLightingSection(int x, int y);
    void OpenLightingList();
    void CloseLightingList();
    void OnLightingSlider(unsigned nId, bool bDragging);
    void SetLightingLabels();
    void OnColourSlotClick(int nSlot);
    void OnColourSlotDoubleClick(int nSlot);
    std::array<QTimer, 8> m_colourClickTimers; // 1..8: 150 ms after a click on a colour slot
    void CreatePerformanceSection();
    void CreateOptionSections();
    void PlacePerformanceSection(int x, int y);
    void PlaceOptionSectionD(int x, int y);
    void CreateCommandButtons();
    void FactoryReset();
    void OnDpiColour(int nLevel);
    void OnDpiValue(int nLevel);
    void OnSectionHeader(size_t nHeader);
    void ShowSectionsOfHeaders();
    void ShowLightingControls();
    void ShowProgressBox();
    void CollectControls();
    void SelectRadio(unsigned nOn, unsigned nOff);
    void PlaceControls(std::span<const ControlPlacement> placements, int x, int y);
    bool m_bSliderMoved = false;
    void CreateButtonHandlers();
    void OpenFunctionMenu(unsigned nComboId);
    void OpenSubMenu(std::unique_ptr<CWndPopup> pSubMenu, unsigned nComboId, int nRow);
    void CloseSubMenus();
    // Closes the function menu and then runs the editor (message 1034 or 1061)
    // for the button combo that opened it.
    void OpenEditorAfterMenu(unsigned nComboId, unsigned nRunMessage);
    unsigned m_nEditorTarget = 0;
    void AssignFromMenu(unsigned nComboId, const PopupResult& result, const MacroKey* pMacro = nullptr);
    void CreateProfileHandlers();
    void OpenProfileList();
    void SwitchToShownProfile(int nPosition);
    void RunProfileAction(int nAction, int nProfile);
    void RenameProfileAction(int nProfile);
    void AddProfileAction();
    int m_nHighlightButton = 0;
    void ShowOsd(const QString& strLine1, const QString& strLine2, const QString& strLine3);
    std::unique_ptr<class COSDDialog> m_pOsd;
    int m_nOsdCountdown = 0;
    QTimer m_osdTimer; // 50: every 300 ms while the display is up
    void SetSectionVisible(int nGroup, bool bVisible);
    // Marks what changed and applies 20 ms later.
    void Apply() { m_applyTimer.start(); }

    void RefreshAll();
    void ApplyNow();
    void WritePendingSave();
    void RememberSavedState();
    std::array<Profile, PROFILE_COUNT> m_savedProfiles;
    std::array<SettingsPair, SETTINGS_PAIR_COUNT> m_savedSettings;
    void PollTick();
    void StartupMessage();
    void SetUpTray();
    // The tray's battery icon and tooltip, and the battery notifications,
    // after each answer of the mouse.
    void UpdateTrayBattery();
    void OnBatteryAnswer(int nBattery, int nChargeState);
    int m_nTrayStep = -1;
    CBatteryNotices m_batteryNotices;

    void EnforceVisibility();
    // Out of the way: into the tray, or iconified where the desktop has no tray.
    void HideWindow();
    void Panel(QPainter& painter, int x, int y, int w, int h) const;
    template <typename T> T* Add(int nGroup, std::unique_ptr<T> pControl) {
        return AddControl(nGroup, std::move(pControl));
    }

    IHidAccess& m_access;
    std::unique_ptr<CDeviceLink> m_pLink;
    std::unique_ptr<QSocketNotifier> m_pHidNotifier;
    QTimer m_applyTimer;   // 30: 20 ms after a change
    QTimer m_saveTimer;    // 70: 10 s after a pass
    QTimer m_startupTimer; // 80: 2 s after start
    QTimer m_pollTimer;    // 110: every second
    QSystemTrayIcon m_tray;
    QMenu m_trayMenu;
    CDesktopNotifier m_notifier{m_tray};
    int m_nNeedPassword = 1;
    bool m_bSavePending = false;
    bool m_bExiting = false;
    ISendObserver* m_pSendObserver = nullptr;
    QImage m_background;
};
