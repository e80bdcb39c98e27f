// The particle pool: blocks of records chained into a free list.
#include "Graphics/Effects/ParticlePool.h"

#include <cstring>

#include "Graphics/Effects/ParticleEmitter.h"

namespace
{
ParticlePool* sPool = nullptr;
} // namespace

ParticlePool::~ParticlePool()
{
    for (Particle* block : m_blocks)
        delete[] block;
}

Particle* ParticlePool::Allocate(ParticleEmitter* owner)
{
    if (!m_free)
    {
        Particle* block = new Particle[kBlockSize];
        m_blocks.push_back(block);
        for (RHXu32 i = 0; i + 1 < kBlockSize; ++i)
            block[i].nextFree = &block[i + 1];
        block[kBlockSize - 1].nextFree = nullptr;
        m_free = block;
    }
    Particle* particle = m_free;
    m_free = particle->nextFree;
    std::memset(static_cast<void*>(particle), 0, sizeof *particle);
    particle->owner = owner;
    return particle;
}

void ParticlePool::Release(Particle* particle)
{
    if (!particle)
        return;
    particle->nextFree = m_free;
    m_free = particle;
}

void ParticlePool::UpdateList(Particle* list, RHXu32 ms)
{
    for (Particle* p = list; p; p = p->next)
        if (p->owner)
            p->owner->UpdateParticle(p, ms);
}

ParticlePool* GetParticlePool()
{
    return sPool;
}

void CreateParticlePool()
{
    if (!sPool)
        sPool = new ParticlePool;
}

void DestroyParticlePool()
{
    delete sPool;
    sPool = nullptr;
}
