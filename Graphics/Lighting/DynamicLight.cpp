// Dynamic lights: the key animation, the ghost update, the registration with the light manager and
// the flare drawn facing the screen.
#include "Graphics/Lighting/DynamicLight.h"

#include <algorithm>
#include <cmath>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Lighting/FlareView.h"
#include "Graphics/Lighting/LightKeys.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CDynamicLightData> CDynamicLightData::sClassRecord("CDynamicLightData", kClassIdGroupDataBlock,
                                                          kClassGroupDefault, kEventDirectionAny);
CClass<CDynamicLight> CDynamicLight::sClassRecord("CDynamicLight", kClassIdGroupObject, kClassGroupDefault,
                                                  kEventDirectionAny);

namespace
{
// The key text every channel starts with: a rise from the minimum to the maximum and back.
constexpr const char* kDefaultKeys = "AZA";
constexpr RHXf32 kDefaultKeyTime = 5.0f;
// The far distance never reaches 0 and the near distance stays below it.
constexpr RHXf32 kDistanceMargin = 0.001f;
// The flare's size is measured against an 800-pixel-wide view.
constexpr RHXf32 kReferenceViewWidth = 800.0f;
// Luminance weights of red, green and blue.
constexpr RHXf32 kLumaRed = 0.212671f;
constexpr RHXf32 kLumaGreen = 0.71516f;
constexpr RHXf32 kLumaBlue = 0.072169f;
} // namespace

CDynamicLightData::CDynamicLightData()
{
    const char* keyText = gStringTable ? gStringTable->Intern(kDefaultKeys) : kDefaultKeys;
    for (const char*& k : keys)
        k = keyText;
    for (RHXu32 c = 0; c < ChannelCount; ++c)
    {
        keyTime[c] = kDefaultKeyTime;
        interpolate[c] = true;
        animate[c] = false;
    }
}

CDynamicLight::CDynamicLight()
{
    m_typeMask |= TypeMasks::StaticObject | TypeMasks::StaticTSObject | TypeMasks::StaticRenderedObject;
    SetNetFlags(GetNetFlags() | Ghostable | ScopeAlways);
    m_light.type = CLightInfo::PointLight;
}

CDynamicLight::~CDynamicLight()
{
    m_flareTexture.release();
    m_plainTexture.release();
}

void CDynamicLight::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
    CClassBase::RemoveField("Datablock");
    CClassBase::AddField("Enable", TypeBool, OBJECT_FIELD_OFFSET(CDynamicLight, m_enable));
}

void CDynamicLight::UpdateBoxFromOffset()
{
    CBox3F box;
    box.min = {std::min(m_offset.x, 0.0f) - 0.5f, std::min(m_offset.y, 0.0f) - 0.5f,
                      std::min(m_offset.z, 0.0f) - 0.5f};
    box.max = {std::max(m_offset.x, 0.0f) + 0.5f, std::max(m_offset.y, 0.0f) + 0.5f,
                      std::max(m_offset.z, 0.0f) + 0.5f};
    SetObjectBox(box);
    ResetWorldBox();
}

bool CDynamicLight::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    UpdateBoxFromOffset();
    SetRenderTransform(m_objToWorld);
    AddToContainerAndScene();
    m_added = true;
    if (IsGhostObject())
    {
        LoadFlareTexture();
        if (CSetBase* set = GetRootSet(RootSet::LightSet))
            set->AddObject(this);
    }
    return true;
}

void CDynamicLight::OnRemove()
{
    RemoveFromContainerAndScene();
    m_added = false;
    if (IsGhostObject())
    {
        m_flareTexture.release();
        m_plainTexture.release();
        if (CSetBase* set = GetRootSet(RootSet::LightSet))
            set->RemoveObject(this);
    }
    CTimeCriticalObject::OnRemove();
}

void CDynamicLight::OnFieldModified(const char* fieldName)
{
    CTimeCriticalObject::OnFieldModified(fieldName);
    ResetAnimation();
    SetMaskBits(kStateMask);
}

RHXu32 CDynamicLight::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                                 RHXu32& remaining2)
{
    const RHXu32 left = CTimeCriticalObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    if (stream->WriteFlag((mask & kAttachedMask) != 0))
    {
        if (stream->WriteFlag(m_attached))
        {
            stream->WriteRawFloat(m_attachedPosition.x);
            stream->WriteRawFloat(m_attachedPosition.y);
            stream->WriteRawFloat(m_attachedPosition.z);
        }
    }
    if (stream->WriteFlag((mask & kStateMask) != 0))
    {
        stream->WriteTransform(m_objToWorld);
        stream->WriteUInt8(m_enable ? 1 : 0);
        stream->WriteRawFloat(m_flareScale);
    }
    return left;
}

void CDynamicLight::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CTimeCriticalObject::UnpackUpdate(connection, stream);
    if (stream->ReadFlag())
    {
        m_attached = stream->ReadFlag();
        if (m_attached)
        {
            CPoint3F at;
            at.x = stream->ReadRawFloat();
            at.y = stream->ReadRawFloat();
            at.z = stream->ReadRawFloat();
            if (stream->GetError() || !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
            {
                SetLastNetError("CDynamicLight: bad attached position");
                m_attached = false;
                return;
            }
            m_attachedPosition = at;
            SetPosition(at);
        }
    }
    if (stream->ReadFlag())
    {
        CMatrixF transform;
        stream->ReadTransform(transform);
        RHXu8 enable = 0;
        stream->ReadUInt8(enable);
        const RHXf32 scale = stream->ReadRawFloat();
        if (stream->GetError() || !std::isfinite(scale))
        {
            SetLastNetError("CDynamicLight: bad light update");
            return;
        }
        m_enable = enable != 0;
        m_flareScale = scale;
        ApplyTransform(transform);
        ResetAnimation();
    }
}

bool CDynamicLight::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    CDynamicLightData* data = dynamic_cast<CDynamicLightData*>(dataBlock);
    if (!data || !CTimeCriticalObject::OnNewDataBlock(dataBlock))
        return false;
    m_lightData = data;
    ResetAnimation();
    LoadFlareTexture();
    return true;
}

void CDynamicLight::LoadFlareTexture()
{
    if (!IsGhostObject())
        return;
    m_flareTexture.release();
    if (m_lightData && m_lightData->flareTextureName && *m_lightData->flareTextureName)
        m_flareTexture.set(m_lightData->flareTextureName, 0, true);
}

void CDynamicLight::SetFlareTexture(const char* name)
{
    if (!m_lightData)
        return;
    m_lightData->flareTextureName = gStringTable->Intern(name ? name : "");
    if (IsGhostObject())
        LoadFlareTexture();
    else
        SetMaskBits(kStateMask);
}

void CDynamicLight::ResetAnimation()
{
    const RHXu32 now = GetRealTimeMs();
    m_lastAnimateTick = now;
    m_lastFlareTick = now;
    for (RHXf32& clock : m_clock)
        clock = 0.0f;
    CDynamicLightData* d = m_lightData;
    if (!d)
        return;
    for (RHXu32 k = 0; k < CDynamicLightData::KeyTextCount; ++k)
        m_keyCount[k] = LightKeys::KeyCount(d->keys[k]);
    // Each channel's rate comes from its first key text (colour: the red keys). A time of 0 or
    // less would give no finite rate and a clock that never wraps, so it is raised first.
    static constexpr RHXu32 kRateKeys[CDynamicLightData::ChannelCount] = {
        CDynamicLightData::RedKeys, CDynamicLightData::BrightnessKeys, CDynamicLightData::RadiusKeys,
        CDynamicLightData::OffsetKeys, CDynamicLightData::RotationKeys};
    for (RHXu32 c = 0; c < CDynamicLightData::ChannelCount; ++c)
    {
        d->keyTime[c] = LightKeys::SafeTime(d->keyTime[c]);
        const RHXu32 count = m_keyCount[kRateKeys[c]];
        m_rate[c] = count > 0 ? static_cast<RHXf32>(count - 1) / d->keyTime[c] : 0.0f;
    }
    if (!(d->farDistance >= 0.0f))
        d->farDistance = kDistanceMargin;
    if (!(d->nearDistance < d->farDistance))
        d->nearDistance = d->farDistance - kDistanceMargin;
    if (static_cast<RHXu32>(d->blendMode) > static_cast<RHXu32>(kMaxBlendMode))
        d->blendMode = 0;
    // The values at clock 0, so a light registered before its first step shows its start.
    AnimateBy(0.0f);
}

RHXf32 CDynamicLight::Channel(RHXu32 keyText, RHXu32 channel, RHXf32 minimum, RHXf32 maximum) const
{
    return LightKeys::Evaluate(m_lightData->keys[keyText], m_keyCount[keyText], m_rate[channel], m_clock[channel],
                               m_lightData->interpolate[channel], minimum, maximum);
}

void CDynamicLight::Animate()
{
    const RHXu32 now = GetRealTimeMs();
    const RHXf32 dt = static_cast<RHXf32>(now - m_lastAnimateTick) / 1000.0f;
    m_lastAnimateTick = now;
    // A step of 0 still evaluates: the values follow a changed datablock at once (the static
    // pass clears the animation flags just before it asks).
    AnimateBy(dt);
}

void CDynamicLight::UpdatePosition()
{
    // The light follows its object (or the attached position) even between animation steps.
    m_lightPosition = m_attached ? m_attachedPosition : GetRenderPosition();
    m_lightPosition += m_offset;
}

void CDynamicLight::AnimateBy(RHXf32 dt)
{
    CDynamicLightData* d = m_lightData;
    if (!d)
        return;
    for (RHXu32 c = 0; c < CDynamicLightData::ChannelCount; ++c)
    {
        d->keyTime[c] = LightKeys::SafeTime(d->keyTime[c]);
        m_clock[c] = LightKeys::Advance(m_clock[c], dt, d->keyTime[c]);
    }
    using D = CDynamicLightData;

    // Colour: the red keys' rate and the colour clock for all three channels.
    bool coloured = false;
    if (d->animate[D::ColourChannel] && m_keyCount[D::RedKeys] > 0)
    {
        const RHXu32 green = d->singleColourKeys ? D::RedKeys : D::GreenKeys;
        const RHXu32 blue = d->singleColourKeys ? D::RedKeys : D::BlueKeys;
        if (m_keyCount[green] > 0 && m_keyCount[blue] > 0)
        {
            m_colour.r = Channel(D::RedKeys, D::ColourChannel, d->minColour.r, d->maxColour.r);
            m_colour.g = Channel(green, D::ColourChannel, d->minColour.g, d->maxColour.g);
            m_colour.b = Channel(blue, D::ColourChannel, d->minColour.b, d->maxColour.b);
            m_colour.a = d->colour.a;
            coloured = true;
        }
    }
    if (!coloured)
        m_colour = d->colour;

    RHXf32 brightness = d->brightness;
    if (d->animate[D::BrightnessChannel] && m_keyCount[D::BrightnessKeys] > 0)
        brightness = Channel(D::BrightnessKeys, D::BrightnessChannel, d->minBrightness, d->maxBrightness);
    m_colour.r *= brightness;
    m_colour.g *= brightness;
    m_colour.b *= brightness;

    m_radius = d->radius;
    if (d->animate[D::RadiusChannel] && m_keyCount[D::RadiusKeys] > 0)
        m_radius = Channel(D::RadiusKeys, D::RadiusChannel, d->minRadius, d->maxRadius);

    m_rotation = 0.0f;
    if (d->animate[D::RotationChannel])
        m_rotation = m_keyCount[D::RotationKeys] > 0
                         ? Channel(D::RotationKeys, D::RotationChannel, d->minRotation, d->maxRotation)
                         : d->minRotation;

    m_offset = {0.0f, 0.0f, 0.0f};
    if (d->animate[D::OffsetChannel] && m_keyCount[D::OffsetKeys] > 0)
    {
        m_offset.x = Channel(D::OffsetKeys, D::OffsetChannel, d->startOffset.x, d->endOffset.x);
        m_offset.y = Channel(D::OffsetKeys, D::OffsetChannel, d->startOffset.y, d->endOffset.y);
        m_offset.z = Channel(D::OffsetKeys, D::OffsetChannel, d->startOffset.z, d->endOffset.z);
    }
    UpdatePosition();
    UpdateBoxFromOffset();
}

void CDynamicLight::RegisterLights(CLightManager* lightManager, bool staticPass)
{
    if (!m_enable || !m_lightData)
        return;
    Animate();
    if (staticPass || !m_lightData->lightOn || !lightManager)
        return;
    m_light.position = m_lightPosition;
    m_light.color = m_colour;
    m_light.radius = m_radius;
    lightManager->addLight(&m_light);
}

bool CDynamicLight::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (EnterTraversal(state, stateKey) && state && state->IsObjectRendered(this))
    {
        auto* image = new CSceneGraphState;
        image->object = this;
        image->isTranslucent = 1;
        image->sortKind = ImageLast;
        state->InsertRenderImage(image);
    }
    return false;
}

RHXf32 CDynamicLight::FlareSizeAt(RHXf32 distance, RHXf32 viewWidth) const
{
    const CDynamicLightData* d = m_lightData;
    if (!d || !(viewWidth > 0.0f))
        return 0.0f;
    const RHXf32 s = distance / (viewWidth / kReferenceViewWidth) * 0.5f;
    if (d->constantFlareSize || d->nearDistance == d->farDistance)
        return d->flareSize * s;
    if (distance <= d->nearDistance)
        return d->nearFlareSize * s;
    if (distance > d->farDistance)
        return d->farFlareSize * s;
    // Between the two distances the size moves from the near to the far one, on the same scale
    // as outside them, so it does not jump where they meet.
    const RHXf32 t = (distance - d->nearDistance) / (d->farDistance - d->nearDistance);
    return (d->nearFlareSize + (d->farFlareSize - d->nearFlareSize) * t) * s;
}

void CDynamicLight::StepFlareFade(RHXf32 dt, bool visible)
{
    const RHXf32 fadeTime = m_lightData ? LightKeys::SafeTime(m_lightData->flareFadeTime) : LightKeys::kMinKeyTime;
    const RHXf32 step = dt / fadeTime;
    m_flareFade = visible ? std::min(1.0f, m_flareFade + step) : std::max(0.0f, m_flareFade - step);
}

bool CDynamicLight::IsFlareVisible(const CPoint3F& point, CRenderableObject* ignore)
{
    CFlareView view;
    if (!GetFlareView(view) || !view.viewer)
        return false;
    CRenderableObject* viewer = view.viewer;
    viewer->DisableCollision();
    if (ignore && ignore != viewer)
        ignore->DisableCollision();
    // The light's own box would stop the ray at its end: it is shrunk to the unit cube meanwhile.
    const CBox3F ownBox = GetObjectBox();
    SetObjectBox(CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    CRayInfo info;
    const bool blocked = gClientObjectDB.CastRay(view.eye, point, kFlareBlockMask, &info);
    SetObjectBox(ownBox);
    ResetWorldBox();
    if (ignore && ignore != viewer)
        ignore->EnableCollision();
    viewer->EnableCollision();
    return !blocked;
}

void CDynamicLight::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    CDynamicLightData* d = m_lightData;
    if (!m_enable || !d || !d->lightOn)
        return;
    CTextureRef& texture = d->flareOn ? m_flareTexture : m_plainTexture;
    if (texture.isNull())
        return;
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glMatrixMode || !gl.glPushMatrix || !gl.glPopMatrix || !gl.glLoadMatrixf || !gl.glGetFloatv ||
        !gl.glBegin || !gl.glEnd || !gl.glBlendFunc || !gl.glTexEnvi)
        return;

    const RHXu32 now = GetRealTimeMs();
    const RHXf32 dt = static_cast<RHXf32>(now - m_lastFlareTick) / 1000.0f;
    m_lastFlareTick = now;

    CPoint3F window;
    const bool onScreen = BeginFlareQuad(gl, state, GetTransform(), m_lightPosition, window);

    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glDisable(GL_DEPTH_TEST);
    SetFlareBlend(gl, d->blendMode, "fxLight");

    RHXf32 size = 0.0f;
    if (d->flareOn)
    {
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        CFlareView view;
        if (onScreen && GetFlareView(view))
        {
            const RHXf32 distance = (m_lightPosition - view.camera).Len();
            size = FlareSizeAt(distance, static_cast<RHXf32>(GSurface::getViewport().extent.x));
        }
        StepFlareFade(dt, IsFlareVisible(m_lightPosition, this));
        size *= m_flareFade;
        if (d->flareScaledByBrightness)
            size *= kLumaRed * m_colour.r + kLumaGreen * m_colour.g + kLumaBlue * m_colour.b;
        gl.glBindTexture(GL_TEXTURE_2D, m_flareTexture.getGLName());
        const CColorF& c = d->flareUsesAnimatedColour ? m_colour : d->flareColour;
        gl.glColor4f(c.r, c.g, c.b, 1.0f);
    }
    else
    {
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        size = m_flareScale * 0.5f;
        gl.glBindTexture(GL_TEXTURE_2D, m_plainTexture.getGLName());
    }
    m_lastFlareSize = size;
    if (size > 0.0f)
    {
        gl.glBegin(GL_QUADS);
        gl.glTexCoord2f(0.0f, 0.0f);
        gl.glVertex3f(-size, 0.0f, -size);
        gl.glTexCoord2f(1.0f, 0.0f);
        gl.glVertex3f(size, 0.0f, -size);
        gl.glTexCoord2f(1.0f, 1.0f);
        gl.glVertex3f(size, 0.0f, size);
        gl.glTexCoord2f(0.0f, 1.0f);
        gl.glVertex3f(-size, 0.0f, size);
        gl.glEnd();
    }

    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    EndFlareQuad(gl);
}
