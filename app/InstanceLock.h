// Who runs the program for a data folder: the running program holds an
// exclusive lock on the folder's lock file for its whole life. A second
// start finds it held and hands over; tavrinctl finds it held and leaves the
// folder and the mouse to the program, whatever its environment (no runtime
// folder under cron, su or ssh). The lock goes with the process, even when
// it is killed.
#pragma once

#include <functional>
#include <string>

enum class InstanceLockResult {
    Acquired,       // this process runs the program for the folder
    HeldByAnother,  // a running program holds the folder
    Failed,         // the lock file cannot be made (the reason is in the log)
};

class CInstanceLock {
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock of `strDataFolder` (which ends with '/') without waiting.
    InstanceLockResult Acquire(const std::string& strDataFolder);
    void Release();

private:
    int m_fd = -1;
};

// The writers of a data folder take turns: each read-modify-write of its
// files (loading them, changing them, saving them) holds the folder's write
// lock for the whole cycle. `Acquire` waits up to `nTimeoutMs`, calling
// `onWait` once when it has to wait; false when the time ran out or the lock
// file cannot be made.
class CWriteLock {
public:
    CWriteLock() = default;
    ~CWriteLock();
    CWriteLock(const CWriteLock&) = delete;
    CWriteLock& operator=(const CWriteLock&) = delete;
    bool Acquire(const std::string& strDataFolder, int nTimeoutMs, const std::function<void()>& onWait);
    void Release();

private:
    int m_fd = -1;
};

// The lock file of a data folder.
std::string InstanceLockPath(const std::string& strDataFolder);
// True while a running program holds the lock of `strDataFolder`.
bool IsFolderHeldByProgram(const std::string& strDataFolder);
