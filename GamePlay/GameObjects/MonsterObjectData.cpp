// CMonsterObjectData: the class record of the monster datablock.
#include "GamePlay/GameObjects/MonsterObjectData.h"

CClass<CMonsterObjectData> CMonsterObjectData::sClassRecord("CMonsterObjectData", kClassIdGroupDataBlock,
                                                            kClassGroupDefault, kEventDirectionAny);
