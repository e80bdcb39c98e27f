// CombatResult: the combat result list of the player's ghost update and its battle lines.
#include "GamePlay/Common/CombatResult.h"

#include <cstdio>

#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "UI/Core/UIPlayControl.h"

namespace
{
bool gPlayerFrameRefresh = false;

constexpr const char* kAttackTypeNames[CombatResult::kAttackTypeCount] = {
    "Kinetic Attack", "TN Attack", "Laser Attack", "EM Attack", "BC Attack", "Aide", "Other"};

RHXi32 ReadSigned16(CPacketStream* stream)
{
    const bool negative = stream->ReadFlag();
    const RHXi32 magnitude = static_cast<RHXi32>(stream->ReadInt(15));
    return negative ? -magnitude : magnitude;
}

struct Named
{
    const CGameObject* object = nullptr;
    std::string name = CombatResult::kUnknownName;
};

Named Resolve(CNetConn* connection, const Player* player, RHXi32 index)
{
    Named named;
    if (index == CombatResult::kNoObject || !connection)
        return named;
    named.object = dynamic_cast<const CGameObject*>(connection->ResolveGhost(index));
    if (named.object)
        named.name = named.object == player ? "You" : named.object->GetObjectName();
    return named;
}

std::string Print(const char* format, auto... args)
{
    char line[CombatResult::kMaxLine + 1];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}
} // namespace

void MarkPlayerFrameRefresh()
{
    gPlayerFrameRefresh = true;
}

bool TakePlayerFrameRefresh()
{
    const bool marked = gPlayerFrameRefresh;
    gPlayerFrameRefresh = false;
    return marked;
}

bool IsPlayerFrameRefreshMarked()
{
    return gPlayerFrameRefresh;
}

void CombatResultList::Read(CPacketStream* stream, std::vector<CombatResult>& out)
{
    out.clear();
    const RHXu32 count = stream->ReadInt(kCountBits);
    for (RHXu32 i = 0; i < count && !stream->GetError(); ++i)
    {
        CombatResult& r = out.emplace_back();
        r.kind = static_cast<RHXi32>(stream->ReadInt(4));
        r.source = static_cast<RHXi32>(stream->ReadInt(14));
        r.target = static_cast<RHXi32>(stream->ReadInt(14));
        r.attackType = static_cast<RHXi32>(stream->ReadInt(4));
        r.hp = ReadSigned16(stream);
        r.es = ReadSigned16(stream);
        r.spellId = static_cast<RHXu16>(stream->ReadInt(16));
        r.itemId = static_cast<RHXu16>(stream->ReadInt(16));
    }
}

bool CombatResultList::Unpack(CNetConn* connection, const Player* player, CPacketStream* stream)
{
    std::vector<CombatResult> results;
    Read(stream, results);
    if (stream->GetError())
        return false;
    for (const CombatResult& result : results)
        CombatResult::Format(connection, player, result);
    return true;
}

bool CombatResult::BuildLine(CNetConn* connection, const Player* player, const CombatResult& r, std::string& line,
                             RHXu32& bit)
{
    if (r.kind < Damage || r.kind > Critical)
        return false;
    const Named source = Resolve(connection, player, r.source);
    const Named target = Resolve(connection, player, r.target);
    const bool self = r.source == r.target;
    const char* used = nullptr;
    bool named = false;
    if (PSpellData spell = r.spellId ? g_SpellData.Find(r.spellId) : nullptr)
    {
        used = spell->Name;
        named = true;
    }
    else if (const ItemTemplate* item = r.itemId ? g_ItemRepository.FindById(r.itemId) : nullptr)
    {
        used = item->Name;
        named = true;
    }
    else if (r.attackType >= 0 && r.attackType < kAttackTypeCount)
        used = kAttackTypeNames[r.attackType];
    else
        return false;
    if (source.object && source.object != player && IPlayControl::Instance())
    {
        const CPoint3F at = source.object->GetWorldPosition();
        IPlayControl::Instance()->ShowAttackerMark(at.x, at.y);
    }
    const char* S = source.name.c_str();
    const char* T = target.name.c_str();
    RHXi32 kind = r.kind;
    if (kind == Damage && r.hp == 0 && r.es == 0)
        kind = Miss;
    switch (kind)
    {
    case Damage:
        if (dynamic_cast<const Player*>(target.object))
            MarkPlayerFrameRefresh();
        if (named && (r.hp > 0 || r.es > 0))
            line = Print("Hit by %s's <%s>, %s lost %d HP and %d ES.", S, used, T, r.hp, r.es), bit = kNamedBit;
        else if (named)
            line = Print("%s's <%s> recovered %s %d HP and %d ES.", S, used, T, -r.hp, -r.es), bit = kHealBit;
        else if (r.hp > 0 || r.es > 0)
            line = Print("Hit by %s's %s, %s lost %d HP and %d ES.", S, used, T, r.hp, r.es), bit = kPlainBit;
        else
            line = Print("%s's %s recovered %s %d HP and %d ES.", S, used, T, -r.hp, -r.es), bit = kPlainBit;
        break;
    case Fall: line = Print("%s lost %d HP from heavy falling.", S, r.hp), bit = kFallBit; break;
    case Miss:
        line = named ? Print("%s's <%s> did not hit %s.", S, used, T) : Print("%s's %s did not hit %s.", S, used, T);
        bit = named ? kNamedBit : kPlainBit;
        break;
    case Immune:
        line = named ? Print("%s is immune to <%s>'s %s.", T, S, used) : Print("%s is immune to %s's %s.", T, S, used);
        bit = named ? kNamedBit : kPlainBit;
        break;
    case Kill:
        line = !self && source.object && target.object ? Print("%s killed %s.", S, T) : Print("%s was killed.", T);
        bit = kKillBit;
        break;
    case Cast:
        line = target.object && !self ? Print("%s casted %s <%s>.", S, T, used) : Print("%s casted <%s>.", S, used);
        bit = kNamedBit;
        break;
    default:
        line = Print(named ? "%s's <%s> produced critical strike, which caused %s lost %d HP and %d ES."
                           : "%s's %s produced critical strike, which caused %s lost %d HP and %d ES.",
                     S, used, T, r.hp, r.es);
        bit = named ? kNamedBit : kPlainBit;
        break;
    }
    return true;
}

void CombatResult::Format(CNetConn* connection, const Player* player, const CombatResult& result)
{
    std::string line;
    RHXu32 bit = 0;
    if (BuildLine(connection, player, result, line, bit) && IPlayControl::Instance())
        IPlayControl::Instance()->AddBattleMessage(bit, line.c_str());
}
