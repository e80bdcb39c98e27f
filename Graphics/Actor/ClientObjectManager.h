// ClientObjectManager: reads a client object list file and creates the world objects it lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphics/Actor/StaticActorPlacementList.h"
#include "Network/NetObject.h"

class CStream;
class ClientObjectManager;

// One section of the file after the static actors (2 interior placements, 3 grass, 4 water,
// 5 particle emitter node placements). Their readers belong to the subsystems that own those
// objects, which lie above this library: each registers a maker of its section at start-up with
// ClientObjectManager::SetSectionMaker. A section nobody registered is "not available".
class IClientObjectSection
{
  public:
    virtual ~IClientObjectSection() = default;
    // Reads the section from the stream's position (the next section starts where it stops);
    // false when the section is bad: the manager then reads no further.
    virtual bool Read(CStream& stream) = 0;
    // Creates the objects of the records read, each through ClientObjectManager::AddCreatedObject.
    virtual void CreateObjects(ClientObjectManager& manager) = 0;
};

// Persistent field "ClientObjectFileName": the file (a resource path) read when the manager is
// registered. The file holds five sections back to back, read in order on one stream; then the
// objects of each section are created in the same order. The manager stops reading at the first
// section that is bad or whose reader is not available (a console line names it) and creates the
// objects of the sections read before it. Objects it creates are ghosts when it is one; an object
// whose registration fails is deleted. On removal it deletes the objects it created that still
// exist (interior instances, and with them the others, so that loading the list again does not
// place everything twice). The map server ghosts the list of its map to every client (ghost
// always): its update carries the file name, and the objects the ghost creates are ghosts too,
// drawn in the client's scene; a list made by a script is a local object, and so are the objects
// it creates. Main thread only.
//
// Ghost update:
//   flag            the file name follows (set in the first update, and whenever it changes)
//     file name     CPacketStream::WriteString, a relative resource path of up to 255 characters
// A file name that is empty or not a relative resource path makes the update bad ("Invalid
// client object list update."). A new name after the ghost was added places the new list's
// objects instead of the old ones.
class ClientObjectManager : public CNetObject
{
  public:
    static constexpr RHXu32 kFirstOwnedSection = 2;
    static constexpr RHXu32 kSectionCount = 5;
    using SectionMaker = std::unique_ptr<IClientObjectSection> (*)();

    static constexpr RHXu32 kFileNameMask = 1;

    ClientObjectManager();
    ~ClientObjectManager() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<ClientObjectManager> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields();

    // Reads the file and creates its objects. A missing or unreadable file is a console error;
    // the manager is still added (it places nothing).
    bool OnAdd() override;
    void OnRemove() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;

    // Sections 2 to 5; a null maker makes the section "not available" again.
    static void SetSectionMaker(RHXu32 section, SectionMaker maker);
    // The section's name in console lines ("interior placements", "grass", "water", "particle
    // emitter node placements"; "static actors" for section 1).
    static const char* SectionName(RHXu32 section);

    // Gives a net object the ghost flag when the manager is a ghost, else clears its ghostable flag
    // (0x100); registers the object and keeps its id; deletes it and returns false when
    // registration fails.
    bool AddCreatedObject(CObjectBase* object);

    const char* GetFileName() const { return m_fileName ? m_fileName : ""; }
    void SetFileName(const char* name);
    // The ids of the objects it created, in creation order.
    const std::vector<RHXi32>& GetCreatedIds() const { return m_created; }
    // How many sections the last load read whole (0 to 5).
    RHXu32 GetSectionsRead() const { return m_sectionsRead; }

  private:
    void Load();
    void CreateStaticActors(const std::vector<StaticActorPlacement>& placements);
    void DeleteCreated();

    const char* m_fileName = nullptr;
    std::vector<RHXi32> m_created;
    RHXu32 m_sectionsRead = 0;
};
