// Shared fixture of the console tests: a started console whose warnings and errors are collected.
#include "ConsoleTestSupport.h"

#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace ConsoleTest
{
namespace
{
std::vector<Output> gMessages;
// "YYYY-MM-DD hh:mm:ss : " in front of every warning and error.
constexpr std::size_t kPrefixLength = 22;

void Collect(RHXi32 level, const char* text)
{
    std::string line = text;
    gMessages.push_back({level, line.size() >= kPrefixLength ? line.substr(kPrefixLength) : line});
}
} // namespace

void ConsoleFixture::SetUp()
{
    gMessages.clear();
    Con::registerBuiltinTypes();
    Con::init();
    Con::setTraceMode(2);
    Con::addConsumer(Collect);
}

void ConsoleFixture::TearDown()
{
    Con::removeConsumer(Collect);
    Con::setTraceMode(0);
    Con::shutdown();
    gMessages.clear();
}

const std::vector<Output>& ConsoleFixture::Messages()
{
    return gMessages;
}

void ConsoleFixture::ClearMessages()
{
    gMessages.clear();
}

std::string ConsoleFixture::Joined()
{
    std::string all;
    for (const Output& m : gMessages)
    {
        if (!all.empty())
            all += " | ";
        all += m.text;
    }
    return all;
}
} // namespace ConsoleTest
