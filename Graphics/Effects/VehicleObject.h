// CVehicleObject: a game object whose motion is a rigid body stepped in 32 ms ticks against the
// scene, with sub-steps that back off on penetration, contact impulses and soft contact forces,
// impact and collision-damage reports to scripts, ground damage for a vehicle left tipped over,
// smoothing of server corrections on a ghost, and dust, damage and splash emitters.
#pragma once

#include "GamePlay/GameObjects/GameObject.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Effects/RigidBody.h"
#include "Graphics/Effects/VehicleData.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Math/Quaternion.h"
#include "Network/Move.h"
#include "Script/Objects/ObjectRef.h"

struct CCollisionContactList;

// Vehicles are in class-id group -1: no server ghosts one to this client, but the ghost update and
// the control state are complete. The ghost update, after the game object's part:
//   jetting (flag);
//   end flag: set when the receiving connection controls the vehicle and the mask lacks bit 0x1;
//     when set the update ends here;
//   steering yaw and pitch, each as (value + max) / (2 x max) in a 9-bit float;
//   the move (CMove::Pack);
//   frozen (flag);
//   a flag for bit 0x4000; when set the position (WritePackedPosition, scale 0.01), the
//     orientation (4 floats), the linear and the angular momentum (3 floats each), raw.
// A read past the end or a value that is not finite makes the update bad (SetLastNetError) and
// the vehicle keeps its state. The body's base class adds no force and collides with nothing:
// kinds of vehicle fill in UpdateForces and GetCollisionMask. Main thread only: the shared
// polygon list and the collision queue are unguarded.
class CVehicleObject : public CGameObject
{
  public:
    static constexpr RHXu32 kVehicleObjectType = 0x80000;
    static constexpr RHXu32 kPositionMask = 0x4000;
    // The receiver's own vehicle is sent only its state group when the mask lacks this bit.
    static constexpr RHXu32 kInitialUpdateMask = 0x1;
    static constexpr RHXi32 kSteeringBits = 9;
    static constexpr RHXf32 kPositionScale = 0.01f;
    static constexpr RHXi32 kIdleTicksAfterUpdate = 30;
    static constexpr RHXi32 kMaxWarpTicks = 3;
    static constexpr RHXf32 kTickSeconds = 1.0f / 32.0f;
    // Contacts nearer than this take part in a step; the contact list is gathered within the
    // second; a sub-step ending within the third and no farther than before is backed off.
    static constexpr RHXf32 kContactTolerance = 0.07f;
    static constexpr RHXf32 kContactListTolerance = 0.0875f;
    static constexpr RHXf32 kBackOffDistance = 0.01f;
    static constexpr RHXf32 kMinStep = 0.0001f;
    // A contact point moving into the obstacle faster than this is a collision.
    static constexpr RHXf32 kCollisionSpeed = 0.5f;
    static constexpr RHXf32 kSoftContactStiffness = 400.0f;
    // An up component below this is upside down.
    static constexpr RHXf32 kUpsideDown = -0.25f;
    // Passes over the contacts that each resolve something are cut here, so that a vehicle caught
    // between two obstacles that keep turning it back cannot hold the tick for ever.
    static constexpr RHXi32 kMaxCollisionPasses = 16;

    CVehicleObject();
    ~CVehicleObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CVehicleObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    // The game object's fields, then "disableMove".
    static void InitPersistFields();

    // Needs a VehicleData.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // Counts the vehicle (the first makes the shared polygon list), the game-object add, the body
    // placed at the transform with mass 1 and the render delta at rest; a ghost makes the
    // emitters its datablock names (one that does not register is reported and left out); the box
    // convex from the object box.
    bool OnAdd() override;
    void OnRemove() override;
    bool JoinsSceneOnAdd() const override { return true; }
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // For the vehicle and every object mounted on it.
    void EnableCollision() override;
    void DisableCollision() override;
    // The body follows the transform.
    void ApplyTransform(const CMatrixF& matrix) override;
    using CGameObject::GetVelocity;
    void GetVelocity(CPoint3F* out) const override { *out = m_body.linVelocity; }
    CPoint3F GetVelocity() const override { return m_body.linVelocity; }
    void ProcessTick(const CMove* move) override;
    void InterpolateTick(RHXf32 delta) override;
    // Dust under the vehicle and splashes on water.
    void AdvanceTime(RHXf32 seconds) override;
    using CGameObject::ReadControlState;
    using CGameObject::WriteControlState;
    // After the game object's part, raw: steering yaw and pitch, position, orientation, linear and
    // angular momentum, then the flags disableMove and frozen. A control state with a value that
    // is not finite is refused whole (SetLastNetError) and the state is kept.
    void WriteControlState(CGameConn* connection, CPacketStream* stream) override;
    void ReadControlState(CGameConn* connection, CPacketStream* stream) override;
    // The game object's mount, then the rider's convexes leave the vehicle's working list.
    bool MountRider(CGameObject* rider, RHXi32 node) override;

    // An impulse at the world point, scaled by the datablock's inverse mass, about the mass centre.
    virtual void ApplyImpulse(const CPoint3F& point, const CPoint3F& impulse);
    // Stores the move; the null move zeroes the steering, others add their yaw and pitch (each
    // kept within the datablock's "maxSteerinAngle"); jetting ends without trigger 3.
    virtual void SetMove(const CMove* move);
    // Adds the forces of one step to the body; none in this class.
    virtual void UpdateForces(RHXf32 dt);
    // Called after each warp step; nothing in this class.
    virtual void OnWarpStep() {}
    // The type mask the vehicle collides with; 0 in this class.
    virtual RHXu32 GetCollisionMask() const { return 0; }
    // Moves the body over dt seconds in sub-steps (see the source); false when all motion had to
    // stop.
    bool UpdatePosition(RHXf32 dt);
    // The working list for a box around the vehicle grown by one tick's travel.
    void UpdateWorkingCollisionSet(RHXu32 mask);

    void SetFrozen(bool frozen);
    bool IsFrozen() const { return m_frozen; }
    bool IsMoveDisabled() const { return m_disableMove; }
    bool IsJetting() const { return m_jetting; }
    VehicleData* GetVehicleData() const { return m_data; }
    RigidBody& GetBody() { return m_body; }
    const RigidBody& GetBody() const { return m_body; }
    RHXf32 GetSteeringYaw() const { return m_steering[0]; }
    RHXf32 GetSteeringPitch() const { return m_steering[1]; }
    RHXi32 GetStuckCount() const { return m_stuckCount; }
    RHXi32 GetWarpTicks() const { return m_warpTicks; }
    RHXi32 GetWarpCount() const { return m_warpCount; }
    const CPoint3F& GetWarpOffset() const { return m_warpOffset; }
    const CPoint3F& GetRenderPos() const { return m_renderPos; }
    CBoxConvex& GetConvex() { return m_convex; }
    ParticleEmitter* GetDustEmitter() const { return m_dustEmitter.Get(); }
    ParticleEmitter* GetDamageEmitter(RHXi32 i) const { return m_damageEmitters[i].Get(); }
    ParticleEmitter* GetSplashEmitter(RHXi32 i) const { return m_splashEmitters[i].Get(); }
    // How many vehicles are added; whether the shared polygon list exists.
    static RHXi32 GetVehicleCount();
    static bool HasSharedPolyList();

  protected:
    // Reads and checks the vehicle part; UnpackUpdate applies it after the game object's groups.
    bool UnpackKindPart(CPacketStream* stream) override;
    // Repeats passes over the contacts until one resolves nothing; true when any was resolved.
    bool ResolveCollisions(RigidBody& state, const CCollisionContactList& contacts);
    // Soft forces of the resting contacts over the step t.
    void ResolveContacts(RigidBody& state, const CCollisionContactList& contacts, RHXf32 t);
    // Collision damage to the objects the vehicle met this step.
    void NotifyCollisions(RHXf32 speed);
    // The render delta and the object transform at the body's state, with no change per tick.
    void SetRenderDeltaAtRest();

    RigidBody m_body;
    CMove m_move;
    VehicleData* m_data = nullptr;
    RHXf32 m_steering[2] = {0.0f, 0.0f};
    bool m_jetting = false;
    bool m_frozen = false;
    bool m_disableMove = false;
    RHXi32 m_stuckCount = 0;
    RHXi32 m_idleTicks = 0;
    // The render delta.
    CPoint3F m_renderPos{0.0f, 0.0f, 0.0f};
    CPoint3F m_posChange{0.0f, 0.0f, 0.0f};
    CQuaternionF m_startRot;
    CQuaternionF m_endRot;
    RHXf32 m_backDelta = 0.0f;
    // The warp.
    RHXi32 m_warpTicks = 0;
    RHXi32 m_warpCount = 0;
    CPoint3F m_warpOffset{0.0f, 0.0f, 0.0f};
    CQuaternionF m_warpStartRot;
    CQuaternionF m_warpEndRot;
    // The vehicle's own convex: its working list holds what it may meet.
    CBoxConvex m_convex;
    CObjectRef<ParticleEmitter> m_dustEmitter;
    CObjectRef<ParticleEmitter> m_damageEmitters[VehicleData::kDamageEmitters];
    CObjectRef<ParticleEmitter> m_splashEmitters[VehicleData::kSplashEmitters];

  private:
    // A vehicle part read and checked, waiting for the game object's groups to be applied.
    struct PendingUpdate
    {
        bool jetting = false;
        bool stateOnly = false;
        RHXf32 yaw = 0.0f, pitch = 0.0f;
        CMove move;
        bool frozen = false;
        bool hasState = false;
        CPoint3F position{0.0f, 0.0f, 0.0f};
        CQuaternionF rotation{0.0f, 0.0f, 0.0f, 1.0f};
        CPoint3F linear{0.0f, 0.0f, 0.0f};
        CPoint3F angular{0.0f, 0.0f, 0.0f};
    };
    PendingUpdate m_pending;
    bool m_hasPending = false;

    // Whether the object box has a volume to collide with.
    bool HasCollisionBox() const;
    void MakeEmitters();
};
