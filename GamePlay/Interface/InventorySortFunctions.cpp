// "NeatenInventory" and "NeatenBank": the client moves nothing itself; it sends the swaps that
// sort a copy of the container (NeatenSwapList) in one request, and the server's inventory events
// rebuild the slots. A container already in order still sends the request, with an empty order.
#include "GamePlay/Interface/InventorySortFunctions.h"

#include <memory>
#include <vector>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/NeatenSwapList.h"
#include "Script/Console/Console.h"

namespace
{
constexpr RHXi32 kInventoryContainer = 0;
constexpr RHXi32 kBankContainer = 1;

// The swap list of each container fills the start of the request's order area.
constexpr RHXu32 kInventoryOrderBytes = 2 * Player::kBagSlots;
constexpr RHXu32 kBankOrderBytes = 2 * Player::kBankSlots;
static_assert(kBankOrderBytes <= ClientGameplayParam_NeatenInfo::kOrderSize);
static_assert(NeatenSwapList::kMaxSwaps == ClientGameplayAction_NeatenInventory::kMaxNeatenSwaps);

void SendOrder(const NeatenSwapList& list, RHXu32 orderBytes, RHXi32 container)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_NeatenInventory>());
    auto param = std::make_unique<ClientGameplayParam_NeatenInfo>();
    list.WriteOrder(param->order, orderBytes);
    param->container = container;
    state.AddParam(std::move(param));
}

// The bag slots 0-99; the ammunition slots are not sorted.
void NeatenInventory(CObjectBase*, RHXi32, const char**)
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    std::vector<const ItemShortcut*> slots(Player::kBagSlots);
    for (RHXi32 i = 0; i < Player::kBagSlots; ++i)
        slots[i] = player->GetInventorySlot(i);
    SendOrder(NeatenSwapList(std::move(slots)), kInventoryOrderBytes, kInventoryContainer);
}

void NeatenBank(CObjectBase*, RHXi32, const char**)
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    std::vector<const ItemShortcut*> slots(Player::kBankSlots);
    for (RHXi32 i = 0; i < Player::kBankSlots; ++i)
        slots[i] = player->GetBankSlot(i);
    SendOrder(NeatenSwapList(std::move(slots)), kBankOrderBytes, kBankContainer);
}
} // namespace

void RegisterInventorySortFunctions()
{
    Con::addVoidFunction("NeatenInventory", NeatenInventory, "NeatenInventory();", 1, 1);
    Con::addVoidFunction("NeatenBank", NeatenBank, "NeatenBank();", 1, 1);
}
