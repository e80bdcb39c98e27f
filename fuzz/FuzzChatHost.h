// The gameplay host and notice sink of the chat fuzz targets: a player in a team and a legion with
// every chat switch on, every item id known and every character accepted, so that every received
// line is shown, every answer is built and each handler runs to its end; notices go nowhere.
#pragma once

#include "Common/StringTable.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

class FuzzChatHost : public CChatGameplayHost
{
  public:
    const char* GetAccountName() override { return "tester"; }
    bool SelectCharacterForMap(RHXu32) override { return true; }
    bool HasLocalPlayer() override { return true; }
    const char* GetPlayerName() override { return "Hero"; }
    bool IsInTeam() override { return true; }
    RHXi32 GetTeamId() override { return 3; }
    RHXu32 GetPlayerLegionId() override { return 9; }
    bool GetChatSwitch() override { return true; }
    bool GetWhisperSwitch() override { return true; }
    bool GetFriendSwitch() override { return true; }
    bool IsKnownItem(RHXu32) override { return true; }
};

class FuzzNullChatSink : public CChatNoticeSink
{
  public:
    void AddNoticeToChat(const char*) override {}
    void AddSystemChatMessage(const char*, RHXu32) override {}
    void ShowSlipMessage(const char*) override {}
    void AddChatLine(const char*) override {}
};

// The string table and the console, then the host and the sink: once per process.
inline bool StartChatFuzz()
{
    static FuzzChatHost host;
    static FuzzNullChatSink sink;
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    SetChatGameplayHost(&host);
    SetChatNoticeSink(&sink);
    return true;
}
