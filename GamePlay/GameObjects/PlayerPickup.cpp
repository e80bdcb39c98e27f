// The player's pick-up list: the items of the opened loot object and the requests on them.
#include <algorithm>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/DropItemEvent.h"
#include "GamePlay/Events/PickupAllItemEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlHooks.h"

namespace
{
constexpr const char* kTakeAllSound = "ITEM_0010";

void CallIfDefined(const char* function)
{
    if (Con::isFunction(function))
        Con::callFunction(1, function);
}
} // namespace

void Player::AppendToPickupList(std::unique_ptr<DropItemShortcut> item)
{
    if (item)
        m_pickupList.push_back(std::move(item));
}

void Player::ClearPickupList()
{
    m_pickupList.clear();
}

void Player::RemoveFromPickupList(RHXi32 dropId)
{
    if (dropId == 0)
        ClearPickupList();
    else
    {
        const auto it = std::find_if(m_pickupList.begin(), m_pickupList.end(),
                                     [dropId](const auto& item) { return item->DropId == dropId; });
        if (it != m_pickupList.end())
            m_pickupList.erase(it);
    }
    CallIfDefined("pickup_ani_start");
    if (!m_pickupList.empty())
        return;
    CallIfDefined("CloseGUIWindow28");
    ClientGameplayState& state = GetClientGameplayState();
    state.SetTargetObject(nullptr);
    state.SetSelectObject(nullptr);
}

bool Player::RequestPickupAll()
{
    m_lootObject = nullptr;
    if (!PickupAllItemEvent::Send(PickupAllItemEvent::kTakeAll, 0))
        return false;
    UIControlHooks::PlayInterfaceSound(kTakeAllSound, 1);
    return true;
}

bool Player::CancelPickup()
{
    m_lootObject = nullptr;
    return DropItemEvent::Send(DropItemEvent::kCancel, 0);
}
