// Spell missiles: the client-side visual of a spell flying from its caster to its target (a
// particle effect or an animated shape, with an optional trail) that attaches the spell's addon
// on arrival, and the one global list of them.
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "GamePlay/GameObjects/SpellEndpoint.h"
#include "Graphics/Effects/MotionTrail.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Script/Objects/ObjectRef.h"

class CActorHandler;
class CActorThread;
class CActorGeometry;

// Never ghosted and never registered: it joins the client container and scene graph itself.
// Main thread only.
class Missile : public CRenderableObject
{
  public:
    enum State : RHXi32
    {
        StateLaunching = 1,
        StateFlying = 2,
        StateArriving = 3,
        StateDone = 4,
    };
    static constexpr RHXf32 kArrivalRadius = 0.8f;
    // An addon duration of 0 attaches the addon for this long.
    static constexpr RHXf32 kDefaultAddonSeconds = 1.5f;
    // The ribbon trail's values (its lifetime first) and colour.
    static constexpr RHXf32 kRibbonLifetime = 0.3f;
    static constexpr RHXf32 kRibbonSpare = 0.005f;

    Missile();
    ~Missile() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<Missile> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    // Makes the body (a particle effect of the repository, else a shape), the trail emitter and
    // the trail nodes, and joins the client container and scene. False, nothing left behind: no
    // data, an unknown effect whose shape does not load, an emitter that does not register, or a
    // source without an object.
    bool Launch(const MissileDataPtr& data, const SpellEndpoint& source, const SpellEndpoint& target);
    // One step of the state machine over the elapsed milliseconds.
    void Advance(RHXu32 elapsedMs);
    // Leaves the client container and scene graph.
    void RemoveFromScene();

    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // Where the missile flies to: the target object's "Link09Point" (a player) or "Link02Point",
    // else the target transform's translation.
    CPoint3F GetTargetPoint() const;

    State GetState() const { return m_state; }
    RHXf32 GetSpeed() const { return m_speed; }
    CActorHandler* GetShapeInstance() const { return m_shape.get(); }
    ParticleEmitter* GetHeadEmitter() const { return m_headEmitter.Get(); }
    ParticleEmitter* GetTrailEmitter() const { return m_trailEmitter.Get(); }
    const CMotionTrail& GetRibbon() const { return m_ribbon; }
    // The current sequence's name ("" for none).
    const char* GetSequenceName() const;
    CActorThread* GetThread() const { return m_thread; }
    RHXi32 GetTrailStartNode() const { return m_trailStartNode; }
    RHXi32 GetTrailEndNode() const { return m_trailEndNode; }
    RHXi32 GetParticlePointNode() const { return m_particlePointNode; }

  private:
    // The first of the names the shape has (-1 for none); its index goes to out.
    RHXi32 FindSequence(std::initializer_list<const char*> names) const;
    void FindTrailNodes();
    void SwitchSequence(RHXi32 sequence);
    bool SequenceIs(const char* name) const;
    // A registered emitter of the repository entry's emitter datablock, or null.
    static ParticleEmitter* MakeEmitter(const char* name, bool& found);
    void EmitAt(ParticleEmitter* emitter, const CMatrixF& transform, RHXu32 ms);
    CMatrixF NodeWorldTransform(RHXi32 node) const;
    void Arrive(const CPoint3F& position);
    void AdvanceFlying(RHXu32 ms, RHXf32 dt);
    void AdvanceArriving(RHXf32 dt);

    MissileDataPtr m_data;
    SpellEndpoint m_source;
    SpellEndpoint m_target;
    std::shared_ptr<CActorHandler> m_shape;
    const CActorGeometry* m_geometry = nullptr;
    CObjectRef<ParticleEmitter> m_headEmitter;
    CObjectRef<ParticleEmitter> m_trailEmitter;
    CActorThread* m_thread = nullptr;
    RHXi32 m_sequence = -1;
    CMotionTrail m_ribbon;
    RHXi32 m_trailStartNode = -1;
    RHXi32 m_trailEndNode = -1;
    RHXi32 m_particlePointNode = -1;
    RHXf32 m_speed = 0.0f;
    RHXf32 m_arrivalRadius = kArrivalRadius;
    State m_state = StateLaunching;
    bool m_inScene = false;
    CSceneTraversalState* m_lastState = nullptr;
    RHXu32 m_lastKey = 0;
};

// The one global list of missiles, in creation order. Main thread only.
class MissileList
{
  public:
    // Makes and launches a missile; true when it was launched (and is kept).
    static bool Create(const MissileDataPtr& data, const SpellEndpoint& source, const SpellEndpoint& target);
    // Advances every missile; those done afterwards leave at once.
    static void Advance(RHXu32 elapsedMs);
    // Takes every missile out of the client container and scene graph and empties the list.
    static void Clear();
    static std::size_t Count();
    static Missile* Get(std::size_t index);

  private:
    static std::vector<std::shared_ptr<Missile>>& Missiles();
};
