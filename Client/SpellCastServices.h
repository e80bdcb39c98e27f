// The cast state's effects and sounds: missiles, link effects and beams of the effects layer,
// positioned sounds of the audio layer.
#pragma once

// Registers the client's CSpellCastHost (the cast state of every game object uses it).
void InstallSpellCastServices();
void RemoveSpellCastServices();
