// The client's application object: start-up steps, main loop, time event and event handlers.
#include "Client/ClientApp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Audio/AmbientAudioEx.h"
#include "Audio/AudioProfile.h"
#include "Audio/CraftingSounds.h"
#include "Audio/AudioSoundscape.h"
#include "Client/AlertBox.h"
#include "Client/ClientClock.h"
#include "Client/ClientServices.h"
#include "Client/ClientUpdate.h"
#include "Client/GameWorldRender.h"
#include "Client/MainWindow.h"
#include "Client/PreloadEvent.h"
#include "Client/SpellCastServices.h"
#include "Client/StartupServices.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/GameplayPlayerSource.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/Common/LoginScriptFunctions.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/AreaTriggerTable.h"
#include "GamePlay/GameObjects/MissionArea.h"
#include "Graphics/Effects/Beam.h"
#include "Graphics/Effects/PlayerCameraEffects.h"
#include "Graphics/Effects/ScreenFXManager.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Input/ApplicationActive.h"
#include "Input/ImeManager.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatScriptFunctions.h"
#include "Network/ClientPacketHandler.h"
#include "Network/PacketStream.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ConsoleWindow.h"
#include "Common/Stream.h"
#include "Platform/DiskFile.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Telnet/TelnetConsole.h"
#include "Script/Telnet/TelnetDebugger.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/GameView/PlayCameraDistance.h"
#include "UI/GameView/PlayChatNoticeSink.h"
#include "UI/GameView/PreviewModelBuilder.h"
#include "UI/HUD/MissionViewGameHost.h"
#include "UI/Core/QuestFiles.h"
#include "GamePlay/Events/MissionEvent.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "Video/VideoDevice.h"

namespace
{
RHXu32 gTimeEventStamp = 0;

// The ambient grid lays its cells over the mission's current area.
bool CurrentMissionArea(CLocalObjectDB::Rect& area)
{
    const CRectI& current = CMissionArea::CurrentArea;
    area.x = current.point.x;
    area.y = current.point.y;
    area.width = current.extent.x;
    area.height = current.extent.y;
    return true;
}
RHXu32 gGlobalFrameNumber = 0;

// The frame-rate average's weight of each new frame time.
constexpr RHXf32 kFpsSmoothing = 0.07f;

// Each line entered at the console becomes a console event of the size the console gives it; a
// size that no record holds drops the line.
// The console lines that arrived since the last scheduler advance, run in the order they came.
// Of queued events with equal due times the last posted runs first, and the console hands over
// piped or pasted input several lines at a time: one queued event per batch keeps their order.
class CConsoleLinesEvent : public CGameEventBase
{
  public:
    ~CConsoleLinesEvent() override
    {
        if (sPending == this)
            sPending = nullptr;
    }

    void Process(CObjectBase* target) override
    {
        // Lines arriving while these run start a batch of their own.
        sPending = nullptr;
        for (const std::string& line : m_lines)
        {
            const char* args[2] = {"eval", line.c_str()};
            CConsoleEvent(2, args, false).Process(target);
        }
    }

    // Appends line to the batch still waiting, or queues a new batch at the current event time.
    static void Post(CObjectBase* root, const char* line)
    {
        if (sPending && IsTimedEventPending(sPending->GetEventId()))
        {
            sPending->m_lines.emplace_back(line);
            return;
        }
        auto* event = new CConsoleLinesEvent;
        event->m_lines.emplace_back(line);
        // Without a root group the event has no target and is dropped (PostTimedEvent deletes it).
        if (PostTimedEvent(root, event, GetEventClock()) != 0)
            sPending = event;
    }

  private:
    static CConsoleLinesEvent* sPending;
    std::vector<std::string> m_lines;
};
CConsoleLinesEvent* CConsoleLinesEvent::sPending = nullptr;

void ConsoleLineToEvent(const char* line, RHXu32 eventSize)
{
    ConsoleLineEvent event;
    if (!line || eventSize <= kConsoleLineHeaderSize || eventSize > sizeof event)
        return;
    const std::size_t length = strnlen(line, sizeof event.data - 1);
    std::memcpy(event.data, line, length);
    event.data[length] = 0;
    event.header.type = GameEventConsole;
    event.header.size = static_cast<RHXu16>(eventSize);
    DispatchGameEvent(&event.header);
}

void ReleaseTexturesHook()
{
    if (CGameInterface* game = GetGameInterface())
        game->ReleaseTextures();
}

void RestoreTexturesHook()
{
    if (CGameInterface* game = GetGameInterface())
        game->RestoreTextures();
}

// The application whose frame rate the game views show (set while its hooks are registered).
const ClientApp* gFrameRateApp = nullptr;
// The preview scenes' player and mech models.
PreviewModelBuilder gPreviewModelBuilder;

RHXf32 FrameRateHook()
{
    return gFrameRateApp ? gFrameRateApp->GetFrameRate() : 0.0f;
}

// The quest events name quests from their step files; the quest view's "DIALOG" variables read
// the dialog texts.
std::string QuestNameFromFile(RHXi32 questId)
{
    const char* name = GetMissionName(questId);
    return name ? name : "";
}

std::string DialogTextOf(const char* name)
{
    const char* text = GetDialogText(name);
    return text ? text : "";
}

// The canvas's pixels are the main window's.
void WarpCursorHook(const CPoint2I& canvasPoint)
{
    ClientServices().WarpCursor(canvasPoint.x, canvasPoint.y);
}

bool AppRunningHook()
{
    CGameInterface* game = GetGameInterface();
    return game && game->IsRunning();
}

// The client's mod folders; those present below the working directory are scanned.
const char* const kModFolders[] = {"Client", "Config", "Data", "ScreenShot", "Log", "Packs", "special"};
} // namespace

namespace
{
const char* GetClientVersionFunction(CObjectBase*, RHXi32, const char**)
{
    auto* app = dynamic_cast<ClientApp*>(GetGameInterface());
    return app ? app->GetClientVersion() : "";
}

RHXf32 GetDesktopGammaFunction(CObjectBase*, RHXi32, const char**)
{
    auto* app = dynamic_cast<ClientApp*>(GetGameInterface());
    return app ? app->GetDesktopGamma() : 1.0f;
}

void MonsterPFunction(CObjectBase*, RHXi32, const char**)
{
    ConsoleWindowPollInput();
}

CConsoleFunctionDecl gGetClientVersionDecl(nullptr, "GetClientVersion", GetClientVersionFunction, "GetClientVersion", 1,
                                           1);
CConsoleFunctionDecl gGetDesktopGammaDecl(nullptr, "GetDesktopGamma", GetDesktopGammaFunction, "GetDesktopGamma()", 1,
                                          1);
CConsoleFunctionDecl gMonsterPDecl(nullptr, "MonsterP", MonsterPFunction, "MonsterP", 1, 1);
} // namespace

void SetTimeEventStamp(RHXu32 stamp)
{
    gTimeEventStamp = stamp;
}

RHXu32 GetTimeEventStamp()
{
    return gTimeEventStamp;
}

RHXu32 GetGlobalFrameNumber()
{
    return gGlobalFrameNumber;
}

ClientApp::~ClientApp()
{
    if (!m_hooksRegistered)
        return;
    if (GetGameEventHandler() == DispatchToGameInterface)
        SetGameEventHandler(nullptr);
    SetConsoleLineSink(nullptr);
    VideoHooks.releaseTextures = nullptr;
    VideoHooks.restoreTextures = nullptr;
    VideoHooks.isAppRunning = nullptr;
    CTextureManager::setApplicationActiveSource(nullptr);
    UnregisterGameViewWorld();
    if (&IPreviewSceneBuilder::Get() == &gPreviewModelBuilder)
        IPreviewSceneBuilder::Set(nullptr);
    ItemShortcutHooks::SetMaker(nullptr);
    CMissionViewGameHost::Remove();
    CMissionViewGameHost::SetDialogTextSource(nullptr);
    QuestEventHooks::SetNameLookup(nullptr);
    UIControlHooks::SetSoundPlayer(nullptr);
    UIControlHooks::SetCursorWarper(nullptr);
    RemoveSpellCastServices();
    if (gFrameRateApp == this)
        gFrameRateApp = nullptr;
}

void ClientApp::RegisterShellHooks()
{
    SetGameEventHandler(DispatchToGameInterface);
    SetConsoleLineSink(ConsoleLineToEvent);
    VideoHooks.releaseTextures = ReleaseTexturesHook;
    VideoHooks.restoreTextures = RestoreTexturesHook;
    VideoHooks.isAppRunning = AppRunningHook;
    CTextureManager::setApplicationActiveSource(IsApplicationActive);
    gFrameRateApp = this;
    RegisterGameViewWorld(FrameRateHook);
    IPreviewSceneBuilder::Set(&gPreviewModelBuilder);
    ItemShortcutHooks::SetMaker(MakeOwnedItemShortcut);
    // The quest view reads the local player's quests and items and sends its requests here.
    CMissionViewGameHost::Install();
    CMissionViewGameHost::SetDialogTextSource(DialogTextOf);
    QuestEventHooks::SetNameLookup(QuestNameFromFile);
    UIControlHooks::SetSoundPlayer(AudioPlayInterfaceSound);
    // The crafting windows play and keep their progress sounds through the audio profiles.
    InstallCraftingSounds();
    UIControlHooks::SetCursorWarper(WarpCursorHook);
    // The ambient grid's entries create and destroy their emitters through the audio, and the
    // game connection's first control object runs the sound's enter-world step.
    InstallAmbientAudioCalls();
    SetAudioMissionAreaSource(CurrentMissionArea);
    CGameplayConnHost::SetEnterWorldStep(AudioEnterWorld);
    // The area triggers: the player's movement offers them the player, and the music actions of
    // the areas switch the background music (to the mission's on leaving an area).
    InstallTriggerMovementCheck();
    SetAreaMusicCalls(SwitchBackgroundMusic, AudioCurrentMission);
    m_hooksRegistered = true;
}

int ClientApp::Main(int argc, char** argv)
{
    // Held until the end of Shutdown; after a failed start-up step until the process ends.
    m_updateLock.Acquire();
    RegisterShellHooks();
    // A failed step reports itself; the program then ends with status 1, not as a success.
    if (!Init() || !ParseArguments(argc, argv) || !LoadGameData())
        return 1;
    SocketSetDispatching(true);
    while (IsRunning())
        RunLoopPass();
    CPreloadEvent::Close();
    SaveConfig();
    Shutdown();
    m_updateLock.Release();
    return 0;
}

void ClientApp::RunLoopPass(bool timeEvent)
{
    SocketPoll();
    if (TelnetConsole* console = TelnetConsole::Get())
        console->Process();
    if (CTelnetDebugger* debugger = CTelnetDebugger::Get())
        debugger->Process();
    ClientServices().ProcessFrameInput();
    if (timeEvent)
        PostTimeEvent();
    ClientServices().ServerShutdownNotice();
}

bool ClientApp::Init()
{
    CStartupServices& services = StartupServices();
    if (!services.SocketStartup())
    {
        services.AlertOK("Network Error", "Can not initialize network environment!");
        return false;
    }
    services.CreateReportHandler();
    services.ScratchCreate(kScratchBlockSize);
    services.CreateStringTable();
    services.InitTextureManager();
    services.CreateResourceManager();
    // A later registration of an extension wins, so the loaders go in this order.
    services.RegisterBitmapLoaders();
    services.RegisterFontLoader();
    services.RegisterInteriorLoader();
    services.RegisterTerrainLoader();
    services.RegisterShapeLoader();
    services.RegisterMaterialListLoader();
    // The control-profile type after the built-in and math types and before the class records
    // initialise in Con::init (every control has a field of that type).
    services.RegisterBuiltinTypes();
    services.RegisterMathTypes();
    services.RegisterControlProfileType();
    // Every event class record must be in the program before the console numbers the classes.
    LinkEventClasses();
    services.ConsoleInit();
    // The console window object starts disabled, so that the platform start-up reads the keyboard
    // layout; the start-up script turns it on with enableWinConsole.
    if (m_useConsoleWindow)
    {
        CreateConsoleWindow();
        m_consoleWindowCreated = true;
    }
    services.InitNetwork();
    // The random and math script functions are static declarations, registered by Con::init.
    const RHXu32 features = services.DetectProcessor();
    services.SelectPixelRoutines(features);
    services.InitMathLibrary(0, features);
    services.InitPlatform();
    services.InitIme();
    services.RegisterGameplayFunctions();
    services.InitInteriorLightmaps();
    services.RegisterShapeVariables();
    return true;
}

bool ClientApp::ParseArguments(int argc, char** argv)
{
    // "-u[name]" and "-p[password]" are accepted; the name would change nothing and a password
    // given on the command line is never copied anywhere (not even into this function's memory).
    (void)argc;
    (void)argv;
    return true;
}

namespace
{
bool CreateCanvasFunction(CObjectBase*, RHXi32, const char** argv)
{
    auto* app = dynamic_cast<ClientApp*>(GetGameInterface());
    return app && app->CreateCanvas(argv[1]);
}

struct DataTableFile
{
    const char* owner;
    const char* path;
};

// The data tables in their load order, each read by its owner. The item-information tables and
// the hot keys have no single file: the first names its folder, the second none.
const DataTableFile kDataTables[] = {
    {"SpellRepository", "Data/spell.dat"},
    {"ItemRepository", "Data/ItemRepository.dat"},
    {"NpcDataRepository", "Data/NPCRepository.dat"},
    {"MonsterDataRepository", "Data/MonsterRepository.dat"},
    {"CShopGoodsList", "Data/ShopGoodsList.dat"},
    {"ItemPropertyTables", "data/iteminfo"},
    {"LuckyStarData", "data/iteminfo/LuckyFileData.lky"},
    {"HotKeyTable", ""},
    {"MarketInfoTable", "Data/MarketInfo.dat"},
    {"CObjectAddonRepository", "Data/ObjectAddonRepository.dat"},
    {"CAutoDirectDataTable", "Data/AutoDirectData.fed"},
    {"PlayerDataRepository", "Data/PlayerDataRepository.pd"},
    {"PlayerDataRepository", "Data/MachineDataRepository.md"},
    {"PrecipitationTable", "Data/PrecipitationData.ppd"},
    {"EspecialMissionList", "Data/EspecialMission.dat"},
    {"CNpcLocationTable", "Data/NPCIndefine.dat"},
    {"CPointLinkTable", "Data/PointLink.dat"},
    {"StatusRepository", "Data/Status.dat"},
    {"ParticleRepository", "Data/ParticleRepository.dat"},
    {"PrescriptionTable", "Data/Prescripiton.dat"},
    {"MapNameTable", "Data/MapName.dat"},
    {"HelpInfoTable", "Data/HelpInfo.dat"},
    {"AreaTriggerTable", "Data/AreaTrigger.dat"},
    {"SuitRepository", "Data/SuitRepository.dat"},
    {"CTitleTable", "Data/title.dat"},
    {"ActionSequenceTable", "Data/ActionSequence.dat"},
    {"NpcRoleTextTable", "Data/NpcRoleText.dat"},
    {"NpcMarkAddonTable", "Data/NpcMarkAddon.dat"},
    {"LightObjectDataTable", "Data/LightObjectData.ld"},
};

// One line of the version file as a fixed-size text read takes it: at most 127 characters.
constexpr std::size_t kVersionLineLength = 127;

RHXi32 ReadVersionNumber(const char* path, const char* key)
{
    CDiskFile file;
    if (file.Open(path, CDiskFile::ModeRead) != CStream::StreamOk)
        return 0;
    std::string line;
    char buffer[512];
    RHXu32 got = 0;
    bool more = true;
    auto lineHolds = [&]() -> bool { return line.find(key) != std::string::npos; };
    auto valueOf = [&]() -> RHXi32 {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            return 0;
        const long value = std::strtol(line.c_str() + equals + 1, nullptr, 10);
        return static_cast<RHXi32>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
    };
    while (more)
    {
        const RHXi32 status = file.Read(sizeof buffer, buffer, &got);
        more = status == CStream::StreamOk && got == sizeof buffer;
        for (RHXu32 i = 0; i < got; ++i)
        {
            line.push_back(buffer[i]);
            if (buffer[i] == '\n' || line.size() == kVersionLineLength)
            {
                if (lineHolds())
                    return valueOf();
                line.clear();
            }
        }
    }
    return lineHolds() ? valueOf() : 0;
}
} // namespace

RHXi32 ReadVersionMiddle(const char* path)
{
    return ReadVersionNumber(path, "versionMiddle");
}

RHXi32 ReadVersionMinor(const char* path)
{
    return ReadVersionNumber(path, "version ");
}

bool ClientApp::LoadGameData()
{
    CStartupServices& services = StartupServices();
    Con::addBoolFunction("createCanvas", CreateCanvasFunction, "createCanvas(WindowTitle);", 2, 2);
    Con::setFloatVariable("Video::texResidentPercentage", -1.0f);
    Con::setIntVariable("Video::textureCacheMisses", -1);
    Con::bindVariable("timeScale", TypeF32, &m_timeScale);
    Con::bindVariable("timeAdvance", TypeS32, &m_timeAdvance);
    Con::bindVariable("frameSkip", TypeS32, &m_frameSkip);
    TypeMasks::ExportToScripts();
    Con::bindVariable("KICK_OUT_LAST", TypeBool, &m_kickOutLast);

    // Only the folders present below the working directory are scanned.
    const char* present[std::size(kModFolders)];
    RHXu32 count = 0;
    for (const char* folder : kModFolders)
        if (DirectoryHasSubfolder(".", folder))
            present[count++] = folder;
    services.SetModPaths(count, present);
    if (!services.OpenPackage("Packs/ResPack.zevpi"))
        Con::warn("ClientApp: no resource package Packs/ResPack.zevpi; only loose files are used.");
    services.LoadGlobalParam("Data/GlobalParam.dat");
    services.InitTerrainRenderer();
    services.RegisterClientUtilities();
    services.RegisterMoveVariables();
    services.CreateRootSets();
    if (!services.CreateGlobalActionMap())
        Con::error("ClientApp: the global action map could not be registered.");
    if (!services.CreateMaterialPropertyMap())
        Con::error("ClientApp: the material property map could not be registered.");
    services.CreateSceneGraphs();
    services.CreateDecalManager();
    services.CreateDetailManager();
    services.InitPathManager();
    services.CreateParticlePool();
    m_gammaSaved = services.GetGamma(m_desktopGamma);
    const bool audio = services.InitAudio();
    services.LoadAudioTables();
    services.SeedRandom(static_cast<RHXi32>(services.TickCount()));
    services.LoadWordFilter();
    for (const DataTableFile& table : kDataTables)
        services.LoadDataTable(table.owner, table.path);
    // The first login starts from an empty map-server handshake.
    ResetConnectState();
    // The login road: the gameplay state's hosts and script functions and the request poster.
    InstallGameplayHosts();
    InstallGameplayRequestPoster();
    InstallPlayerCameraEffects();
    // "ActiveBloom" and "ActiveBlur", and the local player's advance of the screen effects.
    InstallScreenEffects();
    // "TestBeamLine" and "RemoveBeamLine".
    InstallBeamFunctions();
    // The casts of the game objects launch missiles and play their sounds through these.
    InstallSpellCastServices();
    // The bars and displays of the interface read the local player through this source.
    InstallGameplayPlayerSource();
    // The chat protocol's notices, slips and system lines go to the play control.
    static CPlayChatNoticeSink chatNotices;
    SetChatNoticeSink(&chatNotices);
    // The game objects' cameras keep their distances in the play control.
    static CPlayCameraDistance cameraDistance;
    CameraHooks::SetDistanceControl(&cameraDistance);
    RegisterLoginScriptFunctions();
    RegisterChatScriptFunctions();
    services.ExecScript("Client/main_en.spt");
    services.SetShadowDetail(Con::getFloatVariable("$Config::Shadows", 1.0f));

    if (Con::getIntVariable("$Config::Open1Close0AudioVolume", 0) == 1)
    {
        m_backgroundVolume = 0.0f;
        m_ambientVolume = 0.0f;
    }
    else
    {
        m_backgroundVolume = Con::getFloatVariable("$Config::BackgroundAudioVolume", 0.5f);
        m_ambientVolume = Con::getFloatVariable("$Config::AmbientAudioVolume", 0.5f);
    }
    if (audio)
    {
        services.SetGroupVolume(0, m_backgroundVolume);
        services.SetGroupVolume(2, m_ambientVolume);
        services.SetGroupVolume(3, m_ambientVolume);
        services.SetGroupVolume(1, m_ambientVolume);
    }

    services.BuildChatTables();
    services.CreatePreloadEvent();
    if (!services.RegisterChatClient())
        Con::error("ClientApp: the chat connection object ChatClientObj could not be registered.");
    services.LoadDialogTexts("Dialog.dat");

    if (Con::getBoolVariable("$Config::AccountNameCheck", false))
    {
        services.CallScript("SetLoginInfoX", Con::getVariable("$Config::AccountName"));
        services.CallScript("SetCheckBox", "1");
        services.CallScript("PrepareLogin", nullptr);
    }
    else
    {
        services.CallScript("SetLoginInfoX", "");
    }
    return true;
}

bool ClientApp::CreateCanvas(const char* title)
{
    CStartupServices& services = StartupServices();
    if (services.HasCanvas())
    {
        services.FatalReport("Client\\ClientApp", 827, "Error! Canvas has already been instantiated");
        return false;
    }
    const RHXi32 middle = ReadVersionMiddle();
    const RHXi32 minor = ReadVersionMinor();
    std::snprintf(m_windowTitle, sizeof m_windowTitle, "%s  Version:1.%d.%03d", title ? title : "", middle, minor);
    char version[64];
    std::snprintf(version, sizeof version, "V1.%d.%03d", middle, minor);
    m_clientVersion = gStringTable ? gStringTable->Intern(version, true) : "";
    services.InitVideoWindow(1024, 768, m_windowTitle);
    if (!services.CreateCanvas())
    {
        Con::error("createCanvas: the canvas is not available yet.");
        return false;
    }
    services.CreateScreenEffects();
    return true;
}

void ClientApp::SaveConfig()
{
    CStartupServices& services = StartupServices();
    // The chat connection closes before anything else goes.
    services.UnregisterChatClient();
    // A file that cannot be written is reported by the export; the save goes on.
    services.ExportConfig("$Config::*", "Config/Game.cfg");
    services.ClearDialogTexts();
    services.ResetActorRepository();
    services.ClearParticleRepository();
    services.ResetLocalObjectGrid();
    services.ReleaseAllSounds();
    services.ShutdownAudio();
    services.DestroyParticlePool();
    services.ShutdownPathManager();
    services.DeleteDetailManager();
    services.DeleteRootSets();
    services.ClearMissilesAndBeams();
    services.DestroySceneGraphs();
    services.ShutdownTerrainRenderer();
    services.ResetActorRepository();
    services.ClearPreloadList();
    services.ClearDataTable("NpcDataRepository");
    services.ClearDataTable("PlayerDataRepository");
    services.ClearDataTable("MonsterDataRepository");
    services.ClearItemTables();
    services.SaveHotKeys();
    services.ClearDataTable("CTitleTable");
}

void ClientApp::Shutdown()
{
    CStartupServices& services = StartupServices();
    SocketSetDispatching(false);
    services.PurgeResources();
    services.DestroyScreenEffects();
    services.ShutdownShapeInstances();
    services.ShutdownInteriorLightmaps();
    // Every texture dropped here and freed after the resource manager; never the zombify and
    // resurrect of a texture flush.
    services.ReleaseAllTextures();
    services.ShutdownPlatform();
    if (m_consoleWindowCreated)
    {
        DestroyConsoleWindow();
        m_consoleWindowCreated = false;
    }
    services.ShutdownNetwork();
    SetChatNoticeSink(nullptr);
    services.ConsoleShutdown();
    services.DestroyResourceManager();
    services.DestroyTextureManager();
    services.DestroyStringTable();
    services.ScratchDestroy();
    services.SocketShutdown();
    services.DestroyReportHandler();
    if (m_gammaSaved)
        services.SetGamma(m_desktopGamma);
    m_gammaSaved = false;
    m_clientVersion = "";
}

void ClientApp::PostTimeEvent()
{
    const RHXu32 now = ClientTickCount();
    const RHXu32 elapsed = now - gTimeEventStamp;
    if (elapsed < kMinTimeEventMs)
        return;
    gTimeEventStamp = now;
    TimeEvent event;
    event.header.type = GameEventTime;
    event.header.size = sizeof event;
    event.elapsedTime = elapsed;
    ProcessEvent(&event.header);
}

RHXu32 ClientApp::ComputeStep(RHXu32 elapsedMs, RHXi32 timeAdvance, RHXf32 timeScale)
{
    if (timeAdvance != 0)
        return timeAdvance > 0 ? static_cast<RHXu32>(timeAdvance) : 0;
    // Only conversions that would be undefined are kept from happening: a scale below 0 or NaN
    // (NaN fails the comparison) gives no step, and a product beyond 32 bits the largest one.
    const double scaled = static_cast<double>(elapsedMs) * static_cast<double>(timeScale);
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<RHXu32>(scaled);
}

void ClientApp::ProcessTimeEvent(const TimeEvent& event)
{
    CClientServices& services = ClientServices();
    const RHXu32 elapsed = event.elapsedTime < kMaxTimeStepMs ? event.elapsedTime : kMaxTimeStepMs;
    const RHXu32 step = ComputeStep(elapsed, m_timeAdvance, m_timeScale);
    // The platform's game time follows real time; the world, the game clock and the scheduler
    // take the step.
    AdvanceGameTimeMs(elapsed);
    ClientUpdateTick(step);
    services.SendServerConnection();
    AdvanceEventClockBy(step);
    if (services.HasCanvas() && IsApplicationActive())
    {
        const bool skip = m_frameSkip > 0 && m_frameCounter % static_cast<RHXu32>(m_frameSkip) != 0;
        ++gGlobalFrameNumber;
        services.RenderFrame(skip);
        ++m_frameCounter;
    }
    services.NetTimeStep();
    if (services.GameConnectionAnswered())
        services.ChatReconnectWatch();
    UpdateFpsCounter();
}

void ClientApp::UpdateFpsCounter()
{
    const RHXf32 t = static_cast<RHXf32>(ClientTickCount()) * 0.001f;
    if (!m_fpsInitialized)
    {
        m_fpsNextPublish = t + 0.25f;
        m_fpsAverage = 0.0f;
        m_fpsCount = 0.0f;
        m_fpsPrevious = 0.0f;
        m_fpsInitialized = true;
    }
    m_fpsCount += 1.0f;
    if (m_fpsCount > 1.0f)
        m_fpsAverage += (t - m_fpsPrevious - m_fpsAverage) * kFpsSmoothing;
    m_fpsPrevious = t;
    if (t - m_fpsNextPublish > 0.5f)
    {
        // An average of 0 (no time between frames yet) publishes nothing.
        if (m_fpsAverage > 0.0f)
            m_fpsRate = 1.0f / m_fpsAverage;
        m_fpsNextPublish = t + 0.25f;
    }
}

void ClientApp::ReleaseTextures()
{
    ClientServices().ReleaseTextures();
}

void ClientApp::RestoreTextures()
{
    ClientServices().RestoreTextures();
}

void ClientApp::RepaintAll()
{
    if (ClientServices().HasCanvas())
        ClientServices().InvalidateAll();
}

void ClientApp::ProcessMouseMoveEvent(const MouseMoveEvent& event)
{
    if (ClientServices().HasCanvas())
        ClientServices().ProcessMousePosition(event.xPos, event.yPos, event.modifier);
}

void ClientApp::ProcessInputEvent(const InputEvent& event)
{
    CClientServices& services = ClientServices();
    if (services.BottomActionMapProcess(event))
        return;
    if (services.HasCanvas() && services.CanvasProcessInput(event))
        return;
    services.OtherActionMapsProcess(event);
}

void ClientApp::ProcessQuitEvent()
{
    SetRunning(false);
}

void ClientApp::ProcessConsoleEvent(const ConsoleLineEvent& event)
{
    // The line runs as a script call of eval at the next scheduler advance, after the lines that
    // came before it.
    CConsoleLinesEvent::Post(GetRootGroup(), event.data);
}

void ClientApp::ProcessPacketReceiveEvent(const PacketReceiveEvent& event)
{
    const RHXi32 length = event.header.size - kPacketReceiveHeaderSize;
    CPacketStream* stream = SetReceivePacketStream(event.data, length);
    if (event.data[0] & 1)
        ClientServices().RouteConnectionDatagram(event.sourceAddress, stream);
    else
    {
        const RHXu8 messageType = static_cast<RHXu8>(stream->ReadInt(8));
        ClientServices().RouteConnectionlessDatagram(event.sourceAddress, messageType, stream);
    }
}

void ClientApp::ProcessTCPReceiveEvent(const TcpReceiveEvent& event)
{
    const RHXi32 socket = static_cast<RHXi32>(event.tcpSocket);
    if (!ClientServices().TcpReceive(socket, event.data, event.header.size - kTcpReceiveHeaderSize))
        Con::error("ClientApp::ProcessTCPReceiveEvent: TCP data Socket error [%d].", socket);
}

void ClientApp::ProcessTCPStateEvent(const TcpStateEvent& event)
{
    ClientServices().TcpStateChanged(static_cast<RHXi32>(event.tcpSocket), event.state);
}
