#include "mainwindow/KWinFocusWatcher.h"

#include "app/InstanceChannel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QGuiApplication>

namespace {

const QString KWinService = QStringLiteral("org.kde.KWin");
const QString ScriptName = QStringLiteral("tavrin-focus");
const QString OurPath = QStringLiteral("/FocusWatch");
const QString OurInterface = QStringLiteral("org.tavrin.FocusWatch");

// KWin's script: called with the window KWin activated (null: none). The
// signal and property are named differently before Plasma 6.
const char* const ScriptText = R"(function report(window) {
    callDBus("%1", "%2", "%3", "Activated",
             window ? String(window.resourceName) : "", window ? String(window.resourceClass) : "");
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

struct CKWinFocusWatcher::Receiver : QDBusVirtualObject {
    explicit Receiver(CKWinFocusWatcher& watcher) : m_watcher(watcher) {}
    QString introspect(const QString&) const override {
        return QStringLiteral(R"(<interface name="org.tavrin.FocusWatch">
  <method name="Activated"><arg name="name" type="s" direction="in"/><arg name="class" type="s" direction="in"/></method>
</interface>)");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QList<QVariant> args = message.arguments();
        if (message.member() != QStringLiteral("Activated") || args.size() != 2) return false;
        m_watcher.OnActivated(args[0].toString(), args[1].toString());
        if (!message.isReplyRequired()) return true;
        connection.send(message.createReply());
        return true;
    }
    CKWinFocusWatcher& m_watcher;
};

CKWinFocusWatcher::CKWinFocusWatcher(Sink sink)
    : CFocusWatcher(std::move(sink)), m_pReceiver(std::make_unique<Receiver>(*this)) {}

CKWinFocusWatcher::~CKWinFocusWatcher() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        CallKWin(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                 QStringLiteral("unloadScript"), {ScriptName});
        bus.unregisterObject(OurPath);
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
    if (!bus.registerVirtualObject(OurPath, m_pReceiver.get())) return false;
    // The script lies in our private run folder while KWin uses it.
    std::string strError;
    if (!PrepareInstanceChannelFolder(strError)) return false;
    m_strScriptPath = QString::fromStdString(InstanceChannelFolder()) + QStringLiteral("kwin-focus.js");
    QFile script(m_strScriptPath);
    const QByteArray text = QString::fromLatin1(ScriptText).arg(bus.baseService(), OurPath, OurInterface).toUtf8();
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

void CKWinFocusWatcher::OnActivated(const QString& strName, const QString& strClass) {
    std::vector<std::string> names;
    const QString ours = QGuiApplication::desktopFileName();
    if (strName.compare(ours, Qt::CaseInsensitive) == 0 || strClass.compare(ours, Qt::CaseInsensitive) == 0) {
        Report({});
        return;
    }
    for (const QString& name : {strName, strClass})
        if (!name.isEmpty()) names.push_back(name.toStdString());
    Report(std::move(names));
}
