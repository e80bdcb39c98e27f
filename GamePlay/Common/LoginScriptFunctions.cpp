// The login road's script functions over the one gameplay state.
#include "GamePlay/Common/LoginScriptFunctions.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "Network/ChatSocket.h"
#include "Network/SocketLayer.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"

namespace
{
ClientGameplayState& State()
{
    return GetClientGameplayState();
}

RHXi32 Number(const char* text)
{
    return static_cast<RHXi32>(std::atoi(text ? text : ""));
}

void SetLoginInfo(CObjectBase*, RHXi32, const char** argv)
{
    State().SetLoginInfo(argv[1], argv[2], Number(argv[3]) != 0);
}

RHXi32 GetCreationCharacter(CObjectBase*, RHXi32, const char** argv)
{
    return static_cast<RHXi32>(State().GetCreationCharacter(Number(argv[1])));
}

void SetCreationCharacter(CObjectBase*, RHXi32, const char** argv)
{
    State().SetCreationCharacter(Number(argv[1]), argv[2]);
}

void SetDeletePassword(CObjectBase*, RHXi32, const char** argv)
{
    State().SetDeletePassword(argv[1]);
}

RHXi32 GetPlayerCharacterCount(CObjectBase*, RHXi32, const char**)
{
    return static_cast<RHXi32>(State().GetCharacterCount() % 256);
}

RHXi32 GetPreviewSelectPlayerId(CObjectBase*, RHXi32, const char**)
{
    const CharacterRecord* record = State().GetSelectedCharacter();
    return record ? static_cast<RHXi32>(ClientGameplayState::CharacterId(*record)) : 0;
}

// The selection screen's texts of one character: name, level and map name, separated by tabs; empty
// outside the list. The record's texts are read up to their 20-byte fields, never past them. This
// stands in for the selection preview control of the game view, which fills the same texts.
const char* GetPlayerCharacterInfo(CObjectBase*, RHXi32, const char** argv)
{
    static std::string text;
    text.clear();
    const RHXi32 index = Number(argv[1]);
    const CharacterRecord* record = index < 0 ? nullptr : State().GetCharacter(static_cast<RHXu32>(index));
    if (!record)
        return "";
    const auto field = [record](std::size_t offset) {
        const char* at = reinterpret_cast<const char*>(record->data() + offset);
        return std::string(at, strnlen(at, 20));
    };
    const unsigned level = (*record)[44] | ((*record)[45] << 8);
    text = field(20) + "\t" + std::to_string(level) + "\t" + field(76);
    return text.c_str();
}

// The selection screen's choice of character; ignored outside the list.
void SetPreviewSelectIndex(CObjectBase*, RHXi32, const char** argv)
{
    const RHXi32 index = Number(argv[1]);
    if (index >= 0 && static_cast<RHXu32>(index) < State().GetCharacterCount())
        State().SetSelectedCharacterIndex(index);
}

RHXi32 GetServerCount(CObjectBase*, RHXi32, const char**)
{
    return static_cast<RHXi32>(State().GetServerCount());
}

const char* GetServerName(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetServerName(Number(argv[1]));
}

const char* GetServerAddress(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetServerAddress(Number(argv[1]));
}

const char* GetServerChatAddress(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetServerChatAddress(Number(argv[1]));
}

RHXi32 GetServerPing(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetServerPing(Number(argv[1]));
}

RHXi32 GetServerStatus(CObjectBase*, RHXi32, const char** argv)
{
    return State().GetServerStatus(Number(argv[1]));
}

void SetAccountServerAddress(CObjectBase*, RHXi32, const char** argv)
{
    ClientGameplayState::SetAccountServerAddress(argv[1]);
}

void SetActorServerAddress(CObjectBase*, RHXi32, const char** argv)
{
    State().SetActorServerAddress(argv[1]);
}

void SetChatServerAddress(CObjectBase*, RHXi32, const char** argv)
{
    State().SetChatServerAddress(argv[1]);
}

const char* GetAccountServerAddress(CObjectBase*, RHXi32, const char**)
{
    return ClientGameplayState::GetAccountServer().c_str();
}

const char* GetActorServerAddress(CObjectBase*, RHXi32, const char**)
{
    return State().GetActorServerAddress();
}

const char* GetChatServerAddress(CObjectBase*, RHXi32, const char**)
{
    return State().GetChatServerAddress();
}

bool ParseLoginText(const char* text, const char* error)
{
    if (text && *text)
        return true;
    Con::callFunction(2, "OnParseLoginErrorX", error);
    return false;
}

bool ParseLoginAccountString(CObjectBase*, RHXi32, const char** argv)
{
    return ParseLoginText(argv[1], "Account can not be blank.");
}

bool ParseLoginPasswordString(CObjectBase*, RHXi32, const char** argv)
{
    return ParseLoginText(argv[1], "Password can not be blank.");
}

bool CheckCreatePlayerData(CObjectBase*, RHXi32, const char**)
{
    return State().CheckCreatePlayerData();
}

void SetChatAddress(CObjectBase*, RHXi32, const char** argv)
{
    ChatSocketInstance.SetAddress(argv[1]);
}

void SetNetPort(CObjectBase*, RHXi32, const char** argv)
{
    const RHXi32 port = Number(argv[1]);
    if (port < 0 || port > 65535)
    {
        Con::error("SetNetPort: %d is no port.", port);
        return;
    }
    SocketOpenUdpPort(static_cast<RHXu16>(port));
}
} // namespace

void RegisterLoginScriptFunctions()
{
    Con::addVoidMethod("AccountServer", "SetLoginInfo", SetLoginInfo,
                       "AccountServer::SetLoginInfo(%name,%password,%check);", 4, 4);
    Con::addIntMethod("CharMgmt", "GetCreationCharacter", GetCreationCharacter, "CharMgmt::GetCreationCharacter(%type)",
                      2, 2);
    Con::addVoidMethod("CharMgmt", "SetCreationCharacter", SetCreationCharacter,
                       "CharMgmt::SetCreationCharacter(%type,%name)", 3, 3);
    Con::addVoidMethod("CharMgmt", "SetDeletePassword", SetDeletePassword, "CharMgmt::SetDeletePassword(%password)", 2,
                       2);
    Con::addIntMethod("GamePlay", "GetPlayerCharacterCount", GetPlayerCharacterCount,
                      "GamePlay::GetPlayerCharacterCount()", 1, 1);
    Con::addIntMethod("GamePlay", "GetPreviewSelectPlayerId", GetPreviewSelectPlayerId,
                      "GamePlay::GetPreviewSelectPlayerId()", 1, 1);
    Con::addStringMethod("GamePlay", "GetPlayerCharacterInfo", GetPlayerCharacterInfo,
                         "GamePlay::GetPlayerCharacterInfo(%index)", 2, 2);
    Con::addVoidMethod("GamePlay", "SetPreviewSelectIndex", SetPreviewSelectIndex,
                       "GamePlay::SetPreviewSelectIndex(%index)", 2, 2);
    Con::addIntMethod("ServerList", "GetServerCountForList", GetServerCount, "ServerList::GetServerCountForList();", 1,
                      1);
    Con::addStringMethod("ServerList", "GetServerNameForList", GetServerName,
                         "ServerList::GetServerNameForList(%AreaNo);", 2, 2);
    Con::addStringMethod("ServerList", "GetIPAddressForList", GetServerAddress,
                         "ServerList::GetIPAddressForList(%AreaNo);", 2, 2);
    Con::addStringMethod("ServerList", "GetChatIPAddressForList", GetServerChatAddress,
                         "ServerList::GetChatIPAddressForList(%AreaNo);", 2, 2);
    Con::addIntMethod("ServerList", "GetPingValueForList", GetServerPing, "ServerList::GetPingValueForList(%AreaNo);",
                      2, 2);
    Con::addIntMethod("ServerList", "GetStatusForList", GetServerStatus, "ServerList::GetStatusForList(%AreaNo);", 2,
                      2);
    Con::addVoidMethod("GamePlay", "SetAccountServerAddress", SetAccountServerAddress,
                       "GamePlay::SetAccountServerAddress(%address);", 2, 2);
    Con::addVoidMethod("GamePlay", "SetActorServerAddress", SetActorServerAddress,
                       "GamePlay::SetActorServerAddress(%address);", 2, 2);
    Con::addVoidMethod("GamePlay", "SetChatServerAddress", SetChatServerAddress,
                       "GamePlay::SetChatServerAddress(%address);", 2, 2);
    Con::addStringMethod("GamePlay", "GetAccountServerAddress", GetAccountServerAddress,
                         "GamePlay::GetAccountServerAddress();", 1, 1);
    Con::addStringMethod("GamePlay", "GetActorServerAddress", GetActorServerAddress,
                         "GamePlay::GetActorServerAddress();", 1, 1);
    Con::addStringMethod("GamePlay", "GetChatServerAddress", GetChatServerAddress, "GamePlay::GetChatServerAddress();",
                         1, 1);

    Con::addBoolFunction("ParseLoginAccountString", ParseLoginAccountString, "ParseLoginAccountString", 2, 2);
    Con::addBoolFunction("ParseLoginPasswordString", ParseLoginPasswordString, "ParseLoginPasswordString", 2, 2);
    Con::addBoolFunction("CheckCreatePlayerData", CheckCreatePlayerData, "CheckCreatePlayerData();", 1, 1);
    Con::addVoidFunction("SetChatAddress", SetChatAddress, "SetChatAddress(%address);", 2, 2);
    Con::addVoidFunction("SetNetPort", SetNetPort, "SetNetPort()", 2, 2);
}
