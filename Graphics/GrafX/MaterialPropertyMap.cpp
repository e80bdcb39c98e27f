// Material property map and its script function.
#include "Graphics/GrafX/MaterialPropertyMap.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Objects/ObjectRegistry.h"

CClass<CMaterialPropertyMap> CMaterialPropertyMap::sClassRecord(CMaterialPropertyMap::kObjectName);

CClassBase* CMaterialPropertyMap::GetClassRecord() const
{
    return &sClassRecord;
}

namespace
{
// The text after a case-blind prefix, with leading spaces and tabs skipped; null without the prefix.
const char* AfterPrefix(const char* text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (strncasecmp(text, prefix, length) != 0)
        return nullptr;
    text += length;
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// Reads up to count words separated by spaces as numbers; missing words give 0.
void ReadNumbers(const char* text, RHXf32* out, RHXu32 count)
{
    for (RHXu32 i = 0; i < count; ++i)
    {
        while (*text == ' ')
            ++text;
        out[i] = *text ? RHXf32(std::strtod(text, nullptr)) : 0.0f;
        while (*text && *text != ' ')
            ++text;
    }
}
} // namespace

const MaterialMapEntry* CMaterialPropertyMap::getMapEntry(const char* name) const
{
    const RHXi32 index = getMapIndex(name);
    return index < 0 ? nullptr : &m_entries[RHXu32(index)];
}

RHXi32 CMaterialPropertyMap::getMapIndex(const char* name) const
{
    for (RHXu32 i = 0; name && i < m_entries.size(); ++i)
        if (strcasecmp(m_entries[i].materialName, name) == 0)
            return RHXi32(i);
    return -1;
}

const MaterialMapEntry* CMaterialPropertyMap::getEntry(RHXu32 index) const
{
    return index < m_entries.size() ? &m_entries[index] : nullptr;
}

void CMaterialPropertyMap::addMapping(RHXi32 argc, const char* const* argv)
{
    if (argc < 1 || !argv || !argv[0] || !gStringTable)
        return;
    const char* name = gStringTable->Intern(argv[0]);
    RHXi32 index = getMapIndex(name);
    if (index >= 0)
        GLLogWarning("Warning, overwriting material properties for: %s", name);
    else
    {
        m_entries.emplace_back();
        index = RHXi32(m_entries.size() - 1);
    }
    MaterialMapEntry& entry = m_entries[RHXu32(index)];
    entry.materialName = name;
    entry.detailName = nullptr;
    entry.environmentName = nullptr;

    for (RHXi32 i = 1; i < argc; ++i)
    {
        const char* text = argv[i] ? argv[i] : "";
        if (const char* rest = AfterPrefix(text, "detail:"))
            entry.detailName = gStringTable->Intern(rest);
        else if (const char* rest = AfterPrefix(text, "environment:"))
        {
            const char* space = std::strchr(rest, ' ');
            const std::string mapName = space ? std::string(rest, space) : std::string(rest);
            entry.environmentName = gStringTable->Intern(mapName.c_str());
            entry.environmentStrength = space ? RHXf32(std::strtod(space + 1, nullptr)) : 0.0f;
        }
        else if (const char* rest = AfterPrefix(text, "color:"))
        {
            RHXf32 v[5];
            ReadNumbers(rest, v, 5);
            entry.color[0] = entry.secondColor[0] = v[0];
            entry.color[1] = entry.secondColor[1] = v[1];
            entry.color[2] = entry.secondColor[2] = v[2];
            entry.color[3] = v[3];
            entry.secondColor[3] = v[4];
        }
        else if (const char* rest = AfterPrefix(text, "sound:"))
            entry.soundId = RHXi32(std::strtol(rest, nullptr, 10));
        else if (text[0])
            GLLogWarning("Warning, misunderstood material parameter: %s in materialEntry %s", text, name);
    }
}

CMaterialPropertyMap* CMaterialPropertyMap::find()
{
    return dynamic_cast<CMaterialPropertyMap*>(LookupObject(kObjectName));
}

bool addMaterialMapping(RHXi32 argc, const char* const* argv)
{
    if (argc < kAddMaterialMappingMinArgs || argc > kAddMaterialMappingMaxArgs || !argv)
    {
        GLLogWarning("usage: %s", kAddMaterialMappingUsage);
        return false;
    }
    CMaterialPropertyMap* map = CMaterialPropertyMap::find();
    if (!map)
    {
        GLLogError("Error, cannot find the global material map object");
        return false;
    }
    map->addMapping(argc - 1, argv + 1);
    return true;
}

namespace
{
bool AddMaterialMappingFunction(CObjectBase*, RHXi32 argc, const char** argv)
{
    return addMaterialMapping(argc, argv);
}
const CConsoleFunctionDecl gAddMaterialMappingDecl(nullptr, "addMaterialMapping", AddMaterialMappingFunction,
                                                   kAddMaterialMappingUsage, kAddMaterialMappingMinArgs,
                                                   kAddMaterialMappingMaxArgs);
} // namespace
