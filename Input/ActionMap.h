// CActionMap: script objects that bind input events (keys, buttons, axes with modifier keys) to
// script functions or to press and release commands, the active maps' event handling and the
// texts that name devices and events.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "Script/Objects/ObjectBase.h"

struct InputEvent;

// What a text naming an input event parses to. Only modifiers and code take part in matching.
struct EventDescriptor
{
    RHXu8 modifiers = 0;  // normalised: shift 0x03, ctrl 0x0C, alt 0x30, opt 0xC0
    RHXu8 objectType = 0; // 10 key, 2 mouse button, 3 axis or point-of-view hat
    RHXu16 objectCode = 0;
};

class CActionMap : public CObjectBase
{
  public:
    // Node flags.
    static constexpr RHXu32 kRanged = 0x01;
    static constexpr RHXu32 kScaled = 0x02;
    static constexpr RHXu32 kDeadZone = 0x04;
    static constexpr RHXu32 kInverted = 0x08;
    static constexpr RHXu32 kBindCommands = 0x10;
    // The action of a binding that stands for every key of codes 33 to 126.
    static constexpr RHXu32 kAnyKey = 0xFFFE;
    // Device types.
    static constexpr RHXu32 kDeviceMouse = 1;
    static constexpr RHXu32 kDeviceKeyboard = 2;
    static constexpr RHXu32 kDeviceJoystick = 3;
    // Device names and key names are at most this long; longer event and device texts are refused.
    static constexpr std::size_t kMaxDeviceName = 15;
    static constexpr std::size_t kMaxEventText = 255;

    // One binding.
    struct Node
    {
        RHXu32 modifiers = 0;
        RHXu32 action = 0;
        RHXu32 flags = 0;
        RHXf32 deadZoneBegin = 0.0f;
        RHXf32 deadZoneEnd = 0.0f;
        RHXf32 scale = 1.0f;
        const char* consoleFunction = nullptr; // interned; "" blocks the event; null for bindCmd
        std::optional<std::string> makeCommand;
        std::optional<std::string> breakCommand;
    };

    // The bindings of one device.
    struct DeviceMap
    {
        RHXu32 deviceType = 0;
        RHXu32 deviceInst = 0;
        std::vector<Node> nodes;
    };

    // One pressed binding not yet released (one table for the whole program): what the release
    // needs, copied at press time.
    struct BreakEntry
    {
        RHXu32 deviceType = 0;
        RHXu32 deviceInst = 0;
        RHXu32 keyCode = 0;
        const char* consoleFunction = nullptr;
        std::optional<std::string> breakCommand;
        RHXu32 flags = 0;
        RHXf32 deadZoneBegin = 0.0f;
        RHXf32 deadZoneEnd = 0.0f;
        RHXf32 scale = 1.0f;
    };

    CActionMap() = default;
    ~CActionMap() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CActionMap> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }
    // Joins ActionMapGroup after the base accepts the object.
    bool OnAdd() override;

    // ---- Event handling ----
    // Member 0 of ActiveActionMapSet handles the event.
    static bool processFirstMap(const InputEvent& event);
    // The members from the last down to member 1; the first that handles the event wins.
    static bool processOtherMaps(const InputEvent& event);
    // Press, release and move events; false for every other action and for unbound events.
    bool processAction(const InputEvent& event);
    // The first node of the device whose modifiers equal the normalised modifiers and whose action
    // is the code (or "anykey" for codes 33 to 126); null when none.
    const Node* findNode(RHXu32 deviceType, RHXu32 deviceInst, RHXu32 modifiers, RHXu32 code) const;

    // ---- Names of devices and events ----
    // "mouse%d", "keyboard" or "joystick%d" into name (at least kMaxDeviceName + 1 bytes); false
    // for other types and for names that would be longer than kMaxDeviceName.
    static bool GetDeviceName(RHXu32 deviceType, RHXu32 deviceInst, char* name);
    // The key name of a code into name (at least kMaxDeviceName + 1 bytes); false when it has none.
    static bool getKeyString(RHXu32 code, char* name);
    static bool createEventDescriptor(const char* text, EventDescriptor* descriptor);
    static bool getDeviceTypeAndInstance(const char* text, RHXu32* deviceType, RHXu32* deviceInst);
    // The modifier words of the normalised modifiers with a trailing space, or "".
    static const char* buildModifierString(RHXu32 modifiers);
    // The modifier string and the key name of the event's key code, in the console's return buffer;
    // "" when the key has no name.
    static const char* buildEventText(const InputEvent& event);
    // Each filled pair of modifier bits filled to both bits.
    static RHXu32 normalizeModifiers(RHXu32 modifiers);

    // ---- The script methods' operations (argv as the method receives it) ----
    void processBind(RHXi32 argc, const char** argv);
    void processBindCmd(const char* device, const char* event, const char* makeCommand, const char* breakCommand);
    void unbind(const char* device, const char* event);
    // To the file (append per StrToBool) or, without a file name, as plain console lines.
    void save(const char* fileName, bool append);
    // "device\tmodifiers key" of the first plain binding of the command, or "" (return buffer).
    const char* getBinding(const char* command);
    const char* getCommand(const char* device, const char* event);
    // The node of the texts, or null after the console error of the value queries.
    const Node* findQueriedNode(const char* device, const char* event) const;
    void copyBind(const char* otherMap, const char* command, bool block);

    const std::vector<DeviceMap*>& Devices() const { return m_devices; }

    // The pressed bindings not yet released.
    static const std::vector<BreakEntry>& BreakTable();
    // Forgets every pressed binding (for a new session of the console).
    static void ClearBreakTable();

  private:
    DeviceMap* findDevice(RHXu32 deviceType, RHXu32 deviceInst) const;
    DeviceMap* findOrAddDevice(RHXu32 deviceType, RHXu32 deviceInst);
    Node* findOrAddExactNode(RHXu32 deviceType, RHXu32 deviceInst, RHXu32 modifiers, RHXu32 action);
    // The binding line of a node as save writes it; false when the node cannot be written.
    bool makeBindingLine(const DeviceMap& device, const Node& node, bool escaped, std::string& line) const;

    std::vector<DeviceMap*> m_devices;
};
