// Test doubles of the lighting tests: a world box with a chosen ground sample and zones, a wall
// that blocks rays, and a script object that registers lights from "LightSet".
#pragma once

#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

// A box object; its ground sample and zones are what the test sets.
class LitBox : public CRenderableObject
{
  public:
    explicit LitBox(const CBox3F& box, RHXu32 mask = 1)
    {
        m_typeMask = mask;
        SetObjectBox(box);
        ResetWorldBox();
        ResetRenderWorldBox();
    }
    ~LitBox() override { m_zoneRefHead = nullptr; }
    bool SampleGroundLighting(CColorF* colour) override
    {
        *colour = ground;
        return hasGround;
    }
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        RHXf32 t;
        CPoint3F normal;
        if (!GetObjectBox().CollideLine(start, end, &t, &normal))
            return false;
        info->t = t;
        info->object = this;
        info->normal = normal;
        ++raysHit;
        return true;
    }
    // Puts the object in up to two zones (first is its key zone).
    void SetZones(std::vector<RHXi32> zones)
    {
        m_zoneRefHead = nullptr;
        refs.assign(zones.size(), CZoneRef{});
        for (std::size_t i = 0; i < zones.size(); ++i)
        {
            refs[i].object = this;
            refs[i].zone = zones[i];
            refs[i].nextOfObject = i + 1 < zones.size() ? &refs[i + 1] : nullptr;
        }
        m_zoneRefHead = refs.empty() ? nullptr : &refs[0];
    }
    CColorF ground{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasGround = true;
    int raysHit = 0;
    std::vector<CZoneRef> refs;
};

// A script object in "LightSet" that registers its light (or sets the sun) when asked.
class TestLightSource : public CObjectBase
{
  public:
    void RegisterLights(CLightManager* manager, bool staticPass) override
    {
        calls.push_back(staticPass);
        if (isSun)
            manager->setSunLight(&light);
        else
            manager->addLight(&light);
    }
    CLightInfo light;
    bool isSun = false;
    std::vector<bool> calls;
};

// The script engine and root sets the light manager binds and walks.
class LightingEnvironment
{
  public:
    LightingEnvironment()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        gLightManagerPreferences = CLightManagerPreferences{};
    }
    ~LightingEnvironment()
    {
        gLightManagerPreferences = CLightManagerPreferences{};
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
};

inline CLightInfo MakePointLight(const CPoint3F& at, RHXf32 brightness, RHXf32 radius = 10.0f)
{
    CLightInfo light;
    light.type = CLightInfo::PointLight;
    light.position = at;
    light.radius = radius;
    light.color = {brightness, brightness, brightness, 1.0f};
    return light;
}
