#include "toolkit/OpenDialogTable.h"

COpenDialogTable g_OpenDialogs;

bool COpenDialogTable::Enter(QWidget* pWindow) {
    for (QPointer<QWidget>& entry : m_windows)
        if (entry.isNull()) {
            entry = pWindow;
            return true;
        }
    return false;
}

void COpenDialogTable::CloseAll() {
    for (QPointer<QWidget>& entry : m_windows)
        if (!entry.isNull()) entry->close();
}

int COpenDialogTable::OpenCount() const {
    int nCount = 0;
    for (const QPointer<QWidget>& entry : m_windows)
        if (!entry.isNull()) ++nCount;
    return nCount;
}
