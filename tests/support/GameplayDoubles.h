// Test doubles of the gameplay tests: a console that records script calls by name, a control
// registry by full name, recording chat and sound sinks, a game connection whose posted requests
// can be read back, clocks the test moves, and the script start the event tests share. Header only: each double is compiled into the test
// programs that use it, which link the libraries it needs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "GamePlay/Common/GameplayClock.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIPlayControl.h"
#include "NullPlayControl.h"

namespace GameplayDoubles
{
// The string table, the console with its built-in and math types, and the root sets; the stop
// takes them down in the reverse order.
inline void StartScriptWorld()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    CreateRootSets();
}
inline void StopScriptWorld()
{
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}

// Defines script functions that record each call as "Name(arg1,arg2)" (no arguments: "Name()").
// The console must be running; one recorder at a time.
class RecordingConsole
{
  public:
    RecordingConsole() { Current() = this; }
    ~RecordingConsole() { Current() = nullptr; }
    RecordingConsole(const RecordingConsole&) = delete;
    RecordingConsole& operator=(const RecordingConsole&) = delete;

    // Defines the global function name (any argument count up to the console's limit).
    void Define(const char* name) { Con::addVoidFunction(name, &RecordingConsole::Called, name, 1, Con::kMaxCallArgs); }
    const std::vector<std::string>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

  private:
    static RecordingConsole*& Current()
    {
        static RecordingConsole* current = nullptr;
        return current;
    }
    static void Called(CObjectBase*, RHXi32 argc, const char** argv)
    {
        if (!Current())
            return;
        std::string call = std::string(argv[0]) + "(";
        for (RHXi32 i = 1; i < argc; ++i)
            call += (i > 1 ? "," : "") + std::string(argv[i]);
        Current()->m_calls.push_back(call + ")");
    }

    std::vector<std::string> m_calls;
};

// Registers objects under full control names ("GUIWindow70_SumMoney") as the interface scripts
// would, and deletes them again when it goes.
class ControlRegistry
{
  public:
    ControlRegistry() = default;
    ControlRegistry(const ControlRegistry&) = delete;
    ControlRegistry& operator=(const ControlRegistry&) = delete;
    ~ControlRegistry()
    {
        for (auto& [name, control] : m_controls)
            control->DeleteObject();
    }
    // Takes the object over and registers it under the name; false (the object deleted) when the
    // name cannot be registered.
    bool Add(const std::string& name, CObjectBase* control)
    {
        if (!control->RegisterWithName(name.c_str()))
        {
            delete control;
            return false;
        }
        m_controls[name] = control;
        return true;
    }

  private:
    std::map<std::string, CObjectBase*> m_controls;
};

// The chat windows' lines as they are given.
class RecordingChatSink : public CChatNoticeSink
{
  public:
    struct SystemLine
    {
        std::string text;
        RHXu32 colour;
    };
    struct MiddleLine
    {
        std::string text;
        RHXi32 colourCode;
        RHXi32 mode;
    };
    void AddNoticeToChat(const char* text) override { notices.emplace_back(text); }
    void AddSystemChatMessage(const char* text, RHXu32 colour) override { systemLines.push_back({text, colour}); }
    void ShowSlipMessage(const char* text) override { slips.emplace_back(text); }
    void AddChatLine(const char* text) override { chatLines.emplace_back(text); }
    void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode) override
    {
        middleLines.push_back({text, colourCode, mode});
    }

    std::vector<std::string> notices;
    std::vector<SystemLine> systemLines;
    std::vector<std::string> slips;
    std::vector<std::string> chatLines;
    std::vector<MiddleLine> middleLines;
};

// Installs itself as the chat sink for its lifetime.
class ScopedChatSink : public RecordingChatSink
{
  public:
    ScopedChatSink() { SetChatNoticeSink(this); }
    ~ScopedChatSink() override { SetChatNoticeSink(nullptr); }
};

// The interface sounds played, by profile name, while it is installed.
class RecordingSoundSink
{
  public:
    RecordingSoundSink()
    {
        Current() = this;
        UIControlHooks::SetSoundPlayer(&RecordingSoundSink::Played);
    }
    ~RecordingSoundSink()
    {
        UIControlHooks::SetSoundPlayer(nullptr);
        Current() = nullptr;
    }
    RecordingSoundSink(const RecordingSoundSink&) = delete;
    RecordingSoundSink& operator=(const RecordingSoundSink&) = delete;

    std::vector<std::string> sounds;

  private:
    static RecordingSoundSink*& Current()
    {
        static RecordingSoundSink* current = nullptr;
        return current;
    }
    static void Played(const char* profile, RHXi32) { Current()->sounds.emplace_back(profile ? profile : ""); }
};

// A game connection that is the server connection for its lifetime; what is posted on it waits
// in its send queue, where the test reads it back.
class CapturingGameConn : public CGameConn
{
  public:
    CapturingGameConn() { CNetConn::SetServerConnection(this); }
    ~CapturingGameConn() override
    {
        SetControlObject(nullptr);
        if (CNetConn::GetServerConnection() == this)
            CNetConn::SetServerConnection(nullptr);
    }
    RHXu32 PostedCount() const { return GetOrderedSendQueueLength(); }
    // The request posted at that place (0 first), null when there is none or it is another event.
    const CClientGamePlayEvent* Posted(RHXu32 index) const
    {
        return dynamic_cast<const CClientGamePlayEvent*>(GetOrderedSendEvent(index));
    }
};

// The gameplay clocks under the test's control, installed for its lifetime.
class FakeGameplayClock : public IGameplayClock
{
  public:
    FakeGameplayClock() { GameplayClock::SetSource(this); }
    ~FakeGameplayClock() override { GameplayClock::SetSource(nullptr); }
    FakeGameplayClock(const FakeGameplayClock&) = delete;
    FakeGameplayClock& operator=(const FakeGameplayClock&) = delete;
    RHXu32 Milliseconds() override { return milliseconds; }
    RHXi64 CalendarSeconds() override { return seconds; }

    RHXu32 milliseconds = 1000000;
    RHXi64 seconds = 1700000000;
};
// The play control's bands, view mode and word messages as they are given, installed as the play
// control for its lifetime.
class RecordingPlayControl : public NullPlayControl
{
  public:
    struct Line
    {
        std::string text;
        RHXi32 colourCode;
        bool operator==(const Line&) const = default;
    };

    void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32) override
    {
        middle.push_back({text, colourCode});
    }
    void PostUpperScreenMessage(const char* text, RHXi32 colourCode, RHXi32) override
    {
        upper.push_back({text, colourCode});
    }
    void SetViewMode(bool on) override { viewModes.push_back(on); }
    void ResetCamera() override { ++cameraResets; }
    void QueueWordMessage(const char* text, CObjectBase* object, RHXu32 colour) override
    {
        words.push_back(text);
        wordObjects.push_back(object);
        wordColours.push_back(colour);
    }

    std::vector<Line> middle;
    std::vector<Line> upper;
    std::vector<bool> viewModes;
    int cameraResets = 0;
    std::vector<std::string> words;
    std::vector<CObjectBase*> wordObjects;
    std::vector<RHXu32> wordColours;
};
} // namespace GameplayDoubles
