// The gameplay state's side of the networking seams: the account and chat protocol's gameplay host
// and the game connection's host, registered at start-up.
#pragma once

#include "GamePlay/GameObjects/CameraHooks.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConnHost.h"
#include "Network/GhostHooks.h"

class ClientGameplayState;

// The account answers store into the gameplay state; the requests read it. The local player's
// answers come from the control player, the team members' names from the team list; what the
// gameplay code does not keep yet stays "not available" (see CChatGameplayHost). Interface sounds
// play through the audio profiles.
class CGameplayChatHost : public CChatGameplayHost
{
  public:
    explicit CGameplayChatHost(ClientGameplayState& state) : m_state(state) {}

    // Chat texts go through the word filter (CBadWordFilter::FilterText), the item tags protected.
    bool FilterText(char* text, const RHXi32* tagStarts, const RHXi32* tagLengths, RHXi32 tagCount) override;

    const char* GetAccountName() override;
    const RHXu8* GetPasswordDigest() override;
    const RHXu8* GetUpperPasswordDigest() override;
    const RHXu8* GetDeletePasswordDigest() override;
    // The selected object's name, and whether it is a player while there is a local player.
    const char* GetSelectedObjectName() override;
    bool IsSelectedObjectPlayer() override;
    void GetLoginValues(RHXu32& first, RHXu32& second) override;
    const RHXu8* GetNewCharacterRecord() override;
    bool IsMapEntered() override;
    RHXu32 GetSelectedCharacterId() override;
    // The gameplay state's current map name, kept when the world was entered.
    const char* GetCurrentMapName() override;
    bool SelectCharacterForMap(RHXu32 characterId) override;
    void ConnectToMapServer(const char* addressText) override;

    void SetLoginValues(RHXu32 first, RHXu32 second) override;
    void ClearServerList() override;
    void AddServerEntry(const char* area, const char* name, const char* address, const char* chatAddress,
                        RHXi16 load) override;
    void ClearCharacterList() override;
    void AddCharacterRecord(const RHXu8* record) override;
    bool RemoveCharacter(RHXu32 characterId) override;
    bool RenameCharacter(RHXu32 characterId, const char* name) override;
    void ClearNameFixTable() override;
    void SetNameFix(RHXu32 characterId, RHXu32 flag) override;
    bool IsBackSelectState() override;
    // Plays the profile once, at no position, at its own volume.
    void PlayInterfaceSound(const char* profile) override;
    void ClearWorldSelection() override;

    // The local player (ClientGameplayState::GetControlPlayer); without one the answers stay
    // "not available".
    bool HasLocalPlayer() override;
    // Whether the id's item code has a template in the item repository.
    bool IsKnownItem(RHXu32 itemId) override;
    RHXu32 GetPlayerId() override;
    RHXi16 GetPlayerLevel() override;
    RHXu32 GetPlayerLegionId() override;
    const char* GetPlayerName() override;
    bool IsInTeam() override;
    RHXi32 GetTeamId() override;
    // The in-legion flag the legion notices keep (set by the legion's data, cleared on leaving).
    bool HasLegionFlag() override;
    bool GetChatSwitch() override;
    bool GetWhisperSwitch() override;
    RHXu8 GetPlayerSex() override;
    bool GetFriendSwitch() override;
    PendingFriendRequest* GetPendingFriendRequest() override;
    // The name of the team list's member of that index (as CTeamList::GetMember); "" when none.
    const char* GetTeamMemberName(RHXi32 index) override;

  private:
    ClientGameplayState& m_state;
};

// The map-server handshake's questions about the gameplay state.
class CGameplayConnHost : public IGameConnHost
{
  public:
    explicit CGameplayConnHost(ClientGameplayState& state) : m_state(state) {}
    bool IsMapEntered() override;
    bool HasServerList() override;
    void SetMapEntered(bool entered) override;
    // The disconnect shows the system cursor again (and unlocks the mouse).
    void ShowSystemCursor() override;
    void SetCurrentMapName(const char* name) override;
    // Of the initial-control sequence, the chat connection's part (the world was entered) and the
    // enter-world step of the sound; the canvas, quest view and navigation parts come with those
    // subsystems.
    void InitialControlSet() override;
    // The disconnect empties the player registry and every team member's cached object.
    void ResetGameplayRecords() override;
    // The acceptance's clock (its second already plus 10) sets the game clock.
    void SetGameClock(RHXu32 dayOfWeek, RHXu32 hours, RHXu32 minutes, RHXu32 seconds) override;
    // The control player's answer (Player::IsCurrentSkillActive); false without one.
    bool IsCurrentSkillActive() override;

    // The enter-world step of the sound, which lies above this library: the start-up registers
    // it; none (the default) runs nothing.
    using EnterWorldStep = void (*)();
    static void SetEnterWorldStep(EnterWorldStep step);

  private:
    ClientGameplayState& m_state;
};

// The player's questions to the gameplay layer: the city war decides hostility first; the
// gameplay state's busy flag stops the player's actions; an ended fetch progress frees the timed
// operation (its progress sounds are not built yet); the areas come from the area-trigger table.
// The loot window is not built yet: that answer stays "not available" (see CPlayerGameplayHost).
class CGameplayPlayerHost : public CPlayerGameplayHost
{
  public:
    bool CheckHostile(const CGameObject* attacker, const CGameObject* target, bool& hostile) override;
    bool IsGameplayBusy() override;
    // AreaTriggerTable::Find: the record's map name, position and area flags.
    bool FindArea(const char* name, PlayerAreaRecord& record) override;
    void EndFetchProgress() override;
    // Asks the server for the body's contents (or, for the auto-control, to hand them all over);
    // the answer fills the pick-up list. False without a game connection or a ghost of the body.
    bool OpenLootWindow(Player& player, CGameObject* body, bool pickupAll) override;
};

// The third-person camera's distance sets the local player's camera-near flag.
class CGameplayCameraNearFlag : public ICameraNearFlag
{
  public:
    explicit CGameplayCameraNearFlag(ClientGameplayState& state) : m_state(state) {}
    void SetCameraNearFlag(RHXf32 distance) override;

  private:
    ClientGameplayState& m_state;
};

// The controls' cursor hooks on the one gameplay state: the mouse-move reset and the mode setter.
void ResetGameplayCursor();
void SetGameplayCursorMode(RHXi32 mode);

// What ghosting tells the gameplay state and the local player: players enter and leave the player
// registry (RegisterPlayer, UnregisterPlayer); a new NPC ghost gets its head mark from the local player and leaves its
// marked list when it goes; the local player is busy with an object while bit 0x1000 of its state
// flags is set and it interacts with that object.
class CGameplayGhostHost : public IGhostPlayerTable, public IGhostLocalPlayer
{
  public:
    explicit CGameplayGhostHost(ClientGameplayState& state) : m_state(state) {}
    void AddPlayer(CNetObject* player) override;
    void RemovePlayer(CNetObject* player) override;
    void RefreshNpcHeadMark(CNetObject* npc) override;
    void RemoveNpc(CNetObject* npc) override;
    bool IsBusyWith(CNetObject* object) override;

  private:
    ClientGameplayState& m_state;
};

// Registers the hosts on the one gameplay state in the load step, before the start-up script: the
// chat, game-connection, player and ghost hosts, the controls' cursor hooks, the camera's
// near-flag report and the drag source's slot lookup; and loads the cursor modes' cursor names.
void InstallGameplayHosts();
