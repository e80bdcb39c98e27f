// The mission lighting filter: its datablock's colour arithmetic and the filter ghosts' set.
#include "Graphics/Lighting/MissionLightingFilter.h"

#include <algorithm>

#include "Graphics/Scene/SceneGraph.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<qlMissionLightingFilterData> qlMissionLightingFilterData::sClassRecord(
    "qlMissionLightingFilterData", kClassIdGroupDataBlock, kClassGroupDefault, kEventDirectionAny);
CClass<qlMissionLightingFilter> qlMissionLightingFilter::sClassRecord("qlMissionLightingFilter", kClassIdGroupObject,
                                                                      kClassGroupDefault, kEventDirectionAny);

namespace
{
RHXf32 Clamp01(RHXf32 v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

void Scale(CColorF& c, RHXf32 r, RHXf32 g, RHXf32 b, RHXf32 a)
{
    c.r = Clamp01(c.r * r);
    c.g = Clamp01(c.g * g);
    c.b = Clamp01(c.b * b);
    c.a = Clamp01(c.a * a);
}
} // namespace

void qlMissionLightingFilterData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    using D = qlMissionLightingFilterData;
    CClassBase::AddField("CinematicFilter", TypeBool, OBJECT_FIELD_OFFSET(D, cinematicFilter));
    CClassBase::AddField("LightingIntensity", TypeF32, OBJECT_FIELD_OFFSET(D, lightingIntensity));
    CClassBase::AddField("LightingFilter", TypeColorF, OBJECT_FIELD_OFFSET(D, lightingFilter));
    CClassBase::AddField("CinematicFilterAmount", TypeF32, OBJECT_FIELD_OFFSET(D, cinematicFilterAmount));
    CClassBase::AddField("CinematicFilterReferenceIntensity", TypeF32,
                         OBJECT_FIELD_OFFSET(D, cinematicFilterReferenceIntensity));
    CClassBase::AddField("CinematicFilterReferenceColor", TypeColorF,
                         OBJECT_FIELD_OFFSET(D, cinematicFilterReferenceColor));
}

void qlMissionLightingFilterData::apply(CColorF& color, CColorF& ambient) const
{
    const RHXf32 i = lightingIntensity;
    const CColorF& f = lightingFilter;
    Scale(color, f.r * i, f.g * i, f.b * i, f.a * i);
    Scale(ambient, f.r * i, f.g * i, f.b * i, f.a * i);
    if (!cinematicFilter)
        return;
    // The shift pushes red down and blue up as the light outshines the reference (and the other
    // way when it is darker), so lit scenes turn cooler and dim ones warmer.
    const CColorF& ref = cinematicFilterReferenceColor;
    RHXf32 s = (color.r + color.g + color.b + ambient.r + ambient.g + ambient.b) -
               (ref.r + ref.g + ref.b) * cinematicFilterReferenceIntensity * i;
    if (s > 0.0f)
        s *= 0.25f;
    const RHXf32 t = cinematicFilterAmount * s * 0.1f;
    const RHXf32 lo = 1.0f - t;
    const RHXf32 hi = 1.0f + t;
    const RHXf32 mid = 1.0f - (1.0f - std::min(lo, hi)) * 0.5f;
    Scale(color, lo, mid, hi, 1.0f);
    Scale(ambient, lo, mid, hi, 1.0f);
}

qlMissionLightingFilter::qlMissionLightingFilter()
{
    m_typeMask |= TypeMasks::StaticObject | TypeMasks::StaticTSObject | TypeMasks::StaticRenderedObject;
    SetNetFlags(GetNetFlags() | Ghostable | ScopeAlways);
}

bool qlMissionLightingFilter::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    SetObjectBox(CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    if (IsGhostObject())
        if (CSetBase* set = GetRootSet(RootSet::qlMissionLightingFilterSet))
            set->AddObject(this);
    AddToContainerAndScene();
    return true;
}

void qlMissionLightingFilter::OnRemove()
{
    if (IsGhostObject())
        if (CSetBase* set = GetRootSet(RootSet::qlMissionLightingFilterSet))
            set->RemoveObject(this);
    RemoveFromContainerAndScene();
    CTimeCriticalObject::OnRemove();
}

void qlMissionLightingFilter::OnFieldModified(const char* fieldName)
{
    CTimeCriticalObject::OnFieldModified(fieldName);
    SetMaskBits(0xFFFFFFFFu);
}

RHXi32 qlMissionLightingFilter::getKeyZone() const
{
    return m_zoneRefHead ? m_zoneRefHead->zone : -1;
}

qlMissionLightingFilterData* qlMissionLightingFilter::getFilterData() const
{
    return dynamic_cast<qlMissionLightingFilterData*>(m_dataBlock);
}
