// The profile library: any number of named profiles kept on the computer
// beside the mouse's five slots, one profile file each in config/profiles/
// (NAME.psf). A library profile's name is its file's name and the profile
// name inside it, so a profile loaded into a slot shows under that name.
// A library file that cannot be read is never written over, renamed or
// deleted: it stays the user's.
#pragma once

#include "model/Profile.h"

#include <string>
#include <string_view>
#include <vector>

enum class LibraryResult {
    Done,
    BadName,      // empty, too long, a '/', a control character or a leading '.'
    NoSuchName,   // nothing of that name in the library
    NameTaken,    // a profile of that name is there already (and replacing was not asked for)
    BadFile,      // not a complete profile file
    Unreadable,   // there, but it cannot be read (left as it is)
    WriteFailed,  // a file could not be written (nothing changed)
    BadSlot,      // not a profile slot 0-4
};

// What went wrong, for a message: "there is no library profile 'Games'".
std::string LibraryResultText(LibraryResult nResult, std::string_view strName);

// config/profiles/ in the data folder (ending in '/').
std::string ProfileLibraryFolder();
std::string ProfileLibraryPath(std::string_view strName);

struct LibraryEntry {
    std::string strName;
    bool bReadable = true; // false: listed, but it cannot be read
    bool operator==(const LibraryEntry&) const = default;
};
// The library's profiles by name (files ending in .psf), in name order.
std::vector<LibraryEntry> ListProfileLibrary();

LibraryResult CheckLibraryName(std::string_view strName);
// Profile `nProfile` (a slot 0-4) into the library as `strName`.
LibraryResult SaveToLibrary(int nProfile, std::string_view strName, bool bReplace);
// Library profile `strName` into slot `nSlot` (0-4), saved; the slot takes its
// name. A file that is not a complete profile changes nothing.
LibraryResult LoadFromLibrary(std::string_view strName, int nSlot);
LibraryResult RenameInLibrary(std::string_view strOld, std::string_view strNew);
LibraryResult DeleteFromLibrary(std::string_view strName);
// A profile file into the library as `strName` (empty: the profile's own
// name in the file, else the file's name without .psf).
LibraryResult ImportToLibrary(const std::string& strFile, std::string_view strName, bool bReplace);
LibraryResult ExportFromLibrary(std::string_view strName, const std::string& strFile);
// Library profile `strName` read into `profile`.
LibraryResult ReadLibraryProfile(std::string_view strName, Profile& profile);

// A slot's own profile kept aside while a rule of automatic switching has
// loaded a library profile into it (config/profiles/.kept-slot-N.psf, not
// listed): it goes back when the rule ends, also after a crash.
std::string KeptSlotPath(int nSlot);
bool KeepSlotAside(int nSlot);
bool HasKeptSlot(int nSlot);
void DropKeptSlot(int nSlot);
