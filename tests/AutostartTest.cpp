#include "app/Autostart.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_paths.strConfigHome = m_root.Path() + "config/";
        m_paths.vecSystemUnitFolders = {m_root.Path() + "usr/lib/systemd/user/"};
    }
    CTempFolder m_root;
    AutostartPaths m_paths;
    std::string m_strError;
};

TEST_F(AutostartTest, IsOffUntilTurnedOn) {
    const AutostartState state = ReadAutostart(m_paths);
    EXPECT_FALSE(state.bOn);
    EXPECT_TRUE(state.strUnit.empty());
}

TEST_F(AutostartTest, OnWritesTheLoginEntryAndAUnitWhenNoneIsInstalled) {
    ASSERT_TRUE(SetAutostart(m_paths, true, "/opt/t/bin/tavrin", m_strError)) << m_strError;
    const AutostartState state = ReadAutostart(m_paths);
    EXPECT_TRUE(state.bOn);
    EXPECT_EQ(state.strUnit, m_paths.UserUnit());
    EXPECT_TRUE(state.bOurUnit);
    const std::string strEntry = ReadFileBytes(m_paths.LoginEntry());
    EXPECT_NE(strEntry.find("\nExec=/opt/t/bin/tavrin\n"), std::string::npos) << strEntry;
    const std::string strUnit = ReadFileBytes(m_paths.UserUnit());
    EXPECT_NE(strUnit.find("\nExecStart=/opt/t/bin/tavrin\n"), std::string::npos) << strUnit;
    EXPECT_NE(strUnit.find("\nConditionPathExists=%E/autostart/tavrin.desktop\n"), std::string::npos)
        << "the unit must not start the program while the switch is off";

    ASSERT_TRUE(SetAutostart(m_paths, false, {}, m_strError)) << m_strError;
    EXPECT_FALSE(fs::exists(m_paths.LoginEntry()));
    EXPECT_FALSE(fs::exists(m_paths.UserUnit()));
    EXPECT_FALSE(ReadAutostart(m_paths).bOn);
}

// A program under a path with a space (or another special character) runs
// that very file, by the rules of each file.
TEST(AutostartQuoting, ThePathIsOneArgumentByEachFilesRules) {
    const struct {
        const char* pPath;
        const char* pDesktop;
        const char* pSystemd;
    } cases[] = {
        {"/usr/bin/tavrin", "/usr/bin/tavrin", "/usr/bin/tavrin"},
        {"/opt/My Apps/tavrin", "\"/opt/My Apps/tavrin\"", "\"/opt/My Apps/tavrin\""},
        {"/opt/a\"b/tavrin", "\"/opt/a\\\\\"b/tavrin\"", "\"/opt/a\\\"b/tavrin\""},
        {"/opt/$HOME/tavrin", "\"/opt/\\\\$HOME/tavrin\"", "\"/opt/$$HOME/tavrin\""},
        {"/opt/100%/tavrin", "/opt/100%%/tavrin", "\"/opt/100%%/tavrin\""},
        {"/opt/back\\slash/tavrin", "\"/opt/back\\\\\\\\slash/tavrin\"", "\"/opt/back\\\\slash/tavrin\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopExecArgument(c.pPath), c.pDesktop) << c.pPath;
        EXPECT_EQ(SystemdExecArgument(c.pPath), c.pSystemd) << c.pPath;
    }
}

TEST_F(AutostartTest, APathWithASpaceIsQuotedInBothFiles) {
    ASSERT_TRUE(SetAutostart(m_paths, true, "/opt/My Apps/tavrin", m_strError)) << m_strError;
    EXPECT_NE(ReadFileBytes(m_paths.LoginEntry()).find("\nExec=\"/opt/My Apps/tavrin\"\n"), std::string::npos);
    EXPECT_NE(ReadFileBytes(m_paths.UserUnit()).find("\nExecStart=\"/opt/My Apps/tavrin\"\n"), std::string::npos);
}

TEST_F(AutostartTest, AnInstalledUnitIsUsedAndNotCopied) {
    fs::create_directories(m_paths.vecSystemUnitFolders[0]);
    WriteFileBytes(m_paths.vecSystemUnitFolders[0] + "tavrin.service", AutostartUnitText("/usr/bin/tavrin"));
    ASSERT_TRUE(SetAutostart(m_paths, true, "/usr/bin/tavrin", m_strError)) << m_strError;
    const AutostartState state = ReadAutostart(m_paths);
    EXPECT_EQ(state.strUnit, m_paths.vecSystemUnitFolders[0] + "tavrin.service");
    EXPECT_FALSE(state.bOurUnit);
    EXPECT_FALSE(fs::exists(m_paths.UserUnit()));
}

TEST_F(AutostartTest, OffLeavesAUnitTheUserWroteThemselves) {
    fs::create_directories(fs::path(m_paths.UserUnit()).parent_path());
    WriteFileBytes(m_paths.UserUnit(), "[Unit]\nDescription=my own\n");
    ASSERT_TRUE(SetAutostart(m_paths, true, "/usr/bin/tavrin", m_strError));
    EXPECT_EQ(ReadFileBytes(m_paths.UserUnit()), "[Unit]\nDescription=my own\n") << "not replaced";
    ASSERT_TRUE(SetAutostart(m_paths, false, {}, m_strError));
    EXPECT_TRUE(fs::exists(m_paths.UserUnit())) << "not removed";
    EXPECT_FALSE(fs::exists(m_paths.LoginEntry()));
}

TEST_F(AutostartTest, AFolderThatCannotBeWrittenIsReported) {
    WriteFileBytes(m_root.Path() + "config", "a file where the folder should be");
    EXPECT_FALSE(SetAutostart(m_paths, true, "/usr/bin/tavrin", m_strError));
    EXPECT_NE(m_strError.find("autostart/tavrin.desktop"), std::string::npos) << m_strError;
}

} // namespace
