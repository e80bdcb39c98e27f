// The movement and combat script functions, called through the console against a control player on
// a capturing game connection.
#include "GamePlay/Interface/MovementCombatFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "Script/Console/Console.h"

namespace
{
class MovementCombatFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterMovementCombatFunctions();
        SetGameplayRequestPoster(&m_poster);
    }
    void TearDown() override
    {
        SetGameplayRequestPoster(nullptr);
        GameplayDoubles::StopScriptWorld();
    }

    CClientRequestPoster m_poster;
};
} // namespace

TEST_F(MovementCombatFunctionsTest, closingTheWatchedEquipmentNeedsTheConnectionAndTheWatchingFlag)
{
    struct Case
    {
        bool connected;
        bool watching;
        bool closes;
    } const cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.connected ? "connected" : "offline") + (c.watching ? " watching" : " idle"));
        Player player;
        Player watched;
        player.SetInteractObject(&watched);
        ASSERT_TRUE(player.SetOtherEquipmentSlot(4, OwnItemShortcut(new ItemShortcut())));
        if (c.watching)
            player.SetWatchingOtherEquipment(true);
        player.ClearMaskBits(~0u);
        auto connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        connection->SetControlObject(&player);
        if (!c.connected)
            CNetConn::SetServerConnection(nullptr);

        Con::evaluate("CloseWatchEquipment();");

        if (c.closes)
        {
            ASSERT_EQ(connection->PostedCount(), 1u);
            const CClientGamePlayEvent* posted = connection->Posted(0);
            ASSERT_NE(posted, nullptr);
            EXPECT_EQ(posted->GetRequestCode(), 71u);
            ASSERT_EQ(posted->GetShortCount(), 1);
            EXPECT_EQ(posted->GetShortArg(0), 0);
            EXPECT_EQ(posted->GetIntCount(), 0);
        }
        else
            EXPECT_EQ(connection->PostedCount(), 0u);
        EXPECT_EQ(player.GetInteractObject() == nullptr, c.closes);
        EXPECT_EQ(player.GetOtherEquipmentSlot(4) == nullptr, c.closes);
        EXPECT_EQ((player.m_operationFlags & Player::OperationInspectEquipment) != 0, c.watching && !c.closes);
        EXPECT_EQ((player.GetDirtyMask() & 0x80000u) != 0, c.closes) << "the watching flag's network update";
        connection->SetControlObject(nullptr);
    }
}
