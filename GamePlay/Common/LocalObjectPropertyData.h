// The entries of the local object grid: the base with its shared holder count, and the static-actor
// and ambient-sound kinds.
#pragma once

#include <string>

#include "Common/Types.h"

class CObjectBase;
class CRenderableObject;

// One entry of one object in one grid cell. All entries of one object (one per covered cell) are
// linked; the live object they give is shared among them through one holder count.
class CLocalObjectPropertyData
{
  public:
    CLocalObjectPropertyData() = default;
    CLocalObjectPropertyData(const CLocalObjectPropertyData&) = delete;
    CLocalObjectPropertyData& operator=(const CLocalObjectPropertyData&) = delete;
    // Leaves the object's chain of entries. The kind's DestroyObject cannot run from here, so the
    // owner (the cell) releases an entry before it deletes it.
    virtual ~CLocalObjectPropertyData();

    // The kind's operations, in this order: take what the entry needs from an object; create the
    // live object (null when it cannot be made); destroy a live object made by CreateObject.
    virtual void Capture(CRenderableObject* object) = 0;
    virtual CObjectBase* CreateObject() = 0;
    virtual void DestroyObject(CObjectBase* object) = 0;

    // Gives the entry its object: nothing when it holds one; else it shares the live object of a
    // linked entry (the count goes up) or creates one with a count of 1. False when no object
    // could be had.
    bool Take();
    // When the entry holds the object, the shared count goes down (never below 0); at 0 the
    // kind's DestroyObject runs and the count is freed. The entry's object and count are then
    // cleared, so a second release does nothing.
    void Release();

    // Joins the chain of the object's entries after previous (null: starts a chain of its own).
    void LinkAfter(CLocalObjectPropertyData* previous);

    CObjectBase* GetObject() const { return m_object; }
    // The holders of the live object, 0 when the entry holds none.
    RHXi32 HolderCount() const { return m_holders ? *m_holders : 0; }
    CLocalObjectPropertyData* NextLinked() const { return m_nextLinked; }
    CLocalObjectPropertyData* PreviousLinked() const { return m_previousLinked; }

    RHXi32 m_state = 0;

  private:
    CObjectBase* m_object = nullptr;
    RHXi32* m_holders = nullptr;
    CLocalObjectPropertyData* m_previousLinked = nullptr;
    CLocalObjectPropertyData* m_nextLinked = nullptr;
};

// The entry of a static actor. The actor itself is placed and owned by the client object manager:
// the entry remembers its object id, gives the actor while it is still registered and never
// deletes it.
class CStaticActorPropertyData : public CLocalObjectPropertyData
{
  public:
    void Capture(CRenderableObject* object) override;
    CObjectBase* CreateObject() override;
    void DestroyObject(CObjectBase* object) override;

    RHXi32 ActorId() const { return m_actorId; }

  private:
    RHXi32 m_actorId = 0;
};

// The calls the ambient-sound entry makes into the audio subsystem, which lies above this library:
// the audio manager installs them when it starts. Until it does, the defaults report "not
// available": no profile name, no emitter, and nothing to destroy.
struct CAmbientAudioCalls
{
    // The name of the profile the emitter plays (null when the object is not an emitter).
    const char* (*profileNameOf)(CRenderableObject* emitter) = nullptr;
    // A new registered emitter playing the named profile (mode 1, no position, velocity or
    // volume), or null.
    CObjectBase* (*createEmitter)(const char* profileName) = nullptr;
    // Stops the emitter's profile and deletes the emitter (only when it is an emitter).
    void (*destroyEmitter)(CObjectBase* emitter) = nullptr;
};

// The entry of an ambient-sound emitter: it holds the profile's name.
class CAmbientAudioExPropertyData : public CLocalObjectPropertyData
{
  public:
    static void SetAudioCalls(const CAmbientAudioCalls& calls);
    static const CAmbientAudioCalls& AudioCalls();

    void Capture(CRenderableObject* object) override;
    CObjectBase* CreateObject() override;
    void DestroyObject(CObjectBase* object) override;

    const std::string& ProfileName() const { return m_profileName; }

  private:
    std::string m_profileName; // empty when none
};
