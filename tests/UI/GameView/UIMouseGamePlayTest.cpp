// The play control: the play-view pointer across script creation and deletion, its registration
// table, the FPS and health-bar switches, the battle channels, the zoom animation on a test game
// clock, chat, battle and system lines into named chat list pairs, the slip, the chat notice sink,
// and one band line and one bubble drawn on Mesa against a small golden image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/MoveInputs.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "Graphics/Effects/DecalData.h"
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "ProfileFixtures.h"
#include "RecordingCanvas.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Runtime/Namespace.h"
#include "SpellTableWriter.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Chat/UIScreenMsg.h"
#include "UI/Controls/UIImage.h"
#include "UI/Controls/UIImage2.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"
#include "UI/GameView/GameViewWorld.h"
#include "UI/GameView/PlayCameraDistance.h"
#include "UI/GameView/PlayChatNoticeSink.h"
#include "UI/GameView/PlayControlGameplay.h"
#include "UI/GameView/UIMouseGamePlay.h"
#include "UITestSupport.h"

namespace
{
constexpr int kWidth = 160;
constexpr int kHeight = 96;

// A camera at (0, -10, 0) looking along +y, 90 degrees, a dark blue world; a connection whose
// cover is off; a frame rate and the field-of-view calls recorded.
class TestWorld : public IGameViewWorld
{
  public:
    bool GetCameraQuery(CameraQuery& query) override
    {
        query.nearPlane = 0.1f;
        query.farPlane = 100.0f;
        query.fov = 1.5707963f;
        query.cameraTransform.Identity();
        query.cameraTransform.SetColumn(3, {0, -10, 0});
        return true;
    }
    void RenderGameWorld() override
    {
        GLActiveTable.glClearColor(0.0f, 0.0f, 0.25f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }
    bool GetScreenCover(RHXf32& flash, RHXf32& whiteOut, RHXf32& blackOut) override
    {
        flash = whiteOut = blackOut = 0.0f;
        return true;
    }
    void ResetCameraFov() override { ++fovResets; }
    RHXf32 GetCameraFov() override { return fov; }
    void SetCameraFov(RHXf32 degrees) override { fov = degrees; }
    RHXf32 GetFrameRate() override { return 59.876f; }
    int fovResets = 0;
    RHXf32 fov = 90.0f;
};

// The selection and target the play control lets go of.
class TestGameplay : public IPlayControlGameplay
{
  public:
    CGameObject* GetSelectObject() override { return selected; }
    void SetSelectObject(CGameObject* object) override { selected = object; }
    CGameObject* GetTargetObject() override { return target; }
    void SetTargetObject(CGameObject* object) override { target = object; }
    bool IsMouseLookActive() override { return GetClientGameplayState().IsMouseLookActive(); }
    CObjectBase* FindDecalData(const char* name) override
    {
        return std::string(name) == "decal_001" ? markerDecal : nullptr;
    }
    CObjectBase* markerDecal = nullptr;
    CGameObject* selected = nullptr;
    CGameObject* target = nullptr;
};

std::vector<std::string> gSounds;
void RecordSound(const char* name, RHXi32)
{
    gSounds.push_back(name);
}

RHXu32 gClock = 0;
RHXu32 TestClock()
{
    return gClock;
}

class PlayControlTest : public UITest::ConsoleTest
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        UITest::ConsoleTest::SetUp();
        Platform::SetWindowClientSize(kWidth, kHeight);
        CTextureManager::init();
        // The profiles declare size 96, which the 96-row client scales to 12.
        InstallFont(12);
        IGameViewWorld::Set(&world);
        IPlayControlGameplay::Set(&gameplay);
        UIControlHooks::SetSoundPlayer(RecordSound);
        CUIMouseGamePlay::SetTickClock(TestClock);
        CUIMouseGamePlay::SetGameClock(TestClock);
        gSounds.clear();
        gClock = 100000;
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {kWidth, kHeight};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        Eval("new CUIStyle(PlayProfile) { fontType = \"Pinned\"; fontSize = 96; fontColor = \"255 255 255 255\"; };");
        // The chat lists lay out lines only with a cut profile bitmap.
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/chat.png"), ProfileBitmapLayout::Uniform(4, 4, 4, 4)));
        Rescan();
        Eval("new CUIStyle(ChatProfile) { fontType = \"Pinned\"; fontSize = 96; bitmap = \"ui/gui/chat\"; };");
    }
    void TearDown() override
    {
        if (m_connection)
            m_connection->DeleteObject();
        delete m_player;
        CUIMouseGamePlay::SetTickClock(nullptr);
        CUIMouseGamePlay::SetGameClock(nullptr);
        UIControlHooks::SetSoundPlayer(nullptr);
        IPlayControlGameplay::Set(nullptr);
        IGameViewWorld::Set(nullptr);
        // Profiles and fonts hold textures: they go before the texture manager.
        DeleteRootSets();
        gResourceManager->Purge();
        CTextureManager::destroy();
        CreateRootSets();
        UITest::ConsoleTest::TearDown();
    }
    CUIMouseGamePlay* MakePlay()
    {
        Eval("new CUIMouseGamePlay(UiGamePlay) { profile = PlayProfile; extent = \"160 96\"; };"
             "TestCanvas.addObject(UiGamePlay);");
        return CUIMouseGamePlay::Instance();
    }
    // The local player of a game connection, with the game-tip switch as given.
    Player* LocalPlayer(bool gameTips)
    {
        if (!m_connection)
        {
            m_connection = CGameConn::CreateServerConnection(NetAddress{}, 1, 2);
            m_player = new Player;
            m_connection->SetControlObject(m_player);
            Arm(*m_player);
        }
        m_player->SetOptionWord(gameTips ? static_cast<RHXu32>(Player::OptionGameTip) : 0u);
        return ClientGameplayState::GetControlPlayer();
    }
    // A main-hand weapon, enabled and loaded: clicks may walk and attack.
    void Arm(Player& player)
    {
        m_weapon.Code = gStringTable->Intern("ITEM02_1_001", true);
        m_weapon.Kind = 2;
        auto* shortcut = new ItemShortcut();
        auto* item = new CItem();
        item->SetTemplate(&m_weapon);
        shortcut->ReplaceItem(item);
        ASSERT_TRUE(player.SetEquipmentItem(kMainHand, OwnItemShortcut(shortcut)));
        player.SetEquipmentSlotEnabled(kMainHand, true);
        player.m_ammoCapacity[kMainHandAmmo] = 100;
        player.SetAmmoCount(kMainHandAmmo, 30);
    }
    static constexpr RHXi32 kMainHand = 9;
    static constexpr RHXi32 kMainHandAmmo = 1;
    ItemTemplate m_weapon;
    void MakeLists(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            Eval("new UIMessageList(" + name + ") { profile = ChatProfile; extent = \"100 40\"; };");
    }
    static size_t Lines(const char* name)
    {
        auto* list = dynamic_cast<UIMessageList*>(LookupObject(name));
        return list ? list->Entries().size() : 0;
    }
    static std::vector<size_t> Counts()
    {
        std::vector<size_t> out;
        for (const char* name : {"UiChatTextDisplay", "UiChatTextDisplay_First", "UiDefineTextDisplay",
                                 "UiDefineTextDisplay_First", "UiBattleMsgDisplay", "UiBattleMsgDisplay_First"})
            out.push_back(Lines(name));
        return out;
    }

    GLTestContext m_gl{kWidth, kHeight};
    TestWorld world;
    TestGameplay gameplay;
    RecordingCanvas* m_canvas = nullptr;
    CGameConn* m_connection = nullptr;
    Player* m_player = nullptr;
};

const std::vector<std::string> kAllLists = {"UiChatTextDisplay",   "UiChatTextDisplay_First",
                                            "UiDefineTextDisplay", "UiDefineTextDisplay_First",
                                            "UiBattleMsgDisplay",  "UiBattleMsgDisplay_First"};
} // namespace

TEST_F(PlayControlTest, theNewestPlayControlIsThePlayViewUntilItIsDeleted)
{
    EXPECT_EQ(CUIMouseGamePlay::Instance(), nullptr);
    CUIMouseGamePlay* play = MakePlay();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(LookupObject("UiGamePlay"), static_cast<CObjectBase*>(play));
    EXPECT_EQ(IPlayControl::Instance(), static_cast<IPlayControl*>(play));
    EXPECT_TRUE(IPlayControl::IsPlayControl(play));
    EXPECT_STREQ(play->GetClassRecord()->m_className, "CUIMouseGamePlay");
    EXPECT_EQ(play->GetTargetCameraDistance(), 7.4f);
    EXPECT_EQ(play->GetMouseSensitivity(), 400.0f);
    EXPECT_EQ(play->GetBattleMessageMask(), 1023u);
    EXPECT_TRUE(play->IsShowingHpBars());
    EXPECT_FALSE(play->IsShowingFps());
    EXPECT_STREQ(play->GetSelectionRingFilename(), "Client/GUI/Skins_en/effect3_003.png");

    // A second one takes the pointer; deleting the older leaves it on the live one.
    Eval("new CUIMouseGamePlay(Second);");
    auto* second = dynamic_cast<CUIMouseGamePlay*>(LookupObject("Second"));
    ASSERT_EQ(CUIMouseGamePlay::Instance(), second);
    Eval("UiGamePlay.delete();");
    EXPECT_EQ(CUIMouseGamePlay::Instance(), second);
    Eval("Second.delete();");
    EXPECT_EQ(CUIMouseGamePlay::Instance(), nullptr);
    EXPECT_EQ(IPlayControl::Instance(), nullptr);
}

TEST_F(PlayControlTest, registersItsMethodsAndFunctionsWithTheirUsagesCountsAndOrder)
{
    const std::vector<std::string> methods = {"YesToDrop",
                                              "CancelToDrop",
                                              "ShowFPS",
                                              "ShowHpBar",
                                              "YesToExtend",
                                              "CancelToExtend",
                                              "YesToAddProperty",
                                              "CancelToAddProperty",
                                              "YesToChangePicture",
                                              "CancelToChangePicture",
                                              "YesToBindingItem",
                                              "CancelToBindingItem",
                                              "YesToEraseExt",
                                              "CancelToEraseExt",
                                              "YesToAddBag",
                                              "CancelToAddBag",
                                              "YesToResetProPoint",
                                              "CancelToResetProPoint",
                                              "YesToResetSkillPoint",
                                              "CancelToResetSkillPoint",
                                              "YesToClearPKPoint",
                                              "CancelToClearPKPoint",
                                              "YesToDoubleExp",
                                              "CancelToDoubleExp"};
    CNamespace* space = CNamespace::FindOrCreate(gStringTable->Intern("CUIMouseGamePlay"), nullptr);
    std::vector<std::string> registered;
    for (CNamespaceEntry* e = space->m_entries; e; e = e->m_next)
        registered.insert(registered.begin(), e->m_functionName);
    EXPECT_EQ(registered, methods);
    for (const std::string& name : methods)
    {
        CNamespaceEntry* entry = space->FindEntry(gStringTable->Intern(name.c_str()));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(std::string(entry->m_usage), "CUIMouseGamePlay::" + name + "();");
        // Called on the class or on the control object.
        EXPECT_EQ(entry->m_minArgs, 1) << name;
        EXPECT_EQ(entry->m_maxArgs, 2) << name;
    }

    struct Function
    {
        const char* name;
        const char* usage;
        RHXi32 args;
    };
    const Function functions[] = {{"CameraZoomIn", "CameraZoomIn(b)", 2},
                                  {"CameraZoomOut", "CameraZoomOut(b)", 2},
                                  {"CameraUp", "CameraUp(b)", 2},
                                  {"CameraDown", "CameraDown(b)", 2},
                                  {"CameraLeft", "CameraLeft(b)", 2},
                                  {"CameraRight", "CameraRight(b)", 2},
                                  {"CameraFirstPerson", "CameraFirstPerson()", 1},
                                  {"SetFirstPersonMouse", "SetFirstPersonMouse()", 1},
                                  {"SetAutoAttackX", "SetAutoAttackX()", 1},
                                  {"SetAutoPickupX", "SetAutoPickupX()", 1},
                                  {"UpdateNpcAndPlayerInfosX", "UpdateNpcAndPlayerInfosX()", 1},
                                  {"SelectedNpcAndPlayerInfosX", "SelectedNpcAndPlayerInfosX(b)", 2},
                                  {"AutoSetPlayerYaw", "AutoSetPlayerYaw()", 1},
                                  {"SetCameraDiffYaw", "SetCameraDiffYaw()", 1},
                                  {"TestGMMessage", "TestGMMessage(%msg)", 2},
                                  {"AddWordMessage", "AddWordMessage(%msg)", 2},
                                  {"AddSysMessage", "AddSysMessage(%msg)", 2}};
    CNamespace* global = CNamespace::FindOrCreate(nullptr, nullptr);
    for (const Function& f : functions)
    {
        CNamespaceEntry* entry = global->FindEntry(gStringTable->Intern(f.name));
        ASSERT_NE(entry, nullptr) << f.name;
        EXPECT_STREQ(entry->m_usage, f.usage);
        EXPECT_EQ(entry->m_minArgs, f.args) << f.name;
        EXPECT_EQ(entry->m_maxArgs, f.args) << f.name;
    }
}

TEST_F(PlayControlTest, theDialogCancelButtonsClearTheDragAndTheYesButtonsConfirmIt)
{
    ClientGameplayState& state = GetClientGameplayState();
    for (const char* cancel : {"CUIMouseGamePlay::CancelToDrop();", "CUIMouseGamePlay::CancelToAddProperty();",
                               "CUIMouseGamePlay::CancelToDoubleExp();"})
    {
        state.BeginDragShortcut(1, 2, 0, 0, 0, 0);
        ASSERT_TRUE(state.HasDragShortcut());
        Eval(cancel);
        EXPECT_FALSE(state.HasDragShortcut()) << cancel;
    }
    // Without a local player a confirmation changes nothing: the drag stays for the next try.
    state.BeginDragShortcut(1, 2, 0, 0, 0, 0);
    Eval("CUIMouseGamePlay::YesToDrop();");
    EXPECT_TRUE(state.HasDragShortcut());
    state.ClearDragShortcut();
}

TEST_F(PlayControlTest, showFpsFlipsTheFpsTextAndFindsARecreatedOne)
{
    Eval("new CUITextLabel(UIShowFPS) { profile = PlayProfile; visible = false; };"
         "TestCanvas.addObject(UIShowFPS);");
    CUIMouseGamePlay* play = MakePlay();
    ASSERT_NE(play, nullptr);
    auto fps = [] { return dynamic_cast<CUIControlBase*>(LookupObject("UIShowFPS")); };
    Eval("CUIMouseGamePlay::ShowFPS();");
    EXPECT_TRUE(play->IsShowingFps());
    EXPECT_TRUE(fps()->IsVisible());
    play->UpdateFpsText();
    EXPECT_STREQ(fps()->GetScriptValue(), "59.88");
    Eval("UiGamePlay.ShowFPS();");
    EXPECT_FALSE(play->IsShowingFps());
    EXPECT_FALSE(fps()->IsVisible());

    // A script deletes and recreates the text: the next switch reaches the new one.
    Eval("UIShowFPS.delete(); new CUITextLabel(UIShowFPS) { profile = PlayProfile; visible = false; };"
         "TestCanvas.addObject(UIShowFPS);");
    Eval("CUIMouseGamePlay::ShowFPS();");
    EXPECT_TRUE(fps()->IsVisible());
    // Without the text only the flag flips.
    Eval("UIShowFPS.delete();");
    Eval("CUIMouseGamePlay::ShowFPS();");
    EXPECT_FALSE(play->IsShowingFps());
    play->UpdateFpsText();

    Eval("CUIMouseGamePlay::ShowHpBar();");
    EXPECT_FALSE(play->IsShowingHpBars());
}

TEST_F(PlayControlTest, battleChannelsToggleOneBitAndNeedALocalPlayer)
{
    CUIMouseGamePlay* play = MakePlay();
    EXPECT_EQ(play->ToggleBattleChannel(3), 0u) << "no local player";
    EXPECT_EQ(play->GetBattleMessageMask(), 1023u);
    ASSERT_NE(LocalPlayer(true), nullptr);
    EXPECT_EQ(play->ToggleBattleChannel(3), 1019u);
    EXPECT_EQ(play->ToggleBattleChannel(3), 4u);
    for (RHXi32 outside : {0, 11, -2})
        EXPECT_EQ(play->ToggleBattleChannel(outside), static_cast<RHXu32>(outside));
    EXPECT_EQ(play->GetBattleMessageMask(), 1023u);
}

TEST_F(PlayControlTest, theZoomMovesAFixedStepThenInProportionToTheGameTimeAndStopsNearTheTarget)
{
    CUIMouseGamePlay* play = MakePlay();
    play->SetTargetCameraDistance(20.0f);
    EXPECT_EQ(play->GetTargetCameraDistance(), 17.0f);
    play->SetTargetCameraDistance(0.1f);
    EXPECT_EQ(play->GetTargetCameraDistance(), 0.5f);

    CGameConn::SetCameraZoom(7.4f);
    play->SetTargetCameraDistance(4.1f);
    play->StartZoomAnimation();
    // Driven by the frame: the first step on the game clock.
    play->OnRender({0, 0}, CRectI{{0, 0}, {kWidth, kHeight}});
    EXPECT_NEAR(CGameConn::GetCameraZoom(), 7.34f, 1e-5f);
    gClock += 100;
    play->StepZoomAnimation(gClock);
    EXPECT_NEAR(CGameConn::GetCameraZoom(), 7.34f + (4.1f - 7.34f) * 0.1f, 1e-4f);
    int frames = 0;
    while (play->IsZoomAnimating() && frames < 1000)
    {
        gClock += 16;
        play->StepZoomAnimation(gClock);
        ++frames;
    }
    EXPECT_FALSE(play->IsZoomAnimating());
    EXPECT_LE(std::fabs(CGameConn::GetCameraZoom() - 4.1f), 0.06f);

    // The game objects' cameras reach the distances through the registered control; without a
    // play control it answers as if none were registered.
    CPlayCameraDistance control;
    control.SetTargetCameraDistance(9.0f);
    control.SetRestoreCameraDistance(12.0f);
    EXPECT_EQ(play->GetTargetCameraDistance(), 9.0f);
    EXPECT_EQ(control.GetRestoreCameraDistance(), 12.0f);

    // The camera reset leaves the distance alone.
    const RHXf32 distance = CGameConn::GetCameraZoom();
    play->SetMouseSensitivity(250.0f);
    play->ResetCameraView();
    EXPECT_EQ(play->GetMouseSensitivity(), 400.0f);
    EXPECT_EQ(world.fovResets, 1);
    EXPECT_EQ(CGameConn::GetCameraZoom(), distance);
    Eval("UiGamePlay.delete();");
    EXPECT_EQ(control.GetTargetCameraDistance(), CGameConn::GetCameraZoom());
    EXPECT_EQ(control.GetRestoreCameraDistance(), 0.0f);
    control.SetTargetCameraDistance(3.0f);
    CGameConn::SetCameraZoom(7.4f);
}

TEST_F(PlayControlTest, linesGoToWholeListPairsByTheirSwitchesAndMask)
{
    CUIMouseGamePlay* play = MakePlay();
    MakeLists(kAllLists);
    using Counts = std::vector<size_t>;

    play->AddNoticeToChat("no player");
    EXPECT_EQ(this->Counts(), (Counts{0, 0, 0, 0, 0, 0}));
    LocalPlayer(false);
    play->AddNoticeToChat("tips off");
    EXPECT_EQ(this->Counts(), (Counts{0, 0, 0, 0, 0, 0}));
    play->AddChatLine("a plain line ignores the switch");
    EXPECT_EQ(this->Counts(), (Counts{1, 1, 1, 1, 0, 0}));
    LocalPlayer(true);
    play->AddNoticeToChat("tips on");
    EXPECT_EQ(this->Counts(), (Counts{2, 2, 2, 2, 0, 0}));

    play->AddBattleMessage(0x2, "a hit");
    EXPECT_EQ(this->Counts(), (Counts{2, 2, 3, 3, 1, 1}));
    EXPECT_EQ(Eval("return SelectBattleType(2);"), "") << "the script function gives no result";
    play->ToggleBattleChannel(2);
    play->AddBattleMessage(0x2, "dropped");
    play->AddBattleMessage(0x100, "a status line");
    play->AddBattleMessage(0x400, "outside the ten channels");
    EXPECT_EQ(this->Counts(), (Counts{2, 2, 4, 4, 2, 2}));

    // System lines sound first, even with no list at all; GM lines skip the switch.
    play->AddSystemChatMessage("sys", 0xFF1E28C8u);
    EXPECT_EQ(gSounds, std::vector<std::string>{"GUI_0013"});
    const UIMessageList* chat = dynamic_cast<UIMessageList*>(LookupObject("UiChatTextDisplay"));
    const auto& last = *chat->Entries()[chat->Entries().size() - 1];
    EXPECT_EQ(last.channel, 10);
    EXPECT_EQ(last.colour.r, 200);
    EXPECT_EQ(last.colour.g, 40);
    EXPECT_EQ(last.colour.b, 30);
    Eval("TestGMMessage(\"gm\");");
    EXPECT_EQ(this->Counts(), (Counts{4, 4, 6, 6, 2, 2}));

    // A pair with one window missing, or of another class, receives nothing; the other pair still does.
    Eval("UiChatTextDisplay_First.delete(); new CUIControlBase(UiChatTextDisplay_First);");
    play->AddChatLine("only the custom pair");
    EXPECT_EQ(this->Counts(), (Counts{4, 0, 7, 7, 2, 2}));
    Eval("UiChatTextDisplay_First.delete(); UiDefineTextDisplay.delete();"
         "UiChatTextDisplay.delete(); UiDefineTextDisplay_First.delete();");
    gSounds.clear();
    Eval("AddSysMessage(\"no lists\");");
    EXPECT_EQ(gSounds, std::vector<std::string>{"GUI_0013"});
}

TEST_F(PlayControlTest, theSlipAndTheNoticeSinkReachThePlayControl)
{
    CPlayChatNoticeSink sink;
    MakeLists(kAllLists);
    Eval("new CUIScreenMsg(GUIWindow_Slip) { profile = PlayProfile; visible = false; };"
         "TestCanvas.addObject(GUIWindow_Slip);");
    sink.AddChatLine("before any play control");
    sink.ShowSlipMessage("nowhere");
    EXPECT_EQ(Lines("UiChatTextDisplay"), 0u);
    auto* slip = dynamic_cast<CUIScreenMsg*>(LookupObject("GUIWindow_Slip"));
    EXPECT_EQ(slip->MessageCount(), 0u);

    CUIMouseGamePlay* play = MakePlay();
    sink.ShowSlipMessage("first row\nsecond row");
    EXPECT_EQ(slip->MessageCount(), 2u);
    EXPECT_TRUE(slip->IsVisible());
    sink.AddChatLine("line");
    EXPECT_EQ(Lines("UiDefineTextDisplay_First"), 1u);
    sink.PostMiddleScreenMessage("middle", 2, 0);
    ASSERT_EQ(play->ScreenMessages().Messages(CPlayScreenMessages::Middle).size(), 1u);
    // The sink's 0xAARRGGBB becomes red, green, blue, alpha from the lowest byte.
    EXPECT_EQ(CPlayChatNoticeSink::ToLineColour(0x80C8281Eu), 0x801E28C8u);
    sink.AddSystemChatMessage("sys", 0xFFC8281Eu);
    const UIMessageList* chat = dynamic_cast<UIMessageList*>(LookupObject("UiChatTextDisplay"));
    const auto& last = *chat->Entries()[chat->Entries().size() - 1];
    EXPECT_EQ(last.colour.r, 200);
    EXPECT_EQ(last.colour.b, 30);
}

TEST_F(PlayControlTest, clearingAndForgettingLetTheObjectGo)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(true);
    ASSERT_NE(player, nullptr);
    play->PickedHit().object = player;
    play->PickedHit().point = {1, 2, 3};
    play->SetHoverObject(player);
    gameplay.selected = player;
    gameplay.target = player;
    play->ForgetObject(player);
    EXPECT_EQ(play->PickedHit().object.Get(), nullptr);
    EXPECT_EQ(gameplay.selected, nullptr);
    EXPECT_EQ(gameplay.target, nullptr);
    EXPECT_EQ(play->GetHoverObject(), player) << "the hover is not the pick";
    play->PickedHit().object = player;
    gameplay.selected = player;
    play->ClearSelectedObject();
    EXPECT_EQ(play->PickedHit().object.Get(), nullptr);
    EXPECT_EQ(play->GetHoverObject(), nullptr);
    EXPECT_EQ(gameplay.selected, nullptr);

    // Copying a hit record moves the watch with it.
    CUIMouseGamePlay::HitRecord copy;
    {
        auto* object = new CGameObject;
        CUIMouseGamePlay::HitRecord hit;
        hit.object = object;
        copy = hit;
        object->DeleteObject();
    }
    EXPECT_EQ(copy.object.Get(), nullptr);
}

TEST_F(PlayControlTest, aMiddleLineAndABubbleOverThePlayViewMatchTheGoldenImage)
{
    ProfileBitmapLayout bubble;
    bubble.bands = {{{6, 6}, {4, 6}, {6, 6}}, {{6, 4}, {4, 4}, {6, 4}}, {{6, 6}, {4, 6}, {8, 6}, {4, 6}, {6, 6}}};
    ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/bubble.png"), bubble));
    Rescan();
    Eval("new CUIStyle(style_bubble) { fontType = \"Pinned\"; fontSize = 96; bitmap = \"ui/gui/bubble\"; };");
    CUIMouseGamePlay* play = MakePlay();
    ASSERT_NE(play, nullptr);
    Player* speaker = LocalPlayer(true);
    // Below the band: its head anchor projects to about (80, 75) of the 160 x 96 view.
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, {0, 0, -4.0f});
    speaker->SetRenderTransform(at);

    const CRectI screen{{0, 0}, {kWidth, kHeight}};
    GSurface::setClipRect(screen);
    play->OnRender({0, 0}, screen);
    gClock += 10;
    play->PostMiddleScreenMessage("Middle", 1, 0);
    Eval("AddWordMessage(\"Hi\");");
    ASSERT_EQ(play->ScreenMessages().WordMessages().size(), 1u);
    GSurface::setClipRect(screen);
    play->RenderLowerMessages();
    play->RenderMiddleMessages();
    play->RenderUpperMessages();
    play->RenderWordMessages();
    GLActiveTable.glFinish();

    m_gl.ExpectMatchesGolden("tests/UI/GameView/golden/PlayMessages.png", "ZEV_KEEP_PLAY_MESSAGES_SHOT");
}

TEST_F(PlayControlTest, theAttackerIndicatorTakesAHiddenImageOnTheCircleTowardsTheAttacker)
{
    CUIMouseGamePlay* play = MakePlay();
    Eval("new CUIControlBase(GUIWindow01_BGPost) { extent = \"100 100\";"
         " new CUIImage2(Attacker_0) { extent = \"10 10\"; };"
         " new CUIImage2(Attacker_1) { extent = \"10 10\"; visible = false; }; };"
         "TestCanvas.addObject(GUIWindow01_BGPost);");
    auto image = [](const char* name) { return dynamic_cast<CUIImage2*>(LookupObject(name)); };
    play->ShowAttackerIndicator(0.0f, 10.0f);
    EXPECT_FALSE(image("Attacker_1")->IsVisible()) << "no local player";
    ASSERT_NE(LocalPlayer(true), nullptr);

    struct Case
    {
        RHXf32 x, y;
        const char* image;
        CPoint2I at;
    };
    // Radius 50 - 5; ahead of the player is the top of the circle, to its right the right side.
    const Case cases[] = {{0.0f, 10.0f, "Attacker_1", {45, 0}}, {10.0f, 0.0f, "Attacker_0", {90, 45}}};
    for (const Case& c : cases)
    {
        play->ShowAttackerIndicator(c.x, c.y);
        CUIImage2* shown = image(c.image);
        EXPECT_TRUE(shown->IsVisible()) << c.image;
        EXPECT_TRUE(shown->m_userAttenuation) << c.image;
        EXPECT_EQ(shown->GetPosition().x, c.at.x) << c.image;
        EXPECT_EQ(shown->GetPosition().y, c.at.y) << c.image;
    }
}

TEST_F(PlayControlTest, aClickGivesTheControllingBotTheGoalOfWhatItHit)
{
    CUIMouseGamePlay* play = MakePlay();
    ControllingBot& bot = GetControllingBot();
    bot.Reset();
    CUIMouseGamePlay::HitRecord ground;
    ground.point = {12.0f, 30.0f, 1.0f};
    EXPECT_FALSE(play->ClickWorld(ground)) << "no local player";
    EXPECT_EQ(bot.GetGoal(), nullptr);

    ASSERT_NE(LocalPlayer(false), nullptr);
    ASSERT_TRUE(play->ClickWorld(ground));
    auto* walk = dynamic_cast<ControllingGoal_AutoMoveTo*>(bot.GetGoal());
    ASSERT_NE(walk, nullptr) << "the ground: a quiet walk to the point";
    EXPECT_TRUE(walk->GetQuietFlag());
    EXPECT_FALSE(walk->GetRouteFlag());
    EXPECT_EQ(walk->GetTarget().x, 12.0f);
    EXPECT_EQ(walk->GetTarget().y, 30.0f);
    CPoint3F cursor{0, 0, 0};
    ASSERT_TRUE(play->GetCursorWorldPoint(cursor));
    EXPECT_EQ(cursor.y, 30.0f);

    CNpcObject npc;
    CUIMouseGamePlay::HitRecord onNpc;
    onNpc.object = &npc;
    onNpc.point = {4.0f, 5.0f, 0.0f};
    ASSERT_TRUE(play->ClickWorld(onNpc));
    EXPECT_EQ(GetClientGameplayState().GetTargetObject(), &npc);
    auto* follow = dynamic_cast<ControllingGoal_FollowTo*>(bot.GetGoal());
    ASSERT_NE(follow, nullptr) << "an NPC: walk to it and act on arrival";
    EXPECT_FALSE(follow->GetQuietFlag());

    CMonsterObject monster;
    CUIMouseGamePlay::HitRecord onMonster;
    onMonster.object = &monster;
    ASSERT_TRUE(play->ClickWorld(onMonster));
    auto* face = dynamic_cast<ControllingGoal_FaceTo*>(bot.GetGoal());
    ASSERT_NE(face, nullptr) << "a monster: turn to it and attack what is under the cursor";
    EXPECT_TRUE(face->GetAttackFlag());
    EXPECT_EQ(IControllingBotView::Get(), play);
    EXPECT_EQ(play->GetHoverObject(), &monster);

    bot.Reset();
    GetClientGameplayState().SetTargetObject(nullptr);
}

// Walking and attacking by a click need the main-hand weapon ready; the refusal says why. Talking
// to an NPC needs no weapon; in first person a click walks nowhere.
TEST_F(PlayControlTest, aClickWalksOrAttacksOnlyWithTheWeaponReadyAndNotInFirstPerson)
{
    CUIMouseGamePlay* play = MakePlay();
    ControllingBot& bot = GetControllingBot();
    bot.Reset();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    player->ClearEquipmentItem(kMainHand);
    GameplayDoubles::ScopedChatSink sink;
    CUIMouseGamePlay::HitRecord ground;
    ground.point = {12.0f, 30.0f, 1.0f};
    CMonsterObject monster;
    CUIMouseGamePlay::HitRecord onMonster;
    onMonster.object = &monster;
    for (const CUIMouseGamePlay::HitRecord* hit : {&ground, &onMonster})
    {
        sink.middleLines.clear();
        EXPECT_FALSE(play->ClickWorld(*hit));
        EXPECT_EQ(bot.GetGoal(), nullptr);
        EXPECT_FALSE(play->IsHoldingAction());
        ASSERT_EQ(sink.middleLines.size(), 1u);
        EXPECT_EQ(sink.middleLines.back().text, "Main-hand Weapon is not available.  Can not attack.");
    }
    CNpcObject npc;
    CUIMouseGamePlay::HitRecord onNpc;
    onNpc.object = &npc;
    EXPECT_TRUE(play->ClickWorld(onNpc));
    EXPECT_NE(dynamic_cast<ControllingGoal_FollowTo*>(bot.GetGoal()), nullptr) << "the NPC is walked to all the same";
    bot.Reset();

    Arm(*player);
    player->SetOptionWord(Player::OptionFirstPerson);
    sink.middleLines.clear();
    EXPECT_FALSE(play->ClickWorld(ground));
    EXPECT_EQ(bot.GetGoal(), nullptr);
    EXPECT_TRUE(sink.middleLines.empty());
    player->SetOptionWord(0);
    EXPECT_TRUE(play->ClickWorld(ground));
    EXPECT_NE(dynamic_cast<ControllingGoal_AutoMoveTo*>(bot.GetGoal()), nullptr);
    EXPECT_TRUE(play->IsHoldingAction());
    bot.Reset();
    GetClientGameplayState().SetTargetObject(nullptr);
}

namespace
{
// The questions asked, as "text|yes|no".
class RecordingDialogs : public IEventDialogs
{
  public:
    RecordingDialogs() { IEventDialogs::Set(this); }
    ~RecordingDialogs() override { IEventDialogs::Set(nullptr); }
    void ShowYesNoDialog(const char* text, const char* yes, const char* no) override
    {
        asked.push_back(std::string(text) + "|" + yes + "|" + no);
    }
    std::vector<std::string> asked;
};

// The request codes posted on the connection from the index on.
std::vector<RHXu32> PostedCodes(const CGameConn& connection, RHXu32 from = 0)
{
    std::vector<RHXu32> codes;
    for (RHXu32 i = from; i < connection.GetOrderedSendQueueLength(); ++i)
        if (const auto* e = dynamic_cast<const CClientGamePlayEvent*>(connection.GetOrderedSendEvent(i)))
            codes.push_back(e->GetRequestCode());
    return codes;
}
} // namespace

TEST_F(PlayControlTest, aClickCompletesThePreparedItemUseOnAFittingTargetAndEndsTheTargeting)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    Eval("function InitFetchTimeProgress(%t, %title) { $Progress = %t @ \" \" @ %title; }");
    ItemTemplate salve;
    salve.Code = gStringTable->Intern("ITEM05_0_009", true);
    salve.Kind = 5;
    salve.UseTargetFlags = 1;
    salve.Word625 = 3;
    auto* shortcut = new ItemShortcut();
    auto* item = new CItem();
    item->SetTemplate(&salve);
    shortcut->ReplaceItem(item);
    shortcut->Count = 2;
    ASSERT_TRUE(player->SetInventorySlot(4, OwnItemShortcut(shortcut)));
    ClientGameplayState& state = GetClientGameplayState();
    state.LoadCursorNames();
    state.EnableCursorModes();
    const auto prepare = [&]
    {
        state.ResetCursor(1);
        state.SetPrepareAction(std::make_unique<ClientGameplayAction_ItemUse>());
        auto place = std::make_unique<ClientGameplayParam_ShortcutInfo>();
        place->slot = {1, 4, 0};
        ASSERT_TRUE(state.AddPrepareParam(std::move(place)));
    };

    // A monster within reach: the use goes out, with its progress and the timed-operation slot.
    CMonsterObject monster;
    CUIMouseGamePlay::HitRecord onMonster;
    onMonster.object = &monster;
    prepare();
    ASSERT_TRUE(play->ClickWorld(onMonster));
    EXPECT_EQ(PostedCodes(*m_connection), std::vector<RHXu32>{14});
    EXPECT_STREQ(Con::getVariable("$Progress"), "3000 Item Use");
    EXPECT_EQ(state.GetOperationKind(), 1);
    EXPECT_EQ(state.GetPrepareAction(), nullptr);
    EXPECT_EQ(state.GetCursorMode(), 0);
    state.EndOperation();

    // Another player does not fit an item without the player flags; the ground without the user
    // under the cursor neither: nothing goes out, and the targeting still ends.
    Player other;
    CUIMouseGamePlay::HitRecord onPlayer;
    onPlayer.object = &other;
    CUIMouseGamePlay::HitRecord ground;
    for (const CUIMouseGamePlay::HitRecord* hit : {&onPlayer, &ground})
    {
        prepare();
        ASSERT_TRUE(play->ClickWorld(*hit));
        EXPECT_EQ(PostedCodes(*m_connection).size(), 1u);
        EXPECT_EQ(state.GetPrepareAction(), nullptr);
    }
    // The prepared place emptied meanwhile: nothing is sent, the targeting ends.
    prepare();
    player->ClearInventorySlot(4);
    ASSERT_TRUE(play->ClickWorld(onMonster));
    EXPECT_EQ(PostedCodes(*m_connection).size(), 1u);
    EXPECT_EQ(state.GetPrepareAction(), nullptr);
}

TEST_F(PlayControlTest, aDraggedShortcutLetGoOverTheWorldIsDroppedQuestionedOrEnded)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    RecordingDialogs dialogs;
    ItemTemplate potion;
    potion.Code = gStringTable->Intern("ITEM05_0_001", true);
    potion.Kind = 5;
    const auto make = [&]
    {
        auto* shortcut = new ItemShortcut();
        auto* item = new CItem();
        item->SetTemplate(&potion);
        shortcut->ReplaceItem(item);
        shortcut->Count = 1;
        return shortcut;
    };
    ASSERT_TRUE(player->SetInventorySlot(2, OwnItemShortcut(make())));
    ASSERT_TRUE(player->SetShortcutPanelSlot(5, make()));
    ClientGameplayState& state = GetClientGameplayState();
    CUIMouseGamePlay::HitRecord ground;

    // An inventory item: the discard question with the interface scripts' answers.
    state.BeginDragShortcut(1, 2, 0, 1, 0, 0);
    ASSERT_TRUE(play->ClickWorld(ground));
    EXPECT_EQ(dialogs.asked, std::vector<std::string>{
                                 "Do you really want to discard this item?|YesToDropItem();|CancelToDropItem();"});
    EXPECT_TRUE(state.HasDragShortcut()) << "the answer acts on the drag";
    // A remembered slot (kind 4) is not let go here: the click walks.
    state.BeginDragShortcut(1, 2, 0, 4, 0, 0);
    dialogs.asked.clear();
    ASSERT_TRUE(play->ClickWorld(ground));
    EXPECT_TRUE(dialogs.asked.empty());
    // The bar's shortcut is dropped at once; any other drag only ends.
    state.BeginDragShortcut(0, 5, 0, 1, 0, 0);
    ASSERT_TRUE(play->ClickWorld(ground));
    EXPECT_EQ(PostedCodes(*m_connection), std::vector<RHXu32>{13});
    EXPECT_FALSE(state.HasDragShortcut());
    state.BeginDragShortcut(8, 0, 0, 1, 0, 0);
    ASSERT_TRUE(play->ClickWorld(ground));
    EXPECT_FALSE(state.HasDragShortcut());
    EXPECT_TRUE(dialogs.asked.empty());
    GetControllingBot().Reset();
}

namespace
{
// A surface of the given kind bits whose ray cast is the segment against its object box.
class TestSurface : public CRenderableObject
{
  public:
    TestSurface(RHXu32 typeMask, const CBox3F& box)
    {
        m_typeMask = typeMask;
        SetObjectBox(box);
        ResetWorldBox();
        ResetRenderWorldBox();
    }
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        RHXf32 t;
        CPoint3F normal;
        if (!GetObjectBox().CollideLine(start, end, &t, &normal))
            return false;
        info->t = t;
        info->object = this;
        info->normal = normal;
        return true;
    }
};

// A one-unit box around the point, so that the reach test measures from its centre.
template <class T> void Place(T& object, const CPoint3F& at)
{
    object.SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    object.SetPosition(at);
    object.ResetWorldBox();
}

UIEvent At(RHXi32 x, RHXi32 y)
{
    UIEvent event;
    event.point = {x, y};
    return event;
}
} // namespace

TEST_F(PlayControlTest, theHoverCursorFollowsTheTargetKindAndTheReach)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    Place(*player, {0, 0, 0});
    CMonsterObjectData fighter, box, ore;
    box.m_kind = CMonsterObjectData::kKindTreasureBox;
    ore.m_kind = CMonsterObjectData::kKindOre;
    CMonsterObject monster, chest, vein;
    ASSERT_TRUE(monster.OnNewDataBlock(&fighter));
    ASSERT_TRUE(chest.OnNewDataBlock(&box));
    ASSERT_TRUE(vein.OnNewDataBlock(&ore));
    CMonsterBody body;
    CNpcObject npc;
    struct Case
    {
        const char* name;
        CGameObject* object;
        RHXi32 nearMode, farMode;
    };
    const Case cases[] = {
        {"body", &body, 6, 7},  {"monster", &monster, 1, 2}, {"treasure box", &chest, 0, 0},
        {"ore", &vein, 10, 11}, {"NPC", &npc, 4, 5},         {"nothing", nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        if (!c.object)
        {
            EXPECT_EQ(play->HoverCursorMode(nullptr), 0);
            continue;
        }
        Place(*c.object, {1.5f, 0, 0});
        EXPECT_EQ(play->HoverCursorMode(c.object), c.nearMode) << c.name << " within reach";
        Place(*c.object, {40.0f, 0, 0});
        EXPECT_EQ(play->HoverCursorMode(c.object), c.farMode) << c.name << " out of reach";
    }
    // The first-person option takes attacking off the cursor, not talking.
    player->SetOptionWord(Player::OptionFirstPerson);
    EXPECT_EQ(play->HoverCursorMode(&monster), 0);
    EXPECT_EQ(play->HoverCursorMode(&npc), 5);
}

TEST_F(PlayControlTest, theMousePicksPastThePlayerAndAGroundClickHeldKeepsWalking)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    ClientGameplayState& state = GetClientGameplayState();
    state.LoadCursorNames();
    ControllingBot& bot = GetControllingBot();
    bot.Reset();
    // The camera at (0, -10, 0) looks along +y: the player stands on the centre ray before the
    // monster, and a terrain wall closes the view at y 30.
    Place(*player, {0, 0, 0});
    CMonsterObjectData fighter;
    CMonsterObject monster;
    ASSERT_TRUE(monster.OnNewDataBlock(&fighter));
    Place(monster, {0, 20, 0});
    TestSurface ground(TypeMasks::TerrainObject, {{-100, 30, -100}, {100, 31, 100}});
    ASSERT_TRUE(gClientObjectDB.AddObject(player));
    ASSERT_TRUE(gClientObjectDB.AddObject(&monster));
    ASSERT_TRUE(gClientObjectDB.AddObject(&ground));
    // A frame saves the view's projection that the pick ray unprojects through.
    const CRectI screen{{0, 0}, {kWidth, kHeight}};
    GSurface::setClipRect(screen);
    play->OnRender({0, 0}, screen);
    // Canvas rows count downwards: a point near the top looks up.
    CUIMouseGamePlay::HitRecord high;
    ASSERT_TRUE(play->PickAt({80, 8}, high));
    EXPECT_GT(high.point.z, 10.0f);

    play->OnMouseMove(At(80, 48));
    EXPECT_EQ(play->GetHoverObject(), &monster);
    EXPECT_TRUE(monster.IsMouseOver());
    EXPECT_EQ(state.GetCursorMode(), 2) << "an attackable monster out of reach";
    EXPECT_EQ(player->GetCollisionDisableCount(), 0) << "the player's collision is back on";

    ASSERT_TRUE(gClientObjectDB.RemoveObject(&monster));
    play->OnMouseMove(At(80, 48));
    EXPECT_EQ(play->GetHoverObject(), nullptr);
    EXPECT_FALSE(monster.IsMouseOver()) << "told that the cursor left";
    EXPECT_EQ(state.GetCursorMode(), 0);

    play->OnMouseDown(At(80, 48));
    EXPECT_TRUE(play->IsHoldingAction());
    EXPECT_EQ(state.GetCursorMode(), 3);
    auto* walk = dynamic_cast<ControllingGoal_AutoMoveTo*>(bot.GetGoal());
    ASSERT_NE(walk, nullptr);
    EXPECT_NEAR(walk->GetTarget().x, 0.0f, 1e-3f);
    EXPECT_NEAR(walk->GetTarget().y, 30.0f, 1e-3f);

    // Held and moved to the right: the goal follows the cursor over the ground.
    play->OnMouseDragged(At(120, 48));
    walk = dynamic_cast<ControllingGoal_AutoMoveTo*>(bot.GetGoal());
    ASSERT_NE(walk, nullptr);
    EXPECT_GT(walk->GetTarget().x, 5.0f);
    EXPECT_NEAR(walk->GetTarget().y, 30.0f, 1e-3f);

    play->OnMouseUp(At(120, 48));
    EXPECT_FALSE(play->IsHoldingAction());
    // The bot's cursor point is the ground under the last ray, even after a hover over nothing.
    play->OnMouseMove(At(120, 48));
    CPoint3F cursor{0, 0, 0};
    ASSERT_TRUE(play->GetCursorWorldPoint(cursor));
    EXPECT_GT(cursor.x, 5.0f);
    EXPECT_NEAR(cursor.y, 30.0f, 1e-3f);
    bot.Reset();
    play->OnMouseDragged(At(80, 48));
    EXPECT_EQ(bot.GetGoal(), nullptr) << "a drag after the release walks nowhere";

    // The middle button walks to the ground under it; over the monster it only picks it, and in
    // the first-person option it does nothing.
    bot.Reset();
    ASSERT_TRUE(gClientObjectDB.AddObject(&monster));
    play->OnMiddleMouseDown(At(80, 48));
    EXPECT_EQ(bot.GetGoal(), nullptr);
    EXPECT_EQ(play->PickedHit().object.Get(), &monster);
    play->OnMiddleMouseUp(At(80, 48));
    ASSERT_TRUE(gClientObjectDB.RemoveObject(&monster));
    play->OnMiddleMouseDown(At(120, 48));
    walk = dynamic_cast<ControllingGoal_AutoMoveTo*>(bot.GetGoal());
    ASSERT_NE(walk, nullptr);
    EXPECT_GT(walk->GetTarget().x, 5.0f);
    EXPECT_NEAR(walk->GetTarget().y, 30.0f, 1e-3f);
    play->OnMiddleMouseUp(At(120, 48));
    bot.Reset();
    player->SetOptionWord(Player::OptionFirstPerson);
    play->OnMiddleMouseDown(At(120, 48));
    EXPECT_EQ(bot.GetGoal(), nullptr);
    play->OnMiddleMouseUp(At(120, 48));
    player->SetOptionWord(0);

    // A dead player's press walks nowhere.
    player->m_lifeState = CControlObject::kDead;
    play->OnMouseDown(At(80, 48));
    EXPECT_EQ(bot.GetGoal(), nullptr);
    EXPECT_FALSE(play->IsHoldingAction());
    player->m_lifeState = CControlObject::kAlive;

    ASSERT_TRUE(gClientObjectDB.RemoveObject(&ground));
    ASSERT_TRUE(gClientObjectDB.RemoveObject(player));
    bot.Reset();
}

TEST_F(PlayControlTest, aRightClickOpensCollectsSelectsOrFacesByTheTarget)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    Place(*player, {0, 0, 0});
    ClientGameplayState& state = GetClientGameplayState();
    ControllingBot& bot = GetControllingBot();
    bot.Reset();
    auto middle = [&]()
    {
        const auto& band = play->ScreenMessages().Messages(CPlayScreenMessages::Middle);
        return band.empty() ? std::string() : band.back().text;
    };
    auto hitOn = [](CGameObject* object)
    {
        CUIMouseGamePlay::HitRecord hit;
        hit.object = object;
        hit.point = object->GetPosition();
        return hit;
    };

    // A body: busy, too far, then opened (another's: the loot refusal).
    CMonsterBody body;
    Place(body, {40, 0, 0});
    player->m_busyFlags = 1;
    ASSERT_TRUE(play->RightClickObject(hitOn(&body)));
    EXPECT_EQ(middle(), gSystemMessages.Fixed(4));
    player->m_busyFlags = 0;
    ASSERT_TRUE(play->RightClickObject(hitOn(&body)));
    EXPECT_EQ(middle(), gSystemMessages.Fixed(49));
    Place(body, {1.5f, 0, 0});
    ASSERT_TRUE(play->RightClickObject(hitOn(&body)));
    EXPECT_EQ(player->GetLootObject(), &body);

    // A treasure box within reach: the five-second collect claims the timed slot (3, 1); the
    // second try is busy; out of reach it is too far.
    CMonsterObjectData boxData;
    boxData.m_kind = CMonsterObjectData::kKindTreasureBox;
    CMonsterObject chest;
    ASSERT_TRUE(chest.OnNewDataBlock(&boxData));
    Place(chest, {1.5f, 0, 0});
    state.EndOperation();
    ASSERT_TRUE(play->RightClickObject(hitOn(&chest)));
    EXPECT_EQ(state.GetOperationKind(), 3);
    EXPECT_EQ(state.GetOperationValue(), 1);
    EXPECT_EQ(player->GetInteractObject(), &chest);
    play->ScreenMessages().Clear();
    ASSERT_TRUE(play->RightClickObject(hitOn(&chest)));
    EXPECT_EQ(middle(), gSystemMessages.Fixed(4)) << "the second collect is busy";
    state.EndOperation();
    Place(chest, {40, 0, 0});
    ASSERT_TRUE(play->RightClickObject(hitOn(&chest)));
    EXPECT_EQ(middle(), gSystemMessages.Fixed(3));

    // A monster is selected; an NPC within reach is selected, targeted and faced.
    CMonsterObjectData fighter;
    CMonsterObject monster;
    ASSERT_TRUE(monster.OnNewDataBlock(&fighter));
    Place(monster, {40, 0, 0});
    ASSERT_TRUE(play->RightClickObject(hitOn(&monster)));
    EXPECT_EQ(state.GetSelectObject(), &monster);
    CNpcObject npc;
    Place(npc, {1.5f, 0, 0});
    ASSERT_TRUE(play->RightClickObject(hitOn(&npc)));
    EXPECT_EQ(state.GetSelectObject(), &npc);
    EXPECT_EQ(state.GetTargetObject(), &npc);
    auto* face = dynamic_cast<ControllingGoal_FaceTo*>(bot.GetGoal());
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->GetAttackFlag());
    // Out of reach the NPC is only selected.
    state.SetTargetObject(nullptr);
    Place(npc, {40, 0, 0});
    ASSERT_TRUE(play->RightClickObject(hitOn(&npc)));
    EXPECT_EQ(state.GetTargetObject(), nullptr);

    EXPECT_FALSE(play->RightClickObject(CUIMouseGamePlay::HitRecord{})) << "the bare ground";
    state.SetSelectObject(nullptr);
    player->SetInteractObject(nullptr);
    bot.Reset();
}

// ---- The camera ----

std::vector<CPoint2I> gWarps;
void RecordWarp(const CPoint2I& point)
{
    gWarps.push_back(point);
}

TEST_F(PlayControlTest, theCameraKeysStepOnTheirIntervalsWithinThePitchLimitAndTheZoomSteps)
{
    CUIMouseGamePlay* play = MakePlay();
    // Without a local player the pitch and yaw keys step nothing.
    CGameConn::SetCameraPitch(2.2f);
    CGameConn::SetCameraYaw(0.0f);
    Eval("CameraUp(\"TrUe\");");
    ASSERT_TRUE(play->IsCameraKeyHeld(CUIMouseGamePlay::kCameraUpKey));
    play->StepCameraKeys(gClock);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 2.2f);

    // The key values: "true" in any case or a non-zero number set the flag, others clear it.
    const struct
    {
        const char* value;
        bool held;
    } values[] = {{"1", true}, {"0", false}, {"TRUE", true}, {"no", false}, {"-2.5", true}, {"", false}};
    for (const auto& v : values)
    {
        Eval(std::string("CameraLeft(\"") + v.value + "\");");
        EXPECT_EQ(play->IsCameraKeyHeld(CUIMouseGamePlay::kCameraLeftKey), v.held) << v.value;
    }

    ASSERT_NE(LocalPlayer(false), nullptr);
    Eval("CameraLeft(1); CameraZoomIn(true);");
    gClock += 1000;
    const RHXu32 start = gClock;
    play->StepCameraKeys(start);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 2.17f);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraYaw(), -0.05f);
    EXPECT_FLOAT_EQ(play->GetTargetCameraDistance(), 4.1f);
    EXPECT_TRUE(play->IsZoomAnimating());
    // Nothing more before the intervals have passed.
    play->StepCameraKeys(start + 49);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 2.17f);
    play->StepCameraKeys(start + 50);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 2.14f);
    EXPECT_FLOAT_EQ(play->GetTargetCameraDistance(), 4.1f);
    // Zoom steps every 200 ms: 4.1, 0.8, then held at 0.5. Pitch stops at its limit; yaw has none.
    std::vector<RHXf32> targets;
    for (RHXu32 t = start + 100; t <= start + 600; t += 50)
    {
        play->StepCameraKeys(t);
        if (targets.empty() || targets.back() != play->GetTargetCameraDistance())
            targets.push_back(play->GetTargetCameraDistance());
    }
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_FLOAT_EQ(targets[0], 4.1f);
    EXPECT_NEAR(targets[1], 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(targets[2], 0.5f);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 2.094f);
    EXPECT_NEAR(CGameConn::GetCameraYaw(), -0.05f * 13, 1e-4f);
    // The keys released, the periodic update of the client moves nothing.
    Eval("CameraUp(0); CameraLeft(0); CameraZoomIn(0);");
    const RHXf32 yaw = CGameConn::GetCameraYaw();
    gClock = start + 2000;
    play->PeriodicUpdate();
    EXPECT_EQ(CGameConn::GetCameraYaw(), yaw);
    CGameConn::SetCameraYaw(0.0f);
    CGameConn::SetCameraPitch(3.0f);
}

TEST_F(PlayControlTest, theWheelZoomsTheDistanceOrInFirstPersonTheFieldOfView)
{
    CUIMouseGamePlay* play = MakePlay();
    UIEvent event;
    // Without a player the distance steps; zooming out is refused while an obstacle holds the
    // camera closer than the chosen distance.
    play->SetTargetCameraDistance(7.4f);
    EXPECT_TRUE(play->OnWheelUp(event));
    EXPECT_FLOAT_EQ(play->GetTargetCameraDistance(), 4.1f);
    play->SetRestoreCameraDistance(9.0f);
    EXPECT_TRUE(play->OnWheelDown(event));
    EXPECT_FLOAT_EQ(play->GetTargetCameraDistance(), 4.1f);
    play->SetRestoreCameraDistance(0.0f);
    EXPECT_TRUE(play->OnWheelDown(event));
    EXPECT_FLOAT_EQ(play->GetTargetCameraDistance(), 7.4f);
    play->SetTargetCameraDistance(16.0f);
    play->ZoomStep(false);
    EXPECT_FLOAT_EQ(play->GetTargetCameraDistance(), 17.0f);

    // First person: the field of view within 15-90 and the sensitivity with it; the distance stays.
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    player->SetOptionWord(Player::OptionFirstPerson);
    world.fov = 90.0f;
    play->ZoomStep(false);
    EXPECT_EQ(world.fov, 90.0f);
    EXPECT_EQ(play->GetMouseSensitivity(), 400.0f);
    world.fov = 20.0f;
    play->ZoomStep(true);
    EXPECT_EQ(world.fov, 15.0f);
    EXPECT_EQ(play->GetMouseSensitivity(), 3400.0f);
    play->ZoomStep(false);
    EXPECT_EQ(world.fov, 20.0f);
    EXPECT_EQ(play->GetMouseSensitivity(), 3200.0f);
    EXPECT_FLOAT_EQ(play->GetTargetCameraDistance(), 17.0f);
}

TEST_F(PlayControlTest, aRightDragTurnsTheCameraFromTheAnchorAfterTurningTheCharacterToIt)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    Place(*player, {0, 0, 0});
    player->m_yaw = 0.1f;
    CGameConn::SetCameraYaw(6.2f);
    CGameConn::SetCameraPitch(3.0f);
    gMoveInputs.yaw = 0.0f;

    UIEvent event;
    event.point = {50, 50};
    play->OnRightMouseDown(event);
    EXPECT_EQ(play->GetRightDragState(), 1);
    // The shorter way round: 6.2 - 0.1 - 2 pi, not 6.1.
    EXPECT_NEAR(gMoveInputs.yaw, 6.2f - 0.1f - 6.2831855f, 1e-4f);

    // Without a shell that moves the cursor, each step turns by the whole offset from the anchor.
    const RHXf32 turned = gMoveInputs.yaw;
    event.point = {90, 70};
    play->OnRightMouseDragged(event);
    EXPECT_EQ(play->GetRightDragState(), 2);
    EXPECT_NEAR(CGameConn::GetCameraYaw(), 6.2f + 0.1f, 1e-5f);
    EXPECT_NEAR(CGameConn::GetCameraPitch(), 3.05f, 1e-5f);
    EXPECT_NEAR(gMoveInputs.yaw, turned + 0.1f, 1e-5f);
    play->OnRightMouseDragged(event);
    EXPECT_NEAR(CGameConn::GetCameraYaw(), 6.2f + 0.2f, 1e-5f);
    // With one, the cursor goes back to the anchor after every step.
    UIControlHooks::SetCursorWarper(RecordWarp);
    gWarps.clear();
    event.point = {30, 50};
    play->OnRightMouseDragged(event);
    UIControlHooks::SetCursorWarper(nullptr);
    ASSERT_EQ(gWarps.size(), 1u);
    EXPECT_EQ(gWarps[0].x, 50);
    EXPECT_EQ(gWarps[0].y, 50);
    EXPECT_NEAR(CGameConn::GetCameraYaw(), 6.2f + 0.15f, 1e-5f);
    // The pitch keeps its limits under the drag.
    event.point = {50, 50 + 4000};
    play->OnRightMouseDragged(event);
    EXPECT_FLOAT_EQ(CGameConn::GetCameraPitch(), 4.538f);

    play->OnRightMouseUp(event);
    EXPECT_EQ(play->GetRightDragState(), 0);
    // A dead character's drag turns nothing.
    player->m_lifeState = CControlObject::kDead;
    event.point = {50, 50};
    play->OnRightMouseDown(event);
    const RHXf32 yaw = CGameConn::GetCameraYaw();
    event.point = {250, 50};
    play->OnRightMouseDragged(event);
    EXPECT_EQ(CGameConn::GetCameraYaw(), yaw);
    EXPECT_EQ(play->GetRightDragState(), 1);
    play->OnRightMouseUp(event);
    EXPECT_EQ(play->GetRightDragState(), 0);
    CGameConn::SetCameraYaw(0.0f);
    CGameConn::SetCameraPitch(3.0f);
    gMoveInputs.yaw = 0.0f;
}

TEST_F(PlayControlTest, mouseLookNeedsTheFirstPersonOptionAndAlignmentAndTheViewRequestGoThroughTheConnection)
{
    CUIMouseGamePlay* play = MakePlay();
    GameplayDoubles::RecordingConsole calls;
    calls.Define("PopHotKeyMap0");
    calls.Define("PushHotKeyMap0");
    GameplayDoubles::CapturingGameConn connection;
    Player player;
    connection.SetControlObject(&player);
    ClientGameplayState& state = GetClientGameplayState();

    // The option off: mouse-look stays off.
    play->SetMouseLook(true);
    Eval("SetFirstPersonMouse();");
    EXPECT_FALSE(state.GetMouseLookFlag());
    EXPECT_TRUE(calls.Calls().empty());

    player.SetOptionWord(Player::OptionFirstPerson);
    Eval("SetFirstPersonMouse();");
    EXPECT_TRUE(state.IsMouseLookActive());
    EXPECT_TRUE(state.IsSystemCursorHidden());
    EXPECT_STREQ(Con::getVariable("$IsPressY"), "false");
    // In mouse-look the right drag turns nothing (the hover does).
    CGameConn::SetCameraYaw(1.0f);
    UIEvent event;
    event.point = {10, 10};
    play->OnRightMouseDown(event);
    event.point = {110, 10};
    play->OnRightMouseDragged(event);
    EXPECT_EQ(CGameConn::GetCameraYaw(), 1.0f);
    play->OnRightMouseUp(event);
    // The hover turns the camera and the character by the cursor's offset from the crosshair's
    // centre (here 80, 48).
    Eval("new CUIControlBase(GUIWindow01_BGPost) { position = \"70 38\"; extent = \"20 20\"; };"
         "TestCanvas.addObject(GUIWindow01_BGPost);");
    const RHXf32 turnBefore = gMoveInputs.yaw;
    play->SetMouseSensitivity(400.0f);
    event.point = {120, 48};
    play->OnMouseMove(event);
    EXPECT_NEAR(CGameConn::GetCameraYaw(), 1.0f + 40.0f / 400.0f, 1e-6f);
    EXPECT_NEAR(gMoveInputs.yaw - turnBefore, 40.0f / 400.0f, 1e-6f);
    gMoveInputs.yaw = turnBefore;
    Eval("GUIWindow01_BGPost.delete();");
    Eval("SetFirstPersonMouse();");
    EXPECT_FALSE(state.GetMouseLookFlag());
    EXPECT_FALSE(state.IsSystemCursorHidden());
    EXPECT_STREQ(Con::getVariable("$IsPressY"), "true");
    EXPECT_EQ(calls.Calls(), (std::vector<std::string>{"PopHotKeyMap0()", "PushHotKeyMap0()"}));

    // The camera swings behind the character, brought into 0 to 2 pi.
    player.m_yaw = -0.5f;
    Eval("SetCameraDiffYaw();");
    EXPECT_NEAR(CGameConn::GetCameraYaw(), 6.2831855f - 0.5f, 1e-5f);
    CGameConn::SetCameraYaw(0.0f);

    // The view option goes to the server as request 32 [1024, 0].
    Eval("CameraFirstPerson();");
    ASSERT_EQ(connection.PostedCount(), 1u);
    const CClientGamePlayEvent* request = connection.Posted(0);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetRequestCode(), 32u);
    ASSERT_EQ(request->GetShortCount(), 2);
    EXPECT_EQ(request->GetShortArg(0), 1024);
    EXPECT_EQ(request->GetShortArg(1), 0);
    EXPECT_EQ(request->GetIntCount(), 0);
}

TEST_F(PlayControlTest, theServersViewModeNeedsNoOptionAndAWordMessageGoesOverItsGameObject)
{
    CUIMouseGamePlay* play = MakePlay();
    GameplayDoubles::RecordingConsole calls;
    calls.Define("PopHotKeyMap0");
    calls.Define("PushHotKeyMap0");
    GameplayDoubles::CapturingGameConn connection;
    Player player;
    connection.SetControlObject(&player);
    ClientGameplayState& state = GetClientGameplayState();
    IPlayControl* control = play;
    control->SetViewMode(true);
    EXPECT_TRUE(state.GetMouseLookFlag()) << "without the first-person option";
    EXPECT_TRUE(state.IsSystemCursorHidden());
    control->SetViewMode(false);
    EXPECT_FALSE(state.GetMouseLookFlag());
    EXPECT_FALSE(state.IsSystemCursorHidden());
    EXPECT_EQ(calls.Calls(), (std::vector<std::string>{"PopHotKeyMap0()", "PushHotKeyMap0()"}));
    play->SetMouseSensitivity(90.0f);
    control->ResetCamera();
    EXPECT_EQ(play->GetMouseSensitivity(), 400.0f);

    control->QueueWordMessage("Here!", &player, 0xFF0000FFu);
    CObjectBase notAGameObject;
    control->QueueWordMessage("lost", &notAGameObject, 0xFFFFFFFFu);
    ASSERT_EQ(play->ScreenMessages().WordMessages().size(), 1u);
    const auto& word = play->ScreenMessages().WordMessages()[0];
    EXPECT_EQ(word.text, "Here!");
    EXPECT_EQ(word.object.Get(), &player);
    EXPECT_EQ(word.colour.r, 1.0f);
    EXPECT_EQ(word.colour.g, 0.0f);
    EXPECT_EQ(word.colour.a, 1.0f);
}

// ---- The world object tooltip ----

TEST_F(PlayControlTest, theObjectTooltipColoursNameAndLevelAndShowsRankHealthModeAndBar)
{
    CUIMouseGamePlay* play = MakePlay();
    GameplayDoubles::RecordingConsole calls;
    calls.Define("ShowObjFn");
    Eval("new CUIControlBase(GUIWindow01) { profile = PlayProfile; extent = \"160 96\";"
         " new CUIControlBase(PlayerMsg) { profile = PlayProfile; extent = \"80 40\"; visible = 0;"
         "  new CUITextLabel(GUIPlayerMsgText2) { profile = PlayProfile; extent = \"80 40\"; }; };"
         " new CUIImage(Tip_objAttackMode) { profile = PlayProfile; extent = \"8 8\"; };"
         " new CUIControlBase(Tip_Fn) { profile = PlayProfile; extent = \"69 4\"; };"
         " new CUIControlBase(Lower) { profile = PlayProfile; extent = \"8 8\"; }; };"
         "$IsScreenShotMode = true;");
    auto* label = dynamic_cast<CUITextLabel*>(LookupObject("GUIPlayerMsgText2"));
    auto* box = dynamic_cast<CUIControlBase*>(LookupObject("PlayerMsg"));
    auto* image = dynamic_cast<CUIImage*>(LookupObject("Tip_objAttackMode"));
    auto* bar = dynamic_cast<CUIControlBase*>(LookupObject("Tip_Fn"));
    ASSERT_TRUE(label && box && image && bar);
    Player* local = LocalPlayer(false);
    ASSERT_NE(local, nullptr);
    local->m_level = 20;
    const auto shown = [&](CGameObject* object)
    {
        label->AssignText("", 0);
        play->ShowObjectTooltip(object);
        return std::string(label->GetText() ? label->GetText() : "");
    };

    CMonsterObjectData wolfData;
    wolfData.m_displayName = "Wolf";
    wolfData.m_rank = 1;
    wolfData.m_kind = 0;
    wolfData.m_attackMode = 2;
    wolfData.m_composition[0] = 1;
    wolfData.m_composition[1] = 1;
    wolfData.m_composition[2] = 2;
    CMonsterObject wolf;
    ASSERT_TRUE(wolf.OnNewDataBlock(&wolfData));
    wolf.m_baseMaxHP = 100;
    const struct
    {
        RHXu16 level;
        RHXi32 hp;
        const char* text;
    } monsters[] = {
        // Without a camp, to a player with no PK value: yellow out of battle. 16 levels above:
        // unknown; 15 above: orange.
        {36, 50,
         "<spush><color:FFFF00>Wolf<spop>\n<spush><color:FF0000>LV: \?\?\?<spop>\t"
         "<spush><color:FFFFFF>Elite<spop>\t<spush><color:FFFFFF>Mutation Creature<spop>\n"
         "<spush><color:E5CC80>slightly injured<spop>\n"},
        {35, 49,
         "<spush><color:FFFF00>Wolf<spop>\n<spush><color:F47A02>LV: 35<spop>\t"
         "<spush><color:FFFFFF>Elite<spop>\t<spush><color:FFFFFF>Mutation Creature<spop>\n"
         "<spush><color:F47A02>seriously injured<spop>\n"},
        {20, 0,
         "<spush><color:FFFF00>Wolf<spop>\n<spush><color:FFFFFF>LV: 20<spop>\t"
         "<spush><color:FFFFFF>Elite<spop>\t<spush><color:FFFFFF>Mutation Creature<spop>\n"
         "<spush><color:E0F214>dead<spop><spop>\n"},
        {4, 100,
         "<spush><color:FFFF00>Wolf<spop>\n<spush><color:D6E3BC>LV: 4<spop>\t"
         "<spush><color:FFFFFF>Elite<spop>\t<spush><color:FFFFFF>Mutation Creature<spop>\n"
         "<spush><color:FFFFFF>not injured<spop>\n"},
    };
    for (const auto& m : monsters)
    {
        wolf.m_level = m.level;
        wolf.m_hp = m.hp;
        EXPECT_EQ(shown(&wolf), m.text) << m.level;
    }
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(image->IsVisible() && bar->IsVisible());
    EXPECT_STREQ(image->m_bitmapName, "Client/GUI/Skins_en/AttackMode_2.png");
    EXPECT_EQ(calls.Calls().back(), "ShowObjFn(17,17,35)");
    // The box drawn over the window's other controls.
    auto* window = dynamic_cast<CUIControlBase*>(LookupObject("GUIWindow01"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Last(), box);
    // To a player with a PK value a hostile monster is red, a peaceable one yellow until it is in
    // battle.
    local->m_pkValue = 3;
    wolf.m_level = 20;
    EXPECT_EQ(shown(&wolf).substr(0, 35), "<spush><color:FF0000>Wolf<spop>\n<sp");
    wolfData.m_hostility = 1;
    wolfData.m_attackMode = 7;
    EXPECT_EQ(shown(&wolf).substr(0, 35), "<spush><color:FFFF00>Wolf<spop>\n<sp");
    EXPECT_STREQ(image->m_bitmapName, "Client/GUI/Skins_en/AttackMode_X.png");
    wolf.m_inBattle = true;
    EXPECT_EQ(shown(&wolf).substr(0, 35), "<spush><color:FF0000>Wolf<spop>\n<sp");
    local->m_pkValue = 0;
    EXPECT_EQ(shown(&wolf).substr(0, 35), "<spush><color:FF0000>Wolf<spop>\n<sp");

    // Players: the name by PK value and the PvP mark.
    Player other;
    other.SetName("Rook");
    other.m_level = 18;
    other.m_baseMaxHP = 10;
    other.m_hp = 10;
    const struct
    {
        RHXi32 pk;
        RHXu32 options;
        const char* colour;
    } players[] = {
        {12, 0, "860000"}, {7, 0, "FF0000"}, {1, 0, "FF8787"}, {0, Player::OptionPvP, "9D38E0"}, {0, 0, "FFFFFF"}};
    for (const auto& p : players)
    {
        other.m_pkValue = p.pk;
        other.SetOptionWord(p.options);
        EXPECT_EQ(shown(&other), std::string("<spush><color:") + p.colour +
                                     ">Rook<spop>\n<spush><color:FFFFFF>LV: 18<spop>\t\n"
                                     "<spush><color:FFFFFF>not injured<spop>\n")
            << p.pk;
    }
    EXPECT_EQ(calls.Calls().back(), "ShowObjFn(0,0,0)");

    // An NPC: its name and title; image and bar hidden.
    CNpcObjectData guideData;
    guideData.m_displayName = "Aster";
    guideData.m_title = "Guide";
    CNpcObject guide;
    ASSERT_TRUE(guide.OnNewDataBlock(&guideData));
    EXPECT_EQ(shown(&guide), "<spush><color:92CDDC>Aster<spop>\n<spush><color:FFCC00><Guide><spop>\n\n");
    EXPECT_FALSE(image->IsVisible());
    EXPECT_FALSE(bar->IsVisible());

    // Out of screen-shot mode the text stays as it was; image and bar still follow.
    Eval("$IsScreenShotMode = false;");
    label->AssignText("kept", 4);
    play->ShowObjectTooltip(&wolf);
    EXPECT_STREQ(label->GetText(), "kept");
    EXPECT_TRUE(image->IsVisible());
    // Nothing hit: the hover hides the box.
    box->ApplyVisible(true);
    UIEvent event;
    event.point = {1, 1};
    play->OnMouseMove(event);
    EXPECT_FALSE(box->IsVisible());
}

// ---- Name plates ----

TEST_F(PlayControlTest, namePlatesCarryLevelRankAndPrivilegeAndAreColouredByPkFirst)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* local = LocalPlayer(false);
    ASSERT_NE(local, nullptr);
    local->m_level = 20;
    Eval("$Config::ShowOtherName = true; $Config::ShowSelfName = true; $Config::ShowNPCName = true;");
    CUIMouseGamePlay::NamePlate plate;
    const auto rgb = [](const CColorF& c)
    {
        return std::to_string(static_cast<int>(std::lround(c.r * 255))) + " " +
               std::to_string(static_cast<int>(std::lround(c.g * 255))) + " " +
               std::to_string(static_cast<int>(std::lround(c.b * 255)));
    };

    Player other;
    other.SetName("Rook");
    const struct
    {
        RHXu16 level;
        RHXi32 pk;
        RHXu32 pkFlags;
        RHXu8 privilege;
        const char* name;
        const char* colour;
    } players[] = {
        {8, 0, 0, 0, "(8) Rook", "255 255 255"},
        {10, 5, 0, 0, "(10) Rook", "255 0 0"},
        {11, 10, 0, 0, "Rook", "134 0 0"},
        {30, 3, 0, 0, "Rook", "255 135 135"},
        {30, 0, 0x20, 0, "Rook", "134 0 0"},
        {30, 0, 0, Player::kPrivilegeGameMaster, "[GM] Rook", "229 204 128"},
        {5, 7, 0, Player::kPrivilegeModerator, "[MOD] Rook", "224 242 20"},
    };
    for (const auto& p : players)
    {
        other.m_level = p.level;
        other.m_pkValue = p.pk;
        other.m_pkFlags = p.pkFlags;
        other.m_privilege = p.privilege;
        ASSERT_TRUE(play->ComposeNamePlate(&other, plate)) << p.name;
        EXPECT_STREQ(plate.name, p.name);
        EXPECT_EQ(rgb(plate.nameColour), p.colour) << p.name;
    }
    // Names switched off: no name line; a dead player or a body gets no plate at all.
    other.m_privilege = 0;
    Eval("$Config::ShowOtherName = false;");
    ASSERT_TRUE(play->ComposeNamePlate(&other, plate));
    EXPECT_STREQ(plate.name, "");
    other.m_lifeState = CControlObject::kDead;
    EXPECT_FALSE(play->ComposeNamePlate(&other, plate));
    // The local player's own name goes in the first-person view.
    Eval("$Config::ShowOtherName = true;");
    local->SetName("Aster");
    ASSERT_TRUE(play->ComposeNamePlate(local, plate));
    EXPECT_STREQ(plate.name, "Aster");
    local->SetOptionWord(Player::OptionFirstPerson);
    ASSERT_TRUE(play->ComposeNamePlate(local, plate));
    EXPECT_STREQ(plate.name, "");
    local->SetOptionWord(0);

    // Monsters: the level in brackets up to 15 above the player, "???" beyond; yellow out of battle.
    CMonsterObjectData wolfData;
    wolfData.m_displayName = "Wolf";
    CMonsterObject wolf;
    ASSERT_TRUE(wolf.OnNewDataBlock(&wolfData));
    wolf.m_level = 35;
    ASSERT_TRUE(play->ComposeNamePlate(&wolf, plate));
    EXPECT_STREQ(plate.name, "[35]  Wolf");
    EXPECT_EQ(rgb(plate.nameColour), "255 255 0");
    wolf.m_level = 36;
    wolf.m_inBattle = true;
    ASSERT_TRUE(play->ComposeNamePlate(&wolf, plate));
    EXPECT_STREQ(plate.name, "[\?\?\?]  Wolf");
    EXPECT_EQ(rgb(plate.nameColour), "255 0 0");
    play->SetShowMonsterNames(false);
    ASSERT_TRUE(play->ComposeNamePlate(&wolf, plate));
    EXPECT_STREQ(plate.name, "");
    play->SetShowMonsterNames(true);

    // NPCs: name and title; the "NPC_20" kind gets none.
    CNpcObjectData guideData;
    guideData.m_displayName = "Elder Rowan";
    guideData.m_title = "Village Elder";
    guideData.m_code = "NPC_01_001";
    CNpcObject guide;
    ASSERT_TRUE(guide.OnNewDataBlock(&guideData));
    ASSERT_TRUE(play->ComposeNamePlate(&guide, plate));
    EXPECT_STREQ(plate.name, "Elder Rowan");
    EXPECT_STREQ(plate.title, "<Village Elder> ");
    EXPECT_EQ(rgb(plate.nameColour), "146 205 220");
    EXPECT_EQ(rgb(plate.titleColour), "255 204 0");
    // The lines are fixed buffers: a long text is cut to fit, and a later plate composed into the
    // same record shows nothing of it.
    guideData.m_title = std::string(300, 'T');
    ASSERT_TRUE(play->ComposeNamePlate(&guide, plate));
    EXPECT_EQ(std::string(plate.title), "<" + std::string(CUIMouseGamePlay::NamePlate::kLineBytes - 2, 'T'));
    guideData.m_title.clear();
    ASSERT_TRUE(play->ComposeNamePlate(&guide, plate));
    EXPECT_STREQ(plate.title, "");
    EXPECT_STREQ(plate.name, "Elder Rowan");
    guideData.m_title = "Village Elder";
    guideData.m_code = "NPC_20_004";
    EXPECT_FALSE(play->ComposeNamePlate(&guide, plate));
    Eval("$Config::ShowNPCName = false;");
    guideData.m_code = "NPC_01_001";
    EXPECT_FALSE(play->ComposeNamePlate(&guide, plate));

    // The shadow fades by tens of units.
    const std::pair<RHXf32, RHXf32> fades[] = {{0, 1.0f},  {9.9f, 1.0f}, {10, 0.9f}, {55, 0.5f},
                                               {95, 0.1f}, {100, 0.0f},  {400, 0.0f}};
    for (const auto& [distance, alpha] : fades)
        EXPECT_NEAR(CUIMouseGamePlay::PlateShadowAlpha(distance), alpha, 1e-5f) << distance;
}

TEST_F(PlayControlTest, theQuestTrackerBreaksTitlesAndLinesAtBlanksWithinTheirShareOfTheScreen)
{
    CUIStyle* profile = Profile("PlayProfile");
    ASSERT_NE(profile, nullptr);
    profile->AcquireResources();
    const CGraphicFont* font = profile->GetFont();
    ASSERT_NE(font, nullptr);
    const auto width = [font](const std::string& text)
    { return static_cast<RHXf32>(font->getTextWidth(text.c_str())); };

    // Titles: 0.2 of the screen holds exactly "aaaa bbbb ".
    RHXf32 screen = width("aaaa bbbb ") / 0.2f;
    EXPECT_EQ(CUIMouseGamePlay::BreakTrackerTitle(font, "aaaa", screen), (std::vector<std::string>{"aaaa"}));
    EXPECT_EQ(CUIMouseGamePlay::BreakTrackerTitle(font, "aaaa bbbb cccc", screen),
              (std::vector<std::string>{"aaaa bbbb ", "cccc"}));
    // A word wider than any line is cut into pieces of its own; nothing is lost and no line is too
    // wide. Two-byte characters are never split.
    const std::string longWord(60, 'x');
    std::vector<std::string> lines = CUIMouseGamePlay::BreakTrackerTitle(font, "aa " + longWord + " bb", screen);
    ASSERT_GT(lines.size(), 2u);
    std::size_t bytes = 0;
    for (const std::string& line : lines)
    {
        bytes += line.size();
        EXPECT_LE(width(line), 0.2f * screen + width("x")) << line;
    }
    EXPECT_EQ(bytes, longWord.size() + 6);
    std::string wide;
    for (int i = 0; i < 30; ++i)
        wide += "\xB5\xD8 ";
    for (const std::string& line : CUIMouseGamePlay::BreakTrackerTitle(font, wide, screen))
        EXPECT_EQ(GbkCutLength(line.c_str(), line.size()), line.size());

    // Quest lines: 0.18 of the screen holds "one " but not "one two"; words are never cut and a
    // line feed always ends the line.
    screen = (width("one two") - 1.0f) / 0.18f;
    EXPECT_EQ(CUIMouseGamePlay::BreakTrackerLine(font, "one", screen), (std::vector<std::string>{"one"}));
    EXPECT_EQ(CUIMouseGamePlay::BreakTrackerLine(font, "one two\nthree", screen),
              (std::vector<std::string>{"one ", "two", "three"}));
    EXPECT_EQ(CUIMouseGamePlay::BreakTrackerLine(font, "abcdefghijklmnop qr", screen),
              (std::vector<std::string>{"abcdefghijklmnop ", "qr"}));
    profile->ReleaseResources();
}

TEST_F(PlayControlTest, autoPickupOpensTheNearestBodyInReachOrSaysWhyNot)
{
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    Place(*player, {0, 0, 0});
    const auto middle = [&]()
    {
        const auto& band = play->ScreenMessages().Messages(CPlayScreenMessages::Middle);
        return band.empty() ? std::string() : band.back().text;
    };
    Eval("SetAutoPickupX();");
    EXPECT_EQ(middle(), "No item to pick up!");
    // Bodies among the connection's objects: one out of reach only, then one in reach too.
    auto* far = new CMonsterBody;
    Place(*far, {40, 0, 0});
    m_connection->AddObject(far);
    Eval("SetAutoPickupX();");
    EXPECT_EQ(middle(), "Too far!");
    EXPECT_EQ(player->GetLootObject(), nullptr);
    auto* near = new CMonsterBody;
    Place(*near, {1.5f, 0, 0});
    m_connection->AddObject(near);
    player->m_operationFlags = Player::OperationMail;
    Eval("SetAutoPickupX();");
    EXPECT_EQ(middle(), gSystemMessages.Fixed(4)) << "busy with a window operation";
    player->m_operationFlags = 0;
    Eval("SetAutoPickupX();");
    EXPECT_EQ(player->GetLootObject(), near);
    player->OpenLoot(nullptr);
    m_connection->RemoveObject(far);
    m_connection->RemoveObject(near);
    delete far;
    delete near;
}

// A skill waiting for its target: the hover shows whether the target under the cursor fits and is
// in range, a click on one out of range refuses with the range message and one in range sends the
// cast; an area skill puts the ground marker under the cursor and sends the ground point; the
// right button cancels the waiting skill. Every click ends the targeting.
TEST_F(PlayControlTest, aWaitingSkillTargetsWhatFitsSendsItInRangeAndMarksTheGroundOfAreaSkills)
{
    CDecalManager* decals = CDecalManager::Create();
    ASSERT_NE(decals, nullptr);
    // The marker datablock as the interface scripts make it: it names the range picture but was
    // not preloaded, so its texture is not loaded yet.
    constexpr const char* kRangePicture = "Client/GUI/Skins_en/CUI_Range_001.png";
    std::filesystem::create_directories(m_dir.Path("Client/GUI/Skins_en"));
    {
        CGraphicImage picture(4, 4, false, RGBA);
        for (RHXu32 j = 0; j < 4; ++j)
            for (RHXu32 i = 0; i < 4; ++i)
                picture.setColor(i, j, CColorI{88, 243, 88, 128});
        CFileStream file;
        ASSERT_TRUE(file.Open(m_dir.Path(kRangePicture).c_str(), CFileStream::ModeWrite) && picture.writePNG(file));
    }
    // The client's own folder holds its pictures, beside the tests' interface folder.
    ClearFilePathCache();
    const char* mods[] = {UITest::kModFolder, "Client"};
    gResourceManager->SetModPaths(2, mods);
    CDecalData marker;
    marker.m_textureName = gStringTable->Intern(kRangePicture, true);
    ASSERT_EQ(marker.m_texture.getGLName(), 0u);
    gameplay.markerDecal = &marker;
    CUIMouseGamePlay* play = MakePlay();
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    ClientGameplayState& state = GetClientGameplayState();
    state.LoadCursorNames();
    SpellRecordFixture strike, blast;
    strike.id = 4242;
    strike.level = 1;
    strike.range = 8;
    blast.id = 4343;
    blast.level = 1;
    blast.range = 50;
    blast.areaRadius = 3.0f;
    const std::vector<std::uint8_t> table = WriteSpellTable({strike, blast});
    g_SpellData.Clear();
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    ASSERT_NE(player->GetSkillList().AddSkill(4242, 0, 0), nullptr);
    ASSERT_NE(player->GetSkillList().AddSkill(4343, 0, 0), nullptr);

    // The camera at (0, -10, 0) looks along +y over a floor at z -1; the player stands on the
    // centre ray before the monster.
    Place(*player, {0, 0, 0});
    CMonsterObjectData fighter;
    CMonsterObject monster;
    ASSERT_TRUE(monster.OnNewDataBlock(&fighter));
    monster.SetNetIndex(7);
    Place(monster, {0, 20, 0});
    TestSurface floor(TypeMasks::TerrainObject, {{-100, -100, -2}, {100, 100, -1}});
    ASSERT_TRUE(gClientObjectDB.AddObject(player));
    ASSERT_TRUE(gClientObjectDB.AddObject(&monster));
    ASSERT_TRUE(gClientObjectDB.AddObject(&floor));
    const CRectI screen{{0, 0}, {kWidth, kHeight}};
    GSurface::setClipRect(screen);
    play->OnRender({0, 0}, screen);
    const auto middle = [&]()
    {
        const auto& band = play->ScreenMessages().Messages(CPlayScreenMessages::Middle);
        return band.empty() ? std::string() : band.back().text;
    };
    const auto arm = [&](RHXi32 skill)
    {
        auto cast = std::make_unique<ClientGameplayAction_SkillCast>();
        ASSERT_TRUE(cast->AddSkill(skill));
        state.ResetCursor(2);
        state.SetPrepareAction(std::move(cast));
    };
    const auto posted = [&]() { return m_connection->GetOrderedSendQueueLength(); };
    const auto lastRequest = [&]()
    { return dynamic_cast<const CClientGamePlayEvent*>(m_connection->GetOrderedSendEvent(posted() - 1)); };

    arm(4242);
    play->OnMouseMove(At(80, 48));
    EXPECT_EQ(state.GetCursorMode(), 9) << "a fitting target out of range";
    RHXu32 before = posted();
    play->OnMouseDown(At(80, 48));
    play->OnMouseUp(At(80, 48));
    EXPECT_EQ(middle(), gSystemMessages.Fixed(30));
    EXPECT_EQ(posted(), before) << "nothing sent";
    EXPECT_EQ(state.GetPrepareAction(), nullptr) << "the click ended the targeting";
    EXPECT_EQ(state.GetResetCursorValue(), 0);

    Place(monster, {0, 5, 0});
    arm(4242);
    play->OnMouseMove(At(80, 48));
    EXPECT_EQ(state.GetCursorMode(), 8) << "a fitting target in range";
    play->OnMouseDown(At(80, 48));
    play->OnMouseUp(At(80, 48));
    ASSERT_EQ(posted(), before + 1);
    ASSERT_NE(lastRequest(), nullptr);
    EXPECT_EQ(lastRequest()->GetRequestCode(), 17u);
    ASSERT_EQ(lastRequest()->GetIntCount(), 5);
    EXPECT_EQ(lastRequest()->GetIntArg(0), 7) << "the monster by its ghost index";
    EXPECT_EQ(lastRequest()->GetIntArg(1), 4242);
    EXPECT_EQ(lastRequest()->GetIntArg(3), 50) << "its place in tenths";
    EXPECT_EQ(state.GetPrepareAction(), nullptr);

    // The area skill: the marker follows the ground under the cursor at the skill's radius; the
    // click sends the ground point and takes the marker away.
    ASSERT_TRUE(gClientObjectDB.RemoveObject(&monster));
    arm(4343);
    play->OnMouseMove(At(80, 90));
    EXPECT_EQ(state.GetCursorMode(), 8) << "ground within the skill's range";
    EXPECT_EQ(play->GetMarkerRadius(), 3);
    ASSERT_EQ(decals->GetDecals().size(), 1u);
    EXPECT_EQ(decals->GetDecals()[0]->data, &marker);
    EXPECT_EQ(decals->GetDecals()[0]->kind, static_cast<RHXi32>(DecalPermanent));
    EXPECT_STREQ(marker.m_textureName, kRangePicture);
    EXPECT_NE(marker.m_texture.getGLName(), 0u) << "the picture is loaded for the marker";
    play->OnMouseMove(At(70, 90));
    EXPECT_EQ(decals->GetDecals().size(), 1u) << "the marker moves, it is not added again";
    before = posted();
    play->OnMouseDown(At(70, 90));
    play->OnMouseUp(At(70, 90));
    ASSERT_EQ(posted(), before + 1);
    EXPECT_EQ(lastRequest()->GetIntArg(0), -1) << "no object";
    EXPECT_EQ(lastRequest()->GetIntArg(1), 4343);
    EXPECT_LT(lastRequest()->GetIntArg(4), -5) << "the ground point (z about -1) in tenths";
    EXPECT_TRUE(decals->GetDecals().empty());

    // The right button cancels a waiting skill and its marker; nothing is sent.
    arm(4343);
    play->OnMouseMove(At(80, 90));
    ASSERT_EQ(decals->GetDecals().size(), 1u);
    before = posted();
    play->OnRightMouseDown(At(80, 90));
    play->OnRightMouseUp(At(80, 90));
    EXPECT_EQ(state.GetPrepareAction(), nullptr);
    EXPECT_EQ(state.GetCursorMode(), 3);
    EXPECT_TRUE(decals->GetDecals().empty());
    EXPECT_EQ(posted(), before);

    ASSERT_TRUE(gClientObjectDB.RemoveObject(&floor));
    ASSERT_TRUE(gClientObjectDB.RemoveObject(player));
    player->ClearSkills();
    g_SpellData.Clear();
    gameplay.markerDecal = nullptr;
    state.ResetCursor(0);
    state.SetCursorMode(0);
    CDecalManager::Destroy();
}

// Automatic attack: refused (and the script told "0") while the main-hand weapon is not ready or
// in the first-person option without mouse-look; switched off by its toggle, the left button and
// its release. While on, a mouse move walks on as a held button does.
TEST_F(PlayControlTest, automaticAttackNeedsAReadyWeaponAndWalksTheMouseOnWhileOn)
{
    CUIMouseGamePlay* play = MakePlay();
    GameplayDoubles::RecordingConsole calls;
    calls.Define("GetIsActtck");
    Player* player = LocalPlayer(false);
    ASSERT_NE(player, nullptr);
    ClientGameplayState& state = GetClientGameplayState();
    ControllingBot& bot = GetControllingBot();
    bot.Reset();

    player->ClearEquipmentItem(kMainHand);
    GameplayDoubles::ScopedChatSink sink;
    EXPECT_FALSE(play->SetAutoAttack(true));
    EXPECT_FALSE(state.IsAutoAttack());
    ASSERT_FALSE(sink.middleLines.empty());
    EXPECT_EQ(sink.middleLines.back().text, "Main-hand Weapon is not available.  Can not attack.");
    player->SetOptionWord(Player::OptionFirstPerson);
    EXPECT_FALSE(play->SetAutoAttack(true));
    player->SetOptionWord(0);
    EXPECT_EQ(calls.Calls(), (std::vector<std::string>{"GetIsActtck(0)", "GetIsActtck(0)"}));

    // On (as the accepted switch leaves it): the toggle turns it off and tells the script.
    calls.Clear();
    state.SetAutoAttack(true);
    Eval("SetAutoAttackX();");
    EXPECT_FALSE(state.IsAutoAttack());
    EXPECT_EQ(calls.Calls(), (std::vector<std::string>{"GetIsActtck(0)"}));

    // While on, a move over the ground walks there like a held button; the release ends it.
    Place(*player, {0, 0, 0});
    TestSurface ground(TypeMasks::TerrainObject, {{-100, 30, -100}, {100, 31, 100}});
    ASSERT_TRUE(gClientObjectDB.AddObject(player));
    ASSERT_TRUE(gClientObjectDB.AddObject(&ground));
    const CRectI screen{{0, 0}, {kWidth, kHeight}};
    GSurface::setClipRect(screen);
    play->OnRender({0, 0}, screen);
    state.SetAutoAttack(true);
    play->OnMouseMove(At(80, 48));
    auto* walk = dynamic_cast<ControllingGoal_AutoMoveTo*>(bot.GetGoal());
    ASSERT_NE(walk, nullptr);
    EXPECT_NEAR(walk->GetTarget().y, 30.0f, 1e-3f);
    play->OnMouseUp(At(80, 48));
    EXPECT_FALSE(state.IsAutoAttack());
    EXPECT_FALSE(play->IsHoldingAction());

    ASSERT_TRUE(gClientObjectDB.RemoveObject(&ground));
    ASSERT_TRUE(gClientObjectDB.RemoveObject(player));
    bot.Reset();
}
