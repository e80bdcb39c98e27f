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
    static constexpr RHXi32 kThirdMonsterIndex = 8;

    void SetUp() override
    {
        Con::registerMathTypes();
        GameConnFixture::SetUp();
    }
    // The motion group placing an object at (x, y, 0), facing +y.
    static GameObjectUpdate::Motion At(RHXf32 x, RHXf32 y)
    {
        GameObjectUpdate::Motion motion;
        motion.transform = GameObjectUpdate::IdentityMatrix();
        motion.transform.SetColumn(3, {x, y, 0.0f});
        return motion;
    }
    static GameObjectUpdate Named(const char* name, RHXf32 x, RHXf32 y, bool monster)
    {
        GameObjectUpdate u;
        u.motion = At(x, y);
        u.identity = GameObjectUpdate::Identity{name, 3, 0, 0, "", 1.0f};
        if (monster)
            u.monster = GameObjectUpdate::Monster{};
        return u;
    }
    // Ghosts the player "Hero" at the origin facing +y, the monsters "Wolf" (0, 4), "Bear"
    // (0, 6) and "Boar" (0, -4) and the NPC "Rowan" (3, 3).
    void GhostAll()
    {
        PlayerUpdate hero;
        hero.object = Named("Hero", 0.0f, 0.0f, false);
        hero.object.identity->level = 12;
        struct Entry
        {
            RHXi32 index;
            RHXi32 classId;
            GameObjectUpdate update;
        };
        const Entry others[] = {
            {kMonsterIndex, CMonsterObject::sClassRecord.m_classId, Named("Wolf", 0.0f, 4.0f, true)},
            {kNpcIndex, CNpcObject::sClassRecord.m_classId, Named("Rowan", 3.0f, 3.0f, false)},
            {kSecondMonsterIndex, CMonsterObject::sClassRecord.m_classId, Named("Bear", 0.0f, 6.0f, true)},
            {kThirdMonsterIndex, CMonsterObject::sClassRecord.m_classId, Named("Boar", 0.0f, -4.0f, true)},
        };
        std::vector<GhostSectionWriter::Record> records(1);
        records[0].index = kPlayerIndex;
        records[0].newClassId = Player::sClassRecord.m_classId;
        records[0].update = [hero](CPacketStream& s) { hero.Write(s); };
        for (const Entry& entry : others)
        {
            GhostSectionWriter::Record record;
            record.index = entry.index;
            record.newClassId = entry.classId;
            const GameObjectUpdate update = entry.update;
            record.update = [update](CPacketStream& s) { update.Write(s); };
            records.push_back(record);
        }
        ServerSends(nullptr, records);
        ASSERT_STREQ(CNetConn::GetLastError(), "");
        ASSERT_NE(Hero(), nullptr);
        ASSERT_NE(Wolf(), nullptr);
        ASSERT_NE(Bear(), nullptr);
        ASSERT_NE(Boar(), nullptr);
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
    CMonsterObject* Boar() const { return dynamic_cast<CMonsterObject*>(client->ResolveGhost(kThirdMonsterIndex)); }
    CNpcObject* Rowan() const { return dynamic_cast<CNpcObject*>(client->ResolveGhost(kNpcIndex)); }
};
