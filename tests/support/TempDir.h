// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // The folder's path joined with a relative name.
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to a relative path, creating its folders.
    void WriteFile(const std::string& name, const std::string& bytes) const;
    // The bytes of a relative path; empty when it cannot be read.
    std::string ReadFile(const std::string& name) const;

  private:
    std::string m_path;
};

// Runs the current test inside a folder: changes the working directory there and back.
class ScopedWorkingDir
{
  public:
    explicit ScopedWorkingDir(const std::string& path);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

  private:
    std::string m_previous;
};
