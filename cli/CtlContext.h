// What every tavrinctl command shares: the data folder, start-up as the
// program does it (language files, settings, profiles) and the messages.
#pragma once

#include <string>

namespace CLI {
class Option;
}

namespace ctl {

constexpr int EXIT_OK = 0;
constexpr int EXIT_USAGE = 1;
constexpr int EXIT_FAILED = 2;     // no mouse, or a file that cannot be read or written
constexpr int EXIT_BUSY = 3;       // the running program owns the mouse or the data folder
constexpr int EXIT_NEEDS_USER = 3; // doctor: something needs the user

// What a command touches, for the refusal while the program runs.
enum class Access {
    ReadOnly,     // reads the data folder (may write files the user names)
    ChangesFiles, // writes the data folder
    UsesMouse,    // talks to the mouse (and writes the data folder)
};

struct Options {
    std::string strDataDir;                      // empty: the default data folder
    const CLI::Option* pVirtualOption = nullptr; // given: talk to a virtual mouse
    std::string strVirtual;                      // its options
    bool IsVirtual() const;
    bool bTrace = false; // print the report trace on standard output
    bool bJson = false;  // print results as JSON
};

// Installs the message sink and loads folders, language and settings (which
// loads the five profiles). False (after printing why) when the data folder
// cannot be used.
// Opens the data folder and reads its files; a command that writes (any but
// a read-only one) first takes the folder's write lock, kept until tavrinctl ends.
bool StartUp(const Options& options, Access nAccess = Access::ReadOnly);

// False (after saying why) when the running program owns what a command of
// kind `nAccess` would touch: the mouse, unless the command uses a virtual
// one, and the program's data folder.
bool MayRun(const Options& options, Access nAccess);

// The callback of a command: refuse while the program owns what it
// touches, start up as the program does, then run `body`, whose result is
// the exit status.
template <typename Body>
auto Command(const Options& options, int& nExit, Body body, Access nAccess = Access::ReadOnly) {
    return [&options, &nExit, body, nAccess] {
        if (!MayRun(options, nAccess)) {
            nExit = EXIT_BUSY;
            return;
        }
        nExit = StartUp(options, nAccess) ? body() : EXIT_FAILED;
    };
}

// The last error the core logged, for a one-line message.
std::string LastError();
// Prints "tavrinctl: MESSAGE" on standard error and returns EXIT_FAILED.
int Fail(const std::string& strMessage);

} // namespace ctl
