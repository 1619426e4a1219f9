#include "program/StallProbe.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr int TickMs = 5;

} // namespace

CStallProbe::CStallProbe(std::string strPath) : m_strPath(std::move(strPath)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_clock.start();
    m_nLastTickNs = m_clock.nsecsElapsed();
    m_timer.start();
}

void CStallProbe::Tick() {
    const qint64 nNow = m_clock.nsecsElapsed();
    const qint64 nLate = nNow - m_nLastTickNs - qint64{TickMs} * 1000000;
    m_nLastTickNs = nNow;
    if (m_nOpenSends > 0) m_nWorstNs = std::max(m_nWorstNs, nLate);
}

void CStallProbe::BeginSend() {
    if (m_nOpenSends++ == 0) m_nWorstNs = 0;
    // The pass itself ran on the loop just now: its time counts as a stall too.
    Tick();
}

void CStallProbe::EndSend() {
    if (m_nOpenSends == 0 || --m_nOpenSends > 0) return;
    Tick();
    std::ofstream out(m_strPath, std::ios::app);
    out << static_cast<double>(m_nWorstNs) / 1e6 << '\n';
}
