// Colour table of palettised bitmaps: its stream form and the RIFF palette file.
#include "Graphics/GrafX/GraphicPalette.h"

#include "Common/FileStream.h"
#include "Common/Stream.h"
#include "Platform/ResourceManager.h"

namespace
{
constexpr RHXu32 FourCC(char a, char b, char c, char d)
{
    return RHXu32(RHXu8(a)) | (RHXu32(RHXu8(b)) << 8) | (RHXu32(RHXu8(c)) << 16) | (RHXu32(RHXu8(d)) << 24);
}

constexpr RHXu32 kRiffMagic = FourCC('R', 'I', 'F', 'F');
constexpr RHXu32 kPalForm = FourCC('P', 'A', 'L', ' ');
constexpr RHXu32 kDataChunk = FourCC('d', 'a', 't', 'a');
constexpr RHXu32 kRiffSize = 0x410;  // form type, chunk header and the chunk
constexpr RHXu32 kChunkSize = 0x404; // version, count and 256 entries
constexpr RHXu16 kPalVersion = 0x300;
constexpr RHXu32 kTableBytes = CGraphicPalette::kEntryCount * CGraphicPalette::kEntryBytes;
} // namespace

bool CGraphicPalette::read(CStream& stream)
{
    RHXu32 marker = 0;
    stream.ReadUInt32(marker);
    stream.ReadUInt32(m_kind);
    stream.Read(kTableBytes, m_entries);
    return stream.GetStatus() == CStream::StreamOk;
}

bool CGraphicPalette::write(CStream& stream) const
{
    // Judged by the writes themselves: a memory stream filled exactly to its end reports StreamEOS.
    bool ok = stream.WriteUInt32(1);
    ok = stream.WriteUInt32(m_kind) && ok;
    return stream.Write(kTableBytes, m_entries) && ok;
}

bool CGraphicPalette::readRIFF(CStream& stream)
{
    RHXu32 magic = 0, size = 0;
    stream.ReadUInt32(magic);
    stream.ReadUInt32(size);
    if (magic == kRiffMagic)
    {
        RHXu32 form = 0, chunk = 0;
        stream.ReadUInt32(form);
        stream.ReadUInt32(chunk);
        if (form != kPalForm)
            return false;
    }
    else if (magic != kPalForm)
        return false;
    RHXu32 chunkSize = 0, versionAndCount = 0;
    stream.ReadUInt32(chunkSize);
    stream.ReadUInt32(versionAndCount);
    RHXu8 entries[kEntryCount][kEntryBytes];
    if (!stream.Read(kTableBytes, entries) || stream.GetStatus() != CStream::StreamOk)
        return false;
    for (RHXu32 i = 0; i < kEntryCount; ++i)
    {
        for (RHXu32 c = 0; c < 3; ++c)
            m_entries[i][c] = entries[i][c];
        m_entries[i][3] = 0;
    }
    m_kind = 0;
    return true;
}

bool CGraphicPalette::writeRIFF(CStream& stream) const
{
    bool ok = stream.WriteUInt32(kRiffMagic);
    ok = stream.WriteUInt32(kRiffSize) && ok;
    ok = stream.WriteUInt32(kPalForm) && ok;
    ok = stream.WriteUInt32(kDataChunk) && ok;
    ok = stream.WriteUInt32(kChunkSize) && ok;
    ok = stream.WriteUInt16(kPalVersion) && ok;
    ok = stream.WriteUInt16(RHXu16(kEntryCount)) && ok;
    return stream.Write(kTableBytes, m_entries) && ok;
}

bool CGraphicPalette::load(const char* path)
{
    if (!gResourceManager || !path)
        return false;
    CStreamGuard stream(gResourceManager->OpenStream(path));
    return stream && readRIFF(*stream.Get());
}

bool CGraphicPalette::save(const char* path) const
{
    CFileStream stream;
    if (!gResourceManager || !path || !gResourceManager->OpenFileForWrite(stream, path, CFileStream::ModeWrite))
        return false;
    const bool ok = writeRIFF(stream) && stream.Flush();
    stream.Close();
    return ok;
}
