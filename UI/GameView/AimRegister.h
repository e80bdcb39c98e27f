// AimRegister: the client's one list of map aims, points the interface scripts mark on a map with
// an info text, read by the mini map and the big map.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// One aim: its number within its map (1 upwards in the order of addition), its world position and
// its info text (mark-up allowed).
struct AimRecord
{
    RHXi32 Id = 0;
    RHXi32 X = 0;
    RHXi32 Y = 0;
    std::string Info;
};

// Map names are compared as exact byte strings (letter case counts; the empty name is a key). A
// map name is present only while it holds a record. The register lives for the whole run and is
// emptied only by Clear. Main thread only.
class AimRegister
{
  public:
    // The map views have this many aim slots (ids 1 to 5); AddReInfo refuses a sixth aim.
    static constexpr RHXi32 kMaxAimsPerMap = 5;
    // GetMapAllAimInfo's text holds at most this many characters.
    static constexpr std::size_t kAllInfoLimit = 1023;

    static RHXi32 GetAimCount(const char* mapName);
    // Writes the record's position when the map holds that id; otherwise leaves x and y alone.
    static void GetAimPosition(const char* mapName, RHXi32 id, RHXi32& x, RHXi32& y);
    // The interned info text of the record, null when the name or the id is absent.
    static const char* GetAimInfo(const char* mapName, RHXi32 id);
    // Appends a record with id = count + 1 (no limit check: AddReInfo has it).
    static void AddAim(const char* mapName, RHXi32 x, RHXi32 y, const char* info);
    static void Clear();
    // The infos of the map's records, each followed by "\n", cut to kAllInfoLimit characters
    // without splitting a double-byte character; empty for an absent name.
    static std::string GetAllInfo(const char* mapName);

  private:
    struct Entry
    {
        std::string name;
        std::vector<AimRecord> records;
    };
    static std::vector<Entry>& Entries();
    static const Entry* Find(const char* mapName);
};
