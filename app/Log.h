// The core never prints: it hands its messages to a sink the host gives it
// (the command-line tool prints them on standard error, the program shows or
// drops them, tests collect them).
#pragma once

#include <functional>
#include <string>

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string&)>;

// Replaces the sink; an empty sink drops every message. Returns the old one.
LogSink SetLogSink(LogSink sink);
void LogMessage(LogLevel nLevel, const std::string& strMessage);
// The last error logged (from any thread), for a host that tells the user why
// an operation failed; empty when none was.
std::string LastLoggedError();
