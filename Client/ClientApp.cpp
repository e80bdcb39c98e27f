// The client's application object: start-up steps, main loop, time event and event handlers.
#include "Client/ClientApp.h"

#include <cmath>
#include <cstring>

#include "Client/AlertBox.h"
#include "Client/ClientClock.h"
#include "Client/ClientServices.h"
#include "Client/ClientUpdate.h"
#include "Client/MainWindow.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Input/ApplicationActive.h"
#include "Input/ImeManager.h"
#include "Network/PacketStream.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ConsoleWindow.h"
#include "Platform/DiskFile.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"
#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/EventQueue.h"
#include "Script/GroupBase.h"
#include "Script/MathConsoleTypes.h"
#include "Script/RootSets.h"
#include "Script/TelnetConsole.h"
#include "Script/TelnetDebugger.h"
#include "Video/VideoDevice.h"

namespace
{
RHXu32 gTimeEventStamp = 0;
RHXu32 gGlobalFrameNumber = 0;

// The frame-rate average's weight of each new frame time.
constexpr RHXf32 kFpsSmoothing = 0.07f;

// Each line entered at the console becomes a console event of the size the console gives it; a
// size that no record holds drops the line.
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

bool AppRunningHook()
{
    CGameInterface* game = GetGameInterface();
    return game && game->IsRunning();
}

// The client's mod folders; those present below the working directory are scanned.
const char* const kModFolders[] = {"Client", "Config", "Data", "ScreenShot", "Log", "Packs"};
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
}

void ClientApp::RegisterShellHooks()
{
    SetGameEventHandler(DispatchToGameInterface);
    SetConsoleLineSink(ConsoleLineToEvent);
    VideoHooks.releaseTextures = ReleaseTexturesHook;
    VideoHooks.restoreTextures = RestoreTexturesHook;
    VideoHooks.isAppRunning = AppRunningHook;
    CTextureManager::setApplicationActiveSource(IsApplicationActive);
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
    SaveConfig();
    Shutdown();
    m_updateLock.Release();
    return 0;
}

void ClientApp::RunLoopPass()
{
    SocketPoll();
    if (TelnetConsole* console = TelnetConsole::Get())
        console->Process();
    if (CTelnetDebugger* debugger = CTelnetDebugger::Get())
        debugger->Process();
    ClientServices().ProcessFrameInput();
    PostTimeEvent();
    ClientServices().ServerShutdownNotice();
}

bool ClientApp::Init()
{
    if (!SocketStartup())
    {
        AlertOK("Network Error", "Can not initialize network environment!");
        return false;
    }
    CreateReportHandler();
    ScratchCreate(kScratchBlockSize);
    CStringTable::Create();
    CreateResourceManager();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    // Every event class record must be in the program before the console numbers the classes.
    LinkEventClasses();
    Con::init();
    if (m_useConsoleWindow)
    {
        CreateConsoleWindow();
        EnableWinConsole("true");
        m_consoleWindowCreated = true;
    }
    InitPlatform(IsConsoleEnabled());
    if (CImeManager* ime = CImeManager::Get())
        ime->Init();
    return true;
}

bool ClientApp::ParseArguments(int argc, char** argv)
{
    // "-u[name]" and "-p[password]" are accepted and change nothing; other words are ignored.
    (void)argc;
    (void)argv;
    return true;
}

bool ClientApp::LoadGameData()
{
    Con::bindVariable("timeScale", TypeF32, &m_timeScale);
    Con::bindVariable("timeAdvance", TypeS32, &m_timeAdvance);
    Con::bindVariable("frameSkip", TypeS32, &m_frameSkip);
    const char* present[std::size(kModFolders)];
    RHXu32 count = 0;
    for (const char* folder : kModFolders)
        if (DirectoryHasSubfolder(".", folder))
            present[count++] = folder;
    if (count > 0)
        gResourceManager->SetModPaths(count, present);
    CreateRootSets();
    return true;
}

void ClientApp::SaveConfig() {}

void ClientApp::Shutdown()
{
    SocketSetDispatching(false);
    ShutdownPlatform();
    if (m_consoleWindowCreated)
    {
        DestroyConsoleWindow();
        m_consoleWindowCreated = false;
    }
    DeleteRootSets();
    Con::shutdown();
    DestroyResourceManager();
    CStringTable::Destroy();
    ScratchDestroy();
    DestroyReportHandler();
    SocketShutdown();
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
    const RHXf32 scaled = static_cast<RHXf32>(elapsedMs) * timeScale;
    // NaN fails both comparisons and so gives 0 as well.
    if (!(scaled > 0.0f))
        return 0;
    return static_cast<RHXu32>(std::fmin(scaled, static_cast<RHXf32>(kMaxTimeStepMs)));
}

void ClientApp::ProcessTimeEvent(const TimeEvent& event)
{
    CClientServices& services = ClientServices();
    const RHXu32 elapsed = event.elapsedTime < kMaxTimeStepMs ? event.elapsedTime : kMaxTimeStepMs;
    const RHXu32 step = ComputeStep(elapsed, m_timeAdvance, m_timeScale);
    // The game clock follows real time; the world and the scheduler take the scaled step.
    AdvanceGameTimeMs(elapsed);
    ClientUpdateTick(step, elapsed);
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
    const char* args[2] = {"eval", event.data};
    // Without a root group the event has no target and is dropped (PostTimedEvent deletes it).
    PostTimedEvent(GetRootGroup(), new CConsoleEvent(2, args, false), GetEventClock());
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
