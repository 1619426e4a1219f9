// Interface texts loaded from the language file chosen by LanSetting.ini, and
// the user-interface font the language file names. The languages are the
// files there are: Lan.txt (Chinese, code CN), Lan_EN.txt (English, EN) and
// any Lan_<CODE>.txt beside them.
#pragma once

#include "app/TextFormat.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int LANGUAGE_TEXT_COUNT = 500;

// Entry 0 names the language itself; a missing entry is empty.
extern std::array<WString, LANGUAGE_TEXT_COUNT> LanguageText;
// The entry that names the language's font: "FACE;HEIGHT;CHARSET", the
// height in pixels at scale 1 (a file without it gets Tahoma;16;1).
constexpr int LANGUAGE_FONT_ENTRY = 490;

// The font every control creates its font from.
extern WString g_strFontFace;
extern int g_nFontHeight;
extern int g_nFontCharSet;

// Reads LanSetting.ini and the chosen language file from the config folder
// (which ends with '/'). True when the user's language file with its
// "[Setting]" line was read. With a packaged language folder, its file of the
// same name is read first: entries the user's copy lacks (a copy made by an
// older version) keep the packaged texts, and the user's texts win. Without
// the user's file the packaged one serves, and without that the English
// texts built into the program; the missing file is named in a warning
// (the labels are never blank). The font is chosen for `fScale`.
bool LoadLanguage(const std::string& strConfigFolder, float fScale, const std::string& strPackagedFolder = {});
// The bytes of the English language file, built into the program.
std::span<const uint8_t> BuiltInEnglishBytes();
// The language file name LanSetting.ini selects: "Lan_EN.txt" for EN,
// "Lan_<CODE>.txt" for another code when that file is in the folder, and
// "Lan.txt" (Chinese) for CN, a missing choice or a code without a file.
std::string SelectLanguageFile(const std::string& strConfigFolder);
// The language files in a folder (ending with '/'), sorted by name.
std::vector<std::string> LanguageFilesIn(const std::string& strFolder);
// Reads the texts of a language file's lines (after the first line) into the
// table; false when the first line is not "[Setting]".
class CTextFileReader;
bool ReadLanguageTexts(CTextFileReader& reader);
// The font for the loaded language and the UI scale factor.
void ChooseFont(float fScale);
// The texts of the other language files (those not chosen), read by
// LoadLanguage, for ShownName.
extern std::vector<std::array<WString, LANGUAGE_TEXT_COUNT>> OtherLanguageTexts;
// Back to the state before any load: all texts empty, the start-up font.
void ResetLanguage();
// Entry n, or an empty text for an index outside the table.
const WString& GetLanguageText(int n);

// A name as the window shows it: a name the program gave from entry
// nFirst..nLast of a language file (a button's function, an effect, a
// default profile name), stored in whichever language was chosen then, is
// shown in the current language; any other name (one the user typed) as it
// is. What the files hold does not change.
WString ShownName(WStringView strStored, int nFirst, int nLast);
// The entry ranges of the names the program gives.
constexpr int FUNCTION_NAME_ENTRIES[] = {20, 84};
constexpr int PROFILE_NAME_ENTRIES[] = {85, 89};
constexpr int EFFECT_NAME_ENTRIES[] = {100, 119};
