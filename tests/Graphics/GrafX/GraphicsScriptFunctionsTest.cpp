// The graphics device's script functions and variables, called through the console.
#include <gtest/gtest.h>

#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicsQuality.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{

class GraphicsScriptFunctions : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        GraphicsQuality::resetSettings();
        gGLConfig = GLConfigVars{};
    }
    void TearDown() override
    {
        CTextureManager::destroy();
        GraphicsQuality::resetSettings();
        gGLConfig = GLConfigVars{};
        Con::shutdown();
        CStringTable::Destroy();
    }
    static const char* Call(std::vector<const char*> argv)
    {
        return Con::executeGlobal(RHXi32(argv.size()), argv.data());
    }
};

TEST_F(GraphicsScriptFunctions, SetGraphicsQualityTakesExactlyOneLevel)
{
    Call({"SetGraphicsQuality", "LOWEST"});
    EXPECT_EQ(GraphicsQuality::getTextureDetailA(), 5);
    Call({"SetGraphicsQuality"}); // refused by its argument count
    EXPECT_EQ(GraphicsQuality::getTextureDetailA(), 5);
    Call({"SetGraphicsQuality", "Highest"});
    EXPECT_EQ(GraphicsQuality::getTextureDetailA(), 0);
    EXPECT_TRUE(GraphicsQuality::getTrilinear());
}

TEST_F(GraphicsScriptFunctions, addMaterialMappingFillsTheGlobalMap)
{
    CreateRootSets();
    auto* map = new CMaterialPropertyMap;
    ASSERT_TRUE(map->RegisterWithName(CMaterialPropertyMap::kObjectName));
    EXPECT_STREQ(Call({"addMaterialMapping", "Grass", "sound: 4"}), "1");
    ASSERT_NE(map->getMapEntry("grass"), nullptr);
    EXPECT_EQ(map->getMapEntry("grass")->soundId, 4);
    map->DeleteObject();
    EXPECT_STREQ(Call({"addMaterialMapping", "Stone"}), "0");
    DeleteRootSets();
    EXPECT_TRUE(Con::isFunction("clearTextureHolds"));
    Call({"clearTextureHolds"});
}

TEST_F(GraphicsScriptFunctions, theForceVariablesAreBoundAtInit)
{
    CTextureManager::init();
    Con::setVariable("Config::OpenGL::force16BitTexture", "1");
    EXPECT_TRUE(gGLConfig.force16BitTexture);
    gGLConfig.forcePalettedTexture = true;
    EXPECT_STREQ(Con::getVariable("$Config::OpenGL::forcePalettedTexture"), "1");
}

} // namespace
