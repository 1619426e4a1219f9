// The one place reports leave from: a thread of its own that sends them in
// order, each with the next sequence number, at least 60 ms apart (the
// information request waits 10 ms before its answer is read). The caller
// only queues; it never waits. A report the mouse refused once while it
// stays plugged in goes again after the gap; one that fails again, or finds
// the mouse gone, ends its pass and is told as lost.
#pragma once

#include "device/DeviceProtocol.h"
#include "device/HidAccess.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct SendJob {
    enum Kind {
        Command, // a report, then the 60 ms gap
        Pause,   // the 60 ms gap alone (a button that had nothing to send)
        Query,   // the information request with its answer (one retry on an empty one)
        Marker,  // the end of a pass: `done` runs when everything before it has left
    };
    Kind nKind = Command;
    uint8_t nCommand = 0;
    uint8_t nPacket = 0x01;
    uint8_t nLength = 0;
    std::array<uint8_t, REPORT_PAYLOAD_MAX> payload{};
    std::function<void()> done; // Marker: on the sender thread; the link posts from there
};

class CReportSender {
public:
    using DeviceChooser = std::function<std::shared_ptr<IHidDevice>()>;
    // '>' sent, '<' read back, with the moment the transfer ended.
    using TraceSink = std::function<void(char, const Report&, std::chrono::steady_clock::time_point)>;
    using AnswerSink = std::function<void(const Report&)>;
    // Reports of a pass did not reach the mouse (no device, it went
    // mid-pass, or it refused a report twice): what the mouse holds is not
    // what the pass was to give it. nLost counts the reports and information
    // requests that failed or were dropped. On the sender thread.
    using LostSink = std::function<void(size_t nLost)>;

    static constexpr auto ReportGap = std::chrono::milliseconds(60);
    static constexpr auto AnswerWait = std::chrono::milliseconds(10);

    CReportSender(DeviceChooser chooser, AnswerSink answers, TraceSink trace, LostSink lost = {});
    ~CReportSender();
    CReportSender(const CReportSender&) = delete;
    CReportSender& operator=(const CReportSender&) = delete;

    void Enqueue(std::deque<SendJob> jobs);
    // Ends the thread after the job in hand; queued jobs are dropped.
    void Stop();
    // Drops the queued jobs (the one in hand still goes); markers still run.
    void DropQueued();
    // The sequence number the next report takes.
    uint8_t NextSequence() const;
    void SetNextSequence(uint8_t nSequence);

private:
    void Run();
    void WaitForGap();
    bool Send(IHidDevice& device, uint8_t nCommand, uint8_t nPacket, uint8_t nLength,
              std::span<const uint8_t> payload);
    // Sends once more after the gap when the first try failed and the
    // device is still there.
    bool SendWithRetry(IHidDevice& device, const SendJob& job);
    bool RunQuery(IHidDevice& device);
    // Drops the rest of the pass; returns how many reports and requests it held.
    size_t DropUntilMarker(std::unique_lock<std::mutex>& lock);

    DeviceChooser m_chooser;
    AnswerSink m_answers;
    TraceSink m_trace;
    LostSink m_lost;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<SendJob> m_jobs;
    bool m_bStop = false;
    uint8_t m_nSequence = 1;
    std::chrono::steady_clock::time_point m_tNextAllowed{};
    std::thread m_thread;
};
