#include "toolkit/desktop/KWinFocusWatcher.h"

#include "app/InstanceChannel.h"
#include "toolkit/desktop/FocusCallReceiver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>

namespace {

const QString KWinService = QStringLiteral("org.kde.KWin");
const QString ScriptName = QStringLiteral("tavrin-focus");

// KWin's script: called with the window KWin activated (null: none). The
// signal and property are named differently before Plasma 6.
// With each, the active screen's area the panels leave free (KWin does not
// keep a panel free of layer surfaces).
const char* const ScriptText = R"(function report(window) {
    callDBus("%1", "%2", "%3", "Activated",
             window ? String(window.resourceName) : "", window ? String(window.resourceClass) : "");
    var free = workspace.clientArea(KWin.MaximizeArea, workspace.activeScreen, workspace.currentDesktop);
    var screen = workspace.clientArea(KWin.ScreenArea, workspace.activeScreen, workspace.currentDesktop);
    callDBus("%1", "%2", "%3", "WorkArea", free.x, free.y, free.width, free.height,
             screen.x, screen.y, screen.width, screen.height);
}
var activated = workspace.windowActivated || workspace.clientActivated;
activated.connect(report);
report(workspace.activeWindow || workspace.activeClient);
)";

QDBusMessage CallKWin(const QString& strPath, const QString& strInterface, const QString& strMethod,
                      const QList<QVariant>& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(KWinService, strPath, strInterface, strMethod);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
}

} // namespace

CKWinFocusWatcher::CKWinFocusWatcher(Sink sink)
    : CFocusWatcher(std::move(sink)),
      m_pReceiver(std::make_unique<CFocusCallReceiver>(
          [this](const QString& strName, const QString& strClass) { ReportWindow(strName, strClass); },
          [this](const QRect& free, const QRect& screen) { ReportWorkArea(free, screen); })) {}

CKWinFocusWatcher::~CKWinFocusWatcher() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        CallKWin(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                 QStringLiteral("unloadScript"), {ScriptName});
        bus.unregisterObject(FocusWatchPath);
    }
    if (!m_strScriptPath.isEmpty()) QFile::remove(m_strScriptPath);
}

std::unique_ptr<CKWinFocusWatcher> CKWinFocusWatcher::Create(Sink sink) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr || !bus.interface()->isServiceRegistered(KWinService))
        return nullptr;
    std::unique_ptr<CKWinFocusWatcher> pWatcher(new CKWinFocusWatcher(std::move(sink)));
    if (!pWatcher->Load()) return nullptr;
    return pWatcher;
}

bool CKWinFocusWatcher::Load() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(FocusWatchPath, m_pReceiver.get())) return false;
    // The script lies in our private run folder while KWin uses it.
    std::string strError;
    if (!PrepareInstanceChannelFolder(strError)) return false;
    m_strScriptPath = QString::fromStdString(InstanceChannelFolder()) + QStringLiteral("kwin-focus.js");
    QFile script(m_strScriptPath);
    const QByteArray text = QString::fromLatin1(ScriptText).arg(bus.baseService(), FocusWatchPath, FocusWatchInterface).toUtf8();
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) || script.write(text) != text.size() ||
        !script.flush())
        return false;
    script.close();
    // A script of an earlier run that ended without unloading it goes first.
    const QString scripting = QStringLiteral("org.kde.kwin.Scripting");
    CallKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("unloadScript"), {ScriptName});
    const QDBusMessage loaded =
        CallKWin(QStringLiteral("/Scripting"), scripting, QStringLiteral("loadScript"), {m_strScriptPath, ScriptName});
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty()) return false;
    const int nId = loaded.arguments().constFirst().toInt();
    if (nId < 0) return false;
    // Plasma 6 puts the script at /Scripting/ScriptN, Plasma 5 at /N.
    const QString script6 = QStringLiteral("/Scripting/Script%1").arg(nId);
    if (CallKWin(script6, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run")).type() ==
        QDBusMessage::ReplyMessage)
        return true;
    return CallKWin(QStringLiteral("/%1").arg(nId), QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"))
               .type() == QDBusMessage::ReplyMessage;
}
