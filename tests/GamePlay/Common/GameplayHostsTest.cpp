// The gameplay state's hosts behind the account protocol: a login answer, a character list and a
// redirect fill and drive the one gameplay state.
#include <cstring>
#include <gtest/gtest.h>

#include "ChatFrameWriter.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "Network/ChatProtocol.h"
#include "Network/ClientPacketHandler.h"
#include "Network/GameConnHost.h"
#include "Network/TcpObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
class GameplayHostsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        InstallGameplayHosts();
        GetClientGameplayState().ResetLoginData();
        m_account = new CTcpObject;
        ASSERT_TRUE(m_account->RegisterWithName("AccountTest"));
        m_account->Protocol().m_connected = true;
    }
    void TearDown() override
    {
        m_account->DeleteObject();
        SetChatGameplayHost(nullptr);
        IGameConnHost::Set(nullptr);
        SetPlayerGameplayHost(nullptr);
        GhostHooks::SetPlayerTable(nullptr);
        GhostHooks::SetLocalPlayer(nullptr);
        ClientGameplayState::SetDragShortcutLookup({});
        GetClientGameplayState().ResetLoginData();
        ResetConnectState();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    void Receive(RHXu8 sub, const ChatBodyWriter& body)
    {
        const Bytes frame = ServerFrame(2, sub, body.Data());
        m_account->OnReceive(frame.data(), static_cast<RHXi32>(frame.size()));
    }
    static Bytes Record(RHXu32 id, const std::string& mapId)
    {
        Bytes record(2128, 0);
        std::memcpy(record.data() + 40, &id, 4);
        std::memcpy(record.data() + 56, mapId.data(), mapId.size());
        return record;
    }
    CTcpObject* m_account = nullptr;
};
} // namespace

TEST_F(GameplayHostsTest, theMapNameKeptWhenTheWorldIsEnteredGivesTheChatItsMapId)
{
    EXPECT_EQ(CChatProtocol::CurrentMapId(), 0u);
    IGameConnHost::Get().SetCurrentMapName("MAP1001");
    EXPECT_STREQ(GetClientGameplayState().GetCurrentMapName(), "MAP1001");
    EXPECT_STREQ(GetChatGameplayHost().GetCurrentMapName(), "MAP1001");
    EXPECT_EQ(CChatProtocol::CurrentMapId(), 1001u);
    // A fresh login forgets it.
    GetClientGameplayState().ResetLoginData();
    EXPECT_STREQ(GetChatGameplayHost().GetCurrentMapName(), "");
}

TEST_F(GameplayHostsTest, loginListAndRedirectReachTheGameplayState)
{
    // The player's questions reach the gameplay layer's host too.
    EXPECT_NE(dynamic_cast<CGameplayPlayerHost*>(&GetPlayerGameplayHost()), nullptr);
    ClientGameplayState& state = GetClientGameplayState();
    state.SetLoginInfo("tester", "pw", false);
    Receive(8, ChatBodyWriter().U8(2).U32(0x1111).U32(0x2222).U8(1).String("Area").String(" North ")
                   .String("127.0.0.1:7001").String("127.0.0.1:7002").U16(700));
    EXPECT_EQ(state.GetLoginFirst(), 0x1111u);
    EXPECT_EQ(state.GetServerCount(), 1u);
    EXPECT_STREQ(state.GetServerName(0), "North");
    EXPECT_EQ(state.GetServerStatus(0), 1);

    Receive(10, ChatBodyWriter().U8(0).U8(2).U8(0).U32(2128).Raw(Record(5, "map7")).U32(1).U8(0).U32(2128)
                    .Raw(Record(6, "map9")).U32(0));
    ASSERT_EQ(state.GetCharacterCount(), 2u);
    EXPECT_EQ(state.NameFix(5), 1u);

    // A redirect for another account, or an unknown character, changes nothing.
    Receive(18, ChatBodyWriter().U8(0).String("other").U32(6).String("127.0.0.1:7003"));
    Receive(18, ChatBodyWriter().U8(0).String("tester").U32(8).String("127.0.0.1:7003"));
    EXPECT_EQ(state.GetSelectedCharacterIndex(), 0);
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kIdle);

    Receive(18, ChatBodyWriter().U8(0).String("tester").U32(6).String("127.0.0.1:7003"));
    EXPECT_EQ(state.GetSelectedCharacterIndex(), 1);
    EXPECT_STREQ(state.GetTransportMapId(), "map9");
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kAsking);
    EXPECT_EQ(ClientPacketHandler::GetConnectState().address.port, 7003);
}

namespace
{
TEST_F(GameplayHostsTest, chatItemTagsCountOnlyItemsWithATemplate)
{
    const std::vector<std::uint8_t> bytes = {0, 0, 0, 0}; // no records: only the built-in ones
    ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    EXPECT_TRUE(GetChatGameplayHost().IsKnownItem(0));
    EXPECT_TRUE(GetChatGameplayHost().IsKnownItem(2));
    EXPECT_FALSE(GetChatGameplayHost().IsKnownItem(12003));
    g_ItemRepository.Clear();
    EXPECT_FALSE(GetChatGameplayHost().IsKnownItem(0));
}
} // namespace

TEST_F(GameplayHostsTest, aDragFindsTheItemItsSlotNamesOnTheLocalPlayerAndShowsItsIcon)
{
    ItemTemplate record;
    record.Code = "ITEM05_1_001";
    record.Kind = 5;
    record.IconName = "potion.tga";
    Player local;
    GameplayDoubles::CapturingGameConn connection;
    connection.SetControlObject(&local);
    auto* shortcut = new ItemShortcut();
    auto* item = new CItem();
    item->SetTemplate(&record);
    shortcut->ReplaceItem(item);
    ASSERT_TRUE(local.SetInventorySlot(4, OwnItemShortcut(shortcut)));

    ClientGameplayState& state = GetClientGameplayState();
    state.EnableCursorModes();
    EXPECT_EQ(state.BeginDragShortcut(1, 5, 0, 1, 0, 0), nullptr) << "an empty slot";
    EXPECT_EQ(state.BeginDragShortcut(1, 4, 0, 1, 0, 0), shortcut);
    EXPECT_EQ(state.GetDragIcon(), "Data/Item/potion.tga");
    state.ClearDragShortcut();
    connection.SetControlObject(nullptr);
}
