// The "Gameplay" script namespace: the functions through which the interface scripts read the
// local player and start its operations (Gameplay::GetMoney() and the rest).
#pragma once

#include "Common/Types.h"

namespace GameplayNamespace
{
// The namespace the functions are registered in (names ignore letter case, so scripts may write
// "GamePlay::" too).
constexpr const char* kName = "Gameplay";
// GetQueryAllSkillExp sends its request at most once in this many milliseconds.
constexpr RHXu32 kSkillExpQueryIntervalMs = 90000;
// The gameplay requests the namespace sends itself.
constexpr RHXu32 kRequestQuerySkillExp = 33;
constexpr RHXu32 kRequestRelive = 35;
constexpr RHXu32 kRequestSetTitle = 45;
constexpr RHXu32 kRequestCloseGarage = 65;
constexpr RHXu32 kRequestKick = 86;
constexpr RHXu32 kRequestMute = 92;
constexpr RHXu32 kRequestBan = 93;
} // namespace GameplayNamespace

// Registers every function of the namespace; the player's class record runs it when the console
// initialises its classes. Registering again replaces the entries.
void RegisterGameplayNamespace();
