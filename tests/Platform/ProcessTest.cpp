// The quit request, the immediate exit, processor pinning and ending programs by name.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "Platform/Process.h"
#include "TempDir.h"

namespace
{
pid_t Start(const std::string& program)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::execl(program.c_str(), program.c_str(), "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Waits up to two seconds; true when the process ended by SIGKILL.
bool WasKilled(pid_t pid)
{
    for (int i = 0; i < 200; ++i)
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ::usleep(10000);
    }
    return false;
}
} // namespace

TEST(QuitRequest, isTakenOnceWithItsExitCode)
{
    RHXi32 code = -1;
    EXPECT_FALSE(TakeQuitRequest(&code));
    PostQuit(3);
    PostQuit(7);
    EXPECT_TRUE(TakeQuitRequest(&code));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(TakeQuitRequest(nullptr));
}

TEST(ExitProcessNowDeathTest, endsWithTheCodeAndFlushesOutput)
{
    EXPECT_EXIT(
        {
            std::fputs("last words", stderr);
            ExitProcessNow(1);
        },
        testing::ExitedWithCode(1), "last words");
}

TEST(ProcessorPinning, leavesOneProcessorAndAThreadMayMoveToTheOthers)
{
    // In a child, so the test program keeps its processors.
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        cpu_set_t before, set;
        ::sched_getaffinity(0, sizeof before, &before);
        const bool movedEarly = MoveThreadOffPinnedProcessor();
        const bool pinned = PinProcessToFirstProcessor();
        ::sched_getaffinity(0, sizeof set, &set);
        if (movedEarly || !pinned || CPU_COUNT(&set) != 1)
            ::_exit(1);
        // A thread moved off the pinned processor runs on every other one it could run on before.
        int result = 2;
        std::thread([&] {
            const bool moved = MoveThreadOffPinnedProcessor();
            cpu_set_t mine, expected = before;
            ::sched_getaffinity(0, sizeof mine, &mine);
            CPU_XOR(&expected, &before, &set);
            if (CPU_COUNT(&before) == 1)
                result = !moved && CPU_EQUAL(&mine, &set) ? 0 : 3;
            else
                result = moved && CPU_EQUAL(&mine, &expected) ? 0 : 4;
        }).join();
        ::_exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SiblingProcesses, theNameIsASettingWithTheDefault)
{
    EXPECT_STREQ(GetSiblingProcessName(), "vexrun.exe");
    SetSiblingProcessName("other.exe");
    EXPECT_STREQ(GetSiblingProcessName(), "other.exe");
    SetSiblingProcessName(kDefaultSiblingProcessName);
}

TEST(SiblingProcesses, onlyExactNamesAreEnded)
{
    TempDir dir;
    const std::string exact = dir.Path("vexrun.exe");
    const std::string upper = dir.Path("VEXRUN.EXE");
    std::filesystem::copy_file("/bin/sleep", exact);
    std::filesystem::copy_file("/bin/sleep", upper);
    const pid_t exactPid = Start(exact);
    const pid_t upperPid = Start(upper);
    ::usleep(100000); // let both exec
    EXPECT_TRUE(TerminateProcessesByName("vexrun.exe"));
    EXPECT_TRUE(WasKilled(exactPid));
    int status = 0;
    EXPECT_EQ(::waitpid(upperPid, &status, WNOHANG), 0) << "a name differing in case is left running";
    ::kill(upperPid, SIGKILL);
    ::waitpid(upperPid, &status, 0);
    EXPECT_TRUE(TerminateProcessesByName(nullptr)) << "no name ends nothing";
}

TEST(SiblingProcesses, withAFolderOnlyThatFoldersProgramIsEnded)
{
    // Not the default name: the test above ends every "vexrun.exe" of the user, and may run at the
    // same time.
    TempDir dir;
    std::filesystem::create_directories(dir.Path("client"));
    std::filesystem::create_directories(dir.Path("elsewhere"));
    const std::string own = dir.Path("client/sibling.exe");
    const std::string other = dir.Path("elsewhere/sibling.exe");
    std::filesystem::copy_file("/bin/sleep", own);
    std::filesystem::copy_file("/bin/sleep", other);
    const pid_t ownPid = Start(own);
    const pid_t otherPid = Start(other);
    ::usleep(100000); // let both exec
    const std::string folder = std::filesystem::canonical(dir.Path("client")).string();
    EXPECT_TRUE(TerminateProcessesByName("sibling.exe", folder.c_str()));
    EXPECT_TRUE(WasKilled(ownPid));
    int status = 0;
    EXPECT_EQ(::waitpid(otherPid, &status, WNOHANG), 0) << "the same name in another folder is left running";
    ::kill(otherPid, SIGKILL);
    ::waitpid(otherPid, &status, 0);
}
