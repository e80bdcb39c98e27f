// What the vehicle tests share: a vehicle kind that collides with blockers (and, when asked, other
// vehicles) and is pushed by a force of its own, blockers placed in a line, and the script hooks
// that record impacts and damage calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExplosionTestSupport.h"
#include "Graphics/Effects/VehicleBlocker.h"
#include "Graphics/Effects/VehicleData.h"
#include "Graphics/Effects/VehicleObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

namespace VehicleTesting
{
using namespace EffectTesting;

// A vehicle with a box of its own (no shape needed), a constant force ("thrust" in scripts) and
// a collision mask that includes blockers.
class TestVehicle : public CVehicleObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<TestVehicle> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CVehicleObject::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override
    {
        SetObjectBox(box);
        ResetWorldBox();
        return CVehicleObject::OnAdd();
    }
    void UpdateForces(RHXf32) override { m_body.force = thrust; }
    RHXu32 GetCollisionMask() const override { return mask; }

    CBox3F box{{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    CPoint3F thrust{0.0f, 0.0f, 0.0f};
    RHXu32 mask = TypeMasks::VehicleBlockerObject;
};

inline CMatrixF Rotated(RHXf32 angleAboutX, const CPoint3F& at)
{
    CMatrixF m;
    m.Identity();
    const RHXf32 c = std::cos(angleAboutX), s = std::sin(angleAboutX);
    m(1, 1) = c, m(1, 2) = -s, m(2, 1) = s, m(2, 2) = c;
    m.SetColumn(3, at);
    return m;
}

class VehicleFixture : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        Con::evaluate("$DamageType::Ground = 7; $DamageType::Impact = 3;"
                      "$impacts = 0; $damage = \"\";"
                      "function VehicleData::onImpact(%data, %obj, %vel) { $impacts++; $impactVelocity = %vel; }"
                      "function VehicleData::damageObject(%data, %obj, %src, %pos, %amount, %type)"
                      "{ $damage = $damage @ %data.getName() SPC %obj SPC %src SPC %amount SPC %type @ \";\"; }");
    }
    void TearDown() override
    {
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(*it))
                object->DeleteObject();
        m_objects.clear();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        EffectFixture::TearDown();
    }
    // A datablock with the stuck settings preloaded as a script datablock would be.
    VehicleData* Data(const char* name, void (*setup)(VehicleData&) = nullptr)
    {
        auto* data = new VehicleData;
        data->minImpactSpeed = 5.0f;
        if (setup)
            setup(*data);
        Register(data, name);
        char error[256] = {};
        EXPECT_TRUE(data->PreLoad(true, error, sizeof error));
        return data;
    }
    template <typename T> T* Add(T* object)
    {
        if (!object->Register())
        {
            ADD_FAILURE() << "not registered";
            delete object;
            return nullptr;
        }
        m_objects.push_back(object->GetId());
        return object;
    }
    VehicleBlocker* Blocker(const CPoint3F& at, const CPoint3F& dimensions, bool ghost = false)
    {
        auto* blocker = new VehicleBlocker;
        if (ghost)
            blocker->SetNetFlags(blocker->GetNetFlags() | CNetObject::IsGhost);
        blocker->SetDimensions(dimensions);
        blocker->ApplyTransform(At(at));
        return Add(blocker);
    }
    template <typename T = TestVehicle>
    T* Vehicle(VehicleData* data, const CMatrixF& transform, const CPoint3F& momentum = {0.0f, 0.0f, 0.0f},
               bool ghost = false)
    {
        auto* vehicle = new T;
        if (ghost)
            vehicle->SetNetFlags(vehicle->GetNetFlags() | CNetObject::IsGhost);
        EXPECT_TRUE(vehicle->OnNewDataBlock(data));
        vehicle->ApplyTransform(transform);
        if (!Add(vehicle))
            return nullptr;
        vehicle->GetBody().linMomentum = momentum;
        vehicle->GetBody().UpdateVelocity();
        return vehicle;
    }
    static std::string Global(const char* name) { return Con::getVariable(name); }

    std::vector<RHXi32> m_objects;
};
} // namespace VehicleTesting
