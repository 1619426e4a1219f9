#include "app/InstanceChannel.h"

#include "app/AppFolders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Closes the socket however the request ends.
struct SocketGuard {
    int fd;
    ~SocketGuard() {
        if (fd >= 0) ::close(fd);
    }
};

// A folder that only this user can enter (nobody else can put a socket in it).
bool IsPrivateFolder(const std::string& strPath) {
    struct stat info {};
    return ::stat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// A connected socket to the program (of this user), or -1.
int Connect() {
    const std::string strPath = InstanceChannelPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (strPath.empty() || strPath.size() >= sizeof(address.sun_path)) return -1;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A listener of another user is no program of ours, whatever it answers.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || !IsPeerThisUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string InstanceChannelFolder() {
    if (const char* pRuntime = std::getenv("XDG_RUNTIME_DIR");
        pRuntime != nullptr && *pRuntime != '\0' && IsPrivateFolder(pRuntime)) {
        std::string strFolder = pRuntime;
        if (strFolder.back() != '/') strFolder += '/';
        return strFolder;
    }
    // Not /tmp: anyone can create the socket's name there first. Without a
    // home either, there is no channel (empty).
    const std::string strData = DefaultDataFolder();
    return strData.empty() ? std::string() : strData + "run/";
}

std::string InstanceChannelPath() {
    const std::string strFolder = InstanceChannelFolder();
    if (strFolder.empty()) return {};
    const std::string strName = "20210610 Mouse 33XX-" + std::to_string(::getuid());
    if (strFolder.size() + strName.size() < sizeof(sockaddr_un{}.sun_path)) return strFolder + strName;
    // A socket's path has room for 107 bytes; a deeper folder (a long home
    // without XDG_RUNTIME_DIR) is reached through a descriptor of it that
    // stays open while the process runs: /proc/self/fd/N/NAME.
    static std::mutex mutex;
    static std::string strOpenFolder;
    static int fdFolder = -1;
    std::lock_guard lock(mutex);
    if (strOpenFolder != strFolder || fdFolder < 0) {
        if (fdFolder >= 0) ::close(fdFolder);
        fdFolder = ::open(strFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        strOpenFolder = strFolder;
    }
    // A folder not made yet: refused as too long where the path is used.
    if (fdFolder < 0) return strFolder + strName;
    return "/proc/self/fd/" + std::to_string(fdFolder) + "/" + strName;
}

bool PrepareInstanceChannelFolder(std::string& strError) {
    const std::string strFolder = InstanceChannelFolder();
    if (strFolder.empty()) {
        strError = "no folder for the program's channel: set HOME or XDG_RUNTIME_DIR";
        return false;
    }
    const std::string strPath = strFolder.substr(0, strFolder.size() - 1);
    const bool bOwnFolder = strFolder == DefaultDataFolder() + "run/"; // else a checked runtime folder
    if (bOwnFolder && ::mkdir(strPath.c_str(), 0700) != 0 && errno != EEXIST) {
        strError = "cannot create " + strPath + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (bOwnFolder &&
        (::lstat(strPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())) {
        strError = strPath + " is not a folder of this user";
        return false;
    }
    if (bOwnFolder && (info.st_mode & 077) != 0 && ::chmod(strPath.c_str(), 0700) != 0) {
        strError = "cannot make " + strPath + " private: " + std::strerror(errno);
        return false;
    }
    if (InstanceChannelPath().size() >= sizeof(sockaddr_un{}.sun_path)) {
        strError = "the path " + InstanceChannelPath() + " is too long for a socket";
        return false;
    }
    return true;
}

bool IsPeerThisUser(int fd) {
    ucred credentials{};
    socklen_t nSize = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &nSize) == 0 && nSize == sizeof(credentials) &&
           credentials.uid == ::geteuid();
}

bool HoldsControlCharacter(std::string_view strRequest) {
    return std::any_of(strRequest.begin(), strRequest.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::optional<std::string> AskRunningProgram(const std::string& strRequest, int nTimeoutMs) {
    if (HoldsControlCharacter(strRequest)) return std::string(CONTROL_CHARACTER_ANSWER);
    const SocketGuard socket{Connect()};
    if (socket.fd < 0) return std::nullopt;
    const std::string strLine = strRequest + '\n';
    size_t nSent = 0;
    while (nSent < strLine.size()) {
        const ssize_t n = ::send(socket.fd, strLine.data() + nSent, strLine.size() - nSent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::string("error: the program closed the channel");
        nSent += static_cast<size_t>(n);
    }
    // The answer: everything up to the first line end.
    std::string strAnswer;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;) {
        const auto nLeft =
            std::chrono::duration_cast<std::chrono::milliseconds>(tEnd - std::chrono::steady_clock::now())
                .count();
        if (nLeft <= 0) return std::string("error: the program did not answer");
        pollfd pfd{socket.fd, POLLIN, 0};
        const int nReady = ::poll(&pfd, 1, static_cast<int>(nLeft));
        if (nReady < 0 && errno == EINTR) continue;
        if (nReady <= 0) return std::string("error: the program did not answer");
        char buffer[256];
        const ssize_t n = ::recv(socket.fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            return strAnswer.empty() ? std::string("error: the program closed the channel") : strAnswer;
        strAnswer.append(buffer, static_cast<size_t>(n));
        if (const size_t nEnd = strAnswer.find('\n'); nEnd != std::string::npos)
            return strAnswer.substr(0, nEnd);
        if (strAnswer.size() > 4096) return std::string("error: the program's answer is too long");
    }
}

std::string AnswerReason(const std::string& strAnswer) {
    constexpr std::string_view Prefix = "error: ";
    return strAnswer.rfind(Prefix, 0) == 0 ? strAnswer.substr(Prefix.size()) : strAnswer;
}

bool IsProgramRunning() {
    const SocketGuard socket{Connect()};
    return socket.fd >= 0;
}

InstanceRequest ParseInstanceRequest(std::string_view strLine) {
    if (strLine == "show") return {InstanceRequest::Show, -1, {}};
    if (strLine == "status") return {InstanceRequest::Status, -1, {}};
    if (strLine == "info") return {InstanceRequest::Info, -1, {}};
    constexpr std::string_view Auto = "auto ";
    if (strLine.substr(0, Auto.size()) == Auto) return {InstanceRequest::Auto, -1, std::string(strLine.substr(Auto.size()))};
    if (strLine == "resync on" || strLine == "resync off")
        return {InstanceRequest::Resync, -1, std::string(strLine.substr(7))};
    constexpr std::string_view Profile = "profile ";
    if (strLine.substr(0, Profile.size()) != Profile) return {};
    const std::string_view strNumber = strLine.substr(Profile.size());
    if (strNumber.empty() || strNumber.size() > 3) return {};
    int n = 0;
    for (const char c : strNumber) {
        if (c < '0' || c > '9') return {};
        n = n * 10 + (c - '0');
    }
    return {InstanceRequest::Profile, n, {}};
}

std::string FormatMouseInfoAnswer(const MouseInfoAnswer& info) {
    char text[96];
    std::snprintf(text, sizeof(text), "ok sensor_code=%02x battery=%d charge=%d show=%d", info.nSensorCode & 0xFF,
                  info.nBattery, info.nCharge, info.bShow ? 1 : 0);
    return text;
}

std::optional<MouseInfoAnswer> ParseMouseInfoAnswer(std::string_view strAnswer) {
    MouseInfoAnswer info;
    unsigned nCode = 0;
    int nShow = 0;
    int nEnd = 0;
    const std::string strText(strAnswer);
    if (std::sscanf(strText.c_str(), "ok sensor_code=%2x battery=%d charge=%d show=%d%n", &nCode, &info.nBattery,
                    &info.nCharge, &nShow, &nEnd) != 4 ||
        static_cast<size_t>(nEnd) != strText.size() || info.nBattery < 0 || info.nBattery > 255 ||
        info.nCharge < 0 || info.nCharge > 2 || (nShow != 0 && nShow != 1))
        return std::nullopt;
    info.nSensorCode = static_cast<int>(nCode);
    info.bShow = nShow == 1;
    return info;
}
