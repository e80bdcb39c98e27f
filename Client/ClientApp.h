// The client's application object: its start-up steps, the main loop, the time event with the
// fixed order of the world, scheduler and frame, and the handlers of every other event.
#pragma once

#include "Client/GameInterface.h"
#include "Client/UpdateCheckLock.h"
#include "Common/Types.h"

class ClientApp : public CGameInterface
{
  public:
    // A single time step is clamped to this many milliseconds.
    static constexpr RHXu32 kMaxTimeStepMs = 1024;
    // Time events are at least this many milliseconds apart.
    static constexpr RHXu32 kMinTimeEventMs = 6;

    ClientApp() = default;
    // Withdraws the hooks it registered.
    ~ClientApp() override;

    // The whole life of the client: the update-check lock, Init, ParseArguments, LoadGameData,
    // datagram dispatch switched on, the loop until the quit event, SaveConfig and Shutdown.
    // 0 after an orderly quit; 1 when a start-up step failed.
    int Main(int argc, char** argv) override;

    void ReleaseTextures() override;
    void RestoreTextures() override;
    void RepaintAll() override;
    void ProcessMouseMoveEvent(const MouseMoveEvent& event) override;
    void ProcessInputEvent(const InputEvent& event) override;
    void ProcessQuitEvent() override;
    void ProcessTimeEvent(const TimeEvent& event) override;
    // The line runs as script ("eval") at the next scheduler advance, never inside the dispatch.
    void ProcessConsoleEvent(const ConsoleLineEvent& event) override;
    void ProcessPacketReceiveEvent(const PacketReceiveEvent& event) override;
    void ProcessTCPReceiveEvent(const TcpReceiveEvent& event) override;
    void ProcessTCPStateEvent(const TcpStateEvent& event) override;

    // The start-up steps, through StartupServices(). Init: the engine services in their fixed
    // order; false (after the "Network Error" box) only when the socket layer cannot start.
    virtual bool Init();
    // Accepts "-u[name]" and "-p[password]" and keeps neither; other words are ignored. True.
    virtual bool ParseArguments(int argc, char** argv);
    // The client's data, the root sets, the global action map, the tables and the start-up script
    // "Client/main_en.spt" (which calls createCanvas). True; every loader reports its own errors.
    virtual bool LoadGameData();
    // Saves "$Config::*" to "Config/Game.cfg" and tears down what the load step built.
    virtual void SaveConfig();
    // Tears down the engine services, the report handler last but one, then restores the desktop
    // gamma when it was saved.
    virtual void Shutdown();

    // The script function createCanvas(title): a second call is a fatal report; otherwise the
    // title and version text from Config/ZEV.ini, the 1024x768 window, the canvas. False when the
    // canvas cannot be made.
    bool CreateCanvas(const char* title);
    // "V1.<middle>.<minor>" as set by the last CreateCanvas ("" before); interned.
    const char* GetClientVersion() const { return m_clientVersion; }
    // The window title of the last CreateCanvas.
    const char* GetWindowTitle() const { return m_windowTitle; }
    RHXf32 GetDesktopGamma() const { return m_desktopGamma; }
    bool IsDesktopGammaSaved() const { return m_gammaSaved; }
    RHXf32 GetBackgroundVolume() const { return m_backgroundVolume; }
    RHXf32 GetAmbientVolume() const { return m_ambientVolume; }

    // Registers the event handler, the console-line sink, the video device's shell hooks and the
    // texture manager's application-active source; withdrawn by the destructor.
    void RegisterShellHooks();
    // One pass of the main loop: the socket poll (with the telnet console and debugger), the
    // frame input, the time event and the server-shutdown notice.
    void RunLoopPass() { RunLoopPass(true); }
    // The same pass with or without its time event (without it nothing is drawn or ticked).
    void RunLoopPass(bool timeEvent);
    // Dispatches a time event when at least kMinTimeEventMs passed since the last one.
    void PostTimeEvent();
    // The frame-rate average, once per time event.
    void UpdateFpsCounter();

    // The step of a time event: timeAdvance when non-zero (negative counts as 0), otherwise the
    // clamped elapsed time times timeScale, truncated (a scale of 0, below 0 or NaN gives 0, a
    // product beyond 32 bits the largest step).
    static RHXu32 ComputeStep(RHXu32 elapsedMs, RHXi32 timeAdvance, RHXf32 timeScale);

    // Creates and enables the console window in Init (the program does; tests do not).
    void SetUseConsoleWindow(bool use) { m_useConsoleWindow = use; }

    // The loop's script-visible state ($timeScale, $timeAdvance, $frameSkip).
    RHXf32 m_timeScale = 1.0f;
    RHXi32 m_timeAdvance = 0;
    RHXi32 m_frameSkip = 0;

    RHXu32 GetFrameCounter() const { return m_frameCounter; }
    RHXf32 GetFrameRate() const { return m_fpsRate; }

    // $KICK_OUT_LAST (bound; nothing native reads it).
    bool m_kickOutLast = true;

  private:
    CUpdateCheckLock m_updateLock;
    const char* m_clientVersion = "";
    char m_windowTitle[128] = {};
    RHXf32 m_desktopGamma = 1.0f;
    bool m_gammaSaved = false;
    RHXf32 m_backgroundVolume = 0.5f;
    RHXf32 m_ambientVolume = 0.5f;
    bool m_hooksRegistered = false;
    bool m_useConsoleWindow = false;
    bool m_consoleWindowCreated = false;
    RHXu32 m_frameCounter = 0;

    bool m_fpsInitialized = false;
    RHXf32 m_fpsNextPublish = 0;
    RHXf32 m_fpsPrevious = 0;
    RHXf32 m_fpsAverage = 0;
    RHXf32 m_fpsCount = 0;
    RHXf32 m_fpsRate = 0;
};

// The version file of the updater and its two numbers: the decimal value after the first "=" of
// the first line holding "versionMiddle" (resp. "version ", with the space); 0 when the file, the
// line or its "=" is missing (a matching line without "=" gives 0 even when a later line has one).
constexpr const char* kVersionFile = "Config\\ZEV.ini";
RHXi32 ReadVersionMiddle(const char* path = kVersionFile);
RHXi32 ReadVersionMinor(const char* path = kVersionFile);

// The tick count of the last time event; program entry sets it before Main runs.
void SetTimeEventStamp(RHXu32 stamp);
RHXu32 GetTimeEventStamp();
// Incremented once for every frame handed to the canvas.
RHXu32 GetGlobalFrameNumber();
