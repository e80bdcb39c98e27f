// CUIMouseGamePlay: the skill or item that waits for its target (its cursor while hovering, the
// click that sends a skill to it, the right button that cancels it) and the ground marker of area
// skills.
#include "UI/GameView/UIMouseGamePlay.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/Effects/DecalData.h"
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"

namespace
{
// The action kinds that wait for a target, and the gameplay state's targeting values for them.
constexpr RHXu8 kItemUseAction = 6;
constexpr RHXu8 kSkillCastAction = 7;
constexpr RHXi32 kItemTargeting = 1;
constexpr RHXi32 kSkillTargeting = 2;
// Cursor modes of targeting.
constexpr RHXi32 kCursorValidSkill = 8;
constexpr RHXi32 kCursorInvalidSkill = 9;
constexpr RHXi32 kCursorItemNear = 10;
constexpr RHXi32 kCursorItemFar = 11;
constexpr RHXi32 kCursorWalking = 3;
// Item use flags that let an item be used on another player, and on oneself.
constexpr RHXu32 kUseOnPlayerFlags = 0x8 | 0x2 | 0x4;
constexpr RHXu32 kUseOnSelfFlag = 0x1;
// System messages of a refused target.
constexpr RHXi32 kOutOfSkillRange = 30;
constexpr RHXi32 kCastFailed = 31;
constexpr RHXi32 kTargetMissing = 32;
// The ground marker: its picture, where it sits off the surface and its two decal values.
constexpr const char* kMarkerImage = "Client/GUI/Skins_en/CUI_Range_001.png";
constexpr RHXu32 kMarkerTextureKind = 4;
constexpr RHXf32 kMarkerGroundOffset = 0.25f;
constexpr RHXf32 kMarkerWallStep = 1.0f;
constexpr RHXf32 kMarkerOtherOffset = 0.15f;
constexpr RHXf32 kMarkerValue1 = 0.5f;
constexpr RHXf32 kMarkerValue2 = 6.7f;
constexpr RHXf32 kWallNormalLimit = 0.28f;
constexpr RHXu32 kTerrainOrInterior = 0x4 | 0x8;

bool IsLivingCharacter(CGameObject* object)
{
    if (auto* monster = dynamic_cast<CMonsterObject*>(object))
    {
        const CMonsterObjectData* data = monster->GetMonsterData();
        return !(data && data->IsResource()) && !monster->IsDead();
    }
    return dynamic_cast<Player*>(object) || dynamic_cast<CNpcObject*>(object);
}

RHXi32 GhostIndexOf(CGameObject* object)
{
    CGameConn* connection = GetServerGameConn();
    return connection && object ? connection->GetGhostIndex(object) : -1;
}

const char* Message(RHXi32 number)
{
    const char* text = gSystemMessages.GetText(number);
    return text ? text : "";
}

void EndTargeting(ClientGameplayState& state)
{
    state.ClearPrepareAction();
    state.CancelAction();
    state.ResetCursor(0);
    state.SetCursorMode(0);
}
} // namespace

const SpellData* CUIMouseGamePlay::WaitingSkill(Player& player, ClientGameplayAction_SkillCast*& cast)
{
    ClientGameplayState& state = GetClientGameplayState();
    cast = dynamic_cast<ClientGameplayAction_SkillCast*>(state.GetPrepareAction());
    if (!cast || cast->GetTypeId() != kSkillCastAction || state.GetResetCursorValue() != kSkillTargeting ||
        cast->GetParamCount() < 1)
    {
        cast = nullptr;
        return nullptr;
    }
    return player.GetSkillSpellData(cast->GetSkillId());
}

ItemShortcut* CUIMouseGamePlay::WaitingItem(Player& player, bool& waiting)
{
    ClientGameplayState& state = GetClientGameplayState();
    ClientGameplayAction* action = state.GetPrepareAction();
    waiting = action && action->GetTypeId() == kItemUseAction && state.GetResetCursorValue() == kItemTargeting &&
              action->GetParamCount() >= 1;
    return waiting ? PreparedSlotItem(player, *action) : nullptr;
}

ItemShortcut* CUIMouseGamePlay::PreparedSlotItem(Player& player, ClientGameplayAction& action)
{
    const auto* info = dynamic_cast<const ClientGameplayParam_ShortcutInfo*>(action.GetCurrentParam());
    if (!info)
        return nullptr;
    auto* shortcut = dynamic_cast<ItemShortcut*>(
        player.GetShortcutBySlotType(info->slot.slotType, info->slot.slotIndex, info->slot.subIndex));
    return shortcut && shortcut->Item ? shortcut : nullptr;
}

bool CUIMouseGamePlay::ItemFitsTarget(Player& player, const CItem& item, CGameObject* object)
{
    if (dynamic_cast<CMonsterObject*>(object))
        return true;
    if (dynamic_cast<Player*>(object) && object != &player)
        return item.TestUseFlags(kUseOnPlayerFlags);
    return IsCharacterUnderRay(&player) && item.TestUseFlags(kUseOnSelfFlag);
}

bool CUIMouseGamePlay::GroundUnderCursor(HitRecord& ground)
{
    return CastPickRay(kGroundMask, false, ground);
}

bool CUIMouseGamePlay::UpdateTargetingCursor(Player& player, CGameObject* object)
{
    ClientGameplayState& state = GetClientGameplayState();
    ClientGameplayAction_SkillCast* cast = nullptr;
    const SpellData* spell = WaitingSkill(player, cast);
    if (cast)
    {
        if (!spell)
        {
            state.ClearPrepareAction();
            return false;
        }
        bool counts = false;
        bool inRange = false;
        if (spell->AreaRadius <= 0.0f)
        {
            CGameObject* candidate = nullptr;
            if (object && IsLivingCharacter(object))
                candidate = object;
            else if (IsCharacterUnderRay(&player))
                candidate = &player;
            counts = candidate && spell->CanTarget(&player, candidate);
            inRange = counts && spell->IsInRange(&player, candidate);
        }
        else
        {
            HitRecord ground;
            const bool hasGround = GroundUnderCursor(ground);
            m_markerRadius = static_cast<RHXi32>(spell->AreaRadius);
            if (hasGround)
                PlaceTargetMarker(ground.point, m_pickDirection, spell->AreaRadius);
            const bool character = object && IsLivingCharacter(object);
            if (character || hasGround)
            {
                counts = true;
                inRange = spell->IsPointInRange(player.GetPosition(), character ? object->GetPosition() : ground.point);
            }
        }
        state.SetCursorMode(counts && inRange ? kCursorValidSkill : kCursorInvalidSkill);
        return true;
    }

    bool waiting = false;
    ItemShortcut* item = WaitingItem(player, waiting);
    if (!waiting)
        return false;
    if (!item)
    {
        state.ClearPrepareAction();
        return false;
    }
    if (!object)
        state.SetCursorMode(0);
    else if (ItemFitsTarget(player, *item->Item, object))
        state.SetCursorMode(player.IsWithinRange(object, 0.0f) ? kCursorItemNear : kCursorItemFar);
    return true;
}

bool CUIMouseGamePlay::ClickTargeting(Player& player, CGameObject* object, const HitRecord& hit, bool sightTest)
{
    ClientGameplayState& state = GetClientGameplayState();
    ClientGameplayAction_SkillCast* cast = nullptr;
    const SpellData* spell = WaitingSkill(player, cast);
    if (!cast)
        return false;
    if (!spell)
    {
        EndTargeting(state);
        RemoveTargetMarkers();
        return true;
    }
    CGameObject* target = nullptr;
    CPoint3F point = hit.point;
    bool send = false;
    if (spell->AreaRadius <= 0.0f)
    {
        if (object && IsLivingCharacter(object))
        {
            if (spell->CanTarget(&player, object))
                target = object;
            else if (spell->TargetFlags & SpellData::kTargetSelf)
                target = &player;
        }
        else if (IsCharacterUnderRay(&player) && spell->CanTarget(&player, &player))
            target = &player;
        if (target && spell->IsInRange(&player, target))
        {
            if (sightTest && target != &player && player.IsSightBlocked(target))
                PostMiddleScreenMessage(Message(kCastFailed), 2, 0);
            else
            {
                point = target->GetPosition();
                send = true;
            }
        }
        else if (object)
            PostMiddleScreenMessage(Message(target ? kOutOfSkillRange : kTargetMissing), 2, 0);
    }
    else
    {
        HitRecord ground;
        if (GroundUnderCursor(ground))
        {
            m_pickedHit = ground;
            point = ground.point;
            m_markerRadius = 0;
            if (spell->IsPointInRange(player.GetPosition(), point))
                send = true;
            else
                PostMiddleScreenMessage(Message(kOutOfSkillRange), 2, 0);
        }
    }
    if (send)
    {
        auto param = std::make_unique<ClientGameplayParam_ObjectInfo>();
        param->ghostIndex = target ? GhostIndexOf(target) : -1;
        param->x = static_cast<RHXi32>(point.x * 10.0f);
        param->y = static_cast<RHXi32>(point.y * 10.0f);
        param->z = static_cast<RHXi32>(point.z * 10.0f);
        state.AddPrepareParam(std::move(param));
        state.CommitPrepareAction();
    }
    EndTargeting(state);
    RemoveTargetMarkers();
    return true;
}

bool CUIMouseGamePlay::CancelTargeting()
{
    ClientGameplayState& state = GetClientGameplayState();
    ClientGameplayAction* action = state.GetPrepareAction();
    if (!action)
        action = state.GetAction();
    if (!action)
        return false;
    const RHXi32 targeting = state.GetResetCursorValue();
    if (targeting != kSkillTargeting && !(targeting == kItemTargeting && action->GetParamCount() >= 1))
        return false;
    state.ClearPrepareAction();
    state.CancelAction();
    state.ResetCursor(0);
    state.SetCursorMode(kCursorWalking);
    if (targeting == kSkillTargeting)
        RemoveTargetMarkers();
    return true;
}

// ---- The ground marker ----

void CUIMouseGamePlay::RemoveTargetMarkers()
{
    auto* data = dynamic_cast<CDecalData*>(m_markerDecal.Get());
    if (data && gDecalManager)
        gDecalManager->RemoveDecalsOf(data);
}

bool CUIMouseGamePlay::PlaceTargetMarker(const CPoint3F& point, const CPoint3F& direction, RHXf32 radius)
{
    auto* data = dynamic_cast<CDecalData*>(m_markerDecal.Get());
    if (!data || !gDecalManager || !std::isfinite(radius))
        return false;
    // A datablock that already names the picture may not have loaded it (made without preloading,
    // as the interface scripts make it): the picture is loaded then too.
    if (std::strcmp(data->m_textureName ? data->m_textureName : "", m_rangeMarkerName) != 0 ||
        data->m_texture.getGLName() == 0)
    {
        data->m_textureName = m_rangeMarkerName;
        data->m_texture.set(m_rangeMarkerName, kMarkerTextureKind, false);
    }
    gDecalManager->RemoveDecalsOf(data);
    // From just before the point (so that the surface it lies on is met) 500 units along the pick.
    CRayInfo info;
    if (!gClientObjectDB.CastRay(point - direction, point + direction * kPickDistance, kGroundMask, &info))
        return false;
    const auto isGround = [](const CRayInfo& ray)
    { return ray.object && (ray.object->GetTypeMask() & kTerrainOrInterior) != 0; };
    // The marker faces the surface it lies on: its normal is the surface's, negated.
    CPoint3F at, normal;
    RHXf32 value1 = kMarkerValue1, value2 = kMarkerValue2;
    if (isGround(info))
    {
        at = info.point - direction * kMarkerGroundOffset;
        normal = -info.normal;
    }
    else if (info.normal.z > -kWallNormalLimit && info.normal.z < kWallNormalLimit)
    {
        // A wall: the marker goes onto the ground below, one step back from it.
        const CPoint3F back = info.point - direction * kMarkerWallStep;
        CRayInfo down;
        if (!gClientObjectDB.CastRay(back, back - CPoint3F{0, 0, kPickDistance}, kGroundMask, &down))
            return false;
        if (isGround(down))
        {
            at = down.point - direction * kMarkerWallStep;
            normal = -down.normal;
        }
        else
        {
            at = down.point - direction * kMarkerOtherOffset;
            normal = -down.normal;
            value1 = value2 = 0.0f;
        }
    }
    else
    {
        at = info.point - direction * kMarkerOtherOffset;
        normal = -info.normal;
        value1 = value2 = 0.0f;
    }
    return gDecalManager->AddGroundDecal(radius, at, normal, data, DecalPermanent, value1, value2) != nullptr;
}
