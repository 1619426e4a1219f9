#include "toolkit/desktop/FocusWatcher.h"

#include "toolkit/desktop/GnomeFocusWatcher.h"
#include "toolkit/desktop/KWinFocusWatcher.h"
#include "toolkit/desktop/WlrFocusWatcher.h"
#include "toolkit/desktop/X11FocusWatcher.h"

#include <QGuiApplication>

CFocusWatcher::CFocusWatcher(Sink sink) : m_sink(std::move(sink)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(300);
    QObject::connect(&m_settle, &QTimer::timeout, [this] { m_sink(m_pending); });
}

CFocusWatcher::~CFocusWatcher() = default;

void CFocusWatcher::Report(std::vector<std::string> names) {
    // The same window told again (a new title) keeps its time running.
    if (names == m_pending) return;
    m_pending = std::move(names);
    m_settle.start();
}

void CFocusWatcher::ReportWindow(const QString& strName, const QString& strClass, bool bOurWindow) {
    // Ours: one of this process's windows (where the desktop tells which),
    // or a window named after our application id.
    const QString ours = QGuiApplication::desktopFileName();
    if (bOurWindow || strName.compare(ours, Qt::CaseInsensitive) == 0 ||
        strClass.compare(ours, Qt::CaseInsensitive) == 0) {
        Report({});
        return;
    }
    std::vector<std::string> names;
    for (const QString& name : {strName, strClass})
        if (!name.isEmpty()) names.push_back(name.toStdString());
    Report(std::move(names));
}

namespace {

// The backends, a row each: how the desktop tells the focus, and the watcher
// that listens there (null where it cannot work).
struct FocusBackend {
    FocusWatch nWatch;
    std::unique_ptr<CFocusWatcher> (*create)(CFocusWatcher::Sink);
};
template <class Watcher> std::unique_ptr<CFocusWatcher> CreateWatcher(CFocusWatcher::Sink sink) {
    return Watcher::Create(std::move(sink));
}
const FocusBackend FocusBackends[] = {
    {FocusWatch::X11, CreateWatcher<CX11FocusWatcher>},
    {FocusWatch::Wlroots, CreateWatcher<CWlrFocusWatcher>},
    {FocusWatch::KWin, CreateWatcher<CKWinFocusWatcher>},
    {FocusWatch::GnomeShell, CreateWatcher<CGnomeFocusWatcher>},
};

} // namespace

std::unique_ptr<CFocusWatcher> CFocusWatcher::Create(FocusWatch nWatch, Sink sink) {
    for (const FocusBackend& backend : FocusBackends)
        if (backend.nWatch == nWatch) return backend.create(std::move(sink));
    return nullptr;
}
