// The client object list: the five section readers in order on one stream, then the objects.
#include "Graphics/Actor/ClientObjectManager.h"

#include <cstring>

#include "Common/FilePath.h"
#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Graphics/Actor/StaticActor.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<ClientObjectManager> ClientObjectManager::sClassRecord("ClientObjectManager", kClassIdGroupObject,
                                                              kClassGroupDefault, kEventDirectionAny);

namespace
{
ClientObjectManager::SectionMaker sMakers[ClientObjectManager::kSectionCount + 1] = {};
} // namespace

ClientObjectManager::ClientObjectManager()
{
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
}

ClientObjectManager::~ClientObjectManager() = default;

void ClientObjectManager::InitPersistFields()
{
    CNetObject::InitPersistFields();
    CClassBase::AddField("ClientObjectFileName", TypeString, OBJECT_FIELD_OFFSET(ClientObjectManager, m_fileName));
}

void ClientObjectManager::SetSectionMaker(RHXu32 section, SectionMaker maker)
{
    if (section >= kFirstOwnedSection && section <= kSectionCount)
        sMakers[section] = maker;
}

const char* ClientObjectManager::SectionName(RHXu32 section)
{
    switch (section)
    {
    case 1:
        return "static actors";
    case 2:
        return "interior placements";
    case 3:
        return "grass";
    case 4:
        return "water";
    case 5:
        return "particle emitter node placements";
    default:
        return "unknown";
    }
}

void ClientObjectManager::SetFileName(const char* name)
{
    m_fileName = gStringTable->Intern(name ? name : "");
}

bool ClientObjectManager::OnAdd()
{
    if (!CNetObject::OnAdd())
        return false;
    Load();
    return true;
}

void ClientObjectManager::OnRemove()
{
    DeleteCreated();
    CNetObject::OnRemove();
}

RHXu32 ClientObjectManager::PackUpdate(CNetConn*, RHXu32 mask, RHXu32, CPacketStream* stream, RHXu32& remaining2)
{
    remaining2 = 0;
    if (stream->WriteFlag((mask & kFileNameMask) != 0))
        stream->WriteString(GetFileName());
    return 0;
}

void ClientObjectManager::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CNetObject::UnpackUpdate(connection, stream);
    if (!stream->ReadFlag())
    {
        if (stream->GetError())
            SetLastNetError("Invalid client object list update.");
        return;
    }
    char name[CPacketStream::kStringBufferBytes] = {};
    stream->ReadString(name);
    if (stream->GetError() || name[0] == '\0' || !IsRelativeResourcePath(name))
    {
        SetLastNetError("Invalid client object list update.");
        return;
    }
    const bool changed = std::strcmp(name, GetFileName()) != 0;
    SetFileName(name);
    // The first update comes before the ghost is added, which loads the list.
    if (changed && IsAdded())
    {
        DeleteCreated();
        Load();
    }
}

void ClientObjectManager::Load()
{
    m_sectionsRead = 0;
    const char* name = GetFileName();
    if (name[0] == '\0')
    {
        Con::error("ClientObjectManager: no ClientObjectFileName.");
        return;
    }
    CStreamGuard stream(gResourceManager ? gResourceManager->OpenStream(name) : nullptr);
    if (!stream || stream->GetStatus() != CStream::StreamOk)
    {
        Con::error("ClientObjectManager: unable to open \"%s\".", name);
        return;
    }

    std::vector<StaticActorPlacement> placements;
    std::vector<std::unique_ptr<IClientObjectSection>> sections;
    if (StaticActorPlacementList::Read(*stream.Get(), placements))
    {
        m_sectionsRead = 1;
        for (RHXu32 section = kFirstOwnedSection; section <= kSectionCount; ++section)
        {
            std::unique_ptr<IClientObjectSection> reader = sMakers[section] ? sMakers[section]() : nullptr;
            if (!reader)
            {
                Con::warn("ClientObjectManager: \"%s\": the %s reader is not available; reading stops at "
                          "section %u.",
                          name, SectionName(section), section);
                break;
            }
            const bool whole = reader->Read(*stream.Get());
            sections.push_back(std::move(reader));
            if (!whole)
            {
                Con::error("ClientObjectManager: \"%s\": section %u (%s) is bad; reading stops.", name, section,
                           SectionName(section));
                break;
            }
            m_sectionsRead = section;
        }
    }
    // The records of a damaged section read before the damage are still placed.
    CreateStaticActors(placements);
    for (std::unique_ptr<IClientObjectSection>& section : sections)
        section->CreateObjects(*this);
}

void ClientObjectManager::CreateStaticActors(const std::vector<StaticActorPlacement>& placements)
{
    for (const StaticActorPlacement& placement : placements)
    {
        auto* actor = new CStaticActor;
        actor->SetScale(placement.scale);
        actor->ApplyTransform(placement.transform);
        actor->SetShapeName(placement.shapeName.c_str());
        actor->SetCastShadows((placement.flags & StaticActorPlacement::kCastsShadows) != 0);
        AddCreatedObject(actor);
    }
}

bool ClientObjectManager::AddCreatedObject(CObjectBase* object)
{
    if (!object)
        return false;
    // Listed objects are the client's own: under a manager that is not a ghost they are kept from
    // being ghosted.
    if (auto* net = dynamic_cast<CNetObject*>(object))
        net->SetNetFlags(IsGhostObject() ? net->GetNetFlags() | IsGhost : net->GetNetFlags() & ~RHXu32(Ghostable));
    if (!object->Register())
    {
        Con::error("ClientObjectManager: an object of class %s did not register.", object->GetClassRecord()->m_className);
        object->DeleteObject();
        return false;
    }
    m_created.push_back(object->GetId());
    return true;
}

void ClientObjectManager::DeleteCreated()
{
    // By id: an object deleted by someone else meanwhile is simply not found.
    for (RHXi32 id : m_created)
        if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(id))
            object->DeleteObject();
    m_created.clear();
}
