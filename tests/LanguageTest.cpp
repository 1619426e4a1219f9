#include "app/Language.h"
#include "app/AppFolders.h"
#include "app/Log.h"
#include "app/TextFile.h"
#include "tests/TestSupport.h"

#include <filesystem>
#include <set>

namespace {

class LanguageTest : public CoreTest {
protected:
    void WriteLanguageFiles() {
        WriteFileBytes(ConfigFolder() + "Lan.txt", Utf16File("[Setting]\n0=中文\n20=左键\n490=宋体;15;134\n"));
        WriteFileBytes(ConfigFolder() + "Lan_EN.txt",
                       Utf16File("[Setting]\n0=English\n20=Left Click\n490=Tahoma;16;1\n"));
    }
};

struct SelectionCase {
    const char* pName;
    const char* pSelection; // nullptr: no LanSetting.ini
    const char* pExpectedFile;
    friend void PrintTo(const SelectionCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

class LanguageSelectionTest : public LanguageTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(LanguageSelectionTest, ChoosesTheFileByTheCode) {
    if (GetParam().pSelection != nullptr)
        WriteFileBytes(ConfigFolder() + "LanSetting.ini", Utf16File(GetParam().pSelection));
    EXPECT_EQ(SelectLanguageFile(ConfigFolder()), GetParam().pExpectedFile);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageSelectionTest,
    ::testing::Values(SelectionCase{"english", "[ChangeLanguage]\nLanguage=EN\n", "Lan_EN.txt"},
                      SelectionCase{"lower_case", "[ChangeLanguage]\nLanguage=en\n", "Lan.txt"},
                      SelectionCase{"chinese", "[ChangeLanguage]\nLanguage=CN\n", "Lan.txt"},
                      SelectionCase{"missing_file", nullptr, "Lan.txt"},
                      SelectionCase{"no_second_line", "[ChangeLanguage]\n", "Lan.txt"},
                      // Without "=" the whole second line is the code.
                      SelectionCase{"bare_code", "[ChangeLanguage]\nEN\n", "Lan_EN.txt"},
                      // "=" as the last character: the whole line, which is not "EN".
                      SelectionCase{"empty_value", "[ChangeLanguage]\nEN=\n", "Lan.txt"},
                      // Another first line is itself the code.
                      SelectionCase{"first_line_is_code", "EN\n", "Lan_EN.txt"},
                      SelectionCase{"crlf", "[ChangeLanguage]\r\nLanguage=EN\r\n", "Lan.txt"}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

TEST_F(LanguageTest, ReadsTextsUntilTheFirstMalformedLine) {
    WriteFileBytes(ConfigFolder() + "Lan.txt", Utf16File("[Setting]\n0=中文\n=no index\n20=never read\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    EXPECT_EQ(LanguageText[0], u"中文");
    EXPECT_EQ(LanguageText[20], u"");
}

TEST_F(LanguageTest, EntriesMissingFromTheUsersCopyComeFromThePackagedFile) {
    // A copy made by an older version lacks the newer entries; the user's
    // own texts still win.
    const std::string strPackaged = ConfigFolder() + "packaged/";
    std::filesystem::create_directories(strPackaged);
    WriteFileBytes(strPackaged + "Lan_EN.txt", Utf16File("[Setting]\n0=English\n20=Left Click\n331=Close\n"));
    WriteFileBytes(ConfigFolder() + "Lan_EN.txt", Utf16File("[Setting]\n0=English\n20=Main Button\n"));
    WriteFileBytes(ConfigFolder() + "LanSetting.ini", Utf16File("[ChangeLanguage]\nLanguage=EN\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F, strPackaged));
    EXPECT_EQ(LanguageText[20], u"Main Button");
    EXPECT_EQ(LanguageText[331], u"Close");
}

TEST_F(LanguageTest, LaterLineWinsAndTextsMayHoldEqualsSigns) {
    WriteFileBytes(ConfigFolder() + "Lan.txt", Utf16File("[Setting]\n20=first\n20=a=b\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    EXPECT_EQ(LanguageText[20], u"a=b");
}

TEST_F(LanguageTest, IndicesOutsideTheTableAreSkipped) {
    WriteFileBytes(ConfigFolder() + "Lan.txt", Utf16File("[Setting]\n500=x\n-1=y\n499=last\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    EXPECT_EQ(LanguageText[499], u"last");
    EXPECT_EQ(LanguageText[0], u"");
}

TEST_F(LanguageTest, FontFollowsTheLanguageAndTheScale) {
    WriteLanguageFiles();
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.5F));
    EXPECT_EQ(g_strFontFace, u"宋体");
    EXPECT_EQ(g_nFontHeight, 22); // Chinese reads as large as the English 16 at 15
    EXPECT_EQ(g_nFontCharSet, 134);

    WriteFileBytes(ConfigFolder() + "LanSetting.ini", Utf16File("[ChangeLanguage]\nLanguage=EN\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.5F));
    EXPECT_EQ(g_strFontFace, u"Tahoma");
    EXPECT_EQ(g_nFontHeight, 24);
    EXPECT_EQ(g_nFontCharSet, 1);
}

// Names the program gave are shown in the current language whichever
// language stored them; names the user typed stay as typed.
TEST_F(LanguageTest, ProgramGivenNamesFollowTheLanguage) {
    ASSERT_TRUE(InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", ConfigFolder(), "CN"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    const WString strChineseLeft = GetLanguageText(20);
    const WString strChineseProfile = GetLanguageText(86);
    WriteFileBytes(ConfigFolder() + "LanSetting.ini", Utf16File("[ChangeLanguage]\nLanguage=EN\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    const struct {
        WString strStored;
        const int* pRange;
        WString strShown;
    } cases[] = {
        {strChineseLeft, FUNCTION_NAME_ENTRIES, u"Left Click"},
        {u"Left Click", FUNCTION_NAME_ENTRIES, u"Left Click"},
        {strChineseProfile, PROFILE_NAME_ENTRIES, u"Profile 2"},
        {u"Games", PROFILE_NAME_ENTRIES, u"Games"},
        {strChineseLeft, PROFILE_NAME_ENTRIES, strChineseLeft}, // not a name of that kind
        {u"", EFFECT_NAME_ENTRIES, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownName(c.strStored, c.pRange[0], c.pRange[1]), c.strShown) << ToUtf8(c.strStored);
    EXPECT_NE(strChineseLeft, u"Left Click");
}

TEST_F(LanguageTest, WithoutALanguageFileTheBuiltInEnglishTextsAreUsedAndTheFileIsNamed) {
    std::vector<std::string> warnings;
    const LogSink previous = SetLogSink([&warnings](LogLevel nLevel, const std::string& strMessage) {
        if (nLevel == LogLevel::Warning) warnings.push_back(strMessage);
    });
    // Missing, then malformed: never blank labels.
    for (const bool bMalformed : {false, true}) {
        ResetLanguage();
        warnings.clear();
        if (bMalformed) WriteFileBytes(ConfigFolder() + "Lan.txt", Utf16File("[Settings]\n0=x\n"));
        EXPECT_FALSE(LoadLanguage(ConfigFolder(), 2.0F));
        EXPECT_EQ(LanguageText[0], u"English") << bMalformed;
        EXPECT_EQ(GetLanguageText(150), u"Attention") << bMalformed;
        EXPECT_EQ(g_strFontFace, u"Tahoma");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(ConfigFolder() + "Lan.txt"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("built into the program"), std::string::npos) << warnings[0];
    }
    SetLogSink(previous);
}

TEST_F(LanguageTest, FirstStartCopiesFilesAndChoosesEnglishUnlessChinese) {
    const std::string strSource = TAVRIN_SOURCE_DIR "/data/config/";
    ASSERT_TRUE(InstallLanguageFiles(strSource, ConfigFolder(), "EN"));
    EXPECT_EQ(ReadFileBytes(ConfigFolder() + "Lan.txt"), ReadFileBytes(strSource + "Lan.txt"));
    EXPECT_EQ(ReadFileBytes(ConfigFolder() + "Lan_EN.txt"), ReadFileBytes(strSource + "Lan_EN.txt"));
    EXPECT_EQ(FileText(ConfigFolder() + "LanSetting.ini"), "[ChangeLanguage]\nLanguage=EN\n");

    CTempFolder other;
    ASSERT_TRUE(InstallLanguageFiles(strSource, other.Path(), "CN"));
    EXPECT_EQ(FileText(other.Path() + "LanSetting.ini"), "[ChangeLanguage]\nLanguage=CN\n");
}

TEST_F(LanguageTest, FirstStartNeverOverwritesTheUsersFiles) {
    WriteFileBytes(ConfigFolder() + "Lan_EN.txt", "mine");
    WriteFileBytes(ConfigFolder() + "LanSetting.ini", "choice");
    ASSERT_TRUE(InstallLanguageFiles(TAVRIN_SOURCE_DIR "/data/config/", ConfigFolder(), "CN"));
    EXPECT_EQ(ReadFileBytes(ConfigFolder() + "Lan_EN.txt"), "mine");
    EXPECT_EQ(ReadFileBytes(ConfigFolder() + "LanSetting.ini"), "choice");
    EXPECT_TRUE(FileExists(ConfigFolder() + "Lan.txt"));
}

// A third language is a file beside the two: found, chosen by the locale on
// a first start, its texts and its font used, and the names it gave shown
// in another language later.
TEST_F(LanguageTest, ALanguageFileBesideTheTwoIsALanguage) {
    CTempFolder packaged;
    for (const char* pName : {"Lan.txt", "Lan_EN.txt"})
        WriteFileBytes(packaged.Path() + pName, ReadFileBytes(std::string(TAVRIN_SOURCE_DIR "/data/config/") + pName));
    WriteFileBytes(packaged.Path() + "Lan_DE.txt",
                   Utf16File("[Setting]\n0=Deutsch\n20=Linksklick\n490=DejaVu Sans;17;0\n"));
    EXPECT_EQ(LanguageFilesIn(packaged.Path()), (std::vector<std::string>{"Lan.txt", "Lan_DE.txt", "Lan_EN.txt"}));

    const struct {
        const char* pLocale;
        const char* pCode;
    } locales[] = {{"de_DE.UTF-8", "DE"}, {"zh_TW.UTF-8", "CN"}, {"fr_FR.UTF-8", "EN"}, {"C", "EN"}, {"", "EN"}};
    const char* pOld = std::getenv("LC_ALL");
    const std::string strOld = pOld != nullptr ? pOld : "";
    for (const auto& c : locales) {
        ::setenv("LC_ALL", c.pLocale, 1);
        if (c.pLocale[0] == '\0') ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.pLocale, 1);
        EXPECT_EQ(LocaleLanguageCode(packaged.Path()), c.pCode) << c.pLocale;
    }
    if (pOld != nullptr)
        ::setenv("LC_ALL", strOld.c_str(), 1);
    else
        ::unsetenv("LC_ALL");

    ASSERT_TRUE(InstallLanguageFiles(packaged.Path(), ConfigFolder(), "DE"));
    EXPECT_TRUE(FileExists(ConfigFolder() + "Lan_DE.txt"));
    EXPECT_EQ(SelectLanguageFile(ConfigFolder()), "Lan_DE.txt");
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F, packaged.Path()));
    EXPECT_EQ(LanguageText[20], u"Linksklick");
    EXPECT_EQ(g_strFontFace, u"DejaVu Sans");
    EXPECT_EQ(g_nFontHeight, 17);
    EXPECT_EQ(g_nFontCharSet, 0);

    WriteFileBytes(ConfigFolder() + "LanSetting.ini", Utf16File("[ChangeLanguage]\nLanguage=EN\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F, packaged.Path()));
    EXPECT_EQ(ShownName(u"Linksklick", FUNCTION_NAME_ENTRIES[0], FUNCTION_NAME_ENTRIES[1]), u"Left Click");
    // A code without its file is Chinese, as before there were more languages.
    WriteFileBytes(ConfigFolder() + "LanSetting.ini", Utf16File("[ChangeLanguage]\nLanguage=FR\n"));
    EXPECT_EQ(SelectLanguageFile(ConfigFolder()), "Lan.txt");
    // A file without a font entry gets Tahoma.
    WriteFileBytes(ConfigFolder() + "Lan_DE.txt", Utf16File("[Setting]\n0=Deutsch\n"));
    WriteFileBytes(ConfigFolder() + "LanSetting.ini", Utf16File("[ChangeLanguage]\nLanguage=DE\n"));
    ASSERT_TRUE(LoadLanguage(ConfigFolder(), 1.0F));
    EXPECT_EQ(g_strFontFace, u"Tahoma");
    EXPECT_EQ(g_nFontHeight, 16);
}

// The entries the program shows; every one must have a text in both files.
std::set<int> UsedEntries() {
    std::set<int> used;
    const std::pair<int, int> ranges[] = {
        {0, 34},    {36, 36},   {40, 42},   {45, 54},   {60, 68},   {75, 80},   {85, 93},
        {100, 103}, {105, 106}, {108, 111}, {120, 123}, {130, 135}, {140, 140}, {142, 143},
        {145, 147}, {150, 156}, {170, 176}, {180, 180}, {190, 206}, {220, 221}, {232, 239},
        {241, 243}, {245, 257}, {260, 268}, {270, 274}, {300, 300}, {302, 303}, {310, 321}, {330, 381}, {490, 490}};
    for (const auto& [nFirst, nLast] : ranges)
        for (int n = nFirst; n <= nLast; ++n) used.insert(n);
    return used;
}

std::set<int> EntriesOf(const std::string& strFile, int& nLines) {
    CTextFileReader reader;
    EXPECT_TRUE(reader.Open(strFile));
    ResetLanguage();
    EXPECT_TRUE(ReadLanguageTexts(reader));
    std::set<int> entries;
    for (int n = 0; n < LANGUAGE_TEXT_COUNT; ++n)
        if (!LanguageText[static_cast<size_t>(n)].empty()) entries.insert(n);
    // Every line of the file was read: none ended the reading early.
    CTextFileReader again;
    again.Open(strFile);
    WStringView strLine;
    nLines = -1;
    while (again.ReadLine(strLine)) ++nLines;
    return entries;
}

TEST(ShippedLanguageFiles, GiveEveryUsedEntryInBothLanguages) {
    int nEnglishLines = 0;
    int nChineseLines = 0;
    const auto english = EntriesOf(TAVRIN_SOURCE_DIR "/data/config/Lan_EN.txt", nEnglishLines);
    EXPECT_EQ(LanguageText[0], u"English");
    const auto chinese = EntriesOf(TAVRIN_SOURCE_DIR "/data/config/Lan.txt", nChineseLines);
    EXPECT_EQ(LanguageText[0], u"中文");
    EXPECT_EQ(english, chinese);
    EXPECT_EQ(static_cast<int>(english.size()), nEnglishLines);
    EXPECT_EQ(static_cast<int>(chinese.size()), nChineseLines);
    for (int n : UsedEntries()) {
        EXPECT_TRUE(english.count(n)) << "English entry " << n << " is missing";
        EXPECT_TRUE(chinese.count(n)) << "Chinese entry " << n << " is missing";
    }
    ResetLanguage();
}

} // namespace
