// CNpcObject: the NPC datablock binding.
#include "GamePlay/GameObjects/NpcObject.h"

#include "GamePlay/GameObjects/NpcObjectData.h"

CClass<CNpcObject> CNpcObject::sClassRecord("CNpcObject", kClassIdGroupObject, kClassGroupDefault,
                                            kEventDirectionAny);

CNpcObject::CNpcObject()
{
    SetTypeMaskBits(kNpcObjectType);
}

void CNpcObject::InitPersistFields()
{
    CGameObject::InitPersistFields();
}

bool CNpcObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    if (!dynamic_cast<CNpcObjectData*>(dataBlock))
        return false;
    return CGameObject::OnNewDataBlock(dataBlock);
}

CNpcObjectData* CNpcObject::GetNpcData() const
{
    return dynamic_cast<CNpcObjectData*>(m_dataBlock);
}
