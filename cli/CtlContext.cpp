#include "cli/CtlContext.h"

#include "app/AppFolders.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Settings.h"
#include "macros/MacroLibrary.h"

#include <iostream>

namespace ctl {

namespace {
std::string& LastErrorText() {
    static std::string str;
    return str;
}
} // namespace

const std::string& LastError() {
    return LastErrorText();
}

int Fail(const std::string& strMessage) {
    std::cerr << "tavrinctl: " << strMessage << '\n';
    return EXIT_FAILED;
}

bool StartUp(const Options& options) {
    SetLogSink([](LogLevel nLevel, const std::string& strMessage) {
        // Errors are reported once, by the command that failed; warnings
        // (a file reset to defaults, a backup kept) are worth seeing now.
        if (nLevel == LogLevel::Error)
            LastErrorText() = strMessage;
        else if (nLevel == LogLevel::Warning)
            std::cerr << "tavrinctl: warning: " << strMessage << '\n';
    });
    if (!InitAppFolders(options.strDataDir)) {
        Fail(LastError());
        return false;
    }
    InstallLanguageFiles(FindPackagedLanguageFolder(g_AppFolders.strExeFolder), g_AppFolders.strConfigFolder,
                         IsChineseLocale());
    LoadLanguage(g_AppFolders.strConfigFolder, 1.0F);
    g_MacroLibrary.LoadLibrary(MacroLibraryPath()); // a malformed file is reported through the log
    LoadSettings();
    return true;
}

} // namespace ctl
