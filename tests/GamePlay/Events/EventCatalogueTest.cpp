// The numbering of the program's event classes: each class's wire value and direction.
#include "GamePlay/Events/EventCatalogue.h"

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "Network/NetConn.h"
#include "Network/NetworkEvent.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ClassBase.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
class EventCatalogue : public testing::Test
{
  protected:
    void SetUp() override
    {
        LinkEventClasses();
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
    }
    void TearDown() override
    {
        Con::shutdown();
        CStringTable::Destroy();
    }
};

struct Row
{
    RHXi32 wire;
    const char* name;
    RHXi32 direction;
};
// The wire contract with the map server.
constexpr Row kCatalogue[] = {
    {0, "BankEvent", 1},          {1, "BeSummonedEvent", 1},         {2, "CClientGamePlayEvent", 2},
    {3, "CClientMessageEvent", 1}, {4, "CDataBlockEvent", 1},        {5, "CServerGamePlayEvent", 1},
    {6, "CServerMessageEvent", 2}, {7, "ConversationEvent", 1},      {8, "DropItemEvent", 0},
    {9, "EquipSkillEvent", 1},    {10, "EquipmentEvent", 1},         {11, "GetSaleListEvent", 1},
    {12, "GhostAlwaysObjectEvent", 0}, {13, "GhostingMessageEvent", 0}, {14, "InitAreaEvent", 1},
    {15, "InventoryEvent", 1},    {16, "ItemComposeEvent", 1},       {17, "ItemCoolTimeEvent", 1},
    {18, "ItemEmbedEvent", 1},    {19, "ItemPurityEvent", 1},        {20, "ItemSplitEvent", 1},
    {21, "LearnFlagEvent", 1},    {22, "LightningStrikeEvent", 1},   {23, "LuckyStarEvent", 1},
    {24, "MailEvent", 1},         {25, "MapCompleteFlagEvent", 1},   {26, "MissionCompleteFlagEvent", 1},
    {27, "MissionEvent", 1},      {28, "NetStringEvent", 0},         {29, "NpcShopEvent", 1},
    {30, "OtherEquipmentEvent", 1}, {31, "PickupAllItemEvent", 0},   {32, "PlayerBaseProEvent", 1},
    {33, "ReliveQuestionEvent", 1}, {34, "RemoteCommandEvent", 0},   {35, "SaleItemEvent", 1},
    {36, "SetMissionCRCEvent", 1}, {37, "ShortcutPanelEvent", 1},    {38, "SkillCoolTimeEvent", 1},
    {39, "SkillEvent", 1},        {40, "TradeDataEvent", 1},         {41, "TradeStateEvent", 1},
    {42, "TransportEvent", 1},    {43, "WarnMessageEvent", 1},       {44, "YuanBaoMarkEvent", 1},
};
} // namespace

TEST_F(EventCatalogue, everyEventClassHasItsWireValueAndDirection)
{
    EXPECT_EQ(LinkEventClasses(), 45u);
    for (const Row& row : kCatalogue)
    {
        CClassBase* record = CClassBase::FindByClassId(kClassIdGroupEvent + row.wire);
        ASSERT_NE(record, nullptr) << row.name;
        EXPECT_STREQ(record->m_className, row.name);
        EXPECT_EQ(record->m_direction, row.direction) << row.name;
        EXPECT_EQ(record->m_classGroup, kClassGroupDefault) << row.name;
        CScriptBase* made = CClassBase::CreateByClassId(kClassIdGroupEvent + row.wire);
        EXPECT_NE(dynamic_cast<CNetworkEvent*>(made), nullptr) << row.name;
        delete made;
    }
    EXPECT_EQ(CClassBase::FindByClassId(kClassIdGroupEvent + 45), nullptr);
}
