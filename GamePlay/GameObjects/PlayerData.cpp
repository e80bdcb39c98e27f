// PlayerData: the class record of the player datablock.
#include "GamePlay/GameObjects/PlayerData.h"

CClass<PlayerData> PlayerData::sClassRecord("PlayerData", kClassIdGroupDataBlock, kClassGroupDefault,
                                            kEventDirectionAny);
