// The shop, trade and mail windows' script functions: each acts on the gameplay state's control
// player and does nothing (0, the empty answer) without one.
#include "GamePlay/Interface/ItemWindowFunctions.h"

#include <cstdlib>
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Input/StrToBool.h"
#include "Script/Console/Console.h"

namespace
{
// The mail requests of leaving the writing counter and the post office.
constexpr RHXi32 kLeaveSendOffice = 3;
constexpr RHXi32 kLeavePostOffice = 2;

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

RHXi32 Number(const char* text)
{
    return static_cast<RHXi32>(std::atoi(text ? text : ""));
}

bool IsAlive(const Player& player)
{
    return player.m_lifeState == CGameObject::kAlive;
}

// ---- Shop ----

void BuyItemsYes(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (player && IsAlive(*player) && (player->m_operationFlags & Player::OperationShopBuy) != 0 &&
        (player->m_operationFlags & Player::OperationShopSell) == 0)
        player->CommitBuyList();
}

void SaleItemsYes(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (player && IsAlive(*player) && (player->m_operationFlags & Player::OperationShopSell) != 0)
        player->CommitSellList();
}

// ---- Trade ----

// 1 (forbid) unless the argument reads as true (StrToBool), else 0.
void ForbidTrade(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SetForbidTrade(StrToBool(argv[1]) ? 0 : 1);
}

void ClearTradeSwitch(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->SetForbidTrade(0);
}

// ---- Mail ----

void SetMailIndex(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SetMailIndex(Number(argv[1]));
}

RHXi32 GetCurMailID(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? static_cast<RHXi32>(player->GetCurrentMailId()) : 0;
}

RHXi32 GetMailData(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? player->GetMailData(static_cast<RHXu32>(std::strtoul(argv[1], nullptr, 10)), Number(argv[2])) : 0;
}

void SendMailRequest(RHXi32 operation)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_MailHandle>());
    ClientGameplayParamPtr param = std::make_unique<ClientGameplayParam_MailHandleInfo>(operation);
    state.AddParam(std::move(param));
}

void LeaveSendOffice(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    player->ReleaseReservedItems(Player::kReservedForMail);
    player->ResetMailSend();
    SendMailRequest(kLeaveSendOffice);
}

void LeavePostoffice(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    if (!player)
        return;
    player->ReleaseReservedItems(Player::kReservedForMail);
    player->ClearMailbox();
    SendMailRequest(kLeavePostOffice);
}
} // namespace

void RegisterItemWindowFunctions()
{
    Con::addVoidFunction("BuyItemsYes", BuyItemsYes, "BuyItemsYes()", 1, 1);
    Con::addVoidFunction("SaleItemsYes", SaleItemsYes, "SaleItemsYes()", 1, 1);
    Con::addVoidFunction("ForbidTrade", ForbidTrade, "ForbidTrade(boolean)", 2, 2);
    Con::addVoidFunction("ChangeTradeSwitch", ClearTradeSwitch, "ChangeTradeSwitch()", 1, 1);
    Con::addVoidMethod("GamePlay", "SetMailIndexX", SetMailIndex, "GamePlay::SetMailIndexX(%index)", 2, 2);
    Con::addVoidMethod("GamePlay", "SetCurMailIndexX", SetMailIndex, "GamePlay::SetCurMailIndexX(%index)", 2, 2);
    Con::addIntMethod("GamePlay", "GetCurMailID", GetCurMailID, "GamePlay::GetCurMailID()", 1, 1);
    Con::addIntFunction("GetMailData", GetMailData, "GetMailData(%mailid, %type)", 3, 3);
    Con::addVoidFunction("LeaveSendOffice", LeaveSendOffice, "LeaveSendOffice()", 1, 1);
    Con::addVoidFunction("LeavePostoffice", LeavePostoffice, "LeavePostoffice()", 1, 1);
}
