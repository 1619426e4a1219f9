#include "device/ReportSender.h"

CReportSender::CReportSender(DeviceChooser chooser, AnswerSink answers, TraceSink trace, LostSink lost)
    : m_chooser(std::move(chooser)), m_answers(std::move(answers)), m_trace(std::move(trace)),
      m_lost(std::move(lost)), m_thread([this] { Run(); }) {}

CReportSender::~CReportSender() {
    Stop();
}

void CReportSender::Enqueue(std::deque<SendJob> jobs) {
    {
        std::lock_guard lock(m_mutex);
        for (SendJob& job : jobs) m_jobs.push_back(std::move(job));
    }
    m_ready.notify_all();
}

void CReportSender::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
        m_jobs.clear();
    }
    m_ready.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void CReportSender::DropQueued() {
    std::unique_lock lock(m_mutex);
    std::deque<SendJob> markers;
    for (SendJob& job : m_jobs)
        if (job.nKind == SendJob::Marker) markers.push_back(std::move(job));
    m_jobs.swap(markers);
}

uint8_t CReportSender::NextSequence() const {
    std::lock_guard lock(m_mutex);
    return m_nSequence;
}

void CReportSender::SetNextSequence(uint8_t nSequence) {
    std::lock_guard lock(m_mutex);
    m_nSequence = nSequence;
}

void CReportSender::WaitForGap() {
    std::unique_lock lock(m_mutex);
    m_ready.wait_until(lock, m_tNextAllowed, [this] { return m_bStop; });
}

bool CReportSender::Send(IHidDevice& device, uint8_t nCommand, uint8_t nPacket, uint8_t nLength,
                         std::span<const uint8_t> payload) {
    uint8_t nSequence = 0;
    {
        std::lock_guard lock(m_mutex);
        nSequence = m_nSequence++; // wraps from 255 to 0
    }
    const Report report = BuildReport(nCommand, nSequence, nPacket, nLength, payload);
    const bool bSent = device.SetFeature(report);
    // The gap runs from the end of the transfer: however long a write takes,
    // the mouse gets 60 ms between one report and the next.
    const auto tDone = std::chrono::steady_clock::now();
    m_tNextAllowed = tDone + ReportGap;
    if (m_trace) m_trace('>', report, tDone);
    return bSent;
}

bool CReportSender::SendWithRetry(IHidDevice& device, const SendJob& job) {
    const std::span<const uint8_t> payload(job.payload.data(), job.payload.size());
    if (Send(device, job.nCommand, job.nPacket, job.nLength, payload)) return true;
    if (device.IsGone()) return false;
    WaitForGap();
    return Send(device, job.nCommand, job.nPacket, job.nLength, payload);
}

// False when the request or its answer could not be moved (an empty answer
// is no failure: the mouse is waking up).
bool CReportSender::RunQuery(IHidDevice& device) {
    for (int nTry = 0; nTry < 2; ++nTry) {
        if (nTry > 0) WaitForGap();
        const auto tSent = std::chrono::steady_clock::now();
        if (!Send(device, CMD_GET_INFO, 0x01, 0, {})) return false;
        std::this_thread::sleep_until(tSent + AnswerWait);
        Report answer;
        answer.fill(0xFF);
        answer[0] = FEATURE_REPORT_ID;
        if (!device.GetFeature(answer)) return false;
        if (m_trace) m_trace('<', answer, std::chrono::steady_clock::now());
        if (answer[6] != 0) {
            m_answers(answer);
            return true;
        }
    }
    return true;
}

size_t CReportSender::DropUntilMarker(std::unique_lock<std::mutex>& lock) {
    (void)lock;
    size_t nDropped = 0;
    while (!m_jobs.empty() && m_jobs.front().nKind != SendJob::Marker) {
        if (m_jobs.front().nKind != SendJob::Pause) ++nDropped;
        m_jobs.pop_front();
    }
    return nDropped;
}

void CReportSender::Run() {
    for (;;) {
        SendJob job;
        {
            std::unique_lock lock(m_mutex);
            m_ready.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
            if (m_bStop) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        if (job.nKind == SendJob::Marker) {
            if (job.done) job.done();
            continue;
        }
        WaitForGap();
        if (job.nKind == SendJob::Pause) {
            m_tNextAllowed = std::chrono::steady_clock::now() + ReportGap;
            continue;
        }
        const std::shared_ptr<IHidDevice> pDevice = m_chooser();
        bool bDelivered = false;
        if (pDevice != nullptr) // no handle open: the report is lost
            bDelivered = job.nKind == SendJob::Query ? RunQuery(*pDevice) : SendWithRetry(*pDevice, job);
        if (bDelivered) continue;
        // The mouse went, or refused the report twice: the rest of the pass
        // would find the same, and what the mouse holds is no longer known.
        size_t nLost = 1;
        {
            std::unique_lock lock(m_mutex);
            nLost += DropUntilMarker(lock);
        }
        if (m_lost) m_lost(nLost);
    }
}
