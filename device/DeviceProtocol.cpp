#include "device/DeviceProtocol.h"

#include <algorithm>

Report BuildReport(uint8_t nCommand, uint8_t nSequence, uint8_t nPacket, uint8_t nLength,
                   std::span<const uint8_t> payload) {
    Report report{};
    report[0] = FEATURE_REPORT_ID;
    report[1] = 0x01;
    report[2] = nCommand;
    report[3] = 0x00;
    report[4] = nSequence;
    report[5] = nPacket;
    report[6] = nLength;
    std::copy_n(payload.begin(), std::min(payload.size(), REPORT_PAYLOAD_MAX), report.begin() + 7);
    return report;
}
