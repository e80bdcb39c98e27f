// Light objects: the record reader of the light-object table, the per-frame and static
// registration of their lights, zones and spot planes, and the attachment to another object.
#include "Graphics/Lighting/LightObject.h"

#include <cmath>
#include <cstring>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<qlLightObjectData> qlLightObjectData::sClassRecord("qlLightObjectData", kClassIdGroupDataBlock,
                                                          kClassGroupDefault, kEventDirectionAny);
CClass<qlLightObject> qlLightObject::sClassRecord("qlLightObject", kClassIdGroupObject, kClassGroupDefault,
                                                  kEventDirectionAny);

namespace
{
// The names of the two models a light falls back on when it names none.
constexpr const char* kStockModelName = "QL - Original Stock (Lumivar)";
constexpr const char* kAdvancedModelName = "QL - Original Advanced (Lumivar)";
// Where the seven key texts lie in a record; the default record holds "AZA" in each.
constexpr RHXu32 kKeyTextOffset = 325;

RHXf32 F32At(const RHXu8* record, RHXu32 offset)
{
    RHXu32 bits = RHXu32(record[offset]) | RHXu32(record[offset + 1]) << 8 | RHXu32(record[offset + 2]) << 16 |
                  RHXu32(record[offset + 3]) << 24;
    RHXf32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

RHXi32 S32At(const RHXu8* record, RHXu32 offset)
{
    const RHXu32 bits = RHXu32(record[offset]) | RHXu32(record[offset + 1]) << 8 |
                        RHXu32(record[offset + 2]) << 16 | RHXu32(record[offset + 3]) << 24;
    return static_cast<RHXi32>(bits);
}

// A name field: up to the first zero, at most 31 characters when none ends it in its 32 bytes.
const char* NameAt(const RHXu8* record, RHXu32 offset)
{
    char name[qlLightObjectData::kNameBytes];
    std::memcpy(name, record + offset, sizeof name - 1);
    name[sizeof name - 1] = 0;
    return gStringTable->Intern(name);
}

CColorF ColourAt(const RHXu8* record, RHXu32 offset, RHXu32 count)
{
    CColorF c{1.0f, 1.0f, 1.0f, 1.0f};
    c.r = F32At(record, offset);
    c.g = F32At(record, offset + 4);
    c.b = F32At(record, offset + 8);
    if (count > 3)
        c.a = F32At(record, offset + 12);
    return c;
}

CPoint3F PointAt(const RHXu8* record, RHXu32 offset)
{
    return {F32At(record, offset), F32At(record, offset + 4), F32At(record, offset + 8)};
}

void attachToObjectMethod(CObjectBase* object, RHXi32, const char** argv)
{
    qlLightObject* self = dynamic_cast<qlLightObject*>(object);
    CTimeCriticalObject* target = dynamic_cast<CTimeCriticalObject*>(LookupObject(argv[2]));
    if (self && target)
        self->attachToObject(target);
}

void detachFromObjectMethod(CObjectBase* object, RHXi32, const char**)
{
    if (qlLightObject* self = dynamic_cast<qlLightObject*>(object))
        self->detachFromObject();
}

CConsoleFunctionDecl gAttachDecl("qlLightObject", "attachToObject", attachToObjectMethod,
                                 "(ObjectBase obj) Attach to the object obj.", 3, 3);
CConsoleFunctionDecl gDetachDecl("qlLightObject", "detachFromObject", detachFromObjectMethod,
                                 "() Detach from the object previously set by attachToObject.", 2, 2);

// The table fills the time-critical objects' lookup slot from static initialisation on.
struct RegisterLightObjectSource
{
    RegisterLightObjectSource()
    {
        SetTimeCriticalDataSource(TimeCriticalDataSource::LightObjectDataTable,
                                  [](const char* name) -> CTimeCriticalObjectData* {
                                      return LightObjectDataTable::Instance().find(name);
                                  });
    }
} gRegisterLightObjectSource;
} // namespace

// ---- qlLightObjectData ----

qlLightObjectData::qlLightObjectData()
{
    offsetTransform.Identity();
}

void qlLightObjectData::readRecordBytes(const RHXu8* r)
{
    AssignName(NameAt(r, 0));
    flareTextureName = NameAt(r, 32);
    lightOn = r[160] != 0;
    radius = F32At(r, 164);
    brightness = F32At(r, 168);
    colour = ColourAt(r, 172, 4);
    flareOn = r[188] != 0;
    flareColour = ColourAt(r, 192, 3);
    constantFlareSize = r[208] != 0;
    flareSize = F32At(r, 212);
    nearFlareSize = F32At(r, 216);
    farFlareSize = F32At(r, 220);
    nearDistance = F32At(r, 224);
    farDistance = F32At(r, 228);
    flareFadeTime = F32At(r, 232);
    blendMode = S32At(r, 236);
    flareUsesAnimatedColour = r[240] != 0;
    flareScaledByBrightness = r[241] != 0;
    minColour = ColourAt(r, 244, 4);
    maxColour = ColourAt(r, 260, 4);
    minBrightness = F32At(r, 276);
    maxBrightness = F32At(r, 280);
    minRadius = F32At(r, 284);
    maxRadius = F32At(r, 288);
    startOffset = PointAt(r, 292);
    endOffset = PointAt(r, 304);
    minRotation = F32At(r, 316);
    maxRotation = F32At(r, 320);
    singleColourKeys = r[324] != 0;
    for (RHXu32 k = 0; k < KeyTextCount; ++k)
        keys[k] = NameAt(r, kKeyTextOffset + k * kNameBytes);
    for (RHXu32 c = 0; c < ChannelCount; ++c)
    {
        keyTime[c] = F32At(r, 552 + c * 4);
        interpolate[c] = r[572 + c] != 0;
        animate[c] = r[577 + c] != 0;
    }
    isStatic = r[582];
    isSpot = r[583];
    spotAngle = F32At(r, 584);
    useAdvancedModel = r[588];
    staticAlsoDynamic = r[589];
    castsShadows = r[590];
    diffuseZoneRestricted = r[591];
    ambientZoneRestricted = r[592];
    localAmbientAmount = F32At(r, 596);
    smoothSpot = r[600];
    doubleSidedAmbient = r[601];
    lightingModelName = NameAt(r, 602);
    useNormals = r[634];
    offsetIndex = 0;
    offsetTransform.Identity();
}

bool qlLightObjectData::readRecord(CStream& stream)
{
    // Every record starts from the cleared buffer with "AZA" in its key texts, so bytes a writer
    // left zero read as the defaults of those texts only.
    RHXu8 record[kRecordSize] = {};
    for (RHXu32 k = 0; k < KeyTextCount; ++k)
        std::memcpy(record + kKeyTextOffset + k * kNameBytes, "AZA", 3);
    if (!stream.ReadExact(kRecordSize, record))
        return false;
    readRecordBytes(record);
    return true;
}

// ---- LightObjectDataTable ----

LightObjectDataTable& LightObjectDataTable::Instance()
{
    static LightObjectDataTable table;
    return table;
}

bool LightObjectDataTable::load(const char* path)
{
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
    {
        Con::warn("LightObjectDataTable: cannot open %s.", path ? path : "(none)");
        return false;
    }
    Instance().read(*stream);
    gResourceManager->CloseStream(stream);
    return true;
}

bool LightObjectDataTable::read(CStream& stream)
{
    RHXu32 version = 0;
    if (!stream.ReadExact(sizeof version, &version) || version != kVersion)
    {
        Con::warn("LightObjectDataTable: version %u is not %u; nothing is loaded.", version, kVersion);
        return false;
    }
    RHXu32 count = 0;
    if (!stream.ReadExact(sizeof count, &count))
        return false;
    for (RHXu32 i = 0; i < count; ++i)
    {
        auto data = std::make_unique<qlLightObjectData>();
        if (!data->readRecord(stream))
        {
            Con::warn("LightObjectDataTable: the file ends after %u of %u records.", i, count);
            return false;
        }
        add(std::move(data));
    }
    return true;
}

bool LightObjectDataTable::add(std::unique_ptr<qlLightObjectData> dataBlock)
{
    if (!dataBlock || !dataBlock->GetName() || !*dataBlock->GetName())
        return false;
    return m_byName.emplace(dataBlock->GetName(), std::move(dataBlock)).second;
}

qlLightObjectData* LightObjectDataTable::find(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second.get();
}

// ---- qlLightObject ----

qlLightObject::qlLightObject() = default;

qlLightObject::~qlLightObject() = default;

void qlLightObject::InitPersistFields()
{
    CDynamicLight::InitPersistFields();
    CClassBase::AddField("ParticleColorAttenuation", TypeF32,
                         OBJECT_FIELD_OFFSET(qlLightObject, m_particleColorAttenuation));
    CClassBase::AddField("ParticleEmitterName", TypeString, OBJECT_FIELD_OFFSET(qlLightObject, m_particleEmitterName));
}

bool qlLightObject::OnAdd()
{
    if (!CDynamicLight::OnAdd())
        return false;
    SetMaskBits(0xFFFFFFFFu);
    return true;
}

void qlLightObject::OnFieldModified(const char* fieldName)
{
    CDynamicLight::OnFieldModified(fieldName);
    SetMaskBits(0xFFFFFFFFu);
}

bool qlLightObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    // A ghost's datablock comes found by name; a light made by script names it in "DataName"
    // (light objects have no "Datablock" field).
    const char* name = dataBlock ? dataBlock->GetName() : GetDataName();
    qlLightObjectData* found = LightObjectDataTable::Instance().find(name);
    if (!found)
        return false;
    m_objectData = found;
    return CDynamicLight::OnNewDataBlock(found);
}

void qlLightObject::ApplyTransform(const CMatrixF& matrix)
{
    CDynamicLight::ApplyTransform(matrix);
    m_zone = -1;
}

void qlLightObject::RenderObject(CSceneTraversalState* state, CSceneGraphState* image)
{
    if (m_objectData && m_objectData->flareOn)
        CDynamicLight::RenderObject(state, image);
}

void qlLightObject::attachToObject(CTimeCriticalObject* object)
{
    if (IsGhostObject() || !object)
        return;
    ProcessAfter(object);
    m_attachedObject.Set(object);
    SetMaskBits(kAttachMask);
}

void qlLightObject::detachFromObject()
{
    if (IsGhostObject())
        return;
    ClearProcessAfter();
    m_attachedObject.Set(nullptr);
    SetMaskBits(kAttachMask);
}

void qlLightObject::RegisterLights(CLightManager* lightManager, bool staticPass)
{
    qlLightObjectData* d = m_objectData;
    if (!m_enable || !d || !lightManager)
        return;
    // The static lighting always sees the light unanimated.
    bool saved[CDynamicLightData::ChannelCount];
    if (staticPass)
        for (RHXu32 c = 0; c < CDynamicLightData::ChannelCount; ++c)
        {
            saved[c] = d->animate[c];
            d->animate[c] = false;
        }
    Animate();
    if (staticPass)
        for (RHXu32 c = 0; c < CDynamicLightData::ChannelCount; ++c)
            d->animate[c] = saved[c];

    if (!d->lightOn)
        return;
    if (d->isStatic ? !(staticPass || d->staticAlsoDynamic) : staticPass)
        return;

    CLightInfo& light = m_lightInfo;
    light.position = m_lightPosition;
    light.color = m_colour;
    light.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    light.radius = m_radius;
    light.castsShadows = d->castsShadows;
    light.diffuseZoneRestricted = d->diffuseZoneRestricted;
    light.ambientZoneRestricted = d->ambientZoneRestricted;
    light.localAmbientAmount = d->localAmbientAmount;
    light.smoothSpot = d->smoothSpot;
    light.doubleSidedAmbient = d->doubleSidedAmbient;
    light.useNormals = d->useNormals;
    light.cacheable = 1;
    light.lightingTransform = GetTransform();
    light.lightingTransform.SetColumn(3, {0.0f, 0.0f, 0.0f});
    light.lightingModelName = d->lightingModelName && *d->lightingModelName
                                  ? d->lightingModelName
                                  : gStringTable->Intern(d->useAdvancedModel ? kAdvancedModelName : kStockModelName);

    if (m_zone == -1 && IsGhostObject() && gClientSceneGraph)
    {
        CRenderableObject* manager = nullptr;
        RHXu32 zone = 0;
        gClientSceneGraph->FindZoneAtPoint(m_lightPosition, &manager, &zone);
        m_zone = static_cast<RHXi32>(zone);
        ++m_zoneChanges;
    }
    light.zones[0] = m_zone;
    light.zones[1] = -1;
    for (const CZoneRef* ref = m_zoneRefHead; ref; ref = ref->nextOfObject)
        if (ref->zone != m_zone)
        {
            light.zones[1] = ref->zone;
            break;
        }
    light.changeKey = m_zoneChanges;

    lightManager->applyMissionLightingFilter(light.color, light.ambient, m_zone);
    if (light.color.r == 0.0f && light.color.g == 0.0f && light.color.b == 0.0f)
        return;

    if (d->isSpot)
    {
        light.type = d->isStatic ? CLightInfo::StaticSpotLight : CLightInfo::SpotLight;
        light.spotAngle = d->spotAngle;
        light.direction = GetTransform().MulV({0.0f, 0.0f, 1.0f});
        CPoint3F normal{-light.direction.x, -light.direction.y, -light.direction.z};
        normal.Normalize();
        light.spotPlane.Set(light.position, normal);
    }
    else
    {
        light.type = d->isStatic ? CLightInfo::StaticPointLight : CLightInfo::PointLight;
    }
    lightManager->addLight(&light);
}

CLightInfo* qlLightObject::ResolveAttachedLight(CNetObject* object)
{
    qlLightObject* light = dynamic_cast<qlLightObject*>(object);
    if (!light || !light->m_enable || !light->m_objectData || !light->m_objectData->isStatic)
        return nullptr;
    return &light->m_lightInfo;
}
