// Control profiles without drawing: the fields and their defaults, the template copy, registration
// in GuiDataGroup, font scaling and use counting through a recording font acquisition, the
// "UIStyle" console type, and profiles declared, replaced and redeclared by script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "Platform/Display.h"
#include "ProfileFixtures.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"
#include "UI/Core/UIStyle.h"
#include "UITestSupport.h"

namespace
{
using UITest::ConsoleTest;
using UITest::FontRecorder;
using UITest::ProfileHolder;

std::string Field(CObjectBase* object, const char* name, const char* index = nullptr)
{
    return object->GetFieldText(gStringTable->Intern(name), index ? gStringTable->Intern(index) : nullptr);
}

void SetField(CObjectBase* object, const char* name, const char* value, const char* index = nullptr)
{
    object->SetFieldText(gStringTable->Intern(name), index ? gStringTable->Intern(index) : nullptr, value);
}

using ProfileFields = ConsoleTest;

TEST_F(ProfileFields, registersEveryFieldInOrderWithTheBuiltInDefault)
{
    struct Expected
    {
        const char* name;
        RHXi32 type;
        RHXi32 count;
        const char* value;
    };
    const std::vector<Expected> expected = {
        {"tab", TypeBool, 1, "0"},
        {"canKeyFocus", TypeBool, 1, "0"},
        {"mouseOverSelected", TypeBool, 1, "0"},
        {"modal", TypeBool, 1, "0"},
        {"opaque", TypeBool, 1, "0"},
        {"fillColor", TypeColorI, 1, "0 0 0 0"},
        {"fillColorHL", TypeColorI, 1, "0 0 0 0"},
        {"fillColorNA", TypeColorI, 1, "0 0 0 0"},
        {"border", TypeS32, 1, "0"},
        {"borderThickness", TypeS32, 1, "1"},
        {"borderColor", TypeColorI, 1, "0 0 0 0"},
        {"borderColorHL", TypeColorI, 1, "0 0 0 0"},
        {"borderColorNA", TypeColorI, 1, "0 0 0 0"},
        {"fontType", TypeString, 1, ""},
        {"fontSize", TypeS32, 1, "0"},
        {"fontColors", TypeColorI, 10, "0 0 0 0"},
        {"fontColor", TypeColorI, 1, "0 0 0 0"},
        {"fontColorHL", TypeColorI, 1, "0 0 0 0"},
        {"fontColorNA", TypeColorI, 1, "0 0 0 0"},
        {"fontColorSEL", TypeColorI, 1, "0 0 0 0"},
        {"fontColorUser0", TypeColorI, 1, "0 0 0 0"},
        {"fontColorUser1", TypeColorI, 1, "0 0 0 0"},
        {"fontColorUser2", TypeColorI, 1, "0 0 0 0"},
        {"fontColorUser3", TypeColorI, 1, "0 0 0 0"},
        {"fontColorUser4", TypeColorI, 1, "0 0 0 0"},
        {"fontColorUser5", TypeColorI, 1, "0 0 0 0"},
        {"justify", TypeEnum, 1, "left"},
        {"textOffset", TypePoint2I, 1, "0 0"},
        {"autoSizeWidth", TypeBool, 1, "0"},
        {"autoSizeHeight", TypeBool, 1, "0"},
        {"returnTab", TypeBool, 1, "0"},
        {"numbersOnly", TypeBool, 1, "0"},
        {"cursorColor", TypeColorI, 1, "0 0 0 0"},
        {"bitmap", TypeFilename, 1, ""},
        {"SoundButtonDown", TypeString, 1, ""},
        {"SoundButtonOver", TypeString, 1, ""},
        {"SoundRightMouseDown", TypeString, 1, ""},
        {"FillAsTile", TypeBool, 1, "0"},
    };
    const CDynamicArray<CFieldRecord>& fields = CUIStyle::sClassRecord.m_fields;
    ASSERT_EQ(fields.Count(), expected.size());
    // No "style_default" exists yet: the profile keeps the built-in defaults.
    Eval("new CUIStyle(Plain);");
    CUIStyle* plain = Profile("Plain");
    ASSERT_NE(plain, nullptr);
    for (RHXu32 i = 0; i < fields.Count(); ++i)
    {
        EXPECT_STREQ(fields[i].m_name, expected[i].name) << i;
        EXPECT_EQ(fields[i].m_type, expected[i].type) << expected[i].name;
        EXPECT_EQ(fields[i].m_count, expected[i].count) << expected[i].name;
        // An array field is read element by element.
        const char* index = expected[i].count > 1 ? "9" : nullptr;
        EXPECT_EQ(Field(plain, expected[i].name, index), expected[i].value) << expected[i].name;
    }
}

TEST_F(ProfileFields, theTenFontColoursAreOneArrayWithTheNamedColours)
{
    Eval("new CUIStyle(Colours) { fontColorHL = \"1 2 3 4\"; fontColorUser5 = \"9 9 9 9\"; };");
    CUIStyle* p = Profile("Colours");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Field(p, "fontColors", "1"), "1 2 3 4");
    EXPECT_EQ(Field(p, "fontColors", "9"), "9 9 9 9");
    SetField(p, "fontColors", "5 6 7 8", "3");
    EXPECT_EQ(Field(p, "fontColorSEL"), "5 6 7 8");
    SetField(p, "fontColors", "10 11 12 13", "0");
    // Controls read the colours through the named references.
    EXPECT_EQ(p->m_fontColor.r, 10);
    EXPECT_EQ(&p->m_fontColorNA, &p->m_fontColors[2]);
    EXPECT_EQ(p->m_fontColorSEL.g, 6);
}

TEST_F(ProfileFields, justifyTakesItsFourNamesAndListsThemLeftCenterRightTopRect)
{
    const CFieldRecord* field = CUIStyle::sClassRecord.FindField(gStringTable->Intern("justify"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->m_enumTable, nullptr);
    ASSERT_EQ(field->m_enumTable->count, 4);
    const std::pair<const char*, RHXi32> rows[] = {{"left", 0}, {"center", 2}, {"right", 1}, {"toperect", 3}};
    Eval("new CUIStyle(Aligned);");
    CUIStyle* p = Profile("Aligned");
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(field->m_enumTable->rows[i].text, rows[i].first);
        EXPECT_EQ(field->m_enumTable->rows[i].value, rows[i].second);
        SetField(p, "justify", rows[i].first);
        EXPECT_EQ(p->m_justify, rows[i].second);
        EXPECT_EQ(Field(p, "justify"), rows[i].first);
    }
}

TEST_F(ProfileFields, aNewProfileStartsFromStyleDefaultButNotItsMouseOverSelected)
{
    Eval("new CUIStyle(style_default) {"
         " tab = 1; canKeyFocus = 1; mouseOverSelected = 1; modal = 1; opaque = 1;"
         " fillColor = \"1 1 1 1\"; fillColorHL = \"2 2 2 2\"; fillColorNA = \"3 3 3 3\";"
         " border = 4; borderThickness = 3; borderColor = \"4 4 4 4\"; borderColorHL = \"5 5 5 5\";"
         " borderColorNA = \"6 6 6 6\"; fontType = \"Face\"; fontSize = 14; fontColorUser3 = \"7 7 7 7\";"
         " fontColorNA = \"8 8 8 8\"; justify = \"right\"; textOffset = \"2 3\"; autoSizeWidth = 1;"
         " autoSizeHeight = 1; returnTab = 1; numbersOnly = 1; cursorColor = \"9 9 9 9\";"
         " bitmap = \"ui/frame\"; SoundButtonDown = \"down\"; SoundButtonOver = \"over\";"
         " SoundRightMouseDown = \"right\"; FillAsTile = 1; };");
    // The script's own assignments override what the template gave.
    Eval("new CUIStyle(Child) { border = 2; };");
    CUIStyle* child = Profile("Child");
    ASSERT_NE(child, nullptr);
    for (const CFieldRecord& field : CUIStyle::sClassRecord.m_fields)
    {
        const std::string name = field.m_name;
        if (name == "mouseOverSelected" || name == "border" || name == "fontColors")
            continue;
        EXPECT_EQ(Field(child, field.m_name), Field(Profile("style_default"), field.m_name)) << name;
    }
    EXPECT_EQ(Field(child, "fontColors", "7"), "7 7 7 7");
    EXPECT_FALSE(child->m_mouseOverSelected);
    EXPECT_EQ(child->m_border, 2);
    EXPECT_EQ(child->GetUseCount(), 0);
    EXPECT_EQ(child->GetFont(), nullptr);
}

TEST_F(ProfileFields, aProfileJoinsGuiDataGroupAndIsRefusedWithoutIt)
{
    Eval("new CUIStyle(Joined);");
    ASSERT_NE(Profile("Joined"), nullptr);
    EXPECT_TRUE(GetRootSet(RootSet::GuiDataGroup)->IsMember(Profile("Joined")));

    RootGroupDeleteNamedGroup("GuiDataGroup");
    ASSERT_EQ(GetRootSet(RootSet::GuiDataGroup), nullptr);
    ConsoleCapture console;
    Eval("new CUIStyle(Homeless);");
    EXPECT_EQ(Profile("Homeless"), nullptr);
    EXPECT_TRUE(console.Contains("no GuiDataGroup")) << console.Lines().size();
}

TEST_F(ProfileFields, findAnswersOnlyForProfiles)
{
    Eval("new CUIStyle(Found); new ScriptObject(NotAProfile);");
    CUIStyle* p = reinterpret_cast<CUIStyle*>(1);
    EXPECT_TRUE(CUIStyle::Find("Found", p));
    EXPECT_EQ(p, Profile("Found"));
    EXPECT_FALSE(CUIStyle::Find("NotAProfile", p));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(CUIStyle::Find("Missing", p));
    EXPECT_FALSE(CUIStyle::Find("", p));
}

// ---- Fonts ----

class ProfileFonts : public ConsoleTest
{
  protected:
    CUIStyle* MakeProfile(const char* name, const char* face, RHXi32 size)
    {
        Eval(std::string("new CUIStyle(") + name + ") { fontType = \"" + face + "\"; fontSize = " +
             std::to_string(size) + "; };");
        return Profile(name);
    }
    FontRecorder m_fonts;
};

TEST_F(ProfileFonts, theFontSizeFollowsTheClientSizeHeightRuleFirst)
{
    struct Case
    {
        RHXi32 width, height, fontSize, expected;
    } cases[] = {
        {800, 600, 12, 9},    // 600 x 12 / 768 + 0.55 = 9.93
        {1024, 768, 12, 12},  // the reference size
        {1600, 1200, 12, 12}, // larger never scales up
        {1000, 800, 12, 12},  // width rule: 1000 x 12 / 1024 + 0.55 = 12.27
        {800, 768, 12, 9},    // width rule: 9.93
        {640, 480, 12, 8},    // 7.5 + 0.55
        {1024, 600, 16, 13},  // 12.5 + 0.55
        {0, 0, 12, 12},       // minimised: the size as it is
        {800, 0, 12, 12},
        {0, 600, 12, 12},
    };
    for (const Case& c : cases)
    {
        Platform::SetWindowClientSize(c.width, c.height);
        CUIStyle* p = MakeProfile("Scaled", UITest::kFontFace, c.fontSize);
        m_fonts.Clear();
        p->AcquireResources();
        ASSERT_EQ(m_fonts.Requests().size(), 1u);
        EXPECT_EQ(m_fonts.Requests()[0].size, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(m_fonts.Requests()[0].face, UITest::kFontFace);
        EXPECT_EQ(m_fonts.Requests()[0].directory, UITest::kFontDirectory);
        EXPECT_EQ(CUIStyle::ScaleFontSize(c.fontSize, c.width, c.height), c.expected);
        p->ReleaseResources();
        p->DeleteObject();
    }
}

TEST_F(ProfileFonts, aSecondAcquireLoadsNothingAndTheLastReleaseDropsTheFont)
{
    InstallFont(12);
    CUIStyle* p = MakeProfile("Counted", UITest::kFontFace, 12);
    p->AcquireResources();
    ASSERT_NE(p->GetFont(), nullptr);
    CGraphicFont* font = p->GetFont();
    p->AcquireResources();
    EXPECT_EQ(m_fonts.Requests().size(), 1u);
    EXPECT_EQ(p->GetUseCount(), 2);
    p->ReleaseResources();
    EXPECT_EQ(p->GetFont(), font);
    p->ReleaseResources();
    EXPECT_EQ(p->GetUseCount(), 0);
    EXPECT_EQ(p->GetFont(), nullptr);
    p->ReleaseResources();
    EXPECT_EQ(p->GetUseCount(), 0);
    // In use again: loaded again.
    p->AcquireResources();
    EXPECT_EQ(m_fonts.Requests().size(), 2u);
    EXPECT_NE(p->GetFont(), nullptr);
    p->ReleaseResources();
}

TEST_F(ProfileFonts, aFontThatCannotBeHadIsReportedAndTheProfileStaysInUse)
{
    InstallFont(12);
    struct Case
    {
        const char* face;
        RHXi32 size;
        const char* message;
        bool asked;
    } cases[] = {
        {"NoSuchFace", 12, "Failed to load/create profile font (NoSuchFace/12)", true},
        {UITest::kFontFace, 0, "Failed to load/create profile font (Pinned/0)", false},
        {UITest::kFontFace, -4, "Failed to load/create profile font (Pinned/-4)", false},
        {"", 12, "Failed to load/create profile font (/12)", true},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        m_fonts.Clear();
        CUIStyle* p = MakeProfile("NoFont", c.face, c.size);
        p->AcquireResources();
        EXPECT_EQ(p->GetFont(), nullptr) << c.message;
        EXPECT_EQ(p->GetUseCount(), 1);
        EXPECT_TRUE(console.Contains(c.message)) << c.message;
        EXPECT_EQ(!m_fonts.Requests().empty(), c.asked) << c.message;
        p->ReleaseResources();
        EXPECT_EQ(p->GetUseCount(), 0);
        p->DeleteObject();
    }
}

// ---- The console type ----

class ProfileType : public ConsoleTest
{
  protected:
    static std::string Set(CUIStyle*& field, std::vector<const char*> args)
    {
        Con::setTypedData(TypeUIStyle, &field, 0, static_cast<RHXi32>(args.size()), args.data());
        return Con::getTypedData(TypeUIStyle, &field, 0);
    }
};

TEST_F(ProfileType, isRegisteredAsUIStyleWithOneReferencePerElement)
{
    EXPECT_STREQ(Con::getTypeName(TypeUIStyle), "UIStyle");
    EXPECT_EQ(TypeUIStyle, 24);
    EXPECT_EQ(Con::getTypeSize(TypeUIStyle), sizeof(CUIStyle*));
    CUIStyle* none = nullptr;
    EXPECT_STREQ(Con::getTypedData(TypeUIStyle, &none, 0), "");
}

TEST_F(ProfileType, aMissingNameOrAnotherArgumentCountTakesStyleDefault)
{
    DeclareDefaultProfile();
    Eval("new CUIStyle(Button); new ScriptObject(Impostor);");
    CUIStyle* field = nullptr;
    EXPECT_EQ(Set(field, {"Button"}), "Button");
    const struct
    {
        std::vector<const char*> args;
    } cases[] = {{{"Missing"}}, {{}}, {{"Button", "Button", "Button"}}, {{"Impostor"}}, {{""}}};
    for (const auto& c : cases)
    {
        field = Profile("Button");
        EXPECT_EQ(Set(field, c.args), "style_default") << c.args.size();
    }
}

TEST_F(ProfileType, aDifferentProfileReleasesTheOldOneOnceAndTheSameOneNothing)
{
    DeclareDefaultProfile();
    Eval("new CUIStyle(Button);");
    CUIStyle* button = Profile("Button");
    CUIStyle* def = Profile("style_default");
    FontRecorder fonts;
    button->AcquireResources();
    button->AcquireResources();
    def->AcquireResources();
    CUIStyle* field = button;
    Set(field, {"Button"});
    EXPECT_EQ(button->GetUseCount(), 2);
    Set(field, {"Missing"});
    EXPECT_EQ(field, def);
    EXPECT_EQ(button->GetUseCount(), 1);
    // The new profile is not acquired by the field: the control does that when it wakes.
    EXPECT_EQ(def->GetUseCount(), 1);
    Set(field, {"AlsoMissing"});
    EXPECT_EQ(def->GetUseCount(), 1);
    button->ReleaseResources();
    def->ReleaseResources();
}

TEST_F(ProfileType, withNeitherTheProfileNorStyleDefaultTheFieldHoldsNull)
{
    Eval("new CUIStyle(Button);");
    CUIStyle* field = Profile("Button");
    EXPECT_EQ(Set(field, {"Missing"}), "");
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(Set(field, {"Button"}), "Button");
}

TEST_F(ProfileType, aProfileDeletedUnderTheFieldIsNeitherReadNorReleased)
{
    DeclareDefaultProfile();
    Eval("new CUIStyle(Doomed);");
    CUIStyle* field = Profile("Doomed");
    Eval("Doomed.delete();");
    ASSERT_FALSE(CUIStyle::IsLive(field));
    EXPECT_STREQ(Con::getTypedData(TypeUIStyle, &field, 0), "");
    EXPECT_EQ(Set(field, {"style_default"}), "style_default");
}

// ---- Script ----

using ProfileScripts = ConsoleTest;

TEST_F(ProfileScripts, profilesDeclaredByScriptBindRefreshAndFallBack)
{
    FontRecorder fonts;
    const std::string script = std::string(DefaultProfileScript()) +
                               "new CUIStyle(ButtonProfile) { border = 4; mouseOverSelected = true; };\n"
                               "new UITestProfileHolder(OkButton) { profile = \"ButtonProfile\"; };\n"
                               "$before = OkButton.profile;\n"
                               "$border = ButtonProfile.border @ \" \" @ ButtonProfile.fontSize @ \" \" @"
                               " ButtonProfile.justify @ \" \" @ ButtonProfile.FillAsTile;\n"
                               "OkButton.profile = \"NoSuchProfile\";\n"
                               "$after = OkButton.profile;\n"
                               "OkButton.profile = \"ButtonProfile\";\n";
    Eval(script);
    EXPECT_EQ(Eval("return $before;"), "ButtonProfile");
    // The template gave the font, justification and FillAsTile; the declaration its own border.
    EXPECT_EQ(Eval("return $border;"), "4 12 center 1");
    EXPECT_EQ(Eval("return $after;"), "style_default");
    CUIStyle* first = Profile("ButtonProfile");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Eval("return OkButton.profile;"), "ButtonProfile");

    // The name declared again: a new object, which the old one takes its look from.
    Eval("new CUIStyle(ButtonProfile) { border = 2; fontSize = 20; mouseOverSelected = false;"
         " FillAsTile = false; fontColorUser0 = \"1 2 3 4\"; };");
    CUIStyle* second = Profile("ButtonProfile");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    first->SyncFromNamedProfile();
    EXPECT_EQ(first->m_border, 2);
    EXPECT_EQ(first->m_fontSize, 20);
    EXPECT_EQ(Field(first, "fontColorUser0"), "1 2 3 4");
    EXPECT_TRUE(first->m_mouseOverSelected); // neither of these is taken
    EXPECT_TRUE(first->m_fillAsTile);
    EXPECT_EQ(first->GetFont(), nullptr); // nor the font
}
} // namespace
