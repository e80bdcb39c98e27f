// What the crafting window functions share: the busy test, the end of a running timed operation,
// the refusals in the middle band and the progress bar the window scripts show.
#pragma once

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/InterfaceScript.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/ChatProtocolHost.h"

namespace CraftingOperation
{
// The kinds of timed operation the crafting windows run.
constexpr RHXi32 kEmbedding = 2;
constexpr RHXi32 kGathering = 3;
constexpr RHXi32 kCraftProgress = 4; // split, purity, compose
// Every crafting progress bar runs this long (ms, as the window script reads it).
constexpr const char* kProgressMs = "5000";
// Red, in the middle band.
constexpr RHXi32 kRed = 2;
constexpr RHXi32 kPlacement = 0;

// The gameplay state's busy flag, or a timed operation holding the slot.
inline bool IsBusy()
{
    const ClientGameplayState& state = GetClientGameplayState();
    return state.IsBusy() || state.GetOperationValue() != 0;
}

// Ends the timed operation when one of that kind runs.
inline void EndRunning(Player& player, RHXi32 kind)
{
    const ClientGameplayState& state = GetClientGameplayState();
    if (state.GetOperationKind() == kind && state.GetOperationValue() != 0)
        player.BreakFetch();
}

inline void Refuse(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text, kRed, kPlacement);
}

// The window script's progress bar, then the timed-operation slot claimed for it.
inline void StartProgress(const char* title, RHXi32 kind)
{
    RunInterfaceScript("InitFetchTimeProgress", kProgressMs, title);
    GetClientGameplayState().TryBeginOperation(kind, 1);
}
} // namespace CraftingOperation
