// Player: the quests' NPC marks, the control state, the ghost update, the camera effects and the
// movement step of the player.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/GameObjects/CameraHooks.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/NpcObjectData.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerMovement.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
const char* const kBadControlState = "Invalid player control state.";
const char* const kBadPlayerUpdate = "Invalid player update.";
constexpr RHXi32 kStanceBits = 3;
constexpr RHXi32 kMaxStance = 4;

RHXf32 ReadRawFloat(CPacketStream* stream)
{
    return std::bit_cast<RHXf32>(stream->ReadInt(32));
}

bool SameNameNoCase(const std::string& a, const char* b)
{
    if (!b || a.size() != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The NPC's location record: the first NPC record whose key is the datablock's name.
const NpcLocationRecord* FindLocation(const char* dataBlockName)
{
    const NpcLocationTable& table = NpcLocationTable::Instance();
    for (RHXu32 i = 0; i < table.Count(); ++i)
    {
        const NpcLocationRecord* record = table.At(i);
        if (record->IsNpc() && SameNameNoCase(record->npcKey, dataBlockName))
            return record;
    }
    return nullptr;
}
} // namespace

// ---- NPC head marks ----

void Player::RefreshNpcMark(CNpcObject* npc)
{
    if (!npc)
        return;
    const NpcMarkAddonTable& marks = NpcMarkAddonTable::Instance();
    for (RHXu32 id : marks.AddonIds())
        npc->DetachAddon(id);

    RHXu32 addon = 0;
    const CNpcObjectData* data = npc->GetNpcData();
    if (data)
    {
        if (data->HasQuestToHandIn(m_quests))
            addon = marks.Find(NpcMarkAddonTable::kMarkHandIn);
        if (!addon && data->HasQuestToOffer(m_quests))
            addon = marks.Find(NpcMarkAddonTable::kMarkOffer);
        if (!addon && data->HasQuestInProgress(m_quests))
            addon = marks.Find(NpcMarkAddonTable::kMarkInProgress);
        if (!addon)
            if (const NpcLocationRecord* record = FindLocation(data->GetName()))
                for (RHXu32 bit = 1; bit < 32 && !addon; ++bit)
                    if (record->flags & (1u << bit))
                        addon = marks.Find(NpcMarkAddonTable::kMarkRoleBase + bit);
    }
    if (addon)
        npc->AttachAddon(addon, 0, 0.0f, 0.0f, false, false);

    for (const CObjectRef<CNpcObject>& marked : m_markedNpcs)
        if (marked.Get() == npc)
            return;
    m_markedNpcs.erase(std::remove_if(m_markedNpcs.begin(), m_markedNpcs.end(),
                                      [](const CObjectRef<CNpcObject>& ref) { return !ref; }),
                       m_markedNpcs.end());
    m_markedNpcs.emplace_back(npc);
}

void Player::RemoveMarkedNpc(CNetObject* npc)
{
    m_markedNpcs.erase(std::remove_if(m_markedNpcs.begin(), m_markedNpcs.end(),
                                      [npc](const CObjectRef<CNpcObject>& ref)
                                      { return !ref || static_cast<CNetObject*>(ref.Get()) == npc; }),
                       m_markedNpcs.end());
}

std::vector<CNpcObject*> Player::GetMarkedNpcs() const
{
    std::vector<CNpcObject*> npcs;
    for (const CObjectRef<CNpcObject>& marked : m_markedNpcs)
        if (marked)
            npcs.push_back(marked.Get());
    return npcs;
}

// ---- Control state ----

void Player::ReadControlState(CGameConn*, CPacketStream* stream)
{
    CMatrixF transform;
    stream->ReadTransform(transform);
    CPoint3F velocity;
    velocity.x = ReadRawFloat(stream);
    velocity.y = ReadRawFloat(stream);
    velocity.z = ReadRawFloat(stream);
    if (stream->GetError() || !std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
    {
        stream->SetError();
        SetLastNetError("%s", kBadControlState);
        return;
    }
    ApplyTransform(transform);
    SetRenderTransform(transform);
    m_velocity = velocity;
    // The heading the server moved the player to: the turn of the transform about the up axis,
    // the same angle the ghost's options carry. The controlling bot steers from it.
    const CPoint3F right = transform.GetColumn(0);
    if (std::isfinite(right.x) && std::isfinite(right.y) && (right.x != 0.0f || right.y != 0.0f))
        m_yaw = std::atan2(right.y, right.x);
    m_operationFlags |= OperationControlState;
}

CControlObject* Player::GetMountedObject()
{
    return GetMountObject();
}

void Player::MountOn(CControlObject* object)
{
    auto* mount = dynamic_cast<CGameObject*>(object);
    if (!mount)
    {
        Unmount();
        return;
    }
    RHXi32 node = 0;
    for (RHXi32 candidate : m_mountNodes)
        if (candidate >= 0)
        {
            node = candidate;
            break;
        }
    mount->MountRider(this, node);
}

// ---- Ghost update ----

bool Player::UnpackKindPart(CPacketStream* stream)
{
    struct Look
    {
        RHXu32 playerId;
        RHXu8 bytes[9];
    } look{};
    const bool hasLook = stream->ReadFlag();
    if (hasLook)
    {
        look.playerId = stream->ReadInt(32);
        for (RHXu8& b : look.bytes)
            b = static_cast<RHXu8>(stream->ReadInt(8));
    }
    struct Options
    {
        RHXu32 word, teamId;
        RHXu8 pk, privilege, teamRole, stance, actionRow;
        RHXu16 title;
        RHXf32 yaw;
    } options{};
    const bool hasOptions = stream->ReadFlag();
    if (hasOptions)
    {
        options.word = stream->ReadInt(32);
        options.pk = static_cast<RHXu8>(stream->ReadInt(8));
        options.privilege = static_cast<RHXu8>(stream->ReadInt(8));
        options.teamRole = static_cast<RHXu8>(stream->ReadInt(8));
        options.teamId = stream->ReadInt(32);
        options.title = static_cast<RHXu16>(stream->ReadInt(16));
        options.stance = static_cast<RHXu8>(stream->ReadInt(kStanceBits));
        options.actionRow = static_cast<RHXu8>(stream->ReadInt(8));
        options.yaw = ReadRawFloat(stream);
    }
    // The combat result list and the city-war state follow their flags; both are taken once the
    // whole update is read, as are the equipment re-check and the end of a trade.
    m_pendingCombatResults.clear();
    if (stream->ReadFlag())
        CombatResultList::Read(stream, m_pendingCombatResults);
    CityWarState::WarUpdate cityWar;
    const bool hasCityWar = stream->ReadFlag();
    if (hasCityWar)
        CityWarState::Read(*stream, cityWar);
    const bool equipmentCheck = stream->ReadFlag();
    const bool endTrade = stream->ReadFlag();
    if (stream->GetError())
        return true; // the caller reports the cut-short stream
    if (hasOptions && (!std::isfinite(options.yaw) || options.stance > kMaxStance))
    {
        SetLastNetError("%s", kBadPlayerUpdate);
        return false;
    }
    m_equipmentCheckPending = equipmentCheck;
    m_endTradePending = endTrade;
    m_cityWarPending = hasCityWar;
    if (hasCityWar)
        m_pendingCityWar = cityWar;
    if (hasLook)
    {
        m_playerId = look.playerId;
        m_characterNumber = look.bytes[0];
        m_sex = look.bytes[1];
        m_bodyType = look.bytes[2];
        m_hair = look.bytes[3];
        m_hairSkin = look.bytes[4];
        m_face = look.bytes[5];
        m_faceSkin = look.bytes[6];
        m_mechModel = look.bytes[7];
        m_mechSkin = look.bytes[8];
        m_appearanceChanged = true;
    }
    if (hasOptions)
    {
        SetOptionWord(options.word);
        m_pkFlags = options.pk;
        m_privilege = options.privilege;
        m_teamRole = options.teamRole;
        m_teamRecord = static_cast<RHXi32>(options.teamId);
        m_currentTitle = options.title;
        m_stance = options.stance;
        m_actionRow = options.actionRow;
        m_yaw = options.yaw;
    }
    return true;
}

void Player::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    m_equipmentCheckPending = m_endTradePending = m_cityWarPending = false;
    m_pendingCombatResults.clear();
    CGameObject::UnpackUpdate(connection, stream);
    const bool equipmentCheck = m_equipmentCheckPending;
    const bool endTrade = m_endTradePending;
    const bool cityWar = m_cityWarPending;
    m_equipmentCheckPending = m_endTradePending = m_cityWarPending = false;
    std::vector<CombatResult> combatResults;
    combatResults.swap(m_pendingCombatResults);
    if (CNetConn::GetLastError()[0] != '\0')
        return;
    if (cityWar)
        g_CityWarState.Apply(m_pendingCityWar);
    for (const CombatResult& result : combatResults)
        CombatResult::Format(connection, this, result);
    if (std::strcmp(GetObjectName(), m_name) != 0)
        SetName(GetObjectName());
    // The level and flags of this update decide what the equipment allows.
    if (equipmentCheck)
        RecheckEquipment();
    if (endTrade)
        EndTradeWithPartner();
}

// ---- Per-frame advance and the movement step ----

void Player::AdvanceTime(RHXf32 seconds)
{
    CGameObject::AdvanceTime(seconds);
    CGameConn* connection = GetControllingConnection();
    if (!connection || connection->GetControlObject() != static_cast<const CObjectBase*>(this))
        return;
    RefreshSkillPoints();
    CMatrixF render = GetRenderTransform();
    CameraHooks::AdvanceLocalCameraEffects(GetLifeState(), seconds, IsFirstPerson(), render);
    if (IsFirstPerson())
        SetRenderTransform(render);
    CameraHooks::AdvanceScreenEffects(seconds);
}

void Player::StartLandingShake()
{
    CameraHooks::StartLandingShake();
}

void Player::ProcessTick(const CMove* move)
{
    CGameObject::ProcessTick(move);
    if (!m_queryConvex)
    {
        auto query = std::make_unique<CBoxConvex>();
        query->SetObject(this);
        m_queryConvex = std::move(query);
    }
    auto* query = static_cast<CBoxConvex*>(m_queryConvex.get());
    const CBox3F& box = GetObjectBox();
    query->m_centre = {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
    query->m_halfExtents = {(box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f,
                            (box.max.z - box.min.z) * 0.5f};
    m_movementColliders.clear();
    PlayerMovement::StepWorkingList(*this, *query, GetWorldBox(), PlayerMovement::kQueryMask, m_movementColliders);
}
