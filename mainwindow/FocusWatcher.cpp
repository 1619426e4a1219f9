#include "mainwindow/FocusWatcher.h"

#include "mainwindow/GnomeFocusWatcher.h"
#include "mainwindow/KWinFocusWatcher.h"
#include "mainwindow/WlrFocusWatcher.h"
#include "mainwindow/X11FocusWatcher.h"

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

void CFocusWatcher::ReportWindow(const QString& strName, const QString& strClass) {
    const QString ours = QGuiApplication::desktopFileName();
    if (strName.compare(ours, Qt::CaseInsensitive) == 0 || strClass.compare(ours, Qt::CaseInsensitive) == 0) {
        Report({});
        return;
    }
    std::vector<std::string> names;
    for (const QString& name : {strName, strClass})
        if (!name.isEmpty()) names.push_back(name.toStdString());
    Report(std::move(names));
}

std::unique_ptr<CFocusWatcher> CFocusWatcher::Create(FocusWatch nWatch, Sink sink) {
    switch (nWatch) {
    case FocusWatch::X11:
        return CX11FocusWatcher::Create(std::move(sink));
    case FocusWatch::Wlroots:
        return CWlrFocusWatcher::Create(std::move(sink));
    case FocusWatch::KWin:
        return CKWinFocusWatcher::Create(std::move(sink));
    case FocusWatch::GnomeShell:
        return CGnomeFocusWatcher::Create(std::move(sink));
    case FocusWatch::Unavailable:
        break;
    }
    return nullptr;
}
