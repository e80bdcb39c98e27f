// The map part of a stand-in scenario: the map server's answers, datablocks and ghosts.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Common/Types.h"
#include "PeerScenario.h"

struct MapClassTable;

// The id groups of the client's class numbering that ghosts and datablocks come from.
constexpr RHXi32 kGhostIdGroup = 0;
constexpr RHXi32 kDataBlockIdGroup = 128;

// A datablock the map server copies to the client: its object id (3-1026) and its class id as
// the client numbers its datablock classes (128-255). Every datablock class the sample uses packs
// no fields of its own, so the event carries the header only.
struct MapDataBlock
{
    RHXu32 id = 0;
    RHXu32 classId = 0;
};

// A ghost of the sample world, sent as a game object update: creation with every group, then at
// most one motion update, then (when asked) its deletion. A ghost marked Always is sent as a
// ghost-always object before normal ghosting starts.
struct MapGhost
{
    std::string key;
    RHXu32 index = 0;
    RHXu32 classId = 0;
    // monster, npc, player (a player ghost carries the player's groups after the game object's),
    // terrain, objects, sky or sun (a terrain block's, client object list's, sky's or sun's update
    // instead of a game object's), light (a light object of the client's light table, by DataName),
    // sunflare (the sun's flare), missionarea, spawncircle, water or trigger (that object's own
    // update), or static (a static actor's update: its placement and shape).
    std::string kind;
    std::string dataName;
    std::string name;
    RHXu16 level = 1;
    RHXf32 position[3] = {0, 0, 0};
    RHXf32 yaw = 0;
    bool hasUpdate = false;
    RHXf32 updatePosition[3] = {0, 0, 0};
    bool deleteAfter = false;
    bool always = false;
    // Weather (the rain, the storm): sent only when the server runs with its weather on.
    bool weather = false;
    // A player ghost's player id; the player ghost named like the connection's character becomes
    // that client's control object.
    RHXu32 playerId = 0;
    // The player's option word (its switches: 0x10 chat, 0x20 whisper, ...); 0 for the others.
    RHXu32 optionWord = 0;
    // The current HP the ghost is created with (of a maximum of 100).
    RHXi32 hp = 100;
    // A terrain ghost's settings, sent as its initial update: the ".ter" path the client loads
    // and the CRC of that file (from the scenario's FileCrc, or computed from the file beside the
    // scenario's content folder when none is given).
    std::string terrainFile;
    // An object list ghost's file (the client reads it from its own content).
    std::string objectList;
    // A static ghost's (a static actor of any kind: the windmill, the gate) ".dts" path and scale.
    std::string shape;
    std::string detailTexture;
    std::string bumpTexture;
    RHXi32 squareSize = 8;
    RHXu32 fileCrc = 0;
    // An interior ghost's ".dif" path (the client loads it); fileCrc is that file's CRC.
    std::string interiorFile;
    // A sky ghost's settings (its initial update): the material list the client loads, the fog,
    // one optional fog volume ("visible bottom top") and the day-night cycle.
    std::string materialList;
    RHXf32 fogColor[3] = {0.5f, 0.5f, 0.5f};
    RHXf32 visibleDistance = 250.0f;
    RHXf32 fogDistance = 250.0f;
    bool hasFogVolume = false;
    RHXf32 fogVolume[3] = {0, 0, 0};
    RHXf32 cloudHeight[3] = {0, 0, 0};
    bool useDaylightCycle = false;
    RHXu32 timeScale = 96000;
    // A sun's or sun flare's angles in degrees and the sun's colours.
    RHXf32 azimuth = 0.0f;
    RHXf32 elevation = 35.0f;
    RHXf32 color[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    RHXf32 ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    // A mission area ghost's rectangle (x, y, width, height) and flight ceiling and its range.
    RHXf32 area[4] = {768, 768, 512, 512};
    RHXf32 flightCeiling[2] = {2000.0f, 50.0f};
    // A spawn circle ghost's spread in x and y and its spawn height (its place is Position).
    RHXf32 spawnCircle[3] = {10, 10, 20};
    // A water ghost's block: Position is its corner, the scale its size and surface height above
    // it, then its liquid type and textures (surface, specular mask, env map over and under,
    // shore, normal map).
    RHXf32 scale[3] = {1.0f, 1.0f, 1.0f};
    RHXu32 liquidType = 1;
    std::string waterTextures[6];
    // A trigger ghost's box in its object space ("x0 y0 z0 x1 y1 z1"); its area is DataName.
    RHXf32 triggerBox[6] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    // A precipitation ghost's drops and its box around the camera ("width height").
    RHXi32 numDrops = 5000;
    RHXf32 precipitationBox[2] = {200.0f, 100.0f};
    // A lightning storm's strikes: the events sent once its ghost has arrived, and the random
    // strikes a minute its ghost is told of (the stand-in itself sends no more than these).
    RHXu32 strikes = 0;
    RHXi32 strikesPerMinute = 0;
    // An NPC's conversation, sent when the client talks to it: the dialog text's name (at most 15
    // characters; none: the NPC does not talk), its reply options (option key, reply value), and
    // the quest a reply of questReply accepts (with the variable "step" at "1").
    std::string talk;
    std::vector<std::pair<std::string, RHXi32>> talkOptions;
    RHXi32 questReply = -1;
    RHXu32 questId = 0;
    // A loot body's items (item code, count), drop ids 1, 2, ... in this order; the body belongs to
    // the entering character.
    std::vector<std::pair<std::string, RHXu32>> loot;
};

// Read from the same INI file as the account server ([Account]/[Character] through PeerScenario):
//   [Map]  Id, Name, ServerId, AskStatus (17 lets the ask through, else the refusal), ConnectStatus
//          (18, else the refusal every connect gets), ConnectionValue, Clock ("day hours minutes
//          seconds"), LoadScene (the text of the LoadScene notice), Compression ("x y z"),
//          Skills (the skill ids the control player gets once its control state arrived),
//          ShortcutBar (pairs "position skill" put on its shortcut bar after them), InitialArea
//          (the area name of at most 16 bytes the control player is told it stands in, before them),
//          Inventory (triples "slot item-id count" put in its inventory after them)
//          Teams (teams separated by ";", each a team id and its members' character ids, the
//          founder first: a member entering the world is told of each other member)
//   [DataBlock <id>]  Class (or ClassId)
//   [Ghost <key>]     Index, Class (or ClassId), Kind, DataName, Name, Level, Position ("x y z"), Yaw,
//                     Update ("x y z"), Delete (1), Always (1), Weather (1), PlayerId, OptionWord,
//                     Hp (the current HP of 100, 100 when absent)
//                     and for Kind = terrain: TerrainFile (relative to the content folder, the
//                     parent of the scenario's folder), DetailTexture, BumpTexture, SquareSize,
//                     FileCrc (computed from the file when absent)
//                     for Kind = sky: MaterialList, FogColor ("r g b"), VisibleDistance,
//                     FogDistance, FogVolume ("visible bottom top"), CloudHeight ("h0 h1 h2"),
//                     DaylightCycle (1), TimeScale
//                     for Kind = sun: Azimuth, Elevation, Color ("r g b a"), Ambient ("r g b a")
//                     for Kind = objects: ObjectList (the client object list file, a resource
//                     path of the client's content)
//                     for Kind = sunflare: Azimuth, Elevation
//                     for Kind = light: DataName (a record of the client's light table)
//                     for Kind = emitter: DataName (a record of the client's particle
//                     repository), Position, Yaw
//                     for Kind = missionarea: Area ("x y w h"), FlightCeiling ("ceiling range")
//                     for Kind = spawncircle: Position, Circle ("RadiusX RadiusY SpawnHeight")
//                     for Kind = water: Scale ("x y z"), LiquidType, SurfaceTexture,
//                     SpecularMaskTexture, EnvMapOverTexture, EnvMapUnderTexture, ShoreTexture,
//                     NormalMapTexture
//                     for Kind = trigger: DataName (an area of the client's area table),
//                     Position, Box ("x0 y0 z0 x1 y1 z1")
//                     for Kind = interior: InteriorFile (relative to the content folder),
//                     Position, Yaw, FileCrc (computed from the file when absent)
//                     for Kind = precipitation: DataName (a record of the client's precipitation
//                     table), NumDrops, Box ("width height")
//                     for Kind = lightning: Position (the storm's centre), Scale (its extent),
//                     Strikes (strike events sent once it has arrived), StrikesPerMinute
//                     for Kind = npc: Talk (the name of its greeting in the client's dialog
//                     texts), TalkOptions (pairs "key value"), TalkQuest ("reply questId": the
//                     quest that reply accepts; reply 0 is the talk's opening)
//                     for Kind = dynamic: DataName (a dynamic object datablock of the client
//                     naming one of the paths below), Position; it follows its path from the start
//                     for Kind = loot (a monster body, no datablock): Position, Loot ("code count"
//                     pairs): opened by the entering character, whose body it is, it lists them;
//                     taking them all puts them into the bag
//   [Path <id>]       Type (0-3), Points ("x y z ms" per marker): the paths of the network path
//                     table, named to the client by remote commands before the ghosts
struct MapPath
{
    RHXu32 id = 0;
    RHXu32 type = 0;
    std::vector<RHXf32> points; // x, y, z per marker
    std::vector<RHXu32> times;  // ms to the next marker
};

// The item id an item code "ITEMkk_s_nnn" numbers (kk * 10000 + s * 1000 + nnn, as the client's item
// table numbers its items); 0 for another text.
RHXu32 ItemIdOfCode(const std::string& code);

// A path's markers as the text of its command: "x y z ms" per marker, one space apart.
std::string MarkersText(const MapPath& path);

struct MapScenario
{
    PeerScenario peers;
    RHXu32 mapId = 0;
    std::string mapName;
    RHXu32 serverId = 7001;
    RHXu8 askStatus = 17;
    RHXu8 connectStatus = 18;
    RHXu32 connectionValue = 1;
    RHXu32 clock[4] = {1, 12, 0, 0};
    std::string loadScene;
    RHXf32 compressionPoint[3] = {0, 0, 0};
    std::vector<MapDataBlock> dataBlocks;
    std::vector<MapGhost> ghosts;
    std::vector<MapPath> paths;
    std::vector<RHXu32> skills;
    std::vector<std::pair<RHXu32, RHXu32>> shortcutBar; // position 0-23, skill id
    std::string initialArea;                             // the control player's first area ("": none sent)
    struct InventoryItem
    {
        RHXu32 slot = 0, itemId = 0, count = 0;
        bool operator==(const InventoryItem&) const = default;
    };
    std::vector<InventoryItem> inventory; // slots 0-119
    using WornItem = PeerWornItem;
    std::vector<WornItem> equipment; // positions 0-25
    std::optional<RHXu32> money;     // the control player's money, sent when set
    struct Team
    {
        RHXu32 id = 0;
        std::vector<RHXu32> members; // character ids, the founder first
    };
    std::vector<Team> teams;

    // False with a reason in error when the file cannot be read or a value is out of range. A
    // section's Class is looked up in classes (the client program's class table); a scenario that
    // names classes needs one.
    bool Load(const std::string& fileName, std::string& error, const MapClassTable* classes = nullptr);
    // Leaves out the weather ghosts: the map stays dry unless its weather is asked for.
    void DropWeather();
};

// The ghost indexes the map server hands out lie below this (the client's table holds 16384).
constexpr RHXu32 kMapMaxGhostIndex = 16383;
constexpr std::size_t kMapMaxDataBlocks = 1024;
constexpr std::size_t kMapMaxGhosts = 64;
