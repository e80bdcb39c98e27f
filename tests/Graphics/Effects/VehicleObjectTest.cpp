// Vehicles: motion without collision, a drive into a blocker (backing off, the contact impulse,
// one impact report), collision damage to a game object, ground damage when tipped, freezing,
// steering, the ghost warp and update checks, the control state, dust and a vehicle made by a
// script in a small mission.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Script/Console/MathConsoleTypes.h"
#include "VehicleTestSupport.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace VehicleTesting;

CClass<TestVehicle> TestVehicle::sClassRecord("TestVehicle", kClassIdGroupNone, kClassGroupDefault,
                                              kEventDirectionAny);

void TestVehicle::InitPersistFields()
{
    CVehicleObject::InitPersistFields();
    CClassBase::AddField("thrust", TypePoint3F, OBJECT_FIELD_OFFSET(TestVehicle, thrust));
}

namespace
{
using VehicleTest = VehicleFixture;

// The base vehicle with the box a shape would give it: no force, no collision mask.
class BoxOnlyVehicle : public CVehicleObject
{
  public:
    bool OnAdd() override
    {
        SetObjectBox({{-1, -1, 0}, {1, 1, 1}});
        ResetWorldBox();
        return CVehicleObject::OnAdd();
    }
};

std::vector<RHXu8> Buffer(RHXi32 size = 1024)
{
    return std::vector<RHXu8>(static_cast<std::size_t>(size), 0);
}

// The bits of an empty game object part, then what the server vehicle writes for the mask.
std::vector<RHXu8> GhostUpdate(CVehicleObject& server, RHXu32 mask)
{
    std::vector<RHXu8> bytes = Buffer();
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    for (int i = 0; i < 8; ++i)
        out.WriteFlag(false);
    RHXu32 remaining2 = 0;
    server.PackUpdate(nullptr, mask, 0, &out, remaining2);
    bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return bytes;
}

void Read(CVehicleObject& ghost, std::vector<RHXu8> bytes)
{
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    ghost.UnpackUpdate(nullptr, &in);
}
} // namespace

TEST_F(VehicleTest, theBaseKindCollidesWithNothingAndKeepsItsMomentum)
{
    VehicleData* data = Data("Cart");
    Blocker({3, 0, 0}, {1, 5, 3});
    auto* vehicle = Vehicle<BoxOnlyVehicle>(data, At({0, 0, 0}), {32, 0, 0});
    for (int i = 0; i < 10; ++i)
        vehicle->ProcessTick(nullptr);
    EXPECT_EQ(vehicle->GetConvex().WorkingListHead()->workingNext, vehicle->GetConvex().WorkingListHead());
    EXPECT_NEAR(vehicle->GetWorldPosition().x, 10.0f, 1e-3f) << "straight through the blocker";
    EXPECT_FLOAT_EQ(vehicle->GetVelocity().x, 32.0f);
    EXPECT_EQ(Global("$impacts"), std::string("0"));
}

TEST_F(VehicleTest, aVehicleWithoutACollisionBoxDoesNotMove)
{
    VehicleData* data = Data("Shapeless");
    const RHXi32 before = CVehicleObject::GetVehicleCount();
    auto* vehicle = Vehicle<CVehicleObject>(data, At({1, 2, 3}), {5, 0, 0});
    EXPECT_EQ(CVehicleObject::GetVehicleCount(), before + 1);
    EXPECT_TRUE(CVehicleObject::HasSharedPolyList());
    vehicle->ProcessTick(nullptr);
    EXPECT_EQ(vehicle->GetWorldPosition().x, 1.0f);
    vehicle->DeleteObject();
    EXPECT_EQ(CVehicleObject::GetVehicleCount(), before);
    EXPECT_EQ(CVehicleObject::HasSharedPolyList(), before > 0) << "the last vehicle takes the shared list";
}

TEST_F(VehicleTest, drivingIntoABlockerBacksOffBeforePenetratingBouncesAndReportsOneImpact)
{
    VehicleData* data = Data("Cart");
    // The wall's face stands at x = 4.5; the vehicle's front starts at x = 1.
    Blocker({5, 0, -1}, {0.5f, 5, 3});
    auto* vehicle = Vehicle(data, At({0, 0, 0}), {10, 0, 0});
    ASSERT_NE(vehicle, nullptr);
    RHXf32 furthest = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        vehicle->ProcessTick(nullptr);
        furthest = std::max(furthest, vehicle->GetWorldPosition().x + 1.0f);
    }
    EXPECT_LE(furthest, 4.5f + 0.01f) << "sub-steps back off before the box enters the wall";
    EXPECT_GT(furthest, 4.5f - 0.1f) << "it reached the wall";
    EXPECT_LT(vehicle->GetVelocity().x, -2.0f) << "the contact impulse turned it back";
    EXPECT_GT(vehicle->GetVelocity().x, -4.0f) << "with the body's restitution 0.3";
    EXPECT_EQ(Global("$impacts"), std::string("1"));
    // The impact's direction is the velocity before it, its size the change of velocity.
    const CPoint3F v = [] {
        CPoint3F p;
        std::sscanf(Con::getVariable("$impactVelocity"), "%f %f %f", &p.x, &p.y, &p.z);
        return p;
    }();
    EXPECT_NEAR(v.x, 13.0f, 0.5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_EQ(Global("$damage"), std::string("")) << "a blocker is no game object";
}

TEST_F(VehicleTest, hittingAGameObjectAboveTheThresholdCallsItsDamage)
{
    VehicleData* data = Data("Cart", [](VehicleData& d) {
        d.collDamageThresholdVel = 5.0f;
        d.collDamageMultiplier = 0.5f;
    });
    VehicleData* targetData = Data("Target");
    auto* target = Vehicle<CVehicleObject>(targetData, At({5, 0, 0}));
    target->SetObjectBox({{-0.5f, -2, 0}, {0.5f, 2, 1}});
    target->ResetWorldBox();
    auto* vehicle = Vehicle(data, At({0, 0, 0}), {10, 0, 0});
    vehicle->mask = TypeMasks::VehicleObject;
    for (int i = 0; i < 30 && Global("$damage").empty(); ++i)
        vehicle->ProcessTick(nullptr);
    CPoint3F v;
    std::sscanf(Con::getVariable("$impactVelocity"), "%f %f %f", &v.x, &v.y, &v.z);
    char name[32] = {};
    RHXi32 object = 0, source = 0, type = 0;
    RHXf32 amount = 0.0f;
    ASSERT_EQ(std::sscanf(Con::getVariable("$damage"), "%31s %d %d %f %d;", name, &object, &source, &amount, &type), 5)
        << Con::getVariable("$damage");
    EXPECT_STREQ(name, "Target");
    EXPECT_EQ(object, target->GetId());
    EXPECT_EQ(source, vehicle->GetId());
    EXPECT_EQ(type, 3) << "$DamageType::Impact";
    // (speed - threshold) x multiplier, the speed being the impact's.
    EXPECT_NEAR(amount, (v.x - 5.0f) * 0.5f, 1e-3f);
    EXPECT_GT(amount, 0.0f);
    EXPECT_TRUE(target->IsControlDirty()) << "a vehicle met is told to send its state";
    EXPECT_EQ(vehicle->GetCollisionQueueSize(), 0u);
}

TEST_F(VehicleTest, aVehicleLeftTippedTakesGroundDamage)
{
    struct Case
    {
        const char* name;
        RHXf32 angle;       // about x
        RHXf32 stuckAngle;  // the field, taken as radians for the cosine
        RHXi32 stuckTicks;
        bool damaged;
        RHXi32 firstTickAtLeast;
    };
    const Case cases[] = {
        {"UpsideDown", 3.14159265f, 180.0f, 5, true, 1},
        {"OnItsSide", 1.5707963f, 0.0f, 3, true, 3},
        // cos(90 radians) is about -0.448: a vehicle on its side (up 0) is not tipped that far.
        {"SideButTolerated", 1.5707963f, 90.0f, 1, false, 0},
        {"Upright", 0.0f, 180.0f, 1, false, 0},
    };
    Blocker({0, 0, -1}, {20, 20, 1});
    for (const Case& c : cases)
    {
        Con::evaluate("$damage = \"\";");
        VehicleData* data = Data(c.name, [](VehicleData&) {});
        data->stuckTimerAngle = c.stuckAngle;
        data->stuckTimerTicks = c.stuckTicks;
        char error[64];
        data->PreLoad(true, error, sizeof error);
        // Pressed hard against the floor, so that every tick collides.
        const CMatrixF at = Rotated(c.angle, {0, 0, c.angle > 3.0f ? 1.02f : (c.angle > 1.0f ? 1.02f : 0.02f)});
        auto* vehicle = Vehicle(data, at);
        vehicle->thrust = {0, 0, -600};
        RHXi32 first = 0;
        for (int i = 1; i <= 12 && first == 0; ++i)
        {
            vehicle->ProcessTick(nullptr);
            if (!Global("$damage").empty())
                first = i;
        }
        EXPECT_EQ(first != 0, c.damaged) << c.name << " stuck " << vehicle->GetStuckCount() << " z "
                                         << vehicle->GetWorldPosition().z;
        if (c.damaged)
        {
            EXPECT_GE(first, c.firstTickAtLeast) << c.name;
            const std::string text = Global("$damage");
            char prefix[64];
            std::snprintf(prefix, sizeof prefix, "%s %d 0 1000 7;", c.name, vehicle->GetId());
            EXPECT_EQ(text, std::string(prefix)) << c.name;
        }
        vehicle->DeleteObject();
    }
}

TEST_F(VehicleTest, setFrozenStateStopsIntegrationUntilUnfrozen)
{
    VehicleData* data = Data("Cart");
    auto* vehicle = Vehicle(data, At({0, 0, 0}), {16, 0, 0});
    vehicle->mask = 0;
    Con::evaluateFormatted("%d.setFrozenState(1);", vehicle->GetId());
    EXPECT_TRUE(vehicle->IsFrozen());
    EXPECT_TRUE(vehicle->IsControlDirty());
    for (int i = 0; i < 4; ++i)
        vehicle->ProcessTick(nullptr);
    EXPECT_EQ(vehicle->GetWorldPosition().x, 0.0f);
    vehicle->InterpolateTick(0.5f);
    EXPECT_EQ(vehicle->GetRenderTransform().GetColumn(3).x, 0.0f);
    Con::evaluateFormatted("%d.setFrozenState(\"TRUE\");", vehicle->GetId());
    EXPECT_TRUE(vehicle->IsFrozen());
    Con::evaluateFormatted("%d.setFrozenState(false);", vehicle->GetId());
    EXPECT_FALSE(vehicle->IsFrozen());
    vehicle->ProcessTick(nullptr);
    EXPECT_NEAR(vehicle->GetWorldPosition().x, 0.5f, 1e-4f);
    // Between ticks the picture runs back from the new position towards the old one.
    vehicle->InterpolateTick(0.5f);
    EXPECT_NEAR(vehicle->GetRenderTransform().GetColumn(3).x, 0.25f, 1e-4f);
}

TEST_F(VehicleTest, steeringAddsTheMovesAnglesWithinTheLimitAndTheNullMoveCentresIt)
{
    VehicleData* data = Data("Cart", [](VehicleData& d) { d.maxSteeringAngle = 0.5f; });
    VehicleData* rigid = Data("Rigid", [](VehicleData& d) { d.maxSteeringAngle = 0.0f; });
    auto* vehicle = Vehicle(data, At({0, 0, 0}));
    auto* fixed = Vehicle(rigid, At({10, 0, 0}));
    CMove move;
    move.yawF = 0.3f;
    move.pitchF = -0.2f;
    move.trigger[3] = 1;
    vehicle->SetMove(&move);
    fixed->SetMove(&move);
    EXPECT_FLOAT_EQ(vehicle->GetSteeringYaw(), 0.3f);
    vehicle->SetMove(&move);
    vehicle->SetMove(&move);
    EXPECT_FLOAT_EQ(vehicle->GetSteeringYaw(), 0.5f);
    EXPECT_FLOAT_EQ(vehicle->GetSteeringPitch(), -0.5f);
    EXPECT_EQ(fixed->GetSteeringYaw(), 0.0f) << "a limit of 0 steers nothing";
    vehicle->SetMove(nullptr);
    EXPECT_EQ(vehicle->GetSteeringYaw(), 0.0f);
    EXPECT_FALSE(vehicle->IsJetting());
}

TEST_F(VehicleTest, aGhostSpreadsACorrectionOverTheWarpTicks)
{
    VehicleData* data = Data("Cart");
    auto* ghost = Vehicle(data, At({0, 0, 0}), {0, 0, 0}, true);
    auto* server = Vehicle(data, At({0.9f, 0, 0}));
    server->mask = 0;
    ghost->mask = 0;
    Read(*ghost, GhostUpdate(*server, CVehicleObject::kPositionMask));
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    // Neither moves: the speed sum is 0, so the correction takes the most ticks.
    ASSERT_EQ(ghost->GetWarpTicks(), 3);
    EXPECT_NEAR(ghost->GetWarpOffset().x, 0.3f, 1e-5f);
    for (int i = 1; i <= 3; ++i)
    {
        ghost->ProcessTick(nullptr);
        EXPECT_NEAR(ghost->GetWorldPosition().x, 0.3f * static_cast<RHXf32>(i), 1e-4f) << i;
    }
    EXPECT_EQ(ghost->GetWarpCount(), 3);
    // Ticks after the warp run the body from the received state with the stored move.
    ghost->ProcessTick(nullptr);
    EXPECT_NEAR(ghost->GetWorldPosition().x, 0.9f, 1e-4f);

    // An update whose momentum is not finite is bad and changes nothing.
    server->GetBody().linMomentum = {std::nanf(""), 0, 0};
    Read(*ghost, GhostUpdate(*server, CVehicleObject::kPositionMask));
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid vehicle update.");
    EXPECT_EQ(ghost->GetBody().linMomentum.x, 0.0f);
    EXPECT_NEAR(ghost->GetBody().linPosition.x, 0.9f, 1e-4f);
    CNetConn::GetLastErrorBuffer()[0] = '\0';

    // A cut update (the stream ends inside the state) is bad as well.
    server->GetBody().linMomentum = {0, 0, 0};
    std::vector<RHXu8> bytes = GhostUpdate(*server, CVehicleObject::kPositionMask);
    bytes.resize(bytes.size() - 8);
    Read(*ghost, bytes);
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid vehicle update.");
}

TEST_F(VehicleTest, theControlStateRoundTripsAndANonFiniteOneIsRefused)
{
    VehicleData* data = Data("Cart");
    auto* from = Vehicle(data, At({1, 2, 3}), {4, 5, 6});
    auto* to = Vehicle(data, At({0, 0, 0}));
    from->GetBody().angMomentum = {0.5f, 0, 0};
    Con::evaluateFormatted("%d.disableMove = 1;", from->GetId());
    std::vector<RHXu8> bytes = Buffer();
    {
        CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
        from->WriteControlState(static_cast<CGameConn*>(nullptr), &out);
        EXPECT_EQ(out.GetBitPosition(), 15 * 32 + 2);
    }
    {
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
        to->ReadControlState(static_cast<CGameConn*>(nullptr), &in);
    }
    EXPECT_EQ(to->GetBody().linPosition.z, 3.0f);
    EXPECT_EQ(to->GetBody().linVelocity.y, 5.0f) << "velocities follow the momenta";
    EXPECT_EQ(to->GetBody().angVelocity.x, 0.5f);
    EXPECT_TRUE(to->IsMoveDisabled());
    EXPECT_FALSE(to->IsFrozen());

    from->GetBody().linPosition.x = INFINITY;
    {
        CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
        from->WriteControlState(static_cast<CGameConn*>(nullptr), &out);
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
        to->ReadControlState(static_cast<CGameConn*>(nullptr), &in);
    }
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid vehicle control state.");
    EXPECT_EQ(to->GetBody().linPosition.x, 1.0f);
}

namespace
{
// Terrain whose every hit names the material property of index 2.
class MaterialFloor : public TestFloor
{
  public:
    explicit MaterialFloor(RHXu32 material) : TestFloor(50.0f, 0.0f), m_material(material) {}
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        if (!TestFloor::CastRay(start, end, info))
            return false;
        info->material = m_material;
        return true;
    }

  private:
    RHXu32 m_material;
};
} // namespace

TEST_F(VehicleTest, dustTakesTheColoursOfTheTerrainMaterialUnderTheVehicle)
{
    Con::evaluate("new CMaterialPropertyMap(CMaterialPropertyMap);"
                  "addMaterialMapping(\"Rock\", \"color: 0.1 0.1 0.1 1\");"
                  "addMaterialMapping(\"Grass\", \"color: 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9\");"
                  "addMaterialMapping(\"Sand\", \"color: 0.9 0.8 0.1 1 0.7 0.6 0.2 0.5\");");
    ParticleEmitterData* dust = EmitterData("Dust");
    ASSERT_NE(dust, nullptr);
    VehicleData* data = Data("Cart", [](VehicleData& d) {
        d.triggerDustHeight = 3.0f;
        d.dustHeight = 0.5f;
    });
    data->dustEmitter = dust;
    MaterialFloor floor(2);
    gClientObjectDB.AddObject(&floor);
    auto* high = Vehicle(data, At({0, 0, 4}), {0, 0, 0}, true);
    auto* low = Vehicle(data, At({5, 0, 2}), {0, 0, 0}, true);
    ASSERT_NE(low->GetDustEmitter(), nullptr);
    high->AdvanceTime(0.1f);
    EXPECT_EQ(high->GetDustEmitter()->GetParticleCount(), 0u) << "the ground lies too far below";
    low->AdvanceTime(0.1f);
    EXPECT_GT(low->GetDustEmitter()->GetParticleCount(), 0u);
    const CColorF* colours = low->GetDustEmitter()->GetColors();
    const MaterialMapEntry* sand = CMaterialPropertyMap::find()->getEntry(2);
    ASSERT_STREQ(sand->materialName, "Sand");
    EXPECT_FLOAT_EQ(colours[0].r, 0.9f);
    EXPECT_FLOAT_EQ(colours[0].b, 0.1f);
    EXPECT_FLOAT_EQ(colours[1].r, sand->secondColor[0]);
    EXPECT_FLOAT_EQ(colours[1].a, sand->secondColor[3]);
    EXPECT_FLOAT_EQ(colours[2].a, 0.0f);
    EXPECT_FLOAT_EQ(colours[3].r, 1.0f);

    // A hit without a material property makes no dust.
    MaterialFloor bare(0xffffffffu);
    gClientObjectDB.RemoveObject(&floor);
    gClientObjectDB.AddObject(&bare);
    auto* other = Vehicle(data, At({-5, 0, 2}), {0, 0, 0}, true);
    other->AdvanceTime(0.1f);
    EXPECT_EQ(other->GetDustEmitter()->GetParticleCount(), 0u);
    gClientObjectDB.RemoveObject(&bare);
}

TEST_F(VehicleTest, aScriptMadeVehicleDrivesIntoABlockerOfItsMissionAndReportsItsImpact)
{
    Con::evaluate("datablock VehicleData(ScriptCart) { minImpactSpeed = 4; stuckTimerTicks = 0; };"
                  "new CGroupBase(MissionGroup) {"
                  "  new VehicleBlocker(Floor) { position = \"0 0 -1\"; dimensions = \"40 40 1\"; };"
                  "  new VehicleBlocker(Wall) { position = \"8 0 0\"; dimensions = \"0.5 6 3\"; };"
                  "  new TestVehicle(Cart) { dataBlock = ScriptCart; position = \"0 0 0.02\"; thrust = \"60 0 -10\"; };"
                  "};");
    auto* cart = dynamic_cast<TestVehicle*>(LookupObject("Cart"));
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetVehicleData()->stuckTimerTicks, 1) << "the script datablock was preloaded";
    ASSERT_NE(LookupObject("Wall"), nullptr);
    for (int i = 0; i < 64; ++i)
        cart->ProcessTick(nullptr);
    EXPECT_GT(cart->GetWorldPosition().x, 5.0f) << "it drove";
    EXPECT_LE(cart->GetWorldPosition().x + 1.0f, 7.5f + 0.01f) << "and stopped at the wall";
    EXPECT_GE(cart->GetWorldPosition().z, -0.01f) << "on the floor";
    EXPECT_GE(std::atoi(Con::getVariable("$impacts")), 1);
    Con::evaluate("MissionGroup.delete();");
}
