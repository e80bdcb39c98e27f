// What the particle tests share: the object system for the length of a test, a repository file
// written byte by byte at the offsets of its layout, and a process list that ticks by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Effects/ParticlePool.h"
#include "Graphics/Effects/ParticleRepository.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace ParticleTesting
{
// Bytes of a file, little-endian like the machines the tests run on.
class Bytes
{
  public:
    Bytes& S32(RHXi32 v) { return Raw(&v, 4); }
    Bytes& F32(RHXf32 v) { return Raw(&v, 4); }
    Bytes& U8(RHXu8 v) { return Raw(&v, 1); }
    Bytes& Text(const char* text, std::size_t size)
    {
        std::vector<RHXu8> field(size, 0);
        std::memcpy(field.data(), text, std::min(size, std::strlen(text)));
        data.insert(data.end(), field.begin(), field.end());
        return *this;
    }
    Bytes& Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const RHXu8*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    Bytes& Append(const Bytes& other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    std::vector<RHXu8> data;
};

// One particle record (210 bytes).
struct ParticleRecord
{
    RHXf32 drag = 0.0f, wind = 0.0f, gravity = 0.0f, inherit = 0.0f, constant = 0.0f;
    RHXi32 lifetime = 1000, variance = 0;
    RHXf32 spin = 0.0f, spinMin = 0.0f, spinMax = 0.0f;
    RHXu8 invAlpha = 0, animate = 0;
    RHXi32 frames = 7, fps = 1;
    RHXf32 colours[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    RHXf32 sizes[4] = {1, 1, 1, 1};
    RHXf32 times[4] = {0, 1, 2, 2};
    std::string texture;
    Bytes Write() const
    {
        Bytes b;
        b.Text("block", 32).F32(drag).F32(wind).F32(gravity).F32(inherit).F32(constant).S32(lifetime).S32(variance);
        b.F32(spin).F32(spinMin).F32(spinMax).U8(invAlpha).U8(animate).S32(frames).S32(fps);
        for (RHXf32 f : colours)
            b.F32(f);
        for (RHXf32 f : sizes)
            b.F32(f);
        for (RHXf32 f : times)
            b.F32(f);
        b.Text(texture.c_str(), 32);
        return b;
    }
};

// One repository record: name, emitter record with its particles, node part, 256 unused bytes.
struct RepositoryRecord
{
    std::string name = "Smoke";
    RHXi32 period = 100, periodVariance = 0;
    RHXf32 velocity = 1.0f, velocityVariance = 0.0f, offset = 0.0f, thetaMin = 0.0f, thetaMax = 0.0f, phiRef = 0.0f,
           phiVariance = 0.0f;
    RHXi32 lifetime = 0, lifetimeVariance = 0;
    RHXu8 overrideAdvance = 0, orient = 0, orientOnVelocity = 1, emitterSizes = 0, emitterColours = 0;
    std::vector<ParticleRecord> particles{ParticleRecord{}};
    RHXi32 countOnFile = -1; // -1: the number of particles
    RHXf32 timeMultiple = 1.0f;
    Bytes Write() const
    {
        Bytes b;
        b.Text(name.c_str(), 32).S32(period).S32(periodVariance).F32(velocity).F32(velocityVariance).F32(offset);
        b.F32(thetaMin).F32(thetaMax).F32(phiRef).F32(phiVariance).S32(lifetime).S32(lifetimeVariance);
        b.U8(overrideAdvance).U8(orient).U8(orientOnVelocity).U8(emitterSizes).U8(emitterColours);
        b.Text("particle names", 32).S32(countOnFile < 0 ? RHXi32(particles.size()) : countOnFile);
        for (const ParticleRecord& p : particles)
            b.Append(p.Write());
        b.F32(timeMultiple);
        std::vector<RHXu8> unused(256, 0xAB);
        b.Raw(unused.data(), unused.size());
        return b;
    }
};

// The count written is the number of records unless one is given.
constexpr RHXi32 kRecordCount = std::numeric_limits<RHXi32>::min();
inline std::vector<RHXu8> File(const std::vector<RepositoryRecord>& records, RHXi32 count = kRecordCount)
{
    Bytes b;
    b.S32(count == kRecordCount ? RHXi32(records.size()) : count);
    for (const RepositoryRecord& r : records)
        b.Append(r.Write());
    return b.data;
}

// Reads the bytes into the repository (Load clears it first); the number of records read whole.
inline RHXu32 Append(std::vector<RHXu8> bytes)
{
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    return ParticleRepository::Read(stream);
}
inline RHXu32 Load(std::vector<RHXu8> bytes)
{
    ParticleRepository::Clear();
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    return ParticleRepository::Read(stream);
}

// Objects appended here tick when Tick runs; an object deleted by its tick leaves the ring.
class ManualProcessList : public CProcessListMembership
{
  public:
    void Append(CTimeCriticalObject* object) override { object->LinkBefore(&m_sentinel); }
    void MarkForReorder() override {}
    void Tick()
    {
        std::vector<CTimeCriticalObject*> members;
        for (CTimeCriticalObject* o = m_sentinel.ProcessNext(); o != &m_sentinel; o = o->ProcessNext())
            members.push_back(o);
        for (CTimeCriticalObject* o : members)
            o->ProcessTick(nullptr);
    }
    bool Holds(const CTimeCriticalObject* object) const
    {
        for (const CTimeCriticalObject* o = m_sentinel.ProcessNext(); o != &m_sentinel; o = o->ProcessNext())
            if (o == object)
                return true;
        return false;
    }
    ~ManualProcessList()
    {
        while (m_sentinel.ProcessNext() != &m_sentinel)
            m_sentinel.ProcessNext()->UnlinkFromProcessList();
    }

  private:
    CTimeCriticalObject m_sentinel;
};

// The string table, console and root sets, a process list for the client side and the pool.
class ParticleFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CTextureManager::init();
        SetTimeCriticalProcessLists(&m_list, nullptr);
        CreateParticlePool();
        ParticleWindVelocity = {0.0f, 0.0f, 0.0f};
    }
    void TearDown() override
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
        ParticleRepository::Clear();
        SetTimeCriticalProcessLists(nullptr, nullptr);
        DestroyParticlePool();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // A registered emitter of the first record of the repository (loaded from records).
    ParticleEmitter* Emitter(ParticleEmitterData* data)
    {
        auto* emitter = new ParticleEmitter;
        EXPECT_TRUE(emitter->OnNewDataBlock(data));
        if (!emitter->Register())
        {
            delete emitter;
            return nullptr;
        }
        m_owned.push_back(emitter->GetId());
        return emitter;
    }
    static bool Exists(RHXi32 id) { return ObjectRegistry::IdDictionary()->Find(id) != nullptr; }

    ManualProcessList m_list;
    std::vector<RHXi32> m_owned;
};
} // namespace ParticleTesting
