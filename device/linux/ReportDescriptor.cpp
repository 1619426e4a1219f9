#include "device/linux/ReportDescriptor.h"

#include <array>
#include <map>
#include <vector>

namespace {

// Item tags (prefix byte >> 4) and types ((prefix >> 2) & 3).
constexpr int TypeMain = 0;
constexpr int TypeGlobal = 1;
constexpr int TagInput = 0x8;
constexpr int TagOutput = 0x9;
constexpr int TagFeature = 0xB;
constexpr int TagReportSize = 0x7;
constexpr int TagReportId = 0x8;
constexpr int TagReportCount = 0x9;
constexpr int TagPush = 0xA;
constexpr int TagPop = 0xB;
constexpr uint8_t LongItemPrefix = 0xFE;

struct Globals {
    uint32_t nReportSize = 0;
    uint32_t nReportCount = 0;
    uint32_t nReportId = 0;
};

} // namespace

ReportLengths ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    // Bits per report id, for input, output and feature.
    std::array<std::map<uint32_t, uint64_t>, 3> bits;
    Globals globals;
    std::vector<Globals> stack;
    size_t i = 0;
    while (i < descriptor.size()) {
        const uint8_t nPrefix = descriptor[i];
        if (nPrefix == LongItemPrefix) { // a long item: its data size follows
            if (i + 1 >= descriptor.size()) break;
            i += 3 + descriptor[i + 1];
            continue;
        }
        static constexpr size_t DataSizes[] = {0, 1, 2, 4};
        const size_t nSize = DataSizes[nPrefix & 3];
        if (i + 1 + nSize > descriptor.size()) break; // cut short: what was read stands
        uint32_t nData = 0;
        for (size_t k = 0; k < nSize; ++k) nData |= uint32_t{descriptor[i + 1 + k]} << (8 * k);
        const int nType = (nPrefix >> 2) & 3;
        const int nTag = nPrefix >> 4;
        i += 1 + nSize;
        if (nType == TypeGlobal) {
            switch (nTag) {
            case TagReportSize:
                globals.nReportSize = nData;
                break;
            case TagReportCount:
                globals.nReportCount = nData;
                break;
            case TagReportId:
                globals.nReportId = nData;
                break;
            case TagPush:
                if (stack.size() < 64) stack.push_back(globals);
                break;
            case TagPop:
                if (!stack.empty()) {
                    globals = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (nType == TypeMain && (nTag == TagInput || nTag == TagOutput || nTag == TagFeature)) {
            const size_t nKind = nTag == TagInput ? 0 : nTag == TagOutput ? 1 : 2;
            bits[nKind][globals.nReportId] += uint64_t{globals.nReportSize} * globals.nReportCount;
        }
    }
    // Byte 0 is the report id (or 0 without ids): counted either way.
    auto longest = [](const std::map<uint32_t, uint64_t>& reports) -> size_t {
        uint64_t nMax = 0;
        for (const auto& [nId, nBits] : reports) nMax = std::max(nMax, (nBits + 7) / 8);
        return reports.empty() ? 0 : static_cast<size_t>(std::min<uint64_t>(nMax + 1, 1u << 20));
    };
    return {longest(bits[0]), longest(bits[1]), longest(bits[2])};
}
