#include "app/AppFolders.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets (or, with nullptr, removes) an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* pName, const char* pValue) : m_strName(pName) {
        const char* pOld = std::getenv(pName);
        m_bHad = pOld != nullptr;
        if (m_bHad) m_strOld = pOld;
        if (pValue != nullptr)
            ::setenv(pName, pValue, 1);
        else
            ::unsetenv(pName);
    }
    ~ScopedEnv() {
        if (m_bHad)
            ::setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_strName;
    std::string m_strOld;
    bool m_bHad = false;
};

std::string PasswdHome() {
    const passwd* pEntry = ::getpwuid(::getuid());
    return pEntry != nullptr && pEntry->pw_dir != nullptr ? pEntry->pw_dir : "";
}

TEST(AppFoldersTest, WithoutHomeOrConfigTheHomeOfThePasswordDatabaseNeverTmp) {
    const std::string strPasswd = PasswdHome();
    struct stat info {};
    if (strPasswd.empty() || ::stat(strPasswd.c_str(), &info) != 0) GTEST_SKIP() << "this user has no home";
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    for (const char* pHome : {static_cast<const char*>(nullptr), "", "relative/home", "/no/such/home/here"}) {
        const ScopedEnv home("HOME", pHome);
        EXPECT_EQ(ConfigHome(), strPasswd + (strPasswd.back() == '/' ? "" : "/") + ".config/")
            << (pHome != nullptr ? pHome : "(unset)");
        EXPECT_EQ(DefaultDataFolder().rfind("/tmp", 0), std::string::npos);
    }
}

TEST(AppFoldersTest, TheOwnFoldersAreMadePrivateAndAnotherUsersFolderIsRefused) {
    CTempFolder root;
    const std::string strData = root.Path() + "data";
    ASSERT_EQ(::mkdir(strData.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(strData.c_str(), 0777), 0);
    ASSERT_TRUE(InitAppFolders(strData));
    struct stat info {};
    ASSERT_EQ(::stat(strData.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((strData + "/config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    const std::string strOther = root.Path() + "planted";
    ASSERT_EQ(::mkdir(strOther.c_str(), 0777), 0);
    ASSERT_EQ(::chown(strOther.c_str(), 65534, 65534), 0); // nobody's, as if planted in a shared folder
    EXPECT_FALSE(InitAppFolders(strOther));
    EXPECT_NE(::stat((strOther + "/config").c_str(), &info), 0); // nothing was put in it
}

} // namespace
