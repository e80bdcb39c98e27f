// Object text: the golden text of an object with member, array, filename and dynamic fields; sets
// and selected-only writing; save with its marker splicing; save, exec and compare; dump; numbers
// that scripts stored into fields, written, dumped and copied as their texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Script/Objects/DynamicFieldDictionary.h"
#include "LibraryTestSupport.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/ObjectText.h"
#include "Script/Objects/SetBase.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace
{
using LibraryTest::LibraryFixture;

// A class with a text field, a filename field and a two-element field, in that order.
class TextProbe : public CObjectBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<TextProbe> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    static void InitPersistFields()
    {
        CObjectBase::InitPersistFields();
        CClassBase::AddField("probeLabel", TypeString, OBJECT_FIELD_OFFSET(TextProbe, m_label));
        CClassBase::AddField("probeImage", TypeFilename, OBJECT_FIELD_OFFSET(TextProbe, m_image));
        CClassBase::AddField("probeSlot", TypeS32, OBJECT_FIELD_OFFSET(TextProbe, m_slot), 2);
    }
    const char* m_label = "";
    const char* m_image = "";
    RHXi32 m_slot[2] = {0, 0};
};
CClass<TextProbe> TextProbe::sClassRecord("LibraryTextProbe");

constexpr const char* kBegin = "// ========== AUTOMATICALLY GENERATED CODE ==========\r\n";
constexpr const char* kEnd = "// ================== END OF CODE ===================\r\n";

class ObjectTextTest : public LibraryFixture
{
  protected:
    static std::string Text(CObjectBase* object, RHXu32 indent, bool selectedOnly)
    {
        static char buffer[8192];
        CMemoryStream stream(sizeof buffer, buffer, false, true);
        object->Write(stream, indent, selectedOnly);
        return std::string(buffer, stream.GetPosition());
    }
    TextProbe* MakeProbe(const char* name)
    {
        auto* probe = new TextProbe;
        // As for objects that scripts create, field access by name reaches the member fields.
        probe->SetFlags(ObjectFlags::MemberFieldsOpen);
        EXPECT_TRUE(probe->RegisterWithName(name));
        return probe;
    }
};

TEST_F(ObjectTextTest, anObjectNestedOneLevelWritesItsHeaderFieldsAndDynamicFieldsAt7_14And21Spaces)
{
    TextProbe* probe = MakeProbe("ObjTextP");
    Eval("ObjTextP.probeLabel = \"say \\\"hi\\\"\\t\"; ObjTextP.probeImage = \"Data/ui/a.png\"; ObjTextP.probeSlot[1] = 5; ObjTextP.probeExtra = \"e\";"
         "ObjTextP.gone = \"x\"; ObjTextP.gone = \"\";");
    // A dynamic field under a member's name is never written.
    ASSERT_NE(probe->GetDynamicFields(), nullptr);
    probe->GetDynamicFields()->Set(gStringTable->Intern("PROBELABEL"), "dup");
    const std::string expected = "       new LibraryTextProbe(ObjTextP) {\r\n"
                                 "              probeLabel = \"say \\\"hi\\\"\\t\";\r\n"
                                 "              probeImage = \"Data/ui/a.png\";\r\n"
                                 "              probeSlot[0] = \"0\";\r\n"
                                 "              probeSlot[1] = \"5\";\r\n"
                                 "                     probeExtra = \"e\";\r\n"
                                 "       };\r\n";
    EXPECT_EQ(Text(probe, 1, false), expected);
    // Filename values under $DocRoot or $ModRoot are written relative to them.
    Con::setVariable("$DocRoot", "data/UI/");
    EXPECT_NE(Text(probe, 0, false).find("probeImage = \"./a.png\";"), std::string::npos);
    Con::setVariable("$DocRoot", "");
    Con::setVariable("$ModRoot", "Data/");
    EXPECT_NE(Text(probe, 0, false).find("probeImage = \"~/ui/a.png\";"), std::string::npos);
    Con::setVariable("$ModRoot", "");
    probe->DeleteObject();
}

TEST_F(ObjectTextTest, setsNestTheirMembersAndSelectedOnlySkipsUnselectedHeaders)
{
    auto* set = new CSetBase;
    ASSERT_TRUE(set->RegisterWithName("ObjTextS"));
    TextProbe* a = MakeProbe("ObjTextA");
    TextProbe* b = MakeProbe("ObjTextB");
    set->AddObject(a);
    set->AddObject(b);
    a->SetFlags(ObjectFlags::Selected);
    EXPECT_EQ(Text(set, 0, false), "new CSetBase(ObjTextS) {\r\n\r\n"
                                   "       new LibraryTextProbe(ObjTextA) {\r\n"
                                   "              probeSlot[0] = \"0\";\r\n"
                                   "              probeSlot[1] = \"0\";\r\n"
                                   "       };\r\n"
                                   "       new LibraryTextProbe(ObjTextB) {\r\n"
                                   "              probeSlot[0] = \"0\";\r\n"
                                   "              probeSlot[1] = \"0\";\r\n"
                                   "       };\r\n"
                                   "};\r\n");
    EXPECT_EQ(Text(set, 1, true), "       new LibraryTextProbe(ObjTextA) {\r\n"
                                  "              probeSlot[0] = \"0\";\r\n"
                                  "              probeSlot[1] = \"0\";\r\n"
                                  "       };\r\n");
    a->DeleteObject();
    b->DeleteObject();
    set->DeleteObject();
}

TEST_F(ObjectTextTest, aSetHoldingItselfIsWrittenToABoundedDepthWithAnError)
{
    auto* set = new CSetBase;
    ASSERT_TRUE(set->RegisterWithName("ObjTextLoop"));
    set->AddObject(set);
    std::vector<char> buffer(1 << 20);
    CMemoryStream stream(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    set->Write(stream, 0, false);
    const std::string text(buffer.data(), stream.GetPosition());
    std::size_t headers = 0;
    for (std::size_t at = text.find("new CSetBase(ObjTextLoop)"); at != std::string::npos;
         at = text.find("new CSetBase(ObjTextLoop)", at + 1))
        ++headers;
    EXPECT_EQ(headers, 256u);
    EXPECT_NE(Joined().find("nested deeper than 256 sets"), std::string::npos) << Joined();
    set->RemoveObject(set);
    set->DeleteObject();
}

TEST_F(ObjectTextTest, saveSplicesBetweenTheMarkersAndKeepsTheRestOfTheFile)
{
    TextProbe* probe = MakeProbe("ObjTextP");
    probe->m_slot[0] = 3;
    const std::string body = Text(probe, 0, false);
    m_dir.WriteFile("Data/keep.cs", std::string("before\r\n") + kBegin + "old text\r\n" + kEnd + "after\n");
    Rescan();
    EXPECT_EQ(Call({"ObjTextP.save", "Data/keep.cs"}), "");
    ASSERT_TRUE(ObjectText::Save(probe, "Data/keep.cs", false));
    const std::string saved = m_dir.ReadFile("Data/keep.cs");
    EXPECT_EQ(saved, std::string("before\r\n") + kBegin + body + kEnd + "after\r\n");
    ASSERT_TRUE(ObjectText::Save(probe, "Data/keep.cs", false));
    EXPECT_EQ(m_dir.ReadFile("Data/keep.cs"), saved);
    EXPECT_FALSE(Con::isVariable("$DocRoot"));
    EXPECT_FALSE(Con::isVariable("$ModRoot"));

    m_dir.WriteFile("Data/plain.cs", "line one\nline two");
    Rescan();
    ASSERT_TRUE(ObjectText::Save(probe, "Data/plain.cs", false));
    EXPECT_EQ(m_dir.ReadFile("Data/plain.cs"), std::string("line one\r\nline two\r\n") + kBegin + body + kEnd);

    m_dir.WriteFile("Elsewhere/x.cs", "untouched");
    EXPECT_FALSE(ObjectText::Save(probe, "Elsewhere/x.cs", false));
    EXPECT_EQ(m_dir.ReadFile("Elsewhere/x.cs"), "untouched");
    probe->DeleteObject();
}

TEST_F(ObjectTextTest, savedTextRecreatesTheObjectWhenExecuted)
{
    const std::string setup = Eval(
        "new LibraryTextProbe(ObjTextRound) { probeLabel = \"two words\\nand a line\"; probeImage = \"Data/ui/a.png\";"
        " probeSlot[1] = -4; }; ObjTextRound.probeTag = \"\\c1colour\";"
        "return ObjTextRound.save(\"Data/round.cs\");");
    ASSERT_EQ(setup, "1");
    const std::string first = m_dir.ReadFile("Data/round.cs");
    EXPECT_NE(first.find("probeImage = \"./ui/a.png\";"), std::string::npos);
    Eval("ObjTextRound.delete();");
    ASSERT_EQ(Call({"exec", "Data/round.cs"}), "1");
    EXPECT_EQ(Eval("return ObjTextRound.probeLabel;"), "two words\nand a line");
    EXPECT_EQ(Eval("return ObjTextRound.probeSlot[1];"), "-4");
    EXPECT_EQ(Eval("return ObjTextRound.probeTag;"), "\x03" "colour");
    EXPECT_EQ(Eval("return ObjTextRound.probeImage;"), "Data/ui/a.png");
    ASSERT_EQ(Eval("return ObjTextRound.save(\"Data/round.cs\");"), "1");
    EXPECT_EQ(m_dir.ReadFile("Data/round.cs"), first);
    Eval("ObjTextRound.delete();");
}

TEST_F(ObjectTextTest, dumpListsSortedFieldsAndMethods)
{
    TextProbe* probe = MakeProbe("ObjTextD");
    Eval("ObjTextD.probeLabel = \"L\"; ObjTextD.zetaField = \"z\"; ObjTextD.AlphaField = \"a\"; ObjTextD.empty = \"\";");
    const std::vector<std::string> lines = ObjectText::DumpLines(probe);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Member Fields:");
    EXPECT_EQ(lines[1], "  probeLabel = \"L\"");
    EXPECT_EQ(lines[2], "  probeSlot[0] = \"0\"");
    EXPECT_EQ(lines[3], "  probeSlot[1] = \"0\"");
    EXPECT_EQ(lines[4], "Tagged Fields:");
    EXPECT_EQ(lines[5], "  AlphaField = \"a\"");
    EXPECT_EQ(lines[6], "  zetaField = \"z\"");
    EXPECT_EQ(lines[7], "Methods:");
    bool sawSave = false;
    for (std::size_t i = 8; i < lines.size(); ++i)
        sawSave = sawSave || lines[i] == "  save() - obj.save(fileName, <selectedOnly>)";
    EXPECT_TRUE(sawSave);
    probe->DeleteObject();
}

// Fields counted by script through a local (member fields converted by their types, dynamic
// fields keeping their number texts) are written, dumped and copied as those texts.
TEST_F(ObjectTextTest, numbersStoredByScriptAreWrittenDumpedAndCopiedAsTheirTexts)
{
    TextProbe* probe = MakeProbe("ObjTextN");
    Eval("function objTextCount(%o) { for (%i = 0; %i < 3; %i++) { %o.count = %o.count + 0.5;"
         " %o.probeSlot[1] = %o.probeSlot[1] + 1.5; %o.probeLabel = %o.probeLabel + 2; }"
         " %o.minus = 0 * -1; %o.big = 999999 + 1; %o.third = 1 / 3; return %o.count + 0; }");
    EXPECT_EQ(Eval("return objTextCount(ObjTextN);"), "1.5");
    const std::vector<std::string> lines = ObjectText::DumpLines(probe);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + 10),
        (std::vector<std::string>{"Member Fields:", "  probeLabel = \"6\"", "  probeSlot[0] = \"0\"",
                                  "  probeSlot[1] = \"3\"", "Tagged Fields:", "  big = \"1e+06\"", "  count = \"1.5\"",
                                  "  minus = \"-0\"", "  third = \"0.333333\"", "Methods:"}));
    const std::string text = Text(probe, 0, false);
    for (const char* line : {"       probeLabel = \"6\";\r\n", "       probeSlot[1] = \"3\";\r\n",
                             "              count = \"1.5\";\r\n", "              minus = \"-0\";\r\n",
                             "              big = \"1e+06\";\r\n", "              third = \"0.333333\";\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The copy reads the texts: counting it on changes neither object's number behind the other's.
    Eval("new LibraryTextProbe(ObjTextNC : ObjTextN);");
    CObjectBase* copy = LookupObject("ObjTextNC");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Eval("return objTextCount(ObjTextNC);"), "3");
    EXPECT_EQ(Eval("return ObjTextN.count SPC ObjTextN.third * 3 SPC ObjTextNC.probeSlot[1] SPC ObjTextNC.minus;"),
              "1.5 0.999999 6 -0");
    copy->DeleteObject();
    probe->DeleteObject();
}
} // namespace
