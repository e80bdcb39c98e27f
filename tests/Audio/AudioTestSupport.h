// The audio tests' fixture: a resource folder of its own, the fake sound layer installed, a clock
// and a listener the test moves, and the manager and tables emptied again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioManagerEx.h"
#include "Audio/AudioProfile.h"
#include "Audio/SoundRecord.h"
#include "ConsoleCapture.h"
#include "FakeSoundSystem.h"
#include "Math/Matrix.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

class AudioTest : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // Initialises the manager as the start-up does (on the fake layer unless real is set).
    void InitManager();
    // Makes the files written into the folder's "Data" visible to the resource manager.
    void Scan();
    // Writes a file under the test folder.
    void Write(const std::string& path, const std::string& bytes) { m_dir.WriteFile(path, bytes); }

    // Adds a record or a profile straight to the tables.
    SoundRecord& AddSound(const char* name, const char* file, RHXi32 streamKind = 0, bool is3D = false,
                          bool loop = false);
    AudioProfile& AddProfile(const char* name, const char* sound, RHXi32 kind = 1, RHXi32 group = 1);

  public:
    // The fake tick the fades count with, and the listener the update reads.
    static RHXu32 s_tick;
    static bool s_inWorld;
    static CMatrixF s_camera;
    static CPoint3F s_position;

  protected:

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    FakeSoundSystem* m_fake = nullptr;
};

// Little-endian fields and 17-byte names for building table files by hand.
std::string Le32(RHXu32 value);
std::string LeF32(float value);
std::string Name17(const std::string& text);
std::string Byte(RHXu8 value);
