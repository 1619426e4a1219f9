#include "mainwindow/ZorvexDlg.h"
#include "toolkit/LanguageText.h"

#include "mainwindow/AttentionDlg.h"
#include "mainwindow/OsdDialog.h"
#include "mainwindow/SectionHeaders.h"

#include "app/AppFolders.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/OwnSettings.h"
#include "app/Settings.h"
#include "app/UiScale.h"
#include "app/Version.h"
#include "app/UnreadableFiles.h"
#include "device/DeviceStatus.h"
#include "device/DpiTable.h"
#include "toolkit/desktop/MouseBusInterface.h"
#include "macros/MacroLibrary.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "model/ProfileFile.h"
#include "mainwindow/ProgressBarDlg.h"
#include "toolkit/ButtonControls.h"
#include "toolkit/OpenDialogTable.h"
#include "toolkit/SelectorControls.h"
#include "toolkit/ValueControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <thread>

namespace {

// The program's own version, as --version prints it.
QString Version() {
    return QStringLiteral(":" TAVRIN_VERSION);
}


} // namespace

std::array<CZorvexDlg::RightSection, SECTION_HEADER_COUNT> CZorvexDlg::RightSections() {
    using S = RightSection;
    // In the order of their headers (the order SectionsAfterClick knows).
    return {{
        // header               caption group panel shown          open at start  section
        {ID_SECTION_DPI,         11,     1,    196,  S::Always,     true,          &m_dpi},
        {ID_SECTION_LIGHTING,    12,     2,    180,  S::Always,     true,          &m_lighting},
        {ID_SECTION_POLLING,     13,     4,    180,  S::Always,     false,         &m_polling},
        {ID_SECTION_LIFT,        19,     5,    85,   S::WideSensor, false,         &m_lift},
        {ID_SECTION_DEBOUNCE,    272,    6,    0,    S::Never,      false,         &m_debounce},
        {ID_SECTION_PERFORMANCE, 14,     3,    130,  S::Always,     false,         &m_performance},
    }};
}

CZorvexDlg::CZorvexDlg(IHidAccess& access, IDispatcher& dispatcher)
    : m_access(access), m_session(access, dispatcher, *this, SavePolicy::Deferred) {
    m_applyTimer.setSingleShot(true);
    connect(&m_applyTimer, &QTimer::timeout, this, [this] { m_session.ApplyNow(); });
    m_saveTimer.setSingleShot(true);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { m_session.WriteDueSave(); });
    m_startupTimer.setSingleShot(true);
    m_startupTimer.setInterval(2000);
    connect(&m_startupTimer, &QTimer::timeout, this, [this] { StartupMessage(); });
    m_osdTimer.setInterval(300);
    connect(&m_osdTimer, &QTimer::timeout, this, [this] {
        if (m_nOsdCountdown > 0) {
            --m_nOsdCountdown;
            return;
        }
        m_osdTimer.stop();
        if (m_pOverlay) m_pOverlay->Hide();
        m_pOsd.reset(); // gone about 1.8 s after the last report
    });
    m_pollTimer.setInterval(1000);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { PollTick(); });
    for (unsigned nId : {ID_CLOSE, ID_MINIMISE})
        OnMessage(nId, [this](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) HideWindow(); // the caption buttons hide; the tray icon stays
            return intptr_t{0};
        });
}

std::string CZorvexDlg::SetResyncMouse(bool bResync) {
    const std::string strWhy = m_session.ChooseResyncMouse(bResync);
    RefreshAll(); // the Performance section's box
    return strWhy.empty() ? strWhy : "it is in use, but not saved: " + strWhy;
}

CZorvexDlg::~CZorvexDlg() {
    Exit();
}

void CZorvexDlg::StartUp() {
    // The UI scale factor from the usable area of the screen the window will
    // be on (the one holding the pointer), in the desktop's logical pixels:
    // the whole window fits into it at any scaling of the desktop.
    const QScreen* pScreen = QGuiApplication::screenAt(QCursor::pos());
    if (pScreen == nullptr) pScreen = QGuiApplication::primaryScreen();
    if (pScreen != nullptr) {
        const QRect area = pScreen->availableGeometry();
        g_fUiScale = FitUiScale(area.width(), area.height());
    }
    // Language, macro library, settings (with the five profiles), DPI steps.
    LoadLanguage(g_AppFolders.strConfigFolder, g_fUiScale, FindPackagedLanguageFolder(g_AppFolders.strExeFolder));
    // Loading fonts and shaping text for the first time takes several
    // milliseconds; a helper thread does it while the files are read and the
    // window is built, so that the first paint does not wait for it.
    std::thread fonts(WarmUpFonts, std::vector<int>{g_nFontHeight, Scaled(11), Scaled(16), Scaled(18)});
    const bool bLibraryDamaged =
        g_MacroLibrary.LoadLibrary(MacroLibraryPath()) == LibraryReadResult::Malformed;
    LoadSettingsAndProfiles();
    m_nNeedPassword = GetNeedPassword();
    // tavrin.ini is read once (a line it skips is reported once).
    const OwnSettings ownSettings = LoadOwnSettings(OwnSettingsPath());
    m_session.SetResyncMouse(ownSettings.bResyncMouse);
    // The mouse is found and asked first: its answer takes a few milliseconds
    // to come back (it is handled once the event loop runs), and the window
    // is built meanwhile instead of before the question.
    m_session.Start(true);
    if (const int fd = m_access.ChangeFd(); fd >= 0) {
        m_pHidNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(m_pHidNotifier.get(), &QSocketNotifier::activated, this, [this] {
            Link().HandleHidChanges();
            PublishState();
            // A mouse plugged in after the start is polled from then on.
            if (Link().IsConnected() && !m_pollTimer.isActive()) m_pollTimer.start();
            EnforceVisibility();
        });
    }
    if (Link().IsConnected()) m_pollTimer.start();
    m_nWidth = Scaled(MAIN_WINDOW_WIDTH);
    m_nHeight = Scaled(MAIN_WINDOW_HEIGHT);
    LoadBitmapResource(364, m_background);
    m_crBackground = ComputeAverageColour(m_background);
    InitDialog();
    SkinImage icon;
    if (LoadPngResource(128, icon)) setWindowIcon(QIcon(QPixmap::fromImage(icon.image)));
    SetUpTray(ownSettings.battery);
    m_pSleepWatcher = std::make_unique<CSleepWatcher>([this] { m_session.ResumedFromSleep(); }, this);
    fonts.join();
    if (m_nNeedPassword == 0) show();
    RefreshAll();
    m_startupTimer.start();
    m_autoSwitch.SetSwitchNotice([this](int nProfile, const AutoRule* pRule) {
        const QString strName = ProfileShownName(ProfileTable[static_cast<size_t>(nProfile)]);
        const QString strWhy = pRule == nullptr ? Text(359)
                                                : QString::fromStdString(pRule->strMatch) +
                                                      Text(pRule->nKind == AutoRuleKind::Process ? 356 : 357);
        m_autoNotifier.Notify(Text(358), strName + QStringLiteral(": ") + strWhy, false);
    });
    m_autoSwitch.SetFailureNotice([this](const std::string& strWhy) {
        ShowAttention(Text(150), QString::fromStdString(strWhy), isVisible() ? this : nullptr);
    });
    m_autoSwitch.Start(OwnSettingsPath(), ownSettings, [] { return GetCurrentProfile(); });
    const auto toDriver = [this](std::vector<std::string> names) { m_autoSwitch.SetFocusedNames(std::move(names)); };
    const FocusWatch nWatch = FocusWatchFor(CurrentSessionEnvironment());
    m_pFocusWatcher = CFocusWatcher::Create(nWatch, toDriver);
    // GNOME without our extension enabled: the rules window says how to enable it.
    const bool bNeedsExtension = nWatch == FocusWatch::GnomeShell && !m_pFocusWatcher;
    // Under Xwayland on a desktop we cannot watch, X11 windows can still be followed.
    if (!m_pFocusWatcher) m_pFocusWatcher = CFocusWatcher::Create(FocusWatch::X11, toDriver);
    m_autoSwitch.SetFocusWatched(m_pFocusWatcher != nullptr, bNeedsExtension);
    if (m_pFocusWatcher)
        m_pFocusWatcher->SetWorkAreaSink([this](const QRect& free, const QRect& screen) {
            m_osdEdgeMargins = {screen.right() - free.right(), screen.bottom() - free.bottom()};
            if (m_pOverlay) m_pOverlay->SetEdgeMargins(m_osdEdgeMargins.x(), m_osdEdgeMargins.y());
        });
    // Scripts and panels: after the focus watcher, whose receiver must be
    // there when the GNOME Shell extension sees the name appear.
    m_pBus = CMouseBusInterface::Create(
        {[this](int nProfile) { return m_session.SwitchProfile(nProfile - 1); }, [this] { ShowRequest(); }},
        BusState());
    // The user is told once that part of the macro library could not be read
    // (the file is kept as a backup before it is next saved).
    if (bLibraryDamaged) ShowAttention(Text(150), Text(302), nullptr);
    // And once that files it cannot read are left alone (not reset).
    if (const auto files = UnreadableFiles(); !files.empty()) {
        QString strMessage = Text(304);
        for (const UnreadableFile& file : files) {
            // A long path may wrap after any '/' (a zero-width space there).
            QString strPath = QString::fromStdString(file.strPath);
            strPath.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
            strMessage += QStringLiteral("\n") + strPath + QStringLiteral(" (") +
                          QString::fromStdString(file.strReason) + QStringLiteral(")");
        }
        ShowAttention(Text(150), strMessage, nullptr);
    }
}

void CZorvexDlg::SetUpTray(const BatteryNoticeSettings& battery) {
    m_batteryNotices = CBatteryNotices(battery);
    m_trayMenu.addAction(Text(1), this, [this] { ShowRequest(); });
    m_trayMenu.addSeparator();
    m_trayMenu.addAction(Text(2), this, [this] { Exit(); });
    UpdateTrayBattery();
    m_tray.Show(); // at once where a tray is there, else as soon as one comes
    // A tray that goes while the window is hidden into it: the window comes
    // back, as the close ends the program from then on.
    m_tray.SetAvailabilitySink([this](bool bThere) {
        if (!bThere && !isVisible() && !m_bExiting && Link().IsWindowAllowed()) showMinimized();
    });
}

void CZorvexDlg::HideWindow() {
    if (m_tray.IsAvailable())
        hide();
    else
        showMinimized(); // no tray to come back from: the window stays in the task list
}

void CZorvexDlg::ShowRequest() {
    if (Link().IsWindowAllowed() && Link().DeviceShowFlag()) {
        // A Wayland client is not told that its window was minimised, nor can
        // it take it out of that state (GNOME then shows it only in the
        // overview): the window is mapped afresh instead.
        if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) hide();
        showNormal();
        raise();
        activateWindow();
    } else {
        Link().QueryDeviceInfo(); // the answer may permit and show the window
        // Said, instead of nothing happening.
        m_notifier.Notify(Text(307), Link().HasAnswered() ? Text(308) : Text(309), false);
    }
}

void CZorvexDlg::Exit() {
    if (m_bExiting) return;
    m_bExiting = true;
    m_pollTimer.stop();
    g_OpenDialogs.CloseAll();
    m_session.Shutdown(); // what is due written, the link shut
    m_tray.Hide();
    QApplication::quit();
}

void CZorvexDlg::closeEvent(QCloseEvent* pEvent) {
    // The window manager's close hides the window like the caption button;
    // only the tray's exit (or the last mouse leaving) ends the program.
    if (!m_bExiting && m_tray.IsAvailable()) {
        pEvent->ignore();
        HideWindow();
        return;
    }
    if (!m_bExiting) Exit();
    pEvent->accept();
}

void CZorvexDlg::OnSaveFailed(const std::string& strWhy) {
    // Told once, until a save succeeds again (the session tells each new failure).
    ShowAttention(Text(150), Text(362) + QString::fromStdString(strWhy), isVisible() ? this : nullptr);
}

void CZorvexDlg::OnPassQueued(const PassResult& result) {
    if (result.bShowProgress) ShowProgressBox();
    if (m_pSendObserver != nullptr && result.bSentSomething) {
        m_pSendObserver->BeginSend();
        Link().AfterQueuedReports([this] {
            if (m_pSendObserver != nullptr) m_pSendObserver->EndSend();
        });
    }
}

void CZorvexDlg::OnFactoryReset(bool bTaken, ProfileCommandResult) {
    // A profile that could not be written is told by the save that follows.
    if (!bTaken) ShowAttention(Text(150), Text(365), isVisible() ? this : nullptr);
}

void CZorvexDlg::mouseMoveEvent(QMouseEvent* pEvent) {
    CDlgBase::mouseMoveEvent(pEvent);
    // A slider dragged and let go outside itself: its change is applied now.
    if (pEvent->buttons() == Qt::NoButton && m_session.HasUnsentEdits() && m_lighting.TakeDraggedSlider())
        m_session.ApplySoon();
}

void CZorvexDlg::PollTick() {
    Link().PollTick();
    EnforceVisibility();
    if (!Link().IsWindowAllowed()) return;
    // Only what changed is drawn again: the gauge's fill steps while charging.
    if (auto* pBattery = FindControl<CBattery>(ID_BATTERY)) {
        pBattery->m_nChargeLevel = pBattery->m_nChargeLevel + 25 > 100 ? 25 : pBattery->m_nChargeLevel + 25;
        const auto nBattery = static_cast<uint8_t>(Link().Battery() > 100 ? 0 : Link().Battery());
        const int nMode = Link().ChargeState();
        if (nMode == 1 || pBattery->m_nLevel != nBattery || pBattery->m_nMode != nMode) {
            pBattery->m_nLevel = nBattery;
            pBattery->m_nMode = nMode;
            InvalidateRect(pBattery->m_rect);
        }
    }
    if (auto* pPercent = FindControl<CStaticText>(ID_BATTERY_PERCENT)) {
        const QString strPercent =
            QStringLiteral("%1%").arg(Link().Battery() > 100 ? 0 : Link().Battery());
        const int bShown = Link().ChargeState() == 1 ? 0 : 1;
        if (pPercent->m_strLabel != strPercent || pPercent->m_bShown != bShown) {
            pPercent->SetLabel(strPercent);
            pPercent->SetShown(bShown);
            InvalidateRect(pPercent->m_rect);
        }
    }
}

void CZorvexDlg::StartupMessage() {
    if (Link().HasWiredHandle()) {
        // The mouse answered on its cable but keeps its settings window off:
        // said at once (without a tray nothing else would show that the
        // program runs). The window opens by itself once the mouse permits it.
        if (Link().HasAnswered() && !Link().IsWindowAllowed()) {
            qInfo("%s", qPrintable(Text(308)));
            m_pStartupMessage = ShowAttention(Text(150), Text(308), nullptr);
        }
        return;
    }
    int nEntry = 0;
    if (Link().HasReceiverHandle() && !Link().DeviceShowFlag())
        nEntry = 156; // asleep or out of range
    else if (!Link().HasReceiverHandle())
        nEntry = 155; // nothing plugged in
    if (nEntry == 0) return;
    QString strMessage = Text(nEntry);
    // A mouse that is there but closed to this user is told as such, with the fix.
    if (nEntry == 155)
        if (const std::vector<std::string> nodes = m_access.InaccessibleMouseNodes(); !nodes.empty())
            strMessage = Text(320) + QString::fromStdString(nodes.front()) + Text(321);
    qInfo("%s", qPrintable(strMessage));
    // Not modal: the program keeps waiting for the mouse behind it.
    m_pStartupMessage = ShowAttention(Text(150), strMessage, nullptr);
}

void CZorvexDlg::OnWindowPermission(bool bShow) {
    if (bShow) {
        // What the start said (no mouse, asleep, window off) is over now.
        if (m_pStartupMessage) m_pStartupMessage->close();
        showNormal();
        raise();
        activateWindow();
    } else {
        showMinimized();
        EnforceVisibility();
    }
}

void CZorvexDlg::EnforceVisibility() {
    // The window is shown only while the mouse permits it. This runs wherever
    // the window could appear or the permission could go, instead of a
    // 100 ms poll that would wake the program ten times a second for nothing.
    if (!Link().IsWindowAllowed() && isVisible()) hide();
}

int CZorvexDlg::FocusGroup(const SkinRect& rect) const {
    if (rect.top < Scaled(40) && rect.left >= Scaled(1000)) return 4; // minimise, close
    if (rect.top >= Scaled(690)) return 3;                            // open, reset
    if (rect.left >= Scaled(740)) return 2;
    return rect.left >= Scaled(300) ? 1 : 0;
}

void CZorvexDlg::showEvent(QShowEvent* pEvent) {
    CDlgBase::showEvent(pEvent);
    if (!Link().IsWindowAllowed()) QTimer::singleShot(0, this, [this] { EnforceVisibility(); });
}

void CZorvexDlg::OnBatteryChanged(int nBattery, int nChargeState) {
    PollTick();
    OnBatteryAnswer(nBattery, nChargeState);
    PublishState();
}

void CZorvexDlg::OnSensorChanged(uint16_t, bool) {
    RefreshAll();
    update();
}

void CZorvexDlg::OnDeviceChange(int nDpiLevel, int) {
    RefreshAll();
    const OsdTexts texts = ComposeOsdTexts(CurrentProfileRecord(), nDpiLevel, g_DpiTables);
    ShowOsd(QString::fromStdString(texts.strLevel), QString::fromStdString(texts.strDpi),
            QString::fromStdString(texts.strRate));
}

// The display never takes the focus, never tiles and stays above: on X11 a
// window that bypasses the window manager; on a Wayland compositor with the
// layer shell an overlay surface; on one without it (GNOME) the same texts as
// a transient notification that replaces the previous one (the desktop keeps
// no list of them).
void CZorvexDlg::ShowOsd(const QString& strLine1, const QString& strLine2, const QString& strLine3) {
    const bool bWayland = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
    if (bWayland && !m_bOverlayTried) {
        m_bOverlayTried = true;
        m_pOverlay = CLayerOverlay::Create();
        if (m_pOverlay) m_pOverlay->SetEdgeMargins(m_osdEdgeMargins.x(), m_osdEdgeMargins.y());
    }
    if (bWayland && !m_pOverlay) {
        m_osdNotifier.Notify(strLine1, strLine2 + QLatin1Char(' ') + strLine3, false, true);
        return;
    }
    const bool bNew = !m_pOsd;
    if (bNew) m_pOsd = std::make_unique<COSDDialog>();
    m_pOsd->SetTexts(strLine1, strLine2, strLine3);
    m_nOsdCountdown = 5; // a display already up: the timer keeps running, only the countdown starts again
    if (m_pOverlay) {
        // Half transparent, as the window is on X11.
        QImage picture = m_pOsd->Render().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 128));
        painter.end();
        m_pOverlay->Show(picture);
    } else if (bNew) {
        m_pOsd->show();
        m_pOsd->raise();
    }
    if (bNew) m_osdTimer.start();
}

void CZorvexDlg::OnLastDeviceRemoved() {
    hide();
    Exit();
}

void CZorvexDlg::SetSectionVisible(int nGroup, bool bVisible) {
    for (const auto& pControl : m_vecControls[static_cast<size_t>(nGroup)])
        pControl->SetPageVisible(bVisible ? 1 : 0);
}

void CZorvexDlg::Panel(QPainter& painter, int x, int y, int w, int h) const {
    QImage frame;
    if (!LoadSkinBitmap(Skin("Frame_Lighting_Setting.bmp"), frame)) return;
    painter.drawImage(QRect(Scaled(x), Scaled(y), Scaled(w), Scaled(h)), frame, QRect(0, 0, 230, 82));
}

void CZorvexDlg::DrawBackground(QPainter& painter, const SkinRect& client) {
    painter.fillRect(client.ToQRect(), ToQColor(m_crBackground));
    painter.drawImage(QRect(0, 0, Scaled(1127), Scaled(740)), m_background, QRect(0, 0, 1127, 740));
    Panel(painter, 36, 62, 230, 176);
    Panel(painter, 36, 311, 230, 43);
    Panel(painter, 36, 423, 230, 82);
    Panel(painter, 36, 550, 230, 146);
    // The right column: each section's header follows the open sections above it.
    auto header = [this](unsigned nId) { return FindControl<CCheckButton>(nId); };
    auto open = [&header](unsigned nId) { return header(nId) != nullptr && header(nId)->m_bChecked; };
    // The first section (DPI) stands under its fixed header; each one after
    // it follows the sections above: its header, then (when open) its panel,
    // 30 pixels a closed section plus the panel's height when open.
    int y = 62;
    bool bFirst = true;
    for (const RightSection& row : RightSections()) {
        const bool bShown = row.nShown == RightSection::Always ||
                            (row.nShown == RightSection::WideSensor && g_DpiTables.m_bWide);
        CCheckButton* pHeader = header(row.nId);
        if (pHeader != nullptr) pHeader->SetShown(bShown ? 1 : 0);
        if (!bShown || row.nPanelHeight == 0) continue;
        if (!bFirst && pHeader != nullptr) pHeader->m_rect = ScaledRect(846, y, 1108, y + 25);
        const int nOrigin = bFirst ? y : y + 25;
        if (open(row.nId)) Panel(painter, 846, nOrigin, 262, row.nPanelHeight);
        row.pSection->Place(846, nOrigin);
        y = nOrigin + (open(row.nId) ? row.nPanelHeight : 0) + 5;
        bFirst = false;
    }
    DrawControls(painter, client);
    // The number of the button under the pointer, over the mouse picture
    // (after the controls: the picture of the mouse would hide it).
    static constexpr QPoint HighlightPoints[9] = {{495, 231}, {608, 231}, {553, 251}, {467, 311}, {471, 360},
                                                  {553, 333}, {616, 346}, {487, 284}, {487, 284}};
    if (const int nButton = m_buttons.HighlightedButton(); nButton >= 1 && nButton <= 9) {
        SkinImage number;
        if (LoadSkinImage(Skin(QStringLiteral("mouse/number%1.png").arg(nButton)), number)) {
            const QPoint at = HighlightPoints[nButton - 1];
            DrawSkinImage(
                painter, number,
                QRect(Scaled(at.x()), Scaled(at.y()), Scaled(number.nWidth), Scaled(number.nHeight)),
                QRect(0, 0, number.nWidth, number.nHeight));
        }
    }
}

void CZorvexDlg::CreateControls(int, int, int, int) {
    auto image = [this](unsigned nId, SkinRect rect, const char* pNormal, const char* pHover) {
        auto p = std::make_unique<CImageButton>(this, nId, rect, QString(), true, true, false, TF_CENTER);
        p->m_pictures.LoadSkinStates(pNormal, pHover);
        return AddControl(0, std::move(p));
    };
    auto headerButton = [this](unsigned nId, SkinRect rect, const QString& strText, const char* pBase,
                               bool bStatic) {
        auto p = std::make_unique<CCheckButton>(this, nId, rect, strText, true, true, bStatic, TF_LEFT);
        p->m_pictures.LoadSkinStates(QString(pBase) + "_nr.png", QString(pBase) + "_nr.png",
                                     QString(pBase) + "_ov.png");
        p->m_nLeftInset = Scaled(10);
        p->m_crChecked = COLOUR_TEXT_HOVER;
        // A section header opens and closes its section: a page tab to screen readers.
        p->m_nRoleOverride = QAccessible::PageTab;
        return AddControl(0, std::move(p));
    };
    auto text = [this](unsigned nId, SkinRect rect, const QString& strText, int nFormat) {
        return AddControl(0, std::make_unique<CStaticText>(this, nId, rect, strText, true, true, COLOUR_TEXT_GREY,
                                                           nFormat));
    };

    auto mouse = std::make_unique<CStaticImage>(this, ID_MOUSE_PICTURE, ScaledRect(457, 171, 672, 569), true, true);
    mouse->LoadPicture(Skin("mouse/mouse_nr.png"));
    AddControl(0, std::move(mouse));
    auto battery = std::make_unique<CBattery>(this, ID_BATTERY, ScaledRect(80, 433, 110, 494), true, true);
    LoadSkinImage(Skin("battery_full.png"), battery->m_full);
    LoadSkinImage(Skin("battery_empty.png"), battery->m_empty);
    LoadSkinImage(Skin("battery_charging.png"), battery->m_charging);
    LoadSkinImage(Skin("battery_lighting.png"), battery->m_lightning);
    battery->m_nLevel = 10;
    battery->m_nTipEntry = 332;
    AddControl(0, std::move(battery));
    const char* const dots[] = {"battery_green.png", "battery_orange.png", "battery_red.png"};
    for (int i = 0; i < 3; ++i) {
        const int y = i == 0 ? 441 : i == 1 ? 462 : 484;
        auto dot = std::make_unique<CStaticImage>(this, ID_BATTERY_DOT, ScaledRect(165, y, 173, y + 8), true, true);
        dot->LoadPicture(Skin(dots[i]));
        AddControl(0, std::move(dot));
        text(ID_LABEL, ScaledRect(180, y - 2, 320, y + 16), Text(16 + i), TF_LEFT);
    }
    auto percent = text(ID_BATTERY_PERCENT, ScaledRect(115, 480, 163, 498), QStringLiteral("100%"), TF_LEFT);
    percent->CreateFont(Scaled(16), QStringLiteral("Tahoma"));
    image(ID_CLOSE, ScaledRect(1092, 12, 1107, 27), "exit_nr.png", "exit_ov.png")->m_nTipEntry = 331;
    image(ID_MINIMISE, ScaledRect(1072, 12, 1087, 27), "min_nr.png", "min_ov.png")->m_nTipEntry = 330;
    headerButton(ID_HEADER_BUTTONS, ScaledRect(36, 37, 266, 62), Text(9), "header2", true);
    headerButton(ID_HEADER_BATTERY, ScaledRect(36, 398, 266, 423), Text(15), "header2", true);
    headerButton(ID_HEADER_POWER, ScaledRect(36, 525, 266, 550), Text(265), "header2", true);
    const SkinRect rightHeaders[] = {ScaledRect(846, 37, 1108, 62),  ScaledRect(719, 67, 981, 92),
                                     ScaledRect(719, 97, 981, 122),  ScaledRect(719, 127, 981, 152),
                                     ScaledRect(719, 157, 981, 182), ScaledRect(719, 187, 981, 212)};
    const auto rows = RightSections();
    for (size_t i = 0; i < rows.size(); ++i) {
        CCheckButton* pHeader = headerButton(rows[i].nId, rightHeaders[i], Text(rows[i].nCaption), "header", false);
        pHeader->m_bChecked = rows[i].bOpenAtStart;
        if (rows[i].nShown == RightSection::Never) pHeader->SetShown(0);
        OnMessage(rows[i].nId, [this, i](uintptr_t, intptr_t l) {
            if (l == CE_CLICKED) OnSectionHeader(i);
            return intptr_t{0};
        });
    }
    // Below the left column's frame line (on it, the line would run through the text).
    text(ID_VERSION, ScaledRect(150, 715, 360, 733), Text(3) + Version(), TF_LEFT);
    for (CMainSection* pSection : Sections()) pSection->Create();
    ShowSectionsOfHeaders();
}

void CZorvexDlg::OnSectionHeader(size_t nHeader) {
    const auto rows = RightSections();
    SectionStates states{};
    for (size_t i = 0; i < rows.size(); ++i)
        if (const auto* pHeader = FindControl<CCheckButton>(rows[i].nId)) states[i] = pHeader->m_bChecked;
    states = SectionsAfterClick(states, nHeader);
    for (size_t i = 0; i < rows.size(); ++i)
        if (auto* pHeader = FindControl<CCheckButton>(rows[i].nId)) pHeader->m_bChecked = states[i];
    ShowSectionsOfHeaders();
    RefreshAll();
}

void CZorvexDlg::ShowSectionsOfHeaders() {
    // A section's controls are shown exactly while its header is open.
    for (const RightSection& row : RightSections())
        if (const auto* pHeader = FindControl<CCheckButton>(row.nId)) SetSectionVisible(row.nGroup, pHeader->m_bChecked);
}

void CZorvexDlg::RefreshAll() {
    const Profile& profile = CurrentProfileRecord();
    for (CMainSection* pSection : Sections()) pSection->Refresh(profile);
    update();
    PublishState();
}

MouseBusState CZorvexDlg::BusState() const {
    MouseBusState state;
    const Profile& profile = CurrentProfileRecord();
    state.nProfile = GetCurrentProfile() + 1;
    state.strProfileName = ProfileShownName(profile);
    const CDeviceLink& link = m_session.Link();
    // Before the first answer, and for a level the mouse could not measure, it is not known.
    if (link.HasAnswered() && link.Battery() <= 100) state.nBattery = link.Battery();
    state.bCharging = link.ChargeState() == CHARGE_CHARGING;
    state.strConnected = link.HasWiredHandle()      ? QStringLiteral("cable")
                         : link.HasReceiverHandle() ? QStringLiteral("receiver")
                                                    : QStringLiteral("none");
    const int nSlot = DpiSlotOfLevel(profile.DPIOffOnFlagValue, link.DeviceDpiLevel());
    state.nDpiLevel = nSlot + 1;
    state.nDpi = g_DpiTables.DpiOfStep(profile.XYSettingValue[static_cast<size_t>(nSlot)]);
    return state;
}

void CZorvexDlg::PublishState() {
    if (m_pBus) m_pBus->Update(BusState());
}

void CZorvexDlg::ShowProgressBox() {
    // Only while the user works in our windows: a switch made by a window
    // rule or tavrinctl while another program has the focus puts no box
    // over that program.
    if (!isVisible() || QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    CProgressBarDlg* pBox = ShowProgress(Text(146), this);
    if (pBox == nullptr) return; // one is showing already
    pBox->WaitForReports();
    QPointer<CProgressBarDlg> pAlive(pBox);
    Link().AfterQueuedReports([pAlive] {
        if (pAlive) pAlive->ReportsLeft();
    });
}
