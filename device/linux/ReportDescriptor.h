// Report lengths from a HID report descriptor: for input, output and feature
// reports, the longest report in bytes with its report id byte, as the logic
// expects them (0 when the interface has no report of that kind).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct ReportLengths {
    size_t nInput = 0;
    size_t nOutput = 0;
    size_t nFeature = 0;
};

ReportLengths ParseReportDescriptor(std::span<const uint8_t> descriptor);
