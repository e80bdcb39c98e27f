// The player menus' script functions: team invitations and applications, removing a member,
// selecting a teammate, inviting to trade, viewing another player's equipment, whisper targets and
// the game-master help request.
#pragma once

// Registers them (RegisterGameplayFunctions calls it).
void RegisterInvitationFunctions();
