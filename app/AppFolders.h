// Where the program keeps its files: the executable's folder (skins and the
// packaged language files beside it) and the per-user data folder with its
// config/ folder.
#pragma once

#include <string>

struct AppFolders {
    std::string strExeFolder;    // ends with '/'
    std::string strDataFolder;   // ends with '/'
    std::string strConfigFolder; // data folder + "config/"
};

extern AppFolders g_AppFolders;

// $XDG_CONFIG_HOME (an absolute one; default ~/.config, the home taken from
// HOME or else the password database), with a trailing '/'; empty when there
// is no home (never a shared folder).
std::string ConfigHome();
// ConfigHome() + "TavrinData20240528B/"; empty when there is no home.
std::string DefaultDataFolder();
// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();
// Fills g_AppFolders (an empty `strDataFolder` means the default) and creates
// the data and config folders when missing (private to the user). False,
// with the reason logged, when there is no home, when they cannot be made,
// or when one exists but belongs to another user.
bool InitAppFolders(const std::string& strDataFolder);

// The folder holding the packaged language files: beside the executable
// (build tree) or in the installed share folder. Empty when none is found.
std::string FindPackagedLanguageFolder(const std::string& strExeFolder);
// True when the locale (LC_ALL, LC_MESSAGES, LANG, first one set) is Chinese.
bool IsChineseLocale();
// First start: copies Lan.txt and Lan_EN.txt from `strSourceFolder` into the
// config folder when they are missing there, and writes LanSetting.ini when
// it is missing (EN unless `bChinese`). False when a copy or write failed.
bool InstallLanguageFiles(const std::string& strSourceFolder, const std::string& strConfigFolder,
                          bool bChinese);
