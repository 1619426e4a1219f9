// A stand-in for logind on a private system bus: owns org.freedesktop.login1
// and sends the manager's PrepareForSleep signal for every line read on
// standard input: "sleep" sends PrepareForSleep(true), "resume"
// PrepareForSleep(false). The bus is DBUS_SYSTEM_BUS_ADDRESS's.
// Usage: fake_logind (prints "ready" once it owns the name; ends at the end of its input).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        std::fprintf(stderr, "fake_logind: cannot own org.freedesktop.login1 on the system bus\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string strPending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
        if (n <= 0) {
            app.quit();
            return;
        }
        strPending.append(buffer, static_cast<size_t>(n));
        for (size_t nEnd; (nEnd = strPending.find('\n')) != std::string::npos; strPending.erase(0, nEnd + 1)) {
            const std::string strLine = strPending.substr(0, nEnd);
            if (strLine != "sleep" && strLine != "resume") {
                std::fprintf(stderr, "fake_logind: unknown line '%s'\n", strLine.c_str());
                continue;
            }
            QDBusMessage signal =
                QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                           QStringLiteral("org.freedesktop.login1.Manager"),
                                           QStringLiteral("PrepareForSleep"));
            signal << (strLine == "sleep");
            if (!bus.send(signal)) std::fprintf(stderr, "fake_logind: the signal could not be sent\n");
            std::printf("sent %s\n", strLine.c_str());
            std::fflush(stdout);
        }
    });
    return app.exec();
}
