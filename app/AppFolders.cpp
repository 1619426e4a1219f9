#include "app/AppFolders.h"

#include "app/Language.h"
#include "app/Log.h"
#include "app/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

AppFolders g_AppFolders;

namespace {

bool IsFolder(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& strPath) {
    if (::mkdir(strPath.c_str(), 0700) == 0 || errno == EEXIST) return true;
    LogMessage(LogLevel::Error, "cannot create the folder " + strPath + ": " + std::strerror(errno));
    return false;
}

// The program's own folders: made private, or, when they exist already,
// taken only if they are this user's (then made private); a folder of
// another user is never trusted with the files.
bool MakeOwnFolder(const std::string& strPath) {
    if (!MakeFolder(strPath)) return false;
    struct stat info {};
    if (::stat(strPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        LogMessage(LogLevel::Error, strPath + " is not a folder");
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        LogMessage(LogLevel::Error, "the folder " + strPath +
                                        " belongs to another user; the program keeps its files only in a folder "
                                        "of yours");
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(strPath.c_str(), 0700) != 0) {
        LogMessage(LogLevel::Error, "cannot make the folder " + strPath + " private: " + std::strerror(errno));
        return false;
    }
    return true;
}

// The user's home: HOME when it names a folder, else the one the password
// database gives; empty when there is none.
std::string HomeFolder() {
    if (const char* pHome = std::getenv("HOME"); pHome != nullptr && pHome[0] == '/' && IsFolder(pHome))
        return pHome;
    if (const passwd* pEntry = ::getpwuid(::getuid()); pEntry != nullptr && pEntry->pw_dir != nullptr &&
                                                         pEntry->pw_dir[0] == '/' && IsFolder(pEntry->pw_dir))
        return pEntry->pw_dir;
    return {};
}

bool MakeFolders(const std::string& strPath) {
    // Creates every missing parent, like `mkdir -p`.
    for (size_t nSlash = strPath.find('/', 1); nSlash != std::string::npos;
         nSlash = strPath.find('/', nSlash + 1))
        if (!MakeFolder(strPath.substr(0, nSlash))) return false;
    return MakeFolder(strPath);
}

std::string WithSlash(std::string strPath) {
    if (strPath.empty() || strPath.back() != '/') strPath.push_back('/');
    return strPath;
}

std::string ReadBytes(const std::string& strPath, bool& bOk) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    bOk = static_cast<bool>(in) || in.eof();
    return out.str();
}

} // namespace

std::string ConfigHome() {
    if (const char* pConfig = std::getenv("XDG_CONFIG_HOME"); pConfig != nullptr && pConfig[0] == '/')
        return WithSlash(pConfig);
    // Never a shared folder such as /tmp, where another user could make it first.
    const std::string strHome = HomeFolder();
    return strHome.empty() ? std::string() : WithSlash(strHome) + ".config/";
}

std::string DefaultDataFolder() {
    const std::string strConfig = ConfigHome();
    return strConfig.empty() ? std::string() : strConfig + "TavrinData20240528B/";
}

std::string ExecutableFolder() {
    std::string strPath(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", strPath.data(), strPath.size() - 1);
    if (n <= 0) return "./";
    strPath.resize(static_cast<size_t>(n));
    return strPath.substr(0, strPath.rfind('/') + 1);
}

bool InitAppFolders(const std::string& strDataFolder) {
    g_AppFolders.strExeFolder = ExecutableFolder();
    const std::string strChosen = strDataFolder.empty() ? DefaultDataFolder() : strDataFolder;
    if (strChosen.empty()) {
        LogMessage(LogLevel::Error, "no home folder to keep the files in: set HOME or XDG_CONFIG_HOME");
        return false;
    }
    g_AppFolders.strDataFolder = WithSlash(strChosen);
    g_AppFolders.strConfigFolder = g_AppFolders.strDataFolder + "config/";
    const std::string strData = g_AppFolders.strDataFolder.substr(0, g_AppFolders.strDataFolder.size() - 1);
    const size_t nParent = strData.rfind('/');
    return (nParent == 0 || nParent == std::string::npos || MakeFolders(strData.substr(0, nParent))) &&
           MakeOwnFolder(strData) &&
           MakeOwnFolder(g_AppFolders.strConfigFolder.substr(0, g_AppFolders.strConfigFolder.size() - 1));
}

std::string FindPackagedLanguageFolder(const std::string& strExeFolder) {
    // The build tree (beside the binaries), then the installed layout as
    // seen from bin/ (tavrinctl) and from lib/tavrin/ (the program).
    for (const char* pCandidate : {"config/", "../share/tavrin/config/", "../../share/tavrin/config/"}) {
        std::string strFolder = strExeFolder + pCandidate;
        if (IsFolder(strFolder) && FileExists(strFolder + "Lan_EN.txt")) return strFolder;
    }
    return {};
}

std::string LocaleLanguageCode(const std::string& strSourceFolder) {
    std::string strLocale;
    for (const char* pName : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* pValue = std::getenv(pName);
        if (pValue != nullptr && pValue[0] != '\0') {
            strLocale = pValue;
            break;
        }
    }
    if (strLocale.compare(0, 2, "zh") == 0) return "CN";
    std::string strCode;
    for (const char c : strLocale) {
        if (c < 'a' || c > 'z') break;
        strCode += static_cast<char>(c - 'a' + 'A');
    }
    if (!strCode.empty() && strCode != "CN" && !strSourceFolder.empty() &&
        FileExists(strSourceFolder + "Lan_" + strCode + ".txt"))
        return strCode;
    return "EN";
}

bool InstallLanguageFiles(const std::string& strSourceFolder, const std::string& strConfigFolder,
                          const std::string& strCode) {
    bool bAllOk = true;
    if (!strSourceFolder.empty()) {
        for (const std::string& strName : LanguageFilesIn(strSourceFolder)) {
            const char* pName = strName.c_str();
            const std::string strTarget = strConfigFolder + pName;
            if (FileExists(strTarget)) continue;
            bool bRead = false;
            const std::string strBytes = ReadBytes(strSourceFolder + pName, bRead);
            bAllOk = bRead && WriteFileAtomically(strTarget, strBytes) && bAllOk;
        }
    }
    const std::string strSelection = strConfigFolder + "LanSetting.ini";
    if (!FileExists(strSelection)) {
        CTextFileWriter writer;
        writer.AppendAscii("[ChangeLanguage]\n");
        writer.AppendAscii("Language=" + strCode + "\n");
        bAllOk = writer.Save(strSelection) && bAllOk;
    }
    return bAllOk;
}
