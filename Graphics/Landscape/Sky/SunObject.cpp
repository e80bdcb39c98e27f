// The sun: its light, the light registration, and its ghost update.
#include "Graphics/Landscape/Sky/SunObject.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Graphics/Landscape/Sky/DayNightCycle.h"
#include "Math/Geometry.h"
#include "Network/PacketStream.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CSunObject> CSunObject::sClassRecord("CSunObject", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);

namespace
{
ISunLightRegistrar gDefaultRegistrar;
ISunLightRegistrar* gRegistrar = nullptr;
constexpr RHXf32 kDegreesToRadians = RHXf32(M_PI) * 0.0055555557f;

RHXf32 ReadF32(CPacketStream* s)
{
    return std::bit_cast<RHXf32>(s->ReadInt(32));
}

void WriteF32(CPacketStream* s, RHXf32 f)
{
    s->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

void ClampColour(CColorF& c)
{
    c.r = std::clamp(c.r, 0.0f, 1.0f);
    c.g = std::clamp(c.g, 0.0f, 1.0f);
    c.b = std::clamp(c.b, 0.0f, 1.0f);
    c.a = std::clamp(c.a, 0.0f, 1.0f);
}
} // namespace

ISunLightRegistrar& ISunLightRegistrar::Get()
{
    return gRegistrar ? *gRegistrar : gDefaultRegistrar;
}

void ISunLightRegistrar::Set(ISunLightRegistrar* registrar)
{
    gRegistrar = registrar;
}

CSunObject::CSunObject()
{
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    sunLight.type = CLightInfo::VectorLight;
    sunLight.direction = {0.0f, 0.707f, -0.707f};
    sunLight.color = {0.7f, 0.7f, 0.7f, 1.0f};
    sunLight.ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    // A sun reaches surfaces facing away from it too, and never casts the shadow of a scored light.
    sunLight.doubleSidedAmbient = 1;
    sunLight.score = 0;
}

CSunObject::~CSunObject()
{
    if (gDayNightCycle)
    {
        if (gDayNightCycle->sunObject == this)
            gDayNightCycle->sunObject = nullptr;
        if (gDayNightCycle->sunObjectAlt == this)
            gDayNightCycle->sunObjectAlt = nullptr;
    }
}

void CSunObject::InitPersistFields()
{
    CNetObject::InitPersistFields();
    CClassBase::AddField("azimuth", TypeF32, OBJECT_FIELD_OFFSET(CSunObject, m_azimuth));
    CClassBase::AddField("elevation", TypeF32, OBJECT_FIELD_OFFSET(CSunObject, m_elevation));
    CClassBase::AddField("color", TypeColorF, OBJECT_FIELD_OFFSET(CSunObject, sunLight.color));
    CClassBase::AddField("ambient", TypeColorF, OBJECT_FIELD_OFFSET(CSunObject, sunLight.ambient));
}

void CSunObject::normaliseLight()
{
    CPoint3F& d = sunLight.direction;
    const RHXf32 lengthSquared = d.x * d.x + d.y * d.y + d.z * d.z;
    if (lengthSquared <= 0.00001f)
        d = {0.0f, 0.0f, 1.0f};
    else
    {
        const RHXf32 length = std::sqrt(lengthSquared);
        d = {d.x / length, d.y / length, d.z / length};
    }
    ClampColour(sunLight.color);
    ClampColour(sunLight.ambient);
}

bool CSunObject::OnAdd()
{
    if (!CNetObject::OnAdd())
        return false;
    CDayNightCycle& cycle = DayNightCycle();
    if (IsGhostObject())
    {
        AddToSet("LightSet");
        cycle.sunObject = this;
        cycle.sunObjectAlt = this;
    }
    else
    {
        normaliseLight();
        cycle.sunObject = this;
    }
    cycle.buildKeyframes();
    cycle.copySunLight();
    return true;
}

void CSunObject::OnFieldModified(const char* fieldName)
{
    CNetObject::OnFieldModified(fieldName);
    normaliseLight();
    SetMaskBits(kInitialMask);
}

void CSunObject::RegisterLights(CLightManager* manager, bool staticPass)
{
    ISunLightRegistrar& registrar = ISunLightRegistrar::Get();
    registeredLight = sunLight;
    registrar.ApplyFilter(manager, registeredLight.color, registeredLight.ambient, 0);
    if (staticPass)
    {
        // The copy of the static pass is marked for reuse by the lighting caches.
        registeredLight.cacheable = 1;
        registrar.AddLight(manager, &registeredLight);
    }
    else
        registrar.SetSunLight(manager, &registeredLight);
}

RHXu32 CSunObject::PackUpdate(CNetConn*, RHXu32 mask, RHXu32, CPacketStream* s, RHXu32& remaining2)
{
    remaining2 = 0;
    if (!s->WriteFlag((mask & kInitialMask) != 0))
        return 0;
    const RHXf32 a = std::clamp(m_azimuth, 0.0f, kMaxAzimuth) * kDegreesToRadians;
    const RHXf32 e = std::clamp(m_elevation, -kMaxElevation, kMaxElevation) * kDegreesToRadians;
    CPoint3F unit;
    YawPitchToVector(&unit, a, e);
    sunLight.direction = {-unit.x, -unit.y, -unit.z};
    WriteF32(s, sunLight.direction.x);
    WriteF32(s, sunLight.direction.y);
    WriteF32(s, sunLight.direction.z);
    const CColorF* colours[2] = {&sunLight.color, &sunLight.ambient};
    for (const CColorF* c : colours)
    {
        WriteF32(s, c->r);
        WriteF32(s, c->g);
        WriteF32(s, c->b);
        WriteF32(s, c->a);
    }
    return 0;
}

void CSunObject::UnpackUpdate(CNetConn*, CPacketStream* s)
{
    if (!s->ReadFlag())
        return;
    RHXf32 v[11];
    for (RHXf32& f : v)
        f = ReadF32(s);
    if (s->GetError())
        return;
    sunLight.direction = {v[0], v[1], v[2]};
    sunLight.color = {v[3], v[4], v[5], v[6]};
    sunLight.ambient = {v[7], v[8], v[9], v[10]};
}
