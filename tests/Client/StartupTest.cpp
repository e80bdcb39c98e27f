// The application object's start-up, load, save and shutdown steps in their order (recording
// doubles of every subsystem), the version texts, the volumes, the login form calls, the canvas
// step and the global action map's place in the active set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Client/ClientApp.h"
#include "Client/StartupServices.h"
#include "Common/StringTable.h"
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/GrafX/GraphicsQuality.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{
std::vector<std::string> gErrors;

void CollectErrors(RHXi32, const char* text)
{
    const std::string line = text;
    gErrors.push_back(line.size() > 22 ? line.substr(22) : line); // without the date-time prefix
}

std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Every step it is asked for, in order; the answers are settable.
class RecordingStartup : public CStartupServices
{
  public:
    std::vector<std::string> log;
    bool socketStarts = true;
    bool gammaKnown = true;
    bool audioExists = false;
    bool canvasExists = false;
    bool canvasMade = false;

    void Add(const std::string& entry) { log.push_back(entry); }

    bool SocketStartup() override { Add("SocketStartup"); return socketStarts; }
    void AlertOK(const char* caption, const char* text) override { Add(std::string("AlertOK ") + caption + " / " + text); }
    void CreateReportHandler() override { Add("CreateReportHandler"); }
    void ScratchCreate(RHXu32 size) override { Add("ScratchCreate " + std::to_string(size)); }
    void CreateStringTable() override { Add("CStringTable::Create"); }
    void InitTextureManager() override { Add("CTextureManager::init"); }
    void CreateResourceManager() override { Add("CreateResourceManager"); }
    void RegisterBitmapLoaders() override { Add("RegisterBitmapLoaders"); }
    void RegisterFontLoader() override { Add("RegisterFontLoader"); }
    void RegisterInteriorLoader() override { Add(".dif"); }
    void RegisterTerrainLoader() override { Add(".ter"); }
    void RegisterShapeLoader() override { Add(".dts"); }
    void RegisterMaterialListLoader() override { Add("RegisterMaterialListLoader"); }
    void RegisterBuiltinTypes() override { Add("Con::registerBuiltinTypes"); }
    void RegisterMathTypes() override { Add("Con::registerMathTypes"); }
    void RegisterControlProfileType() override { Add("registerUIStyleType"); }
    void ConsoleInit() override { Add("Con::init"); }
    void InitNetwork() override { Add("InitNetwork"); }
    RHXu32 DetectProcessor() override { Add("DetectProcessor"); return 0x17; }
    void InitMathLibrary(RHXu32 requested, RHXu32 features) override
    {
        Add("InitMathLibrary " + std::to_string(requested) + " " + std::to_string(features));
    }
    void InitPlatform() override { Add("InitPlatform"); }
    void InitIme() override { Add("CImeManager::Init"); }
    void InitInteriorLightmaps() override { Add("initInteriorLightmaps"); }
    void RegisterShapeVariables() override { Add("RegisterShapeVariables"); }

    void SetModPaths(RHXu32, const char* const*) override { Add("SetModPaths"); }
    bool OpenPackage(const char* path) override { Add(std::string("OpenPackage ") + path); return false; }
    void LoadGlobalParam(const char* path) override { Add(std::string("CGlobalParam::Load ") + path); }
    void InitTerrainRenderer() override { Add("TerrainRenderer::init"); }
    void RegisterClientUtilities() override { Add("RegisterClientUtilities"); }
    void RegisterMoveVariables() override { Add("RegisterMoveVariables"); }
    void SelectPixelRoutines(RHXu32 features) override { Add("SelectPixelRoutines " + std::to_string(features)); }
    void RegisterGameplayFunctions() override { Add("RegisterGameplayFunctions"); }
    void CreateDetailManager() override { Add("CShapeDetailManager"); }
    void InitPathManager() override { Add("InitPathManager"); }
    void CreateParticlePool() override { Add("CreateParticlePool"); }
    void LoadAudioTables() override { Add("LoadSoundTable/LoadAudioProfileTable"); }
    void LoadWordFilter() override { Add("CBadWordFilter::Load"); }
    void SetShadowDetail(RHXf32 level) override { Add("setGlobalShadowDetailLevel " + Num(level)); }
    void LoadDialogTexts(const char* name) override { Add(std::string("CDialogTextTable::Load ") + name); }
    void CreateScreenEffects() override { Add("CScreenFXManager"); }
    void ClearDialogTexts() override { Add("CDialogTextTable::Clear"); }
    void ClearParticleRepository() override { Add("ParticleRepository::Clear"); }
    void ResetLocalObjectGrid() override { Add("CLocalObjectDB::Reset"); }
    void DestroyParticlePool() override { Add("DestroyParticlePool"); }
    void ShutdownPathManager() override { Add("ShutdownPathManager"); }
    void DeleteDetailManager() override { Add("delete CShapeDetailManager"); }
    void ClearItemTables() override { Add("ItemPropertyTables::Clear"); }
    void SaveHotKeys() override { Add("HotKeyTable::Save"); }
    void DestroyScreenEffects() override { Add("delete CScreenFXManager"); }
    void CreatePreloadEvent() override { Add("CreatePreloadEvent"); }
    void ClearPreloadList() override { Add("ClearPreloadList"); }
    void CreateRootSets() override { Add("CreateRootSets"); }
    bool CreateGlobalActionMap() override { Add("GlobalActionMap"); return true; }
    bool CreateMaterialPropertyMap() override { Add("CMaterialPropertyMap"); return true; }
    void CreateSceneGraphs() override { Add("CreateSceneGraphs"); }
    void CreateDecalManager() override { Add("CDecalManager"); }
    void BuildChatTables() override { Add("BuildChatEmoteTable"); }
    bool RegisterChatClient() override { Add("ChatClientObj"); return true; }
    void UnregisterChatClient() override { Add("unregister ChatClientObj"); }
    bool GetGamma(RHXf32& gamma) override
    {
        Add("GetGamma");
        gamma = 1.25f;
        return gammaKnown;
    }
    bool InitAudio() override { Add("AudioManagerEx::Init"); return audioExists; }
    void SeedRandom(RHXi32 seed) override { Add("SeedRandom " + std::to_string(seed)); }
    RHXu32 TickCount() override { return 4321; }
    void LoadDataTable(const char* owner, const char* path) override { Add(std::string(owner) + "::Load " + path); }
    void ExecScript(const char* path) override { Add(std::string("exec ") + path); }
    void SetGroupVolume(int group, RHXf32 volume) override
    {
        Add("SetGroupVolume " + std::to_string(group) + " " + Num(volume));
    }
    void CallScript(const char* function, const char* argument) override
    {
        Add(std::string(function) + "(" + (argument ? argument : "") + ")");
    }

    bool HasCanvas() override { return canvasExists; }
    void FatalReport(const char* file, int line, const char* text) override
    {
        Add(std::string("FatalReport ") + file + " " + std::to_string(line) + " " + text);
    }
    void InitVideoWindow(RHXi32 width, RHXi32 height, const char* title) override
    {
        Add("InitVideoWindow " + std::to_string(width) + "x" + std::to_string(height) + " " + title);
    }
    bool CreateCanvas() override { Add("CUIMainWnd::Create"); return canvasMade; }

    bool ExportConfig(const char* pattern, const char* path) override
    {
        Add(std::string("ExportMatching ") + pattern + " " + path);
        return true;
    }
    void ResetActorRepository() override { Add("ResetActorRepository"); }
    void ReleaseAllSounds() override { Add("ReleaseAllSounds"); }
    void ShutdownAudio() override { Add("AudioManagerEx::Shutdown"); }
    void DeleteRootSets() override { Add("DeleteRootSets"); }
    void DestroySceneGraphs() override { Add("DestroySceneGraphs"); }
    void ClearMissilesAndBeams() override { Add("MissileList/BeamList::Clear"); }
    void ShutdownTerrainRenderer() override { Add("TerrainRenderer::shutdown"); }
    void ClearDataTable(const char* owner) override { Add(std::string(owner) + "::Clear"); }

    void PurgeResources() override { Add("Purge"); }
    void ShutdownShapeInstances() override { Add("ShutdownShapeInstances"); }
    void ShutdownInteriorLightmaps() override { Add("shutdownInteriorLightmaps"); }
    void ReleaseAllTextures() override { Add("CTextureManager::releaseAll"); }
    void ShutdownPlatform() override { Add("ShutdownPlatform"); }
    void ShutdownNetwork() override { Add("ShutdownNetwork"); }
    void ConsoleShutdown() override { Add("Con::shutdown"); }
    void DestroyResourceManager() override { Add("DestroyResourceManager"); }
    void DestroyTextureManager() override { Add("CTextureManager::destroy"); }
    void DestroyStringTable() override { Add("CStringTable::Destroy"); }
    void ScratchDestroy() override { Add("ScratchDestroy"); }
    void SocketShutdown() override { Add("SocketShutdown"); }
    void DestroyReportHandler() override { Add("DestroyReportHandler"); }
    void SetGamma(RHXf32 gamma) override { Add("SetGamma " + Num(gamma)); }
};

// The real console around the steps (the load step sets and binds script variables).
class StartupTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        gErrors.clear();
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        Con::setTraceMode(2);
        Con::addConsumer(CollectErrors);
        SetStartupServices(&m_services);
    }
    void TearDown() override
    {
        SetStartupServices(nullptr);
        Con::removeConsumer(CollectErrors);
        Con::setTraceMode(0);
        Con::shutdown();
        CStringTable::Destroy();
    }
    RecordingStartup m_services;
    ClientApp m_app;
};

TEST_F(StartupTest, initBringsUpTheEngineServicesInTheirOrder)
{
    ASSERT_TRUE(m_app.Init());
    const std::vector<std::string> expected = {
        "SocketStartup", "CreateReportHandler", "ScratchCreate 3145728", "CStringTable::Create",
        "CTextureManager::init", "CreateResourceManager", "RegisterBitmapLoaders", "RegisterFontLoader", ".dif",
        ".ter", ".dts", "RegisterMaterialListLoader", "Con::registerBuiltinTypes", "Con::registerMathTypes",
        "registerUIStyleType", "Con::init", "InitNetwork", "DetectProcessor", "SelectPixelRoutines 23",
        "InitMathLibrary 0 23", "InitPlatform", "CImeManager::Init", "RegisterGameplayFunctions", "initInteriorLightmaps",
        "RegisterShapeVariables",
    };
    EXPECT_EQ(m_services.log, expected);
}

TEST_F(StartupTest, aRefusedSocketStartShowsTheBoxDoesNothingElseAndMainEndsWithStatusOne)
{
    m_services.socketStarts = false;
    EXPECT_FALSE(m_app.Init());
    EXPECT_EQ(m_services.log, (std::vector<std::string>{"SocketStartup",
                                                        "AlertOK Network Error / Can not initialize network environment!"}));

    TempDir runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    char program[] = "ZevClient";
    char* argv[] = {program, nullptr};
    int status = -1;
    {
        ClientApp app;
        status = app.Main(1, argv);
    }
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(status, 1);
}

TEST_F(StartupTest, theUserAndPasswordOptionsAreAcceptedAndChangeNothing)
{
    char program[] = "ZevClient";
    char user[] = "-u[player]";
    char password[] = "-p[secret]";
    char other[] = "other";
    char* argv[] = {program, user, password, other, nullptr};
    EXPECT_TRUE(m_app.ParseArguments(4, argv));
    EXPECT_TRUE(m_app.ParseArguments(1, argv));
    EXPECT_TRUE(m_services.log.empty());
    EXPECT_STREQ(argv[2], "-p[secret]");
}

TEST_F(StartupTest, theLoadStepRunsItsStepsInOrderAndSetsTheScriptVariables)
{
    ASSERT_TRUE(m_app.LoadGameData());
    const std::vector<std::string> expected = {
        "SetModPaths",
        "OpenPackage Packs/ResPack.zevpi",
        "CGlobalParam::Load Data/GlobalParam.dat",
        "TerrainRenderer::init",
        "RegisterClientUtilities",
        "RegisterMoveVariables",
        "CreateRootSets",
        "GlobalActionMap",
        "CMaterialPropertyMap",
        "CreateSceneGraphs",
        "CDecalManager",
        "CShapeDetailManager",
        "InitPathManager",
        "CreateParticlePool",
        "GetGamma",
        "AudioManagerEx::Init",
        "LoadSoundTable/LoadAudioProfileTable",
        "SeedRandom 4321",
        "CBadWordFilter::Load",
        "SpellRepository::Load Data/spell.dat",
        "ItemRepository::Load Data/ItemRepository.dat",
        "NpcDataRepository::Load Data/NPCRepository.dat",
        "MonsterDataRepository::Load Data/MonsterRepository.dat",
        "CShopGoodsList::Load Data/ShopGoodsList.dat",
        "ItemPropertyTables::Load data/iteminfo",
        "LuckyStarData::Load data/iteminfo/LuckyFileData.lky",
        "HotKeyTable::Load ",
        "MarketInfoTable::Load Data/MarketInfo.dat",
        "CObjectAddonRepository::Load Data/ObjectAddonRepository.dat",
        "CAutoDirectDataTable::Load Data/AutoDirectData.fed",
        "PlayerDataRepository::Load Data/PlayerDataRepository.pd",
        "PlayerDataRepository::Load Data/MachineDataRepository.md",
        "PrecipitationTable::Load Data/PrecipitationData.ppd",
        "EspecialMissionList::Load Data/EspecialMission.dat",
        "CNpcLocationTable::Load Data/NPCIndefine.dat",
        "CPointLinkTable::Load Data/PointLink.dat",
        "StatusRepository::Load Data/Status.dat",
        "ParticleRepository::Load Data/ParticleRepository.dat",
        "PrescriptionTable::Load Data/Prescripiton.dat",
        "MapNameTable::Load Data/MapName.dat",
        "HelpInfoTable::Load Data/HelpInfo.dat",
        "AreaTriggerTable::Load Data/AreaTrigger.dat",
        "SuitRepository::Load Data/SuitRepository.dat",
        "CTitleTable::Load Data/title.dat",
        "ActionSequenceTable::Load Data/ActionSequence.dat",
        "NpcRoleTextTable::Load Data/NpcRoleText.dat",
        "NpcMarkAddonTable::Load Data/NpcMarkAddon.dat",
        "LightObjectDataTable::Load Data/LightObjectData.ld",
        "exec Client/main_en.spt",
        "setGlobalShadowDetailLevel 1",
        "BuildChatEmoteTable",
        "CreatePreloadEvent",
        "ChatClientObj",
        "CDialogTextTable::Load Dialog.dat",
        "SetLoginInfoX()",
    };
    EXPECT_EQ(m_services.log, expected);
    EXPECT_EQ(Con::getIntVariable("$TypeMasks::MonsterObjectType"), 0x20000);
    EXPECT_EQ(Con::getIntVariable("$TypeMasks::ShadowCasterObjectType"), 0x40000000);
    EXPECT_EQ(Con::getIntVariable("$TypeMasks::OBJECTTYPE_STATIC_OBJECT"), 1);
    EXPECT_FLOAT_EQ(Con::getFloatVariable("$Video::texResidentPercentage"), -1.0f);
    EXPECT_EQ(Con::getIntVariable("$Video::textureCacheMisses"), -1);
    EXPECT_TRUE(Con::getBoolVariable("$KICK_OUT_LAST"));
    Con::evaluate("$timeScale = 0.5; $KICK_OUT_LAST = 0;");
    EXPECT_FLOAT_EQ(m_app.m_timeScale, 0.5f);
    EXPECT_FALSE(m_app.m_kickOutLast);
    EXPECT_TRUE(Con::isFunction("createCanvas"));
}

TEST_F(StartupTest, aRememberedAccountFillsTheLoginForm)
{
    Con::setBoolVariable("$Config::AccountNameCheck", true);
    Con::setVariable("$Config::AccountName", "player");
    m_app.LoadGameData();
    const std::vector<std::string> tail(m_services.log.end() - 3, m_services.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"SetLoginInfoX(player)", "SetCheckBox(1)", "PrepareLogin()"}));
}

struct VolumeCase
{
    const char* off;
    bool audio;
    std::vector<std::string> volumes;
};

TEST_F(StartupTest, theVolumesGoToTheFourGroupsAndTheSwitchSilencesThemAll)
{
    const VolumeCase cases[] = {
        {"1", true, {"SetGroupVolume 0 0", "SetGroupVolume 2 0", "SetGroupVolume 3 0", "SetGroupVolume 1 0"}},
        {"0", true, {"SetGroupVolume 0 0.25", "SetGroupVolume 2 0.75", "SetGroupVolume 3 0.75", "SetGroupVolume 1 0.75"}},
        {"1", false, {}},
    };
    for (const VolumeCase& c : cases)
    {
        m_services.log.clear();
        m_services.audioExists = c.audio;
        Con::setVariable("$Config::Open1Close0AudioVolume", c.off);
        Con::setFloatVariable("$Config::BackgroundAudioVolume", 0.25f);
        Con::setFloatVariable("$Config::AmbientAudioVolume", 0.75f);
        m_app.LoadGameData();
        std::vector<std::string> volumes;
        for (const std::string& entry : m_services.log)
            if (entry.rfind("SetGroupVolume", 0) == 0)
                volumes.push_back(entry);
        EXPECT_EQ(volumes, c.volumes) << c.off << " " << c.audio;
        EXPECT_FLOAT_EQ(m_app.GetBackgroundVolume(), c.off[0] == '1' ? 0.0f : 0.25f);
    }
}

TEST_F(StartupTest, saveAndShutdownTearDownInTheirOrderAndGiveBackTheDesktopGamma)
{
    m_app.LoadGameData();
    EXPECT_TRUE(m_app.IsDesktopGammaSaved());
    m_services.log.clear();
    m_app.SaveConfig();
    m_app.Shutdown();
    const std::vector<std::string> expected = {
        "unregister ChatClientObj",
        "ExportMatching $Config::* Config/Game.cfg",
        "CDialogTextTable::Clear",
        "ResetActorRepository",
        "ParticleRepository::Clear",
        "CLocalObjectDB::Reset",
        "ReleaseAllSounds",
        "AudioManagerEx::Shutdown",
        "DestroyParticlePool",
        "ShutdownPathManager",
        "delete CShapeDetailManager",
        "DeleteRootSets",
        "MissileList/BeamList::Clear",
        "DestroySceneGraphs",
        "TerrainRenderer::shutdown",
        "ResetActorRepository",
        "ClearPreloadList",
        "NpcDataRepository::Clear",
        "PlayerDataRepository::Clear",
        "MonsterDataRepository::Clear",
        "ItemPropertyTables::Clear",
        "HotKeyTable::Save",
        "CTitleTable::Clear",
        "Purge",
        "delete CScreenFXManager",
        "ShutdownShapeInstances",
        "shutdownInteriorLightmaps",
        "CTextureManager::releaseAll",
        "ShutdownPlatform",
        "ShutdownNetwork",
        "Con::shutdown",
        "DestroyResourceManager",
        "CTextureManager::destroy",
        "CStringTable::Destroy",
        "ScratchDestroy",
        "SocketShutdown",
        "DestroyReportHandler",
        "SetGamma 1.25",
    };
    EXPECT_EQ(m_services.log, expected);
}

TEST_F(StartupTest, withoutASavedGammaShutdownLeavesTheGammaAlone)
{
    m_services.gammaKnown = false;
    m_app.LoadGameData();
    m_services.log.clear();
    m_app.Shutdown();
    EXPECT_EQ(m_services.log.back(), "DestroyReportHandler");
}

struct VersionCase
{
    const char* text; // null: no file
    RHXi32 middle;
    RHXi32 minor;
};

TEST(Version, theTwoNumbersComeFromTheFirstMatchingLines)
{
    const std::string longLine = std::string(130, 'x') + "versionMiddle=6\n";
    const VersionCase cases[] = {
        {"[Version]\r\nversionMiddle=4\r\nversion = 7\r\n", 4, 7},
        {nullptr, 0, 0},
        {"versionMiddle 4\nversionMiddle=5\nversion =9\n", 0, 9},
        {"version =3\nversionMiddle = 12\n", 12, 3},
        {"versionMinor=5\n", 0, 0},
        {"versionMiddle=4", 4, 0},
        // A line longer than 127 characters is read in pieces: the key in the second piece.
        {longLine.c_str(), 6, 0},
    };
    for (const VersionCase& c : cases)
    {
        TempDir dir;
        if (c.text)
            dir.WriteFile("Config/ZEV.ini", c.text);
        const std::string path = dir.Path("config\\zev.ini");
        EXPECT_EQ(ReadVersionMiddle(path.c_str()), c.middle) << (c.text ? c.text : "(none)");
        EXPECT_EQ(ReadVersionMinor(path.c_str()), c.minor) << (c.text ? c.text : "(none)");
    }
}

TEST_F(StartupTest, createCanvasFormatsTheTitleAndVersionOpensTheWindowAndRefusesASecondCanvas)
{
    TempDir dir;
    dir.WriteFile("Config/ZEV.ini", "versionMiddle=4\nversion =7\n");
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    m_services.canvasMade = true;
    EXPECT_TRUE(m_app.CreateCanvas("Sample"));
    EXPECT_STREQ(m_app.GetWindowTitle(), "Sample  Version:1.4.007");
    EXPECT_STREQ(m_app.GetClientVersion(), "V1.4.007");
    EXPECT_EQ(m_app.GetClientVersion(), gStringTable->Intern("V1.4.007", true)) << "interned";
    EXPECT_STREQ(Con::evaluate("GetClientVersion();"), "V1.4.007");
    EXPECT_EQ(m_services.log, (std::vector<std::string>{"InitVideoWindow 1024x768 Sample  Version:1.4.007",
                                                        "CUIMainWnd::Create", "CScreenFXManager"}));

    m_services.log.clear();
    m_services.canvasExists = true;
    EXPECT_FALSE(m_app.CreateCanvas("Again"));
    EXPECT_EQ(m_services.log,
              (std::vector<std::string>{"FatalReport Client\\ClientApp 827 Error! Canvas has already been instantiated"}));

    // Without a canvas to make, the script is told so.
    m_services.log.clear();
    m_services.canvasExists = false;
    m_services.canvasMade = false;
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_FALSE(m_app.CreateCanvas("NoFile"));
    EXPECT_STREQ(m_app.GetClientVersion(), "V1.0.000");
    EXPECT_NE(std::find(gErrors.begin(), gErrors.end(), "createCanvas: the canvas is not available yet."),
              gErrors.end());
}

TEST_F(StartupTest, theGlobalActionMapStaysTheBottomMapWhenOthersArePushedLater)
{
    SetStartupServices(nullptr);
    CreateRootSets();
    CStartupServices defaults;
    ASSERT_TRUE(defaults.CreateGlobalActionMap());
    Con::evaluate("new CActionMap(LaterMap); LaterMap.push(); new CActionMap(LastMap); LastMap.push();");
    CSetBase* active = GetRootSet(RootSet::ActiveActionMapSet);
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(active->Count(), 3u);
    EXPECT_STREQ(active->First()->GetName(), "GlobalActionMap");
    EXPECT_STREQ(active->Last()->GetName(), "LastMap");
    DeleteRootSets();
}
TEST_F(StartupTest, theDecalManagerJoinsTheClientSceneFollowsThePresetsAndLeavesBeforeTheScene)
{
    SetStartupServices(nullptr);
    CreateRootSets();
    CStartupServices defaults;
    defaults.CreateSceneGraphs();
    defaults.CreateDecalManager();
    ASSERT_NE(gDecalManager, nullptr);
    ASSERT_NE(gClientSceneGraph, nullptr);
    EXPECT_EQ(gClientSceneGraph->GetDecalManager(), gDecalManager) << "the scene host knows it";
    EXPECT_EQ(gDecalManager->GetContainer(), &gClientObjectDB);
    const char* lowest[] = {"SetGraphicsQuality", "Lowest"};
    ASSERT_TRUE(SetGraphicsQuality(2, lowest));
    EXPECT_EQ(Con::getVariable("$Config::decalsOn"), std::string("0"));
    const char* highest[] = {"SetGraphicsQuality", "Highest"};
    ASSERT_TRUE(SetGraphicsQuality(2, highest));
    EXPECT_EQ(Con::getVariable("$Config::decalsOn"), std::string("1"));
    defaults.DestroySceneGraphs();
    EXPECT_EQ(gDecalManager, nullptr);
    // Without a registered switch the presets leave the setting alone.
    CDecalManager::sDecalsOn = true;
    ASSERT_TRUE(SetGraphicsQuality(2, lowest));
    EXPECT_TRUE(CDecalManager::sDecalsOn);
    DeleteRootSets();
}

TEST_F(StartupTest, theSettingsExportWritesOnlyTheConfigGroupAndReportsAFileItCannotWrite)
{
    TempDir dir;
    dir.WriteFile("Config/Keep.txt", "");
    ScopedResourceEnvironment env(dir.Path());
    const char* names[] = {"Config"};
    gResourceManager->SetModPaths(1, names);
    Con::evaluate("$Config::Made = 3; $Other = 4;");
    CStartupServices defaults;
    EXPECT_TRUE(defaults.ExportConfig("$Config::*", "Config/Game.cfg"));
    const std::string saved = dir.ReadFile("Config/Game.cfg");
    EXPECT_NE(saved.find("$Config::Made = 3;\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("$Other"), std::string::npos) << saved;

    std::filesystem::remove(dir.Path("Config/Game.cfg"));
    std::filesystem::create_directories(dir.Path("Config/Game.cfg"));
    EXPECT_FALSE(defaults.ExportConfig("$Config::*", "Config/Game.cfg"));
    EXPECT_NE(std::find(gErrors.begin(), gErrors.end(), "Unable to Open file 'Config/Game.cfg for writing."),
              gErrors.end());
}
} // namespace
