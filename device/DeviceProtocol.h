// The mouse's protocol: device identity, the 33-byte feature report frame
// (report id 12) and the command numbers.
#pragma once

#include <array>
#include <cstdint>
#include <span>

constexpr uint16_t MOUSE_VENDOR_ID = 0x248A;
constexpr uint16_t MOUSE_PRODUCT_WIRED = 0x5B2E;
constexpr uint16_t MOUSE_PRODUCT_RECEIVER = 0x5B2F;
constexpr size_t REPORT_LENGTH = 33; // report id included
constexpr uint8_t FEATURE_REPORT_ID = 0x0C;
constexpr uint8_t INPUT_REPORT_ID = 0x05;
constexpr uint8_t INPUT_REPORT_DEVICE_CHANGE = 0x06;
constexpr size_t REPORT_PAYLOAD_MAX = REPORT_LENGTH - 7;

enum MouseCommand : uint8_t {
    CMD_SET_BUTTON = 0x04,
    CMD_SET_DPI = 0x05,
    CMD_SET_DPI_COLOURS = 0x06,
    CMD_SET_POLLING = 0x07,
    CMD_SET_LIGHTING = 0x08,
    CMD_SET_LIFT = 0x09,
    CMD_SET_DEBOUNCE = 0x0A,
    CMD_SET_POWER = 0x0B,
    CMD_SET_WAKEUP = 0x0C,
    CMD_MACRO_DATA = 0x0E,
    CMD_FACTORY_RESET = 0x0F,
    CMD_GET_INFO = 0x20,
};

using Report = std::array<uint8_t, REPORT_LENGTH>;

// One command: [12, 0x01, command, 0, sequence, packet, length, payload...],
// the rest 0. A payload longer than 26 bytes is cut to 26.
Report BuildReport(uint8_t nCommand, uint8_t nSequence, uint8_t nPacket, uint8_t nLength,
                   std::span<const uint8_t> payload);
