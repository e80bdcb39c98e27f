// Volume lights: the shaft's fields and script setters, its box, its render image and its drawing.
#include "Graphics/Lighting/VolumeLight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Platform/Clock.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<volumeLight> volumeLight::sClassRecord("volumeLight", kClassIdGroupDataBlock, kClassGroupDefault,
                                              kEventDirectionAny);

namespace
{
volumeLight* Self(CObjectBase* object)
{
    return dynamic_cast<volumeLight*>(object);
}

RHXf32 Number(const char* text)
{
    return static_cast<RHXf32>(std::atof(text ? text : ""));
}

CColorF ColourArgs(const char** argv)
{
    return {Number(argv[2]), Number(argv[3]), Number(argv[4]), Number(argv[5])};
}

void setLTextureMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setTexture(argv[2]);
}
void setlpDistanceMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setLpDistance(Number(argv[2]));
}
void setShootDistanceMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setShootDistance(Number(argv[2]));
}
void setXextentMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setXExtent(Number(argv[2]));
}
void setYextentMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setYExtent(Number(argv[2]));
}
void setSubdivideUMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setSubdivideU(std::atoi(argv[2]));
}
void setSubdivideVMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setSubdivideV(std::atoi(argv[2]));
}
void setfootColourMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setFootColour(ColourArgs(argv));
}
void settailColourMethod(CObjectBase* o, RHXi32, const char** argv)
{
    if (volumeLight* v = Self(o))
        v->setTailColour(ColourArgs(argv));
}

constexpr const char* kClass = "volumeLight";
CConsoleFunctionDecl gSetLTexture(kClass, "setLTexture", setLTextureMethod, "vlight.setTexture(bitmap)", 3, 3);
CConsoleFunctionDecl gSetLpDistance(kClass, "setlpDistance", setlpDistanceMethod, "vlight.setlpDistance(value)", 3,
                                    3);
CConsoleFunctionDecl gSetShootDistance(kClass, "setShootDistance", setShootDistanceMethod,
                                       "vlight.setShootDistance(value)", 3, 3);
CConsoleFunctionDecl gSetXextent(kClass, "setXextent", setXextentMethod, "vlight.setXextent(value)", 3, 3);
CConsoleFunctionDecl gSetYextent(kClass, "setYextent", setYextentMethod, "vlight.setYextent(value)", 3, 3);
CConsoleFunctionDecl gSetSubdivideU(kClass, "setSubdivideU", setSubdivideUMethod, "vlight.setSubdivideU(value)", 3,
                                    3);
CConsoleFunctionDecl gSetSubdivideV(kClass, "setSubdivideV", setSubdivideVMethod, "vlight.setSubdivideV(value)", 3,
                                    3);
CConsoleFunctionDecl gSetFootColour(kClass, "setfootColour", setfootColourMethod,
                                    "vlight.setfootColour(r, g, b, a)", 6, 6);
CConsoleFunctionDecl gSetTailColour(kClass, "settailColour", settailColourMethod,
                                    "vlight.settailColour(r, g, b, a)", 6, 6);

// The far end of a ray from the virtual light point through a foot point.
CPoint3F Tail(const CPoint3F& foot, RHXf32 lpDistance, RHXf32 shootDistance)
{
    CPoint3F ray{foot.x, foot.y, foot.z + lpDistance};
    const RHXf32 length = ray.Len();
    if (length > 0.0f)
        ray = {ray.x / length, ray.y / length, ray.z / length};
    return {foot.x + ray.x * shootDistance, foot.y + ray.y * shootDistance, foot.z + ray.z * shootDistance};
}

RHXi32 SliceCount(RHXi32 subdivisions)
{
    return std::min(subdivisions, volumeLight::kMaxSubdivisions);
}
} // namespace

volumeLight::volumeLight()
{
    m_typeMask |= TypeMasks::StaticObject | TypeMasks::StaticTSObject | TypeMasks::StaticRenderedObject;
    SetNetFlags(GetNetFlags() | Ghostable | ScopeAlways);
}

volumeLight::~volumeLight()
{
    m_texture.release();
}

void volumeLight::InitPersistFields()
{
    qlLightObject::InitPersistFields();
    using V = volumeLight;
    CClassBase::AddField("Texture", TypeFilename, OBJECT_FIELD_OFFSET(V, m_textureName));
    CClassBase::AddField("lpDistance", TypeF32, OBJECT_FIELD_OFFSET(V, m_lpDistance));
    CClassBase::AddField("ShootDistance", TypeF32, OBJECT_FIELD_OFFSET(V, m_shootDistance));
    CClassBase::AddField("Xextent", TypeF32, OBJECT_FIELD_OFFSET(V, m_xExtent));
    CClassBase::AddField("Yextent", TypeF32, OBJECT_FIELD_OFFSET(V, m_yExtent));
    CClassBase::AddField("SubdivideU", TypeS32, OBJECT_FIELD_OFFSET(V, m_subdivideU));
    CClassBase::AddField("SubdivideV", TypeS32, OBJECT_FIELD_OFFSET(V, m_subdivideV));
    CClassBase::AddField("FootColour", TypeColorF, OBJECT_FIELD_OFFSET(V, m_footColour));
    CClassBase::AddField("TailColour", TypeColorF, OBJECT_FIELD_OFFSET(V, m_tailColour));
}

void volumeLight::UpdateBoxFromOffset()
{
    SetObjectBox(CBox3F{{-m_xExtent, -m_yExtent, -m_shootDistance}, {m_xExtent, m_yExtent, m_shootDistance}});
    ResetWorldBox();
}

void volumeLight::RebuildBox()
{
    UpdateBoxFromOffset();
    SetRenderTransform(m_objToWorld);
}

bool volumeLight::OnAdd()
{
    if (!qlLightObject::OnAdd())
        return false;
    RebuildBox();
    m_shaftAdded = true;
    ReloadTexture();
    return true;
}

void volumeLight::OnRemove()
{
    m_shaftAdded = false;
    m_texture.release();
    qlLightObject::OnRemove();
}

void volumeLight::OnFieldModified(const char* fieldName)
{
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    qlLightObject::OnFieldModified(fieldName);
    ReloadTexture();
    MarkShaft();
}

void volumeLight::MarkShaft()
{
    if (!IsGhostObject())
        SetMaskBits(kShaftMask);
}

void volumeLight::ReloadTexture()
{
    m_texture.release();
    if (m_textureName && *m_textureName)
        m_texture.set(m_textureName, 0, true);
}

void volumeLight::setTexture(const char* name)
{
    m_textureName = gStringTable->Intern(name ? name : "");
    ReloadTexture();
    MarkShaft();
}

void volumeLight::setLpDistance(RHXf32 value)
{
    m_lpDistance = value;
    MarkShaft();
}

void volumeLight::setShootDistance(RHXf32 value)
{
    m_shootDistance = value;
    RebuildBox();
    MarkShaft();
}

void volumeLight::setXExtent(RHXf32 value)
{
    m_xExtent = value;
    RebuildBox();
    MarkShaft();
}

void volumeLight::setYExtent(RHXf32 value)
{
    m_yExtent = value;
    RebuildBox();
    MarkShaft();
}

void volumeLight::setSubdivideU(RHXi32 value)
{
    m_subdivideU = value;
    MarkShaft();
}

void volumeLight::setSubdivideV(RHXi32 value)
{
    m_subdivideV = value;
    MarkShaft();
}

void volumeLight::setFootColour(const CColorF& colour)
{
    m_footColour = colour;
    MarkShaft();
}

void volumeLight::setTailColour(const CColorF& colour)
{
    m_tailColour = colour;
    MarkShaft();
}

bool volumeLight::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey))
        return false;
    if (m_enable && !m_texture.isNull() && state && state->IsObjectRendered(this))
    {
        InsertTranslucentImage(state, ImageByPoint);
    }
    return false;
}

void volumeLight::RenderObject(CSceneTraversalState* state, CSceneGraphState* image)
{
    qlLightObject::RenderObject(state, image);
    m_lastRenderTime = GetRealTimeMs();
    const GLFunctionTable& gl = GLActiveTable;
    if (m_texture.isNull() || !gl.glMatrixMode || !gl.glPushMatrix || !gl.glPopMatrix || !gl.glMultMatrixf ||
        !gl.glDepthMask || !gl.glTexEnvi)
        return;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    CMatrixF columns = GetRenderTransform();
    columns.Transpose(); // GL takes column-major matrices
    gl.glMultMatrixf(columns.m);
    drawShaft();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
}

void volumeLight::drawShaft() const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glEnd || !gl.glDepthMask || !gl.glTexEnvi || !gl.glColor4f)
        return;
    const RHXf32 X = m_xExtent;
    const RHXf32 Y = m_yExtent;
    const RHXf32 hx = X * 0.5f;
    const RHXf32 hy = Y * 0.5f;
    const CColorF& foot = m_footColour;
    const CColorF& tail = m_tailColour;

    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glDepthMask(GL_FALSE);
    gl.glBindTexture(GL_TEXTURE_2D, m_texture.getGLName());

    // The lamp is drawn with depth testing and writing; the slices only test.
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_TRUE);
    gl.glColor4f(foot.r, foot.g, foot.b, 1.0f);
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(0.0f, 0.0f);
    gl.glVertex3f(-hx, -hy, 0.0f);
    gl.glTexCoord2f(1.0f, 0.0f);
    gl.glVertex3f(hx, -hy, 0.0f);
    gl.glTexCoord2f(1.0f, 1.0f);
    gl.glVertex3f(hx, hy, 0.0f);
    gl.glTexCoord2f(0.0f, 1.0f);
    gl.glVertex3f(-hx, hy, 0.0f);
    gl.glEnd();
    gl.glDepthMask(GL_FALSE);

    auto vertex = [&](const CPoint3F& p, RHXf32 s, RHXf32 t, const CColorF& c) {
        gl.glColor4f(c.r, c.g, c.b, c.a);
        gl.glTexCoord2f(s, t);
        gl.glVertex3f(p.x, p.y, p.z);
    };
    // Two quads per slice: from one edge to the middle and from the middle to the other edge.
    // across(a) places a point at a (-1, 0 or 1 of the half extent) across the slice; coord
    // gives the texture coordinates there.
    auto slice = [&](auto across, auto coord) {
        const CPoint3F f0 = across(-1.0f), fm = across(0.0f), f1 = across(1.0f);
        const CPoint3F t0 = Tail(f0, m_lpDistance, m_shootDistance);
        const CPoint3F tm = Tail(fm, m_lpDistance, m_shootDistance);
        const CPoint3F t1 = Tail(f1, m_lpDistance, m_shootDistance);
        RHXf32 s, t;
        coord(0.0f, s, t);
        vertex(f0, s, t, foot);
        coord(0.5f, s, t);
        vertex(fm, s, t, foot);
        vertex(tm, s, t, tail);
        coord(0.0f, s, t);
        vertex(t0, s, t, tail);
        coord(0.5f, s, t);
        vertex(tm, s, t, tail);
        vertex(fm, s, t, foot);
        coord(1.0f, s, t);
        vertex(f1, s, t, foot);
        vertex(t1, s, t, tail);
    };

    gl.glBegin(GL_QUADS);
    const RHXi32 u = SliceCount(m_subdivideU);
    for (RHXi32 n = u; u > 0 && n >= 0; --n)
    {
        const RHXf32 x = static_cast<RHXf32>(n) * X / static_cast<RHXf32>(u) - hx;
        const RHXf32 s = static_cast<RHXf32>(n) / static_cast<RHXf32>(u);
        slice([&](RHXf32 a) { return CPoint3F{x, a * hy, 0.0f}; },
              [&](RHXf32 along, RHXf32& so, RHXf32& to) {
                  so = s;
                  to = along;
              });
    }
    const RHXi32 v = SliceCount(m_subdivideV);
    for (RHXi32 i = 0; v > 0 && i <= v; ++i)
    {
        const RHXf32 y = static_cast<RHXf32>(i) * Y / static_cast<RHXf32>(v) - hy;
        const RHXf32 t = static_cast<RHXf32>(i) / static_cast<RHXf32>(v);
        slice([&](RHXf32 a) { return CPoint3F{a * hx, y, 0.0f}; },
              [&](RHXf32 along, RHXf32& so, RHXf32& to) {
                  so = along;
                  to = t;
              });
    }
    gl.glEnd();

    gl.glDepthMask(GL_TRUE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
}
