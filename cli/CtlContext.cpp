#include "cli/CtlContext.h"

#include "app/AppFolders.h"
#include "app/InstanceChannel.h"
#include "app/InstanceLock.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Settings.h"
#include "app/TextFile.h"
#include "app/UnreadableFiles.h"
#include "macros/MacroLibrary.h"
#include "model/ProfileCommands.h"

#include <csignal>
#include <filesystem>
#include <iostream>

namespace ctl {

namespace {
// True when both paths name the same existing folder.
bool SameFolder(const std::string& strA, const std::string& strB) {
    std::error_code error;
    return std::filesystem::equivalent(strA, strB, error);
}

} // namespace

std::string LastError() {
    return LastLoggedError();
}

int Fail(const std::string& strMessage) {
    std::cerr << "tavrinctl: " << strMessage << '\n';
    return EXIT_FAILED;
}

bool MayRun(const Options& options, Access nAccess) {
    // The program holds its data folder's lock while it runs, whatever the
    // environment tavrinctl runs in (no runtime folder under cron, su, ssh).
    if (nAccess == Access::ReadOnly || !IsFolderHeldByProgram(DefaultDataFolder())) return true;
    const bool bProgramsFolder =
        options.strDataDir.empty() || SameFolder(options.strDataDir, DefaultDataFolder());
    if (nAccess == Access::UsesMouse && !options.IsVirtual()) {
        std::cerr << "tavrinctl: the program is running and owns the mouse; quit it first (tray menu "
                     "\"Exit\"), or switch profiles with 'tavrinctl profile switch N', which it takes over\n";
        return false;
    }
    if (bProgramsFolder) {
        std::cerr << "tavrinctl: the program is running and owns the data folder " << DefaultDataFolder()
                  << "; quit it first, or give another --data-dir\n";
        return false;
    }
    return true;
}

bool StartUp(const Options& options, Access nAccess) {
    SetLogSink([](LogLevel nLevel, const std::string& strMessage) {
        // Errors are reported once, by the command that failed (LastError);
        // warnings (a file reset to defaults, a backup kept) are worth seeing now.
        if (nLevel == LogLevel::Warning)
            std::cerr << "tavrinctl: warning: " << strMessage << '\n';
    });
    if (!InitAppFolders(options.strDataDir)) {
        Fail(LastError());
        return false;
    }
    // Writers take turns: from reading the files to saving them, one at a
    // time (twenty imports at once keep all twenty macros).
    static CWriteLock writeLock;
    if (nAccess != Access::ReadOnly &&
        !writeLock.Acquire(g_AppFolders.strDataFolder, 30000, [] {
            std::cerr << "tavrinctl: waiting for another tavrinctl that is changing the data folder\n";
        })) {
        Fail(LastError() + "; nothing was changed");
        return false;
    }
    // Leftovers of saves cut short; a file-size limit fails a write (EFBIG)
    // instead of killing the command half-way through a save.
    RemoveStaleTemporaries(g_AppFolders.strConfigFolder);
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string strPackagedLanguages = FindPackagedLanguageFolder(g_AppFolders.strExeFolder);
    InstallLanguageFiles(strPackagedLanguages, g_AppFolders.strConfigFolder, LocaleLanguageCode(strPackagedLanguages));
    LoadLanguage(g_AppFolders.strConfigFolder, 1.0F, FindPackagedLanguageFolder(g_AppFolders.strExeFolder));
    g_MacroLibrary.LoadLibrary(MacroLibraryPath()); // a malformed file is reported through the log
    LoadSettingsAndProfiles();
    // A data file that is there but cannot be read stops every command: a
    // listing would show defaults as if they were the user's, and a change
    // would be saved beside a file it can never be merged with.
    const auto unreadable = UnreadableFiles();
    for (const UnreadableFile& file : unreadable)
        std::cerr << "tavrinctl: cannot read " << file.strPath << ": " << file.strReason
                  << "; nothing was changed (make it readable for this user, or move it away to start afresh)\n";
    return unreadable.empty();
}

} // namespace ctl
