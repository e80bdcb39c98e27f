// The test-side detail-level writer and its small level.
#include "InteriorFixture.h"

#include <cstring>

#include "Common/MemoryStream.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Indoor/IndoorManager.h"

namespace InteriorTest
{
void Bytes::f32(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
}

std::vector<std::uint8_t> SolidPNG(std::uint32_t width, std::uint32_t height, std::uint8_t grey)
{
    CGraphicImage image(width, height, false, RGB);
    std::memset(image.getBits(), grey, std::size_t(width) * height * 3);
    std::vector<std::uint8_t> buffer(64 * 1024);
    CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
    image.writePNG(stream);
    buffer.resize(stream.GetPosition());
    return buffer;
}

MeshLayout SquareMesh(const std::vector<std::uint8_t>& image)
{
    MeshLayout m;
    m.primitives = {
        {0, 0x2901, 0x2901, 0, 0, 0, 4, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0}, {4, 4}},
        {2, 0x812F, 0x2901, 1, 0, 4, 3, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 2}, {4, 0}, {2, 2}},
    };
    m.indices = {0, 1, 3, 2, 0, 1, 2};
    m.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m.diffuse = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.lightmap = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    m.materials = {{"meshwood", 0}, {"meshcloth", 1}};
    m.textureCount = 2;
    m.images = {image, {}};
    return m;
}

std::vector<std::uint8_t> WriteMesh(const MeshLayout& m)
{
    Bytes b;
    b.u32(std::uint32_t(m.primitives.size()));
    for (const MeshPrimitive& p : m.primitives)
    {
        b.u8(p.pass);
        for (std::uint32_t v : {p.wrapS, p.wrapT, p.material, p.lightmap, p.first, p.count})
            b.u32(v);
        for (float f : p.sEquation)
            b.f32(f);
        for (float f : p.tEquation)
            b.f32(f);
        for (std::uint32_t v : {p.offset[0], p.offset[1], p.size[0], p.size[1]})
            b.u32(v);
    }
    b.u32(std::uint32_t(m.indices.size()));
    for (std::uint16_t i : m.indices)
        b.u16(i);
    for (const auto* array : {&m.points, &m.normals, &m.diffuse, &m.lightmap})
    {
        b.u32(std::uint32_t(array->size()));
        for (const auto& v : *array)
            for (float f : v)
                b.f32(f);
    }
    b.u8(m.hasList ? 1 : 0);
    if (m.hasList)
    {
        // The shape material list, version 24: count, then per material a text and its flags.
        b.u32(std::uint32_t(m.materials.size()));
        for (const auto& [name, flags] : m.materials)
        {
            b.text(name);
            b.u32(flags);
        }
    }
    b.u32(m.textureCount);
    for (std::uint32_t i = 0; i < m.textureCount; ++i)
    {
        const bool present = i < m.images.size() && !m.images[i].empty();
        b.u8(present ? 1 : 0);
        if (present)
            b.append(m.images[i]);
    }
    b.u8(m.flags[0]);
    b.u8(m.flags[1]);
    for (float f : m.box)
        b.f32(f);
    for (float f : m.transform)
        b.f32(f);
    for (float f : m.scale)
        b.f32(f);
    return b.data;
}

std::vector<std::uint8_t> MirrorRecord(std::uint32_t detailLevel, std::uint32_t zone, float alpha,
                                       std::uint32_t surfaceCount, std::uint32_t surfaceStart, float cx, float cy,
                                       float cz)
{
    Bytes b;
    b.u32(1);
    b.u32(detailLevel);
    b.u32(zone);
    b.f32(alpha);
    b.u32(surfaceCount);
    b.u32(surfaceStart);
    b.f32(cx);
    b.f32(cy);
    b.f32(cz);
    return b.data;
}

LevelLayout SmallLevel(std::uint32_t version)
{
    LevelLayout s;
    s.version = version;
    s.normals = {{0, 0, 1}, {1, 0, 0}};
    s.planes = {{0, 0.0f}, {1, -1.0f}, {0, -2.0f}};
    s.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    s.pointBytes = {3, 4};
    s.texGens = {{1, 0, 0, 0, 0, 1, 0, 0}};
    // Node 0 splits solid from node 1, whose two sides are both zone 1.
    s.nodes = {{0, 1, 0xC000}, {1, 0x8001, 0x8001}};
    s.solidLeaves = {{0, 2}};
    s.materials = {"wall", "floor"};
    s.windings = {0, 1, 2, 3};
    s.windingRanges = {{0, 4}};
    s.wordQuads = {1, 2, 3, 4};
    s.zones = {{0, 1, 0, 0, 0, 0, 5}, {0, 1, 0, 3, 0, 1, 6}};
    s.zoneSurfaces = {0, 1, 2};
    s.zoneExtra = {42};
    s.zonePortals = {0};
    s.portals = {{1, 1, 0, 1, 0}};
    // Surfaces on plane 2, plane 2 flipped and plane 0: the zone's plane list is {0, 2}.
    for (std::uint16_t plane : {std::uint16_t(2), std::uint16_t(0x8002), std::uint16_t(0)})
    {
        const std::uint32_t slot = std::uint32_t(s.surfaces.size());
        s.surfaces.push_back(
            {0, 4, plane, std::uint16_t(slot % 2), 0, 1, 0xF, 0x0000, 0.25f, 0.5f, 1, slot, 0, 0, 4, 4, true});
    }
    s.normalLightmaps = {0, 0, 0};
    s.alarmLightmaps = {0, 0, 0};
    s.bares = {{0, 1, 2, 3}};
    s.lightmapPNGs = {SolidPNG(8, 8, 200)};
    s.retain = {1};
    s.solidLeafSurfaces = {0, 0x80000000u};
    s.lights = {{0, 0, 1, 0, 1000}, {0, 0, 1, 1, 2000}};
    s.states = {{10, 20, 30, 0, 0, 1}};
    s.stateData = {{0, 0, 2}};
    s.intensity.assign(16, 0x80);
    s.lightNames = {'l', 'a', 'm', 'p', 0};
    s.hulls = {{0, 4, {0, 1, 0, 1, 0, 0}, 0, 1, 0, 0, 0, 0, true}};
    s.featureStrings = {1, 0, 0, 0};
    s.hullPoints = {0, 1, 2, 3};
    s.hullPlanes = {0};
    s.featureOffsets = {0, 0, 0, 0};
    s.hullSurfaces = {0};
    s.polyPlanes = {0};
    s.polyPoints = {0, 1, 2, 3};
    s.polyStrings = {1, 1, 0, 4, 1, 1, 1, 1, 1, 4, 1, 0, 0, 0, 0, 1, 0, 2, 0, 3};
    s.grid.assign(256, {0, 0});
    s.grid[0] = {0, 1};
    s.gridIndices = {0};
    s.auxPoints = {{7, 8, 9}};
    s.auxTriples = {1, 2, 3};
    s.auxIndices = {4, 5};
    return s;
}

std::vector<std::uint8_t> WriteLevel(const LevelLayout& s)
{
    const std::uint32_t v = s.version;
    const bool v12 = v >= 12, second = v == 1 || v >= 12;
    Bytes b;
    b.u32(v);
    b.u32(s.word);
    b.u32(s.minPixels);
    for (float f : s.box)
        b.f32(f);
    for (float f : s.sphere)
        b.f32(f);
    b.u8(s.alarm);
    b.u32(s.lightSlots);
    b.u32(std::uint32_t(s.normals.size()));
    for (const auto& n : s.normals)
        for (float f : n)
            b.f32(f);
    b.u32(std::uint32_t(s.planes.size()));
    for (const auto& [normal, d] : s.planes)
    {
        b.u16(normal);
        b.f32(d);
    }
    b.u32(std::uint32_t(s.points.size()));
    for (const auto& p : s.points)
        for (float f : p)
            b.f32(f);
    b.u32(std::uint32_t(s.pointBytes.size()));
    b.append(s.pointBytes);
    b.u32(std::uint32_t(s.texGens.size()));
    for (const auto& g : s.texGens)
        for (float f : g)
            b.f32(f);
    b.u32(std::uint32_t(s.nodes.size()));
    for (const Node& n : s.nodes)
    {
        b.u16(n.plane);
        b.u16(n.front);
        b.u16(n.back);
    }
    b.u32(std::uint32_t(s.solidLeaves.size()));
    for (const auto& [start, count] : s.solidLeaves)
    {
        b.u32(start);
        b.u16(count);
    }
    b.u8(1); // material list stream form
    b.u32(std::uint32_t(s.materials.size()));
    for (const std::string& m : s.materials)
        b.text(m);
    b.u32(std::uint32_t(s.windings.size()));
    for (std::uint32_t w : s.windings)
        b.u32(w);
    b.u32(std::uint32_t(s.windingRanges.size()));
    for (const auto& [start, count] : s.windingRanges)
    {
        b.u32(start);
        b.u32(count);
    }
    if (v12)
    {
        b.u32(std::uint32_t(s.wordQuads.size() / 4));
        for (std::uint32_t w : s.wordQuads)
            b.u32(w);
    }
    b.u32(std::uint32_t(s.zones.size()));
    for (const Zone& z : s.zones)
    {
        b.u16(z.portalStart);
        b.u16(z.portalCount);
        b.u32(z.surfaceStart);
        b.u16(z.surfaceCount);
        if (v12)
        {
            b.u32(z.extraStart);
            b.u32(z.extraCount);
        }
        b.u16(z.word);
    }
    b.u32(std::uint32_t(s.zoneSurfaces.size()));
    for (std::uint16_t z : s.zoneSurfaces)
        b.u16(z);
    if (v12)
    {
        b.u32(std::uint32_t(s.zoneExtra.size()));
        for (std::uint32_t z : s.zoneExtra)
            b.u32(z);
    }
    b.u32(std::uint32_t(s.zonePortals.size()));
    for (std::uint16_t z : s.zonePortals)
        b.u16(z);
    b.u32(std::uint32_t(s.portals.size()));
    for (const Portal& p : s.portals)
    {
        b.u16(p.plane);
        b.u16(p.windingCount);
        b.u32(p.windingStart);
        b.u16(p.front);
        b.u16(p.back);
    }
    b.u32(std::uint32_t(s.surfaces.size()));
    for (const Surface& f : s.surfaces)
    {
        b.u32(f.windingStart);
        b.u8(f.windingCount);
        b.u16(f.plane);
        b.u16(f.texture);
        b.u32(f.texGen);
        b.u8(f.flags);
        b.u32(f.fanMask);
        b.u16(f.lmapEncoding);
        b.f32(f.sOffset);
        b.f32(f.tOffset);
        b.u16(f.slotCount);
        b.u32(f.slotStart);
        b.u8(f.lx);
        b.u8(f.ly);
        b.u8(f.lw);
        b.u8(f.lh);
        if (second)
            b.u8(f.flag ? 1 : 0);
    }
    b.u32(std::uint32_t(s.normalLightmaps.size()));
    b.append(s.normalLightmaps);
    b.u32(std::uint32_t(s.alarmLightmaps.size()));
    b.append(s.alarmLightmaps);
    b.u32(std::uint32_t(s.bares.size()));
    for (const Bare& f : s.bares)
    {
        b.u32(f.windingStart);
        b.u16(f.plane);
        b.u8(f.flags);
        b.u8(f.windingCount);
    }
    b.u32(std::uint32_t(s.lightmapPNGs.size()));
    for (std::size_t i = 0; i < s.lightmapPNGs.size(); ++i)
    {
        b.append(s.lightmapPNGs[i]);
        if (second)
            b.append(s.lightmapPNGs[i]);
        b.u8(s.retain[i]);
    }
    b.u32(std::uint32_t(s.solidLeafSurfaces.size()));
    for (std::uint32_t r : s.solidLeafSurfaces)
        b.u32(r);
    b.u32(std::uint32_t(s.lights.size()));
    for (const Light& l : s.lights)
    {
        b.u32(l.nameOffset);
        b.u32(l.stateStart);
        b.u16(l.stateCount);
        b.u16(l.flags);
        b.u32(l.duration);
    }
    b.u32(std::uint32_t(s.states.size()));
    for (const State& st : s.states)
    {
        b.u8(st.r);
        b.u8(st.g);
        b.u8(st.b);
        b.u32(st.time);
        b.u32(st.dataStart);
        b.u16(st.dataCount);
    }
    b.u32(std::uint32_t(s.stateData.size()));
    for (const StateData& d : s.stateData)
    {
        b.u32(d.surface);
        b.u32(d.intensityOffset);
        b.u16(d.slot);
    }
    b.u32(std::uint32_t(s.intensity.size()));
    b.u32(0xDEADBEEF); // ignored by the reader
    b.append(s.intensity);
    b.u32(std::uint32_t(s.lightNames.size()));
    b.append(s.lightNames);
    b.u32(std::uint32_t(s.subObjectRecords.size()));
    for (const auto& record : s.subObjectRecords)
        b.append(record);
    b.u32(std::uint32_t(s.hulls.size()));
    for (const Hull& h : s.hulls)
    {
        b.u32(h.pointStart);
        b.u16(h.pointCount);
        for (float f : h.box)
            b.f32(f);
        b.u32(h.surfaceStart);
        b.u16(h.surfaceCount);
        b.u32(h.planeStart);
        b.u32(h.polyPlaneStart);
        b.u32(h.polyPointStart);
        b.u32(h.polyStringStart);
        if (v12)
            b.u8(h.staticMesh ? 1 : 0);
    }
    b.u32(std::uint32_t(s.featureStrings.size()));
    b.append(s.featureStrings);
    b.u32(std::uint32_t(s.hullPoints.size()));
    for (std::uint32_t p : s.hullPoints)
        b.u32(p);
    b.u32(std::uint32_t(s.hullPlanes.size()));
    for (std::uint16_t p : s.hullPlanes)
        b.u16(p);
    b.u32(std::uint32_t(s.featureOffsets.size()));
    for (std::uint32_t p : s.featureOffsets)
        b.u32(p);
    b.u32(std::uint32_t(s.hullSurfaces.size()));
    for (std::uint32_t p : s.hullSurfaces)
        b.u32(p);
    b.u32(std::uint32_t(s.polyPlanes.size()));
    for (std::uint16_t p : s.polyPlanes)
        b.u16(p);
    b.u32(std::uint32_t(s.polyPoints.size()));
    for (std::uint32_t p : s.polyPoints)
        b.u32(p);
    b.u32(std::uint32_t(s.polyStrings.size()));
    b.append(s.polyStrings);
    for (const auto& [start, count] : s.grid)
    {
        b.u32(start);
        b.u32(count);
    }
    b.u32(std::uint32_t(s.gridIndices.size()));
    for (std::uint16_t g : s.gridIndices)
        b.u16(g);
    b.u32(s.gridWord);
    for (std::uint8_t c : s.colour0)
        b.u8(c);
    for (std::uint8_t c : s.colour1)
        b.u8(c);
    if (v >= 10)
    {
        b.u32(std::uint32_t(s.staticMeshRecords.size()));
        for (const auto& record : s.staticMeshRecords)
            b.append(record);
    }
    if (v >= 11)
    {
        b.u32(std::uint32_t(s.auxPoints.size()));
        for (const auto& p : s.auxPoints)
            for (float f : p)
                b.f32(f);
        b.u32(std::uint32_t(s.auxTriples.size() / 3));
        for (std::uint32_t t : s.auxTriples)
            b.u32(t);
        b.u32(std::uint32_t(s.auxIndices.size()));
        for (std::uint32_t i : s.auxIndices)
            b.u32(i);
    }
    if (v < 10)
        b.u32(s.zeroWord);
    if (v < 11)
    {
        b.u32(s.zeroWords);
        b.u32(s.zeroWords);
    }
    b.u32(s.trailerFlag);
    if (s.trailerFlag == 1)
    {
        b.u32(s.trailerValue);
        b.u32(s.trailerZero);
    }
    return b.data;
}

std::vector<std::uint8_t> ExtraCollision(std::uint32_t version)
{
    Bytes b;
    b.u32(version);
    b.u32(1); // one hull over the three extra points
    b.u32(0);
    b.u16(3);
    for (float f : {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        b.f32(f);
    b.u32(0);
    b.u16(1);
    b.u32(0);
    b.u32(0);
    b.u32(0);
    b.u32(0);
    b.u32(4); // feature strings: one shared string
    b.append({1, 0, 0, 0});
    b.u32(3);
    for (std::uint32_t p : {0, 1, 2})
        b.u32(p);
    b.u32(1);
    b.u16(0); // hull planes
    b.u32(3);
    for (int i = 0; i < 3; ++i)
        b.u32(0); // feature offsets
    b.u32(1);
    b.u32(0); // hull surfaces: extra surface 0
    b.u32(1);
    b.u16(0); // polygon planes
    b.u32(3);
    for (std::uint32_t p : {0, 1, 2})
        b.u32(p);
    const std::vector<std::uint8_t> poly = {1, 1, 0, 3, 1, 1, 1, 1, 3, 1, 0, 0, 0, 0, 1, 0, 2};
    b.u32(std::uint32_t(poly.size()));
    b.append(poly);
    b.u32(1); // extra surfaces
    b.u32(0);
    b.u16(0);
    b.u8(0);
    b.u8(3);
    b.u32(3);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
        b.f32(f);
    b.u32(1);
    for (float f : {0.0f, 0.0f, 1.0f, 0.0f})
        b.f32(f);
    b.u32(3);
    for (std::uint32_t p : {0, 1, 2})
        b.u32(p);
    b.u32(1);
    b.u32(0);
    b.u32(3);
    return b.data;
}

std::vector<std::uint8_t> Container(const std::vector<std::vector<std::uint8_t>>& levels, std::uint32_t tailFlag,
                                    const std::vector<std::uint8_t>& extra, std::uint32_t version)
{
    Bytes b;
    b.u32(version);
    b.u8(0);
    b.u32(std::uint32_t(levels.size()));
    for (const auto& level : levels)
        b.append(level);
    for (int list = 0; list < 6; ++list)
        b.u32(0);
    b.u32(tailFlag);
    b.append(extra);
    b.u32(0);
    return b.data;
}

bool ReadLevel(const std::vector<std::uint8_t>& bytes, Interior& level)
{
    std::vector<std::uint8_t> copy = bytes;
    CMemoryStream stream(RHXu32(copy.size()), copy.data(), true, false);
    return level.read(stream);
}

std::vector<std::uint8_t> WriteWithInterior(const Interior& level)
{
    std::vector<std::uint8_t> buffer(1 << 20);
    CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
    if (!level.write(stream))
        return {};
    buffer.resize(stream.GetPosition());
    return buffer;
}
} // namespace InteriorTest
