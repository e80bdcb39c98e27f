// The one store of particle records shared by every emitter: blocks of 512 records that stay for
// the rest of the run, handed out cleared from a free list and taken back in constant time.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Graphics/Effects/ParticleData.h"

// Main thread only.
class ParticlePool
{
  public:
    static constexpr RHXu32 kBlockSize = 512;

    ParticlePool() = default;
    ~ParticlePool();
    ParticlePool(const ParticlePool&) = delete;
    ParticlePool& operator=(const ParticlePool&) = delete;

    // A record with every field cleared and its owner set; a new block when none is free.
    Particle* Allocate(ParticleEmitter* owner);
    // Back to the front of the free list.
    void Release(Particle* particle);
    // ParticleEmitter::UpdateParticle on each particle of the list, by ms.
    static void UpdateList(Particle* list, RHXu32 ms);

    RHXu32 BlockCount() const { return static_cast<RHXu32>(m_blocks.size()); }

  private:
    std::vector<Particle*> m_blocks;
    Particle* m_free = nullptr;
};

// The pool that CreateParticlePool made (null before it and after DestroyParticlePool).
ParticlePool* GetParticlePool();
// Creates the pool when there is none; frees it with all its blocks.
void CreateParticlePool();
void DestroyParticlePool();
