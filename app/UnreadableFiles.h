// Data files that are there but cannot be read: no permission, a folder or
// a pipe in a file's place, an I/O error. Only a file that does not exist is
// missing; any other file is the user's, whatever state it is in.
//
// The program works on defaults in place of such a file and never writes
// over it (nor a backup beside it) while it runs: writing the defaults
// would throw away what the user can no longer see. The list is kept for
// the process, so the window can say it once and tavrinctl can stop.
#pragma once

#include <string>
#include <vector>

struct UnreadableFile {
    std::string strPath;
    std::string strReason; // as the system says it: "Permission denied"
};

// Notes the file (once) and logs the reason as an error.
void NoteUnreadableFile(const std::string& strPath, int nErrno);
bool IsUnreadableFile(const std::string& strPath);
std::vector<UnreadableFile> UnreadableFiles();
void ClearUnreadableFiles();
