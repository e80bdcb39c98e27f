// GhostSectionWriter: the ghost section's fields in the order a map server writes them.
#include "GhostSectionWriter.h"

#include "Network/PacketStream.h"

RHXi32 GhostSectionWriter::IndexWidth(RHXi32 highestIndex)
{
    RHXi32 width = 0;
    for (RHXu32 rest = static_cast<RHXu32>(highestIndex); rest; rest >>= 1)
        ++width;
    return width < 3 ? 3 : width;
}

void GhostSectionWriter::Write(CPacketStream& stream, const std::vector<Record>& records, RHXi32 width)
{
    if (!stream.WriteFlag(!records.empty()))
        return;
    if (width == 0)
    {
        RHXi32 highest = 0;
        for (const Record& record : records)
            highest = record.index > highest ? record.index : highest;
        width = IndexWidth(highest);
    }
    stream.WriteInt(static_cast<RHXu32>(width - 3), 4);
    for (const Record& record : records)
    {
        stream.WriteFlag(true);
        stream.WriteInt(static_cast<RHXu32>(record.index), width);
        if (stream.WriteFlag(record.deleted))
            continue;
        if (record.newClassId >= 0)
            stream.WriteInt(static_cast<RHXu32>(record.newClassId), 7);
        if (record.update)
            record.update(stream);
    }
    stream.WriteFlag(false);
}

void GhostSectionWriter::WriteNone(CPacketStream& stream)
{
    stream.WriteFlag(false);
}
