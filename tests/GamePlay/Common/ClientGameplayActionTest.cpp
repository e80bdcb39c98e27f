// The action framework on the gameplay state: a probe action that takes a shortcut and a target
// and posts one request on a captured game connection, replaced, cancelled, prepared, committed
// and re-entered from its own Execute; the targeting cursor of the two-slot actions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
std::string gLog;

// An item use on a target: a ShortcutInfo first, an ObjectInfo second; Execute posts request 14
// with the slot triple and the target's ghost index. Every step is logged with the probe's name.
class ProbeAction : public ClientGameplaySlotAction<2>
{
  public:
    explicit ProbeAction(std::string name, RHXi32 needed = 2)
        : ClientGameplaySlotAction<2>(42, needed), m_name(std::move(name))
    {
    }
    ~ProbeAction() override { gLog += m_name + ":delete "; }

    bool AcceptParam(const ClientGameplayParam* param) override
    {
        if (!ClientGameplaySlotAction<2>::AcceptParam(param))
            return false;
        return m_paramCount == 0 ? IsParamOf<ClientGameplayParam_ShortcutInfo>(param)
                                 : IsParamOf<ClientGameplayParam_ObjectInfo>(param);
    }
    void Begin() override { gLog += m_name + ":begin "; }
    void Execute() override
    {
        gLog += m_name + ":execute ";
        if (onExecute)
            onExecute();
        const auto* shortcut = static_cast<const ClientGameplayParam_ShortcutInfo*>(Slot(0));
        const auto* target = static_cast<const ClientGameplayParam_ObjectInfo*>(Slot(1));
        if (!shortcut || !target)
            return;
        auto* event = new CClientGamePlayEvent(14);
        event->SetShortArgs(3, shortcut->slot.slotType, shortcut->slot.slotIndex, shortcut->slot.subIndex);
        event->SetIntArgs(1, target->ghostIndex);
        PostClientGamePlayEvent(event);
    }
    void End() override { gLog += m_name + ":end "; }
    void Cancel() override { gLog += m_name + ":cancel "; }

    std::function<void()> onExecute;

  private:
    std::string m_name;
};

ClientGameplayParamPtr Shortcut(RHXi32 type, RHXi32 index, RHXi32 sub)
{
    auto param = std::make_unique<ClientGameplayParam_ShortcutInfo>();
    param->slot = {type, index, sub};
    return param;
}

ClientGameplayParamPtr Target(RHXi32 ghostIndex)
{
    auto param = std::make_unique<ClientGameplayParam_ObjectInfo>();
    param->ghostIndex = ghostIndex;
    return param;
}

class ClientGameplayActionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gLog.clear();
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
    }
    void TearDown() override
    {
        m_state.CancelAction();
        m_state.ClearPrepareAction();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    ClientGameplayState& m_state = GetClientGameplayState();
    GameplayDoubles::CapturingGameConn m_connection;
};
} // namespace

TEST_F(ClientGameplayActionTest, twoParametersExecuteTheActionOnceAndPostItsRequest)
{
    EXPECT_EQ(m_state.SetAction(std::make_unique<ProbeAction>("a")), 2) << "it waits for two parameters";
    ASSERT_NE(m_state.GetAction(), nullptr);
    EXPECT_TRUE(m_state.AddParam(Shortcut(1, 5, 0)));
    EXPECT_EQ(m_state.GetAction()->GetParamCount(), 1);
    EXPECT_NE(dynamic_cast<ClientGameplayParam_ShortcutInfo*>(m_state.GetAction()->GetCurrentParam()), nullptr);
    EXPECT_EQ(m_connection.PostedCount(), 0u);

    EXPECT_TRUE(m_state.AddParam(Target(77)));
    EXPECT_EQ(m_state.GetAction(), nullptr) << "executed and gone";
    EXPECT_EQ(gLog, "a:begin a:execute a:end a:delete ");
    ASSERT_EQ(m_connection.PostedCount(), 1u);
    const CClientGamePlayEvent* posted = m_connection.Posted(0);
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->GetRequestCode(), 14u);
    ASSERT_EQ(posted->GetShortCount(), 3);
    EXPECT_EQ(posted->GetShortArg(0), 1);
    EXPECT_EQ(posted->GetShortArg(1), 5);
    EXPECT_EQ(posted->GetShortArg(2), 0);
    ASSERT_EQ(posted->GetIntCount(), 1);
    EXPECT_EQ(posted->GetIntArg(0), 77);

    EXPECT_FALSE(m_state.AddParam(Target(1))) << "a third parameter finds no pending action";
}

TEST_F(ClientGameplayActionTest, aWrongClassOrInvalidParameterIsRefusedAndStaysWithItsCreator)
{
    m_state.SetAction(std::make_unique<ProbeAction>("a"));
    ClientGameplayParamPtr target = Target(3);
    EXPECT_FALSE(m_state.AddParam(std::move(target))) << "the target cannot come first";
    EXPECT_NE(target, nullptr) << "the refused parameter is still the creator's";
    EXPECT_FALSE(m_state.AddParam(Shortcut(1, 5, -1))) << "a shortcut without sub-index is invalid";
    EXPECT_FALSE(m_state.AddParam(nullptr));
    EXPECT_EQ(m_state.GetAction()->GetParamCount(), 0);
    EXPECT_TRUE(m_state.AddParam(Shortcut(1, 5, 0)));
    EXPECT_FALSE(m_state.AddParam(Shortcut(1, 6, 0))) << "the second slot takes a target only";
    EXPECT_EQ(m_state.GetAction()->GetParamCount(), 1);
    EXPECT_EQ(m_connection.PostedCount(), 0u);
}

TEST_F(ClientGameplayActionTest, aNewActionCancelsAndFreesTheWaitingOneBeforeItBegins)
{
    m_state.SetAction(std::make_unique<ProbeAction>("a"));
    m_state.AddParam(Shortcut(1, 5, 0));
    m_state.SetAction(std::make_unique<ProbeAction>("b"));
    EXPECT_EQ(gLog, "a:begin a:cancel a:delete b:begin ") << "its parameter goes with it";
    m_state.CancelAction();
    EXPECT_EQ(m_state.GetAction(), nullptr);
    EXPECT_EQ(gLog, "a:begin a:cancel a:delete b:begin b:cancel b:delete ");
    m_state.CancelAction();
    EXPECT_EQ(m_connection.PostedCount(), 0u);
}

TEST_F(ClientGameplayActionTest, anActionWithoutParametersExecutesInsideSetAction)
{
    EXPECT_EQ(m_state.SetAction(std::make_unique<ProbeAction>("now", 0)), 0);
    EXPECT_EQ(m_state.GetAction(), nullptr);
    EXPECT_EQ(gLog, "now:begin now:execute now:end now:delete ");
    EXPECT_EQ(m_connection.PostedCount(), 0u) << "its Execute found no parameters and sent nothing";
}

TEST_F(ClientGameplayActionTest, aPreparedActionIsReplacedWithoutCancelAndCommittedIntoThePendingSlot)
{
    EXPECT_FALSE(m_state.AddPrepareParam(Shortcut(1, 1, 0))) << "nothing prepared";
    m_state.CommitPrepareAction();
    EXPECT_EQ(gLog, "");

    m_state.SetPrepareAction(std::make_unique<ProbeAction>("p"));
    EXPECT_TRUE(m_state.AddPrepareParam(Shortcut(1, 1, 0)));
    m_state.SetPrepareAction(std::make_unique<ProbeAction>("q"));
    EXPECT_EQ(gLog, "p:delete ") << "replaced without its Cancel";
    m_state.ClearPrepareAction();
    EXPECT_EQ(gLog, "p:delete q:delete ");

    gLog.clear();
    m_state.SetAction(std::make_unique<ProbeAction>("waiting"));
    m_state.SetPrepareAction(std::make_unique<ProbeAction>("r"));
    EXPECT_TRUE(m_state.AddPrepareParam(Shortcut(2, 3, 4)));
    EXPECT_TRUE(m_state.AddPrepareParam(Target(9)));
    EXPECT_EQ(m_connection.PostedCount(), 0u) << "a prepared action never executes by itself";
    m_state.CommitPrepareAction();
    EXPECT_EQ(gLog, "waiting:begin waiting:cancel waiting:delete r:begin r:execute r:end r:delete ");
    EXPECT_EQ(m_state.GetPrepareAction(), nullptr);
    EXPECT_EQ(m_state.GetAction(), nullptr);
    ASSERT_EQ(m_connection.PostedCount(), 1u);
    EXPECT_EQ(m_connection.Posted(0)->GetIntArg(0), 9);

    // Committed with one parameter, it waits in the pending slot for the other.
    gLog.clear();
    m_state.SetPrepareAction(std::make_unique<ProbeAction>("s"));
    m_state.AddPrepareParam(Shortcut(2, 3, 4));
    m_state.CommitPrepareAction();
    ASSERT_NE(m_state.GetAction(), nullptr);
    EXPECT_EQ(m_state.GetAction()->GetParamCount(), 1);
    EXPECT_TRUE(m_state.AddParam(Target(10)));
    EXPECT_EQ(m_connection.PostedCount(), 2u);
}

TEST_F(ClientGameplayActionTest, anExecuteThatSetsANewActionLeavesTheNewOnePending)
{
    auto first = std::make_unique<ProbeAction>("a", 1);
    // A one-slot probe executes after its shortcut; its Execute starts the next operation.
    first->onExecute = [this] { m_state.SetAction(std::make_unique<ProbeAction>("b")); };
    m_state.SetAction(std::move(first));
    EXPECT_TRUE(m_state.AddParam(Shortcut(1, 1, 1)));
    EXPECT_EQ(gLog, "a:begin a:execute b:begin a:end a:delete ");
    ASSERT_NE(m_state.GetAction(), nullptr);
    EXPECT_EQ(m_state.GetAction()->GetParamCount(), 0) << "the new action waits untouched";

    std::unique_ptr<ClientGameplayAction> taken = m_state.TakePendingAction();
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(m_state.GetAction(), nullptr) << "the shop windows commit a taken action themselves";
}

namespace
{
// An item use whose Cancel gives the cursor modes back, as the shortcut exchange's does.
class TargetingProbe : public ClientGameplayTargetingAction
{
  public:
    TargetingProbe() : ClientGameplayTargetingAction(14, ClientGameplayState::kCursorItemTarget) {}
    bool AcceptParam(const ClientGameplayParam* param) override
    {
        return ClientGameplayTargetingAction::AcceptParam(param) &&
               (m_paramCount == 0 ? IsParamOf<ClientGameplayParam_ShortcutInfo>(param)
                                  : IsParamOf<ClientGameplayParam_ObjectInfo>(param));
    }
    void Cancel() override { ClientGameplayCursor::RestoreModes(); }
};

int gDragged = 0;
} // namespace

TEST_F(ClientGameplayActionTest, aTargetingActionShowsItsCursorUntilItHasItsTargetAndItsCancelRestoresTheModes)
{
    m_state.LoadCursorNames();
    m_state.SetCursorMode(3);
    m_state.SetAction(std::make_unique<TargetingProbe>());
    EXPECT_FALSE(m_state.AddParam(Target(1)));
    EXPECT_EQ(m_state.GetCursorMode(), 3) << "a refused parameter changes no cursor";
    m_state.AddParam(Shortcut(1, 0, 0));
    EXPECT_EQ(m_state.GetCursorMode(), ClientGameplayState::kCursorItemTarget);
    m_state.AddParam(Target(1));
    EXPECT_EQ(m_state.GetCursorMode(), 0);
    EXPECT_EQ(m_connection.PostedCount(), 0u) << "the probe sends nothing of its own";

    // A drag has disabled the cursor modes; the cancelled action gives them back with mode 0.
    Player local;
    m_connection.SetControlObject(&local);
    DragShortcutLookup lookup;
    lookup.find = [](Player&, RHXi32, RHXi32, RHXi32) { return reinterpret_cast<ShortcutObject*>(&gDragged); };
    ClientGameplayState::SetDragShortcutLookup(lookup);
    m_state.SetCursorMode(3);
    m_state.BeginDragShortcut(1, 0, 0, 1, 0, 0);
    ASSERT_FALSE(m_state.AreCursorModesEnabled());
    m_state.SetAction(std::make_unique<TargetingProbe>());
    m_state.CancelAction();
    EXPECT_TRUE(m_state.AreCursorModesEnabled());
    EXPECT_EQ(m_state.GetCursorMode(), 0);
    ClientGameplayState::SetDragShortcutLookup({});
    m_state.ClearDragShortcut();
    m_connection.SetControlObject(nullptr);
}
