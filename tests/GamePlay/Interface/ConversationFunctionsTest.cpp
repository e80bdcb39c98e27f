// The conversation reply, help-text and page-state script functions, through the console.
#include "GamePlay/Interface/ConversationFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/Conversation.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "TempDir.h"

namespace
{
class ConversationFunctions : public testing::Test
{
  protected:
    void SetUp() override
    {
        files.WriteFile("Data/Help/announce.dlg", std::string(5000, 'a'));
        files.WriteFile("Data/Help/Phyle1.dlg", "");
        files.WriteFile("Data/Help/Phyle4.dlg", std::string(611, 'p'));
        files.WriteFile("Data/Help/Camp2.dlg", "Camp two");
        files.WriteFile("Data/Help/Camp3.dlg", "never read");
        environment = std::make_unique<ScopedResourceEnvironment>(files.Path());
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
        Con::registerBuiltinTypes();
        Con::init();
        RegisterConversationFunctions();
        GetClientGameplayState().SetConversation(nullptr);
    }
    void TearDown() override
    {
        GetClientGameplayState().SetConversation(nullptr);
        for (RHXi32 type = 0; type < ClientGameplayState::kPageTypeCount; ++type)
        {
            GetClientGameplayState().SetCurrentSelectPage(type, -1);
            GetClientGameplayState().SetPageItemNums(type, -1);
        }
        Con::shutdown();
        environment.reset();
    }
    static std::string Eval(const std::string& expression)
    {
        return Con::evaluate(("return " + expression + ";").c_str());
    }
    static void Converse(RHXi32 type, std::initializer_list<std::pair<const char*, RHXi32>> options)
    {
        auto* conversation = new Conversation;
        conversation->type = type;
        for (auto [key, value] : options)
        {
            ConversationOption option;
            std::strncpy(option.key, key, sizeof(option.key) - 1);
            option.value = value;
            conversation->options.push_back(option);
        }
        GetClientGameplayState().SetConversation(conversation);
    }

    TempDir files;
    std::unique_ptr<ScopedResourceEnvironment> environment;
};
} // namespace

TEST_F(ConversationFunctions, withoutAConversationEverythingIsEmpty)
{
    EXPECT_EQ(Eval("GamePlay::GetConversationType()"), "-1");
    EXPECT_EQ(Eval("GamePlay::GetConversationReturnState()"), "-1");
    EXPECT_EQ(Eval("GamePlay::GetConversationOptionMissID(0)"), "");
    const struct
    {
        const char* text;
        const char* sign;
    } kSigns[] = {{"\"\"", "2"}, {"\"?\"", "1"}, {"\"?abc\"", "1"}, {"\"a?\"", "2"}};
    for (const auto& row : kSigns)
        EXPECT_EQ(Eval(std::string("GamePlay::TestConversationOptionTextSign(") + row.text + ")"), row.sign) << row.text;
}

TEST_F(ConversationFunctions, repliesAndMissionIdsOfTheOptions)
{
    Converse(1, {{"1101234", 7}, {"2301234", 8}, {"100", 9}});
    EXPECT_EQ(Eval("GamePlay::GetConversationType()"), "1");
    EXPECT_EQ(Eval("GamePlay::GetConversationOptionMissID(0)"), "1234");
    EXPECT_EQ(Eval("GamePlay::GetConversationOptionMissID(1)"), "3012");
    EXPECT_EQ(Eval("GamePlay::GetConversationOptionMissID(2)"), "");
    EXPECT_EQ(Eval("GamePlay::GetConversationOptionMissID(3)"), "") << "an index past the options";
    Con::evaluate("GamePlay::SetSelectConversationOption(1);");
    EXPECT_EQ(Eval("GamePlay::GetConversationReturnState()"), "8");

    // A kind without options keeps the reply.
    Converse(2, {{"1101234", 7}});
    GetClientGameplayState().SetSelectedReply(-1);
    Con::evaluate("GamePlay::SetSelectConversationOption(0);");
    EXPECT_EQ(Eval("GamePlay::GetConversationReturnState()"), "-1");
}

TEST_F(ConversationFunctions, helpFilesAreReadUpTo611Bytes)
{
    EXPECT_EQ(Eval("GamePlay::ReadNewAnnounce()"), std::string(611, 'a'));
    EXPECT_EQ(Eval("GamePlay::ReadPhyleInfo(4)"), std::string(611, 'p'));
    EXPECT_EQ(Eval("GamePlay::ReadPhyleInfo(1)"), "");
    EXPECT_EQ(Eval("GamePlay::ReadPhyleInfo(2)"), "") << "a missing file";
    EXPECT_EQ(Eval("GamePlay::ReadCampInfo(2)"), "Camp two");
    EXPECT_EQ(Eval("GamePlay::ReadCampInfo(3)"), "") << "only camps 1 and 2 have help texts";
}

TEST_F(ConversationFunctions, pageStatesByType)
{
    for (RHXi32 type = 0; type <= 6; ++type)
    {
        const std::string t = std::to_string(type);
        EXPECT_EQ(Eval("GamePlay::GetCurrentSelectPage(" + t + ")"), "-1") << type;
        EXPECT_EQ(Eval("GamePlay::GetPageItemNums(" + t + ")"), "-1") << type;
        EXPECT_EQ(Eval("GamePlay::GetMaxPages(" + t + ")"), "1") << type;
    }
    Con::evaluate("GamePlay::SetCurrentSelectPage(6, 3); GamePlay::SetPageItemNums(0, 12);"
                  "GamePlay::SetCurrentSelectPage(7, 3); GamePlay::SetPageItemNums(-1, 5);");
    EXPECT_EQ(Eval("GamePlay::GetCurrentSelectPage(6)"), "3");
    EXPECT_EQ(Eval("GamePlay::GetPageItemNums(0)"), "12");
    for (const char* type : {"7", "-1"})
    {
        EXPECT_EQ(Eval(std::string("GamePlay::GetCurrentSelectPage(") + type + ")"), "-1") << type;
        EXPECT_EQ(Eval(std::string("GamePlay::GetPageItemNums(") + type + ")"), "-1") << type;
        EXPECT_EQ(Eval(std::string("GamePlay::GetMaxPages(") + type + ")"), "-1") << type;
    }
}
