#include "app/Language.h"

#include "app/Log.h"

#include "app/TextFile.h"

#include <algorithm>
#include <dirent.h>

std::array<WString, LANGUAGE_TEXT_COUNT> LanguageText;
std::vector<std::array<WString, LANGUAGE_TEXT_COUNT>> OtherLanguageTexts;
WString g_strFontFace = u"宋体";
int g_nFontHeight = 12;
int g_nFontCharSet = 134;

namespace {

// The text after the first '=' when '=' is neither first nor last, else the
// whole line.
WStringView ValueOrWholeLine(WStringView strLine) {
    const size_t nEq = strLine.find(u'=');
    if (nEq == WStringView::npos || nEq == 0 || nEq + 1 == strLine.size()) return strLine;
    return strLine.substr(nEq + 1);
}

} // namespace

std::string SelectLanguageFile(const std::string& strConfigFolder) {
    CTextFileReader reader;
    WString strCode;
    WStringView strLine;
    if (reader.Open(strConfigFolder + "LanSetting.ini") && reader.ReadLine(strLine)) {
        if (strLine == u"[ChangeLanguage]") {
            if (reader.ReadLine(strLine)) strCode = ValueOrWholeLine(strLine);
        } else {
            strCode = strLine;
        }
    }
    if (strCode == u"EN") return "Lan_EN.txt";
    // Another language is a file of its own beside the two.
    const bool bPlainCode = !strCode.empty() && strCode.size() <= 8 && strCode != u"CN" &&
                            std::all_of(strCode.begin(), strCode.end(), [](char16_t c) {
                                return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
                            });
    if (bPlainCode) {
        const std::string strFile = "Lan_" + ToUtf8(strCode) + ".txt";
        if (FileExists(strConfigFolder + strFile)) return strFile;
    }
    return "Lan.txt";
}

std::vector<std::string> LanguageFilesIn(const std::string& strFolder) {
    std::vector<std::string> files;
    DIR* pDir = ::opendir(strFolder.c_str());
    if (pDir == nullptr) return files;
    while (const dirent* pEntry = ::readdir(pDir)) {
        const std::string strName = pEntry->d_name;
        const bool bSuffixed = strName.size() > 8 && strName.compare(0, 4, "Lan_") == 0 &&
                               strName.compare(strName.size() - 4, 4, ".txt") == 0;
        if (strName == "Lan.txt" || bSuffixed) files.push_back(strName);
    }
    ::closedir(pDir);
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

bool ReadTextsInto(CTextFileReader& reader, std::array<WString, LANGUAGE_TEXT_COUNT>& texts) {
    WStringView strLine;
    if (!reader.ReadLine(strLine) || strLine != u"[Setting]") return false;
    while (reader.ReadLine(strLine) && !strLine.empty()) {
        const size_t nEq = strLine.find(u'=');
        if (nEq == WStringView::npos || nEq == 0 || nEq + 1 == strLine.size()) break;
        const int64_t nIndex = ParseDecimal(strLine.substr(0, nEq));
        if (nIndex < 0 || nIndex >= LANGUAGE_TEXT_COUNT) continue; // not an entry of the table
        texts[static_cast<size_t>(nIndex)] = strLine.substr(nEq + 1);
    }
    return true;
}

} // namespace

bool ReadLanguageTexts(CTextFileReader& reader) {
    return ReadTextsInto(reader, LanguageText);
}

void ChooseFont(float fScale) {
    // "FACE;HEIGHT;CHARSET" from the language file (Chinese characters, say,
    // need less height than Latin letters to read as large).
    WString strFace = u"Tahoma";
    int64_t nHeight = 16;
    int64_t nCharSet = 1;
    const WString& strEntry = LanguageText[LANGUAGE_FONT_ENTRY];
    const size_t nFirst = strEntry.find(u';');
    const size_t nSecond = nFirst == WString::npos ? WString::npos : strEntry.find(u';', nFirst + 1);
    if (nSecond != WString::npos && nFirst > 0) {
        const int64_t nGivenHeight = ParseDecimal(WStringView(strEntry).substr(nFirst + 1, nSecond - nFirst - 1));
        const int64_t nGivenCharSet = ParseDecimal(WStringView(strEntry).substr(nSecond + 1));
        if (nGivenHeight >= 6 && nGivenHeight <= 72 && nGivenCharSet >= 0 && nGivenCharSet <= 255) {
            strFace = strEntry.substr(0, nFirst);
            nHeight = nGivenHeight;
            nCharSet = nGivenCharSet;
        }
    }
    g_strFontFace = strFace;
    g_nFontCharSet = static_cast<int>(nCharSet);
    g_nFontHeight = static_cast<int>(fScale * static_cast<float>(nHeight));
}

bool LoadLanguage(const std::string& strConfigFolder, float fScale, const std::string& strPackagedFolder) {
    const std::string strFile = SelectLanguageFile(strConfigFolder);
    bool bPackaged = false;
    if (!strPackagedFolder.empty() && strPackagedFolder != strConfigFolder) {
        CTextFileReader packaged;
        bPackaged = packaged.Open(strPackagedFolder + strFile) && ReadLanguageTexts(packaged);
    }
    CTextFileReader reader;
    const bool bOwn = reader.Open(strConfigFolder + strFile) && ReadLanguageTexts(reader);
    if (!bOwn) {
        if (!bPackaged) {
            CTextFileReader builtIn;
            builtIn.SetBytes(BuiltInEnglishBytes());
            ReadLanguageTexts(builtIn);
        }
        LogMessage(LogLevel::Warning, "the language file " + strConfigFolder + strFile +
                                          " is missing or cannot be read; " +
                                          (bPackaged ? "the installed copy is used"
                                                     : "the English texts built into the program are used"));
    }
    ChooseFont(fScale);
    // The other languages, for names stored while one of them was chosen
    // (the user's copy of a file over the packaged one).
    OtherLanguageTexts.clear();
    std::vector<std::string> others;
    for (const std::string& strFolder : {strPackagedFolder, strConfigFolder})
        if (!strFolder.empty())
            for (const std::string& strName : LanguageFilesIn(strFolder))
                if (strName != strFile && std::find(others.begin(), others.end(), strName) == others.end())
                    others.push_back(strName);
    for (const std::string& strName : others) {
        auto& texts = OtherLanguageTexts.emplace_back();
        for (const std::string& strFolder : {strPackagedFolder, strConfigFolder}) {
            CTextFileReader other;
            if (!strFolder.empty() && other.Open(strFolder + strName)) ReadTextsInto(other, texts);
        }
    }
    return bOwn;
}

WString ShownName(WStringView strStored, int nFirst, int nLast) {
    if (strStored.empty()) return WString(strStored);
    for (int n = std::max(nFirst, 0); n <= nLast && n < LANGUAGE_TEXT_COUNT; ++n) {
        const auto k = static_cast<size_t>(n);
        if (LanguageText[k].empty()) continue;
        if (strStored == LanguageText[k]) return LanguageText[k];
        for (const auto& other : OtherLanguageTexts)
            if (strStored == other[k]) return LanguageText[k];
    }
    return WString(strStored);
}

void ResetLanguage() {
    for (WString& str : LanguageText) str.clear();
    OtherLanguageTexts.clear();
    g_strFontFace = u"宋体";
    g_nFontHeight = 12;
    g_nFontCharSet = 134;
}

const WString& GetLanguageText(int n) {
    static const WString strEmpty;
    return n >= 0 && n < LANGUAGE_TEXT_COUNT ? LanguageText[static_cast<size_t>(n)] : strEmpty;
}
