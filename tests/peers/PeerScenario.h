// The scenario of the stand-in account and chat server: accounts, characters and chat settings.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// An item worn at an equipment position (0-25).
struct PeerWornItem
{
    RHXu32 position = 0, itemId = 0;
    bool operator==(const PeerWornItem&) const = default;
};
constexpr RHXu32 kPeerEquipmentPositions = 26;
// Reads "position item-id" pairs into out; false at the first pair with a position above 25 or an
// item id of 0, or a lone position at the end.
bool ParsePeerEquipment(const std::string& text, std::vector<PeerWornItem>& out);

struct PeerCharacter
{
    RHXu32 id = 0;
    std::string account;
    std::string name;
    std::string mapIdText;
    std::string mapName;
    RHXu16 level = 1;
    // Sent as a stored 2128-byte record instead of a zlib-compressed one.
    bool stored = false;
    RHXu32 nameFixFlag = 0;
    // The items the record's equipment entries hold (the selection preview shows them).
    std::vector<PeerWornItem> equipment;
};

struct PeerAccount
{
    std::string name;
    std::string password;
    std::string deletePassword;
    RHXu32 loginValues[2] = {0, 0};
    // 2 lets the account in; any other code is the refusal the login gets.
    RHXu8 loginStatus = 2;
};

// Read from an INI file of our own:
//   [Server]  Name, Tag, Load, MapPort, QueueLength, StartMapId, StartMapName
//   [Chat]    Banner (22 characters), Welcome, EchoName
//   [Account <name>]  Password, DeletePassword, LoginValue1, LoginValue2, Status
//   [Character <id>]  Account, Name, MapId, MapName, Level, Stored, NameFix
// Other sections (the map server's [Map]) are not read here.
struct PeerScenario
{
    std::string serverName = "Sample Server";
    std::string serverTag = "1";
    RHXu16 serverLoad = 0;
    RHXu16 mapPort = 0;
    RHXu32 queueLength = 0;
    std::string startMapId;
    std::string startMapName;
    std::string banner = "ZevChatServiceBanner01";
    std::string welcome = "Welcome to the stand-in chat server.";
    std::string echoName;
    std::vector<PeerAccount> accounts;
    std::vector<PeerCharacter> characters;

    // False with a reason in error when the file cannot be read or a value is out of range.
    bool Load(const std::string& fileName, std::string& error);

    PeerAccount* FindAccount(const std::string& name);
    PeerCharacter* FindCharacter(RHXu32 id);
    PeerCharacter* FindCharacterByName(const std::string& name);
    std::size_t CharacterCount(const std::string& account) const;
};

// Case-insensitive equality of two ASCII names, as the client compares them.
bool PeerSameName(const std::string& a, const std::string& b);

constexpr std::size_t kPeerBannerLength = 22;
// The character list's count byte is read as signed: 128 or more would be an empty list.
constexpr std::size_t kPeerMaxCharactersPerAccount = 127;
