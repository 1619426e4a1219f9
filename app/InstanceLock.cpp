#include "app/InstanceLock.h"

#include "app/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int OpenLockFile(const std::string& strDataFolder) {
    return ::open(InstanceLockPath(strDataFolder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

std::string InstanceLockPath(const std::string& strDataFolder) {
    return strDataFolder + "program.lock";
}

CInstanceLock::~CInstanceLock() {
    Release();
}

InstanceLockResult CInstanceLock::Acquire(const std::string& strDataFolder) {
    Release();
    const int fd = OpenLockFile(strDataFolder);
    if (fd < 0) {
        LogMessage(LogLevel::Error,
                   "cannot open the lock file " + InstanceLockPath(strDataFolder) + ": " + std::strerror(errno));
        return InstanceLockResult::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int nError = errno;
        ::close(fd);
        if (nError == EWOULDBLOCK) return InstanceLockResult::HeldByAnother;
        LogMessage(LogLevel::Error,
                   "cannot lock " + InstanceLockPath(strDataFolder) + ": " + std::strerror(nError));
        return InstanceLockResult::Failed;
    }
    m_fd = fd;
    return InstanceLockResult::Acquired;
}

void CInstanceLock::Release() {
    if (m_fd < 0) return;
    ::close(m_fd); // the lock goes with the descriptor
    m_fd = -1;
}

CWriteLock::~CWriteLock() {
    Release();
}

bool CWriteLock::Acquire(const std::string& strDataFolder, int nTimeoutMs, const std::function<void()>& onWait) {
    Release();
    const std::string strPath = strDataFolder + "write.lock";
    const int fd = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogMessage(LogLevel::Error, "cannot open the lock file " + strPath + ": " + std::strerror(errno));
        return false;
    }
    bool bToldWaiting = false;
    for (int nWaited = 0;; nWaited += 20) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            LogMessage(LogLevel::Error, "cannot lock " + strPath + ": " + std::strerror(errno));
            break;
        }
        if (nWaited >= nTimeoutMs) {
            LogMessage(LogLevel::Error, "another writer has held " + strPath + " for " +
                                            std::to_string(nTimeoutMs / 1000) + " s");
            break;
        }
        if (!bToldWaiting && onWait) onWait();
        bToldWaiting = true;
        ::usleep(20000);
    }
    ::close(fd);
    return false;
}

void CWriteLock::Release() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

bool IsFolderHeldByProgram(const std::string& strDataFolder) {
    const int fd = ::open(InstanceLockPath(strDataFolder).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false; // no lock file: no program has run for the folder
    const bool bHeld = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return bHeld;
}
