// CNpcObjectData: the class record of the NPC datablock.
#include "GamePlay/GameObjects/NpcObjectData.h"

CClass<CNpcObjectData> CNpcObjectData::sClassRecord("CNpcObjectData", kClassIdGroupDataBlock, kClassGroupDefault,
                                                    kEventDirectionAny);
