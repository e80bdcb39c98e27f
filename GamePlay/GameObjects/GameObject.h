// CGameObject: the base of the world's creatures (players, monsters, NPCs, bodies): vitals,
// identity, statuses, reach, collision queue and the game object ghost update.
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/SpellCast.h"
#include "GamePlay/GameObjects/StatusList.h"
#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Matrix.h"
#include "Network/ControlObject.h"
#include "Script/Objects/ObjectRef.h"

class CActorHandler;
class CGameObjectData;

// Main thread only. A game object is a time-critical object (type bit 0x1000) and the control
// object a game connection can steer. Ghosts receive their state through UnpackUpdate; the client
// writes no updates.
//
// The ghost update, after the time-critical object's part (the datablock flag and name), is a
// sequence of groups, each behind one flag bit, in this order:
//   motion:   the transform (WriteTransform), the velocity as three raw floats;
//   identity: the name (string, at most 32 characters), level (16 bits), legion id (32 bits),
//             legion rank (3 bits), faction name (string, at most 32 characters), vertical scale
//             (raw float);
//   vitals:   life state, dead state, alive flag, in-battle flag (one bit each); then for HP, SP
//             and ESP in turn the current value, the base maximum and the bonus maximum (signed
//             32 bits each);
//   state:    state word (32 bits), movement value (signed 32 bits);
//   statuses: count (6 bits), then per entry the status id (16 bits) and the remaining
//             milliseconds (32 bits);
//   damage:   six signed 32-bit bounds (min/max physical, magic, other).
// The cast part follows (SpellCast::Unpack), then the parts of the subclasses. A non-finite
// float, an over-long text or a stream read past its end makes the whole update bad
// (SetLastNetError "Invalid game object update.") and the object keeps its previous state.
class CGameObject : public CTimeCriticalObject, public CControlObject
{
  public:
    static constexpr RHXu32 kGameObjectType = 0x1000;
    // The net mask bit set while a connection controls the object.
    static constexpr RHXu32 kControlledMask = 64;
    // Marked when the object leaves its mount, so that its transform is sent again.
    static constexpr RHXu32 kMountMask = 0x4000;
    static constexpr RHXi32 kNameLength = 32;
    static constexpr RHXi32 kStatusCountBits = 6;
    static constexpr RHXi32 kLegionRankBits = 3;
    static constexpr RHXi32 kDamageRangeCount = 6;
    // A vital of this value is "unknown" and passes through the getters unchanged.
    static constexpr RHXi32 kVitalPassThrough = 0x7fffffff;
    // State word bit 20: the object may not move.
    static constexpr RHXu32 kImmobileStateBit = 1u << 20;
    static constexpr RHXf32 kMinimumReach = 5.0f;
    static constexpr RHXf32 kTurnTolerance = 0.3f;
    // The camera: obstacles it is kept in front of (static, terrain, interior, force-field,
    // shape-base and static-shape objects), the gap it keeps to them, and the ease back per camera
    // computation once they are out of the way.
    static constexpr RHXu32 kCameraObstacleMask = 0x400110d;
    static constexpr RHXf32 kCameraObstacleGap = 0.1f;
    static constexpr RHXf32 kCameraEaseStep = 0.2f;
    // A collision entry stays queued for this much game time.
    static constexpr RHXu32 kCollisionQueueMs = 250;
    static constexpr RHXu32 kTickMs = 32;

    CGameObject();
    ~CGameObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CGameObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    // The time-critical object's fields again (subclasses run it again too).
    static void InitPersistFields();

    // The time-critical add: ghosts join the client list. The object joins its side's database and
    // scene graph only when its kind asks (JoinsSceneOnAdd): a ghost has its first update, and so its
    // transform, by then.
    bool OnAdd() override;
    // Leaves the database and scene graph, then the time-critical removal.
    void OnRemove() override;
    // The kinds drawn in the world (monsters, NPCs, players, bodies) answer true.
    virtual bool JoinsSceneOnAdd() const { return false; }
    // Accepts only game object datablocks.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // One tick: the move (TickMove), the cast tick, the collision queue's ageing.
    void ProcessTick(const CMove* move) override;
    void InterpolateTick(RHXf32 delta) override;
    void AdvanceTime(RHXf32 seconds) override;
    // The client writes nothing.
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // ---- the control-object interface ----
    using CTimeCriticalObject::ReadControlState;
    using CTimeCriticalObject::WriteControlState;
    // The base has no control state: nothing is read or written.
    void ReadControlState(CGameConn* connection, CPacketStream* stream) override;
    void WriteControlState(CGameConn* connection, CPacketStream* stream) override;
    void SetControllingConnection(CGameConn* connection) override;
    CGameConn* GetControllingConnection() const override { return m_controllingConnection; }
    // The eye in first-person view; otherwise the third-person camera: yaw turns about the up
    // axis, pitch - pi is the camera's height angle above the eye (pi is level, more looks down),
    // zoom the distance behind the eye. An obstacle between the eye and the camera pulls the camera
    // in front of it (the play control's target distance follows, its restore distance keeps the
    // chosen one); once the way is clear the target eases back 0.2 per computation. The distance
    // from the eye goes to the camera-near flag. The camera flag has no rule here. False, out
    // unchanged, for values that are not finite.
    bool GetCameraTransform(RHXu8 cameraFlag, RHXf32 pitch, RHXf32 yaw, RHXf32 zoom, CMatrixF& out) override;
    // The render transform moved up to the top centre of the object box (the head).
    virtual void GetEyeTransform(CMatrixF* out) const;
    // A ghost that is its connection's control object while the connection is in first person.
    bool IsFirstPerson() const;
    RHXf32 GetCameraFov() override { return m_cameraFov; }
    // Within the datablock's range only (others are ignored).
    void SetCameraFov(RHXf32 fov) override;
    bool IsValidCameraFov(RHXf32 fov) override;
    RHXf32 GetDefaultCameraFov() const;
    using CTimeCriticalObject::GetVelocity;
    void GetVelocity(CPoint3F* out) const override { *out = m_velocity; }
    CPoint3F GetVelocity() const override { return m_velocity; }
    // The base is never mounted: null, and MountOn does nothing (the player overrides both).
    CControlObject* GetMountedObject() override { return nullptr; }
    void MountOn(CControlObject*) override {}
    // State bit 20 or a movement value of 0.
    bool IsImmobile() const override;
    RHXi32 GetLifeState() const override { return m_lifeState; }
    bool IsInSpecialAction() const override { return false; }
    bool IsAutoForward() const override { return false; }
    CPoint3F GetPosition() const override { return GetWorldPosition(); }
    const char* GetPlayerName() const override { return ""; }

    // ---- vitals: current below 0 counts as 0; max = base + bonus, below 0 counts as 0 ----
    RHXi32 GetCurHP() const { return ClampVital(m_hp); }
    RHXi32 GetMaxHP() const { return MaxVital(m_baseMaxHP, m_bonusMaxHP); }
    RHXi32 GetCurSP() const { return ClampVital(m_sp); }
    RHXi32 GetMaxSP() const { return MaxVital(m_baseMaxSP, m_bonusMaxSP); }
    RHXi32 GetCurESP() const { return ClampVital(m_esp); }
    RHXi32 GetMaxESP() const { return MaxVital(m_baseMaxESP, m_bonusMaxESP); }
    static RHXi32 ClampVital(RHXi32 value);
    static RHXi32 MaxVital(RHXi32 base, RHXi32 bonus);

    // Whether other is within interaction range: the centre distance less half the box widths of
    // both and the extra distance, against the reach (at least 5). An object reaches itself.
    bool IsWithinRange(const CRenderableObject* other, RHXf32 extraDistance) const;
    // Whether something of the sight mask lies between the two objects on a ray between their
    // positions raised by kSightHeight, through the object's database (the client's while it is
    // in none).
    bool IsSightBlocked(const CGameObject* other) const;
    static constexpr RHXf32 kSightHeight = 2.0f;
    static constexpr RHXu32 kSightMask = 10;
    // The turn within which the object counts as facing a point (kTurnTolerance, never changed).
    RHXf32 GetTurnTolerance() const { return m_turnTolerance; }
    RHXf32 GetReach() const { return m_reach < kMinimumReach ? kMinimumReach : m_reach; }

    // The six bounds the last update carried. The attribute is not used yet.
    RHXi32 GetMinDamage(RHXi32 attribute) const;
    RHXi32 GetMaxDamage(RHXi32 attribute) const;
    const RHXi32* GetDamageRanges() const { return m_damageRanges; }

    // Adds the object's box convex (CGameObjectConvex) for a collision query.
    void BuildConvex(const CBox3F& box, CConvex* convex) override;
    RHXf32 GetMass() const override;
    RHXf32 GetInverseMass() const;

    // One entry per object id; an entry leaves after kCollisionQueueMs of game time (ticks).
    void QueueCollision(RHXu32 objectId);
    bool IsCollisionQueued(RHXu32 objectId) const;
    RHXu32 GetCollisionQueueSize() const { return static_cast<RHXu32>(m_collisions.size()); }
    // Empties the queue; the object ids it held, in queuing order.
    std::vector<RHXu32> TakeCollisionQueue();

    // ---- addons ----
    // One attached addon: its shared record, the mount point, the value and flags its caller
    // passed, and the time left (0: until detached).
    struct AttachedAddon
    {
        boost::shared_ptr<const GameObjectAddonData> data;
        RHXi32 mountPoint = 0;
        RHXf32 value = 0.0f;
        RHXf32 secondsLeft = 0.0f;
        bool firstFlag = false;
        bool secondFlag = false;
        RHXu32 GetId() const { return data ? data->id : 0; }
    };
    // Attaches the addon of that id from the addon repository; one per id (attaching it again
    // replaces the earlier one). A duration above 0 makes it leave after that many seconds of
    // ticks. False, nothing attached: an id the repository does not hold, a negative or
    // non-finite duration or value.
    bool AttachAddon(RHXu32 id, RHXi32 mountPoint, RHXf32 value, RHXf32 seconds, bool firstFlag,
                     bool secondFlag);
    // Removes the attached addon of that id; nothing when there is none.
    void DetachAddon(RHXu32 id);
    const AttachedAddon* FindAddon(RHXu32 id) const;
    const std::vector<AttachedAddon>& GetAddons() const { return m_addons; }

    // ---- mounting ----
    // Attaches rider to mount node (0 or more) of this object; a rider mounted elsewhere leaves
    // that mount first. Refused (false, nothing changes): no rider, the object itself, a negative
    // node, or a rider that this object already rides (directly or further down its chain).
    virtual bool MountRider(CGameObject* rider, RHXi32 node);
    // Leaves the mount (OnUnmount follows); nothing when not mounted.
    void Unmount();
    // After leaving a mount: marks kMountMask.
    virtual void OnUnmount();
    CGameObject* GetMountObject() const { return m_mountObject.Get(); }
    // -1 while not mounted.
    RHXi32 GetMountNode() const { return m_mountObject ? m_mountNode : -1; }
    bool IsMounted() const { return static_cast<bool>(m_mountObject); }
    // The riders still mounted on this object, in mounting order.
    std::vector<CGameObject*> GetRiders() const;
    // The linked mount-side object (null for none); a reference that clears when it is deleted.
    void SetMountLink(CGameObject* object) { m_mountLink = object; }
    CGameObject* GetMountLink() const { return m_mountLink.Get(); }

    // ---- the body model (GameObjectBody.cpp) ----
    // The launch nodes, in the order of link types 15 to 18.
    static constexpr RHXi32 kLaunchNodeCount = 4;
    static constexpr const char* kLaunchNodeNames[kLaunchNodeCount] = {"Link08Point", "Link07Point", "Link03Point",
                                                                       "Link10Point"};
    // The shape instance of the datablock's shape, made when the datablock is bound; null when the
    // datablock names no shape or its shape does not load.
    CActorHandler* GetBodyModel() const { return m_bodyModel.get(); }
    // Makes the body model of the bound datablock's shape (the old one goes); false without one.
    bool BuildBodyModel();
    // One render image per traversal state and key while the object is in view: translucent (sorted
    // by its nearest point) while not mounted for kinds that file their shape so; false always.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // Draws the body model at the render transform and scale, at the detail of its size on screen.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;
    // Kinds whose unmounted shape is drawn among the translucent images (NPCs, players).
    virtual bool FilesShapeTranslucent() const { return false; }
    // Link points of the body model, in world space at the render transform. A number of 0 or
    // less, no body model, or a model without the node gives the render transform.
    CMatrixF GetLinkPointByIndex(RHXi32 number) const;
    // Link types 15 to 18 name "Link08Point", "Link07Point", "Link03Point" and "Link10Point"; any
    // other type above 0 "Link%02dPoint" of its number. The kind is not used by the one body model.
    void GetLinkPointTransform(RHXi32 linkType, RHXi32 kind, CMatrixF* out) const;
    void GetRenderLinkPointTransform(RHXi32 linkType, RHXi32 kind, CMatrixF* out) const;
    // The world transform of the named node of the body model; "Link02Point" when the model lacks
    // it; without either the identity carrying the object's scale.
    CMatrixF GetNodeTransform(const char* nodeName) const;
    // The "ParticlePoint" transform of an attached addon's own model: addons carry no models in
    // this client, so the identity.
    CMatrixF GetAddonNodeTransform(RHXu32 addonId) const;
    // The destination mark (where a click sent the object): kept until it is placed again.
    // Not finite: ignored.
    void PlaceAddonAtPoint(const CPoint3F& point);
    bool HasDestinationMark() const { return m_hasDestinationMark; }
    const CPoint3F& GetDestinationMark() const { return m_destinationMark; }

    // ---- the container and impacts (GameObjectContainer.cpp) ----
    // The object's box as six polygons, for touch tests such as the physical zones'.
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F& sphere) override;
    // Finds the physical zones of the object's database that the object touches now: their
    // velocity and gravity factors multiply, their forces add up (1, 1 and no force outside every
    // zone). No water kind is built, so the water coverage stays 0.
    void UpdateContainer();
    RHXf32 GetContainerVelocityFactor() const { return m_containerVelocityFactor; }
    RHXf32 GetContainerGravityFactor() const { return m_containerGravityFactor; }
    const CPoint3F& GetContainerForce() const { return m_containerForce; }
    RHXf32 GetWaterCoverage() const { return m_waterCoverage; }
    // Calls the datablock's script method "onImpact" with the object and the velocity ("x y z").
    // Nothing without a datablock or for a velocity that is not finite.
    virtual void OnImpactVelocity(const CPoint3F& velocity);

    void SetMouseOver(bool on) { m_mouseOver = on; }
    bool IsMouseOver() const { return m_mouseOver; }
    // No rule is built: false for every game object here.
    virtual bool GetPvPFlag() const { return false; }
    void SetControlDirty() { m_controlDirty = true; }
    bool IsControlDirty() const { return m_controlDirty; }
    // The values 0 to 1 (others are clamped).
    void SetDamageFlash(RHXf32 value);
    RHXf32 GetDamageFlash() const { return m_damageFlash; }
    void SetWhiteOut(RHXf32 value);
    RHXf32 GetWhiteOut() const { return m_whiteOut; }
    const char* GetObjectName() const { return m_objectName; }
    const char* GetFactionNameString() const { return m_factionName; }
    CGameObjectData* GetGameObjectData() const;
    CStatusList& GetStatusList() { return m_statusList; }
    const CStatusList& GetStatusList() const { return m_statusList; }
    // The skill the object is casting, as its ghost updates report it.
    SpellCast& GetSpellCast() { return m_spellCast; }
    const SpellCast& GetSpellCast() const { return m_spellCast; }

    // The state the ghost update carries.
    RHXi32 m_lifeState = kAlive;
    bool m_deadState = false;
    bool m_alive = true;
    bool m_inBattle = false;
    RHXu16 m_level = 0;
    RHXu32 m_legionId = 0;
    RHXu8 m_legionRank = 0;
    RHXf32 m_verticalScale = 1.0f;
    RHXu32 m_stateWord = 0;
    RHXi32 m_movementValue = 1;
    RHXi32 m_hp = 0, m_baseMaxHP = 0, m_bonusMaxHP = 0;
    RHXi32 m_sp = 0, m_baseMaxSP = 0, m_bonusMaxSP = 0;
    RHXi32 m_esp = 0, m_baseMaxESP = 0, m_bonusMaxESP = 0;
    RHXf32 m_reach = kMinimumReach;
    RHXf32 m_turnTolerance = kTurnTolerance;

  protected:
    // The object name (cut at kNameLength bytes at a character boundary).
    void SetObjectName(const char* name);
    // Reads one subclass part after the game object's (false: the packet is bad, already reported).
    virtual bool UnpackKindPart(CPacketStream*) { return true; }
    // After a cast update or tick: the cast state the object's own rules read.
    virtual void OnCastStateChanged(RHXi32 state) { (void)state; }

    CPoint3F m_velocity{0.0f, 0.0f, 0.0f};
    SpellCast m_spellCast;

  private:
    struct QueuedCollision
    {
        RHXu32 objectId;
        RHXu32 ageMs;
    };

    // Heads the list of this object's convexes (deleted with it).
    CConvex m_convexList;
    // The named node at the render transform and scale, or the render transform without it.
    CMatrixF GetNodeTransformOrRender(const char* nodeName) const;
    // A node transform of the body model (shape space) at the render transform and scale.
    CMatrixF AtRenderTransform(const CMatrixF& node) const;

    std::unique_ptr<CActorHandler> m_bodyModel;
    CPoint3F m_destinationMark{0.0f, 0.0f, 0.0f};
    RHXf32 m_containerVelocityFactor = 1.0f;
    RHXf32 m_containerGravityFactor = 1.0f;
    CPoint3F m_containerForce{0.0f, 0.0f, 0.0f};
    RHXf32 m_waterCoverage = 0.0f;
    bool m_hasDestinationMark = false;
    CGameConn* m_controllingConnection = nullptr;
    RHXf32 m_cameraFov = 90.0f;
    char m_objectName[kNameLength + 1] = {};
    char m_factionName[kNameLength + 1] = {};
    RHXi32 m_damageRanges[kDamageRangeCount] = {};
    CStatusList m_statusList;
    std::vector<QueuedCollision> m_collisions;
    std::vector<AttachedAddon> m_addons;
    CObjectRef<CGameObject> m_mountObject;
    RHXi32 m_mountNode = -1;
    std::vector<CObjectRef<CGameObject>> m_riders;
    CObjectRef<CGameObject> m_mountLink;
    bool m_mouseOver = false;
    bool m_controlDirty = false;
    RHXf32 m_damageFlash = 0.0f;
    RHXf32 m_whiteOut = 0.0f;
};
