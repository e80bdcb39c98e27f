// SpellRepository: the skill records of "Data/spell.dat", kept for the program's life and found
// by spell id; SpellData is one record.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"
#include "Math/Point.h"

class CGameObject;

// One skill record. The file keeps 1836 bytes a record; every field is read one by one at its
// offset (little-endian), so the layout in memory is free. Texts are GBK, always terminated.
struct SpellData
{
    static constexpr std::size_t kRecordSize = 1836;
    static constexpr std::size_t kStatusCount = 50;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kDescriptionSize = 128;
    static constexpr std::size_t kMissileBlockSize = 120;
    // Kinds.
    static constexpr RHXi32 kActive = 0;
    static constexpr RHXi32 kPassive = 1;
    static constexpr RHXi32 kRevive = 2;
    // The skill-window page of the learned active skills.
    static constexpr RHXi32 kLearnedActivePage = 2;

    using StatusList = std::array<RHXi32, kStatusCount>; // ends at the first 0

    RHXi32 Id = 0; // id / 10000 is the skill class
    RHXi32 Level = 0;
    RHXi32 Kind = 0;
    RHXi32 WeaponSlot = 0; // 0 main hand, 1 off hand, 2 shoulder, 3 back
    RHXi32 CastTime = 0;   // ms, 0 instant
    RHXi32 CoolDown = 0;   // ms
    RHXi32 Range = 0;
    RHXu32 TargetFlags = 0;
    RHXf32 AreaRadius = 0.0f;
    RHXi32 MaxTargets = 0;
    RHXi32 RequiredLevel = 0;
    RHXi32 FirstPrerequisite = 0;
    RHXi32 SecondPrerequisite = 0;
    RHXi32 NextLevel = 0;
    RHXu32 UsableStates = 0;
    RHXi32 ReactionAmount = 0;
    RHXu8 NoReaction = 0;
    RHXi16 AmmoCost = 0;
    RHXu8 HpCostPercent = 0;
    RHXi16 HpCost = 0;
    RHXu8 MpCostPercent = 0;
    RHXi16 MpCost = 0;
    RHXi32 DamageKind = 0;
    RHXu8 HpDamagePercent = 0;
    RHXi16 HpDamage = 0;
    RHXu8 MpDamagePercent = 0;
    RHXi16 MpDamage = 0;
    RHXu8 ThirdDamagePercent = 0;
    RHXi16 ThirdDamage = 0;
    StatusList CasterStatus = {};
    StatusList CasterStatusValue1 = {};
    StatusList CasterStatusValue2 = {};
    char Name[kNameSize] = {};
    char Description[kDescriptionSize] = {};
    char Icon[kNameSize] = {};
    RHXi32 Page = 0;
    RHXi32 CastAddon = 0;
    RHXi32 CastAddonTime = 0; // ms, 0 means 1.5 s
    RHXi32 ReleaseAddon = 0;
    RHXi32 ReleaseAddonTime = 0;
    RHXi32 HitAddon = 0;
    RHXi32 HitAddonTime = 0;
    RHXi32 Animation = 0; // 1-7
    StatusList TargetStatus = {};
    StatusList TargetStatusValue1 = {};
    StatusList TargetStatusValue2 = {};
    // Copied whole into a missile record; the three values below are read from inside it.
    std::array<RHXu8, kMissileBlockSize> MissileBlock = {};
    RHXf32 ConeAngle = 0.0f;
    RHXf32 LineWidth = 0.0f;
    RHXi32 AreaShape = 0; // 1 single, 2 cone, 3 line, 4 circle
    char CastSound[kNameSize] = {};
    char ReleaseSound[kNameSize] = {};
    char LoopSound[kNameSize] = {};

    // Target flags.
    static constexpr RHXu32 kTargetSelf = 0x1;
    static constexpr RHXu32 kTargetFriend = 0x2;
    static constexpr RHXu32 kTargetHostile = 0x4;
    static constexpr RHXu32 kTargetAlly = 0x8;
    static constexpr RHXu32 kTargetOther = 0x10;

    // Whether the skill may be aimed at the target: both present, the target not a dead monster,
    // then CheckTargetRelation.
    bool CanTarget(const CGameObject* caster, const CGameObject* target) const;
    // The relation rules of the target flags between caster and target.
    bool CheckTargetRelation(const CGameObject* caster, const CGameObject* target) const;
    // The distance less half the box widths of both (not below 0) within the range, or, for
    // range 0, below the area radius.
    bool IsInRange(const CGameObject* caster, const CGameObject* target) const;
    // The same for a ground point, by the plain distance.
    bool IsPointInRange(const CPoint3F& casterPosition, const CPoint3F& point) const;
};
using PSpellData = const SpellData*;

// Reads one record from kRecordSize bytes.
void ReadSpellData(const RHXu8* bytes, SpellData& record);

// The one spell table (g_SpellData). Records are made once per load and never freed or moved
// before the table goes, so record pointers held elsewhere stay valid; Clear only forgets the ids.
// Main thread only.
class SpellRepository
{
  public:
    static constexpr std::size_t kHeaderSize = 16;

    // Loads the file into g_SpellData (the start-up passes "Data/spell.dat").
    static bool Load(const char* path);

    // Reads the file through the resource manager: false when it cannot be opened. Neither the
    // tags nor the version of the header are checked. The record count is cut to what the file
    // holds, with a warning.
    bool LoadFile(const char* path);
    // The same on bytes in memory; false only for data shorter than the header.
    bool LoadBytes(const RHXu8* data, std::size_t size, const char* source);

    // Null for id 0 and for an id not in the table.
    PSpellData Find(RHXi32 id) const { return id == 0 ? nullptr : FindAny(id); }
    // The same lookup without the id-0 shortcut.
    PSpellData FindAny(RHXi32 id) const
    {
        const auto found = m_index.find(id);
        return found == m_index.end() ? nullptr : found->second;
    }
    // Forgets every id; the records themselves stay until the table goes.
    void Clear() { m_index.clear(); }
    std::size_t GetCount() const { return m_index.size(); }

  private:
    std::vector<std::unique_ptr<SpellData[]>> m_blocks;
    std::unordered_map<RHXi32, const SpellData*> m_index;
};

extern SpellRepository g_SpellData;
