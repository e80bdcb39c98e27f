// The map part of a stand-in scenario, read through the INI reader.
#include "MapScenario.h"

#include <cstdio>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Common/FileStream.h"
#include "Common/IniFile.h"
#include "MapClassTable.h"
#include "Platform/ResourceManager.h"

namespace
{
std::string Trimmed(std::string text)
{
    TrimChars(text, kIniBlanks, TrimMode::Both);
    return text;
}

bool ParseNumber(const std::string& text, RHXu32 maximum, RHXu32& out)
{
    if (text.empty() || text[0] == '-')
        return false;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (*end != '\0' || value > maximum)
        return false;
    out = static_cast<RHXu32>(value);
    return true;
}

// Up to `count` finite numbers separated by blanks; exactly `count` are needed.
bool ParseFloats(const std::string& text, RHXf32* out, int count)
{
    std::istringstream in(text);
    for (int i = 0; i < count; ++i)
    {
        double value = 0;
        if (!(in >> value) || !std::isfinite(value) || std::fabs(value) > 1.0e6)
            return false;
        out[i] = static_cast<RHXf32>(value);
    }
    std::string rest;
    return !(in >> rest);
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The CRC the client's resource manager computes for the file when it loads it.
bool FileCrc(const std::string& path, RHXu32& crc)
{
    CFileStream stream;
    if (!stream.Open(path.c_str(), CFileStream::ModeRead))
        return false;
    crc = ComputeStreamCRC(stream, CResourceManager::kLoadCrcInitial);
    return stream.GetStatus() == CStream::StreamOk || stream.GetStatus() == CStream::StreamEOS;
}

// The content folder of a scenario: the parent of the folder the scenario file is in.
std::string ContentFolder(const std::string& fileName)
{
    std::string folder = fileName;
    for (int up = 0; up < 2; ++up)
    {
        const std::size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    }
    return folder.empty() ? "." : folder;
}
} // namespace

bool MapScenario::Load(const std::string& fileName, std::string& error, const MapClassTable* classes)
{
    if (!peers.Load(fileName, error))
        return false;
    CIniFile ini;
    if (!ini.Load(fileName))
    {
        error = "cannot read the scenario " + fileName;
        return false;
    }
    std::string bad;
    auto fail = [&](const std::string& reason) {
        if (bad.empty())
            bad = reason;
    };
    auto value = [&](const std::string& section, const char* key) { return Trimmed(ini.GetValue(section, key)); };
    auto number = [&](const std::string& section, const char* key, RHXu32 maximum, RHXu32 fallback) {
        const std::string text = value(section, key);
        RHXu32 result = fallback;
        if (!text.empty() && !ParseNumber(text, maximum, result))
            fail("[" + section + "] " + key + " is not a number up to " + std::to_string(maximum));
        return result;
    };
    // "Class" names the class, whose id the client program's table gives; "ClassId" gives the
    // number itself (scenarios of the server's own tests, which no client program numbers).
    auto classId = [&](const std::string& section, RHXi32 idGroup, RHXu32 minimum, RHXu32 maximum) {
        const std::string name = value(section, "Class");
        if (name.empty())
        {
            const RHXu32 id = number(section, "ClassId", maximum, 0);
            if (id < minimum)
                fail("[" + section + "] needs a Class, or a ClassId from " + std::to_string(minimum) + " to " +
                     std::to_string(maximum));
            return id;
        }
        if (!classes)
        {
            fail("[" + section + "] names the class " + name + ", but no class table was given");
            return RHXu32(0);
        }
        const MapClassTable::Row* row = classes->Find(name);
        if (!row || row->idGroup != idGroup)
        {
            fail("[" + section + "] names the class " + name + ", which the class table has not in id group " +
                 std::to_string(idGroup));
            return RHXu32(0);
        }
        return static_cast<RHXu32>(row->classId);
    };
    auto floats = [&](const std::string& section, const char* key, RHXf32* out, int count) {
        const std::string text = value(section, key);
        if (text.empty())
            return false;
        if (!ParseFloats(text, out, count))
            fail("[" + section + "] " + key + " needs " + std::to_string(count) + " numbers");
        return true;
    };

    mapId = number("Map", "Id", 0xFFFFFFFFu, 0);
    mapName = value("Map", "Name");
    serverId = number("Map", "ServerId", 0xFFFFFFFFu, serverId);
    askStatus = static_cast<RHXu8>(number("Map", "AskStatus", 255, askStatus));
    connectStatus = static_cast<RHXu8>(number("Map", "ConnectStatus", 255, connectStatus));
    connectionValue = number("Map", "ConnectionValue", 0xFFFFFFFFu, connectionValue);
    loadScene = value("Map", "LoadScene");
    if (loadScene.size() > 255)
        fail("[Map] LoadScene is longer than 255 characters");
    const std::string clockText = value("Map", "Clock");
    if (!clockText.empty())
    {
        std::istringstream in(clockText);
        for (RHXu32& part : clock)
            if (!(in >> part))
                fail("[Map] Clock needs four numbers: day hours minutes seconds");
    }
    floats("Map", "Compression", compressionPoint, 3);
    {
        std::istringstream in(value("Map", "Skills"));
        for (RHXu32 id = 0; in >> id;)
            if (id == 0 || id > 0xFFFF)
                fail("[Map] Skills holds an id outside 1-65535");
            else
                skills.push_back(id);
        initialArea = value("Map", "InitialArea");
        if (initialArea.size() > 16)
            fail("[Map] InitialArea is longer than 16 characters");
        std::istringstream bar(value("Map", "ShortcutBar"));
        RHXu32 position = 0, id = 0;
        while (bar >> position >> id)
            if (position > 23 || id == 0 || id > 0xFFFF)
                fail("[Map] ShortcutBar needs pairs of a position 0-23 and a skill id 1-65535");
            else
                shortcutBar.emplace_back(position, id);
        std::istringstream items(value("Map", "Inventory"));
        RHXu32 slot = 0, itemId = 0, count = 0;
        while (items >> slot >> itemId >> count)
            if (slot > 119 || itemId == 0 || count == 0 || count > 0xFFFF)
                fail("[Map] Inventory needs triples of a slot 0-119, an item id and a count 1-65535");
            else
                inventory.push_back({slot, itemId, count});
        if (!ParsePeerEquipment(value("Map", "Equipment"), equipment))
            fail("[Map] Equipment needs pairs of a position 0-25 and an item id");
        const std::string moneyText = value("Map", "Money");
        if (!moneyText.empty())
        {
            std::istringstream in(moneyText);
            RHXu32 amount = 0;
            if (!(in >> amount) || amount > 0x7fffffffu)
                fail("[Map] Money needs one amount 0-2147483647");
            else
                money = amount;
        }
    }
    {
        std::istringstream all(value("Map", "Teams"));
        for (std::string part; std::getline(all, part, ';');)
        {
            std::istringstream in(part);
            Team team;
            if (!(in >> team.id))
                continue;
            for (RHXu32 member = 0; in >> member;)
                team.members.push_back(member);
            if (team.id == 0 || team.members.size() < 2)
                fail("[Map] Teams needs a team id from 1 and at least two character ids per team");
            else
                teams.push_back(team);
        }
    }

    std::vector<std::string> sections;
    ini.GetSectionNames(sections);
    for (const std::string& section : sections)
    {
        if (StartsWith(section, "DataBlock "))
        {
            MapDataBlock block;
            if (!ParseNumber(Trimmed(section.substr(10)), 1026, block.id) || block.id < 3)
                fail("[" + section + "] needs a datablock id from 3 to 1026");
            block.classId = classId(section, kDataBlockIdGroup, 128, 255);
            dataBlocks.push_back(block);
        }
        else if (StartsWith(section, "Path "))
        {
            MapPath path;
            if (!ParseNumber(Trimmed(section.substr(5)), 0xFFFFFFFFu, path.id))
                fail("[" + section + "] needs a path id");
            path.type = number(section, "Type", 3, 0);
            std::istringstream in(value(section, "Points"));
            RHXf32 x = 0, y = 0, z = 0;
            RHXu32 ms = 0;
            while (in >> x >> y >> z >> ms)
            {
                path.points.insert(path.points.end(), {x, y, z});
                path.times.push_back(ms);
            }
            if (path.times.empty() || MarkersText(path).size() > 255)
                fail("[" + section + "] needs Points of at least one marker \"x y z ms\", at most 255 "
                                     "characters as the command writes them");
            paths.push_back(path);
        }
        else if (StartsWith(section, "Ghost "))
        {
            MapGhost ghost;
            ghost.key = Trimmed(section.substr(6));
            ghost.index = number(section, "Index", kMapMaxGhostIndex, 0);
            ghost.classId = classId(section, kGhostIdGroup, 0, 127);
            ghost.kind = value(section, "Kind");
            ghost.dataName = value(section, "DataName");
            ghost.name = value(section, "Name");
            ghost.level = static_cast<RHXu16>(number(section, "Level", 0xFFFF, 1));
            floats(section, "Position", ghost.position, 3);
            floats(section, "Yaw", &ghost.yaw, 1);
            ghost.hasUpdate = floats(section, "Update", ghost.updatePosition, 3);
            ghost.deleteAfter = number(section, "Delete", 1, 0) == 1;
            ghost.always = number(section, "Always", 1, 0) == 1;
            ghost.weather = number(section, "Weather", 1, 0) == 1;
            ghost.playerId = number(section, "PlayerId", 0xFFFFFFFFu, 0);
            ghost.optionWord = number(section, "OptionWord", 0xFFFFFFFFu, 0);
            ghost.hp = static_cast<RHXi32>(number(section, "Hp", 100, 100));
            floats(section, "Azimuth", &ghost.azimuth, 1);
            floats(section, "Elevation", &ghost.elevation, 1);
            if (ghost.kind == "npc")
            {
                ghost.talk = value(section, "Talk");
                if (ghost.talk.size() > 15)
                    fail("[" + section + "] Talk is longer than 15 characters");
                std::istringstream options(value(section, "TalkOptions"));
                std::string key;
                RHXi32 reply = 0;
                while (options >> key >> reply)
                    if (key.size() > 15)
                        fail("[" + section + "] TalkOptions holds a key longer than 15 characters");
                    else
                        ghost.talkOptions.emplace_back(key, reply);
                std::istringstream quest(value(section, "TalkQuest"));
                if (quest >> ghost.questReply >> ghost.questId &&
                    (ghost.questReply == 0 || ghost.questId <= 1000 || ghost.questId >= 6000))
                    fail("[" + section + "] TalkQuest needs a reply other than 0 and a quest id from 1001 to 5999");
            }
            if (ghost.kind == "terrain")
            {
                ghost.terrainFile = value(section, "TerrainFile");
                ghost.detailTexture = value(section, "DetailTexture");
                ghost.bumpTexture = value(section, "BumpTexture");
                ghost.squareSize = static_cast<RHXi32>(number(section, "SquareSize", 0x7FFFFFFF, 8));
                if (ghost.terrainFile.empty() || ghost.terrainFile.size() > 255 || ghost.detailTexture.size() > 255 ||
                    ghost.bumpTexture.size() > 255)
                    fail("[" + section + "] needs a TerrainFile of 1 to 255 characters");
                else if (!value(section, "FileCrc").empty())
                    ghost.fileCrc = number(section, "FileCrc", 0xFFFFFFFFu, 0);
                else if (!FileCrc(ContentFolder(fileName) + "/" + ghost.terrainFile, ghost.fileCrc))
                    fail("[" + section + "] cannot read its TerrainFile " + ghost.terrainFile);
            }
            else if (ghost.kind == "interior")
            {
                ghost.interiorFile = value(section, "InteriorFile");
                if (ghost.interiorFile.empty() || ghost.interiorFile.size() > 255)
                    fail("[" + section + "] needs an InteriorFile of 1 to 255 characters");
                else if (!value(section, "FileCrc").empty())
                    ghost.fileCrc = number(section, "FileCrc", 0xFFFFFFFFu, 0);
                else if (!FileCrc(ContentFolder(fileName) + "/" + ghost.interiorFile, ghost.fileCrc))
                    fail("[" + section + "] cannot read its InteriorFile " + ghost.interiorFile);
            }
            else if (ghost.kind == "objects")
            {
                ghost.objectList = value(section, "ObjectList");
                if (ghost.objectList.empty() || ghost.objectList.size() > 255)
                    fail("[" + section + "] needs an ObjectList of 1 to 255 characters");
            }
            else if (ghost.kind == "sky")
            {
                ghost.materialList = value(section, "MaterialList");
                if (ghost.materialList.size() > 255)
                    fail("[" + section + "] needs a MaterialList of up to 255 characters");
                floats(section, "FogColor", ghost.fogColor, 3);
                floats(section, "VisibleDistance", &ghost.visibleDistance, 1);
                floats(section, "FogDistance", &ghost.fogDistance, 1);
                ghost.hasFogVolume = floats(section, "FogVolume", ghost.fogVolume, 3);
                floats(section, "CloudHeight", ghost.cloudHeight, 3);
                ghost.useDaylightCycle = number(section, "DaylightCycle", 1, 0) == 1;
                ghost.timeScale = number(section, "TimeScale", 0x7FFFFFFF, 96000);
            }
            else if (ghost.kind == "sun" || ghost.kind == "sunflare")
            {
                floats(section, "Color", ghost.color, 4);
                floats(section, "Ambient", ghost.ambient, 4);
            }
            else if (ghost.kind == "missionarea")
            {
                floats(section, "Area", ghost.area, 4);
                floats(section, "FlightCeiling", ghost.flightCeiling, 2);
            }
            else if (ghost.kind == "spawncircle")
            {
                floats(section, "Circle", ghost.spawnCircle, 3);
                for (RHXf32 v : ghost.spawnCircle)
                    if (v < 0.0f || v > 1023.0f)
                        fail("[" + section + "] Circle needs three numbers from 0 to 1023");
            }
            else if (ghost.kind == "water")
            {
                floats(section, "Scale", ghost.scale, 3);
                ghost.liquidType = number(section, "LiquidType", 7, 1);
                const char* keys[6] = {"SurfaceTexture",     "SpecularMaskTexture", "EnvMapOverTexture",
                                       "EnvMapUnderTexture", "ShoreTexture",        "NormalMapTexture"};
                for (int i = 0; i < 6; ++i)
                {
                    ghost.waterTextures[i] = value(section, keys[i]);
                    if (ghost.waterTextures[i].size() > 255)
                        fail("[" + section + "] needs a " + keys[i] + " of up to 255 characters");
                }
            }
            else if (ghost.kind == "trigger")
            {
                if (!floats(section, "Box", ghost.triggerBox, 6) || ghost.triggerBox[0] > ghost.triggerBox[3] ||
                    ghost.triggerBox[1] > ghost.triggerBox[4] || ghost.triggerBox[2] > ghost.triggerBox[5])
                    fail("[" + section + "] needs a Box of six numbers, the low corner first");
                floats(section, "Scale", ghost.scale, 3);
            }
            else if (ghost.kind == "static")
            {
                ghost.shape = value(section, "Shape");
                if (ghost.shape.empty() || ghost.shape.size() > 255)
                    fail("[" + section + "] needs a Shape of 1 to 255 characters");
                floats(section, "Scale", ghost.scale, 3);
            }
            else if (ghost.kind == "precipitation")
            {
                ghost.numDrops = static_cast<RHXi32>(number(section, "NumDrops", 100000, 5000));
                if (floats(section, "Box", ghost.precipitationBox, 2) &&
                    !(ghost.precipitationBox[0] > 0.0f && ghost.precipitationBox[1] > 0.0f))
                    fail("[" + section + "] needs a Box of a width and a height above 0");
            }
            else if (ghost.kind == "lightning")
            {
                floats(section, "Scale", ghost.scale, 3);
                ghost.strikes = number(section, "Strikes", 16, 0);
                ghost.strikesPerMinute = static_cast<RHXi32>(number(section, "StrikesPerMinute", 600, 0));
            }
            else if (ghost.kind == "loot")
            {
                // The items the body holds, "code count" each; their drop ids count from 1.
                std::istringstream items(value(section, "Loot"));
                std::string code;
                RHXu32 count = 0;
                while (items >> code >> count)
                    if (ItemIdOfCode(code) == 0 || count == 0 || count > 0xFFFF)
                        fail("[" + section + "] Loot needs item codes \"ITEMkk_s_nnn\" and counts of 1 to 65535");
                    else
                        ghost.loot.push_back({code, count});
                if (ghost.loot.empty())
                    fail("[" + section + "] needs Loot (\"code count\" pairs)");
            }
            else if (ghost.kind != "monster" && ghost.kind != "npc" && ghost.kind != "player" && ghost.kind != "light" &&
                     ghost.kind != "emitter" && ghost.kind != "dynamic")
                fail("[" + section +
                     "] Kind must be monster, npc, player, terrain, objects, sky, sun, sunflare, "
                     "light, missionarea, spawncircle, water, trigger, emitter, static, interior, precipitation, "
                     "lightning, dynamic or loot");
            // The sky, the sun, its flare, the object list, the mission area, the spawn circle, the
            // water, the static shapes, the interiors and the storm are found by no datablock.
            if (ghost.kind != "sky" && ghost.kind != "sun" && ghost.kind != "sunflare" && ghost.kind != "terrain" &&
                ghost.kind != "objects" && ghost.kind != "missionarea" && ghost.kind != "spawncircle" &&
                ghost.kind != "water" && ghost.kind != "static" && ghost.kind != "interior" &&
                ghost.kind != "lightning" && ghost.kind != "loot" &&
                (ghost.dataName.empty() || ghost.dataName.size() > 32 || ghost.name.size() > 32))
                fail("[" + section + "] needs a DataName of 1 to 32 characters and a Name of up to 32");
            for (const MapGhost& other : ghosts)
                if (other.index == ghost.index)
                    fail("[" + section + "] uses the index of ghost " + other.key);
            ghosts.push_back(ghost);
        }
    }
    if (dataBlocks.size() > kMapMaxDataBlocks)
        fail("more than 1024 datablocks");
    if (ghosts.size() > kMapMaxGhosts)
        fail("more than 64 ghosts");
    if (!bad.empty())
    {
        error = fileName + ": " + bad;
        return false;
    }
    return true;
}

RHXu32 ItemIdOfCode(const std::string& code)
{
    unsigned kind = 0, group = 0, number = 0;
    int end = 0;
    if (code.size() != 12 || std::sscanf(code.c_str(), "ITEM%2u_%1u_%3u%n", &kind, &group, &number, &end) != 3 ||
        end != 12)
        return 0;
    return kind * 10000 + group * 1000 + number;
}

std::string MarkersText(const MapPath& path)
{
    std::string text;
    for (std::size_t i = 0; i < path.times.size(); ++i)
    {
        char group[96];
        std::snprintf(group, sizeof group, "%s%g %g %g %u", i ? " " : "", static_cast<double>(path.points[i * 3]),
                      static_cast<double>(path.points[i * 3 + 1]), static_cast<double>(path.points[i * 3 + 2]),
                      path.times[i]);
        text += group;
    }
    return text;
}

void MapScenario::DropWeather()
{
    std::erase_if(ghosts, [](const MapGhost& ghost) { return ghost.weather; });
}
