// Fuzz target: the cast part of a game object's ghost update (the first byte even) or the combat
// result list of a player's update (odd), read on a game connection whose control object is the
// caster, so that the cast's transitions, ticks and area gathering run on what is read.
#include <cstdint>
#include <vector>

#include "FuzzConsoleStart.h"
#include "GamePlay/Common/CombatResult.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/SpellCast.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    std::vector<RHXu8> bytes(data + 1, data + size);
    CGameConn connection;
    Player caster;
    connection.SetControlObject(&caster);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    if (data[0] % 2 == 0)
    {
        SpellCast cast;
        // Read as many cast parts as the bytes hold: each update moves from the state before it.
        for (int i = 0; i < 8 && cast.Unpack(&connection, &stream); ++i)
        {
            FuzzConsole::Require(cast.GetState() >= SpellCast::Idle && cast.GetState() <= SpellCast::Channelling);
            for (int tick = 0; tick < 4; ++tick)
                cast.Tick(SpellCast::kTickSeconds);
        }
        cast.Clear();
        FuzzConsole::Require(cast.GetPending().empty());
    }
    else
    {
        std::vector<CombatResult> results;
        CombatResultList::Read(&stream, results);
        FuzzConsole::Require(results.size() <= 15);
        for (const CombatResult& result : results)
        {
            std::string line;
            RHXu32 bit = 0;
            if (CombatResult::BuildLine(&connection, &caster, result, line, bit))
                FuzzConsole::Require(line.size() <= CombatResult::kMaxLine && bit != 0);
        }
    }
    connection.SetControlObject(nullptr);
    return 0;
}
