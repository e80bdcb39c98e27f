// The action road of the script functions: a new gameplay action replaces the pending one and is
// offered its parameter, which makes it post its request at once.
#pragma once

#include <memory>
#include <utility>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"

namespace ActionRequest
{
// Installs a new Action and offers it param; false when the action refused the parameter (then
// nothing was sent).
template <class Action, class Param> bool Install(std::unique_ptr<Param> param)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<Action>());
    return state.AddParam(std::move(param));
}

// A mail request of that operation; the mail id where the operation names a mail.
inline bool Mail(RHXi32 operation, RHXu32 mailId = 0)
{
    auto param = std::make_unique<ClientGameplayParam_MailHandleInfo>(operation);
    param->mailId = static_cast<RHXi32>(mailId);
    return Install<ClientGameplayAction_MailHandle>(std::move(param));
}
} // namespace ActionRequest
