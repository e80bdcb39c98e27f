// CNpcObject: a non-player character ghost (its datablock an NPC datablock).
#pragma once

#include "GamePlay/GameObjects/GameObject.h"

class CNpcObjectData;

// An NPC adds no update part of its own; its shape may be drawn translucent.
class CNpcObject : public CGameObject
{
  public:
    // The type bit of NPCs (the ghosting layer's new-ghost hooks look for it).
    static constexpr RHXu32 kNpcObjectType = 0x40000;

    CNpcObject();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CNpcObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObject::sClassRecord; }
    static void InitPersistFields();

    // Accepts only NPC datablocks.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    CNpcObjectData* GetNpcData() const;

    bool m_translucentShape = false;
};
