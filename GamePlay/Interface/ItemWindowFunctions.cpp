// The shop, trade and mail page script functions: each acts on the gameplay state's control
// player and does nothing (0, the empty answer) without one.
#include "GamePlay/Interface/ItemWindowFunctions.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Input/StrToBool.h"
#include "Script/Console/Console.h"

namespace
{
Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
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

} // namespace

void RegisterItemWindowFunctions()
{
    Con::addVoidFunction("BuyItemsYes", BuyItemsYes, "BuyItemsYes()", 1, 1);
    Con::addVoidFunction("SaleItemsYes", SaleItemsYes, "SaleItemsYes()", 1, 1);
    Con::addVoidFunction("ForbidTrade", ForbidTrade, "ForbidTrade(boolean)", 2, 2);
    Con::addVoidFunction("ChangeTradeSwitch", ClearTradeSwitch, "ChangeTradeSwitch()", 1, 1);
}
