// The virtual mouse's control FIFO: lines "dpi LEVEL RATE", "plug wired",
// "unplug receiver", "battery PERCENT CHARGE", "show 0|1", "sensor CODE".
// The FIFO is created when missing and opened again after each writer
// closes it.
#pragma once

#include "device/virtual/VirtualMouse.h"

#include <atomic>
#include <string>
#include <thread>

// Applies one control line; false (with the reason) for a line it does not know.
bool ApplyVirtualControlLine(CVirtualMouse& mouse, const std::string& strLine, std::string& strError);

class CVirtualControl {
public:
    CVirtualControl(CVirtualMouse& mouse, std::string strPath);
    ~CVirtualControl();
    CVirtualControl(const CVirtualControl&) = delete;
    CVirtualControl& operator=(const CVirtualControl&) = delete;

private:
    void Run();
    CVirtualMouse& m_mouse;
    std::string m_strPath;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
