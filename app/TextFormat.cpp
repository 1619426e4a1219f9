#include "app/TextFormat.h"

#include <array>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#define TAVRIN_HAVE_AVX2_PATH 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char16_t HexDigits[] = u"0123456789ABCDEF";

bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

void AppendHex(WString& strOut, uint32_t nValue, int nDigits) {
    for (int i = nDigits - 1; i >= 0; --i) strOut.push_back(HexDigits[(nValue >> (4 * i)) & 0xF]);
}

void AppendHexBytes(WString& strOut, const uint8_t* pBytes, size_t nBytes) {
    // Two digits per byte from a table, through a small buffer, so the text
    // is written once (a resize would clear it first).
    static const std::array<std::array<char16_t, 2>, 256> Pairs = [] {
        std::array<std::array<char16_t, 2>, 256> pairs{};
        for (size_t i = 0; i < 256; ++i) pairs[i] = {HexDigits[i >> 4], HexDigits[i & 0xF]};
        return pairs;
    }();
    char16_t buffer[1024];
    while (nBytes > 0) {
        const size_t nChunk = nBytes < 512 ? nBytes : 512;
        for (size_t i = 0; i < nChunk; ++i) {
            buffer[2 * i] = Pairs[pBytes[i]][0];
            buffer[2 * i + 1] = Pairs[pBytes[i]][1];
        }
        strOut.append(buffer, 2 * nChunk);
        pBytes += nChunk;
        nBytes -= nChunk;
    }
}

void AppendDecimal(WString& strOut, int64_t nValue) {
    char16_t buf[24];
    int n = 0;
    const bool bNegative = nValue < 0;
    uint64_t nMagnitude = bNegative ? 0 - static_cast<uint64_t>(nValue) : static_cast<uint64_t>(nValue);
    do {
        buf[n++] = static_cast<char16_t>(u'0' + nMagnitude % 10);
        nMagnitude /= 10;
    } while (nMagnitude != 0);
    if (bNegative) strOut.push_back(u'-');
    while (n > 0) strOut.push_back(buf[--n]);
}

void AppendColour(WString& strOut, uint32_t nColour) {
    AppendHex(strOut, nColour & 0xFF, 2);
    AppendHex(strOut, (nColour >> 8) & 0xFF, 2);
    AppendHex(strOut, (nColour >> 16) & 0xFF, 2);
}

WString FormatDecimal(int64_t nValue) {
    WString str;
    AppendDecimal(str, nValue);
    return str;
}

WString FormatHexSetting(uint32_t nValue) {
    WString strDigits;
    bool bStarted = false;
    for (int i = 7; i >= 0; --i) {
        const uint32_t nDigit = (nValue >> (4 * i)) & 0xF;
        if (nDigit != 0 || bStarted || i == 0) {
            strDigits.push_back(HexDigits[nDigit]);
            bStarted = true;
        }
    }
    WString str = u"0x";
    if (strDigits.size() < 4) str.append(4 - strDigits.size(), u' ');
    return str + strDigits;
}

uint32_t ParseHexValue(WStringView strText) {
    size_t i = 0;
    while (i < strText.size() && IsSpace(strText[i])) ++i;
    if (i + 1 < strText.size() && strText[i] == u'0' && (strText[i + 1] == u'x' || strText[i + 1] == u'X') &&
        i + 2 < strText.size() && HexDigitValue(strText[i + 2]) >= 0)
        i += 2;
    uint64_t nValue = 0;
    for (; i < strText.size(); ++i) {
        const int nDigit = HexDigitValue(strText[i]);
        if (nDigit < 0) break;
        nValue = (nValue << 4) | static_cast<uint64_t>(nDigit);
        if (nValue > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(nValue);
}

uint64_t ParseLeadingDigits(WStringView strText, uint64_t nCap) {
    uint64_t nValue = 0;
    for (const char16_t c : strText) {
        if (c < u'0' || c > u'9') break;
        const auto nDigit = static_cast<uint64_t>(c - u'0');
        if (nValue > (nCap - nDigit) / 10 || nCap < nDigit) return nCap;
        nValue = nValue * 10 + nDigit;
    }
    return nValue;
}

int64_t ParseDecimal(WStringView strText) {
    size_t i = 0;
    while (i < strText.size() && IsSpace(strText[i])) ++i;
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'-' || strText[i] == u'+')) {
        bNegative = strText[i] == u'-';
        ++i;
    }
    constexpr uint64_t nLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    const uint64_t nValue = ParseLeadingDigits(strText.substr(i), nLimit + (bNegative ? 1 : 0));
    if (bNegative)
        return nValue > nLimit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(nValue);
    return static_cast<int64_t>(nValue);
}

int ParseInt(WStringView strText) {
    const int64_t nValue = ParseDecimal(strText);
    if (nValue > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (nValue < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(nValue);
}

#if defined(TAVRIN_HAVE_AVX2_PATH)
// Thirty-two digits (sixteen bytes) at a time on processors with AVX2; the
// same steps as the SSE2 loop below. Returns how many bytes it decoded;
// `bInvalid` tells whether any of their digits was not a hex digit.
__attribute__((target("avx2"))) size_t DecodeHexBytesAvx2(const char16_t* pText, size_t nBytes, uint8_t* pOut,
                                                          bool& bInvalid) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi8(-1);
    const __m256i digitZero = _mm256_set1_epi8('0');
    const __m256i letterA = _mm256_set1_epi8('a');
    const __m256i nine = _mm256_set1_epi8(9);
    const __m256i five = _mm256_set1_epi8(5);
    const __m256i ten = _mm256_set1_epi8(10);
    const __m256i lowerCase = _mm256_set1_epi8(0x20);
    const __m256i lowByte = _mm256_set1_epi16(0x00FF);
    __m256i invalid = zero;
    size_t i = 0;
    for (; nBytes - i >= 16; i += 16) {
        const auto* p = reinterpret_cast<const __m256i*>(pText + 2 * i);
        // Packing works within 128-bit lanes; the permute puts the 32
        // characters back in order.
        const __m256i c = _mm256_permute4x64_epi64(
            _mm256_packus_epi16(_mm256_loadu_si256(p), _mm256_loadu_si256(p + 1)), 0xD8);
        const __m256i digit = _mm256_sub_epi8(c, digitZero);
        const __m256i isDigit = _mm256_cmpeq_epi8(_mm256_subs_epu8(digit, nine), zero);
        const __m256i letter = _mm256_sub_epi8(_mm256_or_si256(c, lowerCase), letterA);
        const __m256i isLetter = _mm256_cmpeq_epi8(_mm256_subs_epu8(letter, five), zero);
        invalid = _mm256_or_si256(invalid, _mm256_andnot_si256(_mm256_or_si256(isDigit, isLetter), ones));
        const __m256i nibbles = _mm256_or_si256(_mm256_and_si256(isDigit, digit),
                                                _mm256_and_si256(isLetter, _mm256_add_epi8(letter, ten)));
        const __m256i bytes = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(nibbles, lowByte), 4),
                                              _mm256_srli_epi16(nibbles, 8));
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(bytes, bytes), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + i), _mm256_castsi256_si128(packed));
    }
    bInvalid = _mm256_movemask_epi8(invalid) != 0;
    return i;
}
#endif

bool DecodeHexBytes(const char16_t* pText, size_t nBytes, uint8_t* pOut) {
    size_t i = 0;
#if defined(TAVRIN_HAVE_AVX2_PATH)
    static const bool bAvx2 = __builtin_cpu_supports("avx2");
    if (bAvx2) {
        bool bInvalid = false;
        i = DecodeHexBytesAvx2(pText, nBytes, pOut, bInvalid);
        if (bInvalid) return false;
    }
#endif
#if defined(__SSE2__)
    // Sixteen digits (eight bytes) at a time. Units above 0xFF pack to 0x00
    // or 0xFF, neither of which is a hex digit. Validity is gathered over the
    // whole run and looked at once, which keeps the loop free of branches.
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128i digitZero = _mm_set1_epi8('0');
    const __m128i letterA = _mm_set1_epi8('a');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i five = _mm_set1_epi8(5);
    const __m128i ten = _mm_set1_epi8(10);
    const __m128i lowerCase = _mm_set1_epi8(0x20);
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    __m128i invalid = zero;
    for (; nBytes - i >= 8; i += 8) {
        const auto* p = reinterpret_cast<const __m128i*>(pText + 2 * i);
        const __m128i c = _mm_packus_epi16(_mm_loadu_si128(p), _mm_loadu_si128(p + 1));
        const __m128i digit = _mm_sub_epi8(c, digitZero);
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_subs_epu8(digit, nine), zero);
        const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, lowerCase), letterA);
        const __m128i isLetter = _mm_cmpeq_epi8(_mm_subs_epu8(letter, five), zero);
        invalid = _mm_or_si128(invalid, _mm_andnot_si128(_mm_or_si128(isDigit, isLetter), ones));
        const __m128i nibbles =
            _mm_or_si128(_mm_and_si128(isDigit, digit), _mm_and_si128(isLetter, _mm_add_epi8(letter, ten)));
        // Each 16-bit lane holds the high digit in its low byte and the low
        // digit in its high byte.
        const __m128i bytes =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, lowByte), 4), _mm_srli_epi16(nibbles, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pOut + i), _mm_packus_epi16(bytes, bytes));
    }
    if (_mm_movemask_epi8(invalid) != 0) return false;
#endif
    for (; i < nBytes; ++i) {
        const int nHigh = HexDigitValue(pText[2 * i]);
        const int nLow = HexDigitValue(pText[2 * i + 1]);
        if (nHigh < 0 || nLow < 0) return false;
        pOut[i] = static_cast<uint8_t>((nHigh << 4) | nLow);
    }
    return true;
}

WString FromUtf8(std::string_view strUtf8) {
    WString strOut;
    strOut.reserve(strUtf8.size());
    size_t i = 0;
    while (i < strUtf8.size()) {
        const auto c = static_cast<unsigned char>(strUtf8[i]);
        uint32_t nCode = 0xFFFD;
        size_t nLen = 1;
        if (c < 0x80) {
            nCode = c;
        } else if ((c & 0xE0) == 0xC0) {
            nLen = 2;
        } else if ((c & 0xF0) == 0xE0) {
            nLen = 3;
        } else if ((c & 0xF8) == 0xF0) {
            nLen = 4;
        }
        if (nLen > 1) {
            if (i + nLen > strUtf8.size()) {
                nLen = 1;
            } else {
                nCode = c & (0x7F >> nLen);
                for (size_t k = 1; k < nLen; ++k) {
                    const auto cc = static_cast<unsigned char>(strUtf8[i + k]);
                    if ((cc & 0xC0) != 0x80) {
                        nCode = 0xFFFD;
                        nLen = k;
                        break;
                    }
                    nCode = (nCode << 6) | (cc & 0x3F);
                }
            }
        }
        if (nCode >= 0x10000 && nCode <= 0x10FFFF) {
            nCode -= 0x10000;
            strOut.push_back(static_cast<char16_t>(0xD800 + (nCode >> 10)));
            strOut.push_back(static_cast<char16_t>(0xDC00 + (nCode & 0x3FF)));
        } else {
            strOut.push_back(static_cast<char16_t>(nCode > 0x10FFFF ? 0xFFFD : nCode));
        }
        i += nLen;
    }
    return strOut;
}

std::string ToUtf8(WStringView strText) {
    std::string strOut;
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size(); ++i) {
        uint32_t nCode = strText[i];
        if (nCode >= 0xD800 && nCode <= 0xDBFF && i + 1 < strText.size() && strText[i + 1] >= 0xDC00 &&
            strText[i + 1] <= 0xDFFF) {
            nCode = 0x10000 + ((nCode - 0xD800) << 10) + (strText[i + 1] - 0xDC00);
            ++i;
        } else if (nCode >= 0xD800 && nCode <= 0xDFFF) {
            nCode = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        if (nCode < 0x80) {
            strOut.push_back(static_cast<char>(nCode));
        } else if (nCode < 0x800) {
            strOut.push_back(static_cast<char>(0xC0 | (nCode >> 6)));
            strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
        } else if (nCode < 0x10000) {
            strOut.push_back(static_cast<char>(0xE0 | (nCode >> 12)));
            strOut.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
            strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
        } else {
            strOut.push_back(static_cast<char>(0xF0 | (nCode >> 18)));
            strOut.push_back(static_cast<char>(0x80 | ((nCode >> 12) & 0x3F)));
            strOut.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
            strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
        }
    }
    return strOut;
}

WString FromAscii(std::string_view strAscii) {
    return WString(strAscii.begin(), strAscii.end());
}
