#include "app/UnreadableFiles.h"

#include "app/Log.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Any thread may save a file, so any thread may ask.
std::mutex g_UnreadableMutex;
std::vector<UnreadableFile> g_UnreadableFiles;

bool Listed(const std::string& strPath) {
    return std::any_of(g_UnreadableFiles.begin(), g_UnreadableFiles.end(),
                       [&](const UnreadableFile& file) { return file.strPath == strPath; });
}

} // namespace

void NoteUnreadableFile(const std::string& strPath, int nErrno) {
    UnreadableFile file{strPath, std::strerror(nErrno)};
    {
        const std::lock_guard lock(g_UnreadableMutex);
        if (Listed(strPath)) return;
        g_UnreadableFiles.push_back(file);
    }
    LogMessage(LogLevel::Error, "cannot read " + strPath + ": " + file.strReason +
                                    "; it is left as it is, and defaults are used in its place");
}

bool IsUnreadableFile(const std::string& strPath) {
    const std::lock_guard lock(g_UnreadableMutex);
    return Listed(strPath);
}

std::vector<UnreadableFile> UnreadableFiles() {
    const std::lock_guard lock(g_UnreadableMutex);
    return g_UnreadableFiles;
}

void ClearUnreadableFiles() {
    const std::lock_guard lock(g_UnreadableMutex);
    g_UnreadableFiles.clear();
}
