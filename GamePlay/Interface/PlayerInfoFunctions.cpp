// The player information script functions of the character sheet, the inventory and ammunition
// windows, the options window and the player frame. Every function acts on the control player of
// the game connection and answers 0, false or "" (and sends nothing) without one.
#include "GamePlay/Interface/PlayerInfoFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIPlayControl.h"

namespace
{
constexpr RHXu32 kRequestSwitch = 32;
constexpr RHXu32 kRequestPotential = 84;
// The drag source of an item being split.
constexpr RHXi32 kDragSplit = 4;
// The shop goods kind of ammunition.
constexpr RHXu32 kAmmunitionKind = 8;
// The name texts are formed in buffers of this size.
constexpr RHXu32 kNameTextSize = 1024;
// The price of the next ammunition slot by the stored slot value; the server may send up to 31,
// and values past the table have no price (0).
constexpr RHXi32 kAmmoSlotPrices[] = {0,       0,       0,       1000,    5000,    20000,   60000,
                                      120000,  250000,  500000,  800000,  1000000, 1500000, 2000000,
                                      2500000, 3000000, 3500000, 4000000, 4500000, 5000000};
// Name colours by PK value; a player without PK marked for open fighting is purple.
constexpr RHXu32 kPkRed = 5, kPkDarkRed = 10;

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

// An integer argument: its leading digits (0 without any).
RHXi32 Number(const char* text)
{
    return static_cast<RHXi32>(std::atoi(text ? text : ""));
}

// ---- Names and titles ----

const char* GetControlPlayerName(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetName() : "";
}

const char* GetPlayerTitle(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetTitleText() : "";
}

const char* GetSelectedPlayerName(CObjectBase*, RHXi32, const char**)
{
    if (!LocalPlayer())
        return "";
    const auto* selected = dynamic_cast<const Player*>(GetClientGameplayState().GetSelectObject());
    return selected ? selected->GetName() : "";
}

const char* NameColour(const Player& player)
{
    const auto pk = static_cast<RHXu32>(player.m_pkValue);
    if (pk >= kPkDarkRed)
        return "860000";
    if (pk >= kPkRed)
        return "FF0000";
    if (pk >= 1)
        return "FF8787";
    return player.HasOption(Player::OptionPvP) ? "9D38E0" : "FFFFFF";
}

void GetControlPlayerColorName(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return;
    auto* label = dynamic_cast<CUITextLabel*>(LookupObject("GUIWindow09_PlayerName"));
    if (!label)
        return;
    char text[kNameTextSize];
    std::snprintf(text, sizeof text, "<spush><color:%s>%s<spop>", NameColour(*player), player->GetName());
    label->AssignText(text, static_cast<RHXu32>(std::strlen(text)));
}

RHXi32 GetPrestige(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return 0;
    if (auto* text = dynamic_cast<CUIText*>(LookupObject("GUIWindow95_NowRongYuZhi")))
    {
        char value[16];
        std::snprintf(value, sizeof value, "%d", static_cast<RHXi32>(player->m_prestigePoints));
        text->SetScriptValue(value);
    }
    return 1;
}

// ---- Counts and tests ----

// The operation flags less the control-state mark, which every move packet sets and which names
// no operation.
bool HasEventState(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->GetRunningOperations() != 0;
}

template <RHXi32 (Player::*Count)() const>
RHXi32 PlayerCount(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? (player->*Count)() : 0;
}

RHXi32 GetTotalAmmoCount(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetAmmoSlotCount() : 0;
}

RHXi32 GetAmmoStorageNum(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetRawAmmoSlotValue() + 1 : 0;
}

RHXi32 GetAmmoStorageEC(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    const RHXu32 value = player ? player->GetRawAmmoSlotValue() : 0;
    return value < std::size(kAmmoSlotPrices) ? kAmmoSlotPrices[value] : 0;
}

// 1 for ammunition as the open shop's first goods, -1 for other goods, 0 without goods.
RHXi32 IsAmmoPackage(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    const ItemShortcut* goods = player ? player->GetShopGoodsSlot(0) : nullptr;
    if (!goods || !goods->GetItem())
        return 0;
    return goods->GetItem()->GetKind() == kAmmunitionKind ? 1 : -1;
}

RHXi32 GetSubscribeCount(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_marketListSize : 0;
}

RHXi32 GetSMarketPageNo(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_marketPage : 0;
}

void SetSMarketPageNo(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->m_marketPage = Number(argv[1]);
}

RHXi32 IsAttackState(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_attackState : 0;
}

bool IsAttackeState(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_attackState != 0;
}

RHXi32 GetAttackMode(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_attackMode : 0;
}

void SetAttackMode(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SetAttackMode(Number(argv[1]));
}

RHXi32 GetViewMode(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->GetFirstPersonOption() ? 1 : 0;
}

bool IsSplitItemAction(CObjectBase*, RHXi32, const char**)
{
    return LocalPlayer() && GetClientGameplayState().GetDragKind() == kDragSplit;
}

// The value kept for the selected character; without a selected character nothing is created.
RHXi32 GetFixNameInfo(CObjectBase*, RHXi32, const char**)
{
    if (!LocalPlayer())
        return 0;
    ClientGameplayState& state = GetClientGameplayState();
    const CharacterRecord* selected = state.GetSelectedCharacter();
    return selected ? static_cast<RHXi32>(state.NameFix(ClientGameplayState::CharacterId(*selected))) : 0;
}

// ---- Switches and points ----

template <RHXi32 Mask>
void ChangeSwitch(CObjectBase*, RHXi32, const char**)
{
    if (!LocalPlayer())
        return;
    auto* event = new CClientGamePlayEvent(kRequestSwitch);
    event->SetShortArgs(2, Mask, 0);
    PostClientGamePlayEvent(event);
}

void ChangeMonsterIsShow(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return;
    if (IPlayControl* play = IPlayControl::Instance())
        play->SetShowMonsterNames(Number(argv[1]) != 0);
}

// Spends n potential points on the attribute (0 consciousness, 1 stamina, 2 control ability):
// counts below 1 or above the free points are refused.
template <RHXi32 Attribute>
void AddPotential(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return;
    const auto count = static_cast<RHXi16>(Number(argv[1]));
    if (count < 1 || count > static_cast<RHXi16>(player->m_freePotential))
        return;
    auto* event = new CClientGamePlayEvent(kRequestPotential);
    event->SetShortArgs(2, Attribute, static_cast<RHXi32>(count));
    PostClientGamePlayEvent(event);
}
} // namespace

void RegisterPlayerInfoFunctions()
{
    // Both name functions carry the usage text of the frame's GetPlayerName.
    Con::addStringFunction("GetControlPlayerName", GetControlPlayerName, "GetPlayerName()", 1, 1);
    Con::addVoidFunction("GetControlPlayerColorName", GetControlPlayerColorName, "GetPlayerName()", 1, 1);
    Con::addStringFunction("GetPlayerTitle", GetPlayerTitle, "GetPlayerTitle()", 1, 1);
    Con::addStringFunction("GetSelectedPlayerName", GetSelectedPlayerName, "GetSelectedPlayerName();", 1, 1);
    Con::addIntFunction("GetPrestige", GetPrestige, "GetPrestige()", 1, 1);

    Con::addBoolFunction("HasEventState", HasEventState, "HasEventState();", 1, 1);
    Con::addIntFunction("GetTotalInventoryCount", PlayerCount<&Player::GetInventoryItemCount>,
                        "GetTotalInventoryCount();", 1, 1);
    Con::addIntFunction("GetEmptyInventoryCount", PlayerCount<&Player::GetEmptyInventoryCount>,
                        "GetEmptyInventoryCount();", 1, 1);
    Con::addIntFunction("GetTotalAmmoCount", GetTotalAmmoCount, "GetTotalAmmoCount()", 1, 1);
    Con::addIntFunction("GetEmptyAmmoCount", PlayerCount<&Player::GetEmptyAmmoSlotCount>, "GetEmptyAmmoCount()", 1,
                        1);
    Con::addIntFunction("GetAmmoStorageNum", GetAmmoStorageNum, "GetAmmoStorageNum()", 1, 1);
    Con::addIntFunction("GetAmmoStorageEC", GetAmmoStorageEC, "GetAmmoStorageEC()", 1, 1);
    Con::addIntFunction("IsAmmoPackage", IsAmmoPackage, "IsAmmoPackage()", 1, 1);
    Con::addIntFunction("GetSubscribeCount", GetSubscribeCount, "GetSubscribeCount()", 1, 1);
    Con::addIntFunction("GetSMarketPageNo", GetSMarketPageNo, "GetSMarketPageNo()", 1, 1);
    Con::addVoidFunction("SetSMarketPageNo", SetSMarketPageNo, "SetSMarketPageNo(i)", 2, 2);
    Con::addIntFunction("IsAttackState", IsAttackState, "IsAttackState();", 1, 1);
    Con::addBoolFunction("IsAttackeState", IsAttackeState, "IsAttackeState()", 1, 1);
    Con::addIntFunction("GetAttackMode", GetAttackMode, "GetAttackMode();", 1, 1);
    Con::addIntFunction("ScriptGetAttackMode", GetAttackMode, "ScriptGetAttackMode()", 1, 1);
    Con::addVoidFunction("SetAttackMode", SetAttackMode, "SetAttackMode(mode);", 2, 2);
    Con::addIntFunction("GetViewMode", GetViewMode, "GetViewMode()", 1, 1);
    Con::addBoolFunction("IsSplitItemAction", IsSplitItemAction, "IsSplitItemAction()", 1, 1);
    Con::addIntFunction("GetFixNameInfo", GetFixNameInfo, "GetFixNameInfo()", 1, 1);

    // ChangeTradeSwitch is registered with the trade window's functions.
    Con::addVoidFunction("ChangeTeamSwitch", ChangeSwitch<Player::OptionTeam>, "ChangeTeamSwitch();", 1, 1);
    Con::addVoidFunction("ChangeChatSwitch", ChangeSwitch<Player::OptionChat>, "ChangeChatSwitch();", 1, 1);
    Con::addVoidFunction("ChangeWhisperSwitch", ChangeSwitch<Player::OptionWhisper>, "ChangeWhisperSwitch();", 1, 1);
    Con::addVoidFunction("ChangeFriendSwitch", ChangeSwitch<Player::OptionFriend>, "ChangeFriendSwitch();", 1, 1);
    Con::addVoidFunction("ChangeTitleSwitch", ChangeSwitch<Player::OptionTitle>, "ChangeTitleSwitch();", 1, 1);
    Con::addVoidFunction("ChangeGemeTipSwitch", ChangeSwitch<Player::OptionGameTip>, "ChangeGemeTipSwitch();", 1, 1);
    Con::addVoidFunction("ChangeRoleIDSwitch", ChangeSwitch<Player::OptionShowSelectedName>, "ChangeRoleIDSwitch();",
                         1, 1);
    Con::addVoidFunction("ChangeMonsterIsShow", ChangeMonsterIsShow, "ChangeMonsterIsShow(%bool);", 2, 2);
    Con::addVoidFunction("AddConsciousness", AddPotential<0>, "AddConsciousness(%d)", 2, 2);
    Con::addVoidFunction("AddStamina", AddPotential<1>, "AddStamina(%d)", 2, 2);
    Con::addVoidFunction("AddControlAbility", AddPotential<2>, "AddControlAbility(%d)", 2, 2);
}
