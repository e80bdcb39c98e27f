// MapServer: the stand-in map server's handshake, connections and map entry.
#include "MapServer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "ConnectionlessWriter.h"
#include "GameObjectUpdateWriter.h"
#include "GhostSectionWriter.h"
#include "InteriorUpdateWriter.h"
#include "LightUpdateWriter.h"
#include "LightningUpdateWriter.h"
#include "PrecipitationUpdateWriter.h"
#include "Network/PacketStream.h"
#include "PlayerUpdateWriter.h"
#include "SkyUpdateWriter.h"
#include "StaticActorUpdateWriter.h"
#include "TriggerUpdateWriter.h"
#include "WaterUpdateWriter.h"
#include "TerrainUpdateWriter.h"
#include "WorldObjectUpdateWriter.h"

namespace
{
constexpr RHXu8 kAskAccepted = 17;
constexpr RHXu8 kConnectAccepted = 18;
constexpr RHXu8 kWrongLogin = 3;
constexpr RHXu8 kNoAccount = 4;
constexpr RHXu8 kWrongCharacter = 9;
constexpr RHXu8 kMapFull = 20;
constexpr RHXu32 kLoadSceneType = 4;
// The client's window of outstanding data packets.
constexpr RHXu32 kSendWindow = 30;
// The server's string id of the path command's name.
constexpr RHXu32 kPathCommandString = 1;
// Ordered events may run this far ahead of the last one known to be delivered.
constexpr RHXu32 kEventWindow = 126;

std::string PeerText(const MapPeer& peer)
{
    return std::to_string(peer.address >> 24) + "." + std::to_string((peer.address >> 16) & 255) + "." +
           std::to_string((peer.address >> 8) & 255) + "." + std::to_string(peer.address & 255) + ":" +
           std::to_string(peer.port);
}

CMatrixF Placement(const RHXf32 position[3], RHXf32 yaw)
{
    CMatrixF m{};
    const RHXf32 c = std::cos(yaw), s = std::sin(yaw);
    // A turn about the up axis, then the position.
    m.m[0] = c, m.m[1] = -s, m.m[2] = 0, m.m[3] = position[0];
    m.m[4] = s, m.m[5] = c, m.m[6] = 0, m.m[7] = position[1];
    m.m[8] = 0, m.m[9] = 0, m.m[10] = 1, m.m[11] = position[2];
    m.m[12] = 0, m.m[13] = 0, m.m[14] = 0, m.m[15] = 1;
    return m;
}

// The whole ghost on creation; later only its motion. A monster's kind part goes with every update;
// a loot body's too, with its body part naming its owner (the entering character).
GameObjectUpdate GhostUpdate(const MapGhost& ghost, bool creation, RHXu32 owner)
{
    GameObjectUpdate update;
    GameObjectUpdate::Motion motion;
    motion.transform = Placement(creation ? ghost.position : ghost.updatePosition, ghost.yaw);
    update.motion = motion;
    if (creation)
    {
        if (ghost.kind != "loot")
            update.dataBlock = ghost.dataName;
        GameObjectUpdate::Identity identity;
        identity.name = ghost.name;
        identity.level = ghost.level;
        update.identity = identity;
        GameObjectUpdate::Vitals vitals;
        const RHXi32 values[9] = {ghost.hp, 100, 0, 50, 50, 0, 0, 0, 0};
        std::copy(std::begin(values), std::end(values), vitals.values);
        update.vitals = vitals;
    }
    if (ghost.kind == "monster")
        update.monster = GameObjectUpdate::Monster{};
    if (ghost.kind == "loot")
    {
        GameObjectUpdate::Monster dead;
        dead.state = 6;
        dead.dead = true;
        dead.lootOwner = true;
        update.monster = dead;
        update.body = GameObjectUpdate::Body{true, owner};
    }
    return update;
}

// A player ghost carries the player's own groups after the game object part; a terrain ghost sends
// a terrain block's update, the sun and light objects their own.
void WriteGhost(CPacketStream& stream, const MapGhost& ghost, bool creation, RHXu32 owner = 0)
{
    if (ghost.kind == "terrain")
    {
        // Its settings on creation; a later update carries its (empty) list of holes.
        TerrainUpdate terrain;
        if (creation)
            terrain.initial = TerrainUpdate::Initial{ghost.fileCrc, ghost.terrainFile, ghost.detailTexture,
                                                     ghost.bumpTexture, 1.0f, 0.01f, 8, ghost.squareSize};
        else
            terrain.emptiesOnly = true;
        terrain.Write(stream);
        return;
    }
    if (ghost.kind == "interior")
    {
        // Its file, CRC and placement on creation; a later update repeats nothing.
        InteriorUpdate interior;
        std::copy(std::begin(ghost.position), std::end(ghost.position), interior.position);
        interior.yaw = ghost.yaw;
        if (creation)
            interior.initial = InteriorUpdate::Initial{ghost.fileCrc, ghost.interiorFile};
        interior.Write(stream);
        return;
    }
    if (ghost.kind == "objects")
    {
        // The client object list's file name, in the first update only.
        if (stream.WriteFlag(creation))
            stream.WriteString(ghost.objectList.c_str());
        return;
    }
    if (ghost.kind == "sky")
    {
        // Its settings on creation; a later update repeats its distances.
        SkyUpdate sky;
        if (creation)
        {
            SkyUpdate::Initial initial;
            initial.materialList = ghost.materialList;
            std::copy(std::begin(ghost.fogColor), std::end(ghost.fogColor), initial.fogColor);
            std::copy(std::begin(ghost.cloudHeight), std::end(ghost.cloudHeight), initial.cloudHeight);
            if (ghost.hasFogVolume)
            {
                SkyUpdate::Volume volume;
                volume.visibleDistance = ghost.fogVolume[0];
                volume.bottom = ghost.fogVolume[1];
                volume.top = ghost.fogVolume[2];
                std::copy(std::begin(ghost.fogColor), std::end(ghost.fogColor), volume.colour);
                initial.volumes.push_back(volume);
            }
            initial.useDaylightCycle = ghost.useDaylightCycle;
            initial.timeScale = ghost.timeScale;
            sky.initial = initial;
        }
        sky.distances = std::make_pair(ghost.visibleDistance, ghost.fogDistance);
        sky.Write(stream);
        return;
    }
    if (ghost.kind == "sun")
    {
        SunUpdate sun;
        sun.FromAngles(ghost.azimuth, ghost.elevation);
        std::copy(std::begin(ghost.color), std::end(ghost.color), sun.colour);
        std::copy(std::begin(ghost.ambient), std::end(ghost.ambient), sun.ambient);
        sun.Write(stream);
        return;
    }
    if (ghost.kind == "missionarea")
    {
        MissionAreaUpdate area;
        area.area = MissionAreaUpdate::Area{static_cast<RHXi32>(ghost.area[0]), static_cast<RHXi32>(ghost.area[1]),
                                            static_cast<RHXi32>(ghost.area[2]), static_cast<RHXi32>(ghost.area[3]),
                                            ghost.flightCeiling[0], ghost.flightCeiling[1]};
        area.Write(stream);
        return;
    }
    if (ghost.kind == "spawncircle")
    {
        SpawnCircleUpdate circle;
        circle.circle = SpawnCircleUpdate::Circle{Placement(ghost.position, ghost.yaw), false,
                                                  static_cast<RHXu32>(ghost.spawnCircle[0]),
                                                  static_cast<RHXu32>(ghost.spawnCircle[1]),
                                                  static_cast<RHXu32>(ghost.spawnCircle[2])};
        circle.Write(stream);
        return;
    }
    if (ghost.kind == "sunflare")
    {
        SunLightUpdate sun;
        sun.transform = Placement(ghost.position, 0.0f);
        sun.azimuth = ghost.azimuth;
        sun.elevation = ghost.elevation;
        sun.Write(stream);
        return;
    }
    if (ghost.kind == "light")
    {
        LightObjectUpdate light;
        if (creation)
        {
            light.dataBlock = ghost.dataName;
            light.attached = std::optional<CPoint3F>{};
        }
        light.transform = Placement(creation ? ghost.position : ghost.updatePosition, ghost.yaw);
        light.Write(stream);
        return;
    }
    if (ghost.kind == "trigger")
    {
        // The area's name in the first update; the placement and volume in every one.
        TriggerUpdate trigger;
        if (creation)
            trigger.dataBlock = ghost.dataName;
        trigger.transform = Placement(ghost.position, ghost.yaw);
        std::copy(std::begin(ghost.scale), std::end(ghost.scale), trigger.scale);
        trigger.SetBox(ghost.triggerBox, ghost.triggerBox + 3);
        trigger.Write(stream);
        return;
    }
    if (ghost.kind == "emitter")
    {
        // A particle emitter node: its datablock name (a particle repository record of the
        // client) in the first update, its transform and scale in every one.
        if (stream.WriteFlag(creation))
            stream.WriteString(ghost.dataName.c_str(), 32);
        const CMatrixF transform = Placement(ghost.position, ghost.yaw);
        for (RHXf32 f : transform.m)
            stream.WriteRawFloat(f);
        for (int i = 0; i < 3; ++i)
            stream.WriteRawFloat(1.0f);
        return;
    }
    if (ghost.kind == "dynamic")
    {
        // A dynamic object: its datablock and placement on creation, following its path from the
        // start; later updates carry nothing (the client moves it along the path itself).
        DynamicObjectUpdate dynamic;
        if (creation)
        {
            dynamic.base.dataBlock = ghost.dataName;
            GameObjectUpdate::Motion motion;
            motion.transform = Placement(ghost.position, ghost.yaw);
            dynamic.base.motion = motion;
            dynamic.motion = DynamicObjectUpdate::Motion{1, 0.0f, -1, 0};
        }
        dynamic.Write(stream);
        return;
    }
    if (ghost.kind == "static")
    {
        // A static actor: its placement and shape in the first update only.
        StaticActorUpdate actor;
        if (creation)
            actor.placement = StaticActorUpdate::Placement{Placement(ghost.position, ghost.yaw),
                                                           {ghost.scale[0], ghost.scale[1], ghost.scale[2]}, ghost.shape};
        actor.Write(stream);
        return;
    }
    if (ghost.kind == "precipitation")
    {
        // Its datablock name (a record of the client's precipitation table) and the settings in
        // the first update; nothing changes afterwards.
        PrecipitationUpdate rain;
        if (creation)
        {
            rain.dataBlock = ghost.dataName;
            PrecipitationUpdate::Settings settings;
            settings.numDrops = ghost.numDrops;
            settings.boxWidth = ghost.precipitationBox[0];
            settings.boxHeight = ghost.precipitationBox[1];
            rain.settings = settings;
        }
        rain.Write(stream);
        return;
    }
    if (ghost.kind == "lightning")
    {
        // The storm's place, extent and strike settings in the first update, without a datablock.
        LightningUpdate storm;
        if (creation)
        {
            LightningUpdate::State state;
            for (int axis = 0; axis < 3; ++axis)
            {
                state.position[axis] = ghost.position[axis];
                state.scale[axis] = ghost.scale[axis];
            }
            state.strikesPerMinute = ghost.strikesPerMinute;
            storm.state = state;
        }
        storm.Write(stream);
        return;
    }
    if (ghost.kind == "water")
    {
        // The whole description in every update; the receiver rebuilds its depth masks each time.
        WaterUpdate water;
        std::copy(std::begin(ghost.position), std::end(ghost.position), water.position);
        std::copy(std::begin(ghost.scale), std::end(ghost.scale), water.scale);
        std::copy(std::begin(ghost.waterTextures), std::end(ghost.waterTextures), water.textures);
        water.liquidType = ghost.liquidType;
        water.Write(stream);
        return;
    }
    if (ghost.kind != "player")
    {
        GhostUpdate(ghost, creation, owner).Write(stream);
        return;
    }
    PlayerUpdate player;
    player.object = GhostUpdate(ghost, creation, 0);
    if (creation)
    {
        PlayerUpdate::Look look;
        look.playerId = ghost.playerId;
        player.look = look;
        PlayerUpdate::Options options;
        options.yaw = ghost.yaw;
        options.optionWord = ghost.optionWord;
        player.options = options;
    }
    player.Write(stream);
}
} // namespace

class MapServer::Connection
{
  public:
    enum Phase
    {
        Waiting,
        CreatePending,
        Creating,
        Created,
        UpdatePending,
        Updating,
        Updated,
        DeletePending,
        Deleting,
        Deleted
    };
    struct GhostSend
    {
        std::size_t ghost = 0;
        Phase sent = Creating;
    };
    struct Notice
    {
        std::vector<std::pair<RHXu32, MapWire::ServerEvent>> events;
        std::vector<GhostSend> ghosts;
        bool current = false, maximum = false;
        bool control = false;
    };
    // The control state goes once the client has the player's ghost, until a packet with it arrives.
    enum ControlPhase
    {
        ControlWaiting,
        ControlPending,
        ControlSending,
        ControlSet
    };

    Connection(MapServer& server, const MapPeer& peer, RHXu32 sequence, RHXu32 characterId, int number, long long now)
        : m_server(server), peer(peer), sequence(sequence), characterId(characterId), number(number),
          protocol(sequence ^ server.m_scenario.serverId), lastReceived(now), lastPing(now),
          phases(server.m_scenario.ghosts.size(), Waiting)
    {
        const MapScenario& scenario = server.m_scenario;
        for (const PeerCharacter& character : scenario.peers.characters)
            if (character.id == characterId)
                for (std::size_t i = 0; i < scenario.ghosts.size(); ++i)
                    if (scenario.ghosts[i].kind == "player" && PeerSameName(scenario.ghosts[i].name, character.name))
                        controlGhost = static_cast<long long>(i);
        for (std::size_t i = 0; i < scenario.dataBlocks.size() && i < 16; ++i)
            PostDataBlock(i);
        if (scenario.dataBlocks.empty())
            StartGhosting();
    }

    void Log(const std::string& text) { m_server.m_log("map " + std::to_string(number) + ": " + text); }

    // The player ghost of another character of the scenario's accounts: that character is not in
    // the world (only the entering one is), so its ghost is not sent. Player ghosts named after no
    // character are other players and are sent.
    bool IsOfflineCharacter(std::size_t ghost) const
    {
        const MapScenario& scenario = m_server.m_scenario;
        if (scenario.ghosts[ghost].kind != "player" || static_cast<long long>(ghost) == controlGhost)
            return false;
        for (const PeerCharacter& character : scenario.peers.characters)
            if (PeerSameName(scenario.ghosts[ghost].name, character.name))
                return true;
        return false;
    }

    void Post(MapWire::ServerEvent event) { queue.emplace(nextSendSequence++, std::move(event)); }

    void PostDataBlock(std::size_t index)
    {
        const MapScenario& scenario = m_server.m_scenario;
        MapWire::ServerEvent event;
        event.kind = MapWire::ServerEvent::DataBlock;
        event.a = scenario.dataBlocks[index].id;
        event.b = scenario.dataBlocks[index].classId;
        event.c = static_cast<RHXu32>(index);
        event.d = static_cast<RHXu32>(scenario.dataBlocks.size());
        Post(event);
    }

    // After the datablocks: the network path table, the scene to load, then ghosting with the
    // ghost-always objects.
    void StartGhosting()
    {
        const MapScenario& scenario = m_server.m_scenario;
        if (!scenario.paths.empty())
        {
            // The command's name as a net string, then one command per path.
            MapWire::ServerEvent name;
            name.kind = MapWire::ServerEvent::NetString;
            name.a = kPathCommandString;
            name.text = "NetworkPath";
            Post(name);
            for (MapWire::ServerEvent& command : MapWire::PathCommands(kPathCommandString, scenario.paths))
                Post(std::move(command));
        }
        if (!scenario.loadScene.empty())
        {
            MapWire::ServerEvent scene;
            scene.kind = MapWire::ServerEvent::ClientMessage;
            scene.a = kLoadSceneType;
            scene.text = scenario.loadScene;
            Post(scene);
        }
        ghostingSequence = sequence + 1;
        RHXu32 always = 0;
        for (const MapGhost& ghost : scenario.ghosts)
            always += ghost.always;
        MapWire::ServerEvent starting;
        starting.kind = MapWire::ServerEvent::GhostingMessage;
        starting.a = ghostingSequence;
        starting.b = 3;
        starting.c = always;
        Post(starting);
        for (std::size_t i = 0; i < scenario.ghosts.size(); ++i)
        {
            const MapGhost& ghost = scenario.ghosts[i];
            if (!ghost.always)
                continue;
            MapWire::ServerEvent object;
            object.kind = MapWire::ServerEvent::GhostAlways;
            object.a = ghost.index;
            object.b = ghost.classId;
            object.update = [&ghost, owner = OwnerId()](CPacketStream& stream)
            { WriteGhost(stream, ghost, true, owner); };
            Post(object);
            phases[i] = Creating;
        }
        MapWire::ServerEvent done;
        done.kind = MapWire::ServerEvent::GhostingMessage;
        done.a = ghostingSequence;
        done.b = 0;
        Post(done);
        Log("ghosting starts with " + std::to_string(always) + " ghost-always objects");
    }

    // The control player's first area, its inventory, its skills and its shortcut bar, once it
    // is there to take them.
    void PostSkills()
    {
        const MapScenario& scenario = m_server.m_scenario;
        if (!scenario.initialArea.empty())
        {
            MapWire::ServerEvent area;
            area.kind = MapWire::ServerEvent::InitArea;
            area.text = scenario.initialArea;
            Post(area);
            Log("initial area " + scenario.initialArea + " sent");
        }
        PostInventory();
        PostEquipmentAndMoney();
        if (scenario.skills.empty())
            return;
        MapWire::ServerEvent skills;
        skills.kind = MapWire::ServerEvent::Skills;
        skills.ids = scenario.skills;
        Post(skills);
        for (const auto& [position, id] : scenario.shortcutBar)
        {
            MapWire::ServerEvent slot;
            slot.kind = MapWire::ServerEvent::ShortcutPanel;
            slot.a = position;
            slot.b = id;
            Post(slot);
        }
        Log(std::to_string(scenario.skills.size()) + " skills and " + std::to_string(scenario.shortcutBar.size()) +
            " shortcut-bar slots sent");
    }

    // What the control player wears and its money, as the scenario gives them.
    void PostEquipmentAndMoney()
    {
        const MapScenario& scenario = m_server.m_scenario;
        for (const MapScenario::WornItem& worn : scenario.equipment)
        {
            MapWire::ServerEvent event;
            event.kind = MapWire::ServerEvent::Equipment;
            event.a = worn.position;
            event.itemId = worn.itemId;
            event.itemCount = 1;
            Post(event);
        }
        if (!scenario.equipment.empty())
            Log(std::to_string(scenario.equipment.size()) + " equipment positions sent");
        if (!scenario.money)
            return;
        MapWire::ServerEvent money;
        money.kind = MapWire::ServerEvent::PlayerMoney;
        money.a = *scenario.money;
        Post(money);
        Log("money " + std::to_string(*scenario.money) + " sent");
    }

    // The inventory starts as the scenario's and follows the player's moves and uses.
    void PostInventory()
    {
        for (const MapScenario::InventoryItem& item : m_server.m_scenario.inventory)
        {
            inventory[item.slot] = {item.itemId, item.count};
            PostInventorySlot(item.slot);
        }
        if (!inventory.empty())
            Log(std::to_string(inventory.size()) + " inventory slots sent");
    }
    void PostInventorySlot(RHXu32 slot)
    {
        MapWire::ServerEvent event;
        event.kind = MapWire::ServerEvent::InventoryCell;
        event.a = slot;
        if (auto at = inventory.find(slot); at != inventory.end())
        {
            event.b = at->second.first;
            event.c = at->second.second;
        }
        Post(event);
    }
    // Request 11 between two inventory cells swaps them; request 14 on an inventory cell uses one
    // of its items.
    bool OnItemRequest(const MapWire::ClientEvent& event)
    {
        const std::vector<RHXi32>& v = event.shorts;
        const auto cell = [](RHXi32 value) { return value >= 0 && value < 120; };
        if (event.requestCode == 11 && v.size() >= 6 && v[0] == 1 && v[3] == 1 && cell(v[1]) && cell(v[4]))
        {
            const RHXu32 from = static_cast<RHXu32>(v[1]), to = static_cast<RHXu32>(v[4]);
            auto source = inventory.find(from);
            if (source == inventory.end() || from == to)
                return true;
            auto target = inventory.find(to);
            if (target == inventory.end())
            {
                inventory[to] = source->second;
                inventory.erase(source);
            }
            else
                std::swap(source->second, target->second);
            PostInventorySlot(from);
            PostInventorySlot(to);
            Log("inventory " + std::to_string(from) + " and " + std::to_string(to) + " exchanged");
            return true;
        }
        if (event.requestCode == 14 && v.size() >= 2 && v[0] == 1 && cell(v[1]))
        {
            const RHXu32 slot = static_cast<RHXu32>(v[1]);
            auto at = inventory.find(slot);
            if (at == inventory.end())
                return true;
            if (--at->second.second == 0)
                inventory.erase(at);
            PostInventorySlot(slot);
            Log("inventory " + std::to_string(slot) + " used");
            return true;
        }
        return false;
    }

    // The team of the entering character: the team notice's member data (operation 16) of each
    // other member, the founder as the leader.
    void PostTeam()
    {
        const MapScenario& scenario = m_server.m_scenario;
        constexpr RHXu32 kTeamNotice = 9;
        constexpr RHXi32 kMemberData = 16;
        for (const MapScenario::Team& team : scenario.teams)
        {
            if (std::find(team.members.begin(), team.members.end(), characterId) == team.members.end())
                continue;
            for (RHXu32 member : team.members)
                for (const PeerCharacter& character : scenario.peers.characters)
                    if (character.id == member && member != characterId)
                    {
                        MapWire::ServerEvent notice;
                        notice.kind = MapWire::ServerEvent::ServerNotice;
                        notice.a = kTeamNotice;
                        // Body type 0, the level, four looks, the leader flag.
                        notice.shorts = {
                            kMemberData, 0, character.level, 0, 0, 0, 0, member == team.members[0] ? 1 : 0};
                        notice.ints = {static_cast<RHXi32>(member)};
                        notice.args = {character.name};
                        Post(notice);
                    }
            Log("team " + std::to_string(team.id) + " sent");
            return;
        }
    }

    void Delivered(const MapWire::ServerEvent& event)
    {
        const MapScenario& scenario = m_server.m_scenario;
        if (event.kind == MapWire::ServerEvent::DataBlock)
        {
            ++dataBlocksDelivered;
            if (event.c + 16 < scenario.dataBlocks.size())
                PostDataBlock(event.c + 16);
            if (dataBlocksDelivered == scenario.dataBlocks.size())
            {
                Log(std::to_string(dataBlocksDelivered) + " datablocks delivered");
                StartGhosting();
            }
        }
        else if (event.kind == MapWire::ServerEvent::GhostAlways)
        {
            for (std::size_t i = 0; i < scenario.ghosts.size(); ++i)
                if (scenario.ghosts[i].index == event.a && phases[i] == Creating)
                    GhostArrived(i);
        }
    }

    void GhostArrived(std::size_t i)
    {
        const MapGhost& ghost = m_server.m_scenario.ghosts[i];
        ++created;
        Log("ghost " + ghost.key + " created");
        if (static_cast<long long>(i) == controlGhost && control == ControlWaiting)
            control = ControlPending;
        phases[i] = ghost.hasUpdate ? UpdatePending : ghost.deleteAfter ? DeletePending : Created;
        // A storm strikes its few times once it is there, at points spread across its width.
        if (ghost.kind == "lightning")
            for (RHXu32 k = 0; k < ghost.strikes; ++k)
            {
                MapWire::ServerEvent strike;
                strike.kind = MapWire::ServerEvent::LightningStrike;
                strike.a = ghost.index;
                strike.x = (static_cast<RHXf32>(k) + 0.5f) / static_cast<RHXf32>(ghost.strikes);
                strike.y = 0.5f;
                Post(strike);
            }
    }

    // A ghost record whose packet arrived or was lost.
    void GhostNotice(const GhostSend& send, bool delivered)
    {
        const MapGhost& ghost = m_server.m_scenario.ghosts[send.ghost];
        Phase& phase = phases[send.ghost];
        if (phase != send.sent)
            return;
        if (!delivered)
        {
            phase = static_cast<Phase>(send.sent - 1);
            return;
        }
        if (send.sent == Creating)
            GhostArrived(send.ghost);
        else if (send.sent == Updating)
        {
            ++updated;
            Log("ghost " + ghost.key + " updated");
            phase = ghost.deleteAfter ? DeletePending : Updated;
        }
        else if (send.sent == Deleting)
        {
            ++deleted;
            Log("ghost " + ghost.key + " deleted");
            phase = Deleted;
        }
    }

    void Settle(bool delivered)
    {
        if (notices.empty())
            return;
        Notice notice = std::move(notices.front());
        notices.pop_front();
        if (notice.control)
        {
            control = delivered ? ControlSet : ControlPending;
            if (delivered && !controlAnnounced)
            {
                controlAnnounced = true;
                Log("the control object is set");
                PostSkills();
                PostTeam();
            }
        }
        if (!delivered)
        {
            currentChanged |= notice.current;
            maximumChanged |= notice.maximum;
            for (auto& [seq, event] : notice.events)
                queue.emplace(seq, std::move(event));
        }
        else
        {
            for (auto& [seq, event] : notice.events)
            {
                deliveredAhead.insert(seq);
                Delivered(event);
            }
            while (deliveredAhead.erase(static_cast<RHXu32>(lastAcked + 1)))
                ++lastAcked;
        }
        for (const GhostSend& send : notice.ghosts)
            GhostNotice(send, delivered);
    }

    void OnClientEvents(const MapWire::ClientPacket& packet)
    {
        for (const MapWire::ClientEvent& event : packet.events)
        {
            if (!event.ordered)
            {
                Handle(event);
                continue;
            }
            RHXu32 widened = event.sequence | (nextReceive & ~127u);
            if (widened < nextReceive)
                widened += 128;
            if (waiting.count(widened) == 0)
                waiting.emplace(widened, event);
        }
        for (auto it = waiting.find(nextReceive); it != waiting.end(); it = waiting.find(nextReceive))
        {
            Handle(it->second);
            waiting.erase(it);
            ++nextReceive;
        }
        // Sequences far behind are resends of what was handled already.
        while (!waiting.empty() && waiting.begin()->first + 128 <= nextReceive)
            waiting.erase(waiting.begin());
    }

    void Handle(const MapWire::ClientEvent& event)
    {
        if (!event.understood)
        {
            Log("event class " + std::to_string(event.wireClass) + " ignored");
            return;
        }
        if (event.wireClass == MapWire::EventClasses().clientGamePlay)
        {
            OnRequest(event);
            return;
        }
        if (event.wireClass == MapWire::EventClasses().dropItem)
        {
            OnDropRequest(event);
            return;
        }
        if (event.wireClass == MapWire::EventClasses().pickupAllItem)
        {
            OnPickupAllRequest(event);
            return;
        }
        if (event.wireClass != MapWire::EventClasses().ghostingMessage)
            return;
        Log("ghosting message type " + std::to_string(event.ghostType));
        if (event.ghostType == 1 && event.ghostSequence == ghostingSequence && !ghostingActive)
        {
            ghostingActive = true;
            const MapScenario& scenario = m_server.m_scenario;
            for (std::size_t i = 0; i < scenario.ghosts.size(); ++i)
                if (!scenario.ghosts[i].always && !IsOfflineCharacter(i))
                    phases[i] = CreatePending;
        }
        else if (event.ghostType == 1)
            Log("ghosting answer for another sequence ignored");
    }

    // Request 8 talks to an NPC by its ghost index: with the reply 0 (the talk's opening, or no
    // reply at all) the NPC's conversation goes back; the reply its quest waits for accepts the
    // quest.
    void OnRequest(const MapWire::ClientEvent& event)
    {
        std::string values;
        for (const RHXi32 value : event.ints)
        {
            values += ' ';
            values += std::to_string(value);
        }
        Log("request " + std::to_string(event.requestCode) + (values.empty() ? "" : " with" + values));
        if (OnItemRequest(event))
            return;
        if (event.requestCode != 8 || event.ints.empty())
            return;
        const MapScenario& scenario = m_server.m_scenario;
        for (const MapGhost& ghost : scenario.ghosts)
        {
            if (ghost.kind != "npc" || ghost.talk.empty() || static_cast<RHXi32>(ghost.index) != event.ints[0])
                continue;
            if (event.ints.size() == 1 || event.ints[1] == 0)
            {
                MapWire::ServerEvent talk;
                talk.kind = MapWire::ServerEvent::Conversation;
                talk.text = ghost.talk;
                talk.options = ghost.talkOptions;
                Post(talk);
                Log("conversation " + ghost.talk + " sent");
            }
            else if (ghost.questId != 0 && event.ints[1] == ghost.questReply)
            {
                MapWire::ServerEvent quest;
                quest.kind = MapWire::ServerEvent::MissionAccepted;
                quest.a = ghost.questId;
                quest.variables = {{"step", "1"}};
                Post(quest);
                Log("quest " + std::to_string(ghost.questId) + " accepted");
            }
            return;
        }
    }

    // The entering character's player id: the owner of the loot bodies.
    RHXu32 OwnerId() const
    {
        return controlGhost < 0 ? 0 : m_server.m_scenario.ghosts[static_cast<std::size_t>(controlGhost)].playerId;
    }

    // Opening a loot body (kind 0, its ghost index) lists what it still holds and, the stand-in
    // taking no single items, asks the client to take them all (reason 12). The other requests
    // (cancel, single slots, discards) are only logged.
    void OnDropRequest(const MapWire::ClientEvent& event)
    {
        const RHXi32 value = event.ints.empty() ? 0 : event.ints[0];
        Log("drop request " + std::to_string(event.requestCode) + " with " + std::to_string(value));
        if (event.requestCode != 0)
            return;
        const MapScenario& scenario = m_server.m_scenario;
        for (std::size_t i = 0; i < scenario.ghosts.size(); ++i)
        {
            const MapGhost& ghost = scenario.ghosts[i];
            if (ghost.kind != "loot" || static_cast<RHXi32>(ghost.index) != value)
                continue;
            openLoot = static_cast<long long>(i);
            MapWire::ServerEvent list;
            list.kind = MapWire::ServerEvent::DropList;
            list.b = 1; // the window opens on the list
            if (!looted.count(i))
                for (std::size_t k = 0; k < ghost.loot.size(); ++k)
                    list.loot.push_back({ghost.loot[k].first, ghost.loot[k].second, static_cast<RHXu32>(k + 1)});
            Post(list);
            Log("loot " + ghost.key + " lists " + std::to_string(list.loot.size()) + " items");
            if (list.loot.empty())
                return;
            MapWire::ServerEvent takeAll;
            takeAll.kind = MapWire::ServerEvent::PickupAll;
            takeAll.a = 12;
            Post(takeAll);
            return;
        }
    }

    // Taking all (kind 3) puts the open body's items into the bag's first free slots, each told as
    // picked up (reason 4), and takes them off the list.
    void OnPickupAllRequest(const MapWire::ClientEvent& event)
    {
        Log("pick-up-all request " + std::to_string(event.requestCode));
        if (event.requestCode != 3 || openLoot < 0 || looted.count(static_cast<std::size_t>(openLoot)))
            return;
        const MapGhost& ghost = m_server.m_scenario.ghosts[static_cast<std::size_t>(openLoot)];
        looted.insert(static_cast<std::size_t>(openLoot));
        for (std::size_t k = 0; k < ghost.loot.size(); ++k)
        {
            MapWire::ServerEvent slot;
            slot.kind = MapWire::ServerEvent::InventorySlot;
            slot.a = 4;
            RHXu32 free = 0;
            while (inventory.count(free))
                ++free;
            slot.b = free;
            slot.itemId = ItemIdOfCode(ghost.loot[k].first);
            slot.itemCount = ghost.loot[k].second;
            inventory[free] = {slot.itemId, slot.itemCount};
            Post(slot);
            MapWire::ServerEvent taken;
            taken.kind = MapWire::ServerEvent::DropTaken;
            taken.a = static_cast<RHXu32>(k + 1);
            Post(taken);
        }
        Log("loot " + ghost.key + " taken into the bag");
        openLoot = -1;
    }

    void OnData(CPacketStream& stream)
    {
        MapWire::ClientPacket packet;
        MapWire::ReadClientPacket(stream, packet);
        if (packet.hasCurrentRate)
            current = packet.currentRate;
        if (packet.hasMaximumRate)
        {
            MapWire::Rate agreed;
            agreed.interval = std::max(packet.maximumRate.interval, kMaximumInterval);
            agreed.size = std::min(packet.maximumRate.size, kMaximumSize);
            if (agreed.interval != current.interval || agreed.size != current.size)
            {
                current = agreed;
                currentChanged = true;
            }
        }
        if (packet.moveCount > kSendWindow)
            Log("a packet with " + std::to_string(packet.moveCount) + " moves, more than the client's queue sends");
        WalkPlayer(packet);
        if (packet.firstMove <= nextMove)
        {
            const RHXu64 end = static_cast<RHXu64>(packet.firstMove) + packet.moveCount;
            if (end > nextMove && end <= 0xFFFFFFFFull)
                nextMove = static_cast<RHXu32>(end);
        }
        else
            Log("moves from " + std::to_string(packet.firstMove) + " skip past " + std::to_string(nextMove) +
                ": ignored");
        OnClientEvents(packet);
        if (!packet.problem.empty())
            Log(packet.problem);
    }

    // Once the control object is set, the moves not seen before walk the player: each turns it by
    // its yaw and carries it kWalkStep per full forward or sideways input; a move that changed
    // anything sends the control state again.
    void WalkPlayer(const MapWire::ClientPacket& packet)
    {
        if (control != ControlSet || controlGhost < 0)
            return;
        bool moved = false;
        for (std::size_t i = 0; i < packet.moves.size(); ++i)
        {
            const RHXu64 id = static_cast<RHXu64>(packet.firstMove) + i;
            if (id < nextMove)
                continue;
            const MapWire::MoveInput& move = packet.moves[i];
            if (move.x == 0 && move.y == 0 && move.yaw == 0)
                continue;
            walkYaw += move.yaw;
            walkAt[0] += (std::sin(walkYaw) * move.y + std::cos(walkYaw) * move.x) * kWalkStep;
            walkAt[1] += (std::cos(walkYaw) * move.y - std::sin(walkYaw) * move.x) * kWalkStep;
            moved = true;
        }
        if (moved)
            control = ControlPending;
    }

    // The next data packet: header, rates, game fields, ordered events, ghosts.
    MapWire::Bytes WriteData()
    {
        const MapScenario& scenario = m_server.m_scenario;
        RHXu8 buffer[kPacketStreamBufferSize] = {};
        char strings[CPacketStream::kStringBufferBytes] = {};
        CPacketStream stream(buffer, static_cast<RHXi32>(current.size), kPacketStreamBufferSize);
        stream.SetStringBuffer(strings);
        protocol.WriteHeader(stream, MapConnProtocol::kData);
        Notice notice;
        notice.current = currentChanged;
        notice.maximum = maximumChanged;
        MapWire::Rate maximumRate{kMaximumInterval, kMaximumSize};
        MapWire::WriteRateFields(stream, currentChanged ? &current : nullptr, maximumChanged ? &maximumRate : nullptr);
        currentChanged = maximumChanged = false;
        if (control == ControlPending)
        {
            const MapGhost& player = scenario.ghosts[static_cast<std::size_t>(controlGhost)];
            if (!walkPlaced)
            {
                std::copy(std::begin(player.position), std::end(player.position), walkAt);
                walkYaw = player.yaw;
                walkPlaced = true;
            }
            MapWire::WriteServerGameFields(stream, nextMove, scenario.compressionPoint, static_cast<RHXi32>(player.index),
                                           [this](CPacketStream& s) {
                                               WritePlayerControlState(s, Placement(walkAt, walkYaw),
                                                                       CPoint3F{0.0f, 0.0f, 0.0f});
                                           });
            notice.control = true;
            control = ControlSending;
        }
        else
            MapWire::WriteServerGameFields(stream, nextMove, scenario.compressionPoint);

        const RHXi32 limit = static_cast<RHXi32>(current.size) * 8;
        // Events: each one is measured in a scratch stream first, so the packet stops before the one
        // that would not fit the write limit.
        std::vector<MapWire::SequencedEvent> chosen;
        RHXi32 estimate = stream.GetBitPosition() + 2;
        for (auto it = queue.begin(); it != queue.end(); ++it)
        {
            if (estimate > limit || static_cast<long long>(it->first) > lastAcked + kEventWindow)
                break;
            RHXu8 scratch[kPacketStreamBufferSize] = {};
            CPacketStream measure(scratch, sizeof scratch);
            MapWire::WriteEventFields(measure, it->second);
            estimate += 1 + 8 + 6 + measure.GetBitPosition();
            chosen.push_back({it->first, &it->second});
        }
        MapWire::WriteEventSection(stream, chosen);
        for (const MapWire::SequencedEvent& entry : chosen)
        {
            auto it = queue.find(entry.sequence);
            notice.events.emplace_back(entry.sequence, std::move(it->second));
            queue.erase(it);
        }

        std::vector<GhostSectionWriter::Record> records;
        for (int pass = 0; pass < 3; ++pass)
        {
            const Phase wanted = pass == 0 ? DeletePending : pass == 1 ? CreatePending : UpdatePending;
            for (std::size_t i = 0; i < phases.size() && stream.GetBitPosition() < limit; ++i)
            {
                if (phases[i] != wanted)
                    continue;
                const MapGhost& ghost = scenario.ghosts[i];
                GhostSectionWriter::Record record;
                record.index = static_cast<RHXi32>(ghost.index);
                record.deleted = wanted == DeletePending;
                if (wanted == CreatePending)
                    record.newClassId = static_cast<RHXi32>(ghost.classId);
                if (wanted != DeletePending)
                    record.update = [&ghost, wanted, owner = OwnerId()](CPacketStream& s)
                    { WriteGhost(s, ghost, wanted == CreatePending, owner); };
                records.push_back(record);
                phases[i] = static_cast<Phase>(wanted + 1);
                notice.ghosts.push_back({i, phases[i]});
                if (records.size() >= 8)
                    break;
            }
        }
        GhostSectionWriter::Write(stream, records);
        notices.push_back(std::move(notice));
        return MapWire::Bytes(buffer, buffer + stream.GetBytePosition());
    }

    MapWire::Bytes WriteBare(MapConnProtocol::PacketType type)
    {
        RHXu8 buffer[16] = {};
        CPacketStream stream(buffer, sizeof buffer);
        protocol.WriteHeader(stream, type);
        return MapWire::Bytes(buffer, buffer + stream.GetBytePosition());
    }

    MapServer& m_server;
    MapPeer peer;
    RHXu32 sequence;
    RHXu32 characterId;
    int number;
    MapConnProtocol protocol;
    long long lastReceived;
    long long lastSent = 0;
    long long lastPing;
    bool sentAny = false;
    RHXu64 datagrams = 0;
    MapWire::Rate current;
    bool currentChanged = false;
    bool maximumChanged = true;
    RHXu32 nextMove = 0;
    RHXu32 nextSendSequence = 0;
    std::map<RHXu32, MapWire::ServerEvent> queue;
    long long lastAcked = -1;
    std::set<RHXu32> deliveredAhead;
    RHXu32 nextReceive = 0;
    std::map<RHXu32, MapWire::ClientEvent> waiting;
    std::deque<Notice> notices;
    std::size_t dataBlocksDelivered = 0;
    RHXu32 ghostingSequence = 0;
    bool ghostingActive = false;
    std::vector<Phase> phases;
    std::size_t created = 0, updated = 0, deleted = 0;
    long long controlGhost = -1;
    // The loot body opened last and the bodies emptied; the bag fills from its first slot.
    long long openLoot = -1;
    std::set<std::size_t> looted;
    ControlPhase control = ControlWaiting;
    bool controlAnnounced = false;
    // The control player's inventory: slot to item id and count.
    std::map<RHXu32, std::pair<RHXu32, RHXu32>> inventory;
    // Where the moves have walked the player, from its scenario place on.
    static constexpr RHXf32 kWalkStep = 0.25f;
    bool walkPlaced = false;
    RHXf32 walkAt[3] = {0, 0, 0};
    RHXf32 walkYaw = 0;
};

MapServer::MapServer(const MapScenario& scenario, std::function<void(const std::string&)> log, long long idleMs)
    : m_scenario(scenario), m_log(std::move(log)), m_idleMs(idleMs)
{
}

MapServer::~MapServer() = default;

MapServer::Connection* MapServer::Find(const MapPeer& peer)
{
    for (auto& connection : m_connections)
        if (connection->peer == peer)
            return connection.get();
    return nullptr;
}

void MapServer::Send(const MapPeer& to, MapWire::Bytes bytes)
{
    m_output.push_back({to, std::move(bytes)});
}

void MapServer::Receive(const MapPeer& from, const RHXu8* data, std::size_t size, long long now)
{
    if (size == 0)
        return;
    if ((data[0] & 1) == 0)
    {
        const MapWire::ClientMessage message = MapWire::ParseClientMessage(data, size);
        if (message.type == MapWire::ClientMessageType::None)
        {
            m_log("map: " + PeerText(from) + ": ignored " + message.problem);
            return;
        }
        HandleMessage(from, message, now);
        return;
    }
    Connection* connection = Find(from);
    if (!connection)
    {
        m_log("map: a connection packet from " + PeerText(from) + ", which has no connection: ignored");
        return;
    }
    if (++connection->datagrams > kMaxDatagramsPerConnection)
    {
        connection->Log("too many datagrams: the connection ends");
        Send(from, ConnectionlessWriter::Dropped(m_scenario.serverId, connection->sequence));
        m_connections.erase(std::find_if(m_connections.begin(), m_connections.end(),
                                         [&](const auto& c) { return c.get() == connection; }));
        return;
    }
    char strings[CPacketStream::kStringBufferBytes] = {};
    CPacketStream stream(const_cast<RHXu8*>(data), static_cast<RHXi32>(size > 1500 ? 1500 : size));
    stream.SetStringBuffer(strings);
    const MapConnProtocol::Received header = connection->protocol.ReadHeader(stream);
    if (!header.accepted)
    {
        connection->Log("a packet header out of sequence or window: ignored");
        return;
    }
    connection->lastReceived = now;
    for (bool delivered : header.notices)
        connection->Settle(delivered);
    if (header.type == MapConnProtocol::kPing)
        Send(from, connection->WriteBare(MapConnProtocol::kAck));
    if (header.newData)
        connection->OnData(stream);
}

void MapServer::HandleMessage(const MapPeer& from, const MapWire::ClientMessage& message, long long now)
{
    const std::string who = PeerText(from);
    switch (message.type)
    {
    case MapWire::ClientMessageType::Ask: {
        if (m_scenario.askStatus != kAskAccepted)
        {
            m_log("map: " + who + ": 21 -> 22 status " + std::to_string(m_scenario.askStatus));
            Send(from, ConnectionlessWriter::AskAnswer(m_scenario.askStatus, 0, message.sequence));
            return;
        }
        std::erase_if(m_asks, [&](const PendingAsk& ask) { return ask.peer == from || now - ask.time > kAskLifetimeMs; });
        if (m_asks.size() >= kMaxPendingAsks)
            m_asks.erase(m_asks.begin());
        m_asks.push_back({from, message.sequence, now});
        m_log("map: " + who + ": 21 -> 22 status 17");
        Send(from, ConnectionlessWriter::AskAnswer(kAskAccepted, m_scenario.serverId, message.sequence));
        return;
    }
    case MapWire::ClientMessageType::Connect:
        Accept(from, message, now);
        return;
    case MapWire::ClientMessageType::Disconnect: {
        Connection* connection = Find(from);
        if (!connection || message.serverId != m_scenario.serverId || message.sequence != connection->sequence)
        {
            m_log("map: " + who + ": 25 for no connection of this address: ignored");
            return;
        }
        connection->Log("25 from the client: the connection ends");
        m_connections.erase(std::find_if(m_connections.begin(), m_connections.end(),
                                         [&](const auto& c) { return c.get() == connection; }));
        return;
    }
    case MapWire::ClientMessageType::AvoidMapLock:
        m_log("map: " + who + ": 132 taken");
        return;
    case MapWire::ClientMessageType::None:
        return;
    }
}

void MapServer::Accept(const MapPeer& from, const MapWire::ClientMessage& message, long long now)
{
    const std::string who = PeerText(from);
    if (Connection* existing = Find(from))
    {
        // The client sends 23 again when our 24 was lost: the same answer, no second connection.
        if (existing->sequence == message.sequence && message.serverId == m_scenario.serverId)
        {
            ConnectionlessWriter::Acceptance acceptance;
            acceptance.connectionValue = m_scenario.connectionValue;
            acceptance.dayOfWeek = m_scenario.clock[0], acceptance.hours = m_scenario.clock[1];
            acceptance.minutes = m_scenario.clock[2], acceptance.seconds = m_scenario.clock[3];
            Send(from, ConnectionlessWriter::ConnectAnswer(kConnectAccepted, m_scenario.serverId, message.sequence,
                                                           acceptance));
            return;
        }
        existing->Log("a new attempt from the same address replaces the connection");
        m_connections.erase(std::find_if(m_connections.begin(), m_connections.end(),
                                         [&](const auto& c) { return c.get() == existing; }));
    }
    auto ask = std::find_if(m_asks.begin(), m_asks.end(), [&](const PendingAsk& pending) {
        return pending.peer == from && pending.sequence == message.sequence;
    });
    if (ask == m_asks.end() || message.serverId != m_scenario.serverId)
    {
        m_log("map: " + who + ": 23 without a matching 21: ignored");
        return;
    }
    m_asks.erase(ask);
    auto refuse = [&](RHXu8 status, const char* why) {
        m_log("map: " + who + ": 23 -> 24 status " + std::to_string(status) + " (" + why + ")");
        Send(from, ConnectionlessWriter::ConnectAnswer(status, m_scenario.serverId, message.sequence));
    };
    const PeerAccount* account = nullptr;
    for (const PeerAccount& candidate : m_scenario.peers.accounts)
        if (PeerSameName(candidate.name, message.account))
            account = &candidate;
    if (!account)
        return refuse(kNoAccount, "no such account");
    if (account->loginValues[0] != message.loginValues[0] || account->loginValues[1] != message.loginValues[1])
        return refuse(kWrongLogin, "wrong login values");
    const PeerCharacter* character = nullptr;
    for (const PeerCharacter& candidate : m_scenario.peers.characters)
        if (candidate.id == message.characterId)
            character = &candidate;
    if (!character || !PeerSameName(character->account, account->name))
        return refuse(kWrongCharacter, "not a character of this account");
    if (m_scenario.connectStatus != kConnectAccepted)
        return refuse(m_scenario.connectStatus, "by the scenario");
    if (m_connections.size() >= kMaxConnections)
        return refuse(kMapFull, "no free connection");

    ConnectionlessWriter::Acceptance acceptance;
    acceptance.connectionValue = m_scenario.connectionValue;
    acceptance.dayOfWeek = m_scenario.clock[0], acceptance.hours = m_scenario.clock[1];
    acceptance.minutes = m_scenario.clock[2], acceptance.seconds = m_scenario.clock[3];
    m_log("map: " + who + ": 23 -> 24 status 18, character " + std::to_string(message.characterId));
    Send(from, ConnectionlessWriter::ConnectAnswer(kConnectAccepted, m_scenario.serverId, message.sequence, acceptance));
    m_connections.push_back(
        std::make_unique<Connection>(*this, from, message.sequence, message.characterId, ++m_accepted, now));
}

void MapServer::Tick(long long now)
{
    for (std::size_t i = 0; i < m_connections.size();)
    {
        Connection& connection = *m_connections[i];
        if (now - connection.lastReceived > m_idleMs)
        {
            connection.Log("idle: the connection ends");
            Send(connection.peer, ConnectionlessWriter::Dropped(m_scenario.serverId, connection.sequence));
            m_connections.erase(m_connections.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if ((!connection.sentAny || now - connection.lastSent >= connection.current.interval) &&
            connection.protocol.Outstanding() < kSendWindow)
        {
            Send(connection.peer, connection.WriteData());
            connection.lastSent = now;
            connection.sentAny = true;
        }
        if (now - connection.lastReceived > kPingIntervalMs && now - connection.lastPing > kPingIntervalMs)
        {
            connection.lastPing = now;
            Send(connection.peer, connection.WriteBare(MapConnProtocol::kPing));
        }
        ++i;
    }
}

void MapServer::Stop()
{
    for (auto& connection : m_connections)
    {
        connection->Log("the server stops: 25 sent");
        Send(connection->peer, ConnectionlessWriter::Dropped(m_scenario.serverId, connection->sequence));
    }
    m_connections.clear();
}

MapServer::Progress MapServer::GetProgress() const
{
    Progress progress;
    if (m_connections.empty())
        return progress;
    const Connection& connection = *m_connections.front();
    progress.connected = true;
    progress.dataBlocksDelivered = connection.dataBlocksDelivered;
    progress.ghostingActive = connection.ghostingActive;
    progress.ghostsCreated = connection.created;
    progress.ghostsUpdated = connection.updated;
    progress.ghostsDeleted = connection.deleted;
    progress.moveAck = connection.nextMove;
    progress.controlSet = connection.control == Connection::ControlSet;
    progress.currentRate = connection.current;
    return progress;
}
