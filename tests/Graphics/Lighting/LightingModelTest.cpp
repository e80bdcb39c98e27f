// The lighting models: their names and order, the coefficients and ranges each derives from a
// light's radius, attenuation, the software lighting of a point, bad radii and parameters, and the
// two script functions that list the models.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/Lighting/LightingModel.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

namespace
{
std::string ModelName(const char* title)
{
    return std::string("QL - ") + title + " (Lumivar)";
}

struct ModelCase
{
    const char* title;
    RHXf32 kc, kl, kq;
    RHXf32 range;     // to 1/255
    RHXf32 nearRange; // to 1/10
};

// At radius 10.
const ModelCase kModels[] = {
    {"Original Stock", 0.0f, 0.0f, 0.01f, std::sqrt(255.0044708f / 0.01f), std::sqrt(10.0f / 0.01f)},
    {"Original Advanced", 0.0f, 0.6f, 0.0f, 10.0f, 10.0f},
    {"Inverse Square", 1.0f, 0.0f, 0.01f, std::sqrt(254.0044708f / 0.01f), std::sqrt(9.0f / 0.01f)},
    {"Inverse Square Fast Falloff", 1.0f, 0.0f, 0.1f, std::sqrt(254.0044708f / 0.1f), std::sqrt(9.0f / 0.1f)},
    {"Near Linear", 1.0f, 0.1f, 0.0f, 254.0044708f / 0.1f, 90.0f},
    {"Near Linear Fast Falloff", 1.0f, 1.0f, 0.0f, 254.0044708f, 9.0f},
};

CLightInfo PointLight(RHXf32 radius, const char* model)
{
    CLightInfo light;
    light.type = CLightInfo::PointLight;
    light.radius = radius;
    light.color = {1.0f, 0.5f, 0.25f, 1.0f};
    light.lightingModelName = model;
    return light;
}
} // namespace

TEST(LightingModels, areRegisteredInOrderWithTheirNamesCoefficientsAndRanges)
{
    ASSERT_EQ(qlLightingModel::getCount(), 6u);
    for (RHXu32 i = 0; i < 6; ++i)
    {
        const ModelCase& c = kModels[i];
        SCOPED_TRACE(c.title);
        const std::string name = ModelName(c.title);
        EXPECT_EQ(qlLightingModel::getName(i), name);
        qlLightingModel* model = qlLightingModel::find(name.c_str());
        ASSERT_EQ(model, qlLightingModel::get(i));
        CLightInfo light = PointLight(10.0f, name.c_str());
        model->setLight(&light);
        EXPECT_TRUE(model->bound);
        const CPoint3F k = model->getAttenuation();
        EXPECT_FLOAT_EQ(k.x, c.kc);
        EXPECT_FLOAT_EQ(k.y, c.kl);
        EXPECT_FLOAT_EQ(k.z, c.kq);
        EXPECT_NEAR(model->getRange(false, false), c.range, c.range * 1e-5f);
        EXPECT_NEAR(model->getRange(true, false), c.nearRange, c.nearRange * 1e-5f);
        // Vector lights reach everywhere.
        light.type = CLightInfo::VectorLight;
        EXPECT_FLOAT_EQ(model->getRange(false, false), i == 1 ? 10.0f : 1000000.0f);
        model->reset();
        EXPECT_FALSE(model->bound);
        EXPECT_EQ(model->getBoundLight(), nullptr);
    }
}

TEST(LightingModels, unknownNamesSelectTheStockModelAndBadIndicesNameNothing)
{
    qlLightingModel* stock = qlLightingModel::get(0);
    EXPECT_EQ(qlLightingModel::find(nullptr), stock);
    EXPECT_EQ(qlLightingModel::find(""), stock);
    EXPECT_EQ(qlLightingModel::find("QL - near linear (Lumivar)"), stock); // case matters
    EXPECT_EQ(qlLightingModel::find("Near Linear"), stock);
    EXPECT_STREQ(qlLightingModel::getName(6), "");
    EXPECT_STREQ(qlLightingModel::getName(0xFFFFFFFFu), "");
}

TEST(LightingModels, radiiOfZeroLessOrNotANumberGiveNoDividedCoefficients)
{
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    for (RHXf32 radius : {0.0f, -5.0f, nan})
        for (RHXu32 i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(std::to_string(radius) + " " + qlLightingModel::getName(i));
            qlLightingModel* model = qlLightingModel::get(i);
            CLightInfo light = PointLight(radius, nullptr);
            model->setLight(&light);
            const CPoint3F k = model->getAttenuation();
            EXPECT_FLOAT_EQ(k.y, 0.0f);
            EXPECT_FLOAT_EQ(k.z, 0.0f);
            const RHXf32 a = model->attenuation(&light, {3.0f, 0.0f, 0.0f});
            // Stock and advanced keep nothing (1 / 0.000001); the others keep their constant 1.
            EXPECT_FLOAT_EQ(a, (i <= 1) ? 1000000.0f : 1.0f);
            model->reset();
        }
}

TEST(LightingModels, theStockAttenuationIsOneAtTheRadiusAndAQuarterAtTwice)
{
    qlLightingModel* stock = qlLightingModel::get(0);
    CLightInfo light = PointLight(10.0f, nullptr);
    stock->setLight(&light);
    EXPECT_FLOAT_EQ(stock->attenuation(&light, {10.0f, 0.0f, 0.0f}), 1.0f);
    EXPECT_FLOAT_EQ(stock->attenuation(&light, {0.0f, 20.0f, 0.0f}), 0.25f);
    light.type = CLightInfo::AmbientLight;
    EXPECT_FLOAT_EQ(stock->attenuation(&light, {0.0f, 20.0f, 0.0f}), 0.5f);
    stock->reset();
}

TEST(LightingModels, lightPointInsideAtAndBeyondTheRange)
{
    // Near Linear at radius 10: e = 1 / (1 + d / 10); the light gives nothing once e <= 0.00392.
    qlLightingModel* model = qlLightingModel::get(4);
    CLightInfo light = PointLight(10.0f, nullptr);
    light.color = {1.0f, 1.0f, 1.0f, 1.0f};
    model->setLight(&light);
    model->prepare();
    const CPoint3F up{0.0f, 0.0f, 1.0f};
    const RHXf32 range = model->getRange(false, false);
    struct Case
    {
        RHXf32 distance;
        RHXf32 expected; // diffuse per channel
    } cases[] = {{10.0f, 0.5f}, {30.0f, 0.25f}, {range * 0.999f, 1.0f / (1.0f + range * 0.0999f)}, {range * 1.01f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        light.position = {0.0f, 0.0f, c.distance};
        CColorF diffuse{0.0f, 0.0f, 0.0f, 0.0f};
        CColorF ambient{0.0f, 0.0f, 0.0f, 0.0f};
        CPoint3F vector{0.0f, 0.0f, 0.0f};
        model->lightPoint({0.0f, 0.0f, 0.0f}, up, &diffuse, &ambient, &vector);
        EXPECT_NEAR(diffuse.r, c.expected, 1e-4f);
        EXPECT_FLOAT_EQ(ambient.r, 0.0f);
        if (c.expected > 0.0f)
        {
            EXPECT_FLOAT_EQ(vector.z, 1.0f);
        }
    }
    model->reset();

    // The advanced model: no light at or beyond the radius, 1 - d^2 / r^2 inside.
    qlLightingModel* advanced = qlLightingModel::get(1);
    advanced->setLight(&light);
    advanced->prepare();
    for (RHXf32 d : {5.0f, 10.0f, 12.0f})
    {
        light.position = {0.0f, 0.0f, d};
        CColorF diffuse{0.0f, 0.0f, 0.0f, 0.0f};
        advanced->lightPoint({0.0f, 0.0f, 0.0f}, up, &diffuse, nullptr, nullptr);
        EXPECT_NEAR(diffuse.r, d < 10.0f ? 1.0f - d * d / 100.0f : 0.0f, 1e-5f) << d;
    }
    advanced->reset();
}

TEST(LightingModels, aLightBehindTheSurfaceGivesOnlyItsDoubleSidedAmbient)
{
    qlLightingModel* model = qlLightingModel::get(2);
    CLightInfo light = PointLight(10.0f, nullptr);
    light.position = {0.0f, 0.0f, -5.0f};
    model->setLight(&light);
    model->prepare();
    CColorF diffuse{0.0f, 0.0f, 0.0f, 0.0f};
    CColorF ambient{0.0f, 0.0f, 0.0f, 0.0f};
    model->lightPoint({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, &diffuse, &ambient, nullptr);
    EXPECT_FLOAT_EQ(diffuse.r + ambient.r, 0.0f);
    light.doubleSidedAmbient = 1;
    light.localAmbientAmount = 0.5f;
    model->lightPoint({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, &diffuse, &ambient, nullptr);
    EXPECT_FLOAT_EQ(diffuse.r, 0.0f);
    // e = 1 / (1 + 0.25) = 0.8; ambient = colour x 0.8 x 0.5.
    EXPECT_NEAR(ambient.r, 0.4f, 1e-5f);
    EXPECT_NEAR(ambient.g, 0.2f, 1e-5f);
    model->reset();
}

TEST(LightingModels, onlyStaticSpotsHaveAConeInSoftwareLighting)
{
    qlLightingModel* model = qlLightingModel::get(2);
    CLightInfo light = PointLight(10.0f, nullptr);
    light.position = {0.0f, 0.0f, 5.0f};
    light.direction = {1.0f, 0.0f, 0.0f}; // the axis points away from the surface point
    light.spotAngle = 30.0f;
    for (RHXi32 type : {RHXi32(CLightInfo::SpotLight), RHXi32(CLightInfo::StaticSpotLight)})
    {
        light.type = type;
        model->setLight(&light);
        model->prepare();
        CColorF diffuse{0.0f, 0.0f, 0.0f, 0.0f};
        model->lightPoint({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, &diffuse, nullptr, nullptr);
        if (type == CLightInfo::SpotLight)
            EXPECT_GT(diffuse.r, 0.1f);
        else
            EXPECT_FLOAT_EQ(diffuse.r, 0.0f);
        model->reset();
    }
}

TEST(LightingModels, parametersThatAreNotNumbersContributeNothing)
{
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    for (RHXu32 i = 0; i < 6; ++i)
    {
        qlLightingModel* model = qlLightingModel::get(i);
        CLightInfo light = PointLight(10.0f, nullptr);
        light.position = {0.0f, 0.0f, 2.0f};
        light.color.g = nan;
        model->setLight(&light);
        model->prepare();
        CColorF diffuse{0.0f, 0.0f, 0.0f, 0.0f};
        CColorF ambient{0.0f, 0.0f, 0.0f, 0.0f};
        model->lightPoint({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, &diffuse, &ambient, nullptr);
        EXPECT_FLOAT_EQ(diffuse.r + diffuse.b + ambient.r, 0.0f) << i;
        EXPECT_FALSE(model->canLightBox({{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}})) << i;
        light.color.g = 1.0f;
        light.position.x = nan;
        EXPECT_FLOAT_EQ(model->attenuation(&light, {0.0f, 0.0f, 0.0f}), 0.0f) << i;
        model->reset();
    }
}

TEST(LightingModels, canLightBoxFollowsTheFadeOut)
{
    qlLightingModel* model = qlLightingModel::get(4); // near linear, range about 2540 at radius 10
    CLightInfo light = PointLight(10.0f, nullptr);
    light.color = {1.0f, 1.0f, 1.0f, 1.0f};
    model->setLight(&light);
    EXPECT_TRUE(model->canLightBox({{100.0f, -1.0f, -1.0f}, {101.0f, 1.0f, 1.0f}}));
    EXPECT_FALSE(model->canLightBox({{3000.0f, -1.0f, -1.0f}, {3001.0f, 1.0f, 1.0f}}));
    model->reset();
    qlLightingModel* advanced = qlLightingModel::get(1);
    advanced->setLight(&light);
    advanced->prepare();
    EXPECT_TRUE(advanced->canLightBox({{9.0f, -1.0f, -1.0f}, {12.0f, 1.0f, 1.0f}}));
    EXPECT_FALSE(advanced->canLightBox({{10.5f, -1.0f, -1.0f}, {12.0f, 1.0f, 1.0f}}));
    advanced->reset();
}

class LightingModelScript : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
    }
    void TearDown() override
    {
        Con::shutdown();
        CStringTable::Destroy();
    }
};

TEST_F(LightingModelScript, scriptsCountTheModelsAndNameThemByIndex)
{
    EXPECT_STREQ(Con::evaluate("return qlLightingModelCount();"), "6");
    struct Case
    {
        const char* index;
        std::string expected;
    } cases[] = {{"0", ModelName("Original Stock")},
                 {"5", ModelName("Near Linear Fast Falloff")},
                 {"6", ""},
                 {"-1", ""},
                 {"\"x\"", ModelName("Original Stock")}};
    for (const Case& c : cases)
        EXPECT_EQ(Con::evaluate((std::string("return qlLightingModelName(") + c.index + ");").c_str()), c.expected)
            << c.index;
}
