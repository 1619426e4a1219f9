// The secondary windows that are open (editors, attention boxes): ten places,
// so that the main window can close them all when the program ends.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class COpenDialogTable {
public:
    static constexpr int Size = 10;
    // Enters a window in the first free place; false when all are used.
    bool Enter(QWidget* pWindow);
    void Clear() { m_windows = {}; }
    // Asks every open window to close.
    void CloseAll();

private:
    std::array<QPointer<QWidget>, Size> m_windows; // a destroyed window frees its place
};

extern COpenDialogTable g_OpenDialogs;
