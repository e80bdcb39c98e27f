// Conversations and dialog texts: the dialog file, the quiz bank and its shuffle, the text
// substitutions and the conversation's wire form.
#include "GamePlay/Common/Conversation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "DialogTableWriter.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/DialogTextTable.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
bool ReadTable(CDialogTextTable& table, std::vector<std::uint8_t> bytes)
{
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    return table.Read(stream);
}

TEST(DialogTextTable, cutsLongTextsKeepsTheFirstDuplicateAndInsertsOnMiss)
{
    CDialogTextTable table;
    const std::string exact(1022, 'a');
    const std::string longer = std::string(1022, 'b') + "X";
    ASSERT_TRUE(ReadTable(table, WriteDialogTable({{"exact", exact},
                                                   {"longer", longer},
                                                   {"next", "hello"},
                                                   {"next", "second"},
                                                   {"twentycharactername!", "t"}})));
    EXPECT_EQ(table.Find("exact"), exact + "\n");
    EXPECT_EQ(table.Find("longer"), std::string(1022, 'b') + "\n");
    EXPECT_EQ(table.Find("next"), "hello\n"); // the next text starts right; the first stays
    EXPECT_EQ(table.Find("twentycharactername!"), "t\n");
    EXPECT_FALSE(table.Contains("missing"));
    EXPECT_EQ(table.Find("missing"), "");
    EXPECT_TRUE(table.Contains("missing"));
}

TEST(DialogTextTable, refusesOrCutsDamagedFiles)
{
    CDialogTextTable table;
    EXPECT_FALSE(ReadTable(table, WriteDialogTable({{"a", "x"}}, -1)));
    EXPECT_EQ(table.Count(), 0u);
    // A count far past the file: only the records the file holds; the text length past the end is
    // cut to what is there.
    std::vector<std::uint8_t> big = WriteDialogTable({{"a", "xyz"}}, 0x7FFFFFFF);
    ASSERT_TRUE(ReadTable(table, big));
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.Find("a"), "xyz\n");
    std::vector<std::uint8_t> cut = WriteDialogTable({{"b", "abcdef"}});
    cut.resize(cut.size() - 3);
    CDialogTextTable other;
    ASSERT_TRUE(ReadTable(other, cut));
    EXPECT_EQ(other.Find("b"), "abc\n");
    CDialogTextTable empty;
    EXPECT_TRUE(ReadTable(empty, WriteDialogTable({})));
    EXPECT_FALSE(ReadTable(empty, {1, 0}));
}

TEST(Substitutions, replaceByTheSexAndTheNameAndStayInTheBuffer)
{
    struct Case
    {
        RHXi32 sex;
        const char* expected;
    };
    const Case cases[] = {
        {0, "Hi older brother, young fellow Ann; older brother"},
        {1, "Hi older sister, little girl Ann; older sister"},
        {2, "Hi <old brother/older sister>, <young fellow/little girl> Ann; <old brother/older sister>"},
    };
    for (const Case& c : cases)
    {
        char text[256] = "Hi <old brother/older sister>, <young fellow/little girl> <PLAYNAME>; "
                         "<old brother/older sister>";
        ReplaceKinshipTerms(text, sizeof text, c.sex);
        ReplacePlayerName(text, sizeof text, "Ann");
        EXPECT_STREQ(text, c.expected) << c.sex;
    }
    // A name holding the tag is not replaced again.
    char looped[64] = "<PLAYNAME>!";
    ReplacePlayerName(looped, sizeof looped, "<PLAYNAME>");
    EXPECT_STREQ(looped, "<PLAYNAME>!");
    // Growth past the buffer is cut at a character boundary: a GBK character is not split.
    char grown[256];
    std::string source(240, 'x');
    source += "<PLAYNAME>";
    std::strcpy(grown, source.c_str());
    ReplacePlayerName(grown, sizeof grown, "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1");
    EXPECT_EQ(std::strlen(grown), 254u); // 240 + 7 whole characters; the eighth would pass 255
    EXPECT_EQ(static_cast<unsigned char>(grown[253]), 0xA1);
}

class ConversationTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
    }
    void TearDown() override
    {
        Conversation::SetRandomSource(nullptr);
        GetClientGameplayState().SetConversationMode(0, 0);
        g_DialogTexts.RemoveAll();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static void ReadBank(Conversation& conversation, const std::string& text, RHXi32 number)
    {
        std::vector<char> bytes(text.begin(), text.end());
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        conversation.ReadProblemLines(stream, number);
    }
};

TEST_F(ConversationTest, aQuizTakesFourAnswersWithTheirIdsInTheShuffledOrder)
{
    // Draws 2, 0, 3: swap(0,2) -> C B A D; swap(1,0) -> B C A D; swap(2,3) -> B C D A.
    std::vector<RHXu32> draws = {2, 4, 7};
    std::size_t next = 0;
    Conversation::SetRandomSource([&] { return draws[next++]; });
    Conversation conversation;
    conversation.type = 3;
    ReadBank(conversation, "11 Other a b c d\r\n12 Question A B C D E\n13 Later w x y z\n", 12);
    EXPECT_EQ(conversation.problem.number, 12);
    EXPECT_STREQ(conversation.GetProblemTitle(), "Question");
    const char* order[] = {"B", "C", "D", "A"};
    const RHXi32 ids[] = {100122, 100123, 100124, 100121};
    ASSERT_EQ(conversation.GetOptionCount(), 4);
    for (RHXi32 k = 0; k < 4; ++k)
    {
        EXPECT_STREQ(conversation.GetProblemAnswer(k), order[k]);
        EXPECT_EQ(conversation.GetOptionValue(k), ids[k]);
    }
    EXPECT_EQ(conversation.GetProblemAnswer(4), nullptr);
    EXPECT_EQ(conversation.GetOptionValue(4), -1);
    EXPECT_EQ(next, 3u);

    // A number not in the bank, and a bank line past 639 bytes whose rest is not a line.
    Conversation absent;
    ReadBank(absent, "12 " + std::string(636, 'q') + " 99 x\n", 99);
    EXPECT_EQ(absent.problem.number, 0);
    EXPECT_TRUE(absent.options.empty());
    // With no bank file at all nothing is added.
    Conversation missing;
    missing.LoadProblemFile(12);
    EXPECT_TRUE(missing.options.empty());
}

TEST_F(ConversationTest, unpacksEachKindAndCopiesTheTriggerIntoTheState)
{
    std::vector<RHXu8> bytes(512, 0);
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    out.WriteInt(1, 16);
    out.WriteInt(2, 4);
    out.WriteInt(1234, 16);
    out.WriteFlag(true);
    out.WriteString("greeting_of_aster_long");
    out.WriteInt(2, 4);
    out.WriteString("100123");
    out.WriteSignedInt(-5, 32);
    out.WriteString("Q12345");
    out.WriteSignedInt(7, 32);
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Conversation conversation;
    conversation.Unpack(nullptr, &in);
    ASSERT_FALSE(in.GetError());
    EXPECT_STREQ(conversation.textKey, "greeting_of_ast"); // cut to 15
    EXPECT_EQ(conversation.triggerType, 2);
    EXPECT_EQ(conversation.triggerMission, 1234);
    EXPECT_EQ(GetClientGameplayState().GetConversationMode(), 2);
    EXPECT_EQ(GetClientGameplayState().GetConversationId(), 1234);
    ASSERT_EQ(conversation.GetOptionCount(), 2);
    EXPECT_EQ(conversation.GetOptionValue(0), -5);
    char code[64];
    EXPECT_STREQ(conversation.GetOptionMissionId(0, code, sizeof code), "123");
    EXPECT_STREQ(conversation.GetOptionMissionId(1, code, sizeof code), "1234");
    EXPECT_STREQ(conversation.GetOptionMissionId(2, code, sizeof code), "");

    // Kinds 0 and 6 carry nothing after the header; kind 2 reports no options.
    for (RHXu32 kind : {0u, 6u})
    {
        std::vector<RHXu8> small(16, 0);
        CPacketStream w(small.data(), static_cast<RHXi32>(small.size()));
        w.WriteInt(kind, 16);
        w.WriteInt(0, 4);
        w.WriteInt(0, 16);
        CPacketStream r(small.data(), static_cast<RHXi32>(small.size()));
        Conversation plain;
        plain.Unpack(nullptr, &r);
        EXPECT_EQ(r.GetBitPosition(), 36) << kind;
        EXPECT_EQ(plain.GetOptionCount(), 0);
    }
    conversation.type = 2;
    EXPECT_EQ(conversation.GetOptionCount(), 0);

    // A cut conversation leaves the state's trigger alone.
    GetClientGameplayState().SetConversationMode(0, 0);
    CPacketStream cut(bytes.data(), 5);
    Conversation broken;
    broken.Unpack(nullptr, &cut);
    EXPECT_TRUE(cut.GetError());
    EXPECT_EQ(GetClientGameplayState().GetConversationId(), 0);
}

TEST_F(ConversationTest, textsComeFromTheTableOrTheLiteralAndOptionsUnsubstituted)
{
    ASSERT_TRUE(
        [&]
        {
            std::vector<std::uint8_t> bytes = WriteDialogTable({{"hello", "Hi <PLAYNAME>"}, {"opt", "Go <PLAYNAME>"}});
            CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
            return g_DialogTexts.Read(stream);
        }());
    Conversation conversation;
    conversation.type = 1;
    std::strcpy(conversation.textKey, "hello");
    ConversationOption option;
    std::strcpy(option.key, "opt");
    conversation.options.push_back(option);
    char text[256];
    // Without a local player the tags stay.
    EXPECT_STREQ(conversation.GetText(text, sizeof text), "Hi <PLAYNAME>\n");
    EXPECT_STREQ(conversation.GetOptionText(0, text, sizeof text), "Go <PLAYNAME>\n");
    EXPECT_STREQ(conversation.GetOptionText(1, text, sizeof text), "");
    conversation.textIsKey = false;
    std::strcpy(conversation.text, "Literal");
    EXPECT_STREQ(conversation.GetText(text, sizeof text), "Literal");
}

TEST_F(ConversationTest, scriptMethodsSetTheFields)
{
    Conversation::RegisterScriptMethods();
    auto* conversation = new Conversation;
    ASSERT_TRUE(conversation->RegisterWithName("TestTalk"));
    Con::evaluate("TestTalk.SetType(5); TestTalk.SetTriggerType(1); TestTalk.SetTriggerMission(\"42x\");"
                  "TestTalk.SetListText(\"Quest\", 7); TestTalk.AddOption(\"100777\", \"-3\");",
                  false, nullptr);
    EXPECT_EQ(conversation->type, 5);
    EXPECT_EQ(conversation->triggerType, 1);
    EXPECT_EQ(conversation->triggerMission, 42);
    EXPECT_STREQ(conversation->textKey, "Quest : 7");
    ASSERT_EQ(conversation->GetOptionCount(), 1);
    EXPECT_EQ(conversation->GetOptionValue(0), -3);
    Con::evaluate("TestTalk.SetLongText(\"A long text\");", false, nullptr);
    EXPECT_FALSE(conversation->textIsKey);
    EXPECT_STREQ(conversation->text, "A long text");
    conversation->DeleteObject();
}
} // namespace

// The gameplay state has static storage: a conversation it still holds when the program ends is let
// go by its destructor after the other statics of the program are gone, which must not touch freed
// state.
TEST_F(ConversationTest, aConversationStillHeldAtExitIsLetGoCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* conversation = new Conversation;
            if (!conversation->RegisterWithName("HeldTalk"))
                std::exit(2);
            GetClientGameplayState().SetConversation(conversation);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
