// qlMissionLightingFilter: a placed object that tints and scales the lights of its zone, and its
// datablock with the intensity, the colour filter and the cinematic colour shift.
#pragma once

#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Color.h"

class qlMissionLightingFilterData : public CTimeCriticalObjectData
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<qlMissionLightingFilterData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    // "CinematicFilter", "LightingIntensity", "LightingFilter", "CinematicFilterAmount",
    // "CinematicFilterReferenceIntensity", "CinematicFilterReferenceColor".
    static void InitPersistFields();

    // Multiplies both colours by the filter and, when set, shifts them by the cinematic filter;
    // every channel ends in 0..1.
    void apply(CColorF& color, CColorF& ambient) const;

    bool cinematicFilter = false;
    RHXf32 lightingIntensity = 1.0f;
    CColorF lightingFilter{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 cinematicFilterAmount = 1.0f;
    RHXf32 cinematicFilterReferenceIntensity = 1.0f;
    CColorF cinematicFilterReferenceColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// Main thread only. A ghost is a member of "qlMissionLightingFilterSet" between OnAdd and
// OnRemove; objects that are not ghosts filter nothing.
class qlMissionLightingFilter : public CTimeCriticalObject
{
  public:
    qlMissionLightingFilter();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<qlMissionLightingFilter> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }

    bool OnAdd() override;
    void OnRemove() override;
    void OnFieldModified(const char* fieldName) override;

    // The first zone the filter is in (0 outdoors), or -1 when it is in none.
    RHXi32 getKeyZone() const;
    qlMissionLightingFilterData* getFilterData() const;
};
