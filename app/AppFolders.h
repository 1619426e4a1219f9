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
// The language of a first start from the locale (LC_ALL, LC_MESSAGES, LANG,
// the first one set): CN for zh_*, the locale's language in capitals when
// `strSourceFolder` holds its file (de_DE.UTF-8 and Lan_DE.txt: DE), EN otherwise.
std::string LocaleLanguageCode(const std::string& strSourceFolder);
// First start: copies every language file of `strSourceFolder` (Lan.txt,
// Lan_EN.txt, Lan_<CODE>.txt) into the config folder when it is missing
// there, and writes LanSetting.ini naming `strCode` when it is missing (the
// user's choice is kept after). False when a copy or write failed.
bool InstallLanguageFiles(const std::string& strSourceFolder, const std::string& strConfigFolder,
                          const std::string& strCode);
