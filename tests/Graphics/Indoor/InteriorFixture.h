// A small detail level described as plain data and a test-side writer that emits it as the record
// of any version, written from the field table of the format (not from the reader), plus helpers
// for the resource container around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Interior;

namespace InteriorTest
{
// Little-endian byte builder.
struct Bytes
{
    std::vector<std::uint8_t> data;
    void u8(std::uint32_t v) { data.push_back(std::uint8_t(v)); }
    void u16(std::uint32_t v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v)
    {
        u16(v);
        u16(v >> 16);
    }
    void f32(float v);
    void text(const std::string& s)
    {
        u8(std::uint32_t(s.size()));
        data.insert(data.end(), s.begin(), s.end());
    }
    void append(const std::vector<std::uint8_t>& more) { data.insert(data.end(), more.begin(), more.end()); }
};

struct Node
{
    std::uint16_t plane, front, back;
};
struct Zone
{
    std::uint16_t portalStart, portalCount;
    std::uint32_t surfaceStart;
    std::uint16_t surfaceCount;
    std::uint32_t extraStart, extraCount;
    std::uint16_t word;
};
struct Portal
{
    std::uint16_t plane, windingCount;
    std::uint32_t windingStart;
    std::uint16_t front, back;
};
struct Surface
{
    std::uint32_t windingStart;
    std::uint8_t windingCount;
    std::uint16_t plane, texture;
    std::uint32_t texGen;
    std::uint8_t flags;
    std::uint32_t fanMask;
    std::uint16_t lmapEncoding;
    float sOffset, tOffset;
    std::uint16_t slotCount;
    std::uint32_t slotStart;
    std::uint8_t lx, ly, lw, lh;
    bool flag;
};
struct Bare
{
    std::uint32_t windingStart;
    std::uint16_t plane;
    std::uint8_t flags, windingCount;
};
struct Light
{
    std::uint32_t nameOffset, stateStart;
    std::uint16_t stateCount, flags;
    std::uint32_t duration;
};
struct State
{
    std::uint8_t r, g, b;
    std::uint32_t time, dataStart;
    std::uint16_t dataCount;
};
struct StateData
{
    std::uint32_t surface, intensityOffset;
    std::uint16_t slot;
};
struct Hull
{
    std::uint32_t pointStart;
    std::uint16_t pointCount;
    float box[6];
    std::uint32_t surfaceStart;
    std::uint16_t surfaceCount;
    std::uint32_t planeStart, polyPlaneStart, polyPointStart, polyStringStart;
    bool staticMesh;
};

// Every field of a level record; the version decides which are written.
struct LevelLayout
{
    std::uint32_t version = 14;
    std::uint32_t word = 0x11223344, minPixels = 250;
    float box[6] = {-4, -4, 0, 4, 4, 3};
    float sphere[4] = {0, 0, 1.5f, 6};
    std::uint8_t alarm = 1;
    std::uint32_t lightSlots = 4;
    std::vector<std::vector<float>> normals;
    std::vector<std::pair<std::uint16_t, float>> planes; // normal index, distance
    std::vector<std::vector<float>> points;
    std::vector<std::uint8_t> pointBytes;
    std::vector<std::vector<float>> texGens; // 8 floats
    std::vector<Node> nodes;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> solidLeaves;
    std::vector<std::string> materials;
    std::vector<std::uint32_t> windings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> windingRanges;
    std::vector<std::uint32_t> wordQuads; // 4 per quad
    std::vector<Zone> zones;
    std::vector<std::uint16_t> zoneSurfaces;
    std::vector<std::uint32_t> zoneExtra;
    std::vector<std::uint16_t> zonePortals;
    std::vector<Portal> portals;
    std::vector<Surface> surfaces;
    std::vector<std::uint8_t> normalLightmaps, alarmLightmaps;
    std::vector<Bare> bares;
    std::vector<std::vector<std::uint8_t>> lightmapPNGs; // the second image repeats the first
    std::vector<std::uint8_t> retain;
    std::vector<std::uint32_t> solidLeafSurfaces;
    std::vector<Light> lights;
    std::vector<State> states;
    std::vector<StateData> stateData;
    std::vector<std::uint8_t> intensity;
    std::vector<std::uint8_t> lightNames;
    std::vector<std::vector<std::uint8_t>> subObjectRecords; // each with its key
    std::vector<Hull> hulls;
    std::vector<std::uint8_t> featureStrings;
    std::vector<std::uint32_t> hullPoints;
    std::vector<std::uint16_t> hullPlanes;
    std::vector<std::uint32_t> featureOffsets;
    std::vector<std::uint32_t> hullSurfaces;
    std::vector<std::uint16_t> polyPlanes;
    std::vector<std::uint32_t> polyPoints;
    std::vector<std::uint8_t> polyStrings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> grid; // 256 cells
    std::vector<std::uint16_t> gridIndices;
    std::uint32_t gridWord = 9;
    std::uint8_t colour0[4] = {255, 0, 0, 255}, colour1[4] = {0, 255, 0, 51};
    std::vector<std::vector<std::uint8_t>> staticMeshRecords;
    std::vector<std::vector<float>> auxPoints;
    std::vector<std::uint32_t> auxTriples; // 3 per triple
    std::vector<std::uint32_t> auxIndices;
    std::uint32_t zeroWord = 0;  // field 54
    std::uint32_t zeroWords = 0; // field 55 (both words)
    std::uint32_t trailerFlag = 1, trailerValue = 77, trailerZero = 0;
};

// Two rooms: the outside (zone 0) and one inside zone with three surfaces on two planes, a portal,
// a two-node tree, one lightmap, two lights and one hull with its strings.
LevelLayout SmallLevel(std::uint32_t version = 14);
// The record of layout.version.
std::vector<std::uint8_t> WriteLevel(const LevelLayout& layout);
// An 8 x 8 RGB PNG of one colour.
std::vector<std::uint8_t> SolidPNG(std::uint32_t width, std::uint32_t height, std::uint8_t grey);

// The extra collision section with one hull over a triangle of its own.
std::vector<std::uint8_t> ExtraCollision(std::uint32_t version = 14);
// The container around level records: version, no preview, levels, no other records, tail flag
// and its section, end word 0.
std::vector<std::uint8_t> Container(const std::vector<std::vector<std::uint8_t>>& levels, std::uint32_t tailFlag,
                                    const std::vector<std::uint8_t>& extra, std::uint32_t version = 44);

// One static-mesh primitive of the record (73 bytes).
struct MeshPrimitive
{
    std::uint8_t pass;
    std::uint32_t wrapS, wrapT, material, lightmap, first, count;
    float sEquation[4], tEquation[4];
    std::uint32_t offset[2], size[2];
};
// A static-mesh record, field by field; box is written as given.
struct MeshLayout
{
    std::vector<MeshPrimitive> primitives;
    std::vector<std::uint16_t> indices;
    std::vector<std::vector<float>> points, normals, diffuse, lightmap; // 3, 3, 2, 2 floats
    bool hasList = true;
    std::vector<std::pair<std::string, std::uint32_t>> materials; // texture name, flags
    std::uint32_t textureCount = 0;                               // T
    std::vector<std::vector<std::uint8_t>> images;                // per entry: empty = absent
    std::uint8_t flags[2] = {1, 0};
    float box[6] = {0, 0, 0, 1, 1, 0};
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float scale[3] = {1, 1, 1};
};
// A unit square in z = 0 drawn as two strips (primitives) over one two-material list, with
// image as the first material's embedded texture.
MeshLayout SquareMesh(const std::vector<std::uint8_t>& image);
std::vector<std::uint8_t> WriteMesh(const MeshLayout& mesh);
// The mirror record with its key.
std::vector<std::uint8_t> MirrorRecord(std::uint32_t detailLevel, std::uint32_t zone, float alpha,
                                       std::uint32_t surfaceCount, std::uint32_t surfaceStart, float cx, float cy,
                                       float cz);

// Reads a level from bytes; false when the reader refuses it.
bool ReadLevel(const std::vector<std::uint8_t>& bytes, Interior& level);
// Writes a level with Interior::write; empty when the writer fails.
std::vector<std::uint8_t> WriteWithInterior(const Interior& level);
} // namespace InteriorTest
