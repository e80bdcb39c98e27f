// The spell table: the records of "Data/spell.dat" and their lookup by id.
#include "GamePlay/Common/SpellRepository.h"

#include <algorithm>
#include <cstring>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "Platform/ConsoleOutput.h"

SpellRepository g_SpellData;

namespace
{
// Little-endian fields of one record at their offsets.
class RecordFields
{
  public:
    explicit RecordFields(const RHXu8* bytes) : m_bytes(bytes) {}
    RHXu8 U8(std::size_t at) const { return m_bytes[at]; }
    RHXu32 U32(std::size_t at) const
    {
        return static_cast<RHXu32>(m_bytes[at]) | (static_cast<RHXu32>(m_bytes[at + 1]) << 8) |
               (static_cast<RHXu32>(m_bytes[at + 2]) << 16) | (static_cast<RHXu32>(m_bytes[at + 3]) << 24);
    }
    RHXi32 I32(std::size_t at) const { return static_cast<RHXi32>(U32(at)); }
    RHXi16 I16(std::size_t at) const
    {
        return static_cast<RHXi16>(static_cast<RHXu16>(m_bytes[at] | (m_bytes[at + 1] << 8)));
    }
    RHXf32 F32(std::size_t at) const
    {
        const RHXu32 bits = U32(at);
        RHXf32 value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A fixed text field; the last byte is always the terminator.
    template <std::size_t N>
    void Text(std::size_t at, char (&out)[N]) const
    {
        std::memcpy(out, m_bytes + at, N);
        out[N - 1] = '\0';
    }
    void Statuses(std::size_t at, SpellData::StatusList& out) const
    {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = I32(at + 4 * i);
    }

  private:
    const RHXu8* m_bytes;
};
} // namespace

void ReadSpellData(const RHXu8* bytes, SpellData& r)
{
    const RecordFields f(bytes);
    r.Id = f.I32(0);
    r.Level = f.I32(4);
    r.Kind = f.I32(8);
    r.WeaponSlot = f.I32(12);
    r.CastTime = f.I32(16);
    r.CoolDown = f.I32(20);
    r.Range = f.I32(28);
    r.TargetFlags = f.U32(32);
    r.AreaRadius = f.F32(36);
    r.MaxTargets = f.I32(40);
    r.RequiredLevel = f.I32(44);
    r.FirstPrerequisite = f.I32(48);
    r.SecondPrerequisite = f.I32(52);
    r.NextLevel = f.I32(56);
    r.UsableStates = f.U32(80);
    r.ReactionAmount = f.I32(84);
    r.NoReaction = f.U8(88);
    r.AmmoCost = f.I16(90);
    r.HpCostPercent = f.U8(96);
    r.HpCost = f.I16(98);
    r.MpCostPercent = f.U8(100);
    r.MpCost = f.I16(102);
    r.DamageKind = f.I32(104);
    r.HpDamagePercent = f.U8(116);
    r.HpDamage = f.I16(118);
    r.MpDamagePercent = f.U8(120);
    r.MpDamage = f.I16(122);
    r.ThirdDamagePercent = f.U8(124);
    r.ThirdDamage = f.I16(126);
    f.Statuses(140, r.CasterStatus);
    f.Statuses(340, r.CasterStatusValue1);
    f.Statuses(540, r.CasterStatusValue2);
    f.Text(740, r.Name);
    f.Text(772, r.Description);
    f.Text(900, r.Icon);
    r.Page = f.I32(932);
    r.CastAddon = f.I32(936);
    r.CastAddonTime = f.I32(940);
    r.ReleaseAddon = f.I32(944);
    r.ReleaseAddonTime = f.I32(948);
    r.HitAddon = f.I32(960);
    r.HitAddonTime = f.I32(964);
    r.Animation = f.I32(976);
    f.Statuses(992, r.TargetStatus);
    f.Statuses(1192, r.TargetStatusValue1);
    f.Statuses(1392, r.TargetStatusValue2);
    std::memcpy(r.MissileBlock.data(), bytes + 1592, r.MissileBlock.size());
    r.ConeAngle = f.F32(1688);
    r.LineWidth = f.F32(1692);
    r.AreaShape = f.I32(1708);
    f.Text(1712, r.CastSound);
    f.Text(1744, r.ReleaseSound);
    f.Text(1776, r.LoopSound);
}

bool SpellRepository::Load(const char* path)
{
    return g_SpellData.LoadFile(path);
}

bool SpellRepository::LoadFile(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Con::warn("SpellRepository: cannot open %s.", path ? path : "(none)");
        return false;
    }
    return LoadBytes(bytes.data(), bytes.size(), path);
}

bool SpellRepository::LoadBytes(const RHXu8* data, std::size_t size, const char* source)
{
    source = source ? source : "(memory)";
    if (!data || size < kHeaderSize)
    {
        Con::warn("SpellRepository: %s is shorter than its header; no skill is read.", source);
        return false;
    }
    const RHXu32 count = RecordFields(data).U32(12);
    const std::size_t held = (size - kHeaderSize) / SpellData::kRecordSize;
    const std::size_t read = std::min<std::size_t>(count, held);
    if (read < count)
        Con::warn("SpellRepository: %s holds %u of its %u records; the rest are missing.", source,
                  static_cast<RHXu32>(read), count);
    if (read == 0)
        return true;
    auto block = std::make_unique<SpellData[]>(read);
    m_index.reserve(m_index.size() + read);
    for (std::size_t i = 0; i < read; ++i)
    {
        ReadSpellData(data + kHeaderSize + i * SpellData::kRecordSize, block[i]);
        m_index.emplace(block[i].Id, &block[i]); // an id already present keeps its first record
    }
    m_blocks.push_back(std::move(block));
    return true;
}

// ---- Target rules ----

namespace
{
bool IsDeadObject(const CGameObject* object)
{
    return object->m_deadState;
}

bool InPeaceArea(const Player* player)
{
    return (player->m_areaFlags & Player::kAreaPeace) != 0;
}

// Objects of the "remaining interactive" type need the other-target flag.
bool LastRule(RHXu32 flags, const CGameObject* target)
{
    return (target->GetTypeMask() & 0x40000) == 0 || (flags & SpellData::kTargetOther) != 0;
}
} // namespace

bool SpellData::CanTarget(const CGameObject* caster, const CGameObject* target) const
{
    if (!caster || !target)
        return false;
    if (const auto* monster = dynamic_cast<const CMonsterObject*>(target); monster && monster->IsDead())
        return false;
    return CheckTargetRelation(caster, target);
}

bool SpellData::CheckTargetRelation(const CGameObject* caster, const CGameObject* target) const
{
    if (!caster || !target)
        return false;
    const RHXu32 flags = TargetFlags;
    const auto* targetPlayer = dynamic_cast<const Player*>(target);
    const auto* targetMonster = dynamic_cast<const CMonsterObject*>(target);
    if (const auto* player = dynamic_cast<const Player*>(caster))
    {
        if (flags == 0)
            return true;
        if (IsDeadObject(target))
        {
            if (Kind != kRevive || !targetPlayer)
                return false;
        }
        else if (Kind == kRevive)
            return false;
        if (targetPlayer)
        {
            if ((InPeaceArea(player) || InPeaceArea(targetPlayer)) && (flags & kTargetHostile) != 0)
                return false;
            if (targetPlayer->m_playerId == player->m_playerId)
                return (flags & (kTargetSelf | kTargetFriend)) != 0;
            const bool canAttack = player->CanAttackPlayer(targetPlayer);
            if (Kind == kActive && (flags & kTargetHostile) != 0)
            {
                const bool friendOnTeam = (flags & kTargetFriend) != 0 && player->IsTeammate(targetPlayer->m_playerId);
                if (!friendOnTeam && !canAttack)
                    return false;
            }
            const RHXi32 relation = player->GetRelation(targetPlayer);
            return (relation == 1 && (flags & kTargetFriend) != 0) || (relation == 2 && (flags & kTargetAlly) != 0) ||
                   (canAttack && (flags & kTargetHostile) != 0);
        }
        if (targetMonster)
            return (flags & kTargetHostile) != 0 && player->CanAttackMonster(targetMonster);
        return LastRule(flags, target);
    }
    const auto* monster = dynamic_cast<const CMonsterObject*>(caster);
    if (!monster || flags == 0)
        return true;
    if (targetPlayer)
        return (flags & kTargetHostile) != 0 && monster->CanAttackTarget(targetPlayer);
    if (targetMonster)
        return targetMonster != monster || (flags & kTargetSelf) != 0;
    return LastRule(flags, target);
}

bool SpellData::IsInRange(const CGameObject* caster, const CGameObject* target) const
{
    if (!caster || !target)
        return false;
    const CBox3F& a = caster->GetWorldBox();
    const CBox3F& b = target->GetWorldBox();
    RHXf32 distance = (target->GetWorldPosition() - caster->GetWorldPosition()).Len() - 0.5f * (a.max.x - a.min.x) -
                      0.5f * (b.max.x - b.min.x);
    if (distance < 0.0f)
        distance = 0.0f;
    return distance <= static_cast<RHXf32>(Range) || (Range == 0 && distance < AreaRadius);
}

bool SpellData::IsPointInRange(const CPoint3F& casterPosition, const CPoint3F& point) const
{
    const RHXf32 distance = (point - casterPosition).Len();
    return static_cast<RHXf32>(Range) >= distance || (Range == 0 && distance < AreaRadius);
}
