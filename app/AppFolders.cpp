#include "app/AppFolders.h"

#include "app/Log.h"
#include "app/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

AppFolders g_AppFolders;

namespace {

bool MakeFolder(const std::string& strPath) {
    if (::mkdir(strPath.c_str(), 0700) == 0 || errno == EEXIST) return true;
    LogMessage(LogLevel::Error, "cannot create the folder " + strPath + ": " + std::strerror(errno));
    return false;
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

bool IsFolder(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
    if (const char* pHome = std::getenv("HOME"); pHome != nullptr && pHome[0] != '\0')
        return std::string(pHome) + "/.config/";
    return "/tmp/";
}

std::string DefaultDataFolder() {
    return ConfigHome() + "TavrinData20240528B/";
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
    g_AppFolders.strDataFolder = WithSlash(strDataFolder.empty() ? DefaultDataFolder() : strDataFolder);
    g_AppFolders.strConfigFolder = g_AppFolders.strDataFolder + "config/";
    return MakeFolders(g_AppFolders.strDataFolder.substr(0, g_AppFolders.strDataFolder.size() - 1)) &&
           MakeFolder(g_AppFolders.strConfigFolder.substr(0, g_AppFolders.strConfigFolder.size() - 1));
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

bool IsChineseLocale() {
    for (const char* pName : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* pValue = std::getenv(pName);
        if (pValue != nullptr && pValue[0] != '\0') return std::strncmp(pValue, "zh", 2) == 0;
    }
    return false;
}

bool InstallLanguageFiles(const std::string& strSourceFolder, const std::string& strConfigFolder,
                          bool bChinese) {
    bool bAllOk = true;
    if (!strSourceFolder.empty()) {
        for (const char* pName : {"Lan.txt", "Lan_EN.txt"}) {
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
        writer.AppendAscii(bChinese ? "Language=CN\n" : "Language=EN\n");
        bAllOk = writer.Save(strSelection) && bAllOk;
    }
    return bAllOk;
}
