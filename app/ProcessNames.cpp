#include "app/ProcessNames.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t CommLength = 15; // TASK_COMM_LEN less its terminating zero

// The first line of a small file, or empty.
std::string FirstLine(const std::string& strPath) {
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    ::close(fd);
    if (n <= 0) return {};
    std::string str(buffer, static_cast<size_t>(n));
    if (const size_t nEnd = str.find('\n'); nEnd != std::string::npos) str.resize(nEnd);
    return str;
}

std::string ExecutableBaseName(const std::string& strProcess) {
    std::string strTarget(4096, '\0');
    const ssize_t n = ::readlink((strProcess + "/exe").c_str(), strTarget.data(), strTarget.size() - 1);
    if (n <= 0) return {};
    strTarget.resize(static_cast<size_t>(n));
    constexpr std::string_view Deleted = " (deleted)";
    if (strTarget.size() > Deleted.size() && strTarget.ends_with(Deleted)) strTarget.resize(strTarget.size() - Deleted.size());
    return strTarget.substr(strTarget.rfind('/') + 1);
}

bool IsProcessFolder(std::string_view strName) {
    return !strName.empty() &&
           std::all_of(strName.begin(), strName.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

std::vector<std::string> RunningProcessNames(const std::string& strProcRoot, const std::vector<std::string>& wanted) {
    std::vector<bool> found(wanted.size(), false);
    DIR* pDir = ::opendir(strProcRoot.c_str());
    if (pDir == nullptr) return {};
    size_t nLeft = wanted.size();
    while (nLeft > 0) {
        const dirent* pEntry = ::readdir(pDir);
        if (pEntry == nullptr) break;
        const std::string_view strName = pEntry->d_name;
        if (!IsProcessFolder(strName)) continue;
        const std::string strProcess = strProcRoot + std::string(strName);
        const std::string strComm = FirstLine(strProcess + "/comm");
        if (strComm.empty()) continue; // ended meanwhile
        std::string strExe; // read once, only when a long name needs it
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (found[i]) continue;
            bool bRuns = wanted[i] == strComm;
            if (!bRuns && wanted[i].size() > CommLength && strComm.size() == CommLength &&
                wanted[i].compare(0, CommLength, strComm) == 0) {
                if (strExe.empty()) strExe = ExecutableBaseName(strProcess);
                bRuns = strExe == wanted[i];
            }
            if (bRuns) {
                found[i] = true;
                --nLeft;
            }
        }
    }
    ::closedir(pDir);
    std::vector<std::string> running;
    for (size_t i = 0; i < wanted.size(); ++i)
        if (found[i]) running.push_back(wanted[i]);
    return running;
}

std::vector<std::string> ProcessNamesOfUser(const std::string& strProcRoot, unsigned nUid) {
    std::vector<std::pair<long, std::string>> processes; // pid, name
    DIR* pDir = ::opendir(strProcRoot.c_str());
    if (pDir == nullptr) return {};
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (!IsProcessFolder(pEntry->d_name)) continue;
        const std::string strProcess = strProcRoot + pEntry->d_name;
        struct stat status {};
        if (::stat(strProcess.c_str(), &status) != 0 || status.st_uid != nUid) continue;
        // Kernel threads (and processes already ended) have no command line.
        if (FirstLine(strProcess + "/cmdline").empty()) continue;
        std::string strComm = FirstLine(strProcess + "/comm");
        if (strComm.size() == CommLength) {
            // The executable's name when it begins as comm does (a thread may have renamed itself).
            const std::string strExe = ExecutableBaseName(strProcess);
            if (strExe.size() > CommLength && strExe.compare(0, CommLength, strComm) == 0) strComm = strExe;
        }
        if (!strComm.empty()) processes.emplace_back(std::strtol(pEntry->d_name, nullptr, 10), std::move(strComm));
    }
    ::closedir(pDir);
    // The newest first: the program just started is the one a rule is wanted for.
    std::sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& process : processes)
        if (std::find(names.begin(), names.end(), process.second) == names.end()) names.push_back(std::move(process.second));
    return names;
}
