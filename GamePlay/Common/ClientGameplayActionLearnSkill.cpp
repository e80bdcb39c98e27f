#include "GamePlay/Common/ClientGameplayActionLearnSkill.h"

#include "Network/ChatProtocolHost.h"

bool ClientGameplayAction_LearnSkill::AcceptParam(const ClientGameplayParam* param)
{
    return ClientGameplaySlotAction<1>::AcceptParam(param) && IsParamOf<ClientGameplayParam_LearnSkillInfo>(param);
}

void ClientGameplayAction_LearnSkill::Execute()
{
    const auto* info = static_cast<const ClientGameplayParam_LearnSkillInfo*>(Slot(0));
    if (!info)
        return;
    PostGameplayRequest(kRequestCode, {}, {info->operation, info->skillId}, {});
}
