// World descriptions: parses the text form and writes the client object list file.
#include "WorldDescription.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Common/Stream.h"

namespace
{
// The sections after the interiors: grass, water, emitter node placements.
constexpr int kEmptySectionsAfterInteriors = 3;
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
    for (int i = 0; i < kEmptySectionsAfterInteriors; ++i)
        if (!stream.WriteInt32(0))
            return false;
    return true;
}
