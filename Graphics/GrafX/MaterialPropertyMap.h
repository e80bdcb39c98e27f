// Material property map: properties attached to material names by scripts (detail texture,
// environment map and strength, sound id, colours), looked up by renderers by name.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Script/Objects/ObjectBase.h"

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

// The one map of the process: a script object registered under the name "CMaterialPropertyMap"
// (its class name too). Entries are never removed.
class CMaterialPropertyMap : public CObjectBase
{
  public:
    static constexpr const char* kObjectName = "CMaterialPropertyMap";

    CClassBase* GetClassRecord() const override;
    static CClass<CMaterialPropertyMap> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }

    // Linear, case-blind search in insertion order.
    const MaterialMapEntry* getMapEntry(const char* name) const;
    RHXi32 getMapIndex(const char* name) const;
    const MaterialMapEntry* getEntry(RHXu32 index) const;
    RHXu32 getCount() const { return RHXu32(m_entries.size()); }

    // argv[0] is the material name, the rest are property texts ("detail:", "environment:",
    // "color:", "sound:"). Needs the string table.
    void addMapping(RHXi32 argc, const char* const* argv);

    // The registered object named kObjectName when it is a material property map; null when there
    // is none or the object of that name is of another class.
    static CMaterialPropertyMap* find();

  private:
    std::vector<MaterialMapEntry> m_entries;
};

// The native side of the script function addMaterialMapping("matName", ...): argc counts the
// function name (2 to 99). False, with an error line, when no map object is found (find).
constexpr RHXi32 kAddMaterialMappingMinArgs = 2;
constexpr RHXi32 kAddMaterialMappingMaxArgs = 99;
constexpr const char* kAddMaterialMappingUsage = "addMaterialMapping(\"matName\", ...)";
bool addMaterialMapping(RHXi32 argc, const char* const* argv);
