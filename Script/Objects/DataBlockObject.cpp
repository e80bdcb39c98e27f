// Datablocks: their id range, modification keys, the datablock group and deleteDataBlocks.
#include "Script/Objects/DataBlockObject.h"

#include <algorithm>

#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
// Members of the datablock group that are not datablocks (a script may add any object) sort first.
RHXi32 KeyOf(const CObjectBase* object)
{
    const auto* block = dynamic_cast<const CDataBlockObject*>(object);
    return block ? block->GetModifyKey() : 0;
}

RHXi32 gNextDataBlockId = kFirstDataBlockId;
// The global modification key counter, 0 at start.
RHXi32 gModifyKeyCounter = 0;
} // namespace

CDataBlockObject::CDataBlockObject()
{
    SetFlags(ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen);
}

CClass<CDataBlockObject> CDataBlockObject::sClassRecord("CDataBlockObject", kClassIdGroupDataBlock);

CClassBase* CDataBlockObject::GetClassRecord() const
{
    return &sClassRecord;
}

bool CDataBlockObject::OnAdd()
{
    if (!CObjectBase::OnAdd())
        return false;
    m_modifyKey = ++gModifyKeyCounter;
    const RHXi32 id = GetId();
    if (id >= kFirstDataBlockId && id <= kLastDataBlockId)
    {
        if (CDataBlockGroup* group = GetDataBlockGroup())
            group->AddObject(this);
    }
    return true;
}

void CDataBlockObject::OnFieldModified(const char*)
{
    RenewModifyKey();
}

bool CDataBlockObject::PreLoad(bool, char* errorText, std::size_t errorTextSize)
{
    if (errorText && errorTextSize)
        errorText[0] = '\0';
    return true;
}

void CDataBlockObject::Pack(CPacketStream&) {}

void CDataBlockObject::Unpack(CPacketStream&) {}

void CDataBlockObject::RenewModifyKey()
{
    m_modifyKey = gModifyKeyCounter++;
}

CClass<CDataBlockGroup> CDataBlockGroup::sClassRecord("CDataBlockGroup");

CClassBase* CDataBlockGroup::GetClassRecord() const
{
    return &sClassRecord;
}

void CDataBlockGroup::SortByModifyKey()
{
    if (m_lastSortKey == gModifyKeyCounter)
        return;
    m_lastSortKey = gModifyKeyCounter;
    std::stable_sort(m_members.begin(), m_members.end(),
                     [](const CObjectBase* a, const CObjectBase* b) { return KeyOf(a) < KeyOf(b); });
}

namespace DataBlocks
{
RHXi32 TakeNextId()
{
    return gNextDataBlockId++;
}

RHXi32 PeekNextId()
{
    return gNextDataBlockId;
}

RHXi32 GetKeyCounter()
{
    return gModifyKeyCounter;
}

void DeleteDataBlocks()
{
    if (CDataBlockGroup* group = GetDataBlockGroup())
    {
        while (!group->Empty())
        {
            CObjectBase* member = group->Last();
            const RHXu32 before = group->Count();
            member->DeleteObject();
            // A member that could not leave (its deletion was refused) would stop the loop here.
            if (group->Count() == before)
                group->RemoveObject(member);
        }
    }
    gNextDataBlockId = kFirstDataBlockId;
    gModifyKeyCounter = 0;
}
} // namespace DataBlocks

namespace
{
void DeleteDataBlocksFunction(CObjectBase*, RHXi32, const char**)
{
    DataBlocks::DeleteDataBlocks();
}

const CConsoleFunctionDecl gDeleteDataBlocksDecl(nullptr, "deleteDataBlocks", DeleteDataBlocksFunction,
                                                 "deleteDataBlocks();", 1, 1);
} // namespace
