// The gameplay state's login road through its script functions: addresses, login data and the
// remembered account, the creation record and its check, the server list, the character list and
// the map-server address check.
#include <cstring>
#include <gtest/gtest.h>

#include "Common/MD5.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/LoginScriptFunctions.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
class LoginRoadTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        RegisterLoginScriptFunctions();
        State().ResetLoginData();
    }
    void TearDown() override
    {
        State().ResetLoginData();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static ClientGameplayState& State() { return GetClientGameplayState(); }
    static std::string Eval(const std::string& text) { return Con::evaluate(("return " + text + ";").c_str()); }
    static void AddCharacter(RHXu32 id)
    {
        CharacterRecord record{};
        std::memcpy(record.data() + kCharacterIdOffset, &id, 4);
        State().AddCharacter(record.data());
    }
};
} // namespace

TEST_F(LoginRoadTest, addressSettersCutAtTheirFieldAndStayTerminated)
{
    Eval("GamePlay::SetActorServerAddress(\"10.0.0.1:7000\")");
    EXPECT_EQ(Eval("GamePlay::GetActorServerAddress()"), "10.0.0.1:7000");
    Eval("GamePlay::SetChatServerAddress(\"" + std::string(40, 'x') + "\")");
    EXPECT_EQ(Eval("GamePlay::GetChatServerAddress()"), std::string(31, 'x'));
    Eval("GamePlay::SetAccountServerAddress(\"1.2.3.4:5\")");
    EXPECT_EQ(Eval("GamePlay::GetAccountServerAddress()"), "1.2.3.4:5");
    // A double-byte character that would be split at the end is left out whole.
    State().SetDeletePassword((std::string(18, 'p') + "\xB5\xC7").c_str());
    const std::string cut(18, 'p');
    EXPECT_EQ(0, std::memcmp(State().GetDeletePasswordDigest(), GetMD5(cut.data(), 18), 16));
}

TEST_F(LoginRoadTest, loginInfoAndTheRememberedAccount)
{
    Con::setVariable("$Config::AccountName", "old");
    Con::setVariable("$Config::AccountActorServerName", "North");
    Con::setVariable("$Config::AccountActorID", "5");
    Eval("AccountServer::SetLoginInfo(\"new\", \"pw\", 1)");
    EXPECT_STREQ(State().GetAccountName(), "new");
    EXPECT_EQ(0, std::memcmp(State().GetPasswordDigest(), GetMD5("pw", 2), 16));
    EXPECT_EQ(0, std::memcmp(State().GetUpperPasswordDigest(), GetMD5("PW", 2), 16));
    EXPECT_STREQ(reinterpret_cast<const char*>(State().GetCreationRecord().bytes.data()), "new");
    EXPECT_STREQ(Con::getVariable("$Config::AccountActorServerName"), "");
    EXPECT_STREQ(Con::getVariable("$Config::AccountActorID"), "1");
    EXPECT_STREQ(Con::getVariable("$Config::AccountName"), "new");
    EXPECT_STREQ(Con::getVariable("$Config::AccountNameCheck"), "1");

    // The same account again keeps the remembered character; not remembering empties the name.
    Con::setVariable("$Config::AccountActorID", "5");
    Eval("AccountServer::SetLoginInfo(\"new\", \"pw\", 0)");
    EXPECT_STREQ(Con::getVariable("$Config::AccountActorID"), "5");
    EXPECT_STREQ(Con::getVariable("$Config::AccountName"), "");
    EXPECT_STREQ(Con::getVariable("$Config::AccountNameCheck"), "0");
}

TEST_F(LoginRoadTest, loginTextChecksCallTheErrorFunction)
{
    Con::evaluate("function OnParseLoginErrorX(%t) { $loginError = %t; }");
    EXPECT_EQ(Eval("ParseLoginAccountString(\"bob\")"), "1");
    EXPECT_EQ(Eval("ParseLoginAccountString(\"\")"), "0");
    EXPECT_STREQ(Con::getVariable("$loginError"), "Account can not be blank.");
    EXPECT_EQ(Eval("ParseLoginPasswordString(\"\")"), "0");
    EXPECT_STREQ(Con::getVariable("$loginError"), "Password can not be blank.");
}

TEST_F(LoginRoadTest, creationRecordInitialValuesTypesAndCheck)
{
    const RHXu8 initial[CharacterCreationRecord::kSize - 40] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 11, 1};
    EXPECT_EQ(0, std::memcmp(State().GetCreationRecord().bytes.data() + 40, initial, sizeof(initial)));

    Eval("CharMgmt::SetCreationCharacter(7, 3)");
    EXPECT_EQ(Eval("CharMgmt::GetCreationCharacter(7)"), "1") << "setter 7 writes attribute 1, getter 7 reads 7";
    EXPECT_EQ(State().GetCreationRecord().Attribute(1), 3);
    Eval("CharMgmt::SetCreationCharacter(6, 9)");
    EXPECT_EQ(Eval("CharMgmt::GetCreationCharacter(7)"), "9");
    EXPECT_EQ(Eval("CharMgmt::GetCreationCharacter(6)"), "1");
    EXPECT_EQ(Eval("CharMgmt::GetCreationCharacter(8)"), "11");
    EXPECT_EQ(Eval("CharMgmt::GetCreationCharacter(10)"), "0");
    Eval("CharMgmt::SetCreationCharacter(2, 258)");
    EXPECT_EQ(Eval("CharMgmt::GetCreationCharacter(2)"), "2") << "truncated to 8 bits";

    const struct
    {
        const char* name;
        int attribute0;
        bool passes;
    } cases[] = {
        {"Neo-42a", 1, true},        {"ABCDEFGHIJKLMNOP", 0, true}, {"ABCDEFGHIJKLMNOPQ", 0, false},
        {"", 0, false},              {"a_b", 0, false},             {"a b", 0, false},
        {"Neo", 2, false},           {"\xB5\xC7", 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Eval(std::string("CharMgmt::SetCreationCharacter(0, \"") + c.name + "\")");
        Eval("CharMgmt::SetCreationCharacter(1, " + std::to_string(c.attribute0) + ")");
        EXPECT_EQ(Eval("CheckCreatePlayerData()"), c.passes ? "1" : "0");
    }
    // The creation flag must stay 1.
    Eval("CharMgmt::SetCreationCharacter(0, \"Neo\")");
    Eval("CharMgmt::SetCreationCharacter(1, 0)");
    State().GetCreationRecord().bytes[CharacterCreationRecord::kCreationFlag] = 2;
    EXPECT_EQ(Eval("CheckCreatePlayerData()"), "0");
}

TEST_F(LoginRoadTest, serverListStatusByLoadTrimmedTextsAndOutOfRange)
{
    const RHXi16 loads[] = {599, 600, 999, 1000, 1299, 1300};
    for (RHXi16 load : loads)
    {
        ServerListEntry entry;
        std::strcpy(entry.serverName, "  North\t");
        std::strcpy(entry.address, " 10.0.0.1:7000\n");
        std::strcpy(entry.chatAddress, "10.0.0.2:7001 ");
        entry.load = load;
        entry.ping = load / 10;
        State().AddServerEntry(entry);
    }
    EXPECT_EQ(Eval("ServerList::GetServerCountForList()"), "6");
    const char* const statuses[] = {"0", "1", "1", "2", "2", "3"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Eval("ServerList::GetStatusForList(" + std::to_string(i) + ")"), statuses[i]) << loads[i];
    EXPECT_EQ(Eval("ServerList::GetStatusForList(-1)"), "2");
    EXPECT_EQ(Eval("ServerList::GetStatusForList(6)"), "2");
    EXPECT_EQ(Eval("ServerList::GetServerNameForList(0)"), "North");
    EXPECT_EQ(Eval("ServerList::GetIPAddressForList(1)"), "10.0.0.1:7000");
    EXPECT_EQ(Eval("ServerList::GetChatIPAddressForList(2)"), "10.0.0.2:7001");
    EXPECT_EQ(State().GetServerName(0), State().GetServerName(5)) << "interned: one shared copy";
    EXPECT_EQ(Eval("ServerList::GetPingValueForList(5)"), "130");
    EXPECT_EQ(Eval("ServerList::GetPingValueForList(6)"), "0");
    EXPECT_EQ(Eval("ServerList::GetServerNameForList(-1)"), "");
}

TEST_F(LoginRoadTest, characterListSelectionCountAndMapServerStart)
{
    EXPECT_EQ(State().GetSelectedCharacter(), nullptr);
    State().SetSelectedCharacterIndex(2);
    EXPECT_EQ(State().GetSelectedCharacterIndex(), 0) << "an empty list keeps the index";
    EXPECT_FALSE(State().ConnectToMapServer("127.0.0.1:7000")) << "nothing without characters";
    AddCharacter(10);
    AddCharacter(20);
    AddCharacter(30);
    EXPECT_EQ(Eval("GamePlay::GetPlayerCharacterCount()"), "3");
    State().SetSelectedCharacterIndex(5);
    EXPECT_EQ(Eval("GamePlay::GetPreviewSelectPlayerId()"), "10") << "an out-of-range index resets to 0";
    State().SetSelectedCharacterIndex(-1);
    EXPECT_EQ(ClientGameplayState::CharacterId(*State().GetSelectedCharacter()), 10u);
    State().SetSelectedCharacterIndex(2);
    EXPECT_EQ(Eval("GamePlay::GetPreviewSelectPlayerId()"), "30");
    EXPECT_TRUE(State().RenameCharacter(20, "Zed"));
    EXPECT_STREQ(reinterpret_cast<const char*>(State().GetSelectedCharacter()->data() - kCharacterRecordSize +
                                               kCharacterNameOffset),
                 "Zed");
    EXPECT_TRUE(State().RemoveCharacter(20));
    EXPECT_FALSE(State().RemoveCharacter(20));
    EXPECT_EQ(State().FindCharacterIndex(30), 1);
    EXPECT_EQ(State().GetSelectedCharacterIndex(), 0);
    EXPECT_EQ(State().NameFix(99), 0u) << "a missing id reads 0";

    EXPECT_FALSE(State().ConnectToMapServer("map.example.org:7000"));
    EXPECT_FALSE(State().ConnectToMapServer("127.0.0.1"));
}

// The selection screen's texts: name, level and map name by tabs, each read only inside its
// 20-byte field; the selection by script ignores indexes outside the list.
TEST_F(LoginRoadTest, selectionScreenTextsAndSelection)
{
    EXPECT_EQ(Eval("GamePlay::GetPlayerCharacterInfo(0)"), "");
    AddCharacter(10);
    CharacterRecord record{};
    std::memcpy(record.data() + kCharacterNameOffset, "Aster", 5);
    record[44] = 0x2C; // level 300
    record[45] = 0x01;
    std::memset(record.data() + 76, 'M', 20); // a map name filling its field, no terminator
    record[96] = 'X';
    State().AddCharacter(record.data());
    EXPECT_EQ(Eval("GamePlay::GetPlayerCharacterInfo(1)"), "Aster\t300\t" + std::string(20, 'M'));
    EXPECT_EQ(Eval("GamePlay::GetPlayerCharacterInfo(0)"), "\t0\t");
    EXPECT_EQ(Eval("GamePlay::GetPlayerCharacterInfo(2)"), "");
    EXPECT_EQ(Eval("GamePlay::GetPlayerCharacterInfo(-1)"), "");
    Con::evaluate("GamePlay::SetPreviewSelectIndex(1);");
    EXPECT_EQ(State().GetSelectedCharacterIndex(), 1);
    Con::evaluate("GamePlay::SetPreviewSelectIndex(2);");
    Con::evaluate("GamePlay::SetPreviewSelectIndex(-1);");
    EXPECT_EQ(State().GetSelectedCharacterIndex(), 1) << "outside the list the selection stays";
}

TEST(MapServerAddress, onlyDottedIpv4ColonAndDecimalPortPasses)
{
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"127.0.0.1:7000", true}, {"10.1.2.3:1", true},      {"10.1.2.3:65535", true}, {"10.1.2.3:65536", false},
        {"10.1.2.3:0", false},    {"10.1.2.3", false},        {"10.1.2.3:", false},     {"10.1.2.3:70a", false},
        {"10.1.2:7000", false},   {"host:7000", false},       {":7000", false},         {"10.1.2.3: 70", false},
        {"10.1.2.3:+70", false},  {"1.2.3.4:5:6", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStrictMapServerAddress(c.text), c.valid) << c.text;
}

TEST_F(LoginRoadTest, setChatAddressGoesToTheChatSocketAndRefusesLongTexts)
{
    Eval("SetChatAddress(\"10.0.0.9:7100\")");
    EXPECT_STREQ(ChatSocketInstance.GetAddress(), "10.0.0.9:7100");
    Eval("SetChatAddress(\"" + std::string(22, '1') + "\")");
    EXPECT_STREQ(ChatSocketInstance.GetAddress(), "10.0.0.9:7100");
}
