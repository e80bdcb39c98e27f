// PersistInfo: the mission lighting cache file in memory, a mission chunk followed by one chunk
// per lit object (interior instances and terrain blocks), and its reader and writer.
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "Graphics/GrafX/GraphicImage.h"

class CStream;

// All integers of the file are little-endian u32. Main thread only.
struct PersistInfo
{
    static constexpr RHXu32 kVersion = 0x11;
    enum ChunkType : RHXu32
    {
        kMissionChunk = 0,
        kInteriorChunk = 1,
        kTerrainChunk = 2,
    };

    // One chunk: its type and the validation word of its object (the first field of its body).
    struct PersistChunk
    {
        PersistChunk() = default;
        explicit PersistChunk(RHXu32 type) : chunkType(type) {}
        virtual ~PersistChunk() = default;
        PersistChunk(const PersistChunk&) = delete;
        PersistChunk& operator=(const PersistChunk&) = delete;
        // The body after the type; false on a short or damaged body.
        virtual bool read(CStream& stream);
        virtual bool write(CStream& stream);

        RHXu32 chunkType = kMissionChunk;
        RHXu32 validationWord = 0;
    };

    // The body is the validation word alone (the version XOR the mission checksum).
    struct MissionChunk : PersistChunk
    {
        MissionChunk() : PersistChunk(kMissionChunk) {}
    };

    // The lit light maps of one interior instance as differences from the interior's own maps,
    // and its vertex colours.
    struct InteriorChunk : PersistChunk
    {
        InteriorChunk() : PersistChunk(kInteriorChunk) {}
        ~InteriorChunk() override;
        bool read(CStream& stream) override;
        bool write(CStream& stream) override;

        // Per detail level, the number of maps stored for it.
        std::vector<RHXu32> mapCounts;
        // The light-map index of each stored map, level after level.
        std::vector<RHXu32> mapIndices;
        // One RGB image per stored map: lit bytes minus the interior's own, modulo 256.
        std::vector<std::unique_ptr<CGraphicImage>> mapImages;
        bool hasAlarm = false;
        // Per detail level, the normal-state (and with hasAlarm the alarm-state) vertex colours.
        std::vector<std::vector<RHXu32>> normalColours;
        std::vector<std::vector<RHXu32>> alarmColours;

        // How the chunk is read and written (the run's settings): the light-map section is skipped
        // when interiors are drawn with vertex colours; the images are in the raw form instead of
        // PNG at a non-zero lighting profile quality.
        bool vertexLighting = false;
        bool rawImages = false;
    };

    // The 512 x 512 texels of a terrain block's light map (bit 0 set, red bits 1-5, green 6-10,
    // blue 11-15), stored as a PNG whose three channels hold the 5-bit fields unscaled.
    struct TerrainChunk : PersistChunk
    {
        static constexpr RHXu32 kSize = 512;
        TerrainChunk();
        bool read(CStream& stream) override;
        bool write(CStream& stream) override;

        std::unique_ptr<RHXu16[]> texels;
    };

    // The whole file; false on a short file, another version, a chunk count of 0, a type-0 chunk
    // anywhere but first (or none first), a type above 2 or a chunk that fails to read. The
    // settings are handed to the interior chunks read.
    bool read(CStream& stream);
    // Stops at the first failure.
    bool write(CStream& stream);

    std::vector<std::unique_ptr<PersistChunk>> chunks;
    bool vertexLighting = false;
    bool rawImages = false;
};
