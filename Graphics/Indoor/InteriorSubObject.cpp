// Sub-objects: the mirror's record and the keyed sub-object stream.
#include "Graphics/Indoor/InteriorSubObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/GrafX/ViewFrustum.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// The texture type of the overlay (a plain texture, no mipmaps kept apart).
constexpr RHXu32 kOverlayTextureType = 4;

// The frustum clipper's copies of the mirror polygons; the array only grows.
std::vector<PortalPolygon> gPortalPolygons;

CMatrixF IdentityMatrix()
{
    CMatrixF m;
    m.Identity();
    return m;
}

// A rectangle from a traversal state's base view (x, y, width, height).
CRectI BaseViewport(CSceneTraversalState* state)
{
    const RHXi32* v = state->GetBaseState().viewport;
    CRectI rect;
    rect.Set(v[0], v[1], v[2], v[3]);
    return rect;
}

void PushBoth(const GLFunctionTable& gl)
{
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
}

void PopBoth(const GLFunctionTable& gl)
{
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

// The fan over the whole viewport at the given normalised depth, with identity matrices.
void DrawViewportFan(const GLFunctionTable& gl, RHXf32 z)
{
    gl.glBegin(GL_TRIANGLE_FAN);
    gl.glVertex3f(-1.0f, -1.0f, z);
    gl.glVertex3f(-1.0f, 1.0f, z);
    gl.glVertex3f(1.0f, 1.0f, z);
    gl.glVertex3f(1.0f, -1.0f, z);
    gl.glEnd();
}
} // namespace

bool InteriorSubObject::Read(CStream& stream)
{
    return stream.GetStatus() == CStream::StreamOk;
}

bool InteriorSubObject::Write(CStream& stream) const
{
    return stream.GetStatus() == CStream::StreamOk;
}

bool MirrorSubObject::Read(CStream& s)
{
    if (s.GetStatus() != CStream::StreamOk)
        return false;
    return s.ReadUInt32(detailLevel) && s.ReadUInt32(zone) && s.ReadFloat(alphaLevel) && s.ReadUInt32(surfaceCount) &&
           s.ReadUInt32(surfaceStart) && s.ReadFloat(centre.x) && s.ReadFloat(centre.y) && s.ReadFloat(centre.z);
}

bool MirrorSubObject::Write(CStream& s) const
{
    return s.WriteUInt32(detailLevel) && s.WriteUInt32(zone) && s.WriteFloat(alphaLevel) &&
           s.WriteUInt32(surfaceCount) && s.WriteUInt32(surfaceStart) && s.WriteFloat(centre.x) &&
           s.WriteFloat(centre.y) && s.WriteFloat(centre.z) && s.GetStatus() == CStream::StreamOk;
}

MirrorSubObject::MirrorSubObject()
{
    m_reflection.Identity();
}

MirrorSubObject::~MirrorSubObject()
{
    if (m_overlay)
        m_overlay->release();
}

InteriorSubObject* MirrorSubObject::Clone(CInteriorInstance* instance) const
{
    auto* copy = new MirrorSubObject();
    copy->detailLevel = detailLevel;
    copy->zone = zone;
    copy->alphaLevel = alphaLevel;
    copy->centre = centre;
    copy->surfaceCount = surfaceCount;
    copy->surfaceStart = surfaceStart;
    copy->m_owner = instance;
    return copy;
}

InteriorSubObject* readSubObject(CStream& stream)
{
    RHXu32 key = 0;
    if (!stream.ReadUInt32(key))
        return nullptr;
    if (key != MirrorSubObject::kKey)
    {
        Con::errorTyped(0, "Bad key in subObject stream!");
        return nullptr;
    }
    auto* mirror = new MirrorSubObject();
    if (!mirror->Read(stream))
    {
        delete mirror;
        return nullptr;
    }
    return mirror;
}

bool writeSubObject(const InteriorSubObject* object, CStream& stream)
{
    return object && stream.WriteUInt32(object->GetSubObjectKey()) && object->Write(stream);
}

// ---- Mirrors ----

Interior* MirrorSubObject::getLevel() const
{
    if (!m_owner || detailLevel >= m_owner->getNumDetailLevels())
        return nullptr;
    return m_owner->getDetailLevel(detailLevel);
}

CMatrixF MirrorSubObject::ownerTransform() const
{
    return m_owner ? m_owner->GetTransform() : IdentityMatrix();
}

CPoint3F MirrorSubObject::ownerScale() const
{
    return m_owner ? m_owner->GetScale() : CPoint3F{1.0f, 1.0f, 1.0f};
}

bool MirrorSubObject::surfaceRange(const Interior* level, RHXu32& start, RHXu32& end) const
{
    if (!level)
        return false;
    const RHXu32 count = level->surfaces.Count();
    start = std::min(surfaceStart, count);
    end = start + std::min(surfaceCount, count - start);
    return end > start;
}

bool MirrorSubObject::getMirrorPlane(CPlaneF& plane) const
{
    const Interior* level = getLevel();
    RHXu32 start = 0, end = 0;
    if (!surfaceRange(level, start, end))
        return false;
    const RHXu16 ref = level->surfaces[start].planeRef;
    const RHXu16 index = Interior::planeIndex(ref);
    if (index >= level->planes.Count())
        return false;
    plane = level->planes[index];
    if (ref & Interior::kPlaneFlipBit)
        plane = {-plane.x, -plane.y, -plane.z, -plane.d};
    return true;
}

RHXi32 MirrorSubObject::getSceneZone() const
{
    if (!m_owner)
        return 0;
    if (zone != 0 && m_owner->m_zoneRangeStart != -1)
        return m_owner->m_zoneRangeStart + RHXi32(zone) - 1;
    return m_owner->m_zoneRefHead ? m_owner->m_zoneRefHead->zone : 0;
}

void MirrorSubObject::setupReflection()
{
    m_reflectionReady = true;
    if (m_owner && m_owner->IsGhostObject() && !m_overlay)
    {
        auto overlay = std::make_unique<CTextureRef>();
        if (overlay->set(kOverlayTexture, kOverlayTextureType, false))
            m_overlay = std::move(overlay);
    }
    CPlaneF local;
    if (!getMirrorPlane(local))
    {
        m_reflection.Identity();
        return;
    }
    // The plane in world space with a unit normal: N . X = k.
    CPlaneF world;
    TransformPlane(ownerTransform(), ownerScale(), local, &world);
    const RHXf32 n[3] = {world.x, world.y, world.z};
    const RHXf32 k = -world.d;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            m_reflection(i, j) = (i == j ? 1.0f : 0.0f) - 2.0f * n[i] * n[j];
        m_reflection(i, 3) = 2.0f * k * n[i];
    }
    m_reflection(3, 0) = m_reflection(3, 1) = m_reflection(3, 2) = 0.0f;
    m_reflection(3, 3) = 1.0f;
}

SubObjectRenderImage* MirrorSubObject::GetRenderImage(CSceneTraversalState* state, const CPoint3F& camera)
{
    if (!m_owner || !state)
        return nullptr;
    if (!m_reflectionReady)
        setupReflection();
    CPlaneF plane;
    if (!getMirrorPlane(plane) || !(plane.DistToPlane(camera) >= kMinCameraDistance))
        return nullptr;
    auto* image = new SubObjectRenderImage;
    image->object = m_owner;
    image->subObject = this;
    image->isTranslucent = 0;
    image->sortKind = ImageDefault;
    const CPoint3F scale = ownerScale();
    const CPoint3F n = plane.Normal();
    const CPoint3F point{(centre.x + kPortalPointOffset * n.x) * scale.x, (centre.y + kPortalPointOffset * n.y) * scale.y,
                         (centre.z + kPortalPointOffset * n.z) * scale.z};
    state->AddPortalView(m_owner, m_owner->getSubObjectKey(this), getSceneZone(), point, true);
    return image;
}

void MirrorSubObject::TransformPortalModelview(const CMatrixF& in, CMatrixF* out)
{
    out->SetProduct(in, m_reflection);
}

void MirrorSubObject::TransformPortalPosition(CPoint3F* point)
{
    *point = m_reflection.MulP(*point);
}

bool MirrorSubObject::ComputePortalFrustum(const RHXf64* oldFrustum, RHXf64 nearPlane, RHXf64 farPlane,
                                           const RHXi32* oldViewport, RHXf64* frustum, RHXi32* viewport, bool flipCull)
{
    const Interior* level = getLevel();
    RHXu32 start = 0, end = 0;
    if (!surfaceRange(level, start, end))
        return false;
    if (gPortalPolygons.size() < end - start)
        gPortalPolygons.resize(end - start);
    RHXu32 used = 0;
    for (RHXu32 s = start; s < end; ++s)
    {
        if (level->surfaces[s].windingCount > Interior::kMaxOutlinePoints && !m_warnedOutline)
        {
            m_warnedOutline = true;
            Con::warn("A mirror surface has %u points; its outline keeps the first %u.",
                      RHXu32(level->surfaces[s].windingCount), Interior::kMaxOutlinePoints);
        }
        RHXu32 outline[Interior::kMaxOutlinePoints];
        RHXu32 count = 0;
        level->getSurfaceOutline(s, outline, count);
        PortalPolygon& polygon = gPortalPolygons[used];
        polygon.count = 0;
        for (RHXu32 i = 0; i < count && i < kMaxPortalPoints; ++i)
            if (outline[i] < level->points.Count())
                polygon.points[polygon.count++] = level->points[outline[i]];
        if (polygon.count >= 3)
            ++used;
    }
    if (used == 0)
        return false;
    CMatrixF world;
    GSurface::getWorldMatrix(world);
    CMatrixF toCamera;
    toCamera.SetProduct(world, ownerTransform());
    toCamera.Scale(ownerScale());
    const FrustumExtents extents{oldFrustum[0], oldFrustum[1], oldFrustum[2], oldFrustum[3]};
    CRectI rect;
    rect.Set(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    FrustumExtents outExtents{};
    CRectI outRect;
    if (!ViewFrustum::computePortalFrustum(extents, nearPlane, farPlane, rect, gPortalPolygons.data(), used, toCamera,
                                           outExtents, outRect, flipCull))
        return false;
    frustum[0] = outExtents.left;
    frustum[1] = outExtents.right;
    frustum[2] = outExtents.bottom;
    frustum[3] = outExtents.top;
    viewport[0] = outRect.point.x;
    viewport[1] = outRect.point.y;
    viewport[2] = outRect.extent.x;
    viewport[3] = outRect.extent.y;
    return true;
}

void MirrorSubObject::drawPolygonStrips(const Interior* level, RHXu32 start, RHXu32 end) const
{
    const GLFunctionTable& gl = GLActiveTable;
    for (RHXu32 s = start; s < end; ++s)
    {
        const Interior::Surface& surface = level->surfaces[s];
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (RHXu32 i = 0; i < surface.windingCount; ++i)
        {
            const RHXu32 w = surface.windingStart + i;
            if (w < level->windings.Count() && level->windings[w] < level->points.Count())
            {
                const CPoint3F& p = level->points[level->windings[w]];
                gl.glVertex3f(p.x, p.y, p.z);
            }
        }
        gl.glEnd();
    }
}

namespace
{
// The set-up both portal passes share: identity projection and model-view pushed, the base view's
// viewport, untextured and blended drawing that writes depth whatever lies there. Returns the
// viewport to put back.
CRectI BeginPortalDepthPass(const GLFunctionTable& gl, CSceneTraversalState* state)
{
    const CRectI saved = GSurface::getViewport();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    GSurface::setViewport(BaseViewport(state));
    gl.glDisable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_TRUE);
    gl.glDepthFunc(GL_ALWAYS);
    return saved;
}
} // namespace

void MirrorSubObject::OpenPortal(CSceneTraversalState* state, CSceneTraversalState* parent)
{
    const Interior* level = getLevel();
    RHXu32 start = 0, end = 0;
    if (!state || !parent || !surfaceRange(level, start, end))
        return;
    const GLFunctionTable& gl = GLActiveTable;
    const CRectI saved = BeginPortalDepthPass(gl, state);
    gl.glBlendFunc(GL_ZERO, GL_ONE);
    // Near depth over the view's rectangle: nothing of the reflection passes there.
    gl.glColor3f(1.0f, 0.0f, 0.0f);
    DrawViewportFan(gl, 0.0f);
    // The mirror's polygons at the far depth, seen from the camera that sees the mirror.
    if (RHXi32 zoneId = getSceneZone(); zoneId >= 0 && RHXu32(zoneId) < parent->GetZoneStateCount())
        parent->SetupZoneProjection(RHXu32(zoneId));
    else
        parent->SetupObjectProjection(m_owner);
    CMatrixF projection;
    GSurface::getProjectionMatrix(projection);
    CMatrixF depth;
    depth.Identity();
    depth(2, 2) = 0.0f;
    depth(2, 3) = kPortalDepth;
    CMatrixF flattened;
    flattened.SetProduct(depth, projection);
    gl.glMatrixMode(GL_PROJECTION);
    flattened.Transpose();
    gl.glLoadMatrixf(flattened.m);
    gl.glMatrixMode(GL_MODELVIEW);
    GSurface::setWorldMatrix(parent->GetViewMatrix());
    GSurface::multWorldMatrix(ownerTransform());
    const CPoint3F scale = ownerScale();
    gl.glScalef(scale.x, scale.y, scale.z);
    gl.glColor3f(0.0f, 1.0f, 0.0f);
    drawPolygonStrips(level, start, end);
    PopBoth(gl);
    GSurface::setViewport(saved);
    gl.glDepthFunc(GL_LEQUAL);
    GSurface::resetRenderState();
}

void MirrorSubObject::ClosePortal(CSceneTraversalState* state, CSceneTraversalState* parent)
{
    const Interior* level = getLevel();
    RHXu32 start = 0, end = 0;
    if (!state || !parent || !surfaceRange(level, start, end))
        return;
    const GLFunctionTable& gl = GLActiveTable;
    const CRectI saved = BeginPortalDepthPass(gl, state);
    gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawViewportFan(gl, 1.0f);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (RHXi32 zoneId = getSceneZone(); zoneId >= 0 && RHXu32(zoneId) < parent->GetZoneStateCount())
        parent->SetupZoneProjection(RHXu32(zoneId));
    else
        parent->SetupObjectProjection(m_owner);
    GSurface::setWorldMatrix(parent->GetViewMatrix());
    GSurface::multWorldMatrix(ownerTransform());
    const CPoint3F scale = ownerScale();
    gl.glScalef(scale.x, scale.y, scale.z);
    // The overlay is fully transparent: only the depth of the mirror is written. Without it the
    // colours are masked instead.
    const bool overlay = m_overlay && m_overlay->getGLName() != 0;
    if (overlay)
    {
        gl.glEnable(GL_TEXTURE_2D);
        gl.glBindTexture(GL_TEXTURE_2D, m_overlay->getGLName());
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
        gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.glDisable(GL_CULL_FACE);
    gl.glColor3f(1.0f, 0.0f, 1.0f);
    drawPolygonStrips(level, start, end);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    PopBoth(gl);
    GSurface::setViewport(saved);
    gl.glDepthFunc(GL_LEQUAL);
    GSurface::resetRenderState();
}

void MirrorSubObject::GetPortalPlane(CPlaneF* plane)
{
    CPlaneF local;
    if (!getMirrorPlane(local))
    {
        *plane = {0.0f, 0.0f, 1.0f, 0.0f};
        return;
    }
    TransformPlane(ownerTransform(), ownerScale(), local, plane);
}

void MirrorSubObject::RenderObject(CSceneTraversalState* state, SubObjectRenderImage* image)
{
    if (!m_owner || !state || !image || image->detailLevel >= m_owner->getNumDetailLevels())
        return;
    const Interior* level = m_owner->getDetailLevel(image->detailLevel);
    RHXu32 start = 0, end = 0;
    if (!surfaceRange(level, start, end))
        return;
    const GLFunctionTable& gl = GLActiveTable;
    if (RHXi32 zoneId = getSceneZone(); zoneId >= 0 && RHXu32(zoneId) < state->GetZoneStateCount())
        state->SetupZoneProjection(RHXu32(zoneId));
    else
        state->SetupObjectProjection(m_owner);
    const CRectI saved = GSurface::getViewport();
    PushBoth(gl);
    GSurface::multWorldMatrix(ownerTransform());
    const CPoint3F scale = ownerScale();
    gl.glScalef(scale.x, scale.y, scale.z);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    gl.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    gl.glEnable(GL_TEXTURE_GEN_S);
    gl.glEnable(GL_TEXTURE_GEN_T);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glColor4f(1.0f, 1.0f, 1.0f, alphaLevel);
    const Interior::Surface& first = level->surfaces[start];
    CMaterialList* materials = level->materialList;
    const RHXu32 texture =
        materials && first.textureIndex < materials->size() ? materials->getMaterial(first.textureIndex).getGLName() : 0;
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    if (first.texGenIndex < level->texGenPlanes.Count())
    {
        const Interior::TexGen& t = level->texGenPlanes[first.texGenIndex];
        const GLfloat sPlane[4] = {t.s.x, t.s.y, t.s.z, t.s.d};
        const GLfloat tPlane[4] = {t.t.x, t.t.y, t.t.z, t.t.d};
        gl.glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
        gl.glTexGenfv(GL_T, GL_OBJECT_PLANE, tPlane);
    }
    drawPolygonStrips(level, start, end);
    gl.glDisable(GL_TEXTURE_GEN_S);
    gl.glDisable(GL_TEXTURE_GEN_T);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    PopBoth(gl);
    GSurface::setViewport(saved);
    GSurface::resetRenderState();
}
