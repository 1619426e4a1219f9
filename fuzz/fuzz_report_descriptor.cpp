// Any bytes as a HID report descriptor: the parser stays inside them and
// gives lengths no larger than the descriptor could describe.
#include "device/linux/ReportDescriptor.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const ReportLengths lengths = ParseReportDescriptor({pData, nSize});
    // Each main item adds at most 2^32 x 2^32 bits; lengths are capped at 1 MiB.
    if (lengths.nInput > (1u << 20) || lengths.nFeature > (1u << 20) || lengths.nOutput > (1u << 20))
        std::abort();
    return 0;
}
