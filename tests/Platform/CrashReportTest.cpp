// Crash reports: a program that faults on purpose leaves a report with the exception, the
// registers and a named call stack; reports accumulate; paths and symbol lookups.
#include <gtest/gtest.h>

#include <link.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "Platform/CrashReport.h"
#include "TempDir.h"

namespace
{
class CrashReportTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        probe = dir.Path("crash_probe");
        std::filesystem::copy_file(ZEV_CRASH_PROBE, probe);
        std::filesystem::copy_file(std::string(ZEV_CRASH_PROBE) + ".MAP", probe + ".MAP");
    }
    // Runs the probe; the status waitpid gave.
    int Run(const char* how)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // The sanitizers' own reports are not what is tested here.
            ::setenv("ASAN_OPTIONS", "handle_segv=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0", 1);
            ::setenv("UBSAN_OPTIONS", "handle_segv=0:handle_sigfpe=0:handle_sigill=0", 1);
            ::execl(probe.c_str(), probe.c_str(), how, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    std::string Report() { return dir.ReadFile("crash_probe.RPT"); }

    TempDir dir;
    std::string probe;
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

TEST_F(CrashReportTest, aFaultLeavesTheExceptionRegistersAndANamedStack)
{
    const int status = Run("segv");
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process still dies of its signal";
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string report = Report();
    ASSERT_FALSE(report.empty());
    EXPECT_NE(std::stoi(report), 0) << "the report begins with the symbol count";
    EXPECT_TRUE(Has(report, "\n//=====================================================\n"));
    EXPECT_TRUE(Has(report, "Exception code: C0000005 ACCESS_VIOLATION (SIGSEGV)\n")) << report;
    EXPECT_TRUE(Has(report, "Fault address: ")) << report;
    EXPECT_TRUE(Has(report, "Crash Time: "));
    for (const char* reg : {"\nRAX:", "\nRBX:", "\nRDI:", "\nR15:", "\nCS:RIP:", "\nRSP:", " RBP:", "\nFlags:"})
        EXPECT_TRUE(Has(report, reg)) << reg;
    EXPECT_TRUE(Has(report, "\nCall stack:\n"));
    // The faulting function first, then its callers, named from the symbol list.
    const std::size_t write = report.find("CrashProbe::WriteThrough(int volatile*)");
    const std::size_t fault = report.find("CrashProbe::Fault(char const*)");
    const std::size_t main =
        report.find("\tmain\t") != std::string::npos ? report.find("\tmain\t") : report.find(" main\t");
    ASSERT_NE(write, std::string::npos) << report;
    ASSERT_NE(fault, std::string::npos) << report;
    EXPECT_LT(write, fault);
    EXPECT_NE(main, std::string::npos) << report;
    EXPECT_TRUE(Has(report, "\t\t" + probe + "\n")) << "the module of the program's frames";
}

TEST_F(CrashReportTest, eachFatalSignalIsNamed)
{
    struct Case
    {
        const char* how;
        int signal;
        const char* line;
    };
    const Case cases[] = {
        {"fpe", SIGFPE, "Exception code: C0000094 INT_DIVIDE_BY_ZERO (SIGFPE)"},
        {"ill", SIGILL, "Exception code: C000001D ILLEGAL_INSTRUCTION (SIGILL)"},
        {"abort", SIGABRT, "Exception code: 40000015 ABORT (SIGABRT)"},
        {"stack", SIGSEGV, "Exception code: C00000FD STACK_OVERFLOW (SIGSEGV)"},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(dir.Path("crash_probe.RPT"));
        const int status = Run(c.how);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.how << " status " << status;
        EXPECT_TRUE(Has(Report(), c.line)) << c.how << ":\n" << Report();
    }
}

TEST_F(CrashReportTest, reportsAccumulateAndAMissingSymbolListNamesNothing)
{
    Run("segv");
    std::filesystem::remove(probe + ".MAP");
    Run("segv");
    const std::string report = Report();
    const std::size_t second = report.find("\n\n0\n//====");
    ASSERT_NE(second, std::string::npos) << "the second report starts with its count of 0 symbols:\n" << report;
    const std::string last = report.substr(second);
    EXPECT_TRUE(Has(last, "UnknowFunction"));
    EXPECT_FALSE(Has(last, "CrashProbe::"));
    EXPECT_TRUE(Has(report.substr(0, second), "CrashProbe::WriteThrough"));
}

TEST_F(CrashReportTest, aCleanRunLeavesNoReport)
{
    const int status = Run("none");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(Report().empty());
}

TEST(CrashCompanionPath, replacesAThreeLetterExtensionAndOtherwiseAppends)
{
    struct Case
    {
        const char* program;
        const char* report;
    };
    const Case cases[] = {
        {"/opt/game/zev.exe", "/opt/game/zev.RPT"},
        {"/opt/game/zev.html", "/opt/game/zev.RPT"},
        {"/opt/game/zevclient", "/opt/game/zevclient.RPT"},
        {"/opt/game/zev.ex", "/opt/game/zev.ex.RPT"},
        {"/opt/v1.2/zev", "/opt/v1.2/zev.RPT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrashCompanionPath(c.program, "RPT"), c.report);
}

TEST(CrashSymbols, areFoundByTheNearestLowerStartWithinTheirSize)
{
    TempDir dir;
    dir.WriteFile("list.MAP", "1000 20 _ZN3Foo3BarEv\n"
                              "1040 10 plain_c\n"
                              "not a line\n"
                              "2000 0 last\n");
    ASSERT_EQ(LoadCrashSymbolList(dir.Path("list.MAP").c_str()), 3u);
    std::uintptr_t bias = 0;
    // The addresses are relative to the program's load address: find it from a known pair.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data)
        {
            *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
            return 1;
        },
        &bias);
    struct Case
    {
        std::uintptr_t address;
        const char* name;
    };
    const Case cases[] = {{0x0fff, "UnknowFunction"}, {0x1000, "Foo::Bar()"}, {0x101f, "Foo::Bar()"},
                          {0x1020, "UnknowFunction"}, {0x1045, "plain_c"},    {0x2000, "UnknowFunction"}};
    for (const Case& c : cases)
        EXPECT_STREQ(FindCrashFunctionName(bias + c.address), c.name) << std::hex << c.address;
    EXPECT_EQ(LoadCrashSymbolList(dir.Path("missing.MAP").c_str()), 0u);
    EXPECT_EQ(GetCrashSymbolCount(), 0u);
}

TEST(CrashStack, eachThreadCanHaveItsOwnAlternateStack)
{
    bool installed = false;
    stack_t seen{};
    std::thread worker(
        [&]
        {
            installed = InstallCrashStackForThread();
            ::sigaltstack(nullptr, &seen);
        });
    worker.join();
    EXPECT_TRUE(installed);
    EXPECT_FALSE(seen.ss_flags & SS_DISABLE);
    EXPECT_GE(seen.ss_size, 64u * 1024u);
}
