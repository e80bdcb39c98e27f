// The application object: the time event and its order, frame skipping, the event dispatch and its
// dropped records, datagram, TCP and console routing, the texture and canvas slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "Client/ClientApp.h"
#include "Client/ClientClock.h"
#include "Client/ClientUpdate.h"
#include "Client/ProcessList.h"
#include "Client/FrameInput.h"
#include "ClientTestSupport.h"
#include "Common/StringTable.h"
#include "Input/ActionMap.h"
#include "Input/ApplicationActive.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/Process.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"
#include "Video/VideoDevice.h"

using namespace ClientTest;

namespace
{
std::vector<std::string> gErrors;

void CollectErrors(RHXi32, const char* text)
{
    const std::string line = text;
    gErrors.push_back(line.size() > 22 ? line.substr(22) : line); // without the date-time prefix
}

// Logs the elapsed time each time event carries before handling it.
class RecordingApp : public ClientApp
{
  public:
    void ProcessTimeEvent(const TimeEvent& event) override
    {
        Log().push_back("time event " + std::to_string(event.elapsedTime));
        ClientApp::ProcessTimeEvent(event);
    }
};

// A scheduled event that logs when the scheduler runs it.
class SchedulerProbe : public CGameEventBase
{
  public:
    void Process(CObjectBase*) override { Log().push_back("scheduler"); }
};

class ClientAppTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        Log().clear();
        gErrors.clear();
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        Con::setTraceMode(2);
        Con::addConsumer(CollectErrors);
        CreateRootSets();
        ResetEventQueue();
        SetClientServices(&m_services);
        FakeClock::sNow = 1000;
        SetClientTickSource(FakeClock::Now);
        ResetClientUpdateTick();
        SetTimeEventStamp(1000);
        m_app = std::make_unique<RecordingApp>();
        m_app->RegisterShellHooks();
    }
    void TearDown() override
    {
        m_app.reset();
        SetClientTickSource(nullptr);
        SetClientServices(nullptr);
        SetApplicationActive(true);
        ResetEventQueue();
        DeleteRootSets();
        Con::removeConsumer(CollectErrors);
        Con::setTraceMode(0);
        Con::shutdown();
        CStringTable::Destroy();
        Log().clear();
    }
    // Lets ms pass on the fake clock and posts the time event that is due.
    void Pass(RHXu32 ms)
    {
        FakeClock::sNow += ms;
        m_app->PostTimeEvent();
    }

    RecordingServices m_services;
    std::unique_ptr<RecordingApp> m_app;
};

struct StepCase
{
    RHXi32 timeAdvance;
    RHXf32 timeScale;
    RHXu32 elapsed;   // real milliseconds since the last time event
    RHXu32 applied;   // the clamped elapsed time: the platform's game time
    RHXu32 step;      // the world, the game clock and the scheduler
};

TEST_F(ClientAppTest, aTimeEventAdvancesTheGameTimeByRealTimeAndTheWorldByTheStep)
{
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const StepCase cases[] = {
        {0, 1.0f, 6, 6, 6},          // the shortest time event
        {0, 1.0f, 5000, 1024, 1024}, // a stall is delivered once, applied as 1024
        {33, 1.0f, 100, 100, 33},    // a fixed step; the game time still follows real time
        {33, 1.0f, 5000, 1024, 33},
        {2000, 1.0f, 100, 100, 2000}, // a fixed step is taken as it is
        {0, 0.5f, 25, 25, 12},       // scaled and truncated
        {0, 2.0f, 1000, 1000, 2000}, // the scaled step is not clamped, only the elapsed time
        {0, 25.0f, 5000, 1024, 25600},
        {0, 0.0f, 50, 50, 0},        // a scale of 0, below 0 or NaN gives no step
        {0, -1.0f, 50, 50, 0},
        {0, nan, 50, 50, 0},
        {-5, 1.0f, 50, 50, 0},       // a negative fixed step gives no step
    };
    for (const StepCase& c : cases)
    {
        m_app->m_timeAdvance = c.timeAdvance;
        m_app->m_timeScale = c.timeScale;
        const RHXu32 gameTime = GetGameTimeMs();
        const RHXu32 eventClock = GetEventClock();
        Log().clear();
        Pass(c.elapsed);
        const std::string label = std::to_string(c.timeAdvance) + " " + std::to_string(c.timeScale) + " " +
                                  std::to_string(c.elapsed);
        EXPECT_EQ(Joined(Entries("time event")), "time event " + std::to_string(c.elapsed)) << label;
        EXPECT_EQ(GetGameTimeMs() - gameTime, c.applied) << label;
        EXPECT_EQ(Joined(Entries("game clock")), "game clock " + std::to_string(c.step)) << label;
        EXPECT_EQ(Joined(Entries("missiles")), "missiles " + std::to_string(c.step)) << label;
        EXPECT_EQ(GetEventClock() - eventClock, c.step) << label;
    }
}

TEST(ClientAppStep, aProductBeyondThirtyTwoBitsGivesTheLargestStep)
{
    EXPECT_EQ(ClientApp::ComputeStep(1024, 0, 1.0e7f), 0xFFFFFFFFu);
    EXPECT_EQ(ClientApp::ComputeStep(1024, 0, std::numeric_limits<RHXf32>::infinity()), 0xFFFFFFFFu);
    EXPECT_EQ(ClientApp::ComputeStep(1000, 0, 4194303.0f), 4194303000u);
}

TEST_F(ClientAppTest, timeEventsAreAtLeastSixMillisecondsApartAcrossTheClocksWrap)
{
    Pass(5);
    EXPECT_TRUE(Entries("time event").empty());
    Pass(1);
    EXPECT_EQ(Joined(Entries("time event")), "time event 6");
    Log().clear();
    FakeClock::sNow = 0xFFFFFFFEu;
    SetTimeEventStamp(0xFFFFFFFEu);
    Pass(5); // now 3
    EXPECT_TRUE(Entries("time event").empty());
    Pass(2); // now 5: 7 ms since the stamp
    EXPECT_EQ(Joined(Entries("time event")), "time event 7");
}

TEST_F(ClientAppTest, theTimeEventRunsItsStepsInOrder)
{
    m_services.m_canvas = true;
    m_services.m_missionView = true;
    m_services.m_playControl = true;
    m_services.m_gameConnectionAnswered = true;
    PostTimedEvent(GetRootGroup(), new SchedulerProbe, GetEventClock() + 1);
    Pass(40);
    EXPECT_EQ(Joined(Log()), "time event 40 | server connection | missiles 40 | beams 40 | city war | game clock 40 | "
                             "nudge | timed missions | play control | audio | send | scheduler | render full | "
                             "net step | chat watch");

    // Without canvas, views and an answered connection those steps are left out; the render gate
    // (the application-active flag) keeps the frame back while a canvas exists.
    m_services.m_missionView = false;
    m_services.m_playControl = false;
    m_services.m_gameConnectionAnswered = false;
    SetApplicationActive(false);
    Log().clear();
    Pass(40);
    EXPECT_EQ(Joined(Log()), "time event 40 | server connection | missiles 40 | beams 40 | city war | game clock 40 | "
                             "nudge | audio | send | net step");
    m_services.m_canvas = false;
    SetApplicationActive(true);
    Log().clear();
    Pass(6);
    EXPECT_EQ(Joined(Log()), "time event 6 | server connection | missiles 6 | beams 6 | city war | game clock 6 | "
                             "send | net step");
}

TEST_F(ClientAppTest, frameSkipRendersEveryNthFrameInFull)
{
    m_services.m_canvas = true;
    const RHXu32 frameNumber = GetGlobalFrameNumber();
    m_app->m_frameSkip = 3;
    for (int i = 0; i < 6; ++i)
        Pass(10);
    EXPECT_EQ(Joined(Entries("render")),
              "render full | render skipped | render skipped | render full | render skipped | render skipped");
    Log().clear();
    m_app->m_frameSkip = 0;
    for (int i = 0; i < 2; ++i)
        Pass(10);
    EXPECT_EQ(Joined(Entries("render")), "render full | render full");
    EXPECT_EQ(GetGlobalFrameNumber() - frameNumber, 8u);
    EXPECT_EQ(m_app->GetFrameCounter(), 8u);
}

TEST_F(ClientAppTest, theFrameRateIsTheInverseOfTheSmoothedFrameTime)
{
    for (int i = 0; i < 200; ++i)
        Pass(20);
    EXPECT_NEAR(m_app->GetFrameRate(), 50.0f, 0.5f);
}

TEST_F(ClientAppTest, theAudioUpdateRunsAtMostEveryThirtyMillisecondsOfTickCount)
{
    const struct
    {
        RHXu32 now;
        bool audio;
    } cases[] = {
        {1000, true}, {1010, false}, {1029, false}, {1030, true}, {1030, false},
        {0xFFFFFFF0u, true}, {0x0000000Du, false}, {0x0000000Eu, true}, // the wrap: unsigned difference
    };
    for (const auto& c : cases)
    {
        FakeClock::sNow = c.now;
        Log().clear();
        ClientUpdateTick(0);
        EXPECT_EQ(Entries("audio").size(), c.audio ? 1u : 0u) << c.now;
    }
}

TEST_F(ClientAppTest, eventsOfTypes7And9AndAbove9AndUndersizedRecordsChangeNothing)
{
    m_services.m_canvas = true;
    RHXu8 record[64] = {};
    for (RHXu16 type : {7, 9, 10, 200})
    {
        CGameEvent* event = reinterpret_cast<CGameEvent*>(record);
        event->type = type;
        event->size = 28;
        DispatchGameEvent(event);
    }
    // Records too short for their type.
    const RHXu16 shortRecords[][2] = {{GameEventInput, 23}, {GameEventMouseMove, 15}, {GameEventTime, 7},
                                      {GameEventTcpState, 11}, {GameEventQuit, 3}};
    for (const auto& r : shortRecords)
    {
        CGameEvent* event = reinterpret_cast<CGameEvent*>(record);
        event->type = r[0];
        event->size = r[1];
        DispatchGameEvent(event);
    }
    EXPECT_EQ(Joined(Log()), "");
    EXPECT_TRUE(m_app->IsRunning());
}

TEST_F(ClientAppTest, theQuitEventStopsTheLoopAndLaterEventsAreDropped)
{
    ASSERT_TRUE(VideoHooks.isAppRunning);
    EXPECT_TRUE(VideoHooks.isAppRunning());
    // The quit request of the quit script function becomes the quit event in the frame step.
    PostQuit(0);
    ProcessFrameInput();
    EXPECT_FALSE(m_app->IsRunning());
    EXPECT_FALSE(VideoHooks.isAppRunning());
    Pass(10);
    EXPECT_TRUE(Entries("time event").empty());
}

TEST_F(ClientAppTest, aDatagramIsRoutedByBitZeroOfItsFirstByte)
{
    PacketReceiveEvent event = {};
    event.header.type = GameEventPacketReceive;
    event.sourceAddress.type = kNetAddressIp;
    const RHXu8 address[4] = {127, 0, 0, 1};
    std::memcpy(event.sourceAddress.netNum, address, 4);
    event.sourceAddress.port = 28000;
    const struct
    {
        const char* bytes;
        RHXu16 length;
        const char* route;
    } cases[] = {
        {"\x02info", 5, "connectionless 127.0.0.1:28000 type 2 info"},
        {"\x06", 1, "connectionless 127.0.0.1:28000 type 6 "},
        {"\x03" "data", 5, "connection 127.0.0.1:28000 \x03" "data"},
        {"\x01", 1, "connection 127.0.0.1:28000 \x01"},
    };
    for (const auto& c : cases)
    {
        Log().clear();
        std::memcpy(event.data, c.bytes, c.length);
        event.header.size = static_cast<RHXu16>(kPacketReceiveHeaderSize + c.length);
        DispatchGameEvent(&event.header);
        EXPECT_EQ(Joined(Log()), c.route);
    }
    // Sizes that hold no datagram, or more than one may be long: dropped.
    Log().clear();
    for (RHXu16 size : {RHXu16(19), RHXu16(20), RHXu16(20 + 1501)})
    {
        event.header.size = size;
        DispatchGameEvent(&event.header);
    }
    EXPECT_EQ(Joined(Log()), "");
    event.data[kMaxEventData - 1] = 'z';
    event.header.size = 20 + 1500;
    DispatchGameEvent(&event.header);
    EXPECT_EQ(Entries("connection").size(), 1u) << "the longest datagram is routed";
}

TEST_F(ClientAppTest, tcpEventsReachTheSocketsObjectOrAreReported)
{
    TcpReceiveEvent data = {};
    data.header.type = GameEventTcpReceive;
    data.tcpSocket = 5;
    std::memcpy(data.data, "abc", 3);
    data.header.size = kTcpReceiveHeaderSize + 3;
    DispatchGameEvent(&data.header);
    EXPECT_EQ(Joined(Log()), "tcp data 5 abc");
    EXPECT_TRUE(gErrors.empty());

    m_services.m_tcpObjectExists = false;
    DispatchGameEvent(&data.header);
    EXPECT_EQ(Joined(gErrors), "ClientApp::ProcessTCPReceiveEvent: TCP data Socket error [5].");

    Log().clear();
    data.header.size = 7;
    DispatchGameEvent(&data.header);
    data.header.size = kTcpReceiveHeaderSize + 1501;
    DispatchGameEvent(&data.header);
    EXPECT_EQ(Joined(Log()), "") << "records too short or too long for TCP data are dropped";

    TcpStateEvent state = {{GameEventTcpState, sizeof(TcpStateEvent)}, TcpConnected, 9};
    DispatchGameEvent(&state.header);
    EXPECT_EQ(Joined(Log()), "tcp state 9 2");
}

TEST_F(ClientAppTest, aConsoleLineRunsAtTheNextTimeEventAfterTheDispatchReturned)
{
    ConsoleLineEvent line = {};
    line.header.type = GameEventConsole;
    const char text[] = "$consoleLineRan = 1;";
    std::memcpy(line.data, text, sizeof text);
    line.header.size = static_cast<RHXu16>(kConsoleLineHeaderSize + sizeof text);
    DispatchGameEvent(&line.header);
    EXPECT_STREQ(Con::getVariable("consoleLineRan"), "") << "not inside the dispatch";
    Pass(10);
    EXPECT_STREQ(Con::getVariable("consoleLineRan"), "1");

    // A record whose text has no terminator within its size is dropped.
    line.header.size = static_cast<RHXu16>(kConsoleLineHeaderSize + sizeof text - 1);
    DispatchGameEvent(&line.header);
    EXPECT_EQ(GetQueuedEventCount(), 0u);
}

TEST_F(ClientAppTest, consoleLinesThatArriveTogetherRunInTheOrderTheyCame)
{
    // Piped input: three lines handed over before the next scheduler advance.
    Con::setVariable("piped", "");
    for (const char* text : {"$piped = $piped @ \"a\";", "$piped = $piped @ \"b\";", "$piped = $piped @ \"c\";"})
    {
        ConsoleLineEvent line = {};
        line.header.type = GameEventConsole;
        std::memcpy(line.data, text, std::strlen(text) + 1);
        line.header.size = static_cast<RHXu16>(kConsoleLineHeaderSize + std::strlen(text) + 1);
        DispatchGameEvent(&line.header);
    }
    EXPECT_EQ(GetQueuedEventCount(), 1u);
    Pass(10);
    EXPECT_STREQ(Con::getVariable("piped"), "abc");

    // A line after that advance is a batch of its own.
    ConsoleLineEvent line = {};
    line.header.type = GameEventConsole;
    const char text[] = "$piped = $piped @ \"d\";";
    std::memcpy(line.data, text, sizeof text);
    line.header.size = static_cast<RHXu16>(kConsoleLineHeaderSize + sizeof text);
    DispatchGameEvent(&line.header);
    Pass(10);
    EXPECT_STREQ(Con::getVariable("piped"), "abcd");
}

// While a report box is up every event is dropped: the box pumps messages.
TEST_F(ClientAppTest, eventsArrivingWhileAReportBoxIsUpAreDropped)
{
    CreateReportHandler();
    SetReportAlerts({nullptr, [](const char*, const char*) {
                         ConsoleLineEvent line = {};
                         line.header.type = GameEventConsole;
                         std::memcpy(line.data, "quit();", 8);
                         line.header.size = kConsoleLineHeaderSize + 8;
                         DispatchGameEvent(&line.header);
                         const CGameEvent quit{GameEventQuit, sizeof(CGameEvent)};
                         DispatchGameEvent(&quit);
                         return true; // Retry: the report returns
                     }});
    WriteReport(ReportError, "Client\\ClientAppTest", 1, "a report");
    ResetReportAlerts();
    DestroyReportHandler();
    EXPECT_EQ(GetQueuedEventCount(), 0u);
    EXPECT_TRUE(m_app->IsRunning());
}

TEST_F(ClientAppTest, inputGoesToTheBottomMapThenTheCanvasThenTheOtherMaps)
{
    InputEvent input = {};
    input.header = {GameEventInput, sizeof(InputEvent)};
    const struct
    {
        bool canvas;
        const char* taker;
        const char* offered;
    } cases[] = {
        {true, "bottom", "input bottom"},
        {true, "canvas", "input bottom | input canvas"},
        {true, "others", "input bottom | input canvas | input others"},
        {false, "", "input bottom | input others"},
    };
    for (const auto& c : cases)
    {
        m_services.m_canvas = c.canvas;
        m_services.m_inputTaker = c.taker;
        Log().clear();
        DispatchGameEvent(&input.header);
        EXPECT_EQ(Joined(Log()), c.offered) << c.taker;
    }
}

TEST_F(ClientAppTest, theDefaultServicesOfferInputToTheActiveActionMaps)
{
    CClientServices services;
    SetClientServices(&services);
    Con::evaluate("function onGlobal(%v) { $keys = $keys @ \"global \" @ %v @ \";\"; }"
                  "function onTop(%v) { $keys = $keys @ \"top \" @ %v @ \";\"; }"
                  "new CActionMap(GlobalActionMap); GlobalActionMap.push(); GlobalActionMap.bind(keyboard, a, onGlobal);"
                  "new CActionMap(MiddleMap); MiddleMap.push(); MiddleMap.bind(keyboard, c, onGlobal);"
                  "new CActionMap(TopMap); TopMap.push(); TopMap.bind(keyboard, a, onTop); TopMap.bind(keyboard, b, onTop);");
    for (RHXu16 code : {33, 34, 35, 36})
    {
        InputEvent input = {};
        input.header = {GameEventInput, sizeof(InputEvent)};
        input.deviceType = 2;
        input.objType = 10;
        input.objInst = code;
        input.action = 1;
        input.fValue = 1.0f;
        DispatchGameEvent(&input.header);
    }
    // The global map first; then, without a canvas, the other maps from the top down.
    EXPECT_STREQ(Con::getVariable("$keys"), "global 1;top 1;global 1;");
    CActionMap::ClearBreakTable();
    SetClientServices(&m_services);
}

TEST_F(ClientAppTest, theTextureAndCanvasSlotsReachTheirOwners)
{
    ASSERT_TRUE(VideoHooks.releaseTextures && VideoHooks.restoreTextures);
    VideoHooks.releaseTextures();
    VideoHooks.restoreTextures();
    m_app->RepaintAll();
    MouseMoveEvent mouse = {{GameEventMouseMove, sizeof(MouseMoveEvent)}, 3, 4, 1};
    DispatchGameEvent(&mouse.header);
    EXPECT_EQ(Joined(Log()), "release textures | restore textures") << "no canvas: no repaint, no mouse";
    m_services.m_canvas = true;
    Log().clear();
    m_app->RepaintAll();
    DispatchGameEvent(&mouse.header);
    EXPECT_EQ(Joined(Log()), "invalidate all | mouse 3 4 1");
}
} // namespace

namespace
{
TEST_F(ClientAppTest, theClientUpdateTicksTheClientListOnlyAndFirst)
{
    ProbeObject ghost("ghost");
    ProbeObject local("local");
    ClientProcessList().Append(&ghost);
    ServerProcessList().Append(&local);
    ClientUpdateTick(32); // a whole tick, wherever earlier tests left the list's clock
    const std::string log = Joined(Log());
    EXPECT_EQ(Entries("tick ghost").size(), 1u) << log;
    EXPECT_LT(log.find("advance ghost 0.032"), log.find("missiles 32")) << "the list comes first: " << log;
    EXPECT_EQ(log.find("local"), std::string::npos) << "objects made locally are never ticked, interpolated or advanced";
    ghost.UnlinkFromProcessList();
    local.UnlinkFromProcessList();
    Log().clear();
}
} // namespace
