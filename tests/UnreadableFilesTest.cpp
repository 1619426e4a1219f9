// A data file that is there but cannot be read is never taken for a missing
// one: the program works on defaults in its place and writes nothing over it.
#include "app/AppFolders.h"
#include "app/OwnSettings.h"
#include "app/Settings.h"
#include "app/TextFile.h"
#include "app/UnreadableFiles.h"
#include "macros/MacroImportExport.h"
#include "macros/MacroLibrary.h"
#include "model/Profile.h"
#include "model/ProfileCommands.h"
#include "model/ProfileFile.h"
#include "tests/TestSupport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How a file is made unreadable. Root reads files of any mode, so under
// root the permission cases run in a child process as an unprivileged
// user; a folder in the file's place fails for anyone.
enum class Block { Folder, NoPermission };

struct UnreadableCase {
    const char* pName;
    std::string (*path)(); // the data file made unreadable
    Block nBlock;
    friend void PrintTo(const UnreadableCase& c, std::ostream* pOut) { *pOut << c.pName; }
};

std::string SettingsPath() {
    return SettingsFilePath();
}
std::string SlotTwo() {
    return g_AppFolders.strConfigFolder + "default2.psf";
}
std::string LibraryPath() {
    return MacroLibraryPath();
}

class UnreadableFilesTest : public CoreTest, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        LoadEnglishTexts();
        // A user's data: named profiles, a macro, own settings with a change.
        LoadSettingsAndProfiles();
        for (int p = 0; p < 5; ++p) ProfileTable[static_cast<size_t>(p)].Settings[0].strValue = u"Mine " + FormatDecimal(p);
        SetCurrentProfile(3);
        ASSERT_TRUE(SaveSettingsAndProfiles());
        MacroLocation root;
        ASSERT_EQ(g_MacroLibrary.CreateItem(u"Fire", root, false), MacroCreateResult::Created);
        ASSERT_TRUE(g_MacroLibrary.SaveLibrary(MacroLibraryPath(), {}));
        OwnSettings own;
        own.battery.nLowPercent = 30;
        ASSERT_TRUE(SaveOwnSettings(OwnSettingsPath(), own));
        for (const std::string& strPath : AllFiles()) m_before[strPath] = ReadFileBytes(strPath);
        ClearProfileTable();
        ClearSettings();
        g_MacroLibrary.ClearLibrary();
    }
    void TearDown() override {
        if (GetParam().nBlock == Block::NoPermission) ::chmod(GetParam().path().c_str(), 0600);
        CoreTest::TearDown();
    }
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> files{SettingsFilePath(), MacroLibraryPath(), OwnSettingsPath()};
        for (int p = 0; p < 5; ++p) files.push_back(GetProfileSlotPath(p));
        return files;
    }
    // Makes the file unreadable.
    bool MakeUnreadable(const std::string& strPath) {
        if (GetParam().nBlock == Block::NoPermission) return ::chmod(strPath.c_str(), 0) == 0;
        std::filesystem::remove(strPath);
        return std::filesystem::create_directory(strPath);
    }
    // Runs `body` as this user, or under root for a permission case, in a
    // child process as an unprivileged user who owns the data folder.
    template <typename Body> void AsUserWhoCanBeRefused(Body body) {
        if (GetParam().nBlock != Block::NoPermission || ::geteuid() != 0) {
            body();
            return;
        }
        constexpr uid_t Nobody = 65534;
        ASSERT_EQ(::chown(DataFolder().c_str(), Nobody, Nobody), 0);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            ASSERT_EQ(::lchown(entry.path().c_str(), Nobody, Nobody), 0);
        std::fflush(stdout);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0) ::_exit(2);
            body(); // its failures are printed by the child
            std::fflush(stdout);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int nStatus = 0;
        ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
            << "the checks as an unprivileged user failed (their messages are above)";
    }
    // What is at the path now: its bytes, or "<folder>"; for a file without
    // permission, read after giving the permission back.
    std::string Contents(const std::string& strPath) const {
        if (std::filesystem::is_directory(strPath)) return "<folder>";
        if (GetParam().nBlock == Block::NoPermission) ::chmod(strPath.c_str(), 0600);
        std::string strBytes = ReadFileBytes(strPath);
        if (GetParam().nBlock == Block::NoPermission && strPath == GetParam().path()) ::chmod(strPath.c_str(), 0);
        return strBytes;
    }
    // Loads everything as the program does at start.
    void LoadAll() {
        g_MacroLibrary.LoadLibrary(MacroLibraryPath());
        LoadSettingsAndProfiles();
        m_own = LoadOwnSettings(OwnSettingsPath());
    }

    void CheckNotedAndNeverWrittenOver();
    void CheckDefaultsStandIn();

    std::map<std::string, std::string> m_before;
    OwnSettings m_own;
};

TEST_P(UnreadableFilesTest, IsNotedAndNeverWrittenOver) {
    AsUserWhoCanBeRefused([this] { CheckNotedAndNeverWrittenOver(); });
}

void UnreadableFilesTest::CheckNotedAndNeverWrittenOver() {
    const std::string strBlocked = GetParam().path();
    ASSERT_TRUE(MakeUnreadable(strBlocked));
    const std::string strExpected = GetParam().nBlock == Block::Folder ? "<folder>" : m_before[strBlocked];

    LoadAll();
    const auto unreadable = UnreadableFiles();
    ASSERT_EQ(unreadable.size(), 1U);
    EXPECT_EQ(unreadable[0].strPath, strBlocked);
    EXPECT_EQ(unreadable[0].strReason,
              std::strerror(GetParam().nBlock == Block::Folder ? EISDIR : EACCES));

    // Every save the program or tavrinctl makes, and a new sensor's defaults.
    ProfileTable[1].Settings[0].strValue = u"Changed";
    SaveSettingsAndProfiles();
    AdoptSensor(0x3360);
    g_MacroLibrary.SaveLibrary(MacroLibraryPath(), {});
    SaveOwnSettings(OwnSettingsPath(), m_own);

    EXPECT_EQ(Contents(strBlocked), strExpected);
    EXPECT_FALSE(FileExists(strBlocked + ".bak"));
    // The readable files are saved as ever: the library and own settings
    // as they were. While the settings cannot be read, the new sensor's
    // defaults wait, so the slots other than the changed one stay as well.
    for (const std::string& strPath : {MacroLibraryPath(), OwnSettingsPath()}) {
        if (strPath != strBlocked) {
            EXPECT_EQ(Contents(strPath), m_before[strPath]) << strPath;
        }
    }
    if (strBlocked == SettingsFilePath()) {
        for (const int p : {0, 2, 3, 4})
            EXPECT_EQ(Contents(GetProfileSlotPath(p)), m_before[GetProfileSlotPath(p)]) << p;
    } else {
        EXPECT_EQ(GetSettingsPair(1, 1), u"0x3360");
    }
    EXPECT_EQ(ProfileTable[1].Settings[0].strValue, u"Changed");
}

// What the program shows in place of each file: the defaults, and only there.
TEST_P(UnreadableFilesTest, DefaultsStandInForTheFileOnly) {
    AsUserWhoCanBeRefused([this] { CheckDefaultsStandIn(); });
}

void UnreadableFilesTest::CheckDefaultsStandIn() {
    const std::string strBlocked = GetParam().path();
    ASSERT_TRUE(MakeUnreadable(strBlocked));
    LoadAll();
    EXPECT_EQ(ProfileTable[2].Settings[0].strValue, strBlocked == SlotTwo() ? u"Profile 3" : u"Mine 2");
    EXPECT_EQ(ProfileTable[4].Settings[0].strValue, u"Mine 4");
    EXPECT_EQ(GetCurrentProfile(), strBlocked == SettingsPath() ? 0 : 3);
    EXPECT_EQ(g_MacroLibrary.CountVisibleRows(), strBlocked == LibraryPath() ? 0 : 1);
    EXPECT_EQ(m_own.battery.nLowPercent, strBlocked == OwnSettingsPath() ? OwnSettings{}.battery.nLowPercent : 30);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFilesTest,
    ::testing::Values(UnreadableCase{"settings_folder", SettingsPath, Block::Folder},
                      UnreadableCase{"settings_mode_000", SettingsPath, Block::NoPermission},
                      UnreadableCase{"slot_folder", SlotTwo, Block::Folder},
                      UnreadableCase{"slot_mode_000", SlotTwo, Block::NoPermission},
                      UnreadableCase{"library_folder", LibraryPath, Block::Folder},
                      UnreadableCase{"library_mode_000", LibraryPath, Block::NoPermission},
                      UnreadableCase{"own_settings_folder", OwnSettingsPath, Block::Folder}),
    [](const auto& testInfo) { return std::string(testInfo.param.pName); });

class ImportUnreadableTest : public CoreTest {};

// An import file that cannot be read says why, and nothing is imported.
TEST_F(ImportUnreadableTest, ImportOfAFolderSaysWhy) {
    const std::string strPath = DataFolder() + "set.mbf";
    ASSERT_TRUE(std::filesystem::create_directory(strPath));
    std::string strReason;
    EXPECT_EQ(ImportMacro(g_MacroSelection, strPath, &strReason), MacroTransferResult::FileMissing);
    EXPECT_EQ(strReason, std::strerror(EISDIR));
    EXPECT_EQ(g_MacroLibrary.CountVisibleRows(), 0);
}

} // namespace
