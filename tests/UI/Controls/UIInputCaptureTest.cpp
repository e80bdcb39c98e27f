// The input capture controls, the caption bar's drag, the status panel's pass-through to the play
// view and the control-class list, on a script-built screen driven by the canvas's input events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Input/KeyCodes.h"
#include "InputEvents.h"
#include "PlayerSourceDouble.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectBase.h"
#include "UI/Menus/UIPopupMenu.h"
#include "UI/Menus/GuiControlListPopUp.h"
#include "UI/Controls/UIHorizBar.h"
#include "UI/Controls/UIInputDevice.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Bars/UIPlayerStatus.h"
#include "UIMainWndTestSupport.h"
#include "UITestSupport.h"

using UITest::CanvasTest;

namespace
{
using namespace TestInput;

constexpr RHXu16 kLeft = 256, kMouseX = 523;

// A script class that is no control, counting its constructions.
class CountedObject : public CObjectBase
{
  public:
    CountedObject() { ++sMade; }
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CountedObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields() { CObjectBase::InitPersistFields(); }
    static inline int sMade = 0;
};
CClass<CountedObject> CountedObject::sClassRecord("UITestCountedObject");

class CaptureTest : public CanvasTest
{
  protected:
    void Show(const std::string& controls)
    {
        Eval("$got = \"\"; function CUIInputDevice::OnInputEvent(%this, %d, %e) { $got = $got @ %d @ \":\" @ %e @ \";\"; }"
             "function CUIKeySetButton::OnInputEvent(%this, %d, %e) { $got = $got @ %d @ \":\" @ %e @ \";\"; }"
             "new CUIStyle(ModalProfile) { modal = true; canKeyFocus = true; };"
             "new CUIStyle(TabProfile) { modal = true; canKeyFocus = true; tab = true; };"
             "new CUIControlBase(Screen) { extent = \"800 600\"; " +
             controls + " };");
        m_canvas->SetContentControl(Ctrl("Screen"));
    }
    void ClickAt(RHXf32 x, RHXf32 y)
    {
        m_canvas->SetCursorPosition({x - 1, y});
        m_canvas->ProcessInputEvent(Axis(kMouseX, 1.0f));
        m_canvas->ProcessInputEvent(Button(kLeft, true));
        m_canvas->ProcessInputEvent(Button(kLeft, false));
    }
    static std::string Got() { return Con::getVariable("$got"); }
};

TEST_F(CaptureTest, theInputDeviceReportsKeysButtonsAndModifierReleasesOnly)
{
    // The binding screen's dialog holds the device: awake on the canvas it takes the mouse and the keys.
    Show("");
    Eval("new CUIControlBase(Remap) { profile = ModalProfile; extent = \"800 600\";"
         " new CUIInputDevice(Device) { profile = TabProfile; extent = \"100 100\"; }; };");
    m_canvas->PushDialogControl(Ctrl("Remap"), 1);
    EXPECT_EQ(m_canvas->GetMouseLockControl(), Ctrl("Device"));
    EXPECT_TRUE(Ctrl("Device")->IsFirstResponder());
    EXPECT_FALSE(m_canvas->ProcessInputEvent(Key(KEY_LSHIFT, 1)) && !Got().empty());
    EXPECT_EQ(Got(), "");
    m_canvas->ProcessInputEvent(Key(KEY_LSHIFT, 2));
    EXPECT_EQ(Got(), "keyboard:lshift;");
    Eval("$got = \"\";");
    EXPECT_TRUE(m_canvas->ProcessInputEvent(Key(KEY_F1, 1)));
    EXPECT_EQ(Got(), "keyboard:f1;");
    Eval("$got = \"\";");
    m_canvas->ProcessInputEvent(Button(kLeft, true));
    EXPECT_EQ(Got(), "mouse0:button0;");
}

TEST_F(CaptureTest, theKeySetButtonAsksForAKeyTakesOnlyKeysAndLetsGo)
{
    Eval("$asked = \"\"; function ShowKeySetMsg(%i) { $asked = %i; }");
    Show("new CUIKeySetButton(KeySet) { profile = ModalProfile; position = \"10 10\"; index = 7; };");
    auto* button = dynamic_cast<CUIKeySetButton*>(Ctrl("KeySet"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetExtent().x, 140);
    m_canvas->SetCursorPosition({19, 20});
    m_canvas->ProcessInputEvent(Axis(kMouseX, 1.0f));
    m_canvas->ProcessInputEvent(Button(kLeft, true));
    EXPECT_EQ(Con::getVariable("$asked"), std::string("7"));
    EXPECT_EQ(m_canvas->GetMouseLockControl(), button);
    EXPECT_TRUE(button->IsFirstResponder());
    // A mouse button is not taken: the button keeps waiting.
    EXPECT_FALSE(button->OnRawInput(&static_cast<const InputEvent&>(Button(kLeft, true))));
    EXPECT_EQ(Got(), "");
    m_canvas->ProcessInputEvent(Key(KEY_F1, 1));
    EXPECT_EQ(Got(), "keyboard:f1;");
    EXPECT_EQ(m_canvas->GetMouseLockControl(), nullptr);
    EXPECT_FALSE(button->IsFirstResponder());
    EXPECT_FALSE(button->IsHovered());
    Eval("KeySet.SetMouseOverStatus(\"TRUE\");");
    EXPECT_TRUE(button->IsHovered());
}

TEST_F(CaptureTest, aCaptionBarDraggedBeyondItsParentStopsFlushAtTheEdge)
{
    Show("new CUIControlBase(Room) { profile = ModalProfile; position = \"0 0\"; extent = \"300 200\";"
         " new CUIHorizBar(Caption) { profile = ModalProfile; position = \"10 10\"; extent = \"100 20\"; }; };");
    auto* bar = dynamic_cast<CUIHorizBar*>(Ctrl("Caption"));
    ASSERT_NE(bar, nullptr);
    m_canvas->SetCursorPosition({19, 15});
    m_canvas->ProcessInputEvent(Axis(kMouseX, 1.0f));
    m_canvas->ProcessInputEvent(Button(kLeft, true));
    ASSERT_TRUE(bar->IsDragging());
    m_canvas->ProcessInputEvent(Axis(kMouseX, 500.0f));
    EXPECT_EQ(bar->GetPosition().x, 200);
    EXPECT_EQ(bar->GetPosition().y, 10);
    m_canvas->ProcessInputEvent(Axis(kMouseX, -600.0f));
    EXPECT_EQ(bar->GetPosition().x, 0);
    m_canvas->ProcessInputEvent(Button(kLeft, false));
    EXPECT_FALSE(bar->IsDragging());
}

TEST_F(CaptureTest, clicksBetweenStatusIconsReachThePlayViewAndClicksOnThemDoNot)
{
    UITest::PlayerSourceDouble player;
    {
        UITest::PlayerSourceDouble::Effect e;
        e.icon = "no/such/icon";
        e.id = 1;
        player.effects.push_back(e);
    }
    Show("new UITestRecorder(UiGamePlay) { profile = ModalProfile; extent = \"800 600\"; };"
         "new CUIPlayerStatus(Status) { profile = ModalProfile; position = \"100 100\"; extent = \"200 50\";"
         " BufferBoundary = \"10 10 100 20\"; BufferIconBoundary[0] = \"0 0 16 16\"; };");
    auto* status = dynamic_cast<CUIPlayerStatus*>(Ctrl("Status"));
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(status->Refresh());
    ASSERT_EQ(status->BuffCount(), 1u);
    auto count = [](const std::string& prefix)
    {
        return std::count_if(UITest::Log().begin(), UITest::Log().end(),
                             [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
    };
    UITest::Log().clear();
    ClickAt(115, 115); // on the icon
    EXPECT_EQ(count("UiGamePlay.Move"), 0);
    EXPECT_EQ(count("UiGamePlay.MouseDown"), 0);
    EXPECT_EQ(count("UiGamePlay.MouseUp"), 0);
    ClickAt(200, 140); // on the panel, between the icons
    EXPECT_EQ(count("UiGamePlay.Move"), 1);
    EXPECT_EQ(count("UiGamePlay.MouseDown"), 1);
    EXPECT_EQ(count("UiGamePlay.MouseUp"), 1);
}

TEST_F(CaptureTest, theControlListOffersControlClassesWithoutMakingAnyInstance)
{
    const int before = CountedObject::sMade;
    Eval("new GuiControlListPopUp(ClassList);");
    auto* list = dynamic_cast<GuiControlListPopUp*>(Ctrl("ClassList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CountedObject::sMade, before);
    auto has = [&](const char* name)
    {
        return std::any_of(list->Entries().begin(), list->Entries().end(), [&](const PopupMenuEntry& e) { return e.text == name; });
    };
    EXPECT_TRUE(has("CUIControlBase"));
    EXPECT_TRUE(has("CUIProgressBar"));
    EXPECT_TRUE(has("GuiControlListPopUp"));
    EXPECT_FALSE(has("UITestCountedObject"));
    EXPECT_FALSE(has("CUIStyle"));
    EXPECT_TRUE(GuiControlListPopUp::IsControlClass(&CUIKeySetButton::sClassRecord));
    EXPECT_FALSE(GuiControlListPopUp::IsControlClass(&CountedObject::sClassRecord));
}
} // namespace
