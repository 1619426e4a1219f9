#include "model/ProfileLibrary.h"

#include "app/AppFolders.h"
#include "app/Log.h"
#include "app/TextFile.h"
#include "app/UnreadableFiles.h"
#include "model/ProfileCommands.h"
#include "model/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr size_t MaxNameBytes = 100; // and ".psf": well inside any file system's limit
constexpr std::string_view Extension = ".psf";

// Reads a library file into `profile`.
LibraryResult ReadLibraryFile(const std::string& strPath, Profile& profile) {
    CTextFileReader reader;
    if (!reader.Open(strPath)) return reader.IsMissing() ? LibraryResult::NoSuchName : LibraryResult::Unreadable;
    if (!ParseProfileFile(reader, profile)) return reader.Error() != 0 ? LibraryResult::Unreadable : LibraryResult::BadFile;
    return LibraryResult::Done;
}

// Whether a library file can be opened: missing, or there but unreadable.
LibraryResult Openable(const std::string& strPath) {
    CTextFileReader reader;
    if (reader.Open(strPath)) return LibraryResult::Done;
    return reader.IsMissing() ? LibraryResult::NoSuchName : LibraryResult::Unreadable;
}

bool Exists(const std::string& strPath) {
    struct stat info {};
    return lstat(strPath.c_str(), &info) == 0;
}

bool MakeFolder() {
    const std::string strFolder = ProfileLibraryFolder();
    if (mkdir(strFolder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    LogMessage(LogLevel::Error, strFolder + ": the folder could not be made (" + std::strerror(errno) + ")");
    return false;
}

// `profile` named `strName` written as the library's `strName`.
LibraryResult WriteNamed(Profile profile, std::string_view strName) {
    if (!MakeFolder()) return LibraryResult::WriteFailed;
    profile.Settings[PS_PROFILE_NAME].strValue = FromUtf8(strName);
    return WriteProfileFile(profile, ProfileLibraryPath(strName)) ? LibraryResult::Done : LibraryResult::WriteFailed;
}

// `profile` into the library as `strName`; a profile of that name is
// replaced only when asked, and never when it cannot be read.
LibraryResult WriteIntoLibrary(const Profile& profile, std::string_view strName, bool bReplace) {
    if (CheckLibraryName(strName) != LibraryResult::Done) return LibraryResult::BadName;
    const std::string strPath = ProfileLibraryPath(strName);
    if (Exists(strPath)) {
        if (!bReplace) return LibraryResult::NameTaken;
        if (Openable(strPath) != LibraryResult::Done) return LibraryResult::Unreadable;
    }
    return WriteNamed(profile, strName);
}

// A base for reading: a slot's profile holds every field a file may leave out.
Profile Scratch() {
    return ProfileTable[0];
}

} // namespace

std::string LibraryResultText(LibraryResult nResult, std::string_view strName) {
    const std::string strQuoted = "'" + std::string(strName) + "'";
    switch (nResult) {
    case LibraryResult::Done:
        return {};
    case LibraryResult::BadName:
        return "a library profile's name must not be empty, longer than 100 bytes, start with '.', or hold '/' or "
               "control characters: " + strQuoted;
    case LibraryResult::NoSuchName:
        return "there is no library profile " + strQuoted;
    case LibraryResult::NameTaken:
        return "the library has a profile " + strQuoted + " already";
    case LibraryResult::BadFile:
        return "not a complete profile file: " + strQuoted;
    case LibraryResult::Unreadable:
        return "the library profile " + strQuoted + " cannot be read; it is left as it is";
    case LibraryResult::WriteFailed: {
        const std::string strWhy = LastLoggedError();
        return strWhy.empty() ? "the library could not be written" : strWhy;
    }
    case LibraryResult::BadSlot:
        return "there is no such profile slot (profiles are 1 to 5)";
    }
    return {};
}

std::string ProfileLibraryFolder() {
    return g_AppFolders.strConfigFolder + "profiles/";
}

std::string ProfileLibraryPath(std::string_view strName) {
    return ProfileLibraryFolder() + std::string(strName) + std::string(Extension);
}

LibraryResult CheckLibraryName(std::string_view strName) {
    if (strName.empty() || strName.size() > MaxNameBytes || strName.front() == '.') return LibraryResult::BadName;
    if (std::any_of(strName.begin(), strName.end(),
                    [](char c) { return c == '/' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7F; }))
        return LibraryResult::BadName;
    return LibraryResult::Done;
}

std::vector<LibraryEntry> ListProfileLibrary() {
    std::vector<LibraryEntry> entries;
    DIR* pFolder = opendir(ProfileLibraryFolder().c_str());
    if (pFolder == nullptr) return entries; // no library yet
    while (const dirent* pEntry = readdir(pFolder)) {
        const std::string strFile = pEntry->d_name;
        if (strFile.size() <= Extension.size() || !strFile.ends_with(Extension)) continue;
        const std::string strName = strFile.substr(0, strFile.size() - Extension.size());
        if (CheckLibraryName(strName) != LibraryResult::Done) continue;
        entries.push_back({strName, Openable(ProfileLibraryFolder() + strFile) == LibraryResult::Done});
    }
    closedir(pFolder);
    std::sort(entries.begin(), entries.end(),
              [](const LibraryEntry& a, const LibraryEntry& b) { return a.strName < b.strName; });
    return entries;
}

LibraryResult SaveToLibrary(int nProfile, std::string_view strName, bool bReplace) {
    if (nProfile < 0 || nProfile >= PROFILE_COUNT) return LibraryResult::BadSlot;
    return WriteIntoLibrary(ProfileTable[static_cast<size_t>(nProfile)], strName, bReplace);
}

LibraryResult LoadFromLibrary(std::string_view strName, int nSlot) {
    if (nSlot < 0 || nSlot >= PROFILE_COUNT) return LibraryResult::BadSlot;
    if (CheckLibraryName(strName) != LibraryResult::Done) return LibraryResult::BadName;
    switch (ImportProfile(nSlot, ProfileLibraryPath(strName))) {
    case ProfileCommandResult::Done:
        return LibraryResult::Done;
    case ProfileCommandResult::RefusedBadFile: { // missing, unreadable or not a whole profile: which
        const LibraryResult nOpen = Openable(ProfileLibraryPath(strName));
        return nOpen != LibraryResult::Done ? nOpen : LibraryResult::BadFile;
    }
    default:
        return LibraryResult::WriteFailed; // in memory, not yet in the slot's file
    }
}

LibraryResult RenameInLibrary(std::string_view strOld, std::string_view strNew) {
    if (CheckLibraryName(strOld) != LibraryResult::Done || CheckLibraryName(strNew) != LibraryResult::Done)
        return LibraryResult::BadName;
    Profile profile = Scratch();
    if (const LibraryResult nRead = ReadLibraryFile(ProfileLibraryPath(strOld), profile); nRead != LibraryResult::Done)
        return nRead;
    if (strOld == strNew) return LibraryResult::Done;
    if (Exists(ProfileLibraryPath(strNew))) return LibraryResult::NameTaken;
    // The new file first: a failure leaves the old one as it was.
    if (const LibraryResult nWrite = WriteNamed(profile, strNew); nWrite != LibraryResult::Done) return nWrite;
    if (std::remove(ProfileLibraryPath(strOld).c_str()) != 0) {
        LogMessage(LogLevel::Error, ProfileLibraryPath(strOld) + ": could not be removed after the rename (" +
                                        std::strerror(errno) + ")");
        std::remove(ProfileLibraryPath(strNew).c_str());
        return LibraryResult::WriteFailed;
    }
    return LibraryResult::Done;
}

LibraryResult DeleteFromLibrary(std::string_view strName) {
    if (CheckLibraryName(strName) != LibraryResult::Done) return LibraryResult::BadName;
    // A file that cannot be read stays (one that is not a whole profile goes).
    if (const LibraryResult nOpen = Openable(ProfileLibraryPath(strName)); nOpen != LibraryResult::Done) return nOpen;
    if (std::remove(ProfileLibraryPath(strName).c_str()) != 0) {
        LogMessage(LogLevel::Error, ProfileLibraryPath(strName) + ": could not be removed (" + std::strerror(errno) + ")");
        return LibraryResult::WriteFailed;
    }
    return LibraryResult::Done;
}

LibraryResult ImportToLibrary(const std::string& strFile, std::string_view strName, bool bReplace) {
    Profile profile = Scratch();
    if (const LibraryResult nRead = ReadLibraryFile(strFile, profile); nRead != LibraryResult::Done)
        return nRead == LibraryResult::NoSuchName ? LibraryResult::Unreadable : nRead;
    std::string strTaken(strName);
    if (strTaken.empty()) strTaken = ToUtf8(profile.Settings[PS_PROFILE_NAME].strValue);
    if (CheckLibraryName(strTaken) != LibraryResult::Done) {
        // The file's own name, without its folder and .psf.
        std::string strBase = strFile.substr(strFile.rfind('/') + 1);
        if (strBase.ends_with(Extension)) strBase.resize(strBase.size() - Extension.size());
        if (strName.empty()) strTaken = strBase;
    }
    return WriteIntoLibrary(profile, strTaken, bReplace);
}

LibraryResult ExportFromLibrary(std::string_view strName, const std::string& strFile) {
    if (CheckLibraryName(strName) != LibraryResult::Done) return LibraryResult::BadName;
    Profile profile = Scratch();
    if (const LibraryResult nRead = ReadLibraryFile(ProfileLibraryPath(strName), profile); nRead != LibraryResult::Done)
        return nRead;
    return WriteProfileFile(profile, strFile) ? LibraryResult::Done : LibraryResult::WriteFailed;
}

LibraryResult ReadLibraryProfile(std::string_view strName, Profile& profile) {
    if (CheckLibraryName(strName) != LibraryResult::Done) return LibraryResult::BadName;
    profile = Scratch();
    return ReadLibraryFile(ProfileLibraryPath(strName), profile);
}

std::string KeptSlotPath(int nSlot) {
    return ProfileLibraryFolder() + ".kept-slot-" + std::to_string(nSlot + 1) + std::string(Extension);
}

bool KeepSlotAside(int nSlot) {
    if (nSlot < 0 || nSlot >= PROFILE_COUNT || !MakeFolder()) return false;
    return WriteProfileFile(nSlot, KeptSlotPath(nSlot));
}

bool HasKeptSlot(int nSlot) {
    struct stat info {};
    return nSlot >= 0 && nSlot < PROFILE_COUNT && stat(KeptSlotPath(nSlot).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void DropKeptSlot(int nSlot) {
    if (std::remove(KeptSlotPath(nSlot).c_str()) != 0 && errno != ENOENT)
        LogMessage(LogLevel::Warning, KeptSlotPath(nSlot) + ": could not be removed (" + std::strerror(errno) + ")");
}
