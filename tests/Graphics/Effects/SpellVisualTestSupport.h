// What the beam, missile and link-effect tests share: the sample content, the object system, a GL
// context for textures and shapes, and monsters standing on the sample figure.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace SpellVisualTesting
{
constexpr const char* kFigure = "Data/Character/Monster/Monster_01.dts";
// The figure's "Link03Point" stands this high above its origin; "Link02Point" (its fallback for
// missing nodes) at (0, 0.15, 1.2).
constexpr RHXf32 kLink03Height = 1.78f;

class SpellVisualFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        m_env = std::make_unique<ScopedResourceEnvironment>(std::string(ZEV_SOURCE_DIR) + "/content");
        RegisterBitmapLoaders(*gResourceManager);
        RegisterActorGeometryLoader(*gResourceManager);
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CTextureManager::init();
        m_data.SetShapeName(kFigure);
    }
    void TearDown() override
    {
        m_monsters.clear();
        ShutdownShapeInstances();
        ResetActorRepository();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
        m_env.reset();
    }
    // A monster of the sample figure standing at the point (not registered).
    CMonsterObject* Monster(const CPoint3F& at)
    {
        m_monsters.push_back(std::make_unique<CMonsterObject>());
        CMonsterObject* monster = m_monsters.back().get();
        Place(monster, at);
        EXPECT_TRUE(monster->OnNewDataBlock(&m_data));
        return monster;
    }
    static void Place(CRenderableObject* object, const CPoint3F& at)
    {
        CMatrixF place;
        place.Identity();
        place.SetColumn(3, at);
        object->ApplyTransform(place);
    }
    void DeleteMonster(CMonsterObject* monster)
    {
        for (auto it = m_monsters.begin(); it != m_monsters.end(); ++it)
            if (it->get() == monster)
            {
                m_monsters.erase(it);
                return;
            }
    }

    GLTestContext m_gl{64, 64};
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    CMonsterObjectData m_data;
    std::vector<std::unique_ptr<CMonsterObject>> m_monsters;
};

inline void ExpectNear(const CPoint3F& a, const CPoint3F& b, RHXf32 tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace SpellVisualTesting
