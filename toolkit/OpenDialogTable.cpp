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
