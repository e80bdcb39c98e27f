// Light objects: the data file read from hand-made records (and the writer of the sample file
// agreeing with them), another version and a cut file; the light each kind registers, its spot
// plane and zones; the attachment; the mission filters of two zones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "../Scene/SceneGraphTestObjects.h"
#include "Common/MemoryStream.h"
#include "Graphics/Lighting/LightObject.h"
#include "Graphics/Lighting/MissionLightingFilter.h"
#include "Graphics/Lighting/VolumeLight.h"
#include "LightingTestObjects.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TableWriter.h"

namespace
{
// A record as the file holds it, written field by field at the offsets of the format.
class Record
{
  public:
    Record()
    {
        for (int k = 0; k < 7; ++k)
            Name(325 + 32 * k, "AZA");
    }
    Record& Name(std::size_t at, const char* text)
    {
        std::memset(&bytes[at], 0, 32);
        std::memcpy(&bytes[at], text, std::min<std::size_t>(std::strlen(text), 32));
        return *this;
    }
    Record& F32(std::size_t at, float v)
    {
        std::memcpy(&bytes[at], &v, 4); // the test machines are little-endian like the file
        return *this;
    }
    Record& U8(std::size_t at, RHXu8 v)
    {
        bytes[at] = v;
        return *this;
    }
    std::vector<RHXu8> bytes = std::vector<RHXu8>(qlLightObjectData::kRecordSize, 0);
};

std::vector<RHXu8> File(RHXu32 version, const std::vector<Record>& records, std::size_t cut = 0)
{
    std::vector<RHXu8> out;
    const RHXu32 count = static_cast<RHXu32>(records.size());
    for (RHXu32 word : {version, count})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<RHXu8>(word >> (8 * i)));
    for (const Record& r : records)
        out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    out.resize(out.size() - cut);
    return out;
}

// A dim red static spot "Lamp" and a bright dynamic point light whose name fills its 32 bytes.
std::vector<Record> TwoRecords()
{
    Record lamp;
    lamp.Name(0, "Lamp").Name(32, "Data/flare").U8(160, 1).F32(164, 12.0f).F32(168, 1.0f);
    lamp.F32(172, 0.5f).F32(176, 0.0f).F32(180, 0.0f).F32(184, 1.0f).U8(188, 1).F32(236, 1.0f);
    lamp.Name(325 + 32 * 3, "MZ").F32(552 + 4, 2.0f).U8(577 + 1, 1);
    lamp.U8(582, 1).U8(583, 1).F32(584, 40.0f).U8(589, 1).U8(590, 1).U8(634, 1);
    lamp.Name(602, "QL - Inverse Square (Lumivar)");
    Record torch;
    torch.Name(0, "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT").U8(160, 1).F32(164, 6.0f).F32(168, 1.0f);
    torch.F32(172, 1.0f).F32(176, 1.0f).F32(180, 1.0f).F32(184, 1.0f).U8(588, 0);
    return {lamp, torch};
}

bool Read(const std::vector<RHXu8>& bytes)
{
    std::vector<RHXu8> copy = bytes;
    CMemoryStream stream(static_cast<RHXu32>(copy.size()), copy.data(), true, false);
    return LightObjectDataTable::Instance().read(stream);
}

class LightObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override { LightObjectDataTable::Instance().clear(); }
    void TearDown() override { LightObjectDataTable::Instance().clear(); }
    // A ghost light object at the point bound to the named datablock.
    qlLightObject* Ghost(const char* name, const CPoint3F& at)
    {
        auto* light = new qlLightObject;
        light->SetNetFlags(light->GetNetFlags() | CNetObject::IsGhost);
        CMatrixF m;
        m.Identity();
        m.SetColumn(3, at);
        light->ApplyTransform(m);
        EXPECT_TRUE(light->Register());
        CTimeCriticalObjectData named;
        named.AssignName(name);
        EXPECT_TRUE(light->BindDataBlock(&named));
        return light;
    }

    LightingEnvironment env;
    CLightManager manager;
};

TEST_F(LightObjectTest, theRecordsReadIntoDatablocksAtTheirOffsets)
{
    ASSERT_TRUE(Read(File(1, TwoRecords())));
    ASSERT_EQ(LightObjectDataTable::Instance().count(), 2u);
    const qlLightObjectData* lamp = LightObjectDataTable::Instance().find("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_STREQ(lamp->flareTextureName, "Data/flare");
    EXPECT_TRUE(lamp->lightOn);
    EXPECT_FLOAT_EQ(lamp->radius, 12.0f);
    EXPECT_FLOAT_EQ(lamp->colour.r, 0.5f);
    EXPECT_TRUE(lamp->flareOn);
    EXPECT_EQ(lamp->blendMode, 0x3f800000); // the bits of 1.0f as an integer
    EXPECT_STREQ(lamp->keys[CDynamicLightData::BrightnessKeys], "MZ");
    EXPECT_STREQ(lamp->keys[CDynamicLightData::RotationKeys], "AZA");
    EXPECT_FLOAT_EQ(lamp->keyTime[CDynamicLightData::BrightnessChannel], 2.0f);
    EXPECT_TRUE(lamp->animate[CDynamicLightData::BrightnessChannel]);
    EXPECT_FALSE(lamp->animate[CDynamicLightData::ColourChannel]);
    EXPECT_EQ(lamp->isStatic, 1);
    EXPECT_EQ(lamp->isSpot, 1);
    EXPECT_FLOAT_EQ(lamp->spotAngle, 40.0f);
    EXPECT_STREQ(lamp->lightingModelName, "QL - Inverse Square (Lumivar)");
    // A name that fills its field is taken to 31 characters.
    const qlLightObjectData* torch = LightObjectDataTable::Instance().find("TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT");
    ASSERT_NE(torch, nullptr);
    EXPECT_EQ(torch->useAdvancedModel, 0);
    EXPECT_STREQ(torch->keys[CDynamicLightData::RedKeys], "AZA");
}

TEST_F(LightObjectTest, anotherVersionLoadsNothingAndACutFileKeepsItsWholeRecords)
{
    EXPECT_FALSE(Read(File(2, TwoRecords())));
    EXPECT_EQ(LightObjectDataTable::Instance().count(), 0u);
    EXPECT_FALSE(Read(File(1, TwoRecords(), 100)));
    EXPECT_EQ(LightObjectDataTable::Instance().count(), 1u);
    EXPECT_NE(LightObjectDataTable::Instance().find("Lamp"), nullptr);
    // A second record of a known name leaves the first in place.
    std::vector<Record> again = TwoRecords();
    again[1].Name(0, "Lamp").F32(164, 99.0f);
    LightObjectDataTable::Instance().clear();
    ASSERT_TRUE(Read(File(1, again)));
    EXPECT_EQ(LightObjectDataTable::Instance().count(), 1u);
    EXPECT_FLOAT_EQ(LightObjectDataTable::Instance().find("Lamp")->radius, 12.0f);
    // No file: nothing is opened.
    EXPECT_FALSE(LightObjectDataTable::load("Data/NoSuchFile.ld"));
}

TEST_F(LightObjectTest, theSampleWriterPutsEachColumnAtTheReadersOffset)
{
    std::vector<std::string> row = {"Lamp", "Data/flare", "1", "12", "1", "0.5", "0", "0", "1", "1", "1", "1", "1",
                                    "1", "1", "0", "1", "3", "0.5", "10", "30", "0.1", "0", "1", "0"};
    for (float v : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1.f, 0.f, 1.f, 0.1f, 20.f, -5.f, 0.f, 0.f, 5.f, 0.f, 0.f, 0.f,
                    359.f})
        row.push_back(std::to_string(v));
    row.push_back("1");
    for (const char* k : {"AZA", "AZA", "AZA", "MZ", "AZA", "AZA", "AZA"})
        row.push_back(k);
    for (const char* t : {"5", "2", "5", "5", "5"})
        row.push_back(t);
    for (const char* f : {"1", "1", "1", "1", "1", "0", "1", "0", "0", "0"})
        row.push_back(f);
    for (const char* f : {"1", "1", "40", "1", "1", "1", "0", "0", "0", "0", "0"})
        row.push_back(f);
    row.push_back("QL - Inverse Square (Lumivar)");
    row.push_back("1");
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(TableWriter::Write("lightobject", {row}, bytes, error)) << error;
    ASSERT_EQ(bytes.size(), 8u + qlLightObjectData::kRecordSize);
    ASSERT_TRUE(Read(std::vector<RHXu8>(bytes.begin(), bytes.end())));
    const qlLightObjectData* lamp = LightObjectDataTable::Instance().find("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FLOAT_EQ(lamp->radius, 12.0f);
    EXPECT_FLOAT_EQ(lamp->maxColour.a, 1.0f);
    EXPECT_FLOAT_EQ(lamp->endOffset.x, 5.0f);
    EXPECT_FLOAT_EQ(lamp->maxRotation, 359.0f);
    EXPECT_STREQ(lamp->keys[CDynamicLightData::BrightnessKeys], "MZ");
    EXPECT_FLOAT_EQ(lamp->keyTime[CDynamicLightData::BrightnessChannel], 2.0f);
    EXPECT_TRUE(lamp->animate[CDynamicLightData::BrightnessChannel]);
    EXPECT_FLOAT_EQ(lamp->spotAngle, 40.0f);
    EXPECT_STREQ(lamp->lightingModelName, "QL - Inverse Square (Lumivar)");
    EXPECT_EQ(lamp->useNormals, 1);
}

TEST_F(LightObjectTest, eachKindRegistersItsLightInItsPass)
{
    ASSERT_TRUE(Read(File(1, TwoRecords())));
    qlLightObjectData* lamp = LightObjectDataTable::Instance().find("Lamp");
    lamp->animate[CDynamicLightData::BrightnessChannel] = false;
    struct Case
    {
        RHXu8 isStatic, isSpot, alsoDynamic;
        bool staticPass;
        RHXi32 kind; // -1: not registered
    };
    const Case cases[] = {
        {0, 0, 1, false, CLightInfo::PointLight},      {0, 1, 1, false, CLightInfo::SpotLight},
        {1, 0, 1, true, CLightInfo::StaticPointLight}, {1, 1, 1, false, CLightInfo::StaticSpotLight},
        {1, 0, 0, false, -1},                          {0, 0, 1, true, -1},
    };
    qlLightObject* light = Ghost("Lamp", {1.0f, 2.0f, 3.0f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.isStatic) << int(c.isSpot) << int(c.alsoDynamic) << c.staticPass);
        lamp->isStatic = c.isStatic;
        lamp->isSpot = c.isSpot;
        lamp->staticAlsoDynamic = c.alsoDynamic;
        manager.registerLights(c.staticPass);
        if (c.kind < 0)
        {
            EXPECT_EQ(manager.getRegisteredLights().Count(), 0u);
            continue;
        }
        ASSERT_EQ(manager.getRegisteredLights().Count(), 1u);
        const CLightInfo* info = manager.getRegisteredLights()[0];
        EXPECT_EQ(info->type, c.kind);
        EXPECT_EQ(info->cacheable, 1);
        EXPECT_FLOAT_EQ(info->position.z, 3.0f);
        EXPECT_STREQ(info->lightingModelName, "QL - Inverse Square (Lumivar)");
    }
    light->DeleteObject();
}

TEST_F(LightObjectTest, aSpotShinesDownItsZAxisWithItsPlaneThroughTheLight)
{
    ASSERT_TRUE(Read(File(1, TwoRecords())));
    qlLightObjectData* lamp = LightObjectDataTable::Instance().find("Lamp");
    lamp->isStatic = 0;
    lamp->lightingModelName = "";
    lamp->useAdvancedModel = 0;
    qlLightObject* light = Ghost("Lamp", {0.0f, 0.0f, 0.0f});
    // Turned half a turn about x: its z axis points down.
    CMatrixF m;
    m.Identity();
    m.m[5] = -1.0f;
    m.m[10] = -1.0f;
    m.SetColumn(3, {0.0f, 0.0f, 10.0f});
    light->ApplyTransform(m);
    // Its brightness keys run between 0 and 0: a black light is not registered.
    manager.registerLights(false);
    EXPECT_EQ(manager.getRegisteredLights().Count(), 0u);
    lamp->animate[CDynamicLightData::BrightnessChannel] = false;
    manager.registerLights(false);
    ASSERT_EQ(manager.getRegisteredLights().Count(), 1u);
    const CLightInfo* info = manager.getRegisteredLights()[0];
    EXPECT_NEAR(info->direction.z, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(info->spotAngle, 40.0f);
    EXPECT_NEAR(info->spotPlane.z, 1.0f, 1e-5f);
    EXPECT_NEAR(info->spotPlane.DistToPlane({0.0f, 0.0f, 10.0f}), 0.0f, 1e-4f);
    EXPECT_LT(info->spotPlane.DistToPlane({0.0f, 0.0f, 0.0f}), 0.0f); // the lit ground below
    EXPECT_STREQ(info->lightingModelName, "QL - Original Stock (Lumivar)");
    EXPECT_NEAR(info->lightingTransform.GetColumn(3).z, 0.0f, 1e-6f);
    light->DeleteObject();
}

TEST_F(LightObjectTest, movingIntoAnotherZoneBumpsTheChangeKeyOnce)
{
    CreateSceneGraphs();
    ASSERT_NE(gClientSceneGraph, nullptr);
    ASSERT_TRUE(Read(File(1, TwoRecords())));
    LightObjectDataTable::Instance().find("Lamp")->isStatic = 0;
    auto* interior = new TestZoneManager(MakeBox(10, -5, -5, 20, 5, 5), 2);
    gClientObjectDB.AddObject(interior);
    gClientSceneGraph->AddObjectToScene(interior);
    const RHXi32 first = interior->m_zoneRangeStart;

    qlLightObject* light = Ghost("Lamp", {0.0f, 0.0f, 0.0f});
    manager.registerLights(false);
    EXPECT_EQ(light->getZone(), 0);
    const RHXi32 key = light->getLightInfo().changeKey;
    manager.registerLights(false);
    EXPECT_EQ(light->getLightInfo().changeKey, key);
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, {12.0f, 0.0f, 0.0f});
    light->ApplyTransform(m);
    manager.registerLights(false);
    manager.registerLights(false);
    EXPECT_EQ(light->getZone(), first);
    EXPECT_EQ(light->getLightInfo().changeKey, key + 1);
    EXPECT_EQ(light->getLightInfo().zones[0], first);

    light->DeleteObject();
    gClientSceneGraph->RemoveObjectFromScene(interior);
    gClientObjectDB.RemoveObject(interior);
    delete interior;
    DestroySceneGraphs();
}

TEST_F(LightObjectTest, anUnknownNameFailsAndAnAttachmentIsWatched)
{
    ASSERT_TRUE(Read(File(1, TwoRecords())));
    qlLightObject light;
    CTimeCriticalObjectData unknown;
    unknown.AssignName("Nobody");
    EXPECT_FALSE(light.OnNewDataBlock(&unknown));

    // Made by script, a light object names its datablock in "DataName".
    Con::evaluate("new qlLightObject(ScriptLamp) { DataName = \"Lamp\"; position = \"1 2 3\"; };");
    auto* scripted = dynamic_cast<qlLightObject*>(LookupObject("ScriptLamp"));
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->getLightObjectData(), LightObjectDataTable::Instance().find("Lamp"));
    scripted->DeleteObject();
    Con::evaluate("new qlLightObject(NoLamp) { DataName = \"Nobody\"; };");
    EXPECT_EQ(LookupObject("NoLamp"), nullptr);

    // Not a ghost: attach follows the object until it is deleted.
    auto* target = new qlLightObject;
    CTimeCriticalObjectData lamp;
    lamp.AssignName("Lamp");
    target->BindDataBlock(LightObjectDataTable::Instance().find("Lamp"));
    ASSERT_TRUE(target->Register());
    light.attachToObject(target);
    EXPECT_EQ(light.getAttachedObject(), target);
    EXPECT_NE(light.GetDirtyMask() & qlLightObject::kAttachMask, 0u);
    target->DeleteObject();
    EXPECT_EQ(light.getAttachedObject(), nullptr);
    // A ghost does not attach.
    qlLightObject ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    qlLightObject other;
    ghost.attachToObject(&other);
    EXPECT_EQ(ghost.getAttachedObject(), nullptr);
}

TEST_F(LightObjectTest, theVolumeLightsScriptSettersSetTheirOwnFields)
{
    ASSERT_TRUE(Read(File(1, TwoRecords())));
    Con::evaluate("new volumeLight(Shaft) { DataName = \"Lamp\"; ShootDistance = 4; };");
    auto* shaft = dynamic_cast<volumeLight*>(LookupObject("Shaft"));
    ASSERT_NE(shaft, nullptr);
    EXPECT_FLOAT_EQ(shaft->GetObjectBox().max.z, 4.0f);
    shaft->ClearMaskBits(~0u);
    Con::evaluate("Shaft.settailColour(0, 0.5, 0.25, 1); Shaft.setfootColour(1, 0, 0, 0.5);"
                  "Shaft.setSubdivideU(7); Shaft.setXextent(3); Shaft.setlpDistance(2.5);");
    EXPECT_FLOAT_EQ(shaft->getTailColour().g, 0.5f);
    EXPECT_FLOAT_EQ(shaft->getFootColour().r, 1.0f);
    EXPECT_FLOAT_EQ(shaft->getFootColour().a, 0.5f);
    EXPECT_EQ(shaft->getSubdivideU(), 7);
    EXPECT_FLOAT_EQ(shaft->GetObjectBox().max.x, 3.0f);
    EXPECT_FLOAT_EQ(shaft->getLpDistance(), 2.5f);
    EXPECT_NE(shaft->GetDirtyMask() & volumeLight::kShaftMask, 0u);
    shaft->DeleteObject();
}

TEST_F(LightObjectTest, theFilterOfTheLightsZoneTintsItAndTheOutdoorOneServesTheRest)
{
    qlMissionLightingFilterData indoor, outdoor;
    indoor.lightingFilter = {0.5f, 1.0f, 1.0f, 1.0f};
    indoor.lightingIntensity = 2.0f;
    outdoor.lightingFilter = {1.0f, 0.0f, 1.0f, 1.0f};
    auto* inFilter = new qlMissionLightingFilter;
    auto* outFilter = new qlMissionLightingFilter;
    CZoneRef inRef, outRef;
    inRef.zone = 3;
    outRef.zone = 0;
    for (auto [filter, data, ref] : {std::tuple{inFilter, &indoor, &inRef}, std::tuple{outFilter, &outdoor, &outRef}})
    {
        filter->SetNetFlags(filter->GetNetFlags() | CNetObject::IsGhost);
        ASSERT_TRUE(filter->Register());
        filter->BindDataBlock(data);
        filter->m_zoneRefHead = ref;
    }
    CSetBase* set = GetRootSet(RootSet::qlMissionLightingFilterSet);
    ASSERT_EQ(set->Count(), 2u);
    // A filter that is not a ghost stays out of the set.
    qlMissionLightingFilterData local;
    auto* serverFilter = new qlMissionLightingFilter;
    serverFilter->BindDataBlock(&local);
    ASSERT_TRUE(serverFilter->Register());
    EXPECT_EQ(set->Count(), 2u);
    serverFilter->DeleteObject();

    struct Case
    {
        RHXi32 zone;
        CColorF colour;
    };
    const Case cases[] = {{3, {0.4f, 0.8f, 0.8f, 1.0f}}, {0, {0.4f, 0.0f, 0.4f, 1.0f}}, {7, {0.4f, 0.0f, 0.4f, 1.0f}}};
    for (const Case& c : cases)
    {
        CColorF colour{0.4f, 0.4f, 0.4f, 0.5f}, ambient{0.1f, 0.1f, 0.1f, 1.0f};
        manager.applyMissionLightingFilter(colour, ambient, c.zone);
        EXPECT_NEAR(colour.r, c.colour.r, 1e-5f) << c.zone;
        EXPECT_NEAR(colour.g, c.colour.g, 1e-5f) << c.zone;
        EXPECT_NEAR(colour.b, c.colour.b, 1e-5f) << c.zone;
    }
    // A removed filter filters no more.
    outFilter->m_zoneRefHead = nullptr;
    outFilter->DeleteObject();
    CColorF colour{0.4f, 0.4f, 0.4f, 1.0f}, ambient{0.0f, 0.0f, 0.0f, 1.0f};
    manager.applyMissionLightingFilter(colour, ambient, 0);
    EXPECT_FLOAT_EQ(colour.g, 0.4f);
    inFilter->m_zoneRefHead = nullptr;
    inFilter->DeleteObject();
    EXPECT_EQ(set->Count(), 0u);
}

TEST_F(LightObjectTest, theCinematicShiftCoolsALightBrighterThanItsReference)
{
    qlMissionLightingFilterData data;
    data.cinematicFilter = true;
    data.cinematicFilterReferenceColor = {0.2f, 0.2f, 0.2f, 1.0f};
    data.cinematicFilterAmount = 2.0f;
    CColorF colour{0.8f, 0.8f, 0.8f, 1.0f}, ambient{0.0f, 0.0f, 0.0f, 1.0f};
    data.apply(colour, ambient);
    // s = 2.4 - 0.6 = 1.8, x 0.25 = 0.45; t = 2 x 0.45 x 0.1 = 0.09.
    EXPECT_NEAR(colour.r, 0.8f * 0.91f, 1e-5f);
    EXPECT_NEAR(colour.g, 0.8f * 0.955f, 1e-5f);
    EXPECT_NEAR(colour.b, 0.8f * 1.09f, 1e-5f);
    // Darker than the reference: s stays whole and the shift turns warm.
    CColorF dim{0.1f, 0.1f, 0.1f, 1.0f}, none{0.0f, 0.0f, 0.0f, 1.0f};
    data.cinematicFilterReferenceColor = {1.0f, 1.0f, 1.0f, 1.0f};
    data.apply(dim, none);
    // s = 0.3 - 3 = -2.7; t = -0.54.
    EXPECT_NEAR(dim.r, 0.154f, 1e-5f);
    EXPECT_NEAR(dim.b, 0.046f, 1e-5f);
    EXPECT_NEAR(dim.g, 0.073f, 1e-5f);
}
} // namespace
