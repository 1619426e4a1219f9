#include "app/Language.h"

#include "app/Log.h"

#include "app/TextFile.h"

#include <algorithm>

std::array<WString, LANGUAGE_TEXT_COUNT> LanguageText;
std::array<WString, LANGUAGE_TEXT_COUNT> OtherLanguageText;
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
    return strCode == u"EN" ? "Lan_EN.txt" : "Lan.txt";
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
    if (LanguageText[0] == u"中文") {
        g_strFontFace = u"宋体";
        g_nFontCharSet = 134;
        // Chinese characters need the height Latin letters get to read as large.
        g_nFontHeight = static_cast<int>(fScale * 15.0F);
    } else {
        g_strFontFace = u"Tahoma";
        g_nFontCharSet = 1;
        g_nFontHeight = static_cast<int>(fScale * 16.0F);
    }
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
    // The other language, for names stored while it was chosen.
    const std::string strOther = strFile == "Lan.txt" ? "Lan_EN.txt" : "Lan.txt";
    for (WString& str : OtherLanguageText) str.clear();
    for (const std::string& strFolder : {strPackagedFolder, strConfigFolder}) {
        CTextFileReader other;
        if (!strFolder.empty() && other.Open(strFolder + strOther)) ReadTextsInto(other, OtherLanguageText);
    }
    return bOwn;
}

WString ShownName(WStringView strStored, int nFirst, int nLast) {
    if (strStored.empty()) return WString(strStored);
    for (int n = std::max(nFirst, 0); n <= nLast && n < LANGUAGE_TEXT_COUNT; ++n) {
        const auto k = static_cast<size_t>(n);
        if (!LanguageText[k].empty() && (strStored == LanguageText[k] || strStored == OtherLanguageText[k]))
            return LanguageText[k];
    }
    return WString(strStored);
}

void ResetLanguage() {
    for (WString& str : LanguageText) str.clear();
    for (WString& str : OtherLanguageText) str.clear();
    g_strFontFace = u"宋体";
    g_nFontHeight = 12;
    g_nFontCharSet = 134;
}

const WString& GetLanguageText(int n) {
    static const WString strEmpty;
    return n >= 0 && n < LANGUAGE_TEXT_COUNT ? LanguageText[static_cast<size_t>(n)] : strEmpty;
}
