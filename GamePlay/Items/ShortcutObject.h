// ShortcutObject: the base of what sits in a slot (an item, a skill), with the state the server
// sends with it.
#pragma once

#include "Common/Types.h"

class CNetConn;
class CPacketStream;

class ShortcutObject
{
  public:
    static constexpr RHXi32 kBaseKind = 0;

    ShortcutObject() = default;
    virtual ~ShortcutObject() = default;
    ShortcutObject(const ShortcutObject&) = delete;
    ShortcutObject& operator=(const ShortcutObject&) = delete;

    // ShortcutKind: 0 for the base, 2 for an item.
    virtual RHXi32 GetType() const { return ShortcutKind; }
    virtual void Reset() {}
    // The client never sends a shortcut.
    virtual void Pack(CNetConn* connection, CPacketStream* stream) const
    {
        (void)connection;
        (void)stream;
    }
    virtual void Unpack(CNetConn* connection, CPacketStream* stream)
    {
        (void)connection;
        (void)stream;
    }
    // The icon file of what the slot shows, or null.
    virtual const char* GetIconPath() const { return nullptr; }

    // 0 is the ordinary state; any other value marks the item as held by an operation (2 trade,
    // 3 shop sell list, 5 mail attachment).
    RHXi32 State = 0;      // 4 bits on the wire
    RHXi32 StateValue = 0; // 8 bits on the wire
    bool HasState = true;  // whether the last unpack carried state and value
    RHXi32 ShortcutKind = kBaseKind;
};
