// The start-up registration of the widget classes and their functions: after the console's
// start every listed class is created by its script name, and every listed function and method
// has its usage and argument counts, answers a call with exactly those counts and refuses others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/GameView/UIWaterReflection.h"
#include "UI/Lists/UIHeaderCtrl.h"
#include "UI/Chat/UIMessageArray.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Bars/UIPlayerStatus.h"
#include "UI/Bars/UIProgressBar.h"
#include "UI/Chat/UIScreenMsg.h"
#include "UI/Chat/UIScreenSlip.h"
#include "UI/Menus/UIScreenTip.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Lists/UITextList.h"
#include "UI/Lists/UITextList2.h"
#include "UITestSupport.h"

namespace
{
// A class the widget sources register. The record is named so the linker keeps its source file
// (and with it the record) in the test program, as the client program keeps every one.
struct ClassRow
{
    const char* scriptName;
    const CClassBase* record;
};

const ClassRow kClasses[] = {
    {"CUIScreenMsg", &CUIScreenMsg::sClassRecord},
    {"CUIScreenSlip", &CUIScreenSlip::sClassRecord},
    {"UIScreenTip", &UIScreenTip::sClassRecord},
    {"CUIScrollBar", &CUIScrollBar::sClassRecord},
    {"CUITextList", &CUITextList::sClassRecord},
    {"CUITextList2", &CUITextList2::sClassRecord},
    {"CUIHeaderCtrl", &CUIHeaderCtrl::sClassRecord},
    {"CUIWaterReflection", &CUIWaterReflection::sClassRecord},
    {"CUIMessageArray", &CUIMessageArray::sClassRecord},
    {"UIMessageList", &UIMessageList::sClassRecord},
    {"CUIPlayerStatus", &CUIPlayerStatus::sClassRecord},
    {"UIPrestige", &UIPrestige::sClassRecord},
};

// A function (scope "" for a global one, else its namespace) or a method (scope is its class).
struct CallableRow
{
    bool method;
    const char* scope;
    const char* name;
    const char* usage;
    RHXi32 minArgs;
    RHXi32 maxArgs;
};

const CallableRow kCallables[] = {
    {true, "CUIScrollBar", "scrollToTop", "() - scrolls the scroll control to the top of the child content area.", 2,
     2},
    {true, "CUIScrollBar", "scrollToBottom",
     "() - scrolls the scroll control to the bottom of the child content area.", 2, 2},
    {false, "", "OpenWaterReflection", "OpenWaterReflection(boolean)", 2, 2},
    {false, "", "IsWaterReflectionOpen", "IsWaterReflectionOpen();", 1, 1},
    {false, "GamePlay", "SetLastWhisper", "SetLastWhisper", 1, 1},
};

// A named control links a namespace of its name to its class's for good: every object made here
// has a name of its own, and the methods of a class are called on "MethodsOf<class>".
std::string MethodTarget(const char* className)
{
    return std::string("MethodsOf") + className;
}

class WidgetRegistrationTest : public UITest::ConsoleTest
{
  protected:
    // The call text with count argument texts counted as the console counts them (the name, and
    // for a method the object too).
    static std::string CallText(const CallableRow& row, RHXi32 count)
    {
        std::string args;
        for (RHXi32 i = row.method ? 2 : 1; i < count; ++i)
            args += std::string(args.empty() ? "" : ", ") + "0";
        if (row.method)
            return MethodTarget(row.scope) + "." + row.name + "(" + args + ");";
        return std::string(*row.scope ? std::string(row.scope) + "::" : "") + row.name + "(" + args + ");";
    }
    static bool Refused(const CallableRow& row, RHXi32 count)
    {
        ConsoleCapture capture;
        Eval(CallText(row, count));
        // The console refuses a wrong count with a warning that quotes the usage.
        return capture.Contains(row.usage);
    }
};

TEST_F(WidgetRegistrationTest, everyListedClassIsCreatedByNameAndEveryFunctionTakesExactlyItsCounts)
{
    for (const ClassRow& row : kClasses)
    {
        SCOPED_TRACE(row.scriptName);
        EXPECT_STREQ(row.record->m_className, row.scriptName);
        EXPECT_EQ(row.record->m_classId, -1);
        const std::string name = std::string("Made") + row.scriptName;
        Eval("new " + std::string(row.scriptName) + "(" + name + ");");
        CObjectBase* object = LookupObject(name.c_str());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetClassRecord(), row.record);
        Eval(name + ".delete();");
        EXPECT_EQ(LookupObject(name.c_str()), nullptr);
    }
    for (const CallableRow& row : kCallables)
    {
        SCOPED_TRACE(row.name);
        const char* scope = *row.scope ? gStringTable->Intern(row.scope) : nullptr;
        CNamespaceEntry* entry = CNamespace::FindOrCreate(scope, nullptr)->FindEntry(gStringTable->Intern(row.name));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_minArgs, row.minArgs);
        EXPECT_EQ(entry->m_maxArgs, row.maxArgs);
        EXPECT_STREQ(entry->m_usage, row.usage);
        if (row.method)
            Eval(std::string("new ") + row.scope + "(" + MethodTarget(row.scope) + ");");
        for (RHXi32 count = row.minArgs; count <= row.maxArgs; ++count)
            EXPECT_FALSE(Refused(row, count)) << count;
        EXPECT_TRUE(Refused(row, row.maxArgs + 1));
        if (row.minArgs > (row.method ? 2 : 1))
        {
            EXPECT_TRUE(Refused(row, row.minArgs - 1));
        }
        if (row.method)
            Eval(MethodTarget(row.scope) + ".delete();");
    }
}
} // namespace
