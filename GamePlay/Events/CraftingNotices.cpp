// The crafting and item window notices.
#include "GamePlay/Events/CraftingNotices.h"

#include <cstdio>
#include <string>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/CraftingWindows.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Menus/UIHelpTreeView.h"

namespace
{
constexpr const char* kFailSound = "SYS_0001";
constexpr const char* kComposeResetSound = "GUI_0020";
constexpr RHXi32 kMiddleRed = 2;
constexpr const char* kPurityHeadings[] = {"Purification 1", "Purification 2", "Purification 3", "Purification 4",
                                           "Purification 5"};

void Chat(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

// A refusal: red in the middle band, with the failure sound.
void Refuse(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text, kMiddleRed, 0);
    UIControlHooks::PlayInterfaceSound(kFailSound, 1);
}

void Call(const char* function, const char* argument = nullptr)
{
    const char* argv[] = {function, argument};
    Con::executeGlobal(argument ? 2 : 1, argv);
}

CNpcObject* Npc(RHXi32 ghostIndex)
{
    CGameConn* connection = GetServerGameConn();
    return connection && ghostIndex > 0 ? dynamic_cast<CNpcObject*>(connection->ResolveGhost(ghostIndex)) : nullptr;
}

// The window of a notice opens at its NPC: the NPC becomes the player's interaction object and
// the script function runs. Nothing without the player or the NPC.
void OpenAtNpc(RHXi32 ghostIndex, const char* function, const char* argument = nullptr)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    CNpcObject* npc = Npc(ghostIndex);
    if (!player || !npc)
        return;
    player->SetInteractObject(npc);
    Call(function, argument);
}

// The item in split slot 0 goes back: the inventory shortcut its state value names is free again,
// and the slot is emptied (a shortcut the slot owns is freed, one the window lent is not).
void ReturnSplitItem(Player& player)
{
    if (const ItemShortcut* item = player.GetSplitSlot(0))
    {
        if (ItemShortcut* origin = player.GetInventorySlot(item->StateValue))
            origin->State = 0;
        player.ReleaseSplitSlot(0);
    }
}

bool KnowsPuritySkill(const Player& player)
{
    for (RHXi32 id = CraftingNotices::kFirstPuritySkill; id <= CraftingNotices::kLastPuritySkill; ++id)
        if (player.FindSkill(id))
            return true;
    return false;
}

// The purify tree gets its five headings, each added only where the root lacks it.
void FillPurityTree(const Player& player)
{
    auto* tree = dynamic_cast<CUIHelpTreeView*>(LookupObject("GUIWindow75_Tree"));
    if (!tree || !KnowsPuritySkill(player))
        return;
    tree->ResetTree();
    for (const char* heading : kPurityHeadings)
    {
        HelpTreeNode* root = tree->Root();
        if (root && !tree->FindChild(root, heading))
            tree->AddItem(0, heading);
    }
}
} // namespace

void CraftingNotices::Install()
{
    CServerNoticeDispatcher::SetHandler(kComposeNotice, &HandleCompose);
    CServerNoticeDispatcher::SetHandler(kSplitNotice, &HandleSplit);
    CServerNoticeDispatcher::SetHandler(kPurifyNotice, &HandlePurify);
    CServerNoticeDispatcher::SetHandler(kStrengthenNotice, &HandleStrengthen);
    CServerNoticeDispatcher::SetHandler(kWindow18Notice, &HandleWindow18);
    CServerNoticeDispatcher::SetHandler(kAuctionNotice, &HandleAuction);
    CServerNoticeDispatcher::SetHandler(kAuctionResultNotice, &HandleAuctionResult);
    CServerNoticeDispatcher::SetHandler(kWindow81Notice, &HandleWindow81);
    CServerNoticeDispatcher::SetHandler(kEquipWindowNotice, &HandleEquipWindow);
}

void CraftingNotices::HandleCompose(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    switch (notice.GetIntArg(0))
    {
    case 2:
        CraftingWindows::ResetComposeWindow();
        CraftingWindows::StopProgressSound(CraftingWindows::kComposeSound);
        UIControlHooks::PlayInterfaceSound(kComposeResetSound, 1);
        return;
    case 4:
        Call("ReNewCompose");
        [[fallthrough]];
    case 3:
    {
        player->SetComposeState(false);
        CraftingWindows::SetControlText("GUIWindow74_EC");
        CraftingWindows::ClearLabel("GUIWindow74_Attribute_Append_0");
        CraftingWindows::ClearLabel("GUIWindow74_Attribute_Name");
        CNpcObject* npc = Npc(notice.GetIntArg(1));
        if (!npc)
        {
            Refuse("Compose failed.");
            return;
        }
        Call("OpenWindow", "74");
        player->SetInteractObject(npc);
        return;
    }
    default:
        return;
    }
}

void CraftingNotices::HandleSplit(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    switch (notice.GetIntArg(0))
    {
    case 1:
        ReturnSplitItem(*player);
        player->SetSplitState(true);
        return;
    case 2:
        ReturnSplitItem(*player);
        return;
    case 3:
    {
        CNpcObject* npc = Npc(notice.GetIntArg(1));
        if (!npc)
        {
            Refuse("Decompose failed.");
            player->ReleaseSplitSlot(0);
            return;
        }
        Call("OpenWindow", "97");
        player->SetInteractObject(npc);
        CraftingWindows::DisableButton("GUIWindow97_OK");
        player->ReleaseSplitSlot(0);
        player->SetSplitState(false);
        return;
    }
    default:
        return;
    }
}

void CraftingNotices::HandlePurify(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    switch (notice.GetIntArg(0))
    {
    case 2:
        Call("OnSelPuritySelected");
        return;
    case 3:
    {
        CNpcObject* npc = Npc(notice.GetIntArg(1));
        if (!npc)
        {
            Refuse("Decompose failed.");
            return;
        }
        Call("OpenWindow", "75");
        player->SetInteractObject(npc);
        CraftingWindows::ClearLabel("GUIWindow75_Desc");
        CraftingWindows::SetControlText("GUIWindow75_Amount1", "0");
        CraftingWindows::SetControlText("GUIWindow75_Amount2", "0");
        FillPurityTree(*player);
        return;
    }
    default:
        return;
    }
}

void CraftingNotices::HandleStrengthen(const CServerGamePlayEvent& notice, CMessageReader&)
{
    switch (notice.GetShortArg(0))
    {
    case 2:
    {
        CNpcObject* npc = Npc(notice.GetIntArg(0));
        if (!npc)
            return;
        Player* player = ClientGameplayState::GetControlPlayer();
        CraftingWindows::DisableButton("GUIWindow78_Strengthen");
        CraftingWindows::SetControlText("GUIWindow78_Money");
        Call("OpenWindow", "78");
        if (player)
            player->SetEmbedState(true);
        ClientGameplayState& state = GetClientGameplayState();
        state.SetAction(std::make_unique<ClientGameplayAction_Embedtype>());
        if (player)
            state.AddParam(std::make_unique<ClientGameplayParam_Embedtype>(player->GetNetIndex()));
        Call("OpenWindow", "78");
        if (player)
            player->SetInteractObject(npc);
        CraftingWindows::StopProgressSound(CraftingWindows::kEmbedSound);
        return;
    }
    case 3:
        Call("CloseGUIWindow78");
        CraftingWindows::StopProgressSound(CraftingWindows::kEmbedSound);
        return;
    default:
        return;
    }
}

void CraftingNotices::HandleWindow18(const CServerGamePlayEvent& notice, CMessageReader&)
{
    if (notice.GetShortArg(0) == 0)
        OpenAtNpc(notice.GetIntArg(0), "OpenGUIWindow18");
}

void CraftingNotices::HandleAuction(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    CNpcObject* npc = Npc(notice.GetIntArg(0));
    if (!player || !npc)
        return;
    player->SetInteractObject(npc);
    const bool auctionList = notice.GetIntArg(1) == 1;
    player->SetAuctionWindowKind(auctionList ? 2 : 1);
    Call(auctionList ? "OpenGUIWindow31" : "OpenSaleRoomWnd");
}

void CraftingNotices::HandleAuctionResult(const CServerGamePlayEvent& notice, CMessageReader&)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    const ItemShortcut* item = player ? player->GetAuctionItem() : nullptr;
    if (!item || !item->Item)
        return;
    const RHXi32 result = notice.GetShortArg(0);
    std::string text;
    if (result == kAuctionFull)
        text = "Such kind of items are full in auction, so you can not sell at the moment.";
    else
    {
        std::string link;
        item->Item->BuildLinkText(link);
        text = std::string("Add auction item") + link + (result == 0 ? "Succeed" : "failed");
    }
    Chat(text.c_str());
    player->SetAuctionItem(OwnedItemShortcut());
}

void CraftingNotices::HandleWindow81(const CServerGamePlayEvent& notice, CMessageReader&)
{
    OpenAtNpc(notice.GetIntArg(0), "OpenWindow81");
}

void CraftingNotices::HandleEquipWindow(const CServerGamePlayEvent& notice, CMessageReader&)
{
    OpenAtNpc(notice.GetIntArg(0), "OpenEquipWnd");
}
