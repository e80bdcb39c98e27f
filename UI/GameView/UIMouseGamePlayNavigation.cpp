// The play control's automatic walk along a route of the navigation map, and the two query lists
// of the map window whose players and NPCs it walks to.
#include <cstdlib>
#include <memory>
#include <string>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/GameView/UIMouseGamePlay.h"
#include "UI/Lists/UITextList2.h"

namespace
{
constexpr RHXi32 kMiddleYellow = 1;
constexpr const char* kPlayerList = "GUIWindow04_Qurey_List1";
constexpr const char* kNpcList = "GUIWindow04_Qurey_List2";

// The control object when it may walk: present, a player and alive.
Player* WalkingPlayer()
{
    Player* player = ClientGameplayState::GetControlPlayer();
    return player && !player->m_deadState ? player : nullptr;
}

// The map number of an identifier text from its fourth character on; 9001 to 9004 share the NPCs
// of 9001, 9005 and 9006 those of 9005.
RHXu32 NpcMapNumber(const char* identifier)
{
    const std::string id = identifier ? identifier : "";
    const long number = id.size() > 3 ? std::strtol(id.c_str() + 3, nullptr, 10) : 0;
    if (number >= 9001 && number <= 9004)
        return 9001;
    if (number >= 9005 && number <= 9006)
        return 9005;
    return number > 0 ? static_cast<RHXu32>(number) : 0;
}
} // namespace

bool CUIMouseGamePlay::StartRoute(bool found)
{
    CNavigationMap& map = CNavigationMap::Instance();
    if (!found)
    {
        PostMiddleScreenMessage(CNavigationMap::kNoNavigationPoint, kMiddleYellow, 0);
        return false;
    }
    CPoint3F first{0, 0, 0};
    if (!map.PopWaypoint(first))
        return false;
    ClientGameplayState& state = GetClientGameplayState();
    if (state.GetFollowObject())
        state.SetFollowObject(nullptr);
    // The first leg of the route; the controlling bot takes the further way points from the map.
    auto leg = std::make_unique<ClientGameplayAction_SetMoveDestination>();
    leg->m_routeFlag = 1;
    leg->m_walkFlag = 0;
    state.SetAction(std::move(leg));
    auto param = std::make_unique<ClientGameplayParam_Position>();
    param->x = first.x;
    param->y = first.y;
    param->z = first.z;
    state.AddParam(std::move(param));
    return true;
}

bool CUIMouseGamePlay::NavigateToPoint(RHXf32 x, RHXf32 y, RHXf32 z)
{
    Player* player = WalkingPlayer();
    if (!player)
        return false;
    const CPoint3F at = player->GetPosition();
    return StartRoute(CNavigationMap::Instance().FindRouteToTarget(at.x, at.y, at.z, x, y, z));
}

bool CUIMouseGamePlay::NavigateToMapPoint(RHXf32 x, RHXf32 y)
{
    Player* player = WalkingPlayer();
    if (!player)
        return false;
    const CPoint3F at = player->GetPosition();
    return StartRoute(CNavigationMap::Instance().FindRouteToPoint(at.x, at.y, at.z, x, y));
}

void CUIMouseGamePlay::UpdateNpcAndPlayerInfos()
{
    Player* self = ClientGameplayState::GetControlPlayer();
    if (!self)
        return;
    if (auto* list = dynamic_cast<CUITextList2*>(LookupObject(kNpcList)))
    {
        list->ClearRows();
        m_npcQueryMap.clear();
        std::vector<const NpcLocationRecord*> npcs;
        NpcLocationTable::Instance().CollectNpcs(NpcMapNumber(GetClientGameplayState().GetCurrentMapName()), npcs);
        RHXi32 row = 0;
        for (const NpcLocationRecord* record : npcs)
        {
            ++row;
            m_npcQueryMap[row] = record->pointLinkId;
            list->AppendRow(row, (record->GetRoleText() + record->name).c_str());
        }
    }
    if (auto* list = dynamic_cast<CUITextList2*>(LookupObject(kPlayerList)))
    {
        list->ClearRows();
        if (CNetConn* connection = CNetConn::GetServerConnection())
            for (CObjectBase* object : *connection)
                if (auto* other = dynamic_cast<Player*>(object); other && other != self)
                    list->AppendRow(static_cast<RHXi32>(other->GetId()), other->GetName());
    }
}

void CUIMouseGamePlay::SelectedNpcAndPlayerInfos(RHXi32 which)
{
    if (!ClientGameplayState::GetControlPlayer())
        return;
    CPoint3F goal{0, 0, 0};
    if (which == 1)
    {
        auto* list = dynamic_cast<CUITextList2*>(LookupObject(kPlayerList));
        auto* other = list ? dynamic_cast<Player*>(LookupObjectById(list->SelectedRowId())) : nullptr;
        CNetConn* connection = CNetConn::GetServerConnection();
        // A player who left the client's view since the list was built is gone from the ghosts.
        if (!other || !connection || !connection->IsMember(other))
            return;
        goal = other->GetPosition();
    }
    else if (which == 2)
    {
        auto* list = dynamic_cast<CUITextList2*>(LookupObject(kNpcList));
        if (!list)
            return;
        const auto found = m_npcQueryMap.find(list->SelectedRowId());
        const GameLinkTarget* target =
            found == m_npcQueryMap.end() ? nullptr : GameLinkTargetTable::Instance().Find(found->second.c_str());
        if (!target)
            return;
        target->GetPosition(goal);
    }
    else
        return;
    NavigateToPoint(goal.x, goal.y, goal.z);
}
