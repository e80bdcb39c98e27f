// The shared steps of the player events' readers.
#include "GamePlay/Events/EventReadCheck.h"

#include <cstring>

#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

Player* GetEventPlayer(CNetConn* connection)
{
    auto* game = dynamic_cast<CGameConn*>(connection);
    return game ? dynamic_cast<Player*>(game->GetControlObject()) : nullptr;
}

bool IsEventReadable(const CPacketStream& stream, const std::function<void(CPacketStream&)>& read)
{
    CPacketStream probe(stream.GetBuffer(), stream.GetByteSize());
    probe.SetBitPosition(stream.GetBitPosition());
    // Texts read against the packet's string buffer (the prefix each shares with the one before):
    // the probe reads them against a copy of it, so that it reads what the event will and leaves
    // the packet's buffer as it is.
    char strings[CPacketStream::kStringBufferBytes];
    if (const char* shared = stream.GetStringBuffer())
    {
        std::memcpy(strings, shared, sizeof strings);
        probe.SetStringBuffer(strings);
    }
    read(probe);
    return !probe.GetError();
}

bool ReadCoolTimeFields(CPacketStream& stream, RHXi32 groups, const char* eventName, CoolTimeFields& fields)
{
    fields.present = stream.ReadFlag();
    if (fields.present)
    {
        fields.all = stream.ReadFlag();
        if (fields.all)
        {
            for (RHXi32 i = 0; i < groups; ++i)
                fields.durations.push_back(stream.ReadInt(32));
        }
        else
        {
            fields.group = static_cast<RHXi32>(stream.ReadInt(4));
            fields.duration = stream.ReadInt(32);
        }
    }
    if (!stream.GetError())
        return true;
    SetLastNetError("Invalid packet in %s::Unpack()", eventName);
    return false;
}
