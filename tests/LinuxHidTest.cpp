#include "device/linux/LinuxHidAccess.h"
#include "device/linux/ReportDescriptor.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The mouse's vendor interface: input report 5 and feature report 12, 32
// bytes of data each.
const std::vector<uint8_t> VendorDescriptor = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,                         // vendor page, application
    0x85, 0x05, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, // report 5, bytes
    0x95, 0x20, 0x81, 0x02,                                           // 32 of them, input
    0x85, 0x0C, 0x09, 0x03, 0x95, 0x20, 0xB1, 0x02,                   // report 12: 32, feature
    0xC0};

// A boot mouse: three buttons and five bits of padding, X and Y, no ids.
const std::vector<uint8_t> MouseDescriptor = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15,
    0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81, 0x01, 0x05, 0x01,
    0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0};

TEST(ReportDescriptor, LengthsIncludeTheReportIdByte) {
    const ReportLengths vendor = ParseReportDescriptor(VendorDescriptor);
    EXPECT_EQ(vendor.nInput, 33u);
    EXPECT_EQ(vendor.nFeature, 33u);
    EXPECT_EQ(vendor.nOutput, 0u);
    const ReportLengths mouse = ParseReportDescriptor(MouseDescriptor);
    EXPECT_EQ(mouse.nInput, 4u); // 3 data bytes and byte 0
    EXPECT_EQ(mouse.nFeature, 0u);
}

TEST(ReportDescriptor, TheLongestReportCountsAndPushPopRestore) {
    const std::vector<uint8_t> descriptor = {0x85, 0x01, 0x75, 0x08, 0x95, 0x04,
                                             0xB1, 0x02,                         // report 1: 4 feature bytes
                                             0xA4,                               // push
                                             0x85, 0x02, 0x95, 0x10, 0xB1, 0x02, // report 2: 16 feature bytes
                                             0xB4,                         // pop: report 1, count 4 again
                                             0xB1, 0x02,                   // 4 more for report 1
                                             0xFE, 0x02, 0x10, 0xAA, 0xBB, // a long item, skipped
                                             0x81, 0x02};                  // 4 input bytes in report 1
    const ReportLengths lengths = ParseReportDescriptor(descriptor);
    EXPECT_EQ(lengths.nFeature, 17u);
    EXPECT_EQ(lengths.nInput, 5u);
}

TEST(ReportDescriptor, CutShortOrEmpty) {
    EXPECT_EQ(ParseReportDescriptor({}).nInput, 0u);
    const std::vector<uint8_t> cut(VendorDescriptor.begin(),
                                   VendorDescriptor.begin() + 22); // up to the input item
    EXPECT_EQ(ParseReportDescriptor(cut).nInput, 33u);
    EXPECT_EQ(ParseReportDescriptor(cut).nFeature, 0u);
    const std::vector<uint8_t> lonePrefix = {0x27};
    EXPECT_EQ(ParseReportDescriptor(lonePrefix).nFeature, 0u);
}

TEST(HidIdProperty, VendorAndProduct) {
    const auto id = ParseHidIdProperty("0003:0000248A:00005B2F");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->nVendorId, 0x248A);
    EXPECT_EQ(id->nProductId, 0x5B2F);
    for (const char* pBad : {"", "0003", "0003:248A", "0003:XYZ:5B2F", "0003:0001248A:00005B2F"})
        EXPECT_FALSE(ParseHidIdProperty(pBad)) << pBad;
}

TEST(LinuxHidAccess, EnumeratesWhateverThisMachineHas) {
    // No mouse here; the scan must still work and list only nodes it can name.
    CLinuxHidAccess access;
    for (const HidInterfaceInfo& info : access.Enumerate()) EXPECT_EQ(info.strPath.rfind("/dev/", 0), 0u);
    EXPECT_EQ(access.Open("/nonexistent/hidraw99"), nullptr);
    EXPECT_TRUE(access.TakeChanges().empty());
}

} // namespace
