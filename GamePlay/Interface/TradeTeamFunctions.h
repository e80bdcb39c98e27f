// The trade, team, legion-answer and city script functions of the trade window, the team prompts
// and the legion and city panels.
#pragma once

// Registers them (RegisterGameplayFunctions calls it).
void RegisterTradeTeamFunctions();
