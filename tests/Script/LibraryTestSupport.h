// Shared fixture of the script library tests: a started console with the math types and the root
// sets, inside a fresh folder whose mod folders the resource manager has scanned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ConsoleTestSupport.h"
#include "TempDir.h"

namespace LibraryTest
{
class LibraryFixture : public ConsoleTest::ConsoleFixture
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Rescans the mod folders ("Data", "Client") after files were written behind the manager.
    void Rescan();
    // Calls a global function with argument texts and copies its result.
    static std::string Call(const std::vector<std::string>& argv);
    // Runs script text and copies what it returns.
    static std::string Eval(const std::string& text);

    TempDir m_dir;
    std::unique_ptr<ScopedWorkingDir> m_cwd;
};
} // namespace LibraryTest
