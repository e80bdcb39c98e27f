// Shared fixture of the console tests: a started console whose warnings and errors are collected.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ConsoleTest
{
struct Output
{
    int level;        // 1 warning, 2 error
    std::string text; // without the date-time prefix
};

// Registers the built-in console types, starts the console with the trace mode at 2 and collects
// every warning and error; stops it again afterwards.
class ConsoleFixture : public testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    static const std::vector<Output>& Messages();
    static void ClearMessages();
    // The texts only, joined with " | ".
    static std::string Joined();
};
} // namespace ConsoleTest
