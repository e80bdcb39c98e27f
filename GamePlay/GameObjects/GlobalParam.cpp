// CGlobalParam: reads the named constants.
#include "GamePlay/GameObjects/GlobalParam.h"

#include <map>
#include <string>
#include <vector>

#include "GamePlay/GameObjects/DataTableReader.h"
#include "Platform/ConsoleOutput.h"

namespace
{
struct Param
{
    std::string name;
    RHXf32 value = 0.0f;
};

std::string Key(const char* name)
{
    std::string key(name ? name : "");
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::map<std::string, RHXf32>& Values()
{
    static std::map<std::string, RHXf32> values;
    return values;
}

bool ReadParam(CDataTableReader& r, Param& param)
{
    return r.ReadText(CGlobalParam::kNameLength, param.name) && r.ReadF32(param.value);
}
} // namespace

bool CGlobalParam::Load(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Con::warn("CGlobalParam: cannot open %s.", path ? path : "(none)");
        return false;
    }
    return LoadBytes(bytes.data(), static_cast<RHXu32>(bytes.size()), path);
}

bool CGlobalParam::LoadBytes(const RHXu8* data, RHXu32 size, const char* source)
{
    std::vector<Param> params;
    std::string error;
    if (!ReadDataTable(data, size, kTag, kMinRecordSize, ReadParam, params, error))
    {
        Con::warn("CGlobalParam: %s: %s", source ? source : "(memory)", error.c_str());
        return false;
    }
    for (const Param& param : params)
        if (!Values().emplace(Key(param.name.c_str()), param.value).second)
            Con::warn("CGlobalParam: %s: the name %s is already in the table; the first record stays",
                      source ? source : "(memory)", param.name.c_str());
    return true;
}

RHXf32 CGlobalParam::Get(const char* name, RHXf32 fallback)
{
    const auto found = Values().find(Key(name));
    return found == Values().end() ? fallback : found->second;
}

bool CGlobalParam::Has(const char* name)
{
    return Values().count(Key(name)) != 0;
}

RHXu32 CGlobalParam::Count()
{
    return static_cast<RHXu32>(Values().size());
}

void CGlobalParam::Clear()
{
    Values().clear();
}
