// PlayerUpdateWriter: writes the player's ghost update and control state as a map server sends
// them.
//
// Use (tests, fuzz seeds, the stand-in map server):
//   PlayerUpdate u;
//   u.object.dataBlock = "Player_01";           // the game object part (GameObjectUpdate)
//   u.object.identity = GameObjectUpdate::Identity{"Hero", 12, 0, 0, "", 1.0f};
//   u.look = PlayerUpdate::Look{};              // optional groups; absent ones are sent as a clear flag
//   u.options = PlayerUpdate::Options{};
//   u.Write(stream);  or  std::vector<RHXu8> bytes = u.Bytes();
//   WritePlayerControlState(stream, transform, velocity);   // the control state of a move packet
//
// Layout, after the game object part (see GameObjectUpdate), one flag bit before each group:
//   look:    player id (32), character number, sex, body type, hair, hair skin, face, face skin,
//            mech model, mech skin (8 bits each);
//   options: option word (32), PK flags (8), privilege byte (8), team role byte (8), team id (32),
//            current title (16), stance (3), action row (8), yaw (raw float);
//   then four step flags: combat result list, city-war state, equipment re-check, end of trade.
//   The combat result list follows its flag: a 4-bit count, then per entry kind (4), source and
//   target ghost indexes (14 each), attack type (4), HP and ES (a sign flag and 15 bits each),
//   spell id and item id (16 each). The city-war state follows its flag: phase (3), remaining
//   seconds (13), the 32-bit value when the phase is 0, a names flag and (when set) the city
//   name, then owner, two allies and three challengers as id (32) and name, then the withdraw
//   flag. The equipment re-check and the end of a trade carry nothing but their flag.
// The control state: the transform (WriteTransform) and the velocity (three raw floats).
#pragma once

#include <optional>
#include <vector>

#include "Common/Types.h"
#include "GameObjectUpdateWriter.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CPacketStream;

struct PlayerUpdate
{
    struct Look
    {
        RHXu32 playerId = 0;
        RHXu8 characterNumber = 0, sex = 0, bodyType = 0;
        RHXu8 hair = 0, hairSkin = 0, face = 0, faceSkin = 0, mechModel = 0, mechSkin = 0;
    };
    struct Options
    {
        RHXu32 optionWord = 0;
        RHXu8 pkFlags = 0, privilege = 0, teamRole = 0;
        RHXu32 teamId = 0;
        RHXu16 currentTitle = 0;
        RHXu8 stance = 0; // 3 bits
        RHXu8 actionRow = 0;
        RHXf32 yaw = 0.0f;
    };

    struct CombatEntry
    {
        RHXu32 kind = 0;
        RHXu32 source = 0x3fff, target = 0x3fff;
        RHXu32 attackType = 0;
        RHXi32 hp = 0, es = 0;
        RHXu16 spellId = 0, itemId = 0;
    };
    // The list alone: the count (the size, cut to 4 bits) and the entries.
    static void WriteCombatList(CPacketStream& stream, const std::vector<CombatEntry>& entries);

    GameObjectUpdate object;
    std::optional<Look> look;
    std::optional<Options> options;
    bool combatResults = false, cityWar = false, equipmentCheck = false, endTrade = false;
    std::vector<CombatEntry> combat; // written when combatResults is set
    struct CityWar
    {
        RHXu32 phase = 0;            // 3 bits
        RHXu32 remainingSeconds = 0; // 13 bits
        RHXu32 phaseZeroValue = 0;
        bool names = false;
        const char* cityName = "";
        RHXu32 legionIds[6] = {}; // owner, two allies, three challengers
        const char* legionNames[6] = {"", "", "", "", "", ""};
        bool withdraw = false;
    };
    CityWar war; // written when cityWar is set
    static void WriteCityWar(CPacketStream& stream, const CityWar& war);

    void Write(CPacketStream& stream) const;
    // The update in whole bytes.
    std::vector<RHXu8> Bytes() const;
};

void WritePlayerControlState(CPacketStream& stream, const CMatrixF& transform, const CPoint3F& velocity);
