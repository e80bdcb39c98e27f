// The sun: its default light, normalising, the ghost update with its clamped angles, and the
// registration through the light manager's seam.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "Math/Geometry.h"
#include "SkyFixtures.h"

namespace
{
// Records what the sun hands the light manager; the filter halves the colour.
class RecordingRegistrar : public ISunLightRegistrar
{
  public:
    void ApplyFilter(CLightManager*, CColorF& colour, CColorF& ambient, RHXi32 key) override
    {
        filterKey = key;
        colour.r *= 0.5f;
        ambient.r *= 0.5f;
    }
    void AddLight(CLightManager*, CLightInfo* light) override { added = light; }
    void SetSunLight(CLightManager*, CLightInfo* light) override { sun = light; }
    RHXi32 filterKey = -1;
    CLightInfo* added = nullptr;
    CLightInfo* sun = nullptr;
};

std::vector<RHXf32> Floats(const std::vector<RHXu8>& bytes)
{
    std::vector<RHXu8> copy = bytes;
    CPacketStream in(copy.data(), RHXi32(copy.size()), 0);
    std::vector<RHXf32> out;
    if (!in.ReadFlag())
        return out;
    for (int i = 0; i < 11; ++i)
        out.push_back(std::bit_cast<RHXf32>(in.ReadInt(32)));
    return out;
}
} // namespace

TEST_F(SkyTest, theSunPacksItsClampedAnglesAsADirectionAndItsColours)
{
    struct Case
    {
        RHXf32 azimuth, elevation, sentAzimuth, sentElevation;
    } cases[] = {{400.0f, 35.0f, 359.0f, 35.0f}, {-20.0f, -400.0f, 0.0f, -360.0f}, {90.0f, 45.0f, 90.0f, 45.0f}};
    for (const Case& c : cases)
    {
        CSunObject sun;
        sun.SetAngles(c.azimuth, c.elevation);
        const std::vector<RHXf32> f = Floats(Packed(sun, CSunObject::kInitialMask));
        ASSERT_EQ(f.size(), 11u);
        CPoint3F unit;
        const RHXf32 k = RHXf32(M_PI) * 0.0055555557f;
        YawPitchToVector(&unit, c.sentAzimuth * k, c.sentElevation * k);
        EXPECT_FLOAT_EQ(f[0], -unit.x) << c.azimuth;
        EXPECT_FLOAT_EQ(f[1], -unit.y) << c.azimuth;
        EXPECT_FLOAT_EQ(f[2], -unit.z) << c.azimuth;
        EXPECT_FLOAT_EQ(f[3], 0.7f);
        EXPECT_FLOAT_EQ(f[6], 1.0f);
        EXPECT_FLOAT_EQ(f[7], 0.3f);
    }
    // Nothing but the clear flag without the initial bit.
    CSunObject quiet;
    EXPECT_TRUE(Floats(Packed(quiet, 0)).empty());
}

TEST_F(SkyTest, aGhostSunTakesTheUpdateJoinsTheLightSetAndBecomesBothCycleSuns)
{
    CSunObject server;
    server.sunLight.color = {0.2f, 0.4f, 0.6f, 1.0f};
    const std::vector<RHXu8> update = Packed(server, CSunObject::kInitialMask);
    auto* ghost = new CSunObject;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    Read(*ghost, update);
    ASSERT_NE(Own(ghost), nullptr);
    EXPECT_FLOAT_EQ(ghost->sunLight.color.g, 0.4f);
    EXPECT_FLOAT_EQ(ghost->sunLight.direction.x, server.sunLight.direction.x);
    EXPECT_EQ(DayNightCycle().sunObject, ghost);
    EXPECT_EQ(DayNightCycle().sunObjectAlt, ghost);
    EXPECT_EQ(DayNightCycle().keyframes.Count(), CDayNightCycle::kKeyframeCount);
    EXPECT_FLOAT_EQ(DayNightCycle().ownLight.color.b, 0.6f);
    CSetBase* lights = GetRootSet(RootSet::LightSet);
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->Count(), 1u);
    // A short update changes nothing.
    std::vector<RHXu8> shortUpdate(update.begin(), update.begin() + 20);
    ghost->sunLight.color.g = 0.9f;
    Read(*ghost, shortUpdate);
    EXPECT_FLOAT_EQ(ghost->sunLight.color.g, 0.9f);
    ghost->DeleteObject();
    m_owned.clear();
    EXPECT_EQ(DayNightCycle().sunObject, nullptr);
    EXPECT_EQ(DayNightCycle().sunObjectAlt, nullptr);
}

TEST_F(SkyTest, aServerSunNormalisesItsLightAndIsTheCyclesSunOnly)
{
    auto* sun = new CSunObject;
    sun->sunLight.direction = {0.0f, 0.0f, 0.0f};
    sun->sunLight.color = {1.5f, -0.2f, 0.5f, 1.0f};
    ASSERT_NE(Own(sun), nullptr);
    EXPECT_EQ(sun->sunLight.direction.z, 1.0f);
    EXPECT_FLOAT_EQ(sun->sunLight.color.r, 1.0f);
    EXPECT_FLOAT_EQ(sun->sunLight.color.g, 0.0f);
    EXPECT_FLOAT_EQ(sun->sunLight.color.b, 0.5f);
    EXPECT_EQ(DayNightCycle().sunObject, sun);
    EXPECT_EQ(DayNightCycle().sunObjectAlt, nullptr);
    sun->ClearMaskBits(0xFFFFFFFF);
    sun->OnFieldModified("color");
    EXPECT_EQ(sun->GetDirtyMask(), CSunObject::kInitialMask);
}

TEST_F(SkyTest, theSunRegistersAFilteredCopyAppendedInTheStaticPassAndAsTheSunOtherwise)
{
    RecordingRegistrar registrar;
    ISunLightRegistrar::Set(&registrar);
    CSunObject sun;
    sun.RegisterLights(nullptr, true);
    EXPECT_EQ(registrar.filterKey, 0);
    EXPECT_EQ(registrar.added, &sun.registeredLight);
    EXPECT_EQ(registrar.sun, nullptr);
    EXPECT_EQ(sun.registeredLight.cacheable, 1);
    EXPECT_FLOAT_EQ(sun.registeredLight.color.r, 0.35f);
    EXPECT_FLOAT_EQ(sun.sunLight.color.r, 0.7f);
    registrar.added = nullptr;
    sun.RegisterLights(nullptr, false);
    EXPECT_EQ(registrar.sun, &sun.registeredLight);
    EXPECT_EQ(registrar.added, nullptr);
    EXPECT_EQ(sun.registeredLight.cacheable, 0);
    EXPECT_EQ(sun.registeredLight.type, CLightInfo::VectorLight);
    ISunLightRegistrar::Set(nullptr);
}
