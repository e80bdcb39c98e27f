// Under Xvfb (the ClientXvfbSmoke test, run through xvfb-run): the client's main window opens on a
// real X server with its window class, and keys typed with xdotool reach the game interface.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Client/FrameInput.h"
#include "Client/GameInterface.h"
#include "Client/MainWindow.h"
#include "Common/StringTable.h"
#include "Input/ImeManager.h"
#include "Input/InputState.h"
#include "Input/KeyboardLayout.h"
#include "MesaAllocations.h"
#include "Platform/Clock.h"
#include "Platform/Display.h"
#include "Platform/GameEvent.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Video/VideoDevice.h"

namespace
{

class TypedKeys : public CGameInterface
{
  public:
    void ProcessInputEvent(const InputEvent& event) override { inputs.push_back(event); }
    std::vector<InputEvent> inputs;
};

std::string Capture(const char* command)
{
    std::string out;
    FILE* pipe = popen(command, "r");
    if (!pipe)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

TEST(ClientXvfbSmoke, DISABLED_theWindowOpensAndTypedKeysReachTheGameInterface)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::strcmp(driver, "x11") == 0) << "run through xvfb-run with SDL_VIDEODRIVER=x11";
    ScopedMesaAllocations mesa;
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    VideoState = VideoStateRecord{};
    VideoConfig = VideoConfigVars{};
    VideoConfig.disableSystemProfiling = true;
    VideoConfig.resolution = "800 600";
    TypedKeys game;
    SetGameEventHandler(DispatchToGameInterface);

    InitPlatform(false);
    CImeManager::Get()->Init();
    InitVideoWindow(800, 600, "ZEV smoke");
    ASSERT_NE(VideoState.mainWindow, nullptr);
    EXPECT_EQ(KeyCodeToAscii(33, 1), 'A') << "the layout comes from the X keyboard map";

    const std::string ids = Capture("xdotool search --sync --class 'RHX Window Class' 2>/dev/null");
    ASSERT_FALSE(ids.empty()) << "the main window has the window class";
    const std::string id = ids.substr(0, ids.find('\n'));
    for (int i = 0; i < 20; ++i)
        ProcessFrameInput();
    const std::string focus = "xdotool windowfocus --sync " + id + " && xdotool key --delay 30 a shift+b Return";
    ASSERT_EQ(std::system(focus.c_str()), 0);

    // Keys: a down/up, shift down, b down/up, shift up, Return down/up; characters 'a' and 'B'.
    std::vector<InputEvent> keys, characters;
    for (int i = 0; i < 3000 && !(keys.size() >= 8 && characters.size() >= 2); ++i)
    {
        ProcessFrameInput();
        keys.clear();
        characters.clear();
        for (const InputEvent& e : game.inputs)
            (e.action == kInputActionCharacter ? characters : keys).push_back(e);
    }
    ASSERT_GE(keys.size(), 8u);
    EXPECT_EQ(keys[0].objInst, 33);
    EXPECT_EQ(keys[0].action, kInputActionPress);
    EXPECT_EQ(keys[0].ascii, 'a');
    bool sawShiftedB = false, sawReturn = false;
    for (const InputEvent& e : keys)
    {
        sawShiftedB |=
            e.objInst == 34 && e.action == kInputActionPress && e.modifier == kModLeftShift && e.ascii == 'B';
        sawReturn |= e.objInst == 3 && e.action == kInputActionPress;
    }
    EXPECT_TRUE(sawShiftedB);
    EXPECT_TRUE(sawReturn);
    ASSERT_GE(characters.size(), 2u);
    EXPECT_EQ(characters[0].ascii, 'a');
    EXPECT_EQ(characters[1].ascii, 'B');

    ShutdownPlatform();
    SetGameEventHandler(nullptr);
    Con::shutdown();
    CStringTable::Destroy();
}

} // namespace
