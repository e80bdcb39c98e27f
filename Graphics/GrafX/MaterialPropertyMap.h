// Material property map: properties attached to material names by scripts (detail texture,
// environment map and strength, sound id, colours), looked up by renderers by name.
#pragma once

#include <vector>

#include "Common/Types.h"

struct MaterialMapEntry
{
    const char* materialName = nullptr;    // interned, case-blind
    const char* detailName = nullptr;      // interned or null
    const char* environmentName = nullptr; // interned or null
    RHXf32 environmentStrength = 0.0f;
    RHXi32 soundId = -1; // -1: none
    RHXf32 color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    RHXf32 secondColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// The one map of the process, named "CMaterialPropertyMap". Entries are never removed.
class CMaterialPropertyMap
{
  public:
    static constexpr const char* kObjectName = "CMaterialPropertyMap";

    // Linear, case-blind search in insertion order.
    const MaterialMapEntry* getMapEntry(const char* name) const;
    RHXi32 getMapIndex(const char* name) const;
    const MaterialMapEntry* getEntry(RHXu32 index) const;
    RHXu32 getCount() const { return RHXu32(m_entries.size()); }

    // argv[0] is the material name, the rest are property texts ("detail:", "environment:",
    // "color:", "sound:"). Needs the string table.
    void addMapping(RHXi32 argc, const char* const* argv);

    // The instance scripts reach by its object name. The application creates it at its load step
    // and registers it here, standing in for the object lookup by name until the object system
    // exists; null when there is none.
    static void setGlobal(CMaterialPropertyMap* map);
    static CMaterialPropertyMap* getGlobal();

  private:
    std::vector<MaterialMapEntry> m_entries;
};

// The native side of the script function addMaterialMapping("matName", ...): argc counts the
// function name (2 to 99). False, with an error line, when the global map is missing.
constexpr RHXi32 kAddMaterialMappingMinArgs = 2;
constexpr RHXi32 kAddMaterialMappingMaxArgs = 99;
constexpr const char* kAddMaterialMappingUsage = "addMaterialMapping(\"matName\", ...)";
bool addMaterialMapping(RHXi32 argc, const char* const* argv);
