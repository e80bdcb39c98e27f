// World descriptions: parses the text form and writes the client object list file.
#include "WorldDescription.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Common/Stream.h"
#include "Common/StringTable.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

bool ParseNumber(const std::string& word, RHXf32& out)
{
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != 0 || !std::isfinite(value) || std::fabs(value) > 3.0e38)
        return false;
    out = static_cast<RHXf32>(value);
    return true;
}

// A static actor ("static", flag word "shadows") or an interior ("interior", flag word "terrain").
bool ParsePlacement(const std::string& keyword, const char* flagWord, std::istringstream& words,
                    StaticActorPlacement& actor, std::string& why)
{
    RHXf32 position[3];
    std::string word;
    if (!(words >> actor.shapeName))
        return why = keyword + " needs a path", false;
    if (actor.shapeName.size() > 255)
        return why = "the path is longer than 255 bytes", false;
    for (RHXf32& p : position)
        if (!(words >> word) || !ParseNumber(word, p))
            return why = keyword + " needs three numbers for its position", false;
    RHXf32 turn = 0.0f;
    while (words >> word)
    {
        if (word == "rotz")
        {
            if (!(words >> word) || !ParseNumber(word, turn))
                return why = "rotz needs a number of degrees", false;
        }
        else if (word == "scale")
        {
            RHXf32* scale[3] = {&actor.scale.x, &actor.scale.y, &actor.scale.z};
            for (RHXf32* s : scale)
                if (!(words >> word) || !ParseNumber(word, *s))
                    return why = "scale needs three numbers", false;
        }
        else if (word == flagWord)
            actor.flags |= 0x1; // casts shadows, or shows the terrain inside
        else
            return why = "unknown word \"" + word + "\"", false;
    }
    // A turn about z: columns are the transformed axes, translation in the last column.
    const double radians = turn * kPi / 180.0;
    const RHXf32 c = static_cast<RHXf32>(std::cos(radians)), s = static_cast<RHXf32>(std::sin(radians));
    for (RHXf32& e : actor.transform.m)
        e = 0.0f;
    actor.transform(2, 2) = actor.transform(3, 3) = 1.0f;
    actor.transform(0, 0) = actor.transform(1, 1) = 1.0f;
    if (turn != 0.0f) // no turn keeps exact zeros (never -0)
    {
        actor.transform(0, 0) = c;
        actor.transform(0, 1) = -s;
        actor.transform(1, 0) = s;
        actor.transform(1, 1) = c;
    }
    actor.transform(0, 3) = position[0];
    actor.transform(1, 3) = position[1];
    actor.transform(2, 3) = position[2];
    return true;
}
// A water block: its corner, its size and surface height, then optional words.
bool ParseWater(std::istringstream& words, WaterListRecord& water, std::string& why)
{
    RHXf32 values[6];
    std::string word;
    for (RHXf32& v : values)
        if (!(words >> word) || !ParseNumber(word, v))
            return why = "water needs six numbers: its corner and its size", false;
    water.transform(0, 3) = values[0];
    water.transform(1, 3) = values[1];
    water.transform(2, 3) = values[2];
    water.scale = {values[3], values[4], values[5]};
    const char* textureWords[WaterListRecord::kTextureNames] = {"surface", "specmask", "envover", "envunder",
                                                                "shore",   "submerge0", "submerge1"};
    while (words >> word)
    {
        bool known = false;
        for (RHXu32 i = 0; i < WaterListRecord::kTextureNames; ++i)
            if (word == textureWords[i])
            {
                if (!(words >> water.textureNames[i]) || water.textureNames[i].size() > 255)
                    return why = word + " needs a path of at most 255 bytes", false;
                known = true;
            }
        if (known)
            continue;
        RHXf32 number = 0.0f;
        if (word == "type")
        {
            if (!(words >> word) || !ParseNumber(word, number) || number < 0 || number > 7 ||
                number != std::floor(number))
                return why = "type needs a liquid type from 0 to 7", false;
            water.liquidType = RHXu32(number);
        }
        else if (word == "lake")
            water.removeWetEdges = true;
        else if (word == "waves" || word == "opacity" || word == "shoredepth")
        {
            const std::string key = word;
            if (!(words >> word) || !ParseNumber(word, number))
                return why = key + " needs a number", false;
            (key == "waves" ? water.waveMagnitude : key == "opacity" ? water.surfaceOpacity : water.shoreDepth) = number;
        }
        else
            return why = "unknown word \"" + word + "\"", false;
    }
    return true;
}
// A whole number of the description as an i32.
bool ParseInt(const std::string& word, RHXi32& out)
{
    RHXf32 value = 0.0f;
    if (!ParseNumber(word, value) || value != std::floor(value) || std::fabs(value) > 2147483520.0f)
        return false;
    out = static_cast<RHXi32>(value);
    return true;
}

// A grass object: its texture and centre, then optional words; the other settings keep their
// defaults.
bool ParseGrass(std::istringstream& words, GrassRecord& grass, std::string& why)
{
    std::string texture;
    if (!(words >> texture) || texture.size() > 255)
        return why = "grass needs its texture path (at most 255 bytes)", false;
    RHXf32 position[3];
    for (RHXf32& v : position)
    {
        std::string word;
        if (!(words >> word) || !ParseNumber(word, v))
            return why = "grass needs three numbers for its position", false;
    }
    if (!gStringTable)
        return why = "grass needs the string table", false;
    grass.settings.grassFile = gStringTable->Intern(texture.c_str());
    grass.transform.SetColumn(3, {position[0], position[1], position[2]});
    GrassSettings& g = grass.settings;
    std::string word;
    while (words >> word)
    {
        const auto ints = [&](std::initializer_list<RHXi32*> out) {
            for (RHXi32* v : out)
            {
                std::string n;
                if (!(words >> n) || !ParseInt(n, *v))
                    return why = "\"" + word + "\" needs whole numbers", false;
            }
            return true;
        };
        const auto floats = [&](std::initializer_list<RHXf32*> out) {
            for (RHXf32* v : out)
            {
                std::string n;
                if (!(words >> n) || !ParseNumber(n, *v))
                    return why = "\"" + word + "\" needs numbers", false;
            }
            return true;
        };
        bool ok = true;
        if (word == "count")
            ok = ints({&g.grassCount});
        else if (word == "seed")
            ok = ints({&g.seed});
        else if (word == "radius")
            ok = ints({&g.outerRadiusX, &g.outerRadiusY});
        else if (word == "inner")
            ok = ints({&g.innerRadiusX, &g.innerRadiusY});
        else if (word == "cull")
            ok = ints({&g.cullResolution});
        else if (word == "height")
            ok = floats({&g.minHeight, &g.maxHeight});
        else if (word == "width")
        {
            g.fixAspectRatio = false;
            ok = floats({&g.minWidth, &g.maxWidth});
        }
        else if (word == "view")
            ok = floats({&g.viewDistance, &g.fadeInRegion});
        else if (word == "sway")
        {
            g.swayOn = true;
            ok = floats({&g.swayMagSide, &g.swayMagFront});
        }
        else if (word == "light")
        {
            g.lightOn = true;
            ok = floats({&g.minLuminance, &g.maxLuminance});
        }
        else
            return why = "unknown word \"" + word + "\"", false;
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

bool CWorldDescription::Parse(const std::string& text, CWorldContent& content, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        std::string why;
        if (keyword == "static" || keyword == "interior")
        {
            const bool actor = keyword == "static";
            StaticActorPlacement placement;
            if (ParsePlacement(keyword, actor ? "shadows" : "terrain", words, placement, why))
            {
                (actor ? content.actors : content.interiors).push_back(std::move(placement));
                continue;
            }
        }
        else if (keyword == "emitter")
        {
            // The node datablock's name takes the place of the path; there is no flag word.
            StaticActorPlacement placement;
            if (ParsePlacement(keyword, "", words, placement, why))
            {
                content.emitters.push_back(std::move(placement));
                continue;
            }
        }
        else if (keyword == "grass")
        {
            GrassRecord grass;
            if (ParseGrass(words, grass, why))
            {
                content.grass.push_back(grass);
                continue;
            }
        }
        else if (keyword == "water")
        {
            WaterListRecord water;
            if (ParseWater(words, water, why))
            {
                content.water.push_back(std::move(water));
                continue;
            }
        }
        else
            why = "unknown statement \"" + keyword + "\"";
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    }
    return true;
}

bool CWorldDescription::Write(CStream& stream, const CWorldContent& content)
{
    // The interior section has the static actors' layout, so the same writer writes both.
    if (!StaticActorPlacementList::Write(stream, content.actors) ||
        !StaticActorPlacementList::Write(stream, content.interiors))
        return false;
    if (!GrassRecordList::Write(stream, content.grass))
        return false;
    if (!writeWaterList(stream, content.water))
        return false;
    // The emitter node placements: transform (16 floats, row-major), scale, then the name.
    bool ok = stream.WriteInt32(static_cast<RHXi32>(content.emitters.size()));
    for (const StaticActorPlacement& e : content.emitters)
    {
        for (RHXf32 f : e.transform.m)
            ok = ok && stream.WriteFloat(f);
        ok = ok && stream.WriteFloat(e.scale.x) && stream.WriteFloat(e.scale.y) && stream.WriteFloat(e.scale.z);
        ok = ok && stream.WriteUInt8(static_cast<RHXu8>(e.shapeName.size())) &&
             stream.Write(static_cast<RHXu32>(e.shapeName.size()), e.shapeName.data());
    }
    return ok;
}
