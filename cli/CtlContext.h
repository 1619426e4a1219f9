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
constexpr int EXIT_FAILED = 2; // no mouse, or a file that cannot be read or written

struct Options {
    std::string strDataDir;                      // empty: the default data folder
    const CLI::Option* pVirtualOption = nullptr; // given: talk to a virtual mouse
    std::string strVirtual;                      // its options
    bool IsVirtual() const;
    bool bTrace = false; // print the report trace on standard output
};

// Installs the message sink and loads folders, language and settings (which
// loads the five profiles). False (after printing why) when the data folder
// cannot be used.
bool StartUp(const Options& options);

// The callback of a command: start up as the program does, then run `body`,
// whose result is the exit status.
template <typename Body> auto Command(const Options& options, int& nExit, Body body) {
    return [&options, &nExit, body] { nExit = StartUp(options) ? body() : EXIT_FAILED; };
}

// The last error the core logged, for a one-line message.
const std::string& LastError();
// Prints "tavrinctl: MESSAGE" on standard error and returns EXIT_FAILED.
int Fail(const std::string& strMessage);

} // namespace ctl
