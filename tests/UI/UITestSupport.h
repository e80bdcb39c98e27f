// Shared fixtures of the UI tests: the core services, the console with the UI's console type and
// the root sets in a folder of their own; a real GL context with the texture manager for the
// tests that load bitmaps; a recording font acquisition and a stand-in control with a profile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "ResourceEnvironment.h"
#include "Script/Objects/ObjectBase.h"
#include "TempDir.h"
#include "UI/Core/UIStyle.h"

namespace UITest
{
// The mod folder the fixture's files go below ("ui/...").
constexpr const char* kModFolder = "ui";
// The folder of the font cache files, and $GUI::fontCacheDirectory while a fixture runs.
constexpr const char* kFontDirectory = "ui/fonts";
constexpr const char* kFontFace = "Pinned";

// One call of the font acquisition.
struct FontRequest
{
    std::string face;
    int size;
    std::string directory;
};

// Installed as the profiles' font acquisition while it lives: records every request and hands it
// on to CGraphicFont::acquire. One at a time.
class FontRecorder
{
  public:
    FontRecorder();
    ~FontRecorder();
    FontRecorder(const FontRecorder&) = delete;
    FontRecorder& operator=(const FontRecorder&) = delete;
    const std::vector<FontRequest>& Requests() const;
    void Clear();
};

// A stand-in for a control: an object whose one field "profile" has the console type "UIStyle".
class ProfileHolder : public CObjectBase
{
  public:
    ProfileHolder();
    CClassBase* GetClassRecord() const override;
    static CClass<ProfileHolder> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields();

    CUIStyle* m_profile = nullptr;
};

// The core services, the bitmap and font loaders, the console (built-in, math and UI types) and
// the root sets, inside a fresh folder that is the working directory.
class ConsoleTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    static std::string Eval(const std::string& text);
    // Writes a file below the folder and rescans the mod folder.
    void Install(const std::string& path, const std::string& bytes);
    // The synthetic font as the cache file of the face at a size, in kFontDirectory.
    void InstallFont(int size);
    // Makes the files written so far visible to the resource manager.
    void Rescan();
    // Declares "style_default" from the shared fixture script.
    static void DeclareDefaultProfile();
    static CUIStyle* Profile(const char* name);

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

// ConsoleTest with a hidden GL window and the texture manager running.
class GLConsoleTest : public ConsoleTest
{
  protected:
    void SetUp() override;
    void TearDown() override;

    GLTestContext m_gl{64, 64};
};

// Moves the game clock (which only counts up, wrapping at 2^32) to the given time.
void SetGameTime(RHXu32 milliseconds);
} // namespace UITest
