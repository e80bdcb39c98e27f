// Feeds script texts to the action map's parsers: the input, split at new lines, gives the
// arguments of bind and bindCmd (device, event, flags, dead zone, scale, command), which are
// bound, queried, unbound and listed in a fresh map. Nothing bound is run.
#include <cstdint>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Input/ActionMap.h"
#include "Input/KeyboardLayout.h"
#include "Platform/GameEvent.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
bool Start()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    BuildKeyboardLayoutFrom(UsLayoutKeySyms, nullptr);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = Start();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (fields.size() < 8)
    {
        const std::size_t end = input.find('\n', at);
        fields.push_back(input.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    while (fields.size() < 4)
        fields.emplace_back();

    auto* map = new CActionMap;
    if (!map->RegisterWithName("FuzzMap"))
    {
        delete map;
        return 0;
    }
    const std::string id = map->GetIdString();
    std::vector<const char*> argv = {"bind", id.c_str()};
    for (const std::string& field : fields)
        argv.push_back(field.c_str());
    map->processBind(static_cast<RHXi32>(argv.size()), argv.data());
    map->processBindCmd(fields[0].c_str(), fields[1].c_str(), fields[2].c_str(), fields[3].c_str());
    for (const std::string& field : fields)
    {
        EventDescriptor descriptor;
        if (CActionMap::createEventDescriptor(field.c_str(), &descriptor))
        {
            char name[CActionMap::kMaxDeviceName + 1];
            CActionMap::getKeyString(descriptor.objectCode, name);
            map->findNode(CActionMap::kDeviceKeyboard, 0, descriptor.modifiers, descriptor.objectCode);
        }
        RHXu32 type = 0;
        RHXu32 instance = 0;
        CActionMap::getDeviceTypeAndInstance(field.c_str(), &type, &instance);
    }
    map->getCommand(fields[0].c_str(), fields[1].c_str());
    map->getBinding(fields.back().c_str());
    map->findQueriedNode(fields[0].c_str(), fields[1].c_str());
    map->save(nullptr, false);
    map->unbind(fields[0].c_str(), fields[1].c_str());
    InputEvent event{};
    event.objInst = size > 1 ? static_cast<RHXu16>(data[0] | data[1] << 8) : 0;
    event.modifier = size > 2 ? data[2] : 0;
    CActionMap::buildEventText(event);
    map->DeleteObject();
    return 0;
}
