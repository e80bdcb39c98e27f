// Script functions of the core services: the console window switch, the math routine choice and
// the IME functions with and without an IME layer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "ConsoleTestSupport.h"
#include "Math/MathRoutineTable.h"
#include "Platform/ConsoleWindow.h"
#include "Platform/ImeControl.h"
#include "Platform/Processor.h"
#include "Script/Console/Console.h"

namespace
{
using ConsoleTest::ConsoleFixture;

class ConsoleCoreFunctionsTest : public ConsoleFixture
{
  protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        m_features = gProcessor.features;
    }
    void TearDown() override
    {
        gProcessor.features = m_features;
        InitMathLibrary(0, gProcessor.features);
        SetImeControl(ImeControl{});
        ConsoleFixture::TearDown();
    }
    RHXu32 m_features = 0;
};

TEST_F(ConsoleCoreFunctionsTest, enableWinConsoleFollowsItsArgument)
{
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    SetConsoleWindowHandles(in[0], out[1], out[1]);
    CreateConsoleWindow();
    struct Case
    {
        const char* argument;
        bool enabled;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"TRUE", true}, Case{"false", false}, Case{"7", true},
                          Case{"", false}})
    {
        Con::callFunction(2, "enableWinConsole", c.argument);
        EXPECT_EQ(IsConsoleEnabled(), c.enabled) << '"' << c.argument << '"';
    }
    Con::callFunction(1, "enableWinConsole");
    EXPECT_EQ(Joined(), "::enableWinConsole - wrong number of arguments. | Usage:\nenableWinConsole(bool);");
    DestroyConsoleWindow();
    SetConsoleWindowHandles(0, 1, 2);
    for (int fd : {in[0], in[1], out[0], out[1]})
        ::close(fd);
}

struct MathCase
{
    RHXu32 features;
    std::vector<const char*> args;
    bool sse;
};

TEST_F(ConsoleCoreFunctionsTest, initMathLibraryChoosesFromTheNamedExtensionsAndTheProcessor)
{
    const RHXu32 withSse = ProcessorAlways | ProcessorFPU | ProcessorMMX | ProcessorSSE;
    const RHXu32 withoutSse = ProcessorAlways | ProcessorFPU | ProcessorMMX;
    const MathCase cases[] = {
        {withSse, {}, true}, // no argument: detect
        {withSse, {"SSE"}, true},
        {withSse, {"c"}, false},
        {withoutSse, {"sse"}, true},             // not in the record, but every x86-64 processor has it
        {withoutSse, {"MMX"}, false},            // not named
        {withSse, {"C", "DETECT", "SSE"}, true}, // detect at once
        {withSse, {"C", "detect"}, true},
        {withSse, {"AVX"}, false}, // unknown names are skipped
        {withSse, {"AVX", "MMX", "SSE"}, true},
    };
    for (const MathCase& c : cases)
    {
        gProcessor.features = c.features;
        InitMathLibrary(ProcessorAlways, c.features); // start from the portable routines
        std::vector<const char*> argv{"InitMathLibrary"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Con::executeGlobal(static_cast<RHXi32>(argv.size()), argv.data());
        EXPECT_EQ(MathRoutineTable.MatrixMultiply == MathVariants::MatrixMultiplySSE, c.sse)
            << "case with " << c.args.size() << " names, first " << (c.args.empty() ? "-" : c.args[0]);
    }
    EXPECT_TRUE(Messages().empty());
    std::vector<const char*> tooMany(11, "C");
    tooMany[0] = "InitMathLibrary";
    Con::executeGlobal(11, tooMany.data());
    EXPECT_EQ(Messages().size(), 2u) << "at most nine extension names";
}

int gOpened = 0, gClosed = 0, gChecks = 0;

TEST_F(ConsoleCoreFunctionsTest, imeFunctionsReachTheRegisteredLayerAndDoNothingWithoutOne)
{
    EXPECT_FALSE(ImeSetOpen(true)) << "no IME layer: not available";
    EXPECT_FALSE(ImeCheckLayouts());
    EXPECT_STREQ(Con::callFunction(2, "ImeTurnOnOff", "true"), "");
    Con::callFunction(1, "EnableIme");

    SetImeControl(ImeControl{[](bool open) { ++(open ? gOpened : gClosed); }, [] { ++gChecks; }});
    Con::callFunction(2, "ImeTurnOnOff", "TRUE");
    Con::callFunction(2, "ImeTurnOnOff", "0");
    Con::callFunction(2, "ImeTurnOnOff", "3");
    Con::callFunction(1, "EnableIme");
    Con::callFunction(1, "DisableIme");
    EXPECT_EQ(gOpened, 2);
    EXPECT_EQ(gClosed, 1);
    EXPECT_EQ(gChecks, 2);
    Con::callFunction(1, "ImeTurnOnOff");
    EXPECT_EQ(Joined(), "::ImeTurnOnOff - wrong number of arguments. | Usage:\nImeTurnOnOff(true/false)");
}
} // namespace
