// Demo recording and playback of a connection: the start block, the timed blocks, and their
// playback through the same receiving code as live packets.
#include "Network/NetConn.h"

#include <cstring>

#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Runtime/NetStringTable.h"
#include "Script/Console/Console.h"
#include "Script/Objects/DeleteWatch.h"

namespace
{
// The start block is built in memory first: its size goes in front of it.
constexpr RHXi32 kStartBlockIncrement = 64 * 1024;
} // namespace

bool CNetConn::StartDemoRecording(std::unique_ptr<CStream> stream, RHXu32 now)
{
    StopDemoRecording();
    if (!stream)
        return false;
    ResizeBitStream block(kStartBlockIncrement);
    WriteDemoStartBlock(&block);
    if (block.GetError())
    {
        Con::error("The demo start block of connection %d does not fit in %d bytes.", GetId(), kStartBlockIncrement);
        return false;
    }
    const RHXu32 size = static_cast<RHXu32>(block.GetBytePosition());
    if (!stream->WriteInt32(m_connectionKind) || !stream->WriteUInt32(size) || !stream->Write(size, block.GetBuffer()))
        return false;
    m_demoRecording = std::move(stream);
    m_demoRecordStart = now;
    return true;
}

void CNetConn::StopDemoRecording()
{
    m_demoRecording.reset();
}

void CNetConn::RecordDemoBlock(RHXu8 type, RHXu32 size, const void* data, RHXu32 now)
{
    if (!m_demoRecording)
        return;
    const RHXu32 interval = GetDemoBlockInterval();
    RHXu32 time = now - m_demoRecordStart;
    if (interval != 0)
        time -= time % interval;
    if (size > kMaxDemoBlockSize || !m_demoRecording->WriteUInt32(time) || !m_demoRecording->WriteUInt8(type) ||
        !m_demoRecording->WriteUInt16(static_cast<RHXu16>(size)) || !m_demoRecording->Write(size, data))
    {
        Con::error("The demo recording of connection %d could not be written and has stopped.", GetId());
        StopDemoRecording();
    }
}

bool CNetConn::StartDemoPlayback(std::unique_ptr<CStream> stream, RHXu32 now)
{
    m_demoPlayback.reset();
    m_demoBlockPending = false;
    if (!stream)
        return false;
    RHXi32 kind = 0;
    RHXu32 size = 0;
    if (!stream->ReadInt32(kind) || !stream->ReadUInt32(size) || kind != m_connectionKind ||
        size > static_cast<RHXu32>(kStartBlockIncrement))
    {
        Con::error("The demo is not one of a connection of kind %d.", m_connectionKind);
        return false;
    }
    std::vector<RHXu8> bytes(size);
    if (size != 0 && !stream->ReadExact(size, bytes.data()))
        return false;
    CPacketStream block(bytes.data(), static_cast<RHXi32>(size), 0);
    sLastError[0] = '\0';
    if (!ReadDemoStartBlock(&block) || block.GetError() || sLastError[0] != '\0')
    {
        Con::error("The demo's start block is damaged: %s", sLastError[0] ? sLastError : "it ends early");
        sLastError[0] = '\0';
        return false;
    }
    m_demoPlayback = std::move(stream);
    m_demoPlaybackStart = now;
    m_demoPlaybackNow = now;
    return true;
}

void CNetConn::AdvanceDemoPlayback(RHXu32 now)
{
    // A handler may delete the connection: the watch ends the loop with it.
    DeleteWatch self(this);
    while (self.Alive() && m_demoPlayback)
    {
        m_demoPlaybackNow = now;
        if (!m_demoBlockPending)
        {
            RHXu16 size = 0;
            if (!m_demoPlayback->ReadUInt32(m_demoBlockTime) || !m_demoPlayback->ReadUInt8(m_demoBlockType) ||
                !m_demoPlayback->ReadUInt16(size))
            {
                m_demoPlayback.reset();
                DemoPlaybackDone();
                return;
            }
            m_demoBlock.resize(size);
            if (size != 0 && !m_demoPlayback->ReadExact(size, m_demoBlock.data()))
            {
                Con::error("The demo ends inside a block.");
                m_demoPlayback.reset();
                DemoPlaybackDone();
                return;
            }
            m_demoBlockPending = true;
        }
        if (now - m_demoPlaybackStart < m_demoBlockTime)
            return;
        m_demoBlockPending = false;
        HandleDemoBlock(m_demoBlockType, static_cast<RHXu32>(m_demoBlock.size()), m_demoBlock.data());
    }
}

namespace
{
CNetConn::StartBlockPart sWritePaths = nullptr;
CNetConn::StartBlockPart sReadPaths = nullptr;

// No path table's owner: an empty table, and only an empty one can be read.
bool WriteNoPaths(CStream& stream)
{
    return stream.WriteUInt32(0);
}

bool ReadNoPaths(CStream& stream)
{
    RHXu32 count = 1;
    if (!stream.ReadUInt32(count) || count != 0)
    {
        SetLastNetError("The demo's start block holds paths, but this program keeps no path table");
        return false;
    }
    return true;
}
} // namespace

void CNetConn::SetStartBlockPaths(StartBlockPart write, StartBlockPart read)
{
    sWritePaths = write;
    sReadPaths = read;
}

void CNetConn::WriteDemoStartBlock(CPacketStream* stream)
{
    WriteDemoState(*stream);
    stream->WriteRawFloat(m_packetLoss);
    for (RHXu32 peerId = 1; peerId < 4096; ++peerId)
    {
        const char* text = m_stringMap[peerId] ? NetStrings::GetString(m_stringMap[peerId]) : nullptr;
        if (!text)
            continue;
        stream->WriteFlag(true);
        stream->WriteInt(peerId, 12);
        stream->WriteString(text);
    }
    stream->WriteFlag(false);
    (sWritePaths ? sWritePaths : WriteNoPaths)(*stream);
    EventWriteStartBlock(stream);
    if (m_ghostTo)
        GhostWriteStartBlock(stream);
}

bool CNetConn::ReadDemoStartBlock(CPacketStream* stream)
{
    if (!ReadDemoState(*stream))
        return false;
    m_packetLoss = stream->ReadRawFloat();
    while (stream->ReadFlag() && !stream->GetError())
    {
        const RHXu32 peerId = stream->ReadInt(12);
        char text[CPacketStream::kStringBufferBytes] = {};
        stream->ReadString(text);
        if (stream->GetError())
            return false;
        // As a string event does: an empty text maps nothing.
        if (text[0] != '\0')
            MapString(peerId, NetStrings::AddString(text));
    }
    if (stream->GetError() || !(sReadPaths ? sReadPaths : ReadNoPaths)(*stream))
        return false;
    EventReadStartBlock(stream);
    if (m_ghostTo && sLastError[0] == '\0')
        GhostReadStartBlock(stream);
    return !stream->GetError();
}

void CNetConn::HandleDemoBlock(RHXu8 type, RHXu32 size, const RHXu8* data)
{
    if (type != kDemoBlockPacket || size == 0)
        return;
    std::vector<RHXu8> copy(data, data + size);
    CPacketStream packet(copy.data(), static_cast<RHXi32>(size), 0);
    ProcessRawPacket(&packet);
}

void CNetConn::DemoPlaybackDone()
{
    Con::setIntVariable("$Demo::playbackTime", static_cast<RHXi32>(m_demoPlaybackNow - m_demoPlaybackStart));
}
