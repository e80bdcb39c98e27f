// The services the account and chat protocol asks of the layers above networking: the gameplay
// state and the local player (CChatGameplayHost), and the chat windows (CChatNoticeSink).
#pragma once

#include "Common/Types.h"

// The gameplay state, the local player and the game connection, as the protocol's senders and
// handlers read and change them. The gameplay layers register their implementation at start-up;
// until one is registered every answer is "not available": empty texts, zero values, no local
// player, and changes that are refused.
class CChatGameplayHost
{
  public:
    virtual ~CChatGameplayHost() = default;

    // Gameplay state: account name and passwords as typed (at most 19 bytes each).
    virtual const char* GetAccountName() { return ""; }
    virtual const char* GetPassword() { return ""; }
    virtual const char* GetDeletePassword() { return ""; }
    // The two values of the login result, first value first.
    virtual void GetLoginValues(RHXu32& first, RHXu32& second)
    {
        first = 0;
        second = 0;
    }
    // The 56-byte record of the character being created; null when there is none.
    virtual const RHXu8* GetNewCharacterRecord() { return nullptr; }
    virtual bool IsMapEntered() { return false; }
    virtual RHXu32 GetSelectedCharacterId() { return 0; }
    // The current map name ("map" followed by the map number).
    virtual const char* GetCurrentMapName() { return ""; }
    // Selects the character of the account's list with that id and makes its map id text the
    // transport map id; false, changing nothing, when the list has no such character.
    virtual bool SelectCharacterForMap(RHXu32 characterId)
    {
        (void)characterId;
        return false;
    }
    // Starts the connectionless handshake with the map server at "ip:port"
    // (ClientPacketHandler::ConnectToMapServer, which needs the game-connection host's server list).
    virtual void ConnectToMapServer(const char* addressText);

    // The local player.
    virtual bool HasLocalPlayer() { return false; }
    virtual RHXu32 GetPlayerId() { return 0; }
    virtual RHXi16 GetPlayerLevel() { return 0; }
    virtual RHXu32 GetPlayerLegionId() { return 0; }
    virtual const char* GetPlayerName() { return ""; }
    // Sends a quick message over the game connection (request 72 with the 16-bit value 1).
    virtual void SendShortcutMessage(const char* text) { (void)text; }
};

// The chat windows of the game view. Until the game view registers its sink the texts go nowhere.
class CChatNoticeSink
{
  public:
    virtual ~CChatNoticeSink() = default;
    // A white notice line in the chat windows.
    virtual void AddNoticeToChat(const char* text) = 0;
    // A system line in a 32-bit colour (0xAARRGGBB).
    virtual void AddSystemChatMessage(const char* text, RHXu32 colour) = 0;
    // The scrolling message across the screen.
    virtual void ShowSlipMessage(const char* text) = 0;
    // A plain line in the four chat windows.
    virtual void AddChatLine(const char* text) = 0;
};

// Null restores the "not available" host; the host must outlive its registration.
void SetChatGameplayHost(CChatGameplayHost* host);
CChatGameplayHost& GetChatGameplayHost();
// Null: texts go nowhere.
void SetChatNoticeSink(CChatNoticeSink* sink);
CChatNoticeSink* GetChatNoticeSink();
