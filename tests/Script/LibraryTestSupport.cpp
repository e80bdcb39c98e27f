// Shared fixture of the script library tests.
#include "LibraryTestSupport.h"

#include <filesystem>

#include "Common/FilePath.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace LibraryTest
{
void LibraryFixture::SetUp()
{
    m_cwd = std::make_unique<ScopedWorkingDir>(m_dir.Path());
    ClearFilePathCache();
    std::filesystem::create_directories(m_dir.Path("Data"));
    std::filesystem::create_directories(m_dir.Path("Client"));
    Rescan();
    ConsoleFixture::SetUp();
    Con::registerMathTypes();
    CreateRootSets();
}

void LibraryFixture::TearDown()
{
    DeleteRootSets();
    ConsoleFixture::TearDown();
    DestroyResourceManager();
    ClearFilePathCache();
    m_cwd.reset();
}

void LibraryFixture::Rescan()
{
    // A fresh manager: scanning the same mod folders again into a filled table drops the files it
    // knew already, so the table is built anew.
    DestroyResourceManager();
    CreateResourceManager();
    ClearFilePathCache();
    const char* names[] = {"Data", "Client"};
    gResourceManager->SetModPaths(2, names);
}

std::string LibraryFixture::Call(const std::vector<std::string>& argv)
{
    std::vector<const char*> texts;
    for (const std::string& text : argv)
        texts.push_back(text.c_str());
    return Con::executeGlobal(static_cast<RHXi32>(texts.size()), texts.data());
}

std::string LibraryFixture::Eval(const std::string& text)
{
    return Con::evaluate(text.c_str());
}
} // namespace LibraryTest
