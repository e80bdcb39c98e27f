// The chat client's script functions: chat lines, message shortcuts, channels, the friend and
// black lists and the big-map title list, all acting on ChatSocketInstance.
#include "Network/ChatScriptFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Lists/UITextList.h"

namespace
{
CChatProtocol& Chat()
{
    return ChatSocketInstance.Protocol();
}

bool Connected()
{
    return ChatSocketInstance.GetState() == TcpStateConnected;
}

RHXi32 Number(const char* text)
{
    return static_cast<RHXi32>(std::strtol(text, nullptr, 10));
}

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text, true) : "";
}

void ChatDisconnectFn(CObjectBase*, RHXi32, const char**)
{
    ChatSocketInstance.ChatDisconnect();
}

void SendChatMessageFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().SendChatLine(argv[1], 0);
}

void SendChatMessageDongZuoFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().SendActionLine(argv[1], 0);
}

void SendWhisperMessageFn(CObjectBase*, RHXi32, const char** argv)
{
    if (Connected())
        Chat().SendWhisperLine(argv[1]);
}

// A shortcut text is stored only for an index the map has (a negative number matches none); the
// stored text is masked by the word filter.
void SaveMsgShortcutFn(CObjectBase*, RHXi32, const char** argv)
{
    const RHXi32 index = Number(argv[1]) % 10;
    auto shortcut = Chat().m_shortcuts.find(index);
    if (shortcut == Chat().m_shortcuts.end())
        return;
    std::vector<char> text(argv[2], argv[2] + std::strlen(argv[2]) + 1);
    GetChatGameplayHost().FilterText(text.data(), nullptr, nullptr, 0);
    shortcut->second = text.data();
}

void SetMsgShortcutFn(CObjectBase*, RHXi32, const char** argv)
{
    const auto shortcut = Chat().m_shortcuts.find(Number(argv[1]) % 10);
    const std::string text = shortcut == Chat().m_shortcuts.end() ? std::string() : shortcut->second;
    Con::callFunction(2, "GUIWindow85_SetSelText", text.c_str());
}

template <RHXi32 N> void SendMsgShortcutFn(CObjectBase*, RHXi32, const char**)
{
    if (Connected())
        Chat().SendMessageShortcut(N);
}

void ReplayChatFn(CObjectBase*, RHXi32, const char**)
{
    if (Connected())
        Chat().ReplyToLastWhisper();
}

void SetCurrentChannelFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().SetCurrentChannel(Number(argv[1]));
}

RHXi32 GetCurrentChannelFn(CObjectBase*, RHXi32, const char**)
{
    return Chat().GetCurrentChannel();
}

RHXi32 IsChannelAvailableFn(CObjectBase*, RHXi32, const char** argv)
{
    return Chat().IsChannelAvailable(Number(argv[1]), false) ? 1 : 0;
}

RHXi32 IsChannelAvailableMsgFn(CObjectBase*, RHXi32, const char** argv)
{
    return Chat().IsChannelAvailable(Number(argv[1]), true) ? 1 : 0;
}

RHXi32 IsChannelActiveFn(CObjectBase*, RHXi32, const char** argv)
{
    return Chat().IsChannelActive(Number(argv[1])) ? 1 : 0;
}

void OnSelectChannelFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().ToggleChannel(Number(argv[1]));
}

void SelectBattleTypeFn(CObjectBase*, RHXi32, const char** argv)
{
    GetChatGameplayHost().ToggleBattleChannel(Number(argv[1]));
}

void AgreeAddFriendFn(CObjectBase*, RHXi32, const char**)
{
    Chat().AnswerFriendRequest(true);
}

void RejectAddFriendFn(CObjectBase*, RHXi32, const char**)
{
    Chat().AnswerFriendRequest(false);
}

void AddBlackListFn(CObjectBase*, RHXi32, const char**)
{
    Chat().AddSelectedObjectToBlackList();
}

void AddFriendFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().AddFriendByIndex(Number(argv[1]));
}

void AddFriendnameFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().AddFriendByNameText(argv[1]);
}

void InviteToTeamByChatNameFn(CObjectBase*, RHXi32, const char**)
{
    if (!Chat().m_selectedBuddy.empty())
    {
        const std::string name = Chat().m_selectedBuddy;
        Con::callFunction(2, "InviteOtherToTeamByName", name.c_str());
    }
}

void AddFriendByNameFn(CObjectBase*, RHXi32, const char**)
{
    Chat().AddSelectedBuddyAsFriend();
}

void AddTargetToBlackListFn(CObjectBase*, RHXi32, const char**)
{
    Chat().AddTargetToBlackList();
}

void AddInBlackListFn(CObjectBase*, RHXi32, const char**)
{
    Chat().AddSelectedBuddyToBlackList();
}

bool IsSameSexFn(CObjectBase*, RHXi32, const char** argv)
{
    return Chat().IsSameSex(argv[1]);
}

RHXi32 GetFriendSexFn(CObjectBase*, RHXi32, const char** argv)
{
    return Chat().GetFriendSex(argv[1]);
}

void SetWhisperBuddyByNameFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().SetWhisperTarget(argv[1]);
}

void SetSelectedBuddyByNameFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().SetSelectedBuddy(argv[1]);
}

void DeleteBuddyByNameFn(CObjectBase*, RHXi32, const char** argv)
{
    Chat().DeleteBuddyByName(argv[1]);
}

const char* GetIMListNameFn(CObjectBase*, RHXi32, const char** argv)
{
    return CChatProtocol::GetIMListName(argv[1]);
}

constexpr const char* kTitleList = "GUIWindow13_TitleList";

void SetBigMapIdAndNameFn(CObjectBase*, RHXi32, const char**)
{
    CChatGameplayHost& host = GetChatGameplayHost();
    if (!host.HasGameConnection() || !host.HasLocalPlayer())
        return;
    auto* list = dynamic_cast<CUITextList*>(LookupObject(kTitleList));
    if (!list)
        return;
    list->ClearRows();
    std::vector<RHXu16> numbers;
    host.GetBigMapNumbers(numbers);
    RHXi32 rowId = 1;
    for (const RHXu16 number : numbers)
    {
        char idText[16];
        std::snprintf(idText, sizeof(idText), "%u", static_cast<unsigned>(number) + 9000u);
        const char* name = host.LookupMapNameByIdText(idText);
        list->AppendRow(rowId++, Intern(name ? name : ""));
    }
}

// The row number must lie inside the list: any other row gives "".
const char* GetBigMapIDFn(CObjectBase*, RHXi32, const char** argv)
{
    auto* list = dynamic_cast<CUITextList*>(LookupObject(kTitleList));
    const RHXi32 row = Number(argv[1]);
    if (!list || row < 0 || static_cast<RHXu32>(row) >= list->RowCount())
        return "";
    const char* idText = GetChatGameplayHost().LookupMapIdTextByName(list->RowText(row));
    return Intern(idText ? idText : "");
}

const char* GetBigMapNameFn(CObjectBase*, RHXi32, const char** argv)
{
    const char* name = GetChatGameplayHost().LookupMapNameByIdText(argv[1]);
    return Intern(name ? name : "");
}

const char* GetChangeBigMapIDFn(CObjectBase*, RHXi32, const char** argv)
{
    const char* idText = GetChatGameplayHost().LookupMapIdTextByName(argv[1]);
    char text[64];
    std::snprintf(text, sizeof(text), "MAP%s", idText ? idText : "");
    return Intern(text);
}
} // namespace

void RegisterChatScriptFunctions()
{
    Con::addVoidFunction("ChatDisconnect", ChatDisconnectFn, "ChatDisconnect()", 1, 1);
    Con::addVoidFunction("SendChatMessage", SendChatMessageFn, "SendChatMessage(%Message)", 2, 2);
    Con::addVoidFunction("SendChatMessageDongZuo", SendChatMessageDongZuoFn, "SendChatMessageDongZuo(%Message)", 2, 2);
    Con::addVoidFunction("SendWhisperMessage", SendWhisperMessageFn, "SendWhisperMessage(%Message)", 2, 2);
    Con::addVoidFunction("SaveMsgShortcut", SaveMsgShortcutFn, "SaveMsgShortcut(%idx,%msg)", 3, 3);
    Con::addVoidFunction("SetMsgShortcut", SetMsgShortcutFn, "SetMsgShortcut(%idx)", 2, 2);
    Con::addVoidFunction("SendMsgShortcut0", SendMsgShortcutFn<0>, "SendMsgShortcut0();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut1", SendMsgShortcutFn<1>, "SendMsgShortcut1();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut2", SendMsgShortcutFn<2>, "SendMsgShortcut2();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut3", SendMsgShortcutFn<3>, "SendMsgShortcut3();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut4", SendMsgShortcutFn<4>, "SendMsgShortcut4();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut5", SendMsgShortcutFn<5>, "SendMsgShortcut5();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut6", SendMsgShortcutFn<6>, "SendMsgShortcut6();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut7", SendMsgShortcutFn<7>, "SendMsgShortcut7();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut8", SendMsgShortcutFn<8>, "SendMsgShortcut8();", 1, 1);
    Con::addVoidFunction("SendMsgShortcut9", SendMsgShortcutFn<9>, "SendMsgShortcut9();", 1, 1);
    Con::addVoidFunction("ReplayChat", ReplayChatFn, "ReplayChat();", 1, 1);
    Con::addVoidFunction("SetCurrentChannel", SetCurrentChannelFn, "SetCurrentChannel(%ChannelIndex)", 2, 2);
    Con::addIntFunction("GetCurrentChannel", GetCurrentChannelFn, "GetCurrentChannel", 1, 1);
    Con::addIntFunction("IsChannelAvailable", IsChannelAvailableFn, "IsChannelAvailable(%ChannelID)", 2, 2);
    Con::addIntFunction("IsChannelAvailableMsg", IsChannelAvailableMsgFn, "IsChannelAvailableMsg(%ChannelID)", 2, 2);
    Con::addIntFunction("IsChannelActive", IsChannelActiveFn, "IsChannelActive(%ChannelID)", 2, 2);
    Con::addVoidFunction("OnSelectChannel", OnSelectChannelFn, "OnSelectChannel(%ChannelIndex)", 2, 2);
    Con::addVoidFunction("SelectBattleType", SelectBattleTypeFn, "SelectBattleType(%ChannelIndex)", 2, 2);
    Con::addVoidFunction("AgreeAddFriend", AgreeAddFriendFn, "AgreeAddFriend()", 1, 1);
    Con::addVoidFunction("RejectAddFriend", RejectAddFriendFn, "RejectAddFriend()", 1, 1);
    Con::addVoidFunction("AddBlackList", AddBlackListFn, "AddBlackList()", 1, 1);
    Con::addVoidFunction("AddFriend", AddFriendFn, "AddFriend(RHXu32);", 2, 2);
    Con::addVoidFunction("AddFriendname", AddFriendnameFn, "AddFriendname(name);", 2, 2);
    Con::addVoidFunction("InviteToTeamByChatName", InviteToTeamByChatNameFn, "InviteToTeamByChatName();", 1, 1);
    Con::addVoidFunction("AddFriendByName", AddFriendByNameFn, "AddFriendByName();", 1, 1);
    Con::addVoidFunction("AddTargetToBlackList", AddTargetToBlackListFn, "AddTargetToBlackList();", 1, 1);
    Con::addVoidFunction("AddInBlackList", AddInBlackListFn, "AddInBlackList();", 1, 1);
    Con::addBoolFunction("IsSameSex", IsSameSexFn, "IsSameSex(%name);", 2, 2);
    Con::addIntFunction("GetFriendSex", GetFriendSexFn, "GetFriendSex(%name)", 2, 2);
    Con::addVoidFunction("SetWhisperBuddyByName", SetWhisperBuddyByNameFn, "SetWhisperBuddyByName(%name);", 2, 2);
    Con::addVoidFunction("SetSelectedBuddyByName", SetSelectedBuddyByNameFn, "SetSelectedBuddyByName(%name)", 2, 2);
    Con::addVoidFunction("DeleteBuddyByName", DeleteBuddyByNameFn, "DeleteBuddyByName(%name);", 2, 2);
    Con::addStringFunction("GetIMListName", GetIMListNameFn, "GetIMListName(%name);", 2, 2);
    Con::addVoidFunction("SetBigMapIdAndName", SetBigMapIdAndNameFn, "SetBigMapIdAndName();", 1, 1);
    Con::addStringFunction("GetBigMapID", GetBigMapIDFn, "GetBigMapID(%SeleId);", 2, 2);
    Con::addStringFunction("GetBigMapName", GetBigMapNameFn, "GetBigMapName(%Mapid)", 2, 2);
    Con::addStringFunction("GetChangeBigMapID", GetChangeBigMapIDFn, "GetChangeBigMapID(%Mapname)", 2, 2);
}
