// Fuzz target: client datagrams into the stand-in map server's parsers and connection flow.
// Byte 0: bit 0 lets the client in first (21, 23 from sender 0 with the scenario's values), so
// connection packets reach the header, packet and event readers. The rest is records: a sender
// byte (bit 0 picks one of two addresses), a 16-bit length (little-endian, at most 1500) and that
// many bytes, each one datagram; between records the clock moves 40 ms and the server ticks.
#include <cstddef>
#include <cstdint>

#include "MapServer.h"

namespace
{
// One account "a" (login values 1, 2) with character 1 "One"; a datablock, an always NPC, a
// monster that is updated and deleted, the player ghost "One" (the control object) and a loot body,
// so every stage of the entry and the loot requests can be reached.
const MapScenario& Scenario()
{
    static MapScenario scenario = [] {
        MapScenario made;
        PeerAccount account;
        account.name = "a";
        account.loginValues[0] = 1;
        account.loginValues[1] = 2;
        made.peers.accounts.push_back(account);
        PeerCharacter character;
        character.id = 1;
        character.account = "a";
        character.name = "One";
        made.peers.characters.push_back(character);
        made.serverId = 7;
        made.loadScene = "MAP1";
        made.dataBlocks.push_back({1000, 133});
        MapGhost npc;
        npc.key = "npc";
        npc.index = 2;
        npc.classId = 3;
        npc.kind = "npc";
        npc.dataName = "Npc_01";
        npc.always = true;
        MapGhost monster;
        monster.key = "monster";
        monster.index = 1;
        monster.classId = 2;
        monster.kind = "monster";
        monster.dataName = "Monster_01";
        monster.hasUpdate = true;
        monster.deleteAfter = true;
        MapGhost player;
        player.key = "one";
        player.index = 3;
        player.classId = 6;
        player.kind = "player";
        player.dataName = "Player_01";
        player.name = "One";
        player.playerId = 1;
        // A loot body, so that the drop and pick-up-all requests find something to open and take.
        MapGhost loot;
        loot.key = "loot";
        loot.index = 4;
        loot.classId = 4;
        loot.kind = "loot";
        loot.loot = {{"ITEM05_1_001", 1}};
        made.ghosts = {npc, monster, player, loot};
        return made;
    }();
    return scenario;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    MapServer server(Scenario(), [](const std::string&) {}, 5000);
    const MapPeer peers[2] = {{0x7F000001, 40000}, {0x7F000001, 40001}};
    long long now = 0;
    if (data[0] & 1)
    {
        const RHXu8 ask[] = {2, 21, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0, 0, 0};
        server.Receive(peers[0], ask, sizeof ask, now);
        const MapWire::Bytes connect = MapWire::ConnectMessage(7, 0x10, 1, 2, 1, "a");
        server.Receive(peers[0], connect.data(), connect.size(), now);
    }
    std::size_t at = 1;
    while (at + 3 <= size)
    {
        const MapPeer& from = peers[data[at] & 1];
        std::size_t length = static_cast<std::size_t>(data[at + 1]) | static_cast<std::size_t>(data[at + 2]) << 8;
        at += 3;
        if (length > 1500)
            length = 1500;
        if (length > size - at)
            length = size - at;
        server.Receive(from, data + at, length, now);
        at += length;
        now += 40;
        server.Tick(now);
        server.Output().clear();
    }
    server.Stop();
    return 0;
}
