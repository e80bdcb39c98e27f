// The particle datablock (how one kind of particle moves, ages, spins and looks), the particle
// record the emitters allocate, the global particle wind and the particles' own random generator.
#pragma once

#include <cstddef>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "Script/Objects/DataBlockObject.h"

class CStream;
class CRandomGenLC;
class CParticleData;
class ParticleEmitter;

// One live particle. Made only by the particle pool, which clears every field.
struct Particle
{
    CPoint3F position;
    CPoint3F velocity;
    CPoint3F acceleration;
    // The direction the particle was ejected in.
    CPoint3F orientationAxis;
    RHXu32 totalLifetime; // ms
    CParticleData* dataBlock;
    Particle* next;     // the owner's live list
    RHXu32 age;         // ms
    Particle* nextFree; // the pool's free list
    ParticleEmitter* owner;
    CColorF colour;
    RHXf32 size;      // full width of the quad
    RHXf32 spinSpeed; // degrees per second
};

// The wind every particle update reads; the sky sets it with its wind velocity.
extern CPoint3F ParticleWindVelocity;
// The generator of every particle draw, seeded 1 at start-up.
CRandomGenLC& ParticleRandom();

// Not sent by the map server: declared by scripts or read from the particle repository.
class CParticleData : public CDataBlockObject
{
  public:
    static constexpr RHXu32 kMaxTextures = 50;
    static constexpr RHXu32 kKeys = 4;
    // One particle record of the repository file.
    static constexpr RHXu32 kRecordSize = 210;

    CParticleData();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CParticleData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CDataBlockObject::sClassRecord; }
    static void InitPersistFields();

    // The datablock add, then the checks with their warnings; some reject the datablock.
    bool OnAdd() override;
    // Loads the textures of the non-empty names; numFrames counts them.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    // Nothing travels.
    void Pack(CPacketStream&) override {}
    void Unpack(CPacketStream&) override {}

    // Reads one particle record; a record cut short keeps the values read before the cut. The
    // values the emitters rely on are then brought into range without a message (file data is
    // never rejected). True.
    bool ReadRecord(CStream& stream);
    // The corrections of OnAdd that keep the run-time arithmetic defined, applied silently.
    void ClampSilently();
    // The birth step of a particle whose position, velocity and axis the emitter has set.
    void InitializeParticle(Particle* particle, const CPoint3F& inheritedVelocity);

    const CTextureRef& GetTexture(RHXu32 index) const { return m_textures[index]; }

    RHXf32 dragCoefficient = 0.0f;
    RHXf32 windCoefficient = 1.0f;
    RHXf32 gravityCoefficient = 0.0f;
    RHXf32 inheritedVelFactor = 0.0f;
    RHXf32 constantAcceleration = 0.0f;
    RHXi32 lifetimeMS = 1000;
    RHXi32 lifetimeVarianceMS = 0;
    RHXf32 spinSpeed = 0.0f;
    RHXf32 spinRandomMin = 0.0f;
    RHXf32 spinRandomMax = 0.0f;
    bool useInvAlpha = false;
    bool animateTexture = false;
    RHXi32 framesPerSec = 1;
    // Entry 0 is also "textureName".
    const char* animTexName[kMaxTextures];
    CColorF colors[kKeys];
    RHXf32 sizes[kKeys];
    RHXf32 times[kKeys];
    bool allowLighting = false;
    RHXi32 numFrames = 1;
    char textBlock[32] = {};

  private:
    CTextureRef m_textures[kMaxTextures];
};
