// The program: one copy per user, the data folders, the mouse (the real one
// through hidraw, or the virtual one for trying it without hardware), and
// the main window.
#include "app/AppFolders.h"
#include "app/InstanceLock.h"
#include "app/Log.h"
#include "app/TextFile.h"
#include "app/InstanceChannel.h"
#include "app/Version.h"
#include "device/linux/LinuxHidAccess.h"
#include "device/virtual/VirtualControl.h"
#include "device/virtual/VirtualMouse.h"
#include "mainwindow/ZorvexDlg.h"
#include "program/QtDispatcher.h"
#include "program/SingleInstance.h"
#include "program/StallProbe.h"

#include <QApplication>
#include <QThread>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGINT end the program the orderly way (the pending save is
// written): the handler only writes to a socket the event loop watches.
int g_signalFds[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &c, 1);
}

// The program's options, read from the command line (help and version
// print and end the program).
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption virtualMouse{
        QStringLiteral("virtual-mouse"),
        QStringLiteral("Use a virtual mouse; OPTIONS as KEY=VALUE,... (link=wired|receiver|both, "
                       "sensor=0x95, battery=0..255, charge=0|1|2, show=0|1, empty-answers=N)."),
        QStringLiteral("OPTIONS")};
    QCommandLineOption control{
        QStringLiteral("virtual-mouse-control"),
        QStringLiteral("A FIFO on which the virtual mouse takes commands: dpi LEVEL RATE, "
                       "plug|unplug wired|receiver, battery PERCENT CHARGE, show 0|1, sensor CODE."),
        QStringLiteral("PATH")};

    // Needs the application object (it reads its arguments).
    explicit CommandLine(const QCoreApplication&) {
        QCoreApplication::setApplicationName(QStringLiteral("Tavrin"));
        QCoreApplication::setApplicationVersion(QStringLiteral(TAVRIN_VERSION));
        parser.setApplicationDescription(
            QStringLiteral("Tavrin: configure the mouse (buttons, DPI levels, lighting, polling rate, power, "
                           "macros). One copy runs per user; a second start brings the first one's window "
                           "up. The window shows once the mouse permits it."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(virtualMouse);
        parser.addOption(control);
        parser.addOption(QCommandLineOption(
            QStringLiteral("check-tray"),
            QStringLiteral("End at once with status 0 when the desktop has a system tray, 3 when it has none "
                           "(tavrinctl doctor asks this).")));
        // "--virtual-mouse" alone is allowed: it takes the default options.
        QStringList arguments = QCoreApplication::arguments();
        for (QString& strArgument : arguments)
            if (strArgument == QStringLiteral("--virtual-mouse"))
                strArgument = QStringLiteral("--virtual-mouse=");
        parser.process(arguments);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Whole-window pictures are decoded and freed at start; with a fixed
    // threshold such large blocks always go back to the system when freed
    // instead of staying in the heap for the rest of the run.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // --help and --version need no display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view strArgument = argv[i];
        if (strArgument == "--help" || strArgument == "-h" || strArgument == "--version" ||
            strArgument == "-v") {
            QCoreApplication core(argc, argv);
            const CommandLine commandLine(core); // prints and ends the program
            return 0;
        }
    }
    QApplication app(argc, argv);
    // The core's warnings and errors (a file kept aside as .bak, a rule
    // skipped, a save that failed and why) go to standard error, which most
    // desktop sessions keep in the journal; its notes (a first start's
    // missing profiles) are dropped. The device threads may log too: one
    // fprintf is one line.
    SetLogSink([](LogLevel nLevel, const std::string& strMessage) {
        if (nLevel == LogLevel::Info) return;
        std::fprintf(stderr, "tavrin: %s%s\n", nLevel == LogLevel::Warning ? "warning: " : "", strMessage.c_str());
    });
    // tavrinctl doctor asks through this whether the desktop has a tray.
    if (argc == 2 && std::string_view(argv[1]) == "--check-tray")
        return QSystemTrayIcon::isSystemTrayAvailable() ? 0 : 3;
    QApplication::setQuitOnLastWindowClosed(false); // hiding the window leaves the program in the tray
    CommandLine commandLine(app);
    const QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption& virtualMouse = commandLine.virtualMouse;
    const QCommandLineOption& control = commandLine.control;
    // The name docks and task bars match with tavrin.desktop: the X11 class
    // (from the application name) and the Wayland app id. Set before any window.
    QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavrin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrin"));

    if (!InitAppFolders({})) {
        std::fprintf(stderr, "tavrin: cannot create the data folder %s\n",
                     g_AppFolders.strDataFolder.c_str());
        return 2;
    }
    // One copy per user: the copy that holds the data folder's lock runs; a
    // later start asks it to show itself and ends (two started together:
    // one wins the lock, the other hands over once the first listens).
    const QString strChannel = CSingleInstance::ChannelName();
    CInstanceLock instanceLock;
    switch (instanceLock.Acquire(g_AppFolders.strDataFolder)) {
    case InstanceLockResult::Acquired:
        break;
    case InstanceLockResult::HeldByAnother:
        for (int nTry = 0; nTry < 50; ++nTry) {
            if (CSingleInstance::HandOver(strChannel)) return 0;
            QThread::msleep(100);
        }
        std::fprintf(stderr, "tavrin: another copy runs for %s but does not answer on %s\n",
                     g_AppFolders.strDataFolder.c_str(), qPrintable(strChannel));
        return 0;
    case InstanceLockResult::Failed: // no lock to go by: the channel decides, as it can
        if (CSingleInstance::HandOver(strChannel)) return 0;
        break;
    }
    CSingleInstance instance;
    // The program reads its files now and writes them until it ends: it
    // holds the folder's write lock for its life (a tavrinctl that is
    // writing at this moment finishes first).
    CWriteLock writeLock;
    if (!writeLock.Acquire(g_AppFolders.strDataFolder, 30000, [] {
            std::fprintf(stderr, "tavrin: waiting for a tavrinctl that is changing the data folder\n");
        }))
        std::fprintf(stderr, "tavrin: warning: the data folder's write lock could not be taken\n");
    // A save cut short by a crash or a kill leaves its temporary file; a
    // file-size limit must not kill a save half-way (the write fails, EFBIG).
    RemoveStaleTemporaries(g_AppFolders.strConfigFolder);
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string strPackagedLanguages = FindPackagedLanguageFolder(g_AppFolders.strExeFolder);
    InstallLanguageFiles(strPackagedLanguages, g_AppFolders.strConfigFolder, LocaleLanguageCode(strPackagedLanguages));

    std::unique_ptr<IHidAccess> pAccess;
    CVirtualMouse* pVirtual = nullptr;
    if (parser.isSet(virtualMouse)) {
        std::string strError;
        const auto options = ParseVirtualMouseOptions(parser.value(virtualMouse).toStdString(), strError);
        if (!options) {
            std::fprintf(stderr, "tavrin: %s\n", strError.c_str());
            return 1;
        }
        auto pMouse = std::make_unique<CVirtualMouse>(*options);
        pVirtual = pMouse.get();
        pAccess = std::move(pMouse);
    } else {
        pAccess = std::make_unique<CLinuxHidAccess>();
    }

    // The device link's threads hand their news to the event loop.
    CQtDispatcher dispatcher(&app);
    CZorvexDlg window(*pAccess, dispatcher);
    const bool bListening = instance.Listen(strChannel, [&window](const QByteArray& request) -> QByteArray {
        const InstanceRequest parsed = ParseInstanceRequest(request.toStdString());
        switch (parsed.nKind) {
        case InstanceRequest::Show:
            window.ShowRequest();
            return "ok";
        case InstanceRequest::Profile: {
            const std::string strError = window.SwitchProfileRequest(parsed.nProfile);
            return strError.empty() ? QByteArray("ok") : QByteArray::fromStdString("error: " + strError);
        }
        case InstanceRequest::Status:
            return "ok " + window.TrayToolTip().replace('\n', QByteArrayLiteral(" - "));
        case InstanceRequest::Auto: {
            if (parsed.strArgument == "active")
                return QByteArray::fromStdString("ok " + window.AutoSwitch().ActiveRuleText()).trimmed();
            const std::string strWhy = window.AutoSwitch().Edit(parsed.strArgument);
            return strWhy.empty() ? QByteArray("ok") : QByteArray::fromStdString("error: " + strWhy);
        }
        case InstanceRequest::Resync: {
            const std::string strWhy = window.SetResyncMouse(parsed.strArgument == "on");
            return strWhy.empty() ? QByteArray("ok") : QByteArray::fromStdString("error: " + strWhy);
        }
        case InstanceRequest::Info: {
            const CDeviceLink& link = window.Link();
            if (!link.IsConnected() || !link.HasAnswered())
                return "error: the mouse has not answered the program (not plugged in, asleep or out of range?)";
            return QByteArray::fromStdString(FormatMouseInfoAnswer(
                {link.SensorCode(), link.Battery(), link.ChargeState(), link.DeviceShowFlag()}));
        }
        default:
            return "error: unknown request";
        }
    });
    if (!bListening)
        std::fprintf(stderr, "tavrin: warning: cannot listen on %s (%s): later starts and tavrinctl cannot reach this copy\n",
                     qPrintable(strChannel), qPrintable(instance.ErrorText()));
    if (const QByteArray trace = qgetenv("TAVRIN_TRACE"); !trace.isEmpty()) {
        auto pTrace = std::make_shared<std::ofstream>(trace.toStdString(), std::ios::app);
        window.Link().SetTraceSink([pTrace](const std::string& strLine) { *pTrace << strLine << std::endl; });
    }
    std::unique_ptr<CVirtualControl> pControl;
    if (pVirtual != nullptr && parser.isSet(control))
        pControl = std::make_unique<CVirtualControl>(*pVirtual, parser.value(control).toStdString());
    std::unique_ptr<QSocketNotifier> pSignals;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) == 0) {
        pSignals = std::make_unique<QSocketNotifier>(g_signalFds[1], QSocketNotifier::Read);
        QObject::connect(pSignals.get(), &QSocketNotifier::activated, &window, [&window] { window.Exit(); });
        std::signal(SIGTERM, OnSignal);
        std::signal(SIGINT, OnSignal);
    }
    std::unique_ptr<CStallProbe> pProbe;
    if (const QByteArray probe = qgetenv("TAVRIN_STALL_PROBE"); !probe.isEmpty()) {
        pProbe = std::make_unique<CStallProbe>(probe.toStdString());
        window.SetSendObserver(pProbe.get());
    }
    window.StartUp();
    const int nResult = QApplication::exec();
    window.SetSendObserver(nullptr);
    return nResult;
}
