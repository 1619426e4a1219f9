#include "app/Log.h"

#include <utility>

namespace {
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}
} // namespace

LogSink SetLogSink(LogSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void LogMessage(LogLevel nLevel, const std::string& strMessage) {
    if (const LogSink& sink = CurrentSink()) sink(nLevel, strMessage);
}
