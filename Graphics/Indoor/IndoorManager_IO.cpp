// Reading and writing detail-level records of versions 0 to 14, their lightmap texgens and the
// extra collision section.
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Common/StreamMath.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorReader.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Indoor/InteriorSubObject.h"
#include "Platform/ConsoleOutput.h"

using namespace InteriorIO;

namespace
{
// Version rules of the record.
bool HasWordQuads(RHXu32 version)
{
    return version >= 12;
}
bool HasSecondLightmap(RHXu32 version)
{
    return version == 1 || version >= 12;
}
bool HasStaticMeshes(RHXu32 version)
{
    return version >= 10;
}
bool HasAuxArrays(RHXu32 version)
{
    return version >= 11;
}

// Axis codes of the lightmap texgen: the nonzero component of the s plane and of the t plane.
struct AxisPair
{
    RHXu32 s, t;
};
constexpr AxisPair kAxisCodes[] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};
constexpr RHXu32 kAxisCodeCount = 6;
constexpr RHXu32 kExponentMask = 0x3F;

RHXf32& Component(CPlaneF& plane, RHXu32 axis)
{
    return axis == 0 ? plane.x : axis == 1 ? plane.y : plane.z;
}
RHXf32 Component(const CPlaneF& plane, RHXu32 axis)
{
    return axis == 0 ? plane.x : axis == 1 ? plane.y : plane.z;
}

// The first axis whose component is not 0, or 3 for none.
RHXu32 FirstAxis(const CPlaneF& plane)
{
    for (RHXu32 axis = 0; axis < 3; ++axis)
        if (Component(plane, axis) != 0.0f)
            return axis;
    return 3;
}

// The exponent n of a component 1/2^n (rounded the writer's way), or -1 when the component is not
// such a power. Scales are taken in 64 bits so that every exponent the reader decodes writes back.
RHXi32 ScaleExponent(RHXf32 component)
{
    const double scale = 1.0 / double(component) + 0.5;
    if (!(scale >= 1.0 && scale < 18446744073709551616.0))
        return -1;
    const RHXu64 whole = RHXu64(scale);
    if ((whole & (whole - 1)) != 0)
        return -1;
    RHXi32 exponent = 0;
    while ((RHXu64(1) << exponent) != whole)
        ++exponent;
    return exponent <= RHXi32(kExponentMask) ? exponent : -1;
}

bool ReadHull(CStream& s, Interior::Hull& h, bool withFlag)
{
    bool ok = s.ReadUInt32(h.pointStart) && s.ReadUInt16(h.pointCount) && s.ReadFloat(h.minX) && s.ReadFloat(h.maxX) &&
              s.ReadFloat(h.minY) && s.ReadFloat(h.maxY) && s.ReadFloat(h.minZ) && s.ReadFloat(h.maxZ) &&
              s.ReadUInt32(h.surfaceStart) && s.ReadUInt16(h.surfaceCount) && s.ReadUInt32(h.planeStart) &&
              s.ReadUInt32(h.polyPlaneStart) && s.ReadUInt32(h.polyPointStart) && s.ReadUInt32(h.polyStringStart);
    if (ok && withFlag)
    {
        RHXu8 flag = 0;
        ok = s.ReadUInt8(flag);
        h.staticMeshHull = flag != 0;
    }
    return ok;
}

bool WriteHull(CStream& s, const Interior::Hull& h, bool withFlag)
{
    bool ok = s.WriteUInt32(h.pointStart) && s.WriteUInt16(h.pointCount) && s.WriteFloat(h.minX) &&
              s.WriteFloat(h.maxX) && s.WriteFloat(h.minY) && s.WriteFloat(h.maxY) && s.WriteFloat(h.minZ) &&
              s.WriteFloat(h.maxZ) && s.WriteUInt32(h.surfaceStart) && s.WriteUInt16(h.surfaceCount) &&
              s.WriteUInt32(h.planeStart) && s.WriteUInt32(h.polyPlaneStart) && s.WriteUInt32(h.polyPointStart) &&
              s.WriteUInt32(h.polyStringStart);
    if (ok && withFlag)
        ok = s.WriteUInt8(h.staticMeshHull ? 1 : 0);
    return ok;
}
constexpr RHXu64 kHullBytes = 4 + 2 + 24 + 4 + 2 + 4 + 4 + 4 + 4;

bool ReadBareSurface(CStream& s, Interior::BareSurface& b)
{
    return s.ReadUInt32(b.windingStart) && s.ReadUInt16(b.planeRef) && s.ReadUInt8(b.surfaceFlags) &&
           s.ReadUInt8(b.windingCount);
}
bool WriteBareSurface(CStream& s, const Interior::BareSurface& b)
{
    return s.WriteUInt32(b.windingStart) && s.WriteUInt16(b.planeRef) && s.WriteUInt8(b.surfaceFlags) &&
           s.WriteUInt8(b.windingCount);
}

bool ReadRange(CStream& s, Interior::WindingRange& r)
{
    return s.ReadUInt32(r.start) && s.ReadUInt32(r.count);
}
bool WriteRange(CStream& s, const Interior::WindingRange& r)
{
    return s.WriteUInt32(r.start) && s.WriteUInt32(r.count);
}

bool ReadPoint(CStream& s, CPoint3F& p)
{
    return s.ReadFloat(p.x) && s.ReadFloat(p.y) && s.ReadFloat(p.z);
}
bool WritePoint(CStream& s, const CPoint3F& p)
{
    return s.WriteFloat(p.x) && s.WriteFloat(p.y) && s.WriteFloat(p.z);
}

// A lightmap PNG; an image that cannot be decoded is kept empty and reading goes on (the stream
// status still tells whether the bytes were there).
CGraphicImage* ReadLightmapImage(CStream& s, bool& decoded)
{
    auto* image = new CGraphicImage();
    decoded = image->readPNG(s);
    return image;
}
} // namespace

// ---- Lightmap texgen ----

bool Interior::readLMapTG(CStream& stream, CPlaneF& sPlane, CPlaneF& tPlane)
{
    sPlane = CPlaneF{0.0f, 0.0f, 0.0f, 0.0f};
    tPlane = CPlaneF{0.0f, 0.0f, 0.0f, 0.0f};
    RHXu16 encoding = 0;
    if (!stream.ReadUInt16(encoding) || !stream.ReadFloat(sPlane.d) || !stream.ReadFloat(tPlane.d))
        return false;
    const RHXu32 code = encoding >> 13;
    if (code >= kAxisCodeCount)
    {
        Con::errorTyped(0, "Invalid st coord encoding in Interior::readLMapTG");
        return false;
    }
    // 2^-n exactly: the exponent field reaches 63, beyond any 32-bit integer power.
    Component(sPlane, kAxisCodes[code].s) = std::ldexp(1.0f, -RHXi32((encoding >> 6) & kExponentMask));
    Component(tPlane, kAxisCodes[code].t) = std::ldexp(1.0f, -RHXi32(encoding & kExponentMask));
    return stream.GetStatus() == CStream::StreamOk;
}

bool Interior::writeLMapTG(CStream& stream, const CPlaneF& sPlane, const CPlaneF& tPlane)
{
    const RHXu32 sAxis = FirstAxis(sPlane);
    const RHXu32 tAxis = FirstAxis(tPlane);
    const RHXi32 sExponent = sAxis < 3 ? ScaleExponent(Component(sPlane, sAxis)) : 0;
    const RHXi32 tExponent = tAxis < 3 ? ScaleExponent(Component(tPlane, tAxis)) : 0;
    if (sExponent < 0 || tExponent < 0)
    {
        Con::errorTyped(0, "Not a power of 2?  Something wrong");
        return false;
    }
    RHXu32 code = kAxisCodeCount;
    for (RHXu32 i = 0; i < kAxisCodeCount; ++i)
        if (kAxisCodes[i].s == sAxis && kAxisCodes[i].t == tAxis)
            code = i;
    if (code == kAxisCodeCount)
    {
        // The reader refuses every encoding outside the table, so nothing is written.
        Con::errorTyped(0, "Interior::writeLMapTG: the s and t planes have no axis code");
        return false;
    }
    const RHXu16 encoding = RHXu16(code * 8192 + RHXu32(sExponent) * 64 + RHXu32(tExponent));
    stream.WriteUInt16(encoding);
    stream.WriteFloat(sPlane.d);
    stream.WriteFloat(tPlane.d);
    return stream.GetStatus() == CStream::StreamOk;
}

// ---- Planes ----

bool Interior::readPlanes(CStream& stream)
{
    return readPlaneTable(stream, planes);
}

bool Interior::writePlanes(CStream& stream) const
{
    return writePlaneTable(stream, planes);
}

bool Interior::readPlaneTable(CStream& stream, CDynamicArray<CPlaneF>& table)
{
    CDynamicArray<CPoint3F> normals;
    if (!ReadList(stream, normals, 12, "normal", [&](CPoint3F& n) { return ReadPoint(stream, n); }))
        return false;
    bool indicesValid = true;
    const bool ok = ReadList(stream, table, 6, "plane",
                             [&](CPlaneF& plane)
                             {
                                 RHXu16 index = 0;
                                 if (!stream.ReadUInt16(index) || !stream.ReadFloat(plane.d))
                                     return false;
                                 if (index >= normals.Count())
                                 {
                                     indicesValid = false;
                                     return true;
                                 }
                                 plane.x = normals[index].x;
                                 plane.y = normals[index].y;
                                 plane.z = normals[index].z;
                                 return true;
                             });
    if (ok && !indicesValid)
        Con::errorTyped(0, "Interior::read: invalid detail level: plane normal index outside the normal table");
    return ok && indicesValid;
}

bool Interior::writePlaneTable(CStream& stream, const CDynamicArray<CPlaneF>& table)
{
    // Exactly equal normals share one entry; +0 and -0 compare equal as floats, so the key folds them.
    struct Key
    {
        RHXu32 x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& k) const
        {
            return (std::size_t(k.x) * 73856093u) ^ (std::size_t(k.y) * 19349663u) ^ (std::size_t(k.z) * 83492791u);
        }
    };
    const auto bits = [](RHXf32 v)
    {
        RHXu32 b;
        v = (v == 0.0f) ? 0.0f : v;
        std::memcpy(&b, &v, 4);
        return b;
    };
    std::unordered_map<Key, RHXu32, KeyHash> found;
    std::vector<CPoint3F> normals;
    std::vector<RHXu32> indices(table.Count());
    for (RHXu32 i = 0; i < table.Count(); ++i)
    {
        const CPlaneF& p = table[i];
        // A NaN equals nothing, not even itself: it always gets an entry of its own.
        const bool comparable = p.x == p.x && p.y == p.y && p.z == p.z;
        const Key key{bits(p.x), bits(p.y), bits(p.z)};
        const auto it = comparable ? found.find(key) : found.end();
        if (it == found.end())
        {
            if (comparable)
                found.emplace(key, RHXu32(normals.size()));
            indices[i] = RHXu32(normals.size());
            normals.push_back(CPoint3F{p.x, p.y, p.z});
        }
        else
            indices[i] = it->second;
    }
    if (normals.size() > 0x10000)
    {
        Con::errorTyped(0, "Interior::write: %zu distinct plane normals do not fit the 16-bit index", normals.size());
        return false;
    }
    bool ok = stream.WriteUInt32(RHXu32(normals.size()));
    for (const CPoint3F& n : normals)
        ok = ok && WritePoint(stream, n);
    ok = ok && stream.WriteUInt32(table.Count());
    for (RHXu32 i = 0; ok && i < table.Count(); ++i)
        ok = stream.WriteUInt16(RHXu16(indices[i])) && stream.WriteFloat(table[i].d);
    return ok;
}

// ---- The record ----

bool Interior::read(CStream& stream)
{
    if (!stream.ReadUInt32(fileVersion))
        return false;
    if (fileVersion > kCurrentVersion)
    {
        Con::errorTyped(0, "Interior::read: incompatible file version found.");
        return false;
    }
    if (!readBody(stream))
        return false;
    if (const char* failed = validate())
    {
        Con::errorTyped(0, "Interior::read: invalid detail level (version %u): %s", fileVersion, failed);
        return false;
    }
    buildZonePlaneLists();
    for (BSPNode& node : bspNodes)
        node.subtreeZone = 0;
    if (bspNodes.Count() > 0)
        markSubtreeZones(0);
    buildSurfaceZones();
    return stream.GetStatus() == CStream::StreamOk;
}

bool Interior::readBody(CStream& s)
{
    const RHXu32 v = fileVersion;
    RHXu8 alarm = 0;
    if (!(s.ReadUInt32(levelWord) && s.ReadUInt32(minPixels) && ReadPoint(s, boundingBox.min) &&
          ReadPoint(s, boundingBox.max) && ReadPoint(s, boundingSphere.centre) && s.ReadFloat(boundingSphere.radius) &&
          s.ReadUInt8(alarm) && s.ReadUInt32(lightSlotCount)))
        return false;
    hasAlarmState = alarm != 0;
    if (!readPlanes(s))
        return false;
    if (!ReadList(s, points, 12, "point", [&](CPoint3F& p) { return ReadPoint(s, p); }) ||
        !ReadValues(s, pointBytes, "point byte") ||
        !ReadList(s, texGenPlanes, 32, "texgen", [&](TexGen& g) { return s.ReadPlaneF(g.s) && s.ReadPlaneF(g.t); }) ||
        !ReadList(s, bspNodes, 6, "BSP node",
                  [&](BSPNode& n)
                  { return s.ReadUInt16(n.planeRef) && s.ReadUInt16(n.frontChild) && s.ReadUInt16(n.backChild); }) ||
        !ReadList(s, bspSolidLeaves, 6, "solid leaf",
                  [&](SolidLeaf& l) { return s.ReadUInt32(l.surfaceStart) && s.ReadUInt16(l.surfaceCount); }))
        return false;

    delete materialList;
    materialList = new CMaterialList();
    if (!materialList->read(s))
    {
        Con::errorTyped(0, "Interior::read: unable to read the material list");
        return false;
    }

    if (!ReadValues(s, windings, "winding") ||
        !ReadList(s, windingRanges, 8, "winding range", [&](WindingRange& r) { return ReadRange(s, r); }))
        return false;
    if (HasWordQuads(v) && !ReadList(s, wordQuads, 16, "word quad",
                                     [&](WordQuad& q)
                                     {
                                         return s.ReadUInt32(q.words[0]) && s.ReadUInt32(q.words[1]) &&
                                                s.ReadUInt32(q.words[2]) && s.ReadUInt32(q.words[3]);
                                     }))
        return false;
    if (!ReadList(s, zones, HasWordQuads(v) ? 20 : 12, "zone",
                  [&](Zone& z)
                  {
                      if (!(s.ReadUInt16(z.portalStart) && s.ReadUInt16(z.portalCount) &&
                            s.ReadUInt32(z.surfaceStart) && s.ReadUInt16(z.surfaceCount)))
                          return false;
                      if (HasWordQuads(v) && !(s.ReadUInt32(z.extraStart) && s.ReadUInt32(z.extraCount)))
                          return false;
                      return s.ReadUInt16(z.zoneWord);
                  }))
        return false;
    if (!ReadValues(s, zoneSurfaces, "zone surface") ||
        (HasWordQuads(v) && !ReadValues(s, zoneExtraList, "zone extra")) ||
        !ReadValues(s, zonePortals, "zone portal") ||
        !ReadList(s, portals, 12, "portal",
                  [&](Portal& p)
                  {
                      return s.ReadUInt16(p.planeRef) && s.ReadUInt16(p.windingCount) && s.ReadUInt32(p.windingStart) &&
                             s.ReadUInt16(p.frontZone) && s.ReadUInt16(p.backZone);
                  }))
        return false;

    // Surfaces and their lightmap texgens share one count.
    const bool surfaceBools = HasSecondLightmap(v);
    RHXu32 surfaceIndex = 0;
    if (!ReadList(s, surfaces, surfaceBools ? 39 : 38, "surface",
                  [&](Surface& f)
                  {
                      RHXu8 flag = 0;
                      if (!(s.ReadUInt32(f.windingStart) && s.ReadUInt8(f.windingCount) && s.ReadUInt16(f.planeRef) &&
                            s.ReadUInt16(f.textureIndex) && s.ReadUInt32(f.texGenIndex) &&
                            s.ReadUInt8(f.surfaceFlags) && s.ReadUInt32(f.fanMask)))
                          return false;
                      if (lightmapTexGens.Count() != surfaces.Count())
                          lightmapTexGens.Resize(surfaces.Count()); // both sized to the one count
                      TexGen& texGen = lightmapTexGens[surfaceIndex++];
                      if (!readLMapTG(s, texGen.s, texGen.t))
                          return false;
                      if (!(s.ReadUInt16(f.slotCount) && s.ReadUInt32(f.slotStart) && s.ReadUInt8(f.lightmapX) &&
                            s.ReadUInt8(f.lightmapY) && s.ReadUInt8(f.lightmapWidth) && s.ReadUInt8(f.lightmapHeight)))
                          return false;
                      if (surfaceBools && !s.ReadUInt8(flag))
                          return false;
                      f.surfaceBool = flag != 0;
                      return true;
                  }))
        return false;
    if (!ReadValues(s, surfaceNormalLightmap, "normal lightmap index") ||
        !ReadValues(s, surfaceAlarmLightmap, "alarm lightmap index") ||
        !ReadList(s, bareSurfaces, 8, "bare surface", [&](BareSurface& b) { return ReadBareSurface(s, b); }))
        return false;

    RHXu32 lightmapCount = 0;
    if (!ReadCount(s, lightmapCount, 1, "lightmap"))
        return false;
    lightmaps.Resize(lightmapCount);
    secondaryLightmaps.Resize(lightmapCount);
    lightmapRetain.Resize(lightmapCount);
    for (RHXu32 i = 0; i < lightmapCount; ++i)
    {
        lightmaps[i] = nullptr;
        secondaryLightmaps[i] = nullptr;
        lightmapRetain[i] = false;
    }
    std::vector<bool> undecoded(lightmapCount, false);
    for (RHXu32 i = 0; i < lightmapCount; ++i)
    {
        bool decoded = false;
        lightmaps[i] = ReadLightmapImage(s, decoded);
        undecoded[i] = !decoded;
        if (HasSecondLightmap(v))
        {
            bool second = false;
            delete ReadLightmapImage(s, second);
        }
        RHXu8 retain = 0;
        if (!s.ReadUInt8(retain))
            return false;
        lightmapRetain[i] = retain != 0;
    }
    sizeMissingLightmaps(undecoded);

    if (!ReadValues(s, solidLeafSurfaces, "solid leaf surface"))
        return false;
    triggerableLightCount = 0;
    if (!ReadList(s, animatedLights, 16, "light",
                  [&](Light& l)
                  {
                      if (!(s.ReadUInt32(l.nameOffset) && s.ReadUInt32(l.stateStart) && s.ReadUInt16(l.stateCount) &&
                            s.ReadUInt16(l.lightFlags) && s.ReadUInt32(l.duration)))
                          return false;
                      if ((l.lightFlags & 1) == 0)
                          ++triggerableLightCount;
                      return true;
                  }) ||
        !ReadList(s, lightStates, 13, "light state",
                  [&](LightState& st)
                  {
                      return s.ReadUInt8(st.red) && s.ReadUInt8(st.green) && s.ReadUInt8(st.blue) &&
                             s.ReadUInt32(st.time) && s.ReadUInt32(st.dataStart) && s.ReadUInt16(st.dataCount);
                  }) ||
        !ReadList(s, lightStateData, 10, "light state data",
                  [&](LightStateData& d) {
                      return s.ReadUInt32(d.surfaceIndex) && s.ReadUInt32(d.intensityOffset) &&
                             s.ReadUInt16(d.slotIndex);
                  }))
        return false;
    {
        RHXu32 count = 0;
        RHXu32 ignored = 0;
        if (!s.ReadUInt32(count) || !s.ReadUInt32(ignored))
            return false;
        if (count > Remaining(s))
        {
            Con::errorTyped(0, "Interior file: the intensity byte count %u does not fit in the %llu bytes left", count,
                            static_cast<unsigned long long>(Remaining(s)));
            return false;
        }
        intensityBytes.Resize(count);
        if (count && !s.ReadExact(count, intensityBytes.Data()))
            return false;
    }
    if (!ReadValues(s, lightNames, "light name byte"))
        return false;

    RHXu32 subObjectCount = 0;
    if (!ReadCount(s, subObjectCount, 4, "sub-object"))
        return false;
    subObjects.Resize(subObjectCount);
    for (RHXu32 i = 0; i < subObjectCount; ++i)
        subObjects[i] = nullptr;
    for (RHXu32 i = 0; i < subObjectCount; ++i)
    {
        subObjects[i] = readSubObject(s);
        // The record's length is known only to its reader: after a failure the stream cannot be
        // followed any further.
        if (!subObjects[i])
        {
            Con::errorTyped(0, "Interior::read: unable to read sub-object %u of the detail level", i);
            return false;
        }
    }

    if (!ReadList(s, hulls, HasWordQuads(v) ? kHullBytes + 1 : kHullBytes, "hull",
                  [&](Hull& h) { return ReadHull(s, h, HasWordQuads(v)); }) ||
        !ReadValues(s, hullFeatureStrings, "hull feature string byte") || !ReadValues(s, hullPoints, "hull point") ||
        !ReadValues(s, hullPlanes, "hull plane") || !ReadValues(s, hullFeatureOffsets, "hull feature offset") ||
        !ReadValues(s, hullSurfaces, "hull surface") || !ReadValues(s, polyPlanes, "polygon plane") ||
        !ReadValues(s, polyPoints, "polygon point") || !ReadValues(s, polyStrings, "polygon string byte"))
        return false;
    for (GridCell& cell : hullGrid)
        if (!(s.ReadUInt32(cell.start) && s.ReadUInt32(cell.count)))
            return false;
    if (!ReadValues(s, hullGridIndices, "hull grid index") || !s.ReadUInt32(hullGridWord) ||
        !s.ReadColor(levelColor0) || !s.ReadColor(levelColor1))
        return false;

    if (HasStaticMeshes(v))
    {
        RHXu32 meshCount = 0;
        if (!ReadCount(s, meshCount, 4, "static mesh"))
            return false;
        staticMeshes.Resize(meshCount);
        for (RHXu32 i = 0; i < meshCount; ++i)
            staticMeshes[i] = nullptr;
        for (RHXu32 i = 0; i < meshCount; ++i)
        {
            staticMeshes[i] = new InteriorStaticMesh();
            if (!staticMeshes[i]->read(s))
            {
                Con::errorTyped(0, "Interior::read: unable to read static mesh %u of the detail level", i);
                return false;
            }
        }
    }
    if (HasAuxArrays(v) &&
        !(ReadList(s, auxPoints, 12, "aux point", [&](CPoint3F& p) { return ReadPoint(s, p); }) &&
          ReadList(s, auxTriples, 12, "aux triple",
                   [&](Triple& t)
                   { return s.ReadUInt32(t.values[0]) && s.ReadUInt32(t.values[1]) && s.ReadUInt32(t.values[2]); }) &&
          ReadValues(s, auxIndices, "aux index")))
        return false;

    // Check words of the older versions: one below 10, two more below 11.
    const RHXu32 zeroWords = (v < 10 ? 1 : 0) + (v < 11 ? 2 : 0);
    for (RHXu32 i = 0; i < zeroWords; ++i)
    {
        RHXu32 word = 0;
        if (!s.ReadUInt32(word) || word != 0)
            return false;
    }

    RHXu32 trailerFlag = 0;
    if (!s.ReadUInt32(trailerFlag))
        return false;
    if (trailerFlag == 1)
    {
        RHXu32 zero = 0;
        if (!s.ReadUInt32(trailerValue) || !s.ReadUInt32(zero) || zero != 0)
            return false;
    }
    return s.GetStatus() == CStream::StreamOk;
}

void Interior::sizeMissingLightmaps(const std::vector<bool>& undecoded)
{
    // A lightmap that could not be decoded becomes white, large enough for the rectangle of every
    // surface that names it, so the rest of the interior code reads defined texels.
    for (RHXu32 i = 0; i < lightmaps.Count(); ++i)
    {
        if (!undecoded[i])
            continue;
        RHXu32 width = 1, height = 1;
        for (RHXu32 f = 0; f < surfaces.Count(); ++f)
        {
            const bool named = (f < surfaceNormalLightmap.Count() && surfaceNormalLightmap[f] == i) ||
                               (f < surfaceAlarmLightmap.Count() && surfaceAlarmLightmap[f] == i);
            if (!named)
                continue;
            width = std::max<RHXu32>(width, RHXu32(surfaces[f].lightmapX) + surfaces[f].lightmapWidth);
            height = std::max<RHXu32>(height, RHXu32(surfaces[f].lightmapY) + surfaces[f].lightmapHeight);
        }
        lightmaps[i]->allocate(width, height, false, RGB);
    }
}

bool Interior::write(CStream& s) const
{
    bool ok =
        s.WriteUInt32(kCurrentVersion) && s.WriteUInt32(levelWord) && s.WriteUInt32(minPixels) &&
        WritePoint(s, boundingBox.min) && WritePoint(s, boundingBox.max) && WritePoint(s, boundingSphere.centre) &&
        s.WriteFloat(boundingSphere.radius) && s.WriteUInt8(hasAlarmState ? 1 : 0) && s.WriteUInt32(lightSlotCount) &&
        writePlanes(s) && WriteList(s, points, [&](const CPoint3F& p) { return WritePoint(s, p); }) &&
        WriteValues(s, pointBytes) &&
        WriteList(s, texGenPlanes, [&](const TexGen& g) { return s.WritePlaneF(g.s) && s.WritePlaneF(g.t); }) &&
        WriteList(s, bspNodes,
                  [&](const BSPNode& n)
                  { return s.WriteUInt16(n.planeRef) && s.WriteUInt16(n.frontChild) && s.WriteUInt16(n.backChild); }) &&
        WriteList(s, bspSolidLeaves,
                  [&](const SolidLeaf& l) { return s.WriteUInt32(l.surfaceStart) && s.WriteUInt16(l.surfaceCount); });
    if (!ok)
        return false;
    if (materialList)
        ok = materialList->write(s);
    else
        ok = CMaterialList().write(s);
    ok = ok && WriteValues(s, windings) &&
         WriteList(s, windingRanges, [&](const WindingRange& r) { return WriteRange(s, r); }) &&
         WriteList(s, wordQuads,
                   [&](const WordQuad& q)
                   {
                       return s.WriteUInt32(q.words[0]) && s.WriteUInt32(q.words[1]) && s.WriteUInt32(q.words[2]) &&
                              s.WriteUInt32(q.words[3]);
                   }) &&
         WriteList(s, zones,
                   [&](const Zone& z)
                   {
                       return s.WriteUInt16(z.portalStart) && s.WriteUInt16(z.portalCount) &&
                              s.WriteUInt32(z.surfaceStart) && s.WriteUInt16(z.surfaceCount) &&
                              s.WriteUInt32(z.extraStart) && s.WriteUInt32(z.extraCount) && s.WriteUInt16(z.zoneWord);
                   }) &&
         WriteValues(s, zoneSurfaces) && WriteValues(s, zoneExtraList) && WriteValues(s, zonePortals) &&
         WriteList(s, portals,
                   [&](const Portal& p)
                   {
                       return s.WriteUInt16(p.planeRef) && s.WriteUInt16(p.windingCount) &&
                              s.WriteUInt32(p.windingStart) && s.WriteUInt16(p.frontZone) && s.WriteUInt16(p.backZone);
                   });
    if (!ok)
        return false;
    ok = s.WriteUInt32(surfaces.Count());
    for (RHXu32 i = 0; ok && i < surfaces.Count(); ++i)
    {
        const Surface& f = surfaces[i];
        const TexGen texGen = i < lightmapTexGens.Count() ? lightmapTexGens[i] : TexGen{};
        ok = s.WriteUInt32(f.windingStart) && s.WriteUInt8(f.windingCount) && s.WriteUInt16(f.planeRef) &&
             s.WriteUInt16(f.textureIndex) && s.WriteUInt32(f.texGenIndex) && s.WriteUInt8(f.surfaceFlags) &&
             s.WriteUInt32(f.fanMask);
        if (ok && !writeLMapTG(s, texGen.s, texGen.t))
        {
            Con::errorTyped(0, "Interior::write: the lightmap texgen of surface %u cannot be encoded", i);
            return false;
        }
        ok = ok && s.WriteUInt16(f.slotCount) && s.WriteUInt32(f.slotStart) && s.WriteUInt8(f.lightmapX) &&
             s.WriteUInt8(f.lightmapY) && s.WriteUInt8(f.lightmapWidth) && s.WriteUInt8(f.lightmapHeight) &&
             s.WriteUInt8(f.surfaceBool ? 1 : 0);
    }
    ok = ok && WriteValues(s, surfaceNormalLightmap) && WriteValues(s, surfaceAlarmLightmap) &&
         WriteList(s, bareSurfaces, [&](const BareSurface& b) { return WriteBareSurface(s, b); }) &&
         s.WriteUInt32(lightmaps.Count());
    for (RHXu32 i = 0; ok && i < lightmaps.Count(); ++i)
    {
        // The second image is not kept after reading: the primary one stands in for it, which keeps
        // the file readable by every reader of the format.
        const CGraphicImage* second =
            i < secondaryLightmaps.Count() && secondaryLightmaps[i] ? secondaryLightmaps[i] : lightmaps[i];
        ok = lightmaps[i] && lightmaps[i]->writePNG(s) && second->writePNG(s) &&
             s.WriteUInt8(i < lightmapRetain.Count() && lightmapRetain[i] ? 1 : 0);
    }
    ok = ok && WriteValues(s, solidLeafSurfaces) &&
         WriteList(s, animatedLights,
                   [&](const Light& l)
                   {
                       return s.WriteUInt32(l.nameOffset) && s.WriteUInt32(l.stateStart) &&
                              s.WriteUInt16(l.stateCount) && s.WriteUInt16(l.lightFlags) && s.WriteUInt32(l.duration);
                   }) &&
         WriteList(s, lightStates,
                   [&](const LightState& st)
                   {
                       return s.WriteUInt8(st.red) && s.WriteUInt8(st.green) && s.WriteUInt8(st.blue) &&
                              s.WriteUInt32(st.time) && s.WriteUInt32(st.dataStart) && s.WriteUInt16(st.dataCount);
                   }) &&
         WriteList(s, lightStateData,
                   [&](const LightStateData& d) {
                       return s.WriteUInt32(d.surfaceIndex) && s.WriteUInt32(d.intensityOffset) &&
                              s.WriteUInt16(d.slotIndex);
                   }) &&
         s.WriteUInt32(intensityBytes.Count()) && s.WriteUInt32(0) &&
         (intensityBytes.Empty() || s.Write(intensityBytes.Count(), intensityBytes.Data())) &&
         WriteValues(s, lightNames) && s.WriteUInt32(subObjects.Count());
    for (RHXu32 i = 0; ok && i < subObjects.Count(); ++i)
        ok = writeSubObject(subObjects[i], s);
    ok = ok && WriteList(s, hulls, [&](const Hull& h) { return WriteHull(s, h, true); }) &&
         WriteValues(s, hullFeatureStrings) && WriteValues(s, hullPoints) && WriteValues(s, hullPlanes) &&
         WriteValues(s, hullFeatureOffsets) && WriteValues(s, hullSurfaces) && WriteValues(s, polyPlanes) &&
         WriteValues(s, polyPoints) && WriteValues(s, polyStrings);
    for (const GridCell& cell : hullGrid)
        ok = ok && s.WriteUInt32(cell.start) && s.WriteUInt32(cell.count);
    ok = ok && WriteValues(s, hullGridIndices) && s.WriteUInt32(hullGridWord) && s.WriteColor(levelColor0) &&
         s.WriteColor(levelColor1) && s.WriteUInt32(staticMeshes.Count());
    for (RHXu32 i = 0; ok && i < staticMeshes.Count(); ++i)
        ok = staticMeshes[i] && staticMeshes[i]->write(s);
    ok = ok && WriteList(s, auxPoints, [&](const CPoint3F& p) { return WritePoint(s, p); }) &&
         WriteList(s, auxTriples,
                   [&](const Triple& t) {
                       return s.WriteUInt32(t.values[0]) && s.WriteUInt32(t.values[1]) && s.WriteUInt32(t.values[2]);
                   }) &&
         WriteValues(s, auxIndices);
    if (ok && trailerValue != 0)
        ok = s.WriteUInt32(1) && s.WriteUInt32(trailerValue) && s.WriteUInt32(0);
    else if (ok)
        ok = s.WriteUInt32(0);
    return ok && s.GetStatus() == CStream::StreamOk;
}

// ---- Extra collision section ----

bool Interior::readExtraCollision(CStream& s)
{
    RHXu32 version = 0;
    if (!s.ReadUInt32(version))
        return false;
    if (version != kCurrentVersion)
    {
        Con::errorTyped(0, "Interior::read: incompatible file version found.");
        return false;
    }
    const bool ok =
        ReadList(s, extraHulls, kHullBytes, "extra hull", [&](Hull& h) { return ReadHull(s, h, false); }) &&
        ReadValues(s, extraHullFeatureStrings, "extra hull feature string byte") &&
        ReadValues(s, extraHullPoints, "extra hull point") && ReadValues(s, extraHullPlanes, "extra hull plane") &&
        ReadValues(s, extraHullFeatureOffsets, "extra hull feature offset") &&
        ReadValues(s, extraHullSurfaces, "extra hull surface") &&
        ReadValues(s, extraPolyPlanes, "extra polygon plane") &&
        ReadValues(s, extraPolyPoints, "extra polygon point") &&
        ReadValues(s, extraPolyStrings, "extra polygon string byte") &&
        ReadList(s, extraSurfaces, 8, "extra surface", [&](BareSurface& b) { return ReadBareSurface(s, b); }) &&
        ReadList(s, extraPoints, 12, "extra point", [&](CPoint3F& p) { return ReadPoint(s, p); }) &&
        ReadList(s, extraPlanes, 16, "extra plane", [&](CPlaneF& p) { return s.ReadPlaneF(p); }) &&
        ReadValues(s, extraWindings, "extra winding") &&
        ReadList(s, extraWindingRanges, 8, "extra winding range", [&](WindingRange& r) { return ReadRange(s, r); });
    return ok && s.GetStatus() == CStream::StreamOk;
}

bool Interior::writeExtraCollision(CStream& s) const
{
    return s.WriteUInt32(kCurrentVersion) &&
           WriteList(s, extraHulls, [&](const Hull& h) { return WriteHull(s, h, false); }) &&
           WriteValues(s, extraHullFeatureStrings) && WriteValues(s, extraHullPoints) &&
           WriteValues(s, extraHullPlanes) && WriteValues(s, extraHullFeatureOffsets) &&
           WriteValues(s, extraHullSurfaces) && WriteValues(s, extraPolyPlanes) && WriteValues(s, extraPolyPoints) &&
           WriteValues(s, extraPolyStrings) &&
           WriteList(s, extraSurfaces, [&](const BareSurface& b) { return WriteBareSurface(s, b); }) &&
           WriteList(s, extraPoints, [&](const CPoint3F& p) { return WritePoint(s, p); }) &&
           WriteList(s, extraPlanes, [&](const CPlaneF& p) { return s.WritePlaneF(p); }) &&
           WriteValues(s, extraWindings) &&
           WriteList(s, extraWindingRanges, [&](const WindingRange& r) { return WriteRange(s, r); }) &&
           s.GetStatus() == CStream::StreamOk;
}
