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

    // A target reference as the server writes it: the control form, an object's ghost index
    // (-1: the no-object form), the transform and the value.
    struct Ref
    {
        bool control = false;
        RHXi32 index = -1;
        CMatrixF transform = IdentityMatrix();
        RHXf32 value = -1.0f;
    };
    struct Cast
    {
        RHXu16 spellId = 0;
        Ref caster, target;
        RHXu32 castMs = 0, channelMs = 0;
        RHXi32 state = 0;
        bool launched = false;
    };
    static CMatrixF IdentityMatrix()
    {
        CMatrixF m{};
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
        return m;
    }
    // The cast part alone (its flag set).
    static void WriteCast(CPacketStream& stream, const Cast& cast);

    std::optional<std::string> dataBlock;
    std::optional<Motion> motion;
    std::optional<Identity> identity;
    std::optional<Vitals> vitals;
    std::optional<State> state;
    std::optional<std::vector<Status>> statuses;
    std::optional<std::vector<RHXi32>> damage; // six values
    std::optional<Cast> cast; // none: the flag clear
    std::optional<Monster> monster;
    std::optional<Body> body;

    void Write(CPacketStream& stream) const;
    // The update in whole bytes.
    std::vector<RHXu8> Bytes() const;
};
