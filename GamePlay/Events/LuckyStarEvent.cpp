// The lucky-star draw event.
#include "GamePlay/Events/LuckyStarEvent.h"

#include <array>
#include <cstdio>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

IMPLEMENT_NET_EVENT(LuckyStarEvent, kEventDirectionServerToClient);

namespace
{
struct Draw
{
    RHXi32 value = 0;
    RHXi32 finalSlot = 0;
    std::array<RHXi32, LuckyStarData::kSlots> slots = {};
    std::array<RHXu8, LuckyStarData::kSlots* LuckyStarData::kCodesPerSlot> codes = {};
};

void ReadDraw(CPacketStream& stream, Draw& draw)
{
    draw.value = static_cast<RHXi32>(stream.ReadInt(32));
    draw.finalSlot = static_cast<RHXi32>(stream.ReadInt(32));
    for (RHXi32& slot : draw.slots)
        slot = static_cast<RHXi32>(stream.ReadInt(32));
    for (RHXu8& code : draw.codes)
        code = static_cast<RHXu8>(stream.ReadInt(32));
}
} // namespace

void LuckyStarEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Draw draw;
    ReadDraw(*stream, draw);
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in LuckyStarEvent::Unpack()");
        return;
    }
    if (!GetEventPlayer(connection) || !g_LuckyStarData)
        return;
    g_LuckyStarData->SetDraw(draw.value, draw.slots, draw.finalSlot, draw.codes);
    char finalText[32];
    char valueText[32];
    std::snprintf(finalText, sizeof finalText, "%d", draw.finalSlot);
    std::snprintf(valueText, sizeof valueText, "%d", draw.value);
    Con::callFunction(3, "GUIWindow99_StartLuckyStar", finalText, valueText);
}
