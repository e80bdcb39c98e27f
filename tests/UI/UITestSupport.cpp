// Shared fixtures of the UI tests.
#include "UITestSupport.h"

#include <filesystem>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/Clock.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SyntheticFont.h"

namespace UITest
{
namespace
{
std::vector<FontRequest> gRequests;

CResourceRef RecordingAcquire(const char* face, RHXi32 size, const char* directory)
{
    gRequests.push_back({face ? face : "", size, directory ? directory : ""});
    return CGraphicFont::acquire(face, size, directory);
}

// A cache file is a few hundred kilobytes at most for the synthetic font.
constexpr RHXu32 kFontWriteBuffer = 16u * 1024 * 1024;
} // namespace

FontRecorder::FontRecorder()
{
    gRequests.clear();
    CUIStyle::SetFontAcquirer(RecordingAcquire);
}

FontRecorder::~FontRecorder()
{
    CUIStyle::SetFontAcquirer(nullptr);
    gRequests.clear();
}

const std::vector<FontRequest>& FontRecorder::Requests() const
{
    return gRequests;
}

void FontRecorder::Clear()
{
    gRequests.clear();
}

CClass<ProfileHolder> ProfileHolder::sClassRecord("UITestProfileHolder");

ProfileHolder::ProfileHolder()
{
    SetFlags(ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen);
}

CClassBase* ProfileHolder::GetClassRecord() const
{
    return &sClassRecord;
}

void ProfileHolder::InitPersistFields()
{
    CObjectBase::InitPersistFields();
    CClassBase::AddField("profile", TypeUIStyle, OBJECT_FIELD_OFFSET(ProfileHolder, m_profile));
}

void ConsoleTest::SetUp()
{
    m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
    RegisterBitmapLoaders(*gResourceManager);
    RegisterFontLoader(*gResourceManager);
    std::filesystem::create_directories(m_dir.Path(kFontDirectory));
    Rescan();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    registerUIStyleType();
    Con::init();
    CreateRootSets();
    Con::setVariable("$GUI::fontCacheDirectory", kFontDirectory);
    Platform::SetWindowClientSize(1024, 768);
}

void ConsoleTest::TearDown()
{
    DeleteRootSets();
    Con::shutdown();
    Con::clearTypes();
    m_env.reset();
}

std::string ConsoleTest::Eval(const std::string& text)
{
    return Con::evaluate(text.c_str());
}

void ConsoleTest::Install(const std::string& path, const std::string& bytes)
{
    m_dir.WriteFile(path, bytes);
    Rescan();
}

void ConsoleTest::InstallFont(int size)
{
    std::unique_ptr<CGraphicFont> font = MakeSyntheticFont();
    std::vector<char> buffer(kFontWriteBuffer);
    CMemoryStream out(kFontWriteBuffer, buffer.data(), false, true);
    ASSERT_TRUE(font->write(out));
    Install(std::string(kFontDirectory) + "/" + kFontFace + "_" + std::to_string(size) + ".fnt",
            std::string(buffer.data(), out.GetPosition()));
}

void ConsoleTest::Rescan()
{
    ClearFilePathCache();
    const char* names[] = {kModFolder};
    gResourceManager->SetModPaths(1, names);
}

void ConsoleTest::DeclareDefaultProfile()
{
    Con::evaluate(DefaultProfileScript());
}

CUIStyle* ConsoleTest::Profile(const char* name)
{
    CUIStyle* profile = nullptr;
    CUIStyle::Find(name, profile);
    return profile;
}

void GLConsoleTest::SetUp()
{
    ASSERT_TRUE(m_gl.Ok());
    ConsoleTest::SetUp();
    // The drawing layer flips its viewport against the recorded client size.
    Platform::SetWindowClientSize(m_gl.Width(), m_gl.Height());
    CTextureManager::init();
}

void GLConsoleTest::TearDown()
{
    // Profiles and cursors hold textures: they go with the root sets, before the manager.
    DeleteRootSets();
    CTextureManager::destroy();
    CreateRootSets();
    ConsoleTest::TearDown();
}

void SetGameTime(RHXu32 milliseconds)
{
    AdvanceGameTimeMs(milliseconds - GetGameTimeMs());
}
} // namespace UITest
