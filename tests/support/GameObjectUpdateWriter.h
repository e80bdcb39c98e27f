// GameObjectUpdateWriter: writes game object ghost updates as a map server sends them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CPacketStream;

// Written from the layout the client's reader documents: the time-critical part (datablock flag
// and name), the six flagged groups (motion, identity, vitals, state, statuses, damage), the cast
// part (flag clear: no cast), then the monster part and the body part when given. Used by the
// game object tests, the fuzz seeds and the stand-in map server.
struct GameObjectUpdate
{
    struct Motion
    {
        CMatrixF transform{};
        CPoint3F velocity{0.0f, 0.0f, 0.0f};
    };
    struct Identity
    {
        std::string name;
        RHXu16 level = 0;
        RHXu32 legionId = 0;
        RHXu8 legionRank = 0;
        std::string faction;
        RHXf32 verticalScale = 1.0f;
    };
    struct Vitals
    {
        bool dead = false, deadState = false, alive = true, inBattle = false;
        // HP, SP, ESP: current, base maximum, bonus maximum each.
        RHXi32 values[9] = {};
    };
    struct State
    {
        RHXu32 word = 0;
        RHXi32 movement = 0;
    };
    struct Status
    {
        RHXu16 id = 0;
        RHXu32 remainingMs = 0;
    };
    struct Monster
    {
        RHXu8 state = 0;
        bool dead = false, lootOwner = false;
        RHXu8 camp = 0;
    };
    struct Body
    {
        bool flag = false;
        RHXu32 owner = 0;
    };

    std::optional<std::string> dataBlock;
    std::optional<Motion> motion;
    std::optional<Identity> identity;
    std::optional<Vitals> vitals;
    std::optional<State> state;
    std::optional<std::vector<Status>> statuses;
    std::optional<std::vector<RHXi32>> damage; // six values
    std::optional<Monster> monster;
    std::optional<Body> body;

    void Write(CPacketStream& stream) const;
    // The update in whole bytes.
    std::vector<RHXu8> Bytes() const;
};
