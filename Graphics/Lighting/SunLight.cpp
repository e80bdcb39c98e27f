// The sun flare: its fields and key animation, its place in the sky, its ghost update, the line of
// sight and the drawing of the far and near flares.
#include "Graphics/Lighting/SunLight.h"

#include <algorithm>
#include <cmath>

#include "Common/StreamMath.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Lighting/FlareView.h"
#include "Graphics/Lighting/LightKeys.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CSunLight> CSunLight::sClassRecord("CSunLight", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);

namespace
{
CSunLightCycle* sCycle = nullptr;

constexpr const char* kDefaultBitmap = "Data/Scene/Lighting/corona";
// The sun sits just inside the far plane.
constexpr RHXf32 kSkyDistanceFactor = 0.999f;
constexpr RHXf32 kDegreesToRadians = 3.1415927f * 0.0055555557f;
// The box of the sun spans the whole world, so it is always in view.
constexpr RHXf32 kWorldExtent = 100000.0f;
// The day-night sky colour tints the flare at one and a half times its strength.
constexpr RHXf32 kSkyTint = 1.5f;
constexpr RHXf32 kLumaRed = 0.212671f;
constexpr RHXf32 kLumaGreen = 0.71516f;
constexpr RHXf32 kLumaBlue = 0.072169f;

// The far flare is drawn with depth testing, behind the scene; the near flare over it.
enum Pass : RHXi32
{
    FarFlare = 0,
    NearFlare = 1
};

struct SunImage : CSceneGraphState
{
    Pass pass = FarFlare;
};

const char* Intern(const char* text)
{
    return gStringTable->Intern(text ? text : "");
}

RHXf32 Evaluate(const char* keys, RHXu32 count, RHXf32 rate, RHXf32 elapsed, bool lerp, RHXf32 lo, RHXf32 hi)
{
    return LightKeys::Evaluate(keys, count, rate, elapsed, lerp, lo, hi);
}
} // namespace

CSunLight::CSunLight()
{
    m_typeMask |= TypeMasks::StaticObject | TypeMasks::StaticTSObject | TypeMasks::StaticRenderedObject;
    SetNetFlags(GetNetFlags() | Ghostable | ScopeAlways);
    ResetFields();
}

CSunLight::~CSunLight()
{
    m_localTexture.release();
    m_remoteTexture.release();
}

void CSunLight::SetDayNightCycle(CSunLightCycle* cycle)
{
    sCycle = cycle;
}

CSunLightCycle* CSunLight::GetDayNightCycle()
{
    return sCycle;
}

void CSunLight::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    using S = CSunLight;
#define SUN_FIELD(name, type, member) CClassBase::AddField(name, type, OBJECT_FIELD_OFFSET(S, member))
    SUN_FIELD("Enable", TypeBool, m_enable);
    SUN_FIELD("LocalFlareBitmap", TypeFilename, m_localBitmap);
    SUN_FIELD("RemoteFlareBitmap", TypeFilename, m_remoteBitmap);
    SUN_FIELD("SunAzimuth", TypeF32, m_sunAzimuth);
    SUN_FIELD("SunElevation", TypeF32, m_sunElevation);
    SUN_FIELD("FlareTP", TypeBool, m_flareTP);
    SUN_FIELD("Colour", TypeColorF, m_baseColour);
    SUN_FIELD("Brightness", TypeF32, m_brightness);
    SUN_FIELD("FlareSize", TypeF32, m_flareSize);
    SUN_FIELD("FadeTime", TypeF32, m_fadeTime);
    SUN_FIELD("BlendMode", TypeS32, m_blendMode);
    SUN_FIELD("AnimColour", TypeBool, m_colour.animate);
    SUN_FIELD("AnimBrightness", TypeBool, m_values[Brightness].animate);
    SUN_FIELD("AnimRotation", TypeBool, m_values[Rotation].animate);
    SUN_FIELD("AnimSize", TypeBool, m_values[Size].animate);
    SUN_FIELD("AnimAzimuth", TypeBool, m_values[Azimuth].animate);
    SUN_FIELD("AnimElevation", TypeBool, m_values[Elevation].animate);
    SUN_FIELD("LerpColour", TypeBool, m_colour.lerp);
    SUN_FIELD("LerpBrightness", TypeBool, m_values[Brightness].lerp);
    SUN_FIELD("LerpRotation", TypeBool, m_values[Rotation].lerp);
    SUN_FIELD("LerpSize", TypeBool, m_values[Size].lerp);
    SUN_FIELD("LerpAzimuth", TypeBool, m_values[Azimuth].lerp);
    SUN_FIELD("LerpElevation", TypeBool, m_values[Elevation].lerp);
    SUN_FIELD("LinkFlareSize", TypeBool, m_linkFlareSize);
    SUN_FIELD("SingleColourKeys", TypeBool, m_singleColourKeys);
    SUN_FIELD("MinColour", TypeColorF, m_colour.minimum);
    SUN_FIELD("MaxColour", TypeColorF, m_colour.maximum);
    SUN_FIELD("MinBrightness", TypeF32, m_values[Brightness].minimum);
    SUN_FIELD("MaxBrightness", TypeF32, m_values[Brightness].maximum);
    SUN_FIELD("MinRotation", TypeF32, m_values[Rotation].minimum);
    SUN_FIELD("MaxRotation", TypeF32, m_values[Rotation].maximum);
    SUN_FIELD("MinSize", TypeF32, m_values[Size].minimum);
    SUN_FIELD("MaxSize", TypeF32, m_values[Size].maximum);
    SUN_FIELD("MinAzimuth", TypeF32, m_values[Azimuth].minimum);
    SUN_FIELD("MaxAzimuth", TypeF32, m_values[Azimuth].maximum);
    SUN_FIELD("MinElevation", TypeF32, m_values[Elevation].minimum);
    SUN_FIELD("MaxElevation", TypeF32, m_values[Elevation].maximum);
    SUN_FIELD("RedKeys", TypeString, m_colour.keys[0]);
    SUN_FIELD("GreenKeys", TypeString, m_colour.keys[1]);
    SUN_FIELD("BlueKeys", TypeString, m_colour.keys[2]);
    SUN_FIELD("BrightnessKeys", TypeString, m_values[Brightness].keys[0]);
    SUN_FIELD("RotationKeys", TypeString, m_values[Rotation].keys[0]);
    SUN_FIELD("SizeKeys", TypeString, m_values[Size].keys[0]);
    SUN_FIELD("AzimuthKeys", TypeString, m_values[Azimuth].keys[0]);
    SUN_FIELD("ElevationKeys", TypeString, m_values[Elevation].keys[0]);
    SUN_FIELD("ColourTime", TypeF32, m_colour.time);
    SUN_FIELD("BrightnessTime", TypeF32, m_values[Brightness].time);
    SUN_FIELD("RotationTime", TypeF32, m_values[Rotation].time);
    SUN_FIELD("SizeTime", TypeF32, m_values[Size].time);
    SUN_FIELD("AzimuthTime", TypeF32, m_values[Azimuth].time);
    SUN_FIELD("ElevationTime", TypeF32, m_values[Elevation].time);
#undef SUN_FIELD
}

void CSunLight::ResetFields()
{
    m_enable = true;
    m_localBitmap = Intern(kDefaultBitmap);
    m_remoteBitmap = m_localBitmap;
    m_sunAzimuth = 0.0f;
    m_sunElevation = 30.0f;
    m_flareTP = true;
    m_baseColour = {1.0f, 1.0f, 1.0f, 1.0f};
    m_brightness = 1.0f;
    m_flareSize = 1.0f;
    m_fadeTime = 0.1f;
    m_blendMode = 0;
    m_linkFlareSize = false;
    m_singleColourKeys = true;
    const char* aza = Intern("AZA");
    const char* az = Intern("AZ");
    m_colour = SunColourAnim{};
    for (const char*& k : m_colour.keys)
        k = aza;
    struct Defaults
    {
        RHXf32 minimum, maximum;
        bool sweep; // "AZ": one pass from the minimum to the maximum
    };
    static constexpr Defaults kDefaults[ValueCount] = {
        {0.0f, 1.0f, false}, {0.0f, 359.0f, false}, {0.5f, 1.0f, false}, {0.0f, 359.0f, true}, {-30.0f, 210.0f, true}};
    for (RHXu32 v = 0; v < ValueCount; ++v)
    {
        m_values[v] = SunValueAnim{};
        m_values[v].minimum = kDefaults[v].minimum;
        m_values[v].maximum = kDefaults[v].maximum;
        m_values[v].keys[0] = kDefaults[v].sweep ? az : aza;
        m_values[v].keys[1] = aza;
        m_values[v].keys[2] = aza;
    }
    RestartAnimation();
}

void CSunLight::UpdateKeyRates()
{
    // A time of 0 or less (which an update can carry) would never let a clock wrap.
    m_colour.time = LightKeys::SafeTime(m_colour.time);
    for (RHXu32 k = 0; k < 3; ++k)
        m_colour.keyCount[k] = LightKeys::KeyCount(m_colour.keys[k]);
    m_colour.rate = m_colour.keyCount[0] > 0 ? static_cast<RHXf32>(m_colour.keyCount[0] - 1) / m_colour.time : 0.0f;
    for (SunValueAnim& block : m_values)
    {
        block.time = LightKeys::SafeTime(block.time);
        for (RHXu32 k = 0; k < 3; ++k)
            block.keyCount[k] = LightKeys::KeyCount(block.keys[k]);
        block.rate = block.keyCount[0] > 0 ? static_cast<RHXf32>(block.keyCount[0] - 1) / block.time : 0.0f;
    }
}

void CSunLight::RestartAnimation()
{
    UpdateKeyRates();
    m_colour.elapsed = 0.0f;
    for (SunValueAnim& block : m_values)
        block.elapsed = 0.0f;
    m_lastStepTime = GetGameTimeMs();
    if (static_cast<RHXu32>(m_blendMode) > static_cast<RHXu32>(kMaxBlendMode))
        m_blendMode = 0;
}

void CSunLight::FoldAngles(RHXf32& azimuth, RHXf32& elevation)
{
    bool turned = false;
    if (elevation < -90.0f)
    {
        elevation = -180.0f - elevation;
        turned = true;
    }
    else if (elevation > 90.0f)
    {
        elevation = 180.0f - elevation;
        turned = true;
    }
    if (turned)
        azimuth = azimuth < 180.0f ? azimuth + 180.0f : azimuth - 180.0f;
    azimuth = std::clamp(azimuth, 0.0f, 359.0f);
    elevation = std::clamp(elevation, -360.0f, 360.0f);
}

void CSunLight::Animate(RHXf32 dt)
{
    m_frameTime = dt;
    SunColourAnim& c = m_colour;
    bool coloured = false;
    if (c.animate)
    {
        c.elapsed = LightKeys::Advance(c.elapsed, dt, c.time);
        if (c.keyCount[0] > 0)
        {
            const RHXu32 g = m_singleColourKeys ? 0 : 1;
            const RHXu32 b = m_singleColourKeys ? 0 : 2;
            if (c.keyCount[g] > 0 && c.keyCount[b] > 0)
            {
                c.current.r =
                    Evaluate(c.keys[0], c.keyCount[0], c.rate, c.elapsed, c.lerp, c.minimum.r, c.maximum.r);
                c.current.g =
                    Evaluate(c.keys[g], c.keyCount[g], c.rate, c.elapsed, c.lerp, c.minimum.g, c.maximum.g);
                c.current.b =
                    Evaluate(c.keys[b], c.keyCount[b], c.rate, c.elapsed, c.lerp, c.minimum.b, c.maximum.b);
                c.current.a = m_baseColour.a;
                coloured = true;
            }
        }
    }
    if (!coloured)
        c.current = m_baseColour;

    // Not animated: brightness and size keep their fields, the others are 0.
    const RHXf32 still[ValueCount] = {m_brightness, 0.0f, m_flareSize, 0.0f, 0.0f};
    for (RHXu32 v = 0; v < ValueCount; ++v)
    {
        SunValueAnim& block = m_values[v];
        if (!block.animate)
        {
            block.current = still[v];
            continue;
        }
        block.elapsed = LightKeys::Advance(block.elapsed, dt, block.time);
        if (block.keyCount[0] > 0)
            block.current = Evaluate(block.keys[0], block.keyCount[0], block.rate, block.elapsed, block.lerp,
                                     block.minimum, block.maximum);
        else
            block.current = v == Brightness ? m_brightness : block.minimum;
    }
    c.current.r *= m_values[Brightness].current;
    c.current.g *= m_values[Brightness].current;
    c.current.b *= m_values[Brightness].current;
    PlaceSun(nullptr);
}

void CSunLight::PlaceSun(CSceneTraversalState* state)
{
    RHXf32 a = m_values[Azimuth].animate ? m_values[Azimuth].current : m_sunAzimuth;
    RHXf32 e = m_values[Elevation].animate ? m_values[Elevation].current : m_sunElevation;
    if (!std::isfinite(a))
        a = 0.0f;
    if (!std::isfinite(e))
        e = 0.0f;
    FoldAngles(a, e);
    YawPitchToVector(&m_sunDirection, a * kDegreesToRadians, e * kDegreesToRadians);
    CPoint3F camera{0.0f, 0.0f, 0.0f};
    CFlareView view;
    if (GetFlareView(view))
        camera = view.camera;
    else if (state)
        camera = state->GetCamera();
    RHXf32 distance = gClientSceneGraph ? gClientSceneGraph->GetVisibleDistance() : 0.0f;
    if (!gClientSceneGraph && state)
        distance = state->GetVisibleDistance();
    distance *= kSkyDistanceFactor;
    m_sunPosition = {camera.x + m_sunDirection.x * distance, camera.y + m_sunDirection.y * distance,
                     camera.z + m_sunDirection.z * distance};
}

void CSunLight::MarkState()
{
    if (!IsGhostObject())
        SetMaskBits(kStateMask);
}

void CSunLight::SetEnable(bool on)
{
    m_enable = on;
    MarkState();
}

void CSunLight::SetSunAzimuth(RHXf32 degrees)
{
    m_sunAzimuth = degrees;
    MarkState();
}

void CSunLight::SetSunElevation(RHXf32 degrees)
{
    m_sunElevation = degrees;
    MarkState();
}

void CSunLight::SetAnimAzimuth(bool on)
{
    m_values[Azimuth].animate = on;
    MarkState();
}

void CSunLight::SetAnimElevation(bool on)
{
    m_values[Elevation].animate = on;
    MarkState();
}

void CSunLight::SetMinAzimuth(RHXf32 degrees)
{
    m_values[Azimuth].minimum = degrees;
    MarkState();
}

void CSunLight::SetMaxAzimuth(RHXf32 degrees)
{
    m_values[Azimuth].maximum = degrees;
    MarkState();
}

void CSunLight::SetAzimuthTime(RHXf32 seconds)
{
    if (m_values[Azimuth].time > 0.0f)
        m_values[Azimuth].time = seconds;
    MarkState();
}

void CSunLight::SetFlareBitmaps(const char* localName, const char* remoteName)
{
    m_localBitmap = Intern(localName);
    m_remoteBitmap = Intern(remoteName);
    if (!IsGhostObject())
        return;
    m_localTexture.release();
    m_remoteTexture.release();
    if (*m_localBitmap)
        m_localTexture.set(m_localBitmap, 0, true);
    if (*m_remoteBitmap)
        m_remoteTexture.set(m_remoteBitmap, 0, true);
}

bool CSunLight::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    SetObjectBox(CBox3F{{-kWorldExtent, -kWorldExtent, -kWorldExtent}, {kWorldExtent, kWorldExtent, kWorldExtent}});
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    AddToContainerAndScene();
    if (IsGhostObject())
    {
        SetFlareBitmaps(m_localBitmap, m_remoteBitmap);
        if (sCycle)
            sCycle->SetSunLight(this);
    }
    return true;
}

void CSunLight::OnRemove()
{
    RemoveFromContainerAndScene();
    if (IsGhostObject())
    {
        m_localTexture.release();
        m_remoteTexture.release();
        if (sCycle)
            sCycle->SetSunLight(nullptr);
    }
    CRenderableObject::OnRemove();
}

void CSunLight::OnFieldModified(const char* fieldName)
{
    RestartAnimation();
    CRenderableObject::OnFieldModified(fieldName);
    SetMaskBits(kStateMask);
}

void CSunLight::WriteValueBlock(CPacketStream* stream, const SunValueAnim& block)
{
    if (!stream->WriteFlag(block.animate))
        return;
    stream->WriteFlag(block.lerp);
    stream->CStream::WriteFloat(block.minimum);
    stream->CStream::WriteFloat(block.maximum);
    for (const char* keys : block.keys)
        stream->WriteString(keys, kMaxBitmapName);
    stream->CStream::WriteFloat(block.time);
}

void CSunLight::ReadValueBlock(CPacketStream* stream, SunValueAnim& block)
{
    block.animate = stream->ReadFlag();
    if (!block.animate)
        return;
    block.lerp = stream->ReadFlag();
    stream->CStream::ReadFloat(block.minimum);
    stream->CStream::ReadFloat(block.maximum);
    for (const char*& keys : block.keys)
        keys = stream->ReadInternedString(true);
    stream->CStream::ReadFloat(block.time);
}

RHXu32 CSunLight::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                             RHXu32& remaining2)
{
    const RHXu32 left = CRenderableObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    if (!stream->WriteFlag((mask & kStateMask) != 0))
        return left;
    stream->WriteTransform(m_objToWorld);
    stream->WriteUInt8(m_enable ? 1 : 0);
    stream->WriteString(m_localBitmap, kMaxBitmapName);
    stream->WriteString(m_remoteBitmap, kMaxBitmapName);
    stream->CStream::WriteFloat(m_sunAzimuth);
    stream->CStream::WriteFloat(m_sunElevation);
    stream->WriteUInt8(m_flareTP ? 1 : 0);
    stream->WriteColor(m_baseColour);
    stream->CStream::WriteFloat(m_brightness);
    stream->CStream::WriteFloat(m_flareSize);
    stream->CStream::WriteFloat(m_fadeTime);
    stream->WriteInt32(m_blendMode);
    stream->WriteFlag(m_linkFlareSize);
    stream->WriteFlag(m_singleColourKeys);
    if (stream->WriteFlag(m_colour.animate))
    {
        stream->WriteFlag(m_colour.lerp);
        stream->WriteColor(m_colour.minimum);
        stream->WriteColor(m_colour.maximum);
        for (const char* keys : m_colour.keys)
            stream->WriteString(keys, kMaxBitmapName);
        stream->CStream::WriteFloat(m_colour.time);
    }
    for (const SunValueAnim& block : m_values)
        WriteValueBlock(stream, block);
    return left;
}

void CSunLight::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CRenderableObject::UnpackUpdate(connection, stream);
    if (!stream->ReadFlag())
        return;
    CMatrixF transform;
    stream->ReadTransform(transform);
    RHXu8 byte = 0;
    stream->ReadUInt8(byte);
    m_enable = byte != 0;
    const char* local = stream->ReadInternedString(false);
    const char* remote = stream->ReadInternedString(false);
    stream->CStream::ReadFloat(m_sunAzimuth);
    stream->CStream::ReadFloat(m_sunElevation);
    stream->ReadUInt8(byte);
    m_flareTP = byte != 0;
    stream->ReadColor(m_baseColour);
    stream->CStream::ReadFloat(m_brightness);
    stream->CStream::ReadFloat(m_flareSize);
    stream->CStream::ReadFloat(m_fadeTime);
    stream->ReadInt32(m_blendMode);
    m_linkFlareSize = stream->ReadFlag();
    m_singleColourKeys = stream->ReadFlag();
    m_colour.animate = stream->ReadFlag();
    if (m_colour.animate)
    {
        m_colour.lerp = stream->ReadFlag();
        stream->ReadColor(m_colour.minimum);
        stream->ReadColor(m_colour.maximum);
        for (const char*& keys : m_colour.keys)
            keys = stream->ReadInternedString(true);
        stream->CStream::ReadFloat(m_colour.time);
    }
    for (SunValueAnim& block : m_values)
        ReadValueBlock(stream, block);
    if (stream->GetError())
    {
        SetLastNetError("CSunLight: bad sun update");
        return;
    }
    SetFlareBitmaps(local, remote);
    ApplyTransform(transform);
    RestartAnimation();
}

bool CSunLight::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!m_enable || !EnterTraversal(state, stateKey) || !state || !state->IsObjectRendered(this))
        return false;
    for (Pass pass : {FarFlare, NearFlare})
    {
        auto* image = new SunImage;
        image->object = this;
        image->isTranslucent = 1;
        image->sortKind = pass == FarFlare ? ImageBeforeTree : ImageLast;
        image->pass = pass;
        state->InsertRenderImage(image);
    }
    return false;
}

void CSunLight::StepFade(RHXf32 dt, bool visible)
{
    const RHXf32 step = dt / LightKeys::SafeTime(m_fadeTime);
    if (visible && m_fade < 1.0f)
        m_fade = std::min(1.0f, m_fade + step);
    else if (!visible && m_fade > 0.0f)
        m_fade = std::max(0.0f, m_fade - step);
}

bool CSunLight::TestSunVisible(const CPoint3F& point)
{
    CFlareView view;
    if (!GetFlareView(view) || !view.viewer)
        return false;
    if (!view.firstPerson && !m_flareTP)
        return false;
    if (view.firstPerson)
        view.viewer->DisableCollision();
    const CBox3F ownBox = GetObjectBox();
    SetObjectBox(CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    CRayInfo info;
    const bool blocked = gClientObjectDB.CastRay(view.camera, point, kSunBlockMask, &info);
    SetObjectBox(ownBox);
    ResetWorldBox();
    if (view.firstPerson)
        view.viewer->EnableCollision();
    return !blocked;
}

void CSunLight::RenderObject(CSceneTraversalState* state, CSceneGraphState* image)
{
    const Pass pass = image ? static_cast<SunImage*>(image)->pass : FarFlare;
    if (pass == FarFlare)
    {
        const RHXu32 now = GetGameTimeMs();
        const RHXf32 dt = static_cast<RHXf32>(now - m_lastStepTime) * 0.001f;
        m_lastStepTime = now;
        Animate(dt);
        PlaceSun(state);
    }
    const RHXf32 dt = m_frameTime;
    CTextureRef& texture = pass == NearFlare ? m_localTexture : m_remoteTexture;
    m_lastSize[pass] = 0.0f;
    if (texture.isNull())
        return;
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glMatrixMode || !gl.glPushMatrix || !gl.glPopMatrix || !gl.glGetFloatv || !gl.glLoadMatrixf ||
        !gl.glGetIntegerv || !gl.glViewport || !gl.glBegin || !gl.glEnd)
        return;

    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    GLint viewport[4];
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    CPoint3F window;
    const bool onScreen = BeginFlareQuad(gl, state, GetTransform(), m_sunPosition, window);

    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_TEXTURE_2D);
    if (pass == NearFlare)
        gl.glDisable(GL_DEPTH_TEST);
    else
        gl.glEnable(GL_DEPTH_TEST);
    SetFlareBlend(gl, m_blendMode, "CSunLight");
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    RHXf32 size = 0.0f;
    CFlareView view;
    const bool connected = GetFlareView(view);
    const RHXf32 scale = GSurface::getViewportScale();
    if (onScreen && connected && scale > 0.0f)
        size = (m_sunPosition - view.eye).Len() / scale * 0.5f * m_values[Size].current;
    if (pass == NearFlare)
    {
        StepFade(dt, TestSunVisible(m_sunPosition));
        size *= m_fade;
    }
    CColorF& colour = m_colour.current;
    if (m_linkFlareSize)
        size *= kLumaRed * colour.r + kLumaGreen * colour.g + kLumaBlue * colour.b;
    m_lastSize[pass] = size;
    if (size > 0.0f)
    {
        gl.glBindTexture(GL_TEXTURE_2D, texture.getGLName());
        if (sCycle && sCycle->IsActive())
        {
            const CColorF sky = sCycle->GetSkyColour();
            colour.r = std::clamp(colour.r * kSkyTint * sky.r, 0.0f, 1.0f);
            colour.g = std::clamp(colour.g * kSkyTint * sky.g, 0.0f, 1.0f);
            colour.b = std::clamp(colour.b * kSkyTint * sky.b, 0.0f, 1.0f);
        }
        gl.glColor3f(colour.r, colour.g, colour.b);
        if (m_values[Rotation].current != 0.0f)
            gl.glRotatef(m_values[Rotation].current, 0.0f, 1.0f, 0.0f);
        gl.glBegin(GL_QUADS);
        gl.glTexCoord2f(0.0f, 0.0f);
        gl.glVertex3f(-size, 0.0f, size);
        gl.glTexCoord2f(1.0f, 0.0f);
        gl.glVertex3f(size, 0.0f, size);
        gl.glTexCoord2f(1.0f, 1.0f);
        gl.glVertex3f(size, 0.0f, -size);
        gl.glTexCoord2f(0.0f, 1.0f);
        gl.glVertex3f(-size, 0.0f, -size);
        gl.glEnd();
    }

    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    EndFlareQuad(gl);
    gl.glPopMatrix();
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
