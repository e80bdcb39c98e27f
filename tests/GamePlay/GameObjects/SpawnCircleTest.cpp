// Spawn circles: the ghost update with radii wrapping at 1024, the box, and
// "PickPlayerSpawnPosition" over "PlayerSpawnGroup".
#include "GamePlay/GameObjects/SpawnCircle.h"

#include <cstdio>

#include "GamePlay/GameObjects/Player.h"
#include "Math/RandomGen.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "WorldObjectTestSupport.h"
#include "WorldObjectUpdateWriter.h"

namespace
{
class SpawnCircleTest : public WorldObjectTest
{
  protected:
    CSpawnCircle* Circle(const CPoint3F& at, RHXi32 rx, RHXi32 ry, RHXi32 height)
    {
        auto* circle = new CSpawnCircle;
        circle->m_radiusX = rx;
        circle->m_radiusY = ry;
        circle->m_spawnHeight = height;
        circle->ApplyTransform(Translation(at));
        EXPECT_TRUE(circle->Register());
        // The root group deletes it with the root sets.
        GetRootGroup()->AddObject(circle);
        return circle;
    }
    CSetBase* Group()
    {
        Con::evaluate("new CSetBase(PlayerSpawnGroup);");
        return dynamic_cast<CSetBase*>(LookupObject("PlayerSpawnGroup"));
    }
    static std::string Pick(RHXi32 id)
    {
        return Con::evaluate(("return PickPlayerSpawnPosition(" + std::to_string(id) + ");").c_str());
    }
    static std::string Text(RHXf32 x, RHXf32 y, RHXf32 z)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f 1 0 0 0", x, y, z);
        return text;
    }
};

TEST_F(SpawnCircleTest, theGhostUpdateMatchesHandWorkedBitsAndRadiiWrapAt1024)
{
    const std::string bits = "1" + FloatBits(1) + FloatBits(2) + FloatBits(3) + FloatBits(0) + FloatBits(0) +
                             FloatBits(0) + "0" + "1" + Bits(6, 10) + Bits(5, 10) + Bits(20, 10);
    SpawnCircleUpdate update;
    update.circle = SpawnCircleUpdate::Circle{Translation({1, 2, 3}), true, 1030, 5, 20};
    EXPECT_EQ(update.Bytes(), PackBits(bits));

    CSpawnCircle server;
    server.m_radiusX = 1030;
    server.m_radiusY = 5;
    server.m_drawRadiusCircle = true;
    server.ApplyTransform(Translation({1, 2, 3}));
    EXPECT_EQ(Packed(server, CSpawnCircle::kCircleMask), PackBits(bits));
    EXPECT_EQ(Packed(server, 0), PackBits("0"));

    auto* ghost = new CSpawnCircle;
    Ghost(*ghost);
    Read(*ghost, update.Bytes());
    EXPECT_EQ(ghost->m_radiusX, 6);
    EXPECT_EQ(ghost->m_radiusY, 5);
    EXPECT_TRUE(ghost->m_drawRadiusCircle);
    EXPECT_EQ(ghost->GetWorldPosition().y, 2.0f);
    ASSERT_TRUE(ghost->Register());
    EXPECT_EQ(ghost->GetObjectBox().max.x, 3.0f);
    EXPECT_EQ(ghost->GetObjectBox().min.z, -10.0f);
    ghost->DeleteObject();
}

TEST_F(SpawnCircleTest, spawnPositionsComeFromTheGroupsCircles)
{
    CObjectBase* note = nullptr;
    Con::evaluate("new CSetBase(Note);");
    note = LookupObject("Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(Pick(note->GetId()), Text(0, 0, 500)) << "no group";
    EXPECT_EQ(Pick(999999), "") << "no such object";

    CSetBase* group = Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Pick(note->GetId()), Text(0, 0, 500)) << "an empty group";
    // A member that is no circle is skipped; a circle without spread gives its point raised.
    group->AddObject(note);
    group->AddObject(Circle({100, 200, 10}, 0, 0, 20));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Pick(note->GetId()), Text(100, 200, 30));

    // A wide circle with the generator seeded: the circle draw, then x, then y.
    CSetBase* wide = group;
    wide->RemoveObject(wide->At(1));
    CSpawnCircle* circle = Circle({-4, 6, 0}, 10, 3, 2);
    wide->AddObject(circle);
    SetRandomSeed(1234);
    const RHXi32 i = GetRandomIntRange(0, 0);
    const RHXi32 dx = GetRandomIntRange(-10, 10);
    const RHXi32 dy = GetRandomIntRange(-3, 3);
    ASSERT_EQ(i, 0);
    SetRandomSeed(1234);
    EXPECT_EQ(Pick(note->GetId()), Text(-4.0f + dx, 6.0f + dy, 2));

    // Over many draws the spread reaches the full radius on each side, never beyond.
    RHXf32 low = 0, high = 0;
    for (int n = 0; n < 400; ++n)
    {
        const CPoint3F at = PickSpawnPosition();
        ASSERT_LE(std::abs(at.x + 4.0f), 10.0f);
        ASSERT_LE(std::abs(at.y - 6.0f), 3.0f);
        low = std::min(low, at.x + 4.0f);
        high = std::max(high, at.x + 4.0f);
    }
    EXPECT_EQ(low, -10.0f);
    EXPECT_EQ(high, 10.0f);
}

TEST_F(SpawnCircleTest, aPlayerWithAStoredSpawnPositionUsesIt)
{
    CSetBase* group = Group();
    group->AddObject(Circle({1, 1, 1}, 0, 0, 0));
    auto* player = new Player;
    Ghost(*player);
    ASSERT_TRUE(player->Register());
    EXPECT_EQ(Pick(player->GetId()), Text(1, 1, 1)) << "no stored position";
    player->SpawnPosition = {7.5f, -3.0f, 12.25f};
    EXPECT_EQ(Pick(player->GetId()), Text(7.5f, -3.0f, 12.25f));
    player->DeleteObject();
}
} // namespace
