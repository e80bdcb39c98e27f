// The core services a resource test runs on, inside a folder of its own.
#pragma once

#include <memory>
#include <string>

#include "TempDir.h"

// Makes folder the working directory and starts the string table, a scratch block and the
// resource manager, as the application's start-up does; the destructor stops them in reverse
// order and goes back to the previous working directory.
class ScopedResourceEnvironment
{
  public:
    explicit ScopedResourceEnvironment(const std::string& folder);
    ~ScopedResourceEnvironment();
    ScopedResourceEnvironment(const ScopedResourceEnvironment&) = delete;
    ScopedResourceEnvironment& operator=(const ScopedResourceEnvironment&) = delete;

  private:
    std::unique_ptr<ScopedWorkingDir> m_cwd;
};
