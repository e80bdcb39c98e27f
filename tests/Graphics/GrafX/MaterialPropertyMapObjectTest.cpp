// The material property map as a script object: created by its class name, found by its object name
// by addMaterialMapping, and refused when the object of that name is of another class.
#include <gtest/gtest.h>

#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{

class MaterialPropertyMapObject : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        GLLogClear();
    }
    void TearDown() override
    {
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static std::string Eval(const char* text) { return Con::evaluate(text); }
    static bool Logged(const std::string& text)
    {
        for (int i = 0; i < GLLogLineCount(); ++i)
            if (std::string(GLLogLine(i)).find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(MaterialPropertyMapObject, scriptsCreateTheMapByClassNameAndFillItThroughTheFunction)
{
    EXPECT_EQ(CMaterialPropertyMap::find(), nullptr);
    Eval("new CMaterialPropertyMap(CMaterialPropertyMap);");
    CMaterialPropertyMap* map = CMaterialPropertyMap::find();
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->GetClassRecord()->m_className, "CMaterialPropertyMap");
    EXPECT_EQ(Eval("return CMaterialPropertyMap.getClassName();"), "CMaterialPropertyMap");

    EXPECT_EQ(Eval("return addMaterialMapping(\"Grass\", \"color: 1 0.5 0.25 0.8\", \"sound: 7\");"), "1");
    const MaterialMapEntry* e = map->getMapEntry("GRASS");
    ASSERT_NE(e, nullptr);
    const RHXf32 color[4] = {1.0f, 0.5f, 0.25f, 0.8f}, second[4] = {1.0f, 0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(e->color[i], color[i]);
        EXPECT_FLOAT_EQ(e->secondColor[i], second[i]);
    }
    EXPECT_EQ(e->soundId, 7);
    EXPECT_EQ(GLLogLineCount(), 0);

    // Once the object is deleted there is no map to fill.
    Eval("CMaterialPropertyMap.delete();");
    EXPECT_EQ(CMaterialPropertyMap::find(), nullptr);
    EXPECT_EQ(Eval("return addMaterialMapping(\"Stone\");"), "0");
    EXPECT_TRUE(Logged("Error, cannot find the global material map object"));
}

TEST_F(MaterialPropertyMapObject, anObjectOfAnotherClassUnderTheNameIsNotTheMap)
{
    Eval("new CSetBase(CMaterialPropertyMap);");
    ASSERT_EQ(Eval("return CMaterialPropertyMap.getClassName();"), "CSetBase");
    EXPECT_EQ(CMaterialPropertyMap::find(), nullptr);
    EXPECT_EQ(Eval("return addMaterialMapping(\"Grass\", \"sound: 1\");"), "0");
    EXPECT_TRUE(Logged("Error, cannot find the global material map object"));
}

TEST_F(MaterialPropertyMapObject, withoutAnyObjectOfTheNameTheFunctionFails)
{
    EXPECT_EQ(Eval("return addMaterialMapping(\"Grass\");"), "0");
    EXPECT_TRUE(Logged("Error, cannot find the global material map object"));
}

} // namespace
