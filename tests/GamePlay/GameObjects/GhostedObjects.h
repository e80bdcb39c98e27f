// A game connection paired with the stand-in server whose ghosts are a player, a monster and an
// NPC, for the tests of what names objects by ghost index (target references, casts, combat
// lines).
#pragma once

#include <cstring>
#include <vector>

#include "GameConnTestSupport.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameObjectUpdateWriter.h"
#include "PlayerUpdateWriter.h"
#include "Script/Console/MathConsoleTypes.h"

class GhostedObjectsTest : public GameConnTest::GameConnFixture
{
  protected:
    static constexpr RHXi32 kPlayerIndex = 4;
    static constexpr RHXi32 kMonsterIndex = 5;
    static constexpr RHXi32 kNpcIndex = 6;
    static constexpr RHXi32 kSecondMonsterIndex = 7;

    void SetUp() override
    {
        Con::registerMathTypes();
        GameConnFixture::SetUp();
    }
    // Ghosts the player "Hero", the monsters "Wolf" and "Bear" and the NPC "Rowan".
    void GhostAll()
    {
        PlayerUpdate hero;
        hero.object.identity = GameObjectUpdate::Identity{"Hero", 12, 0, 0, "", 1.0f};
        GameObjectUpdate wolf;
        wolf.identity = GameObjectUpdate::Identity{"Wolf", 3, 0, 0, "", 1.0f};
        wolf.monster = GameObjectUpdate::Monster{};
        GameObjectUpdate bear = wolf;
        bear.identity->name = "Bear";
        GameObjectUpdate rowan;
        rowan.identity = GameObjectUpdate::Identity{"Rowan", 3, 0, 0, "", 1.0f};
        std::vector<GhostSectionWriter::Record> records(4);
        records[0].index = kPlayerIndex;
        records[0].newClassId = Player::sClassRecord.m_classId;
        records[0].update = [hero](CPacketStream& s) { hero.Write(s); };
        records[1].index = kMonsterIndex;
        records[1].newClassId = CMonsterObject::sClassRecord.m_classId;
        records[1].update = [wolf](CPacketStream& s) { wolf.Write(s); };
        records[2].index = kNpcIndex;
        records[2].newClassId = CNpcObject::sClassRecord.m_classId;
        records[2].update = [rowan](CPacketStream& s) { rowan.Write(s); };
        records[3].index = kSecondMonsterIndex;
        records[3].newClassId = CMonsterObject::sClassRecord.m_classId;
        records[3].update = [bear](CPacketStream& s) { bear.Write(s); };
        ServerSends(nullptr, records);
        ASSERT_STREQ(CNetConn::GetLastError(), "");
        ASSERT_NE(Hero(), nullptr);
        ASSERT_NE(Wolf(), nullptr);
        ASSERT_NE(Rowan(), nullptr);
    }
    // Deletes the ghost of that index.
    void Delete(RHXi32 index)
    {
        GhostSectionWriter::Record gone;
        gone.index = index;
        gone.deleted = true;
        ServerSends(nullptr, {gone});
    }
    Player* Hero() const { return dynamic_cast<Player*>(client->ResolveGhost(kPlayerIndex)); }
    CMonsterObject* Wolf() const { return dynamic_cast<CMonsterObject*>(client->ResolveGhost(kMonsterIndex)); }
    CMonsterObject* Bear() const { return dynamic_cast<CMonsterObject*>(client->ResolveGhost(kSecondMonsterIndex)); }
    CNpcObject* Rowan() const { return dynamic_cast<CNpcObject*>(client->ResolveGhost(kNpcIndex)); }
};
