// The mission lighting cache file: the chunk bodies and the whole file.
#include "Graphics/Lighting/PersistInfo.h"

#include <algorithm>

#include "Common/Stream.h"
#include "Common/ZipStream.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
// Words are read into their lists in pieces of this many, so a count that the data does not back
// never sizes an allocation by itself.
constexpr RHXu32 kWordPiece = 4096;

bool ReadWords(CStream& stream, RHXu32 count, std::vector<RHXu32>& out)
{
    out.clear();
    while (out.size() < count)
    {
        const RHXu32 piece = std::min<RHXu32>(kWordPiece, count - RHXu32(out.size()));
        const std::size_t at = out.size();
        out.resize(at + piece);
        if (!stream.Read(piece * 4, out.data() + at))
            return false;
    }
    return true;
}

bool WriteWords(CStream& stream, const std::vector<RHXu32>& words)
{
    return words.empty() || stream.Write(RHXu32(words.size() * 4), words.data());
}

// A file stream positioned at its end after a seek reports the end of the data: that is no
// failure of the writes before it.
bool WritesSucceeded(const CStream& stream)
{
    return stream.GetStatus() == CStream::StreamOk || stream.GetStatus() == CStream::StreamEOS;
}

RHXu32 BytesLeft(const CStream& stream, RHXu32 end)
{
    return end > stream.GetPosition() ? end - stream.GetPosition() : 0;
}

// A counted word list inside a section that ends at end: the count must fit in what is left.
bool ReadCountedWords(CStream& stream, RHXu32 end, std::vector<RHXu32>& out)
{
    RHXu32 count = 0;
    if (!stream.ReadUInt32(count) || count > BytesLeft(stream, end) / 4)
        return false;
    return ReadWords(stream, count, out);
}

bool WriteCountedWords(CStream& stream, const std::vector<RHXu32>& words)
{
    return stream.WriteUInt32(RHXu32(words.size())) && WriteWords(stream, words);
}

// Writes a placeholder size and returns where it stands; PatchSize writes the bytes since.
bool BeginSection(CStream& stream, RHXu32* sizeAt)
{
    *sizeAt = stream.GetPosition();
    return stream.WriteUInt32(0);
}

bool PatchSize(CStream& stream, RHXu32 sizeAt)
{
    const RHXu32 end = stream.GetPosition();
    return end >= sizeAt + 4 && stream.SetPosition(sizeAt) && stream.WriteUInt32(end - sizeAt - 4) &&
           stream.SetPosition(end);
}
} // namespace

// ---- Chunks ----

bool PersistInfo::PersistChunk::read(CStream& stream)
{
    return stream.ReadUInt32(validationWord);
}

bool PersistInfo::PersistChunk::write(CStream& stream)
{
    return stream.WriteUInt32(validationWord);
}

PersistInfo::InteriorChunk::~InteriorChunk() = default;

bool PersistInfo::InteriorChunk::read(CStream& stream)
{
    if (!PersistChunk::read(stream))
        return false;
    const RHXu32 size = stream.GetStreamSize();
    RHXu32 sectionSize = 0;
    if (!stream.ReadUInt32(sectionSize) || sectionSize > BytesLeft(stream, size))
        return false;
    const RHXu32 mapsEnd = stream.GetPosition() + sectionSize;
    mapCounts.clear();
    mapIndices.clear();
    mapImages.clear();
    if (vertexLighting)
    {
        if (!stream.SetPosition(mapsEnd))
            return false;
    }
    else
    {
        if (!ReadCountedWords(stream, mapsEnd, mapCounts) || !ReadCountedWords(stream, mapsEnd, mapIndices))
            return false;
        RHXu32 images = 0;
        if (!stream.ReadUInt32(images) || images != mapIndices.size())
            return false;
        RHXu64 stored = 0;
        for (RHXu32 count : mapCounts)
            stored += count;
        if (stored != images)
            return false;
        for (RHXu32 i = 0; i < images; ++i)
        {
            auto image = std::make_unique<CGraphicImage>();
            if (BytesLeft(stream, mapsEnd) == 0 || !(rawImages ? image->readDBM(stream) : image->readPNG(stream)) ||
                stream.GetPosition() > mapsEnd || image->getFormat() != RGB)
                return false;
            mapImages.push_back(std::move(image));
        }
        if (stream.GetPosition() != mapsEnd)
            return false;
    }

    RHXu32 colourSize = 0;
    if (!stream.ReadUInt32(colourSize) || colourSize > BytesLeft(stream, size))
        return false;
    const RHXu32 coloursEnd = stream.GetPosition() + colourSize;
    CZipReadStream zip;
    if (!zip.AttachStream(&stream))
        return false;
    RHXu32 alarm = 0, levels = 0;
    bool ok = zip.ReadUInt32(alarm) && alarm <= 1 && zip.ReadUInt32(levels);
    std::vector<RHXu32> counts;
    ok = ok && ReadWords(zip, levels, counts);
    hasAlarm = alarm == 1;
    normalColours.clear();
    alarmColours.clear();
    for (RHXu32 k = 0; ok && k < levels; ++k)
    {
        normalColours.emplace_back();
        alarmColours.emplace_back();
        ok = ReadWords(zip, counts[k], normalColours.back());
        if (ok && hasAlarm)
        {
            RHXu32 same = 0;
            ok = zip.ReadUInt32(same) && same <= 1;
            if (ok && same == 1)
                alarmColours.back() = normalColours.back();
            else if (ok)
                ok = ReadWords(zip, counts[k], alarmColours.back());
        }
    }
    zip.DetachStream();
    return ok && stream.SetPosition(coloursEnd);
}

bool PersistInfo::InteriorChunk::write(CStream& stream)
{
    if (!PersistChunk::write(stream))
        return false;
    RHXu32 sizeAt = 0;
    if (!BeginSection(stream, &sizeAt))
        return false;
    if (!WriteCountedWords(stream, mapCounts) || !WriteCountedWords(stream, mapIndices) ||
        !stream.WriteUInt32(RHXu32(mapImages.size())))
        return false;
    for (const auto& image : mapImages)
        if (image == nullptr || !(rawImages ? image->writeDBM(stream) : image->writePNG(stream)))
            return false;
    if (!PatchSize(stream, sizeAt) || !BeginSection(stream, &sizeAt))
        return false;
    {
        CZipWriteStream zip;
        if (!zip.AttachStream(&stream))
            return false;
        const RHXu32 levels = RHXu32(normalColours.size());
        bool ok = zip.WriteUInt32(hasAlarm ? 1 : 0) && zip.WriteUInt32(levels);
        for (RHXu32 k = 0; ok && k < levels; ++k)
            ok = zip.WriteUInt32(RHXu32(normalColours[k].size()));
        for (RHXu32 k = 0; ok && k < levels; ++k)
        {
            ok = WriteWords(zip, normalColours[k]);
            if (ok && hasAlarm)
            {
                const bool same = k >= alarmColours.size() || alarmColours[k] == normalColours[k];
                ok = zip.WriteUInt32(same ? 1 : 0) && (same || WriteWords(zip, alarmColours[k]));
            }
        }
        zip.DetachStream();
        if (!ok || !WritesSucceeded(stream))
            return false;
    }
    return PatchSize(stream, sizeAt);
}

PersistInfo::TerrainChunk::TerrainChunk() : PersistChunk(kTerrainChunk), texels(new RHXu16[kSize * kSize]())
{
}

bool PersistInfo::TerrainChunk::read(CStream& stream)
{
    if (!PersistChunk::read(stream))
        return false;
    CGraphicImage image;
    if (!image.readPNG(stream) || image.getFormat() != RGB || image.getWidth(0) != kSize || image.getHeight(0) != kSize)
        return false;
    const RHXu8* bits = image.getBits(0);
    for (RHXu32 i = 0; i < kSize * kSize; ++i)
        texels[i] = RHXu16(((bits[i * 3] & 31u) << 11) | ((bits[i * 3 + 1] & 31u) << 6) |
                           ((bits[i * 3 + 2] & 31u) << 1) | 1u);
    return true;
}

bool PersistInfo::TerrainChunk::write(CStream& stream)
{
    if (!PersistChunk::write(stream))
        return false;
    CGraphicImage image(kSize, kSize, false, RGB);
    RHXu8* bits = image.getBits(0);
    for (RHXu32 i = 0; i < kSize * kSize; ++i)
    {
        bits[i * 3] = RHXu8((texels[i] >> 11) & 31u);
        bits[i * 3 + 1] = RHXu8((texels[i] >> 6) & 31u);
        bits[i * 3 + 2] = RHXu8((texels[i] >> 1) & 31u);
    }
    return image.writePNG(stream);
}

// ---- The file ----

bool PersistInfo::read(CStream& stream)
{
    chunks.clear();
    RHXu32 version = 0, count = 0;
    if (!stream.ReadUInt32(version) || version != kVersion || !stream.ReadUInt32(count) || count == 0)
        return false;
    // Every chunk takes at least its type and validation word.
    if (count > BytesLeft(stream, stream.GetStreamSize()) / 8)
        return false;
    for (RHXu32 i = 0; i < count; ++i)
    {
        RHXu32 type = 0;
        if (!stream.ReadUInt32(type) || (type == kMissionChunk) != (i == 0))
            return false;
        std::unique_ptr<PersistChunk> chunk;
        switch (type)
        {
        case kMissionChunk:
            chunk = std::make_unique<MissionChunk>();
            break;
        case kInteriorChunk:
        {
            auto interior = std::make_unique<InteriorChunk>();
            interior->vertexLighting = vertexLighting;
            interior->rawImages = rawImages;
            chunk = std::move(interior);
            break;
        }
        case kTerrainChunk:
            chunk = std::make_unique<TerrainChunk>();
            break;
        default:
            return false;
        }
        if (!chunk->read(stream))
            return false;
        chunks.push_back(std::move(chunk));
    }
    return true;
}

bool PersistInfo::write(CStream& stream)
{
    if (!stream.WriteUInt32(kVersion) || !stream.WriteUInt32(RHXu32(chunks.size())))
        return false;
    for (const auto& chunk : chunks)
    {
        if (auto* interior = dynamic_cast<InteriorChunk*>(chunk.get()))
            interior->rawImages = rawImages;
        if (!stream.WriteUInt32(chunk->chunkType) || !chunk->write(stream))
            return false;
    }
    return WritesSucceeded(stream);
}
