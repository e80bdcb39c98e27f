// The auction windows' and the point market's script functions: each acts on the gameplay state's
// control player and does nothing (false, or the answer named) without one. Money flags and
// numbers are read as decimal numbers.
#include "GamePlay/Interface/AuctionFunctions.h"

#include <cstdlib>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "Script/Console/Console.h"

namespace
{
Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

RHXi32 Number(const char* text)
{
    return static_cast<RHXi32>(std::atoi(text ? text : ""));
}

bool Flag(const char* text)
{
    return Number(text) != 0;
}

// ---- Auction ----

void CloseSaleRoom(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->CloseSaleRoom();
}

void UpdateSaleRoomCost(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->UpdateAuctionDeposit(Number(argv[1]), Number(argv[2]));
}

void AddSaleRoomItem(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SubmitAuctionItem(Flag(argv[1]), Number(argv[2]));
}

void ToSaleRoomPageNum(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->GoToAuctionPage(Number(argv[1]), Flag(argv[2]));
}

void CancelSaleRoomBuyInfo(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->DropAttentionEntry(Flag(argv[1]));
}

void GetSaleRoomBuyInfos(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->ShowAttentionList(Flag(argv[1]));
}

void GetSaleRoomSellInfos(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->ShowOwnOffers(Flag(argv[1]));
}

void UpdateSaleRoomItemBaseMap(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
        player->ShowAuctionPage();
}

void UpdateSaleRoomData(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->QueryItemAuction(Number(argv[1]), Number(argv[2]), Number(argv[3]), Number(argv[4]), Number(argv[5]));
}

void UpdateSaleRoomDataMoney(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->QueryMoneyAuction(Number(argv[1]), Number(argv[2]), Number(argv[3]));
}

void SelectSaleRoomItem(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SelectAuctionEntry(Flag(argv[1]), Number(argv[2]), Number(argv[3]));
}

void SalesroomBuy(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->BuyAuctionNow(Flag(argv[1]));
}

void SalesroomCancel(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->CancelOwnOffer(Flag(argv[1]));
}

void SalesroomCompete(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->BidAuction(Flag(argv[1]), Number(argv[2]));
}

void SetSalesroomTabPage(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SetAuctionTab(Flag(argv[1]), Number(argv[2]));
}

// ---- Point market ----

void CloseMarket(CObjectBase*, RHXi32, const char**)
{
    if (Player* player = LocalPlayer())
    {
        player->SetMarketState(false);
        player->CloseMarket();
    }
}

bool SendYBMarketQuery(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    return player && player->QueryPointMarket(Number(argv[1]), Number(argv[2]));
}

void SetCurYBPage(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->m_marketPage = Number(argv[1]);
}

RHXi32 GetCurYBPage(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_marketPage : -1;
}

RHXi32 GetCurYBType(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_marketType : 0;
}

RHXi32 GetCurYBPageCount(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_marketPageCount : -1;
}

bool BuyYBMarketItem(CObjectBase*, RHXi32, const char**)
{
    Player* player = LocalPlayer();
    return player && player->BuyPurchaseList();
}

bool SetAddDMarketItem(CObjectBase*, RHXi32 argc, const char** argv)
{
    Player* player = LocalPlayer();
    return player && player->SendGift(Number(argv[1]), argv[2], argv[3], argc > 4 ? Number(argv[4]) : 1) == 1;
}

bool SetSSlotItemCount(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    return player && player->SetPurchaseCount(Number(argv[1]), Number(argv[2]));
}

bool SetDeleDMarketItem(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    return player && player->RemovePurchaseEntry(Number(argv[1]));
}

bool SetAmendDMarketItem(CObjectBase*, RHXi32, const char** argv)
{
    Player* player = LocalPlayer();
    return player && player->AmendPurchaseEntry(Number(argv[1]), argv[2], argv[3]);
}

void GetYBSubscribeList(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->QueryPurchaseList(Number(argv[1]));
}

RHXi32 GetSMarketPageCount(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_purchasePageCount : -1;
}

RHXi32 CanAmendDMarketItem(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? (player->CanAmendPurchaseEntry(Number(argv[1])) ? 1 : 0) : -1;
}

RHXi32 SetTextBeforeAmend(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? (player->ShowGiftTexts(Number(argv[1])) ? 1 : 0) : -1;
}

void SetSMarketPageNo(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->m_purchasePage = Number(argv[1]);
}

RHXi32 GetSMarketPageNo(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_purchasePage : 0;
}
} // namespace

void RegisterSaleRoomAndMarketFunctions()
{
    Con::addVoidMethod("GamePlay", "CloseSaleRoom", CloseSaleRoom, "Gameplay::CloseSaleRoom()", 1, 1);
    Con::addVoidMethod("GamePlay", "UpdateSaleRoomCost", UpdateSaleRoomCost,
                       "Gameplay::UpdateSaleRoomCost(%flag,%nTime)", 3, 3);
    Con::addVoidMethod("GamePlay", "AddSaleRoomItem", AddSaleRoomItem, "Gameplay::AddSaleRoomItem(%moneyflag,%Time)", 3,
                       3);
    Con::addVoidMethod("GamePlay", "ToSaleRoomPageNum", ToSaleRoomPageNum,
                       "Gameplay::ToSaleRoomPageNum(%PageNo,%moneyfoag)", 3, 3);
    Con::addVoidMethod("GamePlay", "CancelSaleRoomBuyInfo", CancelSaleRoomBuyInfo,
                       "Gameplay::CancelSaleRoomBuyInfo(%moneyflag)", 2, 2);
    Con::addVoidMethod("GamePlay", "GetSaleRoomBuyInfos", GetSaleRoomBuyInfos,
                       "Gameplay::GetSaleRoomBuyInfos(%moneyflag)", 2, 2);
    Con::addVoidMethod("GamePlay", "GetSaleRoomSellInfos", GetSaleRoomSellInfos,
                       "Gameplay::GetSaleRoomSellInfos(%moneyflag)", 2, 2);
    Con::addVoidMethod("GamePlay", "UpdateSaleRoomItemBaseMap", UpdateSaleRoomItemBaseMap,
                       "Gameplay::UpdateSaleRoomItemBaseMap(RHXi32 iItem)", 2, 2);
    Con::addVoidMethod("GamePlay", "UpdateSaleRoomData", UpdateSaleRoomData,
                       "Gameplay::UpdateSaleRoomData(%Sel1,%Sel2,%Sel3,%level1,%level2)", 6, 6);
    Con::addVoidMethod("GamePlay", "UpdateSaleRoomDataMoney", UpdateSaleRoomDataMoney,
                       "Gameplay::UpdateSaleRoomDataMoney(%Sel1,%level1,%level2)", 4, 4);
    Con::addVoidMethod("GamePlay", "SelectSaleRoomItem", SelectSaleRoomItem,
                       "Gameplay::SelectSaleRoomItem(%flag,%type,%Sel)", 4, 4);
    Con::addVoidMethod("GamePlay", "SalesroomBuy", SalesroomBuy, "Gameplay::SalesroomBuy(%moneyflag)", 2, 2);
    Con::addVoidMethod("GamePlay", "SalesroomCancel", SalesroomCancel, "Gameplay::SalesroomCancel(%moneyflag)", 2, 2);
    Con::addVoidMethod("GamePlay", "SalesroomCompete", SalesroomCompete,
                       "Gameplay::SalesroomCompete(%moneyflag,%value)", 3, 3);
    Con::addVoidMethod("GamePlay", "SetSalesroomTabPage", SetSalesroomTabPage,
                       "Gameplay::SetSalesroomTabPage(%flag,%Open)", 3, 3);
    Con::addVoidMethod("GamePlay", "CloseMarket", CloseMarket, "Gameplay::CloseMarket()", 1, 1);
    Con::addBoolMethod("GamePlay", "SendYBMarketQuery", SendYBMarketQuery,
                       "Gameplay::SendYBMarketQuery(%saletype, %pageno)", 3, 3);
    Con::addVoidMethod("GamePlay", "SetCurYBPage", SetCurYBPage, "Gameplay::SetCurYBPage(%pageno)", 2, 2);
    Con::addIntMethod("GamePlay", "GetCurYBPage", GetCurYBPage, "Gameplay::GetCurYBPage()", 1, 1);
    Con::addIntMethod("GamePlay", "GetCurYBType", GetCurYBType, "Gameplay::GetCurYBType()", 1, 1);
    Con::addIntMethod("GamePlay", "GetCurYBPageCount", GetCurYBPageCount, "Gameplay::GetCurYBPageCount()", 1, 1);
    Con::addBoolMethod("GamePlay", "BuyYBMarketItem", BuyYBMarketItem, "Gameplay::BuyYBMarketItem()", 1, 1);
    Con::addBoolMethod("GamePlay", "SetAddDMarketItem", SetAddDMarketItem,
                       "Gameplay::SetAddDMarketItem(%saleid,%name,%info, %count)", 4, 5);
    Con::addBoolMethod("GamePlay", "SetSSlotItemCount", SetSSlotItemCount, "Gameplay::SetSSlotItemCount(%idx, %no)", 3,
                       3);
    Con::addBoolMethod("GamePlay", "SetDeleDMarketItem", SetDeleDMarketItem, "Gameplay::SetDeleDMarketItem(%saleid)", 2,
                       2);
    Con::addBoolMethod("GamePlay", "SetAmendDMarketItem", SetAmendDMarketItem,
                       "Gameplay::SetAmendDMarketItem(%saleid,%name,%info)", 4, 4);
    Con::addVoidMethod("GamePlay", "GetYBSubscribeList", GetYBSubscribeList, "Gameplay::GetYBSubscribeList(%pagenum)",
                       2, 2);
    Con::addIntMethod("GamePlay", "GetSMarketPageCount", GetSMarketPageCount, "Gameplay::GetSMarketPageCount()", 1, 1);
    Con::addIntMethod("GamePlay", "CanAmendDMarketItem", CanAmendDMarketItem, "Gameplay::CanAmendDMarketItem(%pagenum)",
                      2, 2);
    Con::addIntMethod("GamePlay", "SetTextBeforeAmend", SetTextBeforeAmend, "Gameplay::SetTextBeforeAmend(%pagenum)", 2,
                      2);
}

void RegisterAuctionFunctions()
{
    Con::addVoidFunction("SetSMarketPageNo", SetSMarketPageNo, "SetSMarketPageNo(%i)", 2, 2);
    Con::addIntFunction("GetSMarketPageNo", GetSMarketPageNo, "GetSMarketPageNo()", 1, 1);
}
