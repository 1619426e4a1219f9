// Number formatting and parsing on UTF-16 text, as every file of the program
// writes and reads it ("%.2X" per byte, "%.4X" per 16-bit value, "%d"/"%u" for
// counts), and conversions between UTF-16 and UTF-8 for the terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using WString = std::u16string;
using WStringView = std::u16string_view;

// Appends the value as exactly `nDigits` upper-case hex digits (high digits first).
void AppendHex(WString& strOut, uint32_t nValue, int nDigits);
// Appends each byte as two upper-case hex digits ("%.2X" per byte).
void AppendHexBytes(WString& strOut, const uint8_t* pBytes, size_t nBytes);
// Appends the value in decimal ("%d" / "%u").
void AppendDecimal(WString& strOut, int64_t nValue);
// Appends a colour 0x00BBGGRR as six hex digits red, green, blue.
void AppendColour(WString& strOut, uint32_t nColour);

WString FormatDecimal(int64_t nValue);
// "0x%4X": "0x" and the value in upper-case hex, right-aligned in four places
// with leading spaces.
WString FormatHexSetting(uint32_t nValue);

// Base-16 conversion that skips leading white space, accepts a "0x"/"0X"
// prefix and stops at the first character that is not a hex digit.
uint32_t ParseHexValue(WStringView strText);
// The decimal digits at the very start of the text (no digits: 0), up to
// the first other character, saturating at `nCap`.
uint64_t ParseLeadingDigits(WStringView strText, uint64_t nCap);
// Base-10 conversion: leading white space, an optional sign, then digits up to
// the first non-digit. No digits read as 0; the result saturates at the
// limits of int64.
int64_t ParseDecimal(WStringView strText);
// ParseDecimal narrowed to int, saturating at the limits of int.
int ParseInt(WStringView strText);

namespace text_detail {
constexpr std::array<int8_t, 128> BuildHexDigitTable() {
    std::array<int8_t, 128> table{};
    for (auto& n : table) n = -1;
    for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) table[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) table[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'a' + 10);
    return table;
}
inline constexpr std::array<int8_t, 128> HexDigitTable = BuildHexDigitTable();
} // namespace text_detail

// The value of a hex digit, or -1 for any other character.
inline int HexDigitValue(char16_t c) {
    return c < 128 ? text_detail::HexDigitTable[c] : -1;
}

// Base-16 conversion of a fixed piece: characters that are not hex digits end
// the conversion; an empty piece reads as 0.
inline uint32_t ParseHexPiece(WStringView strPiece) {
    uint32_t nValue = 0;
    for (char16_t c : strPiece) {
        const int nDigit = HexDigitValue(c);
        if (nDigit < 0) break;
        nValue = (nValue << 4) | static_cast<uint32_t>(nDigit);
    }
    return nValue;
}

// Reads `nDigits` characters at `nPos` as base 16; characters past the end of
// the text count as missing (the piece ends there). Inline: the profile
// reader calls it for every value of every line.
inline uint32_t HexAt(WStringView strLine, size_t nPos, size_t nDigits) {
    return nPos < strLine.size() ? ParseHexPiece(strLine.substr(nPos, nDigits)) : 0;
}

// Decodes 2 * nBytes hex digits at pText into nBytes bytes (high digit
// first). False when any of the characters is not a hex digit; then `pOut`
// holds nothing useful and the caller reads the pieces one by one.
bool DecodeHexBytes(const char16_t* pText, size_t nBytes, uint8_t* pOut);

WString FromUtf8(std::string_view strUtf8);
std::string ToUtf8(WStringView strText);
// UTF-16 literal helper for ASCII text.
WString FromAscii(std::string_view strAscii);
