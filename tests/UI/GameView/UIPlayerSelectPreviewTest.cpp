// The selection preview over the gameplay state's character list: slots, the screen's buttons, the
// selection index, the last played character, the info texts, and the model builds it asks for
// (through a recording builder).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GamePlay/Common/ClientGameplayState.h"
#include "Graphics/GrafX/GSurface.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/GameView/UIPlayerSelectPreview.h"
#include "UI/Controls/UISkinnedButton.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UITestSupport.h"

namespace
{
// The screen's classes, named so the linker keeps them in the test program.
const CClassBase* const kScreenClasses[] = {&CUIButton::sClassRecord, &CUIText::sClassRecord};

// Records which character each build was for (by name).
class RecordingBuilder : public IPreviewSceneBuilder
{
  public:
    bool BuildCharacterBody(PreviewScene&, const CharacterRecord& record) override
    {
        bodies.emplace_back(reinterpret_cast<const char*>(record.data() + 20));
        return true;
    }
    bool BuildMech(PreviewScene&, const CharacterRecord& record) override
    {
        mechs.emplace_back(reinterpret_cast<const char*>(record.data() + 20));
        return true;
    }
    std::vector<std::string> bodies, mechs;
};

CharacterRecord Record(const char* name, RHXu16 level, const char* map)
{
    CharacterRecord r{};
    std::memcpy(r.data() + 20, name, std::strlen(name));
    r[44] = static_cast<RHXu8>(level & 0xFF);
    r[45] = static_cast<RHXu8>(level >> 8);
    std::memcpy(r.data() + 76, map, std::strlen(map));
    return r;
}

class SelectPreviewTest : public UITest::GLConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::GLConsoleTest::SetUp();
        for (const CClassBase* record : kScreenClasses)
            ASSERT_NE(record->m_namespace, nullptr) << record->m_className;
        IPreviewSceneBuilder::Set(&m_builder);
        GetClientGameplayState().ClearCharacterList();
        InstallFont(12);
        DeclareDefaultProfile();
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {m_gl.Width(), m_gl.Height()};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
    }
    void TearDown() override
    {
        GetClientGameplayState().ClearCharacterList();
        IPreviewSceneBuilder::Set(nullptr);
        UITest::GLConsoleTest::TearDown();
    }
    void Characters(int count)
    {
        const char* names[] = {"Aster", "Briar", "Cedar", "Dahlia", "Elder"};
        for (int i = 0; i < count; ++i)
        {
            const CharacterRecord r = Record(names[i], static_cast<RHXu16>(10 + i), "Sample Plain");
            GetClientGameplayState().AddCharacter(r.data());
        }
    }
    // The selection window's controls, then the preview, woken on the canvas.
    void Screen()
    {
        std::string script = "new CUIControlBase(GUILogin04) { extent = \"64 64\";";
        for (int i = 1; i <= 3; ++i)
            script += " new CUIButton(GUILogin04_Button_selchar" + std::to_string(i) + ") { buttonType = \"RadioButton\"; };";
        script += " new CUIButton(GUILogin04_ButtonLoad) {}; new CUIButton(GUILogin04_ButtonDelete) {};"
                  " new CUIButton(GUILogin04_ButtonCreate) {};"
                  " new CUIText(GUILogin04_PlayerName) {}; new CUIText(GUILogin04_LevelName) {};"
                  " new CUIText(GUILogin04_MapName) {};"
                  " new CUIPlayerSelectPreview(Preview) { extent = \"64 64\"; }; };"
                  "TestCanvas.addObject(GUILogin04);";
        Eval(script);
        m_preview = dynamic_cast<CUIPlayerSelectPreview*>(CUIControlBase::AsControl(LookupObject("Preview")));
        ASSERT_NE(m_preview, nullptr);
    }
    static CUIButtonBase* Button(const std::string& name)
    {
        return dynamic_cast<CUIButtonBase*>(CUIControlBase::AsControl(LookupObject(name.c_str())));
    }
    static CUIButtonBase* Slot(int i) { return Button("GUILogin04_Button_selchar" + std::to_string(i)); }
    static std::string Text(const char* name)
    {
        return dynamic_cast<CUIText*>(CUIControlBase::AsControl(LookupObject(name)))->GetText();
    }
    void Render()
    {
        CRectI all;
        all.Set(0, 0, 64, 64);
        GSurface::setClipRect(all);
        m_preview->OnRender({0, 0}, all);
    }

    RecordingBuilder m_builder;
    RecordingCanvas* m_canvas = nullptr;
    CUIPlayerSelectPreview* m_preview = nullptr;
};

TEST_F(SelectPreviewTest, threeCharactersFillTheButtonsDisableCreateAndSelectTheLastPlayed)
{
    Characters(3);
    Con::setVariable("$Config::AccountActorID", "3");
    Screen();
    EXPECT_EQ(m_preview->m_playerCount, 3);
    EXPECT_EQ(m_preview->SlotCount(), 3u);
    EXPECT_EQ(m_preview->m_curSelection, 2);
    EXPECT_EQ(GetClientGameplayState().GetSelectedCharacterIndex(), 2);
    EXPECT_STREQ(Slot(1)->GetButtonText(), "Aster\tLV 10");
    EXPECT_STREQ(Slot(3)->GetButtonText(), "Cedar\tLV 12");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(Slot(i)->IsEnabled()) << i;
    EXPECT_TRUE(Slot(3)->IsCheckedFlag());
    EXPECT_FALSE(Slot(1)->IsCheckedFlag());
    EXPECT_TRUE(Button("GUILogin04_ButtonLoad")->IsEnabled());
    EXPECT_TRUE(Button("GUILogin04_ButtonDelete")->IsEnabled());
    EXPECT_FALSE(Button("GUILogin04_ButtonCreate")->IsEnabled());
    EXPECT_EQ(m_builder.bodies, std::vector<std::string>{"Cedar"});
    EXPECT_EQ(m_builder.mechs, std::vector<std::string>{"Cedar"});
    EXPECT_TRUE(m_preview->CharacterPreview(2).bodyBuilt);
    EXPECT_EQ(Eval("return Preview.GetSelectedIndex();"), "2");
    Render();
    EXPECT_EQ(Text("GUILogin04_PlayerName"), "Cedar");
    EXPECT_EQ(Text("GUILogin04_LevelName"), "12");
    EXPECT_EQ(Text("GUILogin04_MapName"), "Sample Plain");
}

TEST_F(SelectPreviewTest, aLastPlayedIdOfZeroOrBeyondTheListSelectsTheFirstSlot)
{
    Characters(2);
    Screen();
    for (const char* id : {"0", "3", "-4", ""})
    {
        SCOPED_TRACE(id);
        Con::setVariable("$Config::AccountActorID", id);
        Eval("Preview.ClearPlayerInfos();");
        EXPECT_EQ(m_preview->m_curSelection, -1);
        EXPECT_EQ(m_preview->SlotCount(), 0u);
        EXPECT_EQ(Eval("return Preview.OnResetPreview();"), "1");
        EXPECT_EQ(m_preview->m_curSelection, 0);
        EXPECT_TRUE(Slot(1)->IsCheckedFlag());
        EXPECT_TRUE(Button("GUILogin04_ButtonCreate")->IsEnabled());
        EXPECT_FALSE(Slot(3)->IsEnabled());
    }
}

TEST_F(SelectPreviewTest, selectingBeyondTheListOrBelowZeroBuildsNothing)
{
    Characters(2);
    Con::setVariable("$Config::AccountActorID", "1");
    Screen();
    Render();
    m_builder.bodies.clear();
    Eval("Preview.SetSelectedIndex(5);");
    EXPECT_EQ(m_preview->m_curSelection, 2);
    EXPECT_EQ(GetClientGameplayState().GetSelectedCharacterIndex(), 0);
    EXPECT_TRUE(m_builder.bodies.empty());
    Eval("Preview.SetSelectedIndex(1);");
    EXPECT_EQ(m_preview->m_curSelection, 1);
    EXPECT_EQ(GetClientGameplayState().GetSelectedCharacterIndex(), 1);
    EXPECT_EQ(m_builder.bodies, std::vector<std::string>{"Briar"});
    Render();
    EXPECT_EQ(Text("GUILogin04_PlayerName"), "Briar");
    // A negative value clears the selection: nothing is built and the texts stay.
    Eval("Preview.SetSelectedIndex(-3);");
    EXPECT_EQ(m_preview->m_curSelection, -1);
    EXPECT_EQ(GetClientGameplayState().GetSelectedCharacterIndex(), 1);
    EXPECT_EQ(m_builder.bodies.size(), 1u);
    Render();
    EXPECT_EQ(Text("GUILogin04_PlayerName"), "Briar");
}

TEST_F(SelectPreviewTest, anEmptyAccountDisablesLoadDeleteAndEveryCharacterButton)
{
    Characters(2);
    Screen();
    Render();
    EXPECT_EQ(Text("GUILogin04_PlayerName"), "Aster");
    GetClientGameplayState().ClearCharacterList();
    EXPECT_EQ(Eval("return Preview.OnResetPreview();"), "1");
    EXPECT_EQ(m_preview->m_playerCount, 0);
    EXPECT_EQ(m_preview->SlotCount(), 0u);
    for (int i = 1; i <= 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Slot(i)->IsEnabled());
        EXPECT_FALSE(Slot(i)->IsCheckedFlag());
        EXPECT_STREQ(Slot(i)->GetButtonText(), "");
    }
    EXPECT_FALSE(Button("GUILogin04_ButtonLoad")->IsEnabled());
    EXPECT_FALSE(Button("GUILogin04_ButtonDelete")->IsEnabled());
    Render();
    EXPECT_EQ(Text("GUILogin04_PlayerName"), "");
    EXPECT_EQ(Text("GUILogin04_MapName"), "");
}

TEST_F(SelectPreviewTest, moreCharactersThanSlotsShowThreeAndHidingClearsTheSlots)
{
    Characters(5);
    Screen();
    EXPECT_EQ(m_preview->m_playerCount, 3);
    EXPECT_STREQ(Slot(3)->GetButtonText(), "Cedar\tLV 12");
    EXPECT_FALSE(Button("GUILogin04_ButtonCreate")->IsEnabled());
    m_preview->OnHide();
    EXPECT_EQ(m_preview->SlotCount(), 0u);
    EXPECT_EQ(m_preview->m_curSelection, -1);
}
} // namespace
