// Fuzz target: the particle repository file (first byte even) or the client object list's emitter
// node placements (first byte odd). Whole records are kept and a cut one is dropped; the values
// the emitters divide or loop by stay in range; a kept record emits a bounded number of particles.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "FuzzConsoleStart.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Effects/ParticleEmitterNode.h"
#include "Graphics/Effects/ParticlePool.h"
#include "Graphics/Effects/ParticleRepository.h"

namespace
{
using FuzzConsole::Require;
// The smallest repository record: name, emitter record without particles, node part, 256 bytes.
constexpr std::size_t kSmallestRecord = 32 + 85 + 4 + 256;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    if (data[0] & 1)
    {
        std::vector<ParticleEmitterNodePlacement> list;
        ReadEmitterNodePlacements(&stream, list);
        Require(list.size() * (64 + 12 + 1) + 4 <= bytes.size() || list.empty());
        return 0;
    }
    ParticleRepository::Clear();
    const RHXu32 read = ParticleRepository::Read(stream);
    Require(read * kSmallestRecord + 4 <= bytes.size() || read == 0);
    Require(ParticleRepository::Count() <= read);
    CreateParticlePool();
    // The first record's emitter runs a second of emission and motion without looping for ever.
    std::vector<const char*> names;
    if (bytes.size() >= 4 + 32)
    {
        char name[32] = {};
        std::memcpy(name, bytes.data() + 4, 31);
        if (ParticleRepository::Find(name))
            names.push_back(ParticleRepository::Find(name)->name);
    }
    for (const char* name : names)
    {
        ParticleRepositoryRecord* record = ParticleRepository::Find(name);
        Require(record && record->emitterData.ejectionPeriodMS >= 1);
        Require(record->nodeData.timeMultiple >= 0.01f && record->nodeData.timeMultiple <= 100.0f);
        for (const CParticleData* p : record->emitterData.GetParticles())
            Require(p->lifetimeMS >= 1 && p->lifetimeVarianceMS < p->lifetimeMS);
        ParticleEmitter emitter;
        if (!emitter.OnNewDataBlock(&record->emitterData))
            continue;
        emitter.EmitParticles({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1000);
        Require(emitter.GetParticleCount() <= 1000);
        emitter.AdvanceTime(0.5f);
    }
    ParticleRepository::Clear();
    return 0;
}
