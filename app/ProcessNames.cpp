#include "app/ProcessNames.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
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
        if (strName.empty() || !std::all_of(strName.begin(), strName.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
            continue;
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
