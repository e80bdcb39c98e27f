// CActionMap: binding, lookup and the press/release/move handling of input events, the one
// program-wide break table, the event and device texts, saving as script text and the script
// methods.
#include "Input/ActionMap.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/FileStream.h"
#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Input/KeyNames.h"
#include "Input/KeyboardLayout.h"
#include "Input/StrToBool.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/GameEvent.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Compiler/ScriptScanner.h"
#include "Script/Objects/SetBase.h"

CClass<CActionMap> CActionMap::sClassRecord("CActionMap");

namespace
{
// Input event actions.
constexpr RHXu8 kActionPress = 1;
constexpr RHXu8 kActionRelease = 2;
constexpr RHXu8 kActionMove = 3;

constexpr std::size_t kNameSize = CActionMap::kMaxDeviceName + 1;

std::vector<CActionMap::BreakEntry>& BreakEntries()
{
    static std::vector<CActionMap::BreakEntry> entries;
    return entries;
}

bool IsPrintable(RHXu32 c)
{
    return (c >= 0x21 && c <= 0x7E) || c == 0x91 || c == 0x92 || (c >= 0xA0 && c <= 0xFF);
}

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text) : nullptr;
}

bool SameFunction(const char* a, const char* b)
{
    return a && b && ::strcasecmp(a, b) == 0;
}

// The value of a press or release after the flags' transforms, in their order.
RHXf32 TransformValue(RHXf32 value, RHXu32 flags, RHXf32 deadZoneBegin, RHXf32 deadZoneEnd, RHXf32 scale)
{
    const bool inverted = (flags & CActionMap::kInverted) != 0;
    const bool ranged = (flags & CActionMap::kRanged) != 0;
    if (inverted && ranged)
        value = -(2.0f * value - 1.0f);
    else if (inverted)
        value = 1.0f - value;
    else if (ranged)
        value = 2.0f * value - 1.0f;
    if (flags & CActionMap::kScaled)
        value *= scale;
    if ((flags & CActionMap::kDeadZone) && deadZoneBegin <= value && value <= deadZoneEnd)
        value = 0.0f;
    return value;
}

void CallFunction(const char* function, RHXf32 value)
{
    const char* argv[2] = {function, Con::floatToArg(value)};
    Con::executeGlobal(2, argv);
}

// Letters, digits and "_", not starting with a digit.
bool IsPlainIdentifier(const char* begin, const char* end)
{
    if (begin == end || (*begin >= '0' && *begin <= '9'))
        return false;
    for (const char* p = begin; p != end; ++p)
    {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// Identifier parts joined by "::" ("move", "Player::jump").
bool IsPlainFunctionName(const char* name)
{
    const char* part = name;
    for (;;)
    {
        const char* separator = std::strstr(part, "::");
        const char* end = separator ? separator : part + std::strlen(part);
        if (!IsPlainIdentifier(part, end))
            return false;
        if (!separator)
            return true;
        part = separator + 2;
    }
}

const char* CopyToReturnBuffer(const std::string& text)
{
    char* buffer = Con::returnBuffer(static_cast<RHXu32>(text.size() + 1));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

std::string Escaped(const std::string& text)
{
    std::vector<char> buffer(text.size() * 4 + 1);
    ExpandEscapes(buffer.data(), text.c_str());
    return buffer.data();
}

std::string Formatted(const char* format, double a, double b)
{
    char buffer[128];
    FormatString(buffer, sizeof(buffer), format, a, b);
    return buffer;
}
} // namespace

CClassBase* CActionMap::GetClassRecord() const
{
    return &sClassRecord;
}

CActionMap::~CActionMap()
{
    for (DeviceMap* device : m_devices)
        delete device;
}

bool CActionMap::OnAdd()
{
    if (!CObjectBase::OnAdd())
        return false;
    if (CSetBase* group = GetRootSet(RootSet::ActionMapGroup))
        group->AddObject(this);
    return true;
}

const std::vector<CActionMap::BreakEntry>& CActionMap::BreakTable()
{
    return BreakEntries();
}

void CActionMap::ClearBreakTable()
{
    BreakEntries().clear();
}

// ---- Names of devices and events ----

RHXu32 CActionMap::normalizeModifiers(RHXu32 modifiers)
{
    const RHXu32 pairs[] = {0x03, 0x0C, 0x30, 0xC0};
    RHXu32 result = modifiers;
    for (RHXu32 pair : pairs)
        if (modifiers & pair)
            result |= pair;
    return result;
}

bool CActionMap::getDeviceTypeAndInstance(const char* text, RHXu32* deviceType, RHXu32* deviceInst)
{
    if (!text || std::strlen(text) > kMaxEventText)
        return false;
    RHXu32 type = 0;
    std::size_t prefix = 0;
    if (::strncasecmp(text, "keyboard", 8) == 0)
        type = kDeviceKeyboard, prefix = 8;
    else if (::strncasecmp(text, "mouse", 5) == 0)
        type = kDeviceMouse, prefix = 5;
    else if (::strncasecmp(text, "joystick", 8) == 0)
        type = kDeviceJoystick, prefix = 8;
    else
        return false;
    RHXu32 instance = 0;
    if (text[prefix] != '\0')
    {
        const long value = std::strtol(text + prefix, nullptr, 10);
        instance = value < 0 ? 0 : static_cast<RHXu32>(value > INT_MAX ? INT_MAX : value);
    }
    // A device whose name would not fit the name buffers is refused.
    char name[kNameSize];
    if (type != kDeviceKeyboard && !GetDeviceName(type, instance, name))
        return false;
    *deviceType = type;
    *deviceInst = instance;
    return true;
}

bool CActionMap::GetDeviceName(RHXu32 deviceType, RHXu32 deviceInst, char* name)
{
    char buffer[32];
    switch (deviceType)
    {
    case kDeviceMouse:
        FormatString(buffer, sizeof(buffer), "mouse%d", static_cast<RHXi32>(deviceInst));
        break;
    case kDeviceKeyboard:
        FormatString(buffer, sizeof(buffer), "keyboard");
        break;
    case kDeviceJoystick:
        FormatString(buffer, sizeof(buffer), "joystick%d", static_cast<RHXi32>(deviceInst));
        break;
    default:
        Con::error("CActionMap::GetDeviceName: unknown device type specified, %d (inst: %d)",
                   static_cast<RHXi32>(deviceType), static_cast<RHXi32>(deviceInst));
        return false;
    }
    if (std::strlen(buffer) > kMaxDeviceName)
        return false;
    std::strcpy(name, buffer);
    return true;
}

bool CActionMap::getKeyString(RHXu32 code, char* name)
{
    // A key's own character names it, unless the character reads back to another key (a keypad
    // digit types the same character as the digit key).
    const RHXu16 c = code <= 0xFFFF ? KeyCodeToAscii(static_cast<RHXu16>(code), 0) : 0;
    if (c != 0 && IsPrintable(c) && AsciiToKeyCode(c) == code)
    {
        if (const char* characterName = CharacterName(c))
            FormatString(name, kNameSize, "%s", characterName);
        else
            FormatString(name, kNameSize, "%c", static_cast<char>(c));
        return true;
    }
    if (code >= 33 && code <= 58)
    {
        FormatString(name, kNameSize, "%c", static_cast<char>(code + 64));
        return true;
    }
    if (code >= 23 && code <= 32)
    {
        FormatString(name, kNameSize, "%c", static_cast<char>(code + 25));
        return true;
    }
    if (const char* keyName = KeyNameFromCode(code))
    {
        FormatString(name, kNameSize, "%s", keyName);
        return true;
    }
    Con::error("CActionMap::getKeyString: no string for action %d", static_cast<RHXi32>(code));
    return false;
}

bool CActionMap::createEventDescriptor(const char* text, EventDescriptor* descriptor)
{
    if (!text || std::strlen(text) > kMaxEventText)
        return false;
    RHXu32 modifiers = 0;
    const char* keyName = text;
    if (const char* space = std::strchr(text, ' '))
    {
        const char* word = text;
        while (word < space)
        {
            const char* end = word;
            while (end < space && *end != '-')
                ++end;
            const std::size_t length = static_cast<std::size_t>(end - word);
            auto is = [&](const char* name)
            { return length == std::strlen(name) && ::strncasecmp(word, name, length) == 0; };
            if (is("shift"))
                modifiers |= 0x03;
            else if (is("ctrl"))
                modifiers |= 0x0C;
            else if (is("alt") || is("cmd"))
                modifiers |= 0x30;
            else if (is("opt"))
                modifiers |= 0xC0;
            word = end < space ? end + 1 : end;
        }
        keyName = space + 1;
    }
    RHXu8 type = kObjectTypeKey;
    RHXu16 code = 0;
    const std::size_t length = std::strlen(keyName);
    if (length == 1)
    {
        const RHXu8 c = static_cast<RHXu8>(keyName[0]);
        if (!IsPrintable(c))
            return false;
        code = AsciiToKeyCode(c);
        if (code < 23)
        {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                code = static_cast<RHXu16>((c | 0x20) - 64);
            else if (c >= '0' && c <= '9')
                code = static_cast<RHXu16>(c - 25);
            else
                return false;
        }
    }
    else
    {
        const RHXu16 character = CharacterFromName(keyName);
        const RHXu16 characterCode = character ? AsciiToKeyCode(character) : 0;
        if (characterCode >= 23)
            code = characterCode;
        else if (!KeyCodeFromName(keyName, &type, &code))
            return false;
    }
    descriptor->modifiers = static_cast<RHXu8>(modifiers);
    descriptor->objectType = type;
    descriptor->objectCode = code;
    return true;
}

const char* CActionMap::buildModifierString(RHXu32 modifiers)
{
    switch (normalizeModifiers(modifiers) & 0xFF)
    {
    case 0x03:
        return "shift ";
    case 0x0C:
        return "ctrl ";
    case 0x0F:
        return "shift-ctrl ";
    case 0x30:
        return "alt ";
    case 0x33:
        return "shift-alt ";
    case 0x3C:
        return "ctrl-alt ";
    case 0x3F:
        return "shift-ctrl-alt ";
    case 0xC0:
        return "opt ";
    case 0xC3:
        return "shift-opt ";
    case 0xCC:
        return "ctrl-opt ";
    case 0xCF:
        return "shift-ctrl-opt ";
    default:
        return "";
    }
}

const char* CActionMap::buildEventText(const InputEvent& event)
{
    char key[kNameSize];
    if (!getKeyString(event.objInst, key))
        return "";
    const char* modifiers = buildModifierString(event.modifier);
    const std::size_t size = std::strlen(modifiers) + std::strlen(key) + 1;
    char* buffer = Con::returnBuffer(static_cast<RHXu32>(size));
    FormatString(buffer, size, "%s%s", modifiers, key);
    return buffer;
}

// ---- Lookup and binding ----

CActionMap::DeviceMap* CActionMap::findDevice(RHXu32 deviceType, RHXu32 deviceInst) const
{
    for (DeviceMap* device : m_devices)
        if (device->deviceType == deviceType && device->deviceInst == deviceInst)
            return device;
    return nullptr;
}

CActionMap::DeviceMap* CActionMap::findOrAddDevice(RHXu32 deviceType, RHXu32 deviceInst)
{
    if (DeviceMap* device = findDevice(deviceType, deviceInst))
        return device;
    auto* device = new DeviceMap;
    device->deviceType = deviceType;
    device->deviceInst = deviceInst;
    m_devices.push_back(device);
    return device;
}

CActionMap::Node* CActionMap::findOrAddExactNode(RHXu32 deviceType, RHXu32 deviceInst, RHXu32 modifiers, RHXu32 action)
{
    DeviceMap* device = findOrAddDevice(deviceType, deviceInst);
    for (Node& node : device->nodes)
        if (node.modifiers == modifiers && node.action == action)
            return &node;
    device->nodes.emplace_back();
    Node& node = device->nodes.back();
    node.modifiers = modifiers;
    node.action = action;
    return &node;
}

const CActionMap::Node* CActionMap::findNode(RHXu32 deviceType, RHXu32 deviceInst, RHXu32 modifiers, RHXu32 code) const
{
    const DeviceMap* device = findDevice(deviceType, deviceInst);
    if (!device)
        return nullptr;
    const RHXu32 normalized = normalizeModifiers(modifiers);
    for (const Node& node : device->nodes)
    {
        if (node.modifiers != normalized)
            continue;
        if (node.action == code || (node.action == kAnyKey && code >= 33 && code <= 126))
            return &node;
    }
    return nullptr;
}

void CActionMap::processBind(RHXi32 argc, const char** argv)
{
    if (argc < 5)
        return;
    RHXu32 deviceType = 0;
    RHXu32 deviceInst = 0;
    if (!getDeviceTypeAndInstance(argv[2], &deviceType, &deviceInst))
    {
        Con::printf("processBind: unknown device: %s", argv[2]);
        return;
    }
    EventDescriptor descriptor;
    if (!createEventDescriptor(argv[3], &descriptor))
    {
        Con::printf("Could not create a description for binding: %s", argv[3]);
        return;
    }
    RHXu32 flags = 0;
    RHXf32 deadZoneBegin = 0.0f;
    RHXf32 deadZoneEnd = 0.0f;
    RHXf32 scale = 1.0f;
    RHXi32 next = 4;
    if (argc - 2 > 3)
    {
        const char* flagsWord = argv[next++];
        for (const char* p = flagsWord; *p; ++p)
        {
            switch (*p)
            {
            case 'D':
            case 'd':
                flags |= kDeadZone;
                break;
            case 'I':
            case 'i':
                flags |= kInverted;
                break;
            case 'S':
            case 's':
                flags |= kScaled;
                break;
            case 'R':
            case 'r':
                flags |= kRanged;
                break;
            default:
                break;
            }
        }
        if ((flags & kDeadZone) && next < argc)
            std::sscanf(argv[next++], "%f %f", &deadZoneBegin, &deadZoneEnd);
        if ((flags & kScaled) && next < argc)
            std::sscanf(argv[next++], "%f", &scale);
        if (next != argc - 1)
        {
            Con::printf("Improperly specified bind for key: %s", flagsWord);
            return;
        }
    }
    const char* command = argv[argc - 1];
    if (*command)
    {
        for (DeviceMap* device : m_devices)
        {
            std::vector<Node>& nodes = device->nodes;
            for (std::size_t i = 0; i < nodes.size();)
            {
                if (!(nodes[i].flags & kBindCommands) && SameFunction(nodes[i].consoleFunction, command))
                    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    ++i;
            }
        }
    }
    Node* node = findOrAddExactNode(deviceType, deviceInst, descriptor.modifiers, descriptor.objectCode);
    node->flags = flags;
    node->deadZoneBegin = deadZoneBegin;
    node->deadZoneEnd = deadZoneEnd;
    node->scale = scale;
    node->consoleFunction = Intern(command);
    node->makeCommand.reset();
    node->breakCommand.reset();
}

void CActionMap::processBindCmd(const char* device, const char* event, const char* makeCommand,
                                const char* breakCommand)
{
    RHXu32 deviceType = 0;
    RHXu32 deviceInst = 0;
    if (!getDeviceTypeAndInstance(device, &deviceType, &deviceInst))
    {
        Con::printf("processBindCmd: unknown device: %s", device);
        return;
    }
    EventDescriptor descriptor;
    if (!createEventDescriptor(event, &descriptor))
    {
        Con::printf("Could not create a description for binding: %s", event);
        return;
    }
    Node* node = findOrAddExactNode(deviceType, deviceInst, descriptor.modifiers, descriptor.objectCode);
    node->flags = kBindCommands;
    node->deadZoneBegin = 0.0f;
    node->deadZoneEnd = 0.0f;
    node->scale = 1.0f;
    node->consoleFunction = nullptr;
    node->makeCommand = makeCommand ? makeCommand : "";
    node->breakCommand = breakCommand ? breakCommand : "";
}

void CActionMap::unbind(const char* device, const char* event)
{
    RHXu32 deviceType = 0;
    RHXu32 deviceInst = 0;
    EventDescriptor descriptor;
    if (!getDeviceTypeAndInstance(device, &deviceType, &deviceInst) || !createEventDescriptor(event, &descriptor))
        return;
    DeviceMap* map = findDevice(deviceType, deviceInst);
    if (!map)
        return;
    const RHXu32 modifiers = normalizeModifiers(descriptor.modifiers);
    std::vector<Node>& nodes = map->nodes;
    for (std::size_t i = 0; i < nodes.size();)
    {
        if (nodes[i].modifiers == modifiers && nodes[i].action == descriptor.objectCode)
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

const char* CActionMap::getBinding(const char* command)
{
    for (const DeviceMap* device : m_devices)
    {
        for (const Node& node : device->nodes)
        {
            if ((node.flags & kBindCommands) || !SameFunction(node.consoleFunction, command))
                continue;
            char deviceName[kNameSize];
            char keyName[kNameSize];
            if (!GetDeviceName(device->deviceType, device->deviceInst, deviceName) ||
                !getKeyString(node.action, keyName))
                return "";
            return CopyToReturnBuffer(std::string(deviceName) + "\t" + buildModifierString(node.modifiers) + keyName);
        }
    }
    return "";
}

const char* CActionMap::getCommand(const char* device, const char* event)
{
    RHXu32 deviceType = 0;
    RHXu32 deviceInst = 0;
    EventDescriptor descriptor;
    if (!getDeviceTypeAndInstance(device, &deviceType, &deviceInst) || !createEventDescriptor(event, &descriptor))
        return "";
    const Node* node = findNode(deviceType, deviceInst, descriptor.modifiers, descriptor.objectCode);
    if (!node)
        return "";
    if (node->flags & kBindCommands)
        return CopyToReturnBuffer(node->makeCommand.value_or("") + "\t" + node->breakCommand.value_or(""));
    return CopyToReturnBuffer(node->consoleFunction ? node->consoleFunction : "");
}

const CActionMap::Node* CActionMap::findQueriedNode(const char* device, const char* event) const
{
    RHXu32 deviceType = 0;
    RHXu32 deviceInst = 0;
    EventDescriptor descriptor;
    const Node* node = nullptr;
    if (getDeviceTypeAndInstance(device, &deviceType, &deviceInst) && createEventDescriptor(event, &descriptor))
        node = findNode(deviceType, deviceInst, descriptor.modifiers, descriptor.objectCode);
    if (!node)
        Con::error("The input event specified by %s %s is not in this action map!", device, event);
    return node;
}

void CActionMap::copyBind(const char* otherMap, const char* command, bool block)
{
    CActionMap* other = dynamic_cast<CActionMap*>(LookupObject(otherMap));
    if (!other)
        return;
    const std::string binding = other->getBinding(command);
    if (binding.empty())
        return;
    const std::size_t tab = binding.find('\t');
    const std::string device = binding.substr(0, tab);
    const std::string event = tab == std::string::npos ? std::string() : binding.substr(tab + 1);
    const std::string id = GetIdString();
    if (block)
    {
        const char* argv[] = {"bind", id.c_str(), device.c_str(), event.c_str(), ""};
        processBind(5, argv);
        return;
    }
    const Node* node = other->findQueriedNode(device.c_str(), event.c_str());
    if (!node)
        return;
    const std::string flagsWord = (node->flags & kInverted) ? "SDI" : "SD";
    const std::string deadZone =
        (node->flags & kDeadZone) ? Formatted("%f %f", node->deadZoneBegin, node->deadZoneEnd) : std::string("0 0");
    const std::string scale = Formatted("%f", (node->flags & kScaled) ? node->scale : 1.0f, 0.0);
    const std::string commandCopy = command;
    const char* argv[] = {"bind",           id.c_str(),    device.c_str(),     event.c_str(), flagsWord.c_str(),
                          deadZone.c_str(), scale.c_str(), commandCopy.c_str()};
    processBind(8, argv);
}

// ---- Event handling ----

bool CActionMap::processFirstMap(const InputEvent& event)
{
    CSetBase* set = GetRootSet(RootSet::ActiveActionMapSet);
    if (!set || set->Empty())
        return false;
    CActionMap* map = dynamic_cast<CActionMap*>(set->At(0));
    return map && map->processAction(event);
}

bool CActionMap::processOtherMaps(const InputEvent& event)
{
    CSetBase* set = GetRootSet(RootSet::ActiveActionMapSet);
    if (!set)
        return false;
    for (RHXu32 i = set->Count(); i-- > 1;)
    {
        // A binding's script may pop maps; the walk goes on with what is left below.
        if (i >= set->Count())
            continue;
        CActionMap* map = dynamic_cast<CActionMap*>(set->At(i));
        if (map && map->processAction(event))
            return true;
    }
    return false;
}

bool CActionMap::processAction(const InputEvent& event)
{
    const RHXu32 deviceType = event.deviceType;
    const RHXu32 deviceInst = event.deviceInst;
    if (event.action == kActionPress)
    {
        const RHXu32 code = event.objInst;
        const Node* node = findNode(deviceType, deviceInst, event.modifier, code);
        if (!node && event.modifier != 0)
            node = findNode(deviceType, deviceInst, 0, code);
        if (!node)
            return false;
        // Everything the press and its release need is copied first: the script may rebind,
        // pop or delete this map.
        BreakEntry entry;
        entry.deviceType = deviceType;
        entry.deviceInst = deviceInst;
        entry.keyCode = code;
        entry.consoleFunction = node->consoleFunction;
        entry.breakCommand = node->breakCommand;
        entry.flags = node->flags;
        entry.deadZoneBegin = node->deadZoneBegin;
        entry.deadZoneEnd = node->deadZoneEnd;
        entry.scale = node->scale;
        const std::optional<std::string> makeCommand = node->makeCommand;
        const RHXf32 value =
            TransformValue(event.fValue, entry.flags, entry.deadZoneBegin, entry.deadZoneEnd, entry.scale);
        if (entry.flags & kBindCommands)
        {
            if (makeCommand)
                Con::evaluate(makeCommand->c_str(), false, nullptr);
        }
        else if (entry.consoleFunction && *entry.consoleFunction)
        {
            CallFunction(entry.consoleFunction, value);
        }
        std::vector<BreakEntry>& entries = BreakEntries();
        for (BreakEntry& existing : entries)
        {
            if (existing.deviceType == deviceType && existing.deviceInst == deviceInst && existing.keyCode == code)
            {
                existing = std::move(entry);
                return true;
            }
        }
        entries.push_back(std::move(entry));
        return true;
    }
    if (event.action == kActionRelease)
    {
        std::vector<BreakEntry>& entries = BreakEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].deviceType != deviceType || entries[i].deviceInst != deviceInst ||
                entries[i].keyCode != event.objInst)
                continue;
            // Taken out before the script runs, so that the script may press and release freely.
            const BreakEntry entry = std::move(entries[i]);
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            const RHXf32 value =
                TransformValue(event.fValue, entry.flags, entry.deadZoneBegin, entry.deadZoneEnd, entry.scale);
            if (entry.consoleFunction)
            {
                if (*entry.consoleFunction)
                    CallFunction(entry.consoleFunction, value);
            }
            else if (entry.breakCommand)
            {
                Con::evaluate(entry.breakCommand->c_str(), false, nullptr);
            }
            return true;
        }
        return false;
    }
    if (event.action == kActionMove)
    {
        const RHXu32 code = event.objType;
        const Node* node = findNode(deviceType, deviceInst, event.modifier, code);
        if (!node && event.modifier != 0)
            node = findNode(deviceType, deviceInst, 0, code);
        if (!node)
            return false;
        if ((node->flags & kBindCommands) || !node->consoleFunction || !*node->consoleFunction)
            return true;
        RHXf32 value = event.fValue;
        if (node->flags & kInverted)
            value = -value;
        if (node->flags & kScaled)
            value *= node->scale;
        if (deviceType != kDeviceMouse && (node->flags & kDeadZone) && node->deadZoneBegin <= value &&
            value <= node->deadZoneEnd)
            value = 0.0f;
        CallFunction(node->consoleFunction, value);
        return true;
    }
    return false;
}

// ---- Saving ----

bool CActionMap::makeBindingLine(const DeviceMap& device, const Node& node, bool escaped, std::string& line) const
{
    char deviceName[kNameSize];
    char keyName[kNameSize];
    if (!GetDeviceName(device.deviceType, device.deviceInst, deviceName) || !getKeyString(node.action, keyName))
        return false;
    const bool commands = (node.flags & kBindCommands) != 0;
    const char* function = node.consoleFunction ? node.consoleFunction : "";
    if (escaped && !commands && *function && !IsPlainFunctionName(function))
    {
        Con::error("CActionMap::save: the binding of %s \"%s%s\" is not saved: \"%s\" is not a plain function name.",
                   deviceName, buildModifierString(node.modifiers), keyName, function);
        return false;
    }
    line = GetName() ? GetName() : "";
    line += commands ? ".bindCmd(" : ".bind(";
    line += deviceName;
    line += ", \"";
    line += buildModifierString(node.modifiers);
    line += keyName;
    line += "\"";
    if (node.flags & (kRanged | kScaled | kDeadZone | kInverted))
    {
        line += ", ";
        if (node.flags & kScaled)
            line += "S";
        if (node.flags & kRanged)
            line += "R";
        if (node.flags & kDeadZone)
            line += "D";
        if (node.flags & kInverted)
            line += "I";
    }
    if (node.flags & kDeadZone)
        line += ", \"" + Formatted("%f %f", node.deadZoneBegin, node.deadZoneEnd) + "\"";
    if (node.flags & kScaled)
        line += ", " + Formatted("%f", node.scale, 0.0);
    if (commands)
    {
        const std::string make = node.makeCommand.value_or("");
        const std::string release = node.breakCommand.value_or("");
        line += ", \"" + (escaped ? Escaped(make) : make) + "\"";
        line += ", \"" + (escaped ? Escaped(release) : release) + "\"";
    }
    else if (!escaped || IsPlainIdentifier(function, function + std::strlen(function)))
    {
        line += ", ";
        line += function;
    }
    else
    {
        // The script reads a bare word only when it is one identifier: a name with "::" parts
        // and the empty function of a binding that blocks its event are written as texts.
        line += ", \"";
        line += function;
        line += "\"";
    }
    line += ");";
    return true;
}

void CActionMap::save(const char* fileName, bool append)
{
    if (!fileName)
    {
        for (const DeviceMap* device : m_devices)
            for (const Node& node : device->nodes)
                if (std::string line; makeBindingLine(*device, node, false, line))
                    Con::printf("%s", line.c_str());
        return;
    }
    // The file is run again with exec: the map's name is written bare, so only a plain name is.
    const char* name = GetName();
    if (!name || !IsPlainIdentifier(name, name + std::strlen(name)))
    {
        Con::error("CActionMap::save: the map %s has no plain object name and is not saved.", GetIdString());
        return;
    }
    CFileStream stream;
    if (!gResourceManager || !gResourceManager->OpenFileForWrite(
                                 stream, fileName, append ? CFileStream::ModeWriteAppend : CFileStream::ModeWrite))
    {
        Con::error("Unable to Open file '%s' for writing.", fileName);
        return;
    }
    if (append)
        stream.SetPosition(stream.GetStreamSize());
    std::string text;
    if (!append)
        text += "// RHX Input Action Map File\n";
    text += std::string(name) + ".delete();\nnew CActionMap(" + name + ");\n";
    for (const DeviceMap* device : m_devices)
        for (const Node& node : device->nodes)
            if (std::string line; makeBindingLine(*device, node, true, line))
                text += line + "\n";
    stream.Write(static_cast<RHXu32>(text.size()), text.data());
    stream.Close();
}

// ---- Script methods ----

namespace
{
CActionMap* AsMap(CObjectBase* object)
{
    return dynamic_cast<CActionMap*>(object);
}

void BindMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CActionMap* map = AsMap(object))
        map->processBind(argc, argv);
}

void BindCmdMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CActionMap* map = AsMap(object))
        map->processBindCmd(argv[2], argv[3], argv[4], argv[5]);
}

void UnbindMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CActionMap* map = AsMap(object))
        map->unbind(argv[2], argv[3]);
}

void SaveMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    if (CActionMap* map = AsMap(object))
        map->save(argc > 2 ? argv[2] : nullptr, argc > 3 && StrToBool(argv[3]));
}

void PushMethod(CObjectBase* object, RHXi32, const char**)
{
    CSetBase* set = GetRootSet(RootSet::ActiveActionMapSet);
    if (CActionMap* map = AsMap(object); map && set)
        set->PushObject(map);
}

void PopMethod(CObjectBase* object, RHXi32, const char**)
{
    CSetBase* set = GetRootSet(RootSet::ActiveActionMapSet);
    if (CActionMap* map = AsMap(object); map && set)
        set->RemoveObject(map);
}

const char* GetBindingMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CActionMap* map = AsMap(object);
    return map ? map->getBinding(argv[2]) : "";
}

const char* GetCommandMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CActionMap* map = AsMap(object);
    return map ? map->getCommand(argv[2], argv[3]) : "";
}

bool IsInvertedMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CActionMap* map = AsMap(object);
    const CActionMap::Node* node = map ? map->findQueriedNode(argv[2], argv[3]) : nullptr;
    return node && (node->flags & CActionMap::kInverted);
}

RHXf32 GetScaleMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CActionMap* map = AsMap(object);
    const CActionMap::Node* node = map ? map->findQueriedNode(argv[2], argv[3]) : nullptr;
    return node && (node->flags & CActionMap::kScaled) ? node->scale : 1.0f;
}

const char* GetDeadZoneMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CActionMap* map = AsMap(object);
    const CActionMap::Node* node = map ? map->findQueriedNode(argv[2], argv[3]) : nullptr;
    if (!node)
        return "";
    if (!(node->flags & CActionMap::kDeadZone))
        return "0 0";
    return CopyToReturnBuffer(Formatted("%f %f", node->deadZoneBegin, node->deadZoneEnd));
}

void CopyBindMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CActionMap* map = AsMap(object))
        map->copyBind(argv[2], argv[3], false);
}

void BlockBindMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (CActionMap* map = AsMap(object))
        map->copyBind(argv[2], argv[3], true);
}

CConsoleFunctionDecl gBindDecl("CActionMap", "bind", BindMethod,
                               "actionMap.bind( device, action, [nModifier spec, mod...], command )", 5, 10);
CConsoleFunctionDecl gBindCmdDecl("CActionMap", "bindCmd", BindCmdMethod,
                                  "actionMap.bindCmd( device, action, makeCmd, breakCmd )", 6, 6);
CConsoleFunctionDecl gUnbindDecl("CActionMap", "unbind", UnbindMethod, "actionMap.unbind( device, action )", 4, 4);
CConsoleFunctionDecl gSaveDecl("CActionMap", "save", SaveMethod, "actionMap.save( [fileName], [append] )", 2, 4);
CConsoleFunctionDecl gPushDecl("CActionMap", "push", PushMethod, "actionMap.push()", 2, 2);
CConsoleFunctionDecl gPopDecl("CActionMap", "pop", PopMethod, "actionMap.pop()", 2, 2);
CConsoleFunctionDecl gGetBindingDecl("CActionMap", "getBinding", GetBindingMethod, "actionMap.getBinding( command )", 3,
                                     3);
CConsoleFunctionDecl gGetCommandDecl("CActionMap", "getCommand", GetCommandMethod,
                                     "actionMap.getCommand( device, action )", 4, 4);
CConsoleFunctionDecl gIsInvertedDecl("CActionMap", "isInverted", IsInvertedMethod,
                                     "actionMap.isInverted( device, action )", 4, 4);
CConsoleFunctionDecl gGetScaleDecl("CActionMap", "GetScale", GetScaleMethod, "actionMap.GetScale( device, action )", 4,
                                   4);
CConsoleFunctionDecl gGetDeadZoneDecl("CActionMap", "getDeadZone", GetDeadZoneMethod,
                                      "actionMap.getDeadZone( device, action )", 4, 4);
CConsoleFunctionDecl
    gCopyBindDecl("CActionMap", "CopyBind", CopyBindMethod,
                  "action_map.CopyBind(other_map, command)\n    Copy a command bind from another action "
                  "map to current map.\nParameters:\n    other_map - another action map.\n    command - "
                  "the command that would be copied.",
                  4, 4);
CConsoleFunctionDecl
    gBlockBindDecl("CActionMap", "BlockBind", BlockBindMethod,
                   "action_map.BlockBind(other_map, command)\n    Blocks a command the same as one in "
                   "other action map.\nParameters:\n    other_map - another action map.\n    command - "
                   "the command that would be blocked.",
                   4, 4);
} // namespace
