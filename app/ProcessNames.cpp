#include "app/ProcessNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

constexpr size_t CommLength = 15; // TASK_COMM_LEN less its terminating zero

// /proc (or a stand-in) open once a scan; each process's files are opened
// relative to it, with no path built on the heap (a scan reads hundreds).
class CProcFolder {
public:
    explicit CProcFolder(const std::string& strRoot) : m_pDir(::opendir(strRoot.c_str())) {}
    ~CProcFolder() {
        if (m_pDir != nullptr) ::closedir(m_pDir);
    }
    CProcFolder(const CProcFolder&) = delete;
    CProcFolder& operator=(const CProcFolder&) = delete;
    bool IsOpen() const { return m_pDir != nullptr; }
    // The next process's folder name (its pid), or null at the end.
    const char* NextProcess() {
        while (const dirent* pEntry = ::readdir(m_pDir)) {
            const std::string_view strName = pEntry->d_name;
            if (!strName.empty() && strName.size() < 16 &&
                std::all_of(strName.begin(), strName.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
                return pEntry->d_name;
        }
        return nullptr;
    }
    // The first line of a process's small file ("comm", "stat", ...), up to 63 bytes; empty when it cannot be read.
    std::string_view FirstLine(const char* pPid, const char* pFile, char (&buffer)[64]) const {
        char path[48];
        std::snprintf(path, sizeof(path), "%s/%s", pPid, pFile);
        const int fd = ::openat(::dirfd(m_pDir), path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {};
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        ::close(fd);
        if (n <= 0) return {};
        std::string_view str(buffer, static_cast<size_t>(n));
        return str.substr(0, str.find('\n'));
    }
    // The base name of the process's executable (" (deleted)" dropped); empty when it cannot be read.
    std::string ExecutableBaseName(const char* pPid) const {
        char path[48];
        std::snprintf(path, sizeof(path), "%s/exe", pPid);
        std::string strTarget(4096, '\0');
        const ssize_t n = ::readlinkat(::dirfd(m_pDir), path, strTarget.data(), strTarget.size() - 1);
        if (n <= 0) return {};
        strTarget.resize(static_cast<size_t>(n));
        constexpr std::string_view Deleted = " (deleted)";
        if (strTarget.size() > Deleted.size() && strTarget.ends_with(Deleted))
            strTarget.resize(strTarget.size() - Deleted.size());
        return strTarget.substr(strTarget.rfind('/') + 1);
    }
    // A process that has ended but is not yet reaped by its parent ("Z" in stat) no longer runs.
    bool IsZombie(const char* pPid) const {
        char buffer[64];
        const std::string_view strStat = FirstLine(pPid, "stat", buffer);
        const size_t nClose = strStat.rfind(')'); // the name in parentheses may hold anything
        return nClose != std::string_view::npos && nClose + 2 < strStat.size() && strStat[nClose + 2] == 'Z';
    }
    uid_t OwnerOf(const char* pPid) const {
        struct stat status {};
        return ::fstatat(::dirfd(m_pDir), pPid, &status, 0) == 0 ? status.st_uid : static_cast<uid_t>(-1);
    }

private:
    DIR* m_pDir;
};

} // namespace

CProcessScanner::CProcessScanner(std::string strProcRoot) : m_strRoot(std::move(strProcRoot)) {}

std::vector<std::string> CProcessScanner::Running(const std::vector<std::string>& wanted) {
    std::vector<bool> found(wanted.size(), false);
    CProcFolder proc(m_strRoot);
    if (!proc.IsOpen()) return {};
    ++m_nScan;
    std::unordered_map<long, std::string> comms; // the processes there are now
    comms.reserve(m_comms.size() + 16);
    char buffer[64];
    size_t nLeft = wanted.size();
    while (const char* pPid = proc.NextProcess()) {
        const long nPid = std::strtol(pPid, nullptr, 10);
        const auto known = m_comms.find(nPid);
        // A new process is read at once; one seen before every third scan
        // (a process that replaces its program keeps its pid), spread over the scans.
        const bool bFresh = known == m_comms.end() || (m_nScan + static_cast<unsigned long>(nPid)) % 3 == 0;
        std::string strComm = bFresh ? std::string(proc.FirstLine(pPid, "comm", buffer)) : known->second;
        if (strComm.empty()) continue; // ended meanwhile
        if (nLeft > 0) {
            std::string strExe; // read once, only when a long name needs it
            bool bChecked = false, bRunning = false;
            for (size_t i = 0; i < wanted.size(); ++i) {
                if (found[i]) continue;
                bool bMatches = wanted[i] == strComm;
                const bool bLong = !bMatches && wanted[i].size() > CommLength && strComm.size() == CommLength &&
                                   wanted[i].compare(0, CommLength, strComm) == 0;
                if (!bMatches && !bLong) continue;
                if (!bChecked) {
                    // A match is looked at now: still this name, and not ended.
                    bChecked = true;
                    if (!bFresh) strComm = std::string(proc.FirstLine(pPid, "comm", buffer));
                    bRunning = !strComm.empty() && !proc.IsZombie(pPid);
                    bMatches = wanted[i] == strComm;
                }
                if (!bMatches && bLong) {
                    if (strExe.empty()) strExe = proc.ExecutableBaseName(pPid);
                    bMatches = strExe == wanted[i];
                }
                if (bMatches && bRunning) {
                    found[i] = true;
                    --nLeft;
                }
            }
        }
        comms.emplace(nPid, std::move(strComm));
    }
    m_comms = std::move(comms);
    std::vector<std::string> running;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (found[i]) running.push_back(wanted[i]);
    return running;
}

std::vector<std::string> RunningProcessNames(const std::string& strProcRoot, const std::vector<std::string>& wanted) {
    return CProcessScanner(strProcRoot).Running(wanted);
}

std::vector<std::string> ProcessNamesOfUser(const std::string& strProcRoot, unsigned nUid) {
    std::vector<std::pair<long, std::string>> processes; // pid, name
    CProcFolder proc(strProcRoot);
    if (!proc.IsOpen()) return {};
    char buffer[64];
    while (const char* pPid = proc.NextProcess()) {
        if (proc.OwnerOf(pPid) != nUid) continue;
        // Kernel threads (and processes already ended) have no command line.
        if (proc.FirstLine(pPid, "cmdline", buffer).empty()) continue;
        std::string strComm(proc.FirstLine(pPid, "comm", buffer));
        if (strComm.size() == CommLength) {
            // The executable's name when it begins as comm does (a thread may have renamed itself).
            const std::string strExe = proc.ExecutableBaseName(pPid);
            if (strExe.size() > CommLength && strExe.compare(0, CommLength, strComm) == 0) strComm = strExe;
        }
        if (!strComm.empty()) processes.emplace_back(std::strtol(pPid, nullptr, 10), std::move(strComm));
    }
    // The newest first: the program just started is the one a rule is wanted for.
    std::sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& process : processes)
        if (std::find(names.begin(), names.end(), process.second) == names.end())
            names.push_back(std::move(process.second));
    return names;
}
