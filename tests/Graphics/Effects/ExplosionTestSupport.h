// What the explosion and debris tests share: the particle fixture with a resource manager over a
// folder of the test's own (for shapes), datablocks registered with datablock ids, a stand-in for
// the game connection, a flat floor and counts of the live effect objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoxRayObject.h"
#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/ScratchBlock.h"
#include "ConsoleCapture.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Effects/CameraFXManager.h"
#include "Graphics/Effects/Debris.h"
#include "Graphics/Effects/EffectConnection.h"
#include "Graphics/Effects/Explosion.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/RandomGen.h"
#include "ParticleTestSupport.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/GroupBase.h"
#include "ShapeDescription.h"
#include "TempDir.h"

namespace EffectTesting
{
using namespace ParticleTesting;

// The connection the effects join and measure the shake from.
class FakeConnection : public IEffectConnection
{
  public:
    CGroupBase* GetObjectGroup() override { return group; }
    bool GetControlObjectPosition(CPoint3F& out) override
    {
        out = player;
        return hasPlayer;
    }
    CGroupBase* group = nullptr;
    CPoint3F player{0.0f, 0.0f, 0.0f};
    bool hasPlayer = false;
};

class EffectFixture : public ParticleFixture
{
  protected:
    void SetUp() override
    {
        m_cwd = std::make_unique<ScopedWorkingDir>(m_dir.Path());
        ClearFilePathCache();
        ParticleFixture::SetUp();
        ScratchCreate(64 * 1024);
        CreateResourceManager();
        RegisterActorGeometryLoader(*gResourceManager);
        SetEffectConnection(&m_connection);
        CCameraFXManager::Instance().Clear();
        ExplosionRandom().SetSeed(static_cast<RHXi32>(0xdeadbeefu));
        SetRandomSeed(1);
    }
    void TearDown() override
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
        m_owned.clear();
        for (CObjectBase* object : Live(TypeMasks::ExplosionObject | TypeMasks::DebrisObject))
            object->DeleteObject();
        for (auto& floor : m_floors)
            gClientObjectDB.RemoveObject(floor.get());
        m_floors.clear();
        DataBlocks::DeleteDataBlocks();
        CCameraFXManager::Instance().Clear();
        SetEffectConnection(nullptr);
        DestroyResourceManager();
        ScratchDestroy();
        ParticleFixture::TearDown();
        m_cwd.reset();
    }
    // Registers a datablock with the next datablock id (it joins DataBlockGroup).
    template <typename T> T* Register(T* data, const char* name)
    {
        EXPECT_TRUE(data->RegisterWithNameAndId(name, DataBlocks::TakeNextId())) << name;
        return data;
    }
    // A repository emitter whose particles live long (so a burst stays countable).
    ParticleEmitterData* EmitterData(const std::string& name, RHXi32 lifetime = 5000)
    {
        RepositoryRecord r;
        r.name = name;
        r.particles[0].lifetime = lifetime;
        Append(File({r}));
        ParticleRepositoryRecord* record = ParticleRepository::Find(name.c_str());
        return record ? &record->emitterData : nullptr;
    }
    // Compiles the description into a shape file under "fx/"; false on a compile error.
    bool WriteShape(const std::string& file, const std::string& description)
    {
        CActorGeometry shape;
        std::string error;
        if (!CShapeDescription::Compile(description, shape, error))
        {
            ADD_FAILURE() << error;
            return false;
        }
        std::vector<unsigned char> buffer(1 << 16);
        CMemoryStream stream(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
        if (!shape.Write(stream))
            return false;
        m_dir.WriteFile(file, std::string(buffer.begin(), buffer.begin() + stream.GetPosition()));
        // The manager finds files of its mod folders written before the last scan.
        const char* folders[] = {"fx"};
        gResourceManager->SetModPaths(1, folders);
        return true;
    }
    // The explosions (or debris pieces) in the client database.
    static std::vector<CObjectBase*> Live(RHXu32 mask)
    {
        std::vector<CObjectBase*> found;
        gClientObjectDB.ForEachObject(
            mask, [](CRenderableObject* object, void* data) { static_cast<std::vector<CObjectBase*>*>(data)->push_back(object); },
            &found);
        return found;
    }
    static std::size_t CountExplosions() { return Live(TypeMasks::ExplosionObject).size(); }
    static std::size_t CountDebris() { return Live(TypeMasks::DebrisObject).size(); }
    void AddFloor(RHXf32 z = 0.0f, RHXu32 mask = TypeMasks::TerrainObject)
    {
        m_floors.push_back(std::make_unique<TestFloor>(50.0f, z, mask));
        gClientObjectDB.AddObject(m_floors.back().get());
    }
    static CMatrixF At(const CPoint3F& p)
    {
        CMatrixF m;
        m.Identity();
        m.SetColumn(3, p);
        return m;
    }
    // An explosion made as outside code makes one (generation 0).
    Explosion* Blast(ExplosionData* data, const CPoint3F& at = {0.0f, 0.0f, 0.0f})
    {
        return Explosion::Spawn(data, At(at), at, {0.0f, 0.0f, 1.0f}, 1.0f, ExplosionLineage{}, nullptr);
    }

    TempDir m_dir;
    std::unique_ptr<ScopedWorkingDir> m_cwd;
    FakeConnection m_connection;
    std::vector<std::unique_ptr<TestFloor>> m_floors;
};
} // namespace EffectTesting
