#include "app/NameTables.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualKeyNameTable, NamesTheListedCodesAndNothingElse) {
    const std::pair<unsigned, std::string_view> cases[] = {
        {0x01, "LBUTTON"},   {0x07, "Undefined"}, {0x08, "Backspace"}, {0x20, "Space"},
        {0x30, "0"},         {0x39, "9"},         {0x3A, "Undefined"}, {0x41, "A"},
        {0x5A, "Z"},         {0x5E, "Undefined"}, {0x60, "Num0"},      {0x69, "Num9"},
        {0x70, "F1"},        {0x7B, "F12"},       {0x87, "F24"},       {0x88, "Undefined"},
        {0xA5, "Alt_R"},     {0xC0, "~"},         {0xDC, "\\"},        {0xDE, "'"},
        {0xDF, "Undefined"}, {0xE0, "L Key"},     {0xE4, "K5"},        {0xE7, "Mouse Wheel"},
        {0xE8, "Undefined"}, {0xFF, "Undefined"}};
    for (const auto& [nCode, strName] : cases) EXPECT_EQ(VirtualKeyNameTable[nCode], strName) << nCode;
}

TEST(VirtualKeyNameTable, HasNoEmptyEntry) {
    for (unsigned n = 0; n < 256; ++n) EXPECT_FALSE(VirtualKeyNameTable[n].empty()) << n;
}

TEST(NameTables, RateStepAndPercentageTexts) {
    EXPECT_EQ(PollingRateNames[2], "500Hz");
    EXPECT_EQ(PollingRateChoiceNames[3], "1000HZ");
    EXPECT_EQ(DpiStepTexts.front(), "200");
    EXPECT_EQ(DpiStepTexts.back(), "1200");
    EXPECT_EQ(PercentageTexts[0], "25%");
}

} // namespace
