// The player's movement step: the query convex's working list over the player's box, triggers
// told of the player, pass-through objects skipped, the rest kept for collision.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/PlayerMovement.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
// A world object of a given type that collides as its box.
class TypedBox : public CRenderableObject
{
  public:
    TypedBox(RHXu32 type, const CPoint3F& at)
    {
        m_typeMask = type;
        SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        SetPosition(at);
    }
    ~TypedBox() override
    {
        own.DeleteAll();
        if (m_container)
            m_container->RemoveObject(this);
    }
    void BuildConvex(const CBox3F& box, CConvex* convex) override
    {
        CBoxConvex::BuildForObject(this, &own, box, convex);
    }
    CConvex own;
};

class RecordingTriggers : public IMovementTriggers
{
  public:
    void PotentialEnterObject(CRenderableObject* trigger, CGameObject* player) override
    {
        calls.push_back({trigger, player});
    }
    std::vector<std::pair<CRenderableObject*, CGameObject*>> calls;
};

TEST(PlayerMovement, triggersAreToldOfThePlayerAndNeitherTheyNorPassObjectsCollide)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    {
        CObjectDB db;
        CGameObject player;
        player.SetObjectBox({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}});
        player.SetPosition({0, 0, 0});
        ASSERT_TRUE(db.AddObject(&player));
        TypedBox trigger(PlayerMovement::kTriggerObjectType, {0.5f, 0, 0});
        TypedBox pass(PlayerMovement::kPassObjectType, {0, 0.5f, 0});
        TypedBox wall(0x1, {-0.5f, 0, 0});
        TypedBox far(0x1, {20, 0, 0});
        for (TypedBox* box : {&trigger, &pass, &wall, &far})
            ASSERT_TRUE(db.AddObject(box));

        CBoxConvex query;
        query.SetObject(&player);
        RecordingTriggers triggers;
        PlayerMovement::SetTriggers(&triggers);
        std::vector<CConvex*> colliders;
        const CBox3F reach{{-2, -2, -1}, {2, 2, 3}};
        PlayerMovement::StepWorkingList(player, query, reach, PlayerMovement::kQueryMask, colliders);
        ASSERT_EQ(triggers.calls.size(), 1u);
        EXPECT_EQ(triggers.calls[0].first, &trigger);
        EXPECT_EQ(triggers.calls[0].second, &player);
        ASSERT_EQ(colliders.size(), 1u) << "the player's own box, the trigger and the pass object do not collide";
        EXPECT_EQ(colliders[0]->GetObject(), &wall);

        // Without registered triggers they still take no part.
        PlayerMovement::SetTriggers(nullptr);
        colliders.clear();
        PlayerMovement::StepWorkingList(player, query, reach, PlayerMovement::kQueryMask, colliders);
        EXPECT_EQ(colliders.size(), 1u);
        EXPECT_EQ(triggers.calls.size(), 1u);

        // A trigger whose entry deletes the other trigger: the deleted one is not told.
        auto first = std::make_unique<TypedBox>(PlayerMovement::kTriggerObjectType, CPoint3F{0, -0.5f, 0});
        auto second = std::make_unique<TypedBox>(PlayerMovement::kTriggerObjectType, CPoint3F{0, -0.6f, 0});
        ASSERT_TRUE(db.AddObject(first.get()));
        ASSERT_TRUE(db.AddObject(second.get()));
        struct DeletingTriggers : IMovementTriggers
        {
            void PotentialEnterObject(CRenderableObject* trigger, CGameObject*) override
            {
                told.push_back(trigger);
                if (trigger == a->get())
                    b->reset();
                else if (trigger == b->get())
                    a->reset();
            }
            std::unique_ptr<TypedBox>* a;
            std::unique_ptr<TypedBox>* b;
            std::vector<CRenderableObject*> told;
        } deleting;
        deleting.a = &first;
        deleting.b = &second;
        PlayerMovement::SetTriggers(&deleting);
        colliders.clear();
        PlayerMovement::StepWorkingList(player, query, reach, PlayerMovement::kQueryMask, colliders);
        PlayerMovement::SetTriggers(nullptr);
        EXPECT_EQ(deleting.told.size(), 2u) << "the old trigger and the first of the pair";
        EXPECT_TRUE(!first || !second) << "one of the pair deleted the other";
        EXPECT_EQ(colliders.size(), 1u);
        db.RemoveObject(&player);
    }
    Con::shutdown();
    CStringTable::Destroy();
}
// A trigger's entry may move another player, whose step runs inside this one; the steps share
// their trigger list, and the nested one grows it past its storage while the outer one still has
// triggers to tell.
TEST(PlayerMovement, aStepNestedInATriggerTellsItsOwnTriggersAndTheOuterStepGoesOn)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    {
        CObjectDB db;
        CGameObject outer, inner;
        for (CGameObject* player : {&outer, &inner})
            player->SetObjectBox({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}});
        outer.SetPosition({0, 0, 0});
        inner.SetPosition({50, 0, 0});
        ASSERT_TRUE(db.AddObject(&outer));
        ASSERT_TRUE(db.AddObject(&inner));
        std::vector<std::unique_ptr<TypedBox>> boxes;
        const auto trigger = [&](const CPoint3F& at) {
            boxes.push_back(std::make_unique<TypedBox>(PlayerMovement::kTriggerObjectType, at));
            EXPECT_TRUE(db.AddObject(boxes.back().get()));
            return boxes.back().get();
        };
        TypedBox* nearOuter[2] = {trigger({0.5f, 0, 0}), trigger({-0.5f, 0, 0})};
        constexpr int kInnerTriggers = 40;
        for (int i = 0; i < kInnerTriggers; ++i)
            trigger({50.0f + 0.02f * static_cast<RHXf32>(i), 0.5f, 0});

        CBoxConvex outerQuery, innerQuery;
        outerQuery.SetObject(&outer);
        innerQuery.SetObject(&inner);
        const CBox3F outerReach{{-2, -2, -1}, {2, 2, 3}};
        const CBox3F innerReach{{48, -2, -1}, {52, 2, 3}};
        struct NestingTriggers : IMovementTriggers
        {
            void PotentialEnterObject(CRenderableObject* trigger, CGameObject* player) override
            {
                calls.push_back({trigger, player});
                if (player == outer && !nested)
                {
                    nested = true;
                    std::vector<CConvex*> colliders;
                    PlayerMovement::StepWorkingList(*inner, *innerQuery, *innerReach, PlayerMovement::kQueryMask,
                                                    colliders);
                }
            }
            CGameObject* outer;
            CGameObject* inner;
            CConvex* innerQuery;
            const CBox3F* innerReach;
            bool nested = false;
            std::vector<std::pair<CRenderableObject*, CGameObject*>> calls;
        } triggers;
        triggers.outer = &outer;
        triggers.inner = &inner;
        triggers.innerQuery = &innerQuery;
        triggers.innerReach = &innerReach;
        PlayerMovement::SetTriggers(&triggers);
        std::vector<CConvex*> colliders;
        PlayerMovement::StepWorkingList(outer, outerQuery, outerReach, PlayerMovement::kQueryMask, colliders);
        PlayerMovement::SetTriggers(nullptr);

        ASSERT_EQ(triggers.calls.size(), 2u + kInnerTriggers);
        EXPECT_EQ(triggers.calls.front().second, &outer);
        EXPECT_EQ(triggers.calls.back().second, &outer) << "the outer step tells its second trigger after the nested one";
        std::vector<CRenderableObject*> toldOuter;
        for (const auto& [told, player] : triggers.calls)
            if (player == &outer)
                toldOuter.push_back(told);
        ASSERT_EQ(toldOuter.size(), 2u);
        EXPECT_NE(toldOuter[0], toldOuter[1]);
        for (CRenderableObject* told : toldOuter)
            EXPECT_TRUE(told == nearOuter[0] || told == nearOuter[1]);

        // A later step starts afresh: only its own triggers.
        triggers.calls.clear();
        PlayerMovement::SetTriggers(&triggers);
        PlayerMovement::StepWorkingList(outer, outerQuery, outerReach, PlayerMovement::kQueryMask, colliders);
        PlayerMovement::SetTriggers(nullptr);
        EXPECT_EQ(triggers.calls.size(), 2u);
        for (CGameObject* player : {&outer, &inner})
            db.RemoveObject(player);
    }
    Con::shutdown();
    CStringTable::Destroy();
}
} // namespace
