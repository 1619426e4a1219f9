#include "app/Language.h"

#include "app/TextFile.h"

std::array<WString, LANGUAGE_TEXT_COUNT> LanguageText;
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

bool ReadLanguageTexts(CTextFileReader& reader) {
    WStringView strLine;
    if (!reader.ReadLine(strLine) || strLine != u"[Setting]") return false;
    while (reader.ReadLine(strLine) && !strLine.empty()) {
        const size_t nEq = strLine.find(u'=');
        if (nEq == WStringView::npos || nEq == 0 || nEq + 1 == strLine.size()) break;
        const int64_t nIndex = ParseDecimal(strLine.substr(0, nEq));
        if (nIndex < 0 || nIndex >= LANGUAGE_TEXT_COUNT) continue; // not an entry of the table
        LanguageText[static_cast<size_t>(nIndex)] = strLine.substr(nEq + 1);
    }
    return true;
}

void ChooseFont(float fScale) {
    if (LanguageText[0] == u"中文") {
        g_strFontFace = u"宋体";
        g_nFontCharSet = 134;
        g_nFontHeight = static_cast<int>(fScale * 12.0F);
    } else {
        g_strFontFace = u"Tahoma";
        g_nFontCharSet = 1;
        g_nFontHeight = static_cast<int>(fScale * 16.0F);
    }
}

bool LoadLanguage(const std::string& strConfigFolder, float fScale, const std::string& strPackagedFolder) {
    const std::string strFile = SelectLanguageFile(strConfigFolder);
    if (!strPackagedFolder.empty() && strPackagedFolder != strConfigFolder) {
        CTextFileReader packaged;
        if (packaged.Open(strPackagedFolder + strFile)) ReadLanguageTexts(packaged);
    }
    CTextFileReader reader;
    if (!reader.Open(strConfigFolder + strFile)) return false;
    if (!ReadLanguageTexts(reader)) return false;
    ChooseFont(fScale);
    return true;
}

void ResetLanguage() {
    for (WString& str : LanguageText) str.clear();
    g_strFontFace = u"宋体";
    g_nFontHeight = 12;
    g_nFontCharSet = 134;
}

const WString& GetLanguageText(int n) {
    static const WString strEmpty;
    return n >= 0 && n < LANGUAGE_TEXT_COUNT ? LanguageText[static_cast<size_t>(n)] : strEmpty;
}
