#include "app/InstanceChannel.h"
#include "app/AppFolders.h"
#include "app/InstanceLock.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <poll.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InstanceRequestTest, ReadsTheRequestsTheProgramKnows) {
    struct Case {
        const char* pLine;
        InstanceRequest::Kind nKind;
        int nProfile;
    };
    const Case cases[] = {
        {"show", InstanceRequest::Show, -1},
        {"status", InstanceRequest::Status, -1},
        {"info", InstanceRequest::Info, -1},
        {"profile 0", InstanceRequest::Profile, 0},
        {"profile 4", InstanceRequest::Profile, 4},
        {"profile 17", InstanceRequest::Profile, 17},
        {"profile ", InstanceRequest::Unknown, -1},
        {"profile -1", InstanceRequest::Unknown, -1},
        {"profile 1x", InstanceRequest::Unknown, -1},
        {"profile 99999999999", InstanceRequest::Unknown, -1},
        {"profile", InstanceRequest::Unknown, -1},
        {"resync on", InstanceRequest::Resync, -1},
        {"resync off", InstanceRequest::Resync, -1},
        {"resync", InstanceRequest::Unknown, -1},
        {"resync maybe", InstanceRequest::Unknown, -1},
        {"shows", InstanceRequest::Unknown, -1},
        {"", InstanceRequest::Unknown, -1},
    };
    for (const Case& c : cases) {
        const InstanceRequest request = ParseInstanceRequest(c.pLine);
        EXPECT_EQ(request.nKind, c.nKind) << '"' << c.pLine << '"';
        if (c.nKind == InstanceRequest::Profile) {
            EXPECT_EQ(request.nProfile, c.nProfile) << c.pLine;
        }
        if (c.nKind == InstanceRequest::Resync) {
            EXPECT_EQ("resync " + request.strArgument, c.pLine);
        }
    }
}

// The "info" answer carries what tavrinctl prints; anything else is refused.
TEST(MouseInfoAnswerTest, ReadsBackWhatWasWrittenAndNothingElse) {
    for (const MouseInfoAnswer& info : {MouseInfoAnswer{0x95, 204, 1, true}, MouseInfoAnswer{0x60, 0, 0, false},
                                        MouseInfoAnswer{0xFF, 255, 2, true}})
        EXPECT_EQ(ParseMouseInfoAnswer(FormatMouseInfoAnswer(info)), info) << FormatMouseInfoAnswer(info);
    EXPECT_EQ(FormatMouseInfoAnswer({0x95, 80, 1, true}), "ok sensor_code=95 battery=80 charge=1 show=1");
    for (const char* pBad : {"ok", "error: the mouse has not answered", "ok sensor_code=95 battery=80 charge=1",
                             "ok sensor_code=95 battery=80 charge=3 show=1", "ok sensor_code=95 battery=300 charge=1 show=1",
                             "ok sensor_code=95 battery=80 charge=1 show=2", "ok sensor_code=95 battery=80 charge=1 show=1 x"})
        EXPECT_FALSE(ParseMouseInfoAnswer(pBad).has_value()) << pBad;
}

// The channel in a scratch runtime folder, with a listener of our own.
class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* pOld = std::getenv("XDG_RUNTIME_DIR");
        m_bHadRuntime = pOld != nullptr;
        if (m_bHadRuntime) m_strOldRuntime = pOld;
        ::setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
    }
    void TearDown() override {
        if (m_listener >= 0) ::close(m_listener);
        if (m_bHadRuntime)
            ::setenv("XDG_RUNTIME_DIR", m_strOldRuntime.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    void Listen() {
        const std::string strPath = InstanceChannelPath();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(strPath.size(), sizeof(address.sun_path));
        std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(m_listener, 0);
        ASSERT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(m_listener, 1), 0);
    }
    // Takes one connection, reads its request line, answers `strAnswer`.
    std::thread Answer(std::string strAnswer, std::string* pRequest) {
        return std::thread([this, strAnswer, pRequest] {
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd < 0) return;
            char c;
            while (::read(fd, &c, 1) == 1 && c != '\n') *pRequest += c;
            if (!strAnswer.empty()) [[maybe_unused]]
                auto n = ::write(fd, strAnswer.data(), strAnswer.size());
            ::close(fd);
        });
    }

    CTempFolder m_folder;
    int m_listener = -1;
    bool m_bHadRuntime = false;
    std::string m_strOldRuntime;
};

TEST_F(InstanceChannelTest, LivesInTheRuntimeFolder) {
    EXPECT_EQ(InstanceChannelPath().rfind(m_folder.Path(), 0), 0u);
}

TEST_F(InstanceChannelTest, NoProgramMeansNoAnswer) {
    EXPECT_FALSE(IsProgramRunning());
    EXPECT_FALSE(AskRunningProgram("show").has_value());
}

TEST_F(InstanceChannelTest, SendsOneLineAndReadsTheAnswerLine) {
    Listen();
    std::string strRequest;
    std::thread server = Answer("error: profile 3 is hidden\nmore", &strRequest);
    const auto answer = AskRunningProgram("profile 3");
    server.join();
    EXPECT_EQ(strRequest, "profile 3");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "error: profile 3 is hidden");
    EXPECT_EQ(AnswerReason(*answer), "profile 3 is hidden");
    EXPECT_EQ(AnswerReason("ok"), "ok");
}

TEST_F(InstanceChannelTest, AFolderTooDeepForASocketPathIsReachedThroughADescriptor) {
    std::string strDeep = m_folder.Path();
    while (strDeep.size() < 150) {
        strDeep += "a-rather-long-folder-name/";
        ASSERT_EQ(::mkdir(strDeep.c_str(), 0700), 0);
    }
    ::setenv("XDG_RUNTIME_DIR", strDeep.c_str(), 1);
    std::string strError;
    EXPECT_TRUE(PrepareInstanceChannelFolder(strError)) << strError;
    EXPECT_LT(InstanceChannelPath().size(), sizeof(sockaddr_un{}.sun_path));
    Listen();
    std::string strRequest;
    std::thread server = Answer("ok\n", &strRequest);
    const auto answer = AskRunningProgram("status");
    server.join();
    EXPECT_EQ(strRequest, "status");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "ok");
    struct stat info {};
    EXPECT_EQ(::stat((strDeep + "20210610 Mouse 33XX-" + std::to_string(::getuid())).c_str(), &info), 0)
        << "the socket lies in the deep folder itself";
}

TEST_F(InstanceChannelTest, ARequestWithAControlCharacterIsNotSent) {
    Listen();
    // A line feed inside an argument would be a second request to the program.
    for (const char* pRequest : {"auto add window|x|1\nprofile 2", "profile 2\r", "show\x7f", "profile\t2"}) {
        const auto answer = AskRunningProgram(pRequest, 200);
        ASSERT_TRUE(answer.has_value()) << pRequest;
        EXPECT_EQ(*answer, CONTROL_CHARACTER_ANSWER) << pRequest;
    }
    pollfd pfd{m_listener, POLLIN, 0};
    EXPECT_EQ(::poll(&pfd, 1, 0), 0); // nobody connected
    EXPECT_FALSE(HoldsControlCharacter("auto add window|Zoom — Meeting|2"));
}

TEST_F(InstanceChannelTest, AProgramThatHangsUpIsAnError) {
    Listen();
    std::string strRequest;
    std::thread server = Answer({}, &strRequest);
    const auto answer = AskRunningProgram("show");
    server.join();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->rfind("error:", 0), 0u) << *answer;
}

// Where the socket lies: a runtime folder only this user can enter, else
// run/ in the data folder under the home; never a folder others can write.
class ChannelFolderTest : public InstanceChannelTest {
protected:
    void SetUp() override {
        InstanceChannelTest::SetUp();
        const char* pOld = std::getenv("XDG_CONFIG_HOME");
        if (pOld != nullptr) m_strOldConfig = pOld;
        m_bHadConfig = pOld != nullptr;
        ::setenv("XDG_CONFIG_HOME", m_home.Path().c_str(), 1);
        ASSERT_EQ(::mkdir(DefaultDataFolder().c_str(), 0700), 0);
    }
    void TearDown() override {
        if (m_bHadConfig)
            ::setenv("XDG_CONFIG_HOME", m_strOldConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        InstanceChannelTest::TearDown();
    }
    std::string OwnFolder() const { return DefaultDataFolder() + "run/"; }
    mode_t ModeOf(const std::string& strPath) const {
        struct stat info {};
        return ::lstat(strPath.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    CTempFolder m_home;
    bool m_bHadConfig = false;
    std::string m_strOldConfig;
};

TEST_F(ChannelFolderTest, TakesOnlyAPrivateRuntimeFolder) {
    struct Case {
        const char* pName;
        mode_t nRuntimeMode; // 0: no XDG_RUNTIME_DIR at all
        bool bRuntimeUsed;
    };
    for (const Case& c : {Case{"private", 0700, true}, Case{"world_writable", 0777, false},
                          Case{"readable_by_group", 0750, false}, Case{"unset", 0, false}}) {
        if (c.nRuntimeMode == 0) {
            ::unsetenv("XDG_RUNTIME_DIR");
        } else {
            ::setenv("XDG_RUNTIME_DIR", m_folder.Path().c_str(), 1);
            ASSERT_EQ(::chmod(m_folder.Path().c_str(), c.nRuntimeMode), 0);
        }
        EXPECT_EQ(InstanceChannelFolder(), c.bRuntimeUsed ? m_folder.Path() : OwnFolder()) << c.pName;
        std::string strError;
        EXPECT_TRUE(PrepareInstanceChannelFolder(strError)) << c.pName << ": " << strError;
        if (!c.bRuntimeUsed) {
            EXPECT_EQ(ModeOf(OwnFolder()), 0700U) << c.pName;
        }
    }
    ::chmod(m_folder.Path().c_str(), 0700);
}

TEST_F(ChannelFolderTest, OwnFolderIsMadePrivateOrRefused) {
    ::unsetenv("XDG_RUNTIME_DIR");
    std::string strError;
    ASSERT_EQ(::mkdir(OwnFolder().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(OwnFolder().c_str(), 0777), 0);
    EXPECT_TRUE(PrepareInstanceChannelFolder(strError)) << strError;
    EXPECT_EQ(ModeOf(OwnFolder()), 0700U);
    // A link in its place (to a folder anyone can write) is not followed.
    ASSERT_EQ(::rmdir(OwnFolder().c_str()), 0);
    ASSERT_EQ(::symlink("/tmp", DefaultDataFolder().append("run").c_str()), 0);
    EXPECT_FALSE(PrepareInstanceChannelFolder(strError));
    EXPECT_NE(strError.find("not a folder of this user"), std::string::npos) << strError;
}

// A listener or a client of another user is never taken for the program or
// one of its clients. Only root can be another user for a moment.
TEST_F(InstanceChannelTest, ProcessesOfAnotherUserAreNotHeard) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t Nobody = 65534;
    // Another user's listener at the socket's path (bound here, listening as
    // that user): it would answer "ok" to anything.
    const std::string strPath = InstanceChannelPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const pid_t server = ::fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        if (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0 ||
            ::listen(listener, 4) != 0)
            ::_exit(1);
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) ::_exit(0);
            [[maybe_unused]] const auto n = ::write(fd, "ok\n", 3);
            ::close(fd);
        }
    }
    ::close(listener);
    // The child listens once it has become the other user.
    for (int nTry = 0; nTry < 200 && ::access(strPath.c_str(), F_OK) == 0; ++nTry) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bUp = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        if (bUp) break;
        ::usleep(10000);
    }
    EXPECT_FALSE(IsProgramRunning());
    EXPECT_FALSE(AskRunningProgram("profile 1").has_value());
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);

    // And the other way: clients as the program sees them, in a folder
    // that anyone may enter (the check holds wherever the socket lies).
    CTempFolder open;
    ASSERT_EQ(::chmod(open.Path().c_str(), 0777), 0);
    const std::string strOpen = open.Path() + "channel";
    std::memcpy(address.sun_path, strOpen.c_str(), strOpen.size() + 1);
    const int ours = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(ours, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::chmod(strOpen.c_str(), 0777), 0);
    ASSERT_EQ(::listen(ours, 4), 0);
    const pid_t client = ::fork();
    ASSERT_GE(client, 0);
    if (client == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::setresgid(Nobody, Nobody, Nobody) != 0 || ::setresuid(Nobody, Nobody, Nobody) != 0) ::_exit(1);
        const bool bConnected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        char c;
        [[maybe_unused]] const auto n = ::read(fd, &c, 1); // until the program hangs up
        ::_exit(bConnected ? 0 : 2);
    }
    const int stranger = ::accept(ours, nullptr, nullptr);
    ASSERT_GE(stranger, 0);
    EXPECT_FALSE(IsPeerThisUser(stranger));
    ::close(stranger);
    int nStatus = 0;
    ::waitpid(client, &nStatus, 0);
    EXPECT_EQ(WEXITSTATUS(nStatus), 0);
    const int self = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(self, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const int mine = ::accept(ours, nullptr, nullptr);
    EXPECT_TRUE(IsPeerThisUser(mine));
    for (const int fd : {self, mine, ours}) ::close(fd);
}

class InstanceLockTest : public CoreTest {};

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheLockGoesWithItsProcess) {
    const std::string strFolder = DataFolder();
    EXPECT_FALSE(IsFolderHeldByProgram(strFolder)); // no program has run here
    {
        CInstanceLock first;
        ASSERT_EQ(first.Acquire(strFolder), InstanceLockResult::Acquired);
        EXPECT_TRUE(IsFolderHeldByProgram(strFolder));
        CInstanceLock second; // a second start
        EXPECT_EQ(second.Acquire(strFolder), InstanceLockResult::HeldByAnother);
    }
    EXPECT_FALSE(IsFolderHeldByProgram(strFolder)); // released with the holder

    // A holder killed outright leaves nothing behind that stops the next one.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        CInstanceLock held;
        const char c = held.Acquire(strFolder) == InstanceLockResult::Acquired ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(pipeFds[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_TRUE(IsFolderHeldByProgram(strFolder));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_FALSE(IsFolderHeldByProgram(strFolder));
    CInstanceLock next;
    EXPECT_EQ(next.Acquire(strFolder), InstanceLockResult::Acquired);
}

TEST_F(InstanceLockTest, ASecondWriterWaitsBoundedAndSaysSo) {
    CWriteLock first;
    ASSERT_TRUE(first.Acquire(DataFolder(), 0, {}));
    CWriteLock second;
    int nTold = 0;
    EXPECT_FALSE(second.Acquire(DataFolder(), 100, [&nTold] { ++nTold; }));
    EXPECT_EQ(nTold, 1);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages.back().find("another writer"), std::string::npos);
    first.Release();
    EXPECT_TRUE(second.Acquire(DataFolder(), 100, [&nTold] { ++nTold; }));
    EXPECT_EQ(nTold, 1);
}

} // namespace
