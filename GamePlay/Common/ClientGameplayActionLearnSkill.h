// ClientGameplayAction_LearnSkill: learning or raising a skill (and closing the learning page):
// one ClientGameplayParam_LearnSkillInfo, then request 19 with the operation and the skill id.
#pragma once

#include "GamePlay/Common/ClientGameplayAction.h"

class ClientGameplayAction_LearnSkill : public ClientGameplaySlotAction<1>
{
  public:
    static constexpr RHXu8 kTypeId = 30;
    static constexpr RHXu32 kRequestCode = 19;

    ClientGameplayAction_LearnSkill() : ClientGameplaySlotAction<1>(kTypeId, 1) {}
    bool AcceptParam(const ClientGameplayParam* param) override;
    void Execute() override;
};
