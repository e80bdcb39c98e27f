// Shape shadows: the global detail, the quality tables, the shadow space and its receivers, the
// mask and its texture, and the blended draw.
#include "Graphics/Lighting/Shadow.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ShapeVariables.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/ShadowMask.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/DepthSortList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"

namespace
{
ShadowGlobals gGlobals;

constexpr ShadowQualityEntry kBlob130{130.0f, 0, 0, false, true};
constexpr ShadowQualityEntry kBlob25{25.0f, 0, 0, false, true};
constexpr ShadowQualityEntry kBlob10{10.0f, 0, 0, false, true};
constexpr ShadowQualityEntry kBlob0{0.0f, 0, 0, false, true};

const ShadowQualityEntry kTables[CShadow::kQualityTables][CShadow::kEntries] = {
    {{130, 5, 256, true, false}, {25, 10, 128, true, false}, {5, 20, 64, true, false}, kBlob0},
    {{130, 10, 256, true, false}, {25, 20, 128, true, false}, {7, 50, 64, false, false}, kBlob0},
    {{130, 10, 128, true, false}, {25, 20, 128, true, false}, {7, 50, 64, false, false}, kBlob0},
    {{130, 20, 64, true, false}, {25, 40, 64, true, false}, {7, 100, 32, true, false}, kBlob0},
    {{130, 25, 64, true, false}, {25, 50, 64, true, false}, {10, 100, 32, true, false}, kBlob0},
    {{130, 25, 64, true, false}, {25, 75, 32, true, false}, kBlob10, kBlob0},
    {kBlob130, kBlob25, kBlob10, kBlob0}};

struct CurvePoint
{
    RHXf32 distance, tilt, length;
};
constexpr CurvePoint kCurve[4] = {{0, 0, 0}, {100, 0, 0}, {500, 1, 0.5f}, {1000, 1, 0.7f}};

// The shared pieces: the blob texture (made with the first shadow, freed with the last), the mask
// buffer and the receiver list.
RHXu32 gShadowCount = 0;
CTextureRef gBlobTexture;
std::vector<RHXu32> gMask;
CDepthSortList* gReceivers = nullptr;

void CreateBlob()
{
    auto* image = new CGraphicImage(ShadowGlobals::kBlobSize, ShadowGlobals::kBlobSize, false, Intensity);
    for (RHXu32 y = 0; y < ShadowGlobals::kBlobSize; ++y)
        for (RHXu32 x = 0; x < ShadowGlobals::kBlobSize; ++x)
            *image->getAddress(x, y) = CShadow::BlobTexel(x, y);
    gBlobTexture.set(nullptr, image, TextureKeepBitmap, true);
}

// Column order for GL.
void MultMatrix(const CMatrixF& m)
{
    CMatrixF columnMajor = m;
    columnMajor.Transpose();
    GLActiveTable.glMultMatrixf(columnMajor.m);
}

CPoint3F Normalised(const CPoint3F& v)
{
    const RHXf32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? v * (1.0f / len) : CPoint3F{0.0f, 0.0f, -1.0f};
}

CPoint3F Cross(const CPoint3F& a, const CPoint3F& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

CShadow::CShadow()
{
    m_transform.Identity();
    m_inverseTransform.Identity();
    if (gShadowCount++ == 0)
    {
        CreateBlob();
        gReceivers = new CDepthSortList;
    }
}

CShadow::~CShadow()
{
    m_texture.release();
    if (--gShadowCount == 0)
    {
        gBlobTexture.release();
        delete gReceivers;
        gReceivers = nullptr;
        std::vector<RHXu32>().swap(gMask);
    }
}

void CShadow::setGlobalShadowDetailLevel(float x)
{
    ShadowGlobals& g = gGlobals;
    g.detail = x;
    // Without a console (tools, tests) shadows stay on.
    g.shadowsOn = !Con::isActive() || Con::getBoolVariable("$Config::IsShadows", true);
    g.projectionScale = (x + 1.0f) * 0.5f;
    g.minShapeDetail = x > 0.49f ? 2 : 3;
    g.minShadowSize = x > 0.7f ? 6.0f : x > 0.4f ? 7.0f : x > 0.3f ? 8.0f : x > 0.2f ? 9.0f : 10.0f;
    g.tiltFactor = (1.0f - x) * 0.85f;
    g.lengthFactor = (1.0f - x) * 0.5f;
}

const ShadowGlobals& CShadow::Globals()
{
    return gGlobals;
}

const ShadowQualityEntry* CShadow::QualityTable(RHXi32 quality)
{
    return kTables[std::clamp(quality, 0, kQualityTables - 1)];
}

void CShadow::CurveAt(RHXf32 distance, RHXf32& tilt, RHXf32& length)
{
    if (!(distance > kCurve[0].distance))
    {
        tilt = kCurve[0].tilt;
        length = kCurve[0].length;
        return;
    }
    for (int i = 1; i < 4; ++i)
        if (distance <= kCurve[i].distance)
        {
            const RHXf32 t = (distance - kCurve[i - 1].distance) / (kCurve[i].distance - kCurve[i - 1].distance);
            tilt = kCurve[i - 1].tilt + t * (kCurve[i].tilt - kCurve[i - 1].tilt);
            length = kCurve[i - 1].length + t * (kCurve[i].length - kCurve[i - 1].length);
            return;
        }
    tilt = kCurve[3].tilt;
    length = kCurve[3].length;
}

RHXu8 CShadow::BlobTexel(RHXu32 x, RHXu32 y)
{
    const RHXf32 dx = static_cast<RHXf32>(x) - 16.0f, dy = static_cast<RHXf32>(y) - 16.0f;
    const RHXf32 d = (dx * dx + dy * dy) / 256.0f;
    return d > 0.99f ? 0 : static_cast<RHXu8>(180.0f - 180.0f * d);
}

RHXf32 CShadow::ProjectedSize(const CActorHandler& shape, RHXf32 distance, RHXf32 scale)
{
    const RHXf32 d = std::max(distance / std::max(scale, 0.0001f), 0.01f);
    return GSurface::projectRadius(d, shape.GetShape() ? shape.GetShape()->GetRadius() : 0.0f) *
           ShapeConfig.detailAdjust;
}

void CShadow::SelectTable()
{
    m_qualityIndex = gLightManagerPreferences.dynamicShadowQuality;
    m_table = QualityTable(m_qualityIndex);
}

bool CShadow::prepare(const CPoint3F& centre, const CPoint3F& lightDirection, RHXf32 length, RHXf32 scale,
                      RHXf32 distance, RHXf32 fade, const CActorHandler& shape)
{
    if (!m_table || m_qualityIndex != gLightManagerPreferences.dynamicShadowQuality)
        SelectTable();
    const ShadowGlobals& g = gGlobals;
    const RHXf32 p = ProjectedSize(shape, distance, scale);
    const RHXf32 ownSize = shape.GetShape() ? shape.GetShape()->GetShadowSize() : 0.0f;
    const RHXf32 s = std::max(ownSize, g.minShadowSize);
    if (!(s <= g.projectionScale * p))
        return false;
    const RHXf32 f = s / (g.projectionScale * p);
    const RHXf32 u = f > 0.5f ? (f - 0.5f) * 2.0f : 0.0f;
    if (u > fade)
    {
        if (u >= 0.99f)
            return false;
        fade = u;
    }
    RHXf32 tiltWeight = 0.0f, lengthWeight = 0.0f;
    CurveAt(noRecenter ? 0.0f : distance, tiltWeight, lengthWeight);
    m_entry = &m_table[kEntries - 1];
    for (int i = 0; i < kEntries; ++i)
        if (m_table[i].minSize <= p)
        {
            m_entry = &m_table[i];
            break;
        }
    const bool blob = forceBlob || m_entry->blobOnly;

    if (!(noRecenter && !m_polygons.empty()))
    {
        CPoint3F direction = Normalised(lightDirection);
        const RHXf32 w = (1.0f - g.tiltFactor) * (1.0f - tiltWeight);
        if (w < 0.99f)
        {
            direction.z = direction.z * w - (1.0f - w);
            direction = Normalised(direction);
        }
        length = (1.0f - g.lengthFactor) * (1.0f - lengthWeight) * length;
        m_radius = blob ? radius * ShadowGlobals::kBlobRadiusFactor : radius;
        // The shadow space: y along the light, x and z across it.
        const CPoint3F yAxis = direction;
        const CPoint3F helper = std::fabs(yAxis.z) < 0.9f ? CPoint3F{0.0f, 0.0f, 1.0f} : CPoint3F{1.0f, 0.0f, 0.0f};
        const CPoint3F xAxis = Normalised(Cross(yAxis, helper));
        const CPoint3F zAxis = Cross(xAxis, yAxis);
        m_transform.Identity();
        m_transform.SetColumn(0, xAxis);
        m_transform.SetColumn(1, yAxis);
        m_transform.SetColumn(2, zAxis);
        m_transform.SetColumn(3, centre);
        m_inverseTransform = m_transform;
        m_inverseTransform.AffineInverse();
        const RHXf32 len = std::max(length, 1.0f);
        m_inverseLength = 1.0f / len;
        const CPoint3F middle = centre + yAxis * (len * 0.5f);
        CPoint3F half;
        for (int a = 0; a < 3; ++a)
        {
            const RHXf32 xs = std::fabs((&xAxis.x)[a]), ys = std::fabs((&yAxis.x)[a]), zs = std::fabs((&zAxis.x)[a]);
            (&half.x)[a] = xs * m_radius + ys * len + zs * m_radius;
        }
        m_polygons.clear();
        m_vertices.clear();
        m_texCoords.clear();
        CDepthSortList& list = *gReceivers;
        list.Clear();
        list.Set(m_inverseTransform, {m_radius, len * 0.5f, m_radius});
        InteriorShadowSwitch = true;
        gClientObjectDB.BuildPolyList({middle - half, middle + half}, ShadowGlobals::kPolygonTypes, &list);
        for (RHXu32 i = 0; i < list.m_polygons.Count(); ++i)
        {
            const std::vector<CPoint3F> points = list.PolygonPoints(i);
            if (points.size() < 3)
                continue;
            m_polygons.push_back({static_cast<RHXu32>(m_vertices.size()), static_cast<RHXu32>(points.size())});
            for (const CPoint3F& v : points)
            {
                m_vertices.push_back(v);
                m_texCoords.push_back((v.x / m_radius + 1.0f) * 0.5f);
                m_texCoords.push_back((v.z / m_radius + 1.0f) * 0.5f);
            }
        }
    }
    m_colours.clear();
    for (const CPoint3F& v : m_vertices)
    {
        const RHXf32 a = std::max(0.0f, (1.0f - v.y * m_inverseLength)) * intensity * (1.0f - fade);
        for (int c = 0; c < 4; ++c)
            m_colours.push_back(a);
    }
    if (m_polygons.empty())
        return false;
    m_useBlob = blob;
    m_needsRender = false;
    if (blob)
        return true;
    const RHXu32 now = GetGameTimeMs();
    const bool same = m_bitmap && m_textureSize == m_entry->textureSize && m_smooth == m_entry->smooth;
    if (same && m_hasRendered && (now - m_lastRender <= m_entry->interval || noReRender))
        return true;
    m_needsRender = true;
    m_lastRender = now;
    if (!m_bitmap || m_textureSize != m_entry->textureSize)
    {
        m_textureSize = m_entry->textureSize;
        m_bitmap = std::make_unique<CGraphicImage>(m_textureSize, m_textureSize, false, Intensity);
        std::fill(m_bitmap->getBits(), m_bitmap->getBits() + m_textureSize * m_textureSize, RHXu8(0));
        m_texture.set(nullptr, new CGraphicImage(*m_bitmap), TextureKeepBitmap, true);
    }
    m_smooth = m_entry->smooth;
    return true;
}

void CShadow::renderShape(const CActorHandler& shape, const CMatrixF& objectToWorld, const CPoint3F& scale,
                          const std::vector<ShadowMountedShape>* mounted)
{
    if (!m_needsRender || m_useBlob || m_textureSize == 0)
        return;
    gMask.assign(static_cast<std::size_t>(m_textureSize / 32) * m_textureSize, 0);
    // Shape space to mask pixels: through the world into the shadow space, whose x and z span
    // -radius..radius across the texture (x to the right, z down the rows).
    const RHXf32 k = static_cast<RHXf32>(m_textureSize) * 0.5f / m_radius;
    const RHXf32 half = static_cast<RHXf32>(m_textureSize) * 0.5f;
    CMatrixF toPixels;
    toPixels.Identity();
    toPixels(0, 0) = k;
    toPixels(0, 3) = half;
    toPixels(1, 1) = 0.0f;
    toPixels(1, 2) = k;
    toPixels(1, 3) = half;
    toPixels(2, 1) = 1.0f;
    toPixels(2, 2) = 0.0f;
    CMatrixF scaled;
    scaled.Identity();
    scaled(0, 0) = scale.x;
    scaled(1, 1) = scale.y;
    scaled(2, 2) = scale.z;
    CMatrixF m = toPixels;
    m.Mul(m_inverseTransform);
    m.Mul(objectToWorld);
    m.Mul(scaled);
    shape.RenderShadowMask(m_textureSize, m, gMask.data());
    if (mounted)
    {
        // Each mounted shape draws into a mask of its own (a draw clears its mask), added to the
        // object's.
        static std::vector<RHXu32> itemMask;
        for (const ShadowMountedShape& item : *mounted)
        {
            if (!item.shape)
                continue;
            itemMask.assign(gMask.size(), 0);
            CMatrixF placed = m;
            placed.Mul(item.shapeToObject);
            if (!item.shape->RenderShadowMask(m_textureSize, placed, itemMask.data()))
                continue;
            for (std::size_t i = 0; i < gMask.size(); ++i)
                gMask[i] |= itemMask[i];
        }
    }
    upload();
    m_hasRendered = true;
}

void CShadow::upload()
{
    if (!m_bitmap || gMask.size() != static_cast<std::size_t>(m_textureSize / 32) * m_textureSize)
        return;
    if (m_smooth)
        ExpandShadowMaskSmooth(gMask.data(), m_textureSize, *m_bitmap);
    else
        ExpandShadowMask(gMask.data(), m_textureSize, *m_bitmap);
    m_texture.refreshFrom(m_bitmap.get());
}

void CShadow::render() const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (m_polygons.empty() || !gl.glBegin)
        return;
    const CTextureRef& texture = m_useBlob ? gBlobTexture : m_texture;
    const bool lit = gl.glIsEnabled(GL_LIGHTING) != 0;
    gl.glDisable(GL_LIGHTING);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    MultMatrix(m_transform);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, texture.getGLName());
    gl.glEnable(GL_BLEND);
    gl.glDepthMask(GL_FALSE);
    gl.glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_POLYGON_OFFSET_FILL);
    gl.glPolygonOffset(-8.0f, -8.0f);
    // The vertices and texture coordinates as arrays, with the vertex colours as a third when the
    // shapes draw with their own alpha and one constant colour otherwise; the arrays are locked
    // while the polygons draw where the device compiles them.
    const bool perVertex = ShapeRenderAlpha >= 1.0f;
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, sizeof(CPoint3F), m_vertices.data());
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
    if (perVertex)
    {
        gl.glEnableClientState(GL_COLOR_ARRAY);
        gl.glColorPointer(4, GL_FLOAT, 0, m_colours.data());
    }
    else
        gl.glColor4f(ShapeRenderAlpha, ShapeRenderAlpha, ShapeRenderAlpha, ShapeRenderAlpha);
    const bool lock = gGLExtensionFlags.hasCompiledVertexArray && !gGLConfig.disableEXTCompiledVertexArray &&
                      gl.glLockArraysEXT && gl.glUnlockArraysEXT;
    if (lock)
        gl.glLockArraysEXT(0, static_cast<GLsizei>(m_vertices.size()));
    for (const Polygon& p : m_polygons)
        gl.glDrawArrays(GL_POLYGON, static_cast<GLint>(p.start), static_cast<GLsizei>(p.count));
    if (lock)
        gl.glUnlockArraysEXT();
    if (perVertex)
        gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisable(GL_POLYGON_OFFSET_FILL);
    gl.glDepthMask(GL_TRUE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glPopMatrix();
    if (lit)
        gl.glEnable(GL_LIGHTING);
}
