// The dynamic shadow manager: which lights cast shadows of an object, their direction and
// strength, and the order of a shadow's steps.
#include "Graphics/Lighting/DynamicShadowManager.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "Common/DynamicArray.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/LightingModel.h"
#include "Graphics/Scene/LightInfo.h"
#include "Graphics/Scene/LightingHost.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Platform/Clock.h"

namespace
{
std::set<qlDynamicShadowManager*>& Registered()
{
    static std::set<qlDynamicShadowManager*> managers;
    return managers;
}

std::unordered_map<const CRenderableObject*, std::unique_ptr<qlDynamicShadowManager>>& ByObject()
{
    static std::unordered_map<const CRenderableObject*, std::unique_ptr<qlDynamicShadowManager>> managers;
    return managers;
}

CPoint3F Normalised(const CPoint3F& v)
{
    const RHXf32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.0f ? v * (1.0f / len) : CPoint3F{0.0f, 0.0f, -1.0f};
}

// Whether the object's first zone is the outside (zone 0).
bool Outside(const CRenderableObject* object)
{
    return !object->m_zoneRefHead || object->m_zoneRefHead->zone <= 0;
}
} // namespace

qlDynamicShadowManager::~qlDynamicShadowManager()
{
    clear();
}

void qlDynamicShadowManager::clear()
{
    m_shadows.clear();
    Registered().erase(this);
    m_registered = false;
}

CShadow* qlDynamicShadowManager::getShadow(const CLightInfo* light)
{
    std::unique_ptr<CShadow>& shadow = m_shadows[light];
    if (!shadow)
        shadow = std::make_unique<CShadow>();
    return shadow.get();
}

qlDynamicShadowManager& qlDynamicShadowManager::ForObject(const CRenderableObject* object)
{
    std::unique_ptr<qlDynamicShadowManager>& manager = ByObject()[object];
    if (!manager)
        manager = std::make_unique<qlDynamicShadowManager>();
    return *manager;
}

void qlDynamicShadowManager::DropObject(const CRenderableObject* object)
{
    ByObject().erase(object);
}

void qlDynamicShadowManager::DropAll()
{
    ByObject().clear();
}

RHXu32 qlDynamicShadowManager::RegisteredCount()
{
    return static_cast<RHXu32>(Registered().size());
}

CPoint3F qlDynamicShadowManager::SmoothedDirection(CShadow& shadow, CRenderableObject* object, bool multiple,
                                                    const CPoint3F& centre)
{
    const RHXu32 now = GetGameTimeMs();
    if (shadow.lastDirectionUpdate != 0 && now - shadow.lastDirectionUpdate < 20)
        return shadow.smoothedDirection;
    shadow.lastDirectionUpdate = now == 0 ? 1 : now;
    CPoint3F target{0.0f, 0.0f, -1.0f};
    ILightingHost& host = ILightingHost::Get();
    if (multiple)
    {
        if (Outside(object))
            target = Normalised(host.GetSunDirection());
    }
    else
    {
        CDynamicArray<CLightInfo*> lights;
        host.GetBestLights(lights);
        const CLightInfo* best[2] = {nullptr, nullptr};
        RHXf32 weight[2] = {0.0f, 0.0f};
        for (RHXu32 i = 0; i < lights.Count(); ++i)
        {
            const CLightInfo* light = lights[i];
            const RHXf32 w = static_cast<RHXf32>(light->score) *
                             (light->IsVector() ? 1.0f / 6.0f : light->IsStatic() ? 0.25f : 1.0f);
            if (w > weight[0])
            {
                best[1] = best[0], weight[1] = weight[0];
                best[0] = light, weight[0] = w;
            }
            else if (w > weight[1])
                best[1] = light, weight[1] = w;
        }
        const auto directionOf = [&](const CLightInfo* light) {
            if (!light->IsVector())
                return Normalised(centre - light->position);
            if (!Outside(object))
                return CPoint3F{0.0f, 0.0f, -1.0f};
            return Normalised(light->direction);
        };
        if (best[0] && best[1] && weight[0] + weight[1] > 0.0f)
        {
            const RHXf32 t = weight[1] / (weight[0] + weight[1]);
            target = Normalised(directionOf(best[0]) * (1.0f - t) + directionOf(best[1]) * t);
        }
        else if (best[0])
            target = directionOf(best[0]);
    }
    shadow.smoothedDirection = Normalised(shadow.smoothedDirection + (target - shadow.smoothedDirection) * 0.2f);
    return shadow.smoothedDirection;
}

namespace
{
qlDynamicShadowManager::MountedShapesSource gMountedShapesSource = nullptr;
} // namespace

void qlDynamicShadowManager::SetMountedShapesSource(MountedShapesSource source)
{
    gMountedShapesSource = source;
}

CPoint3F qlDynamicShadowManager::ShadowCentre(const CActorHandler& shape, RHXi32 nodeIndex, bool forceBlob)
{
    const CActorGeometry* geometry = shape.GetShape();
    if (!geometry)
        return {0.0f, 0.0f, 0.0f};
    CPoint3F centre = geometry->GetBounds().Centre();
    if (forceBlob)
        centre = centre * 0.5f;
    if (nodeIndex >= 0 && static_cast<RHXu32>(nodeIndex) < geometry->GetNodeCount())
    {
        const CPoint3F now = shape.GetNodeTransform(nodeIndex).GetColumn(3);
        const CPoint3F rest = geometry->GetNodeDefaultPosition(nodeIndex);
        centre.x += now.x - rest.x;
        centre.y += now.y - rest.y;
    }
    return centre;
}

RHXu32 qlDynamicShadowManager::renderShadows(CRenderableObject* object, const CActorHandler* shape, RHXf32 distance,
                                             RHXf32 fade, RHXf32 blobThreshold, RHXf32 shadowThreshold,
                                             RHXi32 nodeIndex, bool noRecenter, bool noReRender)
{
    const ShadowGlobals& g = CShadow::Globals();
    const CLightManagerPreferences& prefs = gLightManagerPreferences;
    if (!object || !shape || !shape->GetShape() || !prefs.useDynamicShadows || !g.shadowsOn ||
        shadowThreshold > g.detail)
        return 0;
    if (!m_registered)
    {
        Registered().insert(this);
        m_registered = true;
    }
    m_lastRender = GetRealTimeMs();

    CDynamicArray<CLightInfo*> found;
    ILightingHost::Get().GetBestLights(found);
    std::vector<CLightInfo*> lights;
    for (RHXu32 i = 0; i < found.Count(); ++i)
        lights.push_back(found[i]);
    // The first vector or ambient light goes last.
    for (std::size_t i = 0; i + 1 < lights.size(); ++i)
        if (lights[i]->IsVector())
        {
            std::swap(lights[i], lights.back());
            break;
        }

    const CActorGeometry& geometry = *shape->GetShape();
    const bool forceBlob = blobThreshold > g.detail;
    const CPoint3F centre = ShadowCentre(*shape, nodeIndex, forceBlob);
    const CPoint3F& scale = object->GetScale();
    const CPoint3F worldCentre = object->GetRenderTransform().MulP({centre.x * scale.x, centre.y * scale.y,
                                                                      centre.z * scale.z});
    const RHXf32 length = geometry.GetRadius() * 10.0f;
    const bool multiple = prefs.multipleDynamicShadows;
    const bool isPlayer = (object->GetTypeMask() & TypeMasks::PlayerObject) != 0;
    const bool caster = (object->GetTypeMask() & TypeMasks::ShadowCasterObject) != 0;
    std::vector<ShadowMountedShape> mounted;
    if (isPlayer && gMountedShapesSource)
        gMountedShapesSource(object, *shape, mounted);
    RHXu32 drawn = 0;
    for (CLightInfo* light : lights)
    {
        if (!light->castsShadows)
            continue;
        if (!multiple && !light->IsVector())
            continue;
        if (caster && (light->type == CLightInfo::VectorLight || light->IsStatic()))
            continue;
        CShadow& shadow = *getShadow(light);
        shadow.forceBlob = forceBlob;
        shadow.noRecenter = noRecenter;
        shadow.noReRender = noReRender;
        CPoint3F direction;
        RHXf32 strength = 3.0f;
        if (!multiple || light->IsVector())
        {
            direction = SmoothedDirection(shadow, object, multiple, worldCentre);
            strength = multiple ? 3.0f / static_cast<RHXf32>(drawn + 1) : 3.0f;
        }
        else
        {
            const CPoint3F toObject = worldCentre - light->position;
            const RHXf32 d = std::sqrt(toObject.x * toObject.x + toObject.y * toObject.y + toObject.z * toObject.z);
            if (d == 0.0f)
                continue;
            direction = toObject * (1.0f / d);
            // The light's attenuation at the object under its lighting model.
            strength = 0.0f;
            if (qlLightingModel* model = qlLightingModel::find(light->lightingModelName))
            {
                model->setLight(light);
                strength = model->attenuation(light, worldCentre);
                model->reset();
            }
        }
        RHXf32 i = strength * std::max({light->color.r, light->color.g, light->color.b}) * 1.5f;
        if (i <= 0.1f)
            continue;
        shadow.intensity = std::min(i, 1.0f);
        ++drawn;
        const CBox3F& bounds = geometry.GetBounds();
        CPoint3F size = (bounds.max - bounds.min) * 0.5f;
        const RHXf32 enlarge = isPlayer && !forceBlob ? 1.5f : 1.0f;
        size = {size.x * scale.x * enlarge, size.y * scale.y * enlarge, size.z * scale.z * enlarge};
        shadow.radius = std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
        if (forceBlob)
            direction = {0.0f, 0.0f, -1.0f};
        if (shadow.prepare(worldCentre, direction, length, object->GetLargestScale(), distance, fade, *shape))
        {
            if (shadow.NeedsRender())
                shadow.renderShape(*shape, object->GetRenderTransform(), scale, &mounted);
            shadow.render();
            shadow.lastUsed = m_lastRender;
        }
        if (!multiple)
            break;
    }
    return drawn;
}
