// Time-critical objects: the world objects that move or change over time, ticked by the process
// lists in 32 ms steps and described by a CTimeCriticalObjectData datablock.
#pragma once

#include <cstddef>

#include "Common/Types.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Point.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/ObjectRef.h"

struct CMove;
class CTimeCriticalObject;

// The datablock base of every time-critical object kind. Script methods called on a datablock
// look in its name's namespace, then in its ClassName's, then in its class's.
class CTimeCriticalObjectData : public CDataBlockObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTimeCriticalObjectData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CDataBlockObject::sClassRecord; }
    static void InitPersistFields();

    // The datablock add, then the namespace chain name -> ClassName -> class; an empty ClassName
    // becomes the class's name.
    bool OnAdd() override;
    // Clears the unpacked flag.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    // Nothing is read here; sets the unpacked flag.
    void Unpack(CPacketStream& stream) override;

    // Set when the datablock was filled from the network.
    bool m_unpacked = false;
    const char* m_category = "";
    const char* m_className = "";
};

// What a time-critical object asks of the process list of its side. The application shell owns the
// two lists and registers them (SetTimeCriticalProcessLists); until it has, objects join no list.
class CProcessListMembership
{
  public:
    // Links the object (in no list) at the tail.
    virtual void Append(CTimeCriticalObject* object) = 0;
    // The order is rebuilt before the next advance.
    virtual void MarkForReorder() = 0;

  protected:
    ~CProcessListMembership() = default;
};
// Ghosts join the client list, objects made locally the server list. Null unregisters a side.
void SetTimeCriticalProcessLists(CProcessListMembership* client, CProcessListMembership* server);
CProcessListMembership* GetClientProcessListMembership();
CProcessListMembership* GetServerProcessListMembership();

// The places after the script objects where a ghost's datablock name is looked up, in this order.
// Each owner fills its slot when its table is built; an empty slot finds nothing.
enum class TimeCriticalDataSource : RHXu32
{
    MonsterDataRepository,
    NpcDataRepository,
    PlayerDataRepository,
    AreaTriggerTable,
    LightObjectDataTable,
    PrecipitationDataTable,
    ParticleDataTable,
    Count
};
// Finds the datablock of that name in the owner's table, or null.
using TimeCriticalDataFinder = CTimeCriticalObjectData* (*)(const char* name);
void SetTimeCriticalDataSource(TimeCriticalDataSource source, TimeCriticalDataFinder finder);
TimeCriticalDataFinder GetTimeCriticalDataSource(TimeCriticalDataSource source);

// The camera of a connection that ghost update priorities are measured from.
struct CCameraScopeQuery
{
    CPoint3F cameraPosition{0.0f, 0.0f, 0.0f};
    CPoint3F cameraForward{0.0f, 1.0f, 0.0f}; // unit length
    RHXf32 fov = 0.0f;                        // radians
    RHXf32 cosineLimit = 0.0f;                // cosine of the view cone's half angle
    RHXf32 visibleDistance = 0.0f;
};

// Main thread only. A time-critical object is in at most one process list: a ring through the
// list's sentinel (itself a time-critical object that is never registered).
class CTimeCriticalObject : public CRenderableObject
{
  public:
    // The ghost update bit that carries the datablock name.
    static constexpr RHXu32 kDataBlockMask = 0x2;
    // Datablock names travel with at most this many characters.
    static constexpr RHXi32 kDataBlockNameLength = 32;
    // The fixed weights of the update priority.
    static constexpr RHXf32 kSkipWeight = 0.2f;
    static constexpr RHXf32 kInterestWeight = 0.2f;
    static constexpr RHXf32 kVelocityWeight = 0.4f;
    static constexpr RHXf32 kInViewWeight = 1.0f;
    static constexpr RHXf32 kDistanceWeight = 0.4f;

    // No datablock, in no list (linked to itself), tick enabled; net flag 0x100, type bit 0x800.
    CTimeCriticalObject();
    // Leaves its list and drops the process-after watch.
    ~CTimeCriticalObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTimeCriticalObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    // Registers console type 25 "TimeCriticalDataPtr" and the fields "Datablock", "nameTag" and
    // "DataName".
    static void InitPersistFields();

    // A ghost joins the client list (its datablock comes with its first update); any other
    // object needs a datablock (false without one) and joins the server list.
    bool OnAdd() override;
    // Leaves its list.
    void OnRemove() override;
    // scopeQuery is a CCameraScopeQuery (null: the base priority).
    RHXf32 GetUpdatePriority(void* scopeQuery, RHXu32 mask, RHXu32 mask2, RHXi32 updateSkips) override;
    // A flag for mask bit 2, then the datablock's name (at most 32 characters).
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // The flag and name; a name that no source knows (or that does not bind) declares the packet
    // bad ("Invalid time-critical object data.") and keeps the old datablock.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // The operations every kind overrides (calling these bases).
    virtual void GetVelocity(CPoint3F* out) const;
    // Stores the datablock; false when it is none, else sets update bit 2.
    virtual bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock);
    // One tick with the move of the controlled object, or with none.
    virtual void ProcessTick(const CMove* move);
    // Where the present lies before the last tick, as a fraction of a tick (0: at it).
    virtual void InterpolateTick(RHXf32 delta);
    // Frame-time effects over the real elapsed seconds.
    virtual void AdvanceTime(RHXf32 seconds);
    virtual bool WriteControlState(CNetConn* connection, CPacketStream* stream);
    virtual void ReadControlState(CNetConn* connection, CPacketStream* stream);

    // Before registration of a non-ghost only stores the pointer; otherwise a different datablock
    // goes through OnNewDataBlock.
    bool BindDataBlock(CTimeCriticalObjectData* dataBlock);
    CTimeCriticalObjectData* GetDataBlock() const { return m_dataBlock; }
    // The script object of that name when it is a time-critical datablock.
    static bool FindDataBlockByName(const char* name, CTimeCriticalObjectData** out);
    // The script objects, then the sources in their order; null when none has it.
    static CTimeCriticalObjectData* FindDataBlockInSources(const char* name);

    // This object ticks after object. When object waited for this one, its wait is dropped, so the
    // two never wait for each other. The list of this object's side is marked for re-order.
    void ProcessAfter(CTimeCriticalObject* object);
    void ClearProcessAfter();
    // The object this one ticks after; null by itself once that object leaves the registry.
    CTimeCriticalObject* GetProcessAfter() const { return m_processAfter.Get(); }

    // The process-list primitives. UnlinkFromProcessList leaves the ring (then self-linked);
    // LinkBefore and LinkAfter insert this object (in no list) next to object.
    void UnlinkFromProcessList();
    void LinkBefore(CTimeCriticalObject* object);
    void LinkAfter(CTimeCriticalObject* object);
    // Splices the whole ring that holds this object, from this object round to its predecessor,
    // into object's ring right before object.
    void SpliceBefore(CTimeCriticalObject* object);
    CTimeCriticalObject* ProcessNext() const { return m_processNext; }
    CTimeCriticalObject* ProcessPrevious() const { return m_processPrevious; }
    bool IsProcessLinked() const { return m_processNext != this; }

    const char* GetNameTag() const { return m_nameTag; }
    const char* GetDataName() const { return m_dataName; }
    RHXf32 GetLastInterpolationDelta() const { return m_lastDelta; }

    // Only tick-enabled objects get ticks and interpolation.
    bool m_tickEnabled = true;
    // The process list deletes the object at its next turn instead of ticking it.
    bool m_deleteOnTick = false;
    // The process list's ordering stamp.
    RHXu32 m_processTag = 0;

  protected:
    CTimeCriticalObjectData* m_dataBlock = nullptr;
    const char* m_nameTag = "";
    RHXf32 m_lastDelta = 0.0f;
    // The datablock name a ghost received.
    const char* m_dataName = nullptr;

  private:
    CTimeCriticalObject* m_processNext;
    CTimeCriticalObject* m_processPrevious;
    CObjectRef<CTimeCriticalObject> m_processAfter;
};

namespace Con
{
// Console type 25: a time-critical datablock pointer, read and set by the datablock's name.
constexpr RHXi32 TypeTimeCriticalDataPtr = 25;
void registerTimeCriticalDataPtrType();
} // namespace Con
