// Program entry: the argument vector, the update-check lock, and the real program refusing to start
// without a server list and ending in order on a console quit and on SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Client/ProgramEntry.h"
#include "Client/UpdateCheckLock.h"
#include "TempDir.h"

namespace
{
struct ArgumentCase
{
    std::vector<const char*> words; // argv after the program
    std::vector<std::string> expected;
};

TEST(ProgramEntry, theCommandLineIsSplitAtSpacesWithoutEmptyArguments)
{
    const ArgumentCase cases[] = {
        {{}, {"/game/ZevClient"}},
        {{"", "", "-u[abc]", "", "", "-p[x]", ""}, {"/game/ZevClient", "-u[abc]", "-p[x]"}}, // the command line "  -u[abc]   -p[x] "
        {{"one two", " three"}, {"/game/ZevClient", "one", "two", "three"}},
    };
    for (const ArgumentCase& c : cases)
    {
        std::vector<char*> argv = {const_cast<char*>("ZevClient")};
        for (const char* word : c.words)
            argv.push_back(const_cast<char*>(word));
        argv.push_back(nullptr);
        const std::string line = JoinCommandLine(static_cast<int>(argv.size() - 1), argv.data());
        CArgumentVector vector = BuildArgumentVector("/game/ZevClient", line.c_str());
        std::vector<std::string> got(vector.argv, vector.argv + vector.argc);
        EXPECT_EQ(got, c.expected) << "command line \"" << line << "\"";
        EXPECT_EQ(vector.argv[vector.argc], nullptr);
        FreeArgumentVector(vector);
        EXPECT_EQ(vector.argv, nullptr);
    }
}

// Sets an environment variable for the scope of a test.
class ScopedEnv
{
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

  private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

bool ExclusiveLockRefused(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool refused = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return refused;
}

TEST(UpdateCheckLock, everyRunningClientSharesTheLockThatAnUpdaterTests)
{
    TempDir runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    const std::string path = runtime.Path(kUpdateCheckLockName);
    EXPECT_EQ(CUpdateCheckLock::Path(), path);
    {
        CUpdateCheckLock first;
        CUpdateCheckLock second;
        EXPECT_TRUE(first.Acquire());
        EXPECT_TRUE(second.Acquire()) << "a second client shares it";
        EXPECT_TRUE(ExclusiveLockRefused(path));
        first.Release();
        EXPECT_TRUE(ExclusiveLockRefused(path)) << "held while any client runs";
    }
    EXPECT_FALSE(ExclusiveLockRefused(path));
    ScopedEnv relative("XDG_RUNTIME_DIR", "relative/folder");
    EXPECT_EQ(CUpdateCheckLock::Path(), std::string("/tmp/") + kUpdateCheckLockName);
}

struct ProgramRun
{
    int status = -1; // exit status, or 128 + signal
    std::string errors;
};

// Runs the client in folder with the runtime folder, no display, the input text on its standard
// input and, when signalAfterMs is set, SIGTERM after that time. Gives it 60 s. With a canvas
// (the sample content makes one) it draws through Mesa without a display, whose few allocations
// kept to the end are not counted as leaks.
ProgramRun RunClient(const std::string& folder, const std::string& runtime, const std::string& input,
                     int signalAfterMs = 0, bool withCanvas = false)
{
    int in[2], err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(err), 0);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(in[0], 0);
        ::dup2(err[1], 2);
        // The console's echo and prompt are not looked at.
        const int none = ::open("/dev/null", O_WRONLY);
        ::dup2(none, 1);
        ::close(in[1]);
        ::close(err[0]);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        if (withCanvas)
        {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        }
        ::execl(ZEV_CLIENT_PROGRAM, ZEV_CLIENT_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(err[1]);
    if (!input.empty())
    {
        EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    ProgramRun run;
    bool signalled = signalAfterMs == 0;
    int status = 0;
    for (int waited = 0; waited < 60000; waited += 10)
    {
        if (!signalled && waited >= signalAfterMs)
        {
            ::kill(pid, SIGTERM);
            signalled = true;
        }
        pollfd p{err[0], POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN))
        {
            char buffer[4096];
            const ssize_t n = ::read(err[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            run.errors.append(buffer, static_cast<std::size_t>(n));
        }
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        ::usleep(10000);
    }
    if (run.status < 0)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(err[0], buffer, sizeof buffer)) > 0)
        run.errors.append(buffer, static_cast<std::size_t>(n));
    ::close(in[1]);
    ::close(err[0]);
    return run;
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // In name order: the folder's own order depends on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

// A whole file's bytes (empty when it cannot be read), and a file written whole.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in the runtime folder, less the folder the sound server's client library makes there
// when the sound system looks for a device.
std::vector<std::string> RuntimeNames(const std::string& folder)
{
    std::vector<std::string> names = Names(folder);
    names.erase(std::remove(names.begin(), names.end(), "pulse"), names.end());
    return names;
}

TEST(ClientProgram, withoutAServerListItShowsTheBoxAndEndsWithStatusOneCreatingNothing)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Path("game"));
    std::filesystem::create_directories(dir.Path("run"));
    const ProgramRun run = RunClient(dir.Path("game"), dir.Path("run"), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("Please choose a server. System Error"), std::string::npos) << run.errors;
    EXPECT_TRUE(Names(dir.Path("game")).empty()) << "nothing in the game folder";
    EXPECT_TRUE(Names(dir.Path("run")).empty()) << "no lock file";
}

class ClientProgramRuns : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_dir.WriteFile("game/config/ServerList.ini",
                        "[Current Server]\r\nCurrent Account Server=127.0.0.1:7000\r\n");
        // The start-up script turns the console on, as the sample's does; the lines typed reach
        // the program only then.
        m_dir.WriteFile("game/Client/main_en.spt", "enableWinConsole(true);\n");
        std::filesystem::create_directories(m_dir.Path("run"));
    }
    TempDir m_dir;
};

TEST_F(ClientProgramRuns, aQuitTypedAtTheConsoleEndsItInOrderAndSavesTheConfigGroup)
{
    const ProgramRun run = RunClient(m_dir.Path("game"), m_dir.Path("run"),
                                     "$Config::MadeByScript = 42; $NotConfig = 7; quit();\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Names(m_dir.Path("game")), (std::vector<std::string>{"Client", "config"}))
        << "nothing else in the game folder";
    EXPECT_EQ(RuntimeNames(m_dir.Path("run")), std::vector<std::string>{kUpdateCheckLockName});
    // The settings file goes into the existing folder whatever its letter case.
    std::ifstream file(m_dir.Path("game/config/Game.cfg"));
    ASSERT_TRUE(file.good()) << run.errors;
    std::string line;
    bool made = false;
    while (std::getline(file, line))
    {
        // Script files are written with CR LF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_EQ(line.rfind("$Config::", 0), 0u) << line;
        made = made || line == "$Config::MadeByScript = 42;";
    }
    EXPECT_TRUE(made);
}

TEST_F(ClientProgramRuns, scriptsCanCreateEveryClassTheProgramHolds)
{
    // Classes that nothing in the program refers to by name but the scripts.
    const ProgramRun run = RunClient(m_dir.Path("game"), m_dir.Path("run"),
                                     "$Config::ClassesMade = isObject(new CUIScrollBar()) + isObject(new CUIHierarchy())"
                                     " + isObject(new CTcpObject()); quit();\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    std::ifstream file(m_dir.Path("game/config/Game.cfg"));
    ASSERT_TRUE(file.good()) << run.errors;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("$Config::ClassesMade = 3;"), std::string::npos) << text << run.errors;
}

TEST_F(ClientProgramRuns, anUnwritableSettingsFileIsReportedAndQuitStillEndsInOrder)
{
    std::filesystem::create_directories(m_dir.Path("game/config/Game.cfg"));
    const ProgramRun run = RunClient(m_dir.Path("game"), m_dir.Path("run"), "quit();\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path("game/config/Game.cfg")));
    EXPECT_EQ(RuntimeNames(m_dir.Path("run")), std::vector<std::string>{kUpdateCheckLockName}) << "the lock was let go";
}

TEST_F(ClientProgramRuns, sigtermEndsItInOrder)
{
    // Sent once the program is surely past its start (the handler is installed first thing in
    // main, but a loaded machine may take a while to get there).
    const ProgramRun run = RunClient(m_dir.Path("game"), m_dir.Path("run"), "", 3000);
    EXPECT_EQ(run.status, 0) << run.errors;
}
} // namespace

namespace
{
// What tools/run.sh does: the program on the bundled sample content, ended from the console.
TEST(ClientProgram, runsOnTheSampleContentUntilQuit)
{
    // On a copy: quitting writes Config/Game.cfg and the hot keys' Config/HotkeyConfig.cfg, and
    // nothing else is added.
    TempDir dir;
    const std::string content = dir.Path("content");
    std::filesystem::copy(std::string(ZEV_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
    std::filesystem::remove(content + "/Config/Game.cfg");
    std::filesystem::create_directories(dir.Path("run"));
    const std::vector<std::string> before = Names(content);
    std::vector<std::string> configBefore = Names(content + "/Config");
    const ProgramRun run = RunClient(content, dir.Path("run"), "quit();\n", 0, true);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Names(content), before) << "nothing new at the top of the content";
    configBefore.push_back("Game.cfg");
    configBefore.push_back("HotkeyConfig.cfg");
    std::vector<std::string> configAfter = Names(content + "/Config");
    std::sort(configBefore.begin(), configBefore.end());
    std::sort(configAfter.begin(), configAfter.end());
    EXPECT_EQ(configAfter, configBefore);
    // Without a file of his own the player's keys are the defaults, written back as they were read.
    const std::string defaults = ReadBytes(content + "/Data/DefaultHotkeyConfig.cfg");
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(ReadBytes(content + "/Config/HotkeyConfig.cfg"), defaults);

    // A rebinding in the player's file is read at the next start and written back at its end.
    std::string rebound = defaults;
    const std::string first = "\r\n1,1,";
    const std::size_t at = rebound.find(first);
    ASSERT_NE(at, std::string::npos);
    rebound.replace(at, first.size(), "\r\n1,ctrl q,");
    WriteBytes(content + "/Config/HotkeyConfig.cfg", rebound);
    const ProgramRun again = RunClient(content, dir.Path("run"), "quit();\n", 0, true);
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(ReadBytes(content + "/Config/HotkeyConfig.cfg"), rebound);
}
} // namespace
