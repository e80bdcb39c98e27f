// The console with the real object model: methods called on registered objects, object field
// paths and the object-pointer type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Objects/ObjectBase.h"
#include "Script/Objects/RootSets.h"

namespace
{
std::vector<std::string> gArgs;
CObjectBase* gCurrent = nullptr;
const char* RecordMethod(CObjectBase* object, RHXi32 argc, const char** argv)
{
    gArgs.assign(argv, argv + argc);
    gCurrent = object;
    return "done";
}

class ConsoleObjectsTest : public ConsoleTest::ConsoleFixture
{
  protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        CreateRootSets();
        m_object = new CObjectBase;
        ASSERT_TRUE(m_object->RegisterWithName("MyWindow"));
    }
    void TearDown() override
    {
        m_object->DeleteObject();
        DeleteRootSets();
        ConsoleFixture::TearDown();
    }
    CObjectBase* m_object = nullptr;
};

TEST_F(ConsoleObjectsTest, aMethodOfTheClassIsCalledWithTheObjectIdAndTheObjectCurrent)
{
    Con::addStringMethod("CObjectBase", "OnProbe", RecordMethod, "obj.OnProbe()", 2, 3);
    EXPECT_STREQ(Con::callMethod(m_object, 1, "OnProbe"), "done");
    EXPECT_EQ(gArgs, (std::vector<std::string>{"OnProbe", std::to_string(m_object->GetId())}));
    EXPECT_EQ(gCurrent, m_object);
    EXPECT_EQ(gEvalState.m_thisObject, nullptr);
    EXPECT_STREQ(Con::callMethod(m_object, 1, "NoSuchMethod"), "");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ConsoleObjectsTest, aDottedVariableNameReadsAFieldOfTheNamedObject)
{
    m_object->SetFieldText(gStringTable->Intern("position"), nullptr, "10 20");
    EXPECT_STREQ(Con::getVariable("MyWindow.position"), "10 20");
    EXPECT_STREQ(Con::getVariable("mywindow.POSITION"), "10 20");
    EXPECT_STREQ(Con::getVariable((std::to_string(m_object->GetId()) + ".position").c_str()), "10 20");
    EXPECT_STREQ(Con::getVariable("NoSuchObject.position"), "");
}

TEST_F(ConsoleObjectsTest, anObjectPointerFieldHoldsTheObjectAndReadsAsItsName)
{
    CObjectBase* field = nullptr;
    const char* byName[] = {"MyWindow"};
    Con::setTypedData(TypeObjectBasePtr, &field, 0, 1, byName);
    EXPECT_EQ(field, m_object);
    EXPECT_STREQ(Con::getTypedData(TypeObjectBasePtr, &field, 0), "MyWindow");
    m_object->AssignName("");
    EXPECT_STREQ(Con::getTypedData(TypeObjectBasePtr, &field, 0), "") << "an unnamed object reads empty, not its id";
}
} // namespace
