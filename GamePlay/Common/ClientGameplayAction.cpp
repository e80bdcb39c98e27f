// ClientGameplayAction: the cursor steps the actions take on the one gameplay state.
#include "GamePlay/Common/ClientGameplayAction.h"

#include "GamePlay/Common/ClientGameplayState.h"

namespace ClientGameplayCursor
{
void Normal()
{
    GetClientGameplayState().SetCursorMode(ClientGameplayState::kCursorNormal);
}

void RestoreModes()
{
    ClientGameplayState& state = GetClientGameplayState();
    state.EnableCursorModes();
    state.SetCursorMode(ClientGameplayState::kCursorNormal);
}

void SetMode(RHXi32 mode)
{
    GetClientGameplayState().SetCursorMode(mode);
}
} // namespace ClientGameplayCursor
