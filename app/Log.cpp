#include "app/Log.h"

#include <mutex>
#include <utility>

namespace {
LogSink& CurrentSink() {
    static LogSink sink;
    return sink;
}
struct LastError {
    std::mutex mutex;
    std::string strText;
};
LastError& Last() {
    static LastError last;
    return last;
}
} // namespace

LogSink SetLogSink(LogSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void LogMessage(LogLevel nLevel, const std::string& strMessage) {
    if (nLevel == LogLevel::Error) {
        std::lock_guard lock(Last().mutex);
        Last().strText = strMessage;
    }
    if (const LogSink& sink = CurrentSink()) sink(nLevel, strMessage);
}

std::string LastLoggedError() {
    std::lock_guard lock(Last().mutex);
    return Last().strText;
}
