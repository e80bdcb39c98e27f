// Static meshes of a detail level: the record, the bounds and the draw.
#include "Graphics/Indoor/InteriorStaticMesh.h"

#include <limits>

#include "Common/StreamMath.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorMaterialList.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorReader.h"
#include "Platform/ConsoleOutput.h"

using namespace InteriorIO;

namespace
{
bool ReadPoint(CStream& s, CPoint3F& p)
{
    return s.ReadFloat(p.x) && s.ReadFloat(p.y) && s.ReadFloat(p.z);
}
bool WritePoint(CStream& s, const CPoint3F& p)
{
    return s.WriteFloat(p.x) && s.WriteFloat(p.y) && s.WriteFloat(p.z);
}
bool ReadPoint2(CStream& s, CPoint2F& p)
{
    return s.ReadFloat(p.x) && s.ReadFloat(p.y);
}
bool WritePoint2(CStream& s, const CPoint2F& p)
{
    return s.WriteFloat(p.x) && s.WriteFloat(p.y);
}

bool ReadPrimitive(CStream& s, InteriorStaticMesh::Primitive& p)
{
    RHXu8 pass = 0;
    if (!s.ReadUInt8(pass))
        return false;
    p.translucent = pass != 0;
    return s.ReadUInt32(p.wrapS) && s.ReadUInt32(p.wrapT) && s.ReadUInt32(p.materialIndex) &&
           s.ReadUInt32(p.lightmapIndex) && s.ReadUInt32(p.firstIndex) && s.ReadUInt32(p.indexCount) &&
           s.ReadPlaneF(p.lightmapSEquation) && s.ReadPlaneF(p.lightmapTEquation) &&
           s.ReadUInt32(p.lightmapOffset[0]) && s.ReadUInt32(p.lightmapOffset[1]) && s.ReadUInt32(p.lightmapSize[0]) &&
           s.ReadUInt32(p.lightmapSize[1]);
}
bool WritePrimitive(CStream& s, const InteriorStaticMesh::Primitive& p)
{
    return s.WriteUInt8(p.translucent ? 1 : 0) && s.WriteUInt32(p.wrapS) && s.WriteUInt32(p.wrapT) &&
           s.WriteUInt32(p.materialIndex) && s.WriteUInt32(p.lightmapIndex) && s.WriteUInt32(p.firstIndex) &&
           s.WriteUInt32(p.indexCount) && s.WritePlaneF(p.lightmapSEquation) && s.WritePlaneF(p.lightmapTEquation) &&
           s.WriteUInt32(p.lightmapOffset[0]) && s.WriteUInt32(p.lightmapOffset[1]) &&
           s.WriteUInt32(p.lightmapSize[0]) && s.WriteUInt32(p.lightmapSize[1]);
}

// A white 1 x 1 image: what an embedded image that cannot be decoded becomes.
CGraphicImage* WhiteImage()
{
    auto* image = new CGraphicImage();
    image->allocate(1, 1, false, RGBA);
    return image;
}

// Sets the shape reader's version for the length of a scope and puts the previous one back.
class ScopedShapeReadVersion
{
  public:
    explicit ScopedShapeReadVersion(RHXu32 version) : m_previous(CActorGeometry::GetReadVersion())
    {
        CActorGeometry::SetReadVersion(version);
    }
    ~ScopedShapeReadVersion() { CActorGeometry::SetReadVersion(m_previous); }
    ScopedShapeReadVersion(const ScopedShapeReadVersion&) = delete;
    ScopedShapeReadVersion& operator=(const ScopedShapeReadVersion&) = delete;

  private:
    RHXu32 m_previous;
};
} // namespace

InteriorStaticMesh::InteriorStaticMesh()
{
    for (RHXu32 i = 0; i < 16; ++i)
        transform.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

InteriorStaticMesh::~InteriorStaticMesh()
{
    delete materialList;
}

bool InteriorStaticMesh::read(CStream& s)
{
    if (!ReadList(s, primitives, kPrimitiveBytes, "static mesh primitive",
                  [&](Primitive& p) { return ReadPrimitive(s, p); }) ||
        !ReadValues(s, indices, "static mesh index") ||
        !ReadList(s, points, 12, "static mesh point", [&](CPoint3F& p) { return ReadPoint(s, p); }) ||
        !ReadList(s, normals, 12, "static mesh normal", [&](CPoint3F& p) { return ReadPoint(s, p); }) ||
        !ReadList(s, diffuseCoords, 8, "static mesh texture coordinate",
                  [&](CPoint2F& p) { return ReadPoint2(s, p); }) ||
        !ReadList(s, lightmapCoords, 8, "static mesh lightmap coordinate",
                  [&](CPoint2F& p) { return ReadPoint2(s, p); }))
        return false;

    RHXu8 hasList = 0;
    if (!s.ReadUInt8(hasList))
        return false;
    delete materialList;
    materialList = nullptr;
    if (hasList != 0)
    {
        const ScopedShapeReadVersion version(kMaterialListVersion);
        materialList = new CActorMaterialList();
        if (!materialList->read(s))
        {
            Con::errorTyped(0, "InteriorStaticMesh::read: unable to read the material list");
            return false;
        }
    }

    RHXu32 textureCount = 0;
    if (!ReadCount(s, textureCount, 1, "static mesh texture"))
        return false;
    const RHXu32 materialCount = materialList ? materialList->size() : 0;
    for (RHXu32 i = 0; i < textureCount; ++i)
    {
        RHXu8 present = 0;
        if (!s.ReadUInt8(present))
            return false;
        if (present == 0)
            continue;
        auto* image = new CGraphicImage();
        const bool decoded = image->readPNG(s);
        if (s.GetStatus() != CStream::StreamOk)
        {
            delete image;
            return false;
        }
        if (i >= materialCount)
        {
            // No material names the image: it is read past and dropped.
            delete image;
            continue;
        }
        if (!decoded)
        {
            delete image;
            image = WhiteImage();
        }
        // The manager takes the image; the material keeps the registered texture.
        materialList->getMaterial(i).set(materialList->getMaterialName(i), image, TextureRegistered, false);
    }

    RHXu8 flag = 0;
    if (s.ReadUInt8(flag))
        firstFlag = flag != 0;
    if (s.ReadUInt8(flag))
        secondFlag = flag != 0;
    bool ok = ReadPoint(s, box.min) && ReadPoint(s, box.max);
    for (RHXu32 i = 0; ok && i < 16; ++i)
        ok = s.ReadFloat(transform.m[i]);
    ok = ok && ReadPoint(s, scale);
    computeBounds();
    return ok && s.GetStatus() == CStream::StreamOk;
}

bool InteriorStaticMesh::write(CStream& s) const
{
    bool ok = WriteList(s, primitives, [&](const Primitive& p) { return WritePrimitive(s, p); }) &&
              WriteValues(s, indices) && WriteList(s, points, [&](const CPoint3F& p) { return WritePoint(s, p); }) &&
              WriteList(s, normals, [&](const CPoint3F& p) { return WritePoint(s, p); }) &&
              WriteList(s, diffuseCoords, [&](const CPoint2F& p) { return WritePoint2(s, p); }) &&
              WriteList(s, lightmapCoords, [&](const CPoint2F& p) { return WritePoint2(s, p); }) &&
              s.WriteUInt8(materialList ? 1 : 0);
    if (ok && materialList)
        ok = materialList->write(s);
    const RHXu32 materialCount = materialList ? materialList->size() : 0;
    ok = ok && s.WriteUInt32(materialCount);
    for (RHXu32 i = 0; ok && i < materialCount; ++i)
    {
        const CTextureEntry* entry = materialList->getMaterial(i).getEntry();
        if (entry && entry->bitmap)
            ok = s.WriteUInt8(1) && entry->bitmap->writePNG(s);
        else
            ok = s.WriteUInt8(0);
    }
    ok = ok && s.WriteUInt8(firstFlag ? 1 : 0) && s.WriteUInt8(secondFlag ? 1 : 0) && WritePoint(s, box.min) &&
         WritePoint(s, box.max);
    for (RHXu32 i = 0; ok && i < 16; ++i)
        ok = s.WriteFloat(transform.m[i]);
    return ok && WritePoint(s, scale) && s.GetStatus() == CStream::StreamOk;
}

void InteriorStaticMesh::computeBounds()
{
    const RHXf32 big = std::numeric_limits<RHXf32>::max();
    box.min = CPoint3F{big, big, big};
    box.max = CPoint3F{-big, -big, -big};
    for (const CPoint3F& p : points)
    {
        box.min = CPoint3F{std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = CPoint3F{std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
}

void InteriorStaticMesh::render(bool translucentPass, bool diffuse, bool lightmap, bool lightmapOnUnit0,
                                RHXi32 lightmapSet, RHXi32 lightmapSlot) const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!materialList || !gl.glDrawElements || points.Empty())
        return;
    // A second unit needs the multitexture calls; without them everything goes to unit 0.
    const bool units = gl.glActiveTextureARB && gl.glClientActiveTextureARB;
    const auto selectUnit = [&](GLenum unit)
    {
        if (units)
            gl.glActiveTextureARB(unit);
    };

    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, points.Data());
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    gl.glNormalPointer(GL_FLOAT, 0, normals.Data());
    const void* unit0Coords = lightmapOnUnit0 ? lightmapCoords.Data() : diffuseCoords.Data();
    const void* unit1Coords = lightmapOnUnit0 ? diffuseCoords.Data() : lightmapCoords.Data();
    if (units)
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, 0, unit0Coords);
    if (units)
    {
        gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glTexCoordPointer(2, GL_FLOAT, 0, unit1Coords);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }

    // Nothing is bound yet: the first primitive binds whatever it needs.
    constexpr RHXu32 kNothingBound = 0xFFFFFFFFu;
    RHXu32 lastDiffuse = kNothingBound, lastLightmap = kNothingBound;
    RHXu32 lastWrapS = 0, lastWrapT = 0;
    for (const Primitive& p : primitives)
    {
        if (p.translucent != translucentPass)
            continue;
        if (diffuse)
        {
            RHXu32 texture = 0;
            if (p.materialIndex < materialList->size())
                texture = materialList->getMaterial(p.materialIndex).getGLName();
            const bool bind = texture != lastDiffuse;
            // Wrap modes are texture-object state: set again when they differ from the ones this
            // draw last gave the bound texture.
            if (bind || p.wrapS != lastWrapS || p.wrapT != lastWrapT)
            {
                if (lightmapOnUnit0)
                    selectUnit(GL_TEXTURE1_ARB);
                if (bind)
                    gl.glBindTexture(GL_TEXTURE_2D, texture);
                gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(p.wrapS));
                gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(p.wrapT));
                if (lightmapOnUnit0)
                    selectUnit(GL_TEXTURE0_ARB);
                lastDiffuse = texture;
                lastWrapS = p.wrapS;
                lastWrapT = p.wrapT;
            }
        }
        if (lightmap)
        {
            const CTextureRef* handle = gInteriorLightmaps.getLightmap(lightmapSet, lightmapSlot, p.lightmapIndex);
            const RHXu32 texture = handle ? handle->getGLName() : 0;
            if (texture != lastLightmap)
            {
                if (!lightmapOnUnit0)
                    selectUnit(GL_TEXTURE1_ARB);
                gl.glBindTexture(GL_TEXTURE_2D, texture);
                if (!lightmapOnUnit0)
                    selectUnit(GL_TEXTURE0_ARB);
                lastLightmap = texture;
            }
        }
        gl.glDrawElements(GL_TRIANGLE_STRIP, GLsizei(p.indexCount), GL_UNSIGNED_SHORT, indices.Data() + p.firstIndex);
    }

    if (units)
    {
        gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
}
