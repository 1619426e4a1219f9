#include "app/TextFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFormat, HexSettingFormatPadsToFourPlacesWithSpaces) {
    const std::pair<uint32_t, const char16_t*> cases[] = {{0x3395, u"0x3395"},
                                                          {0xFFFFFFFF, u"0xFFFFFFFF"},
                                                          {0xCC6A, u"0xCC6A"},
                                                          {0x12, u"0x  12"},
                                                          {0, u"0x   0"}};
    for (const auto& [nValue, strExpected] : cases)
        EXPECT_EQ(FormatHexSetting(nValue), strExpected) << nValue;
}

TEST(TextFormat, HexValueAcceptsPrefixAndStopsAtNonHex) {
    const std::pair<const char16_t*, uint32_t> cases[] = {
        {u"0x3395", 0x3395},   {u"0X3360", 0x3360},
        {u"  0xcc6a", 0xCC6A}, {u"3395", 0x3395},
        {u"0x33G5", 0x33},     {u"0x", 0},
        {u"0xZ", 0},           {u"", 0},
        {u"0x  12", 0},        {u"0xFFFFFFFFFF", 0xFFFFFFFF}};
    for (const auto& [strText, nExpected] : cases)
        EXPECT_EQ(ParseHexValue(strText), nExpected) << ToUtf8(strText);
}

TEST(TextFormat, HexPieceEndsAtFirstNonDigitAndEmptyIsZero) {
    EXPECT_EQ(ParseHexPiece(u"1F"), 0x1Fu);
    EXPECT_EQ(ParseHexPiece(u"1|"), 0x1u);
    EXPECT_EQ(ParseHexPiece(u""), 0u);
    const WString strFull = u"A=12";
    const WString strShort = u"A=1";
    const WString strEmpty = u"A=";
    EXPECT_EQ(HexAt(strFull, 2, 2), 0x12u);
    EXPECT_EQ(HexAt(strShort, 2, 2), 0x1u); // the piece runs past the end
    EXPECT_EQ(HexAt(strEmpty, 2, 2), 0u);   // nothing after "="
    EXPECT_EQ(HexAt(strEmpty, 200, 4), 0u); // far past the end
}

TEST(TextFormat, DecimalConversionLikeTheCLibrary) {
    const std::pair<const char16_t*, int64_t> cases[] = {{u"12", 12},
                                                         {u" -5x", -5},
                                                         {u"+7", 7},
                                                         {u"abc", 0},
                                                         {u"", 0},
                                                         {u"4294967295", 4294967295LL},
                                                         {u"99999999999999999999999", INT64_MAX},
                                                         {u"-99999999999999999999999", INT64_MIN}};
    for (const auto& [strText, nExpected] : cases)
        EXPECT_EQ(ParseDecimal(strText), nExpected) << ToUtf8(strText);
    EXPECT_EQ(ParseInt(u"99999999999"), INT32_MAX);
    EXPECT_EQ(FormatDecimal(-42), u"-42");
    EXPECT_EQ(FormatDecimal(INT64_MIN), u"-9223372036854775808");
}

TEST(TextFormat, LeadingDigitsOnlyFromTheFirstCharacter) {
    struct Case {
        const char16_t* pText;
        uint64_t nCap;
        uint64_t nExpected;
    };
    const Case cases[] = {{u"300ms", 1000, 300}, {u" 12", 1000, 0},
                          {u"-5", 1000, 0},      {u"", 1000, 0},
                          {u"1000", 1000, 1000}, {u"1001", 1000, 1000},
                          {u"99999", 255, 255},  {u"18446744073709551616", UINT64_MAX, UINT64_MAX},
                          {u"0042", 1000, 42}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseLeadingDigits(c.pText, c.nCap), c.nExpected) << ToUtf8(c.pText);
}

TEST(TextFormat, ColourIsWrittenRedGreenBlue) {
    WString str;
    AppendColour(str, 0x00123456); // blue 0x12, green 0x34, red 0x56
    EXPECT_EQ(str, u"563412");
}

TEST(TextFormat, Utf8RoundTripIncludingSurrogatePairs) {
    const std::string strText = "Mäuse 中文 \xF0\x9F\x90\xAD";
    EXPECT_EQ(ToUtf8(FromUtf8(strText)), strText);
    EXPECT_EQ(FromUtf8("\xF0\x9F\x90\xAD").size(), 2u);
    EXPECT_EQ(ToUtf8(WString(1, char16_t(0xD800))), "\xEF\xBF\xBD"); // a lone surrogate
}

} // namespace

#include "app/UiScale.h"

namespace {

TEST(UiScale, FromTheScreenSize) {
    struct Case {
        int cx, cy;
        float fScale;
    };
    for (const Case& c : {Case{1920, 1017, 1.0F}, Case{2560, 1377, 1.5F}, Case{2400, 1600, 1.5F},
                          Case{3840, 2097, 2.0F}, Case{1800, 1300, 1.0F}, Case{2401, 1600, 1.5F}})
        EXPECT_EQ(ChooseUiScale(c.cx, c.cy), c.fScale) << c.cx << "x" << c.cy;
}

// The usable area in logical pixels: a desktop scaling a 1920 x 1080 screen by
// 1.25, 1.5 or 2 leaves 1536 x 864, 1280 x 720 or 960 x 540, less its panel.
TEST(UiScale, TheMainWindowFitsTheUsableArea) {
    struct Case {
        int cx, cy;
        float fScale;
    };
    for (const Case& c : {Case{1920, 1017, 1.0F}, Case{2560, 1377, 1.5F}, Case{3840, 2097, 2.0F},
                          Case{1536, 832, 1.0F}, Case{1280, 688, 0.9F}, Case{960, 508, 0.65F},
                          Case{1127, 740, 1.0F}, Case{1126, 740, 0.95F},
                          Case{100, 100, 0.25F}}) {
        const float fScale = FitUiScale(c.cx, c.cy);
        EXPECT_FLOAT_EQ(fScale, c.fScale) << c.cx << "x" << c.cy;
        if (fScale > 0.25F) {
            EXPECT_LE(static_cast<int>(MAIN_WINDOW_WIDTH * fScale), c.cx);
            EXPECT_LE(static_cast<int>(MAIN_WINDOW_HEIGHT * fScale), c.cy);
        }
    }
}

TEST(UiScale, WindowsArePlacedInsideTheArea) {
    const ScreenBox area{0, 32, 1920, 1048}; // below a top panel
    struct Case {
        ScreenBox window;
        ScreenBox placed;
    };
    for (const Case& c : {
             Case{{100, 100, 400, 300}, {100, 100, 400, 300}},     // inside: unchanged
             Case{{-168, -214, 400, 300}, {0, 32, 400, 300}},       // above and left of the screen
             Case{{1800, 1000, 400, 300}, {1520, 780, 400, 300}},   // past the bottom right
             Case{{16, -260, 1127, 740}, {16, 32, 1127, 740}},      // caption above the top edge
             Case{{500, 500, 2000, 1200}, {0, 32, 2000, 1200}},     // larger than the area
         })
        EXPECT_EQ(PlaceInside(c.window, area), c.placed) << c.window.x << "," << c.window.y;
    // A dialog centred over its owner, and kept on the screen when the owner is near an edge.
    EXPECT_EQ(CentreOver({100, 100, 1127, 740}, 320, 120, area), (ScreenBox{503, 410, 320, 120}));
    EXPECT_EQ(CentreOver({1700, 900, 400, 300}, 600, 400, area), (ScreenBox{1320, 680, 600, 400}));
}

} // namespace
