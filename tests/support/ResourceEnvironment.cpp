// The core services a resource test runs on, inside a folder of its own.
#include "ResourceEnvironment.h"

#include "Common/FilePath.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"

namespace
{
// Enough scratch for the loaders the tests run; the application gives 3 MiB.
constexpr RHXu32 kTestScratchSize = 64 * 1024;
} // namespace

ScopedResourceEnvironment::ScopedResourceEnvironment(const std::string& folder)
    : m_cwd(std::make_unique<ScopedWorkingDir>(folder))
{
    ClearFilePathCache();
    CStringTable::Create();
    ScratchCreate(kTestScratchSize);
    CreateResourceManager();
}

ScopedResourceEnvironment::~ScopedResourceEnvironment()
{
    DestroyResourceManager();
    ScratchDestroy();
    CStringTable::Destroy();
    m_cwd.reset();
}
