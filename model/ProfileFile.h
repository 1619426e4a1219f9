// The profile file (".psf"): 87 lines in a fixed order, each value found by
// its position in its line after the first "=" (keys are never compared).
#pragma once

#include "model/Profile.h"

#include <string>

class CTextFileReader;
class CTextFileWriter;

constexpr int PROFILE_FILE_LINES = 87;

// The 87 lines of `profile`.
void FormatProfileFile(const Profile& profile, CTextFileWriter& writer);
// Reads a whole profile file into `profile`. Fields the file does not hold
// (a macro's loop settings) keep their values; the button macros' command
// counts and identifiers are derived from what was read. False, with
// `profile` partly overwritten, when the file is not a complete profile.
bool ParseProfileFile(CTextFileReader& reader, Profile& profile);

// Writes profile p (or `profile`) to `strPath`, atomically. False when the
// file could not be written.
bool WriteProfileFile(int nProfile, const std::string& strPath);
bool WriteProfileFile(const Profile& profile, const std::string& strPath);

// Start-up read of profile p. On any failure the profile is reset, its slot
// file is kept as .bak when it exists, and the slot file is rewritten with the
// defaults. True only when the whole file was read.
bool ReadProfileFile(int nProfile, const std::string& strPath);

// Import into profile p: the file is read into a scratch copy and replaces
// profile p only when it was read completely. A bad file changes nothing.
bool ImportProfileFile(int nProfile, const std::string& strPath);
