#include "app/InstanceChannel.h"
#include "app/InstanceLock.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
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
        {"profile 0", InstanceRequest::Profile, 0},
        {"profile 4", InstanceRequest::Profile, 4},
        {"profile 17", InstanceRequest::Profile, 17},
        {"profile ", InstanceRequest::Unknown, -1},
        {"profile -1", InstanceRequest::Unknown, -1},
        {"profile 1x", InstanceRequest::Unknown, -1},
        {"profile 99999999999", InstanceRequest::Unknown, -1},
        {"profile", InstanceRequest::Unknown, -1},
        {"shows", InstanceRequest::Unknown, -1},
        {"", InstanceRequest::Unknown, -1},
    };
    for (const Case& c : cases) {
        const InstanceRequest request = ParseInstanceRequest(c.pLine);
        EXPECT_EQ(request.nKind, c.nKind) << '"' << c.pLine << '"';
        if (c.nKind == InstanceRequest::Profile) {
            EXPECT_EQ(request.nProfile, c.nProfile) << c.pLine;
        }
    }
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

TEST_F(InstanceChannelTest, AProgramThatHangsUpIsAnError) {
    Listen();
    std::string strRequest;
    std::thread server = Answer({}, &strRequest);
    const auto answer = AskRunningProgram("show");
    server.join();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->rfind("error:", 0), 0u) << *answer;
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
