// ClientGameplayState: the per-move check that ends operations whose window, object or player has
// gone.
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/InterfaceScript.h"
#include "GamePlay/GameObjects/Player.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectBase.h"
#include "UI/Core/UIControlBase.h"

const char* const ClientGameplayState::kOperationWindowNames[kOperationWindowCount] = {
    "GUIWindow70", "GUIWindow72", "GUIWindow19", "GUIWindow20",         "GUIWindow32",
    "GUIWindow28", "GUIWindow36", "GUIWindow37", "GUIWindow71_Auction", "GUIWindow31_Auction",
    "GUIWindow18", "GUIWindow39", "GUIWindow78", "GUIWindow53",         "GUIWindow97",
    "GUIWindow75", "GUIWindow76", "GUIWindow95", "GUIWindow96"};

namespace
{
enum Window : RHXu32
{
    W70,
    W72,
    W19,
    W20,
    W32,
    W28,
    W36,
    W37,
    W71Auction,
    W31Auction,
    W18,
    W39,
    W78,
    W53,
    W97,
    W75,
    W76,
    W95,
    W96
};

// The kind of the timed operation that a crafting progress holds.
constexpr RHXi32 kCraftingOperationKind = 4;
// The cancel operation of the compose and split requests.
constexpr RHXu8 kCancelOperation = 1;

void CloseWindow(const char* code)
{
    RunInterfaceScript("CloseWindow", code);
}

// Stops a crafting progress that holds the timed-operation slot.
void BreakCraftingProgress(ClientGameplayState& state, Player& player)
{
    if (state.GetOperationKind() == kCraftingOperationKind && state.GetOperationValue() != 0)
        player.BreakFetch();
}

void CancelCompose(ClientGameplayState& state, Player& player)
{
    state.SetAction(std::make_unique<ClientGameplayAction_Compose>());
    auto param = std::make_unique<ClientGameplayParam_ComposeInfo>();
    param->operation = kCancelOperation;
    state.AddParam(std::move(param));
    player.SetComposeState(true);
    BreakCraftingProgress(state, player);
}

void CancelLivingSplit(ClientGameplayState& state, Player& player)
{
    state.SetAction(std::make_unique<ClientGameplayAction_LivingSplit>());
    auto param = std::make_unique<ClientGameplayParam_LivingSplitInfo>();
    param->operation = kCancelOperation;
    param->value = 0;
    state.AddParam(std::move(param));
    player.SetSplitState(true);
    BreakCraftingProgress(state, player);
}
} // namespace

void ClientGameplayState::CheckOperationWindows()
{
    for (RHXu32 i = 0; i < kOperationWindowCount; ++i)
        if (!m_operationWindows[i].Get())
            m_operationWindows[i] = dynamic_cast<CUIControlBase*>(LookupObject(kOperationWindowNames[i]));
    auto hidden = [this](Window w)
    {
        const CUIControlBase* window = m_operationWindows[w].Get();
        return window && !window->IsVisible();
    };
    auto visible = [this](Window w)
    {
        const CUIControlBase* window = m_operationWindows[w].Get();
        return window && window->IsVisible();
    };

    Player* player = GetControlPlayer();
    const RHXu32 flags = player ? player->m_operationFlags : 0;
    if (player && flags != 0)
    {
        const bool alive = player->m_lifeState == CControlObject::kAlive;
        const bool dead = player->m_lifeState == CControlObject::kDead;
        CRenderableObject* object = player->GetInteractSceneObject();
        const bool away = object && !IsWithinReach(*player, object, Reach::Stay);
        auto has = [flags](RHXu32 bit) { return (flags & bit) != 0; };

        bool closed = false;
        if (alive)
        {
            closed = true;
            if (has(Player::OperationShopBuy) && !has(Player::OperationShopSell) &&
                (away || (hidden(W70) && hidden(W95))))
            {
                CloseWindow("70");
                RunInterfaceScript("CloseGUIWindow95");
            }
            else if (has(Player::OperationShopSell) && (away || (hidden(W72) && hidden(W96))))
            {
                CloseWindow("72");
                RunInterfaceScript("CloseGUIWindow96");
            }
            else if (has(Player::OperationBank) && (away || hidden(W19)))
                CloseWindow("19");
            else if (has(Player::OperationTrade) && (away || hidden(W20)))
            {
                RunInterfaceScript("CloseTrade");
                RunInterfaceScript("CloseGUIWindow53");
            }
            else
                closed = false;
        }

        if (!closed)
        {
            if (has(Player::OperationPickUp) && (away || hidden(W28) || dead))
                CloseWindow("28");
            else if (has(Player::OperationMail) && alive && (away || (hidden(W36) && visible(W37))))
            {
                CloseWindow("36");
                CloseWindow("37");
                CloseWindow("38");
            }
            else if (has(Player::OperationAuction) && alive && (away || (hidden(W71Auction) && hidden(W31Auction))))
            {
                RunInterfaceScript("CloseGUIWindow31");
                CloseWindow("71");
            }
            else if (has(Player::OperationEquipWindow) && alive && away)
                RunInterfaceScript("CloseEquipWnd");
            else if (has(Player::OperationEnhancement) && (away || hidden(W78) || dead))
                CloseWindow("78");
            else if (has(Player::OperationCompose) && (away || hidden(W39) || dead))
            {
                CancelCompose(*this, *player);
                CloseWindow("74");
            }
            else if (has(Player::OperationLivingSplit) && (away || hidden(W97) || dead))
            {
                CancelLivingSplit(*this, *player);
                CloseWindow("97");
            }
            else if (has(Player::OperationPurity) && (away || hidden(W75) || dead))
                CloseWindow("75");
            else if (has(Player::OperationSkillLearning) && (away || hidden(W18) || dead))
                CloseWindow("18");
            else if (has(Player::OperationInspectEquipment))
            {
                const bool outOfSight = object && !player->IsWithinRange(object, kInspectRange);
                if (outOfSight || hidden(W53) || dead)
                    CloseWindow("53");
            }
        }
    }

    CGameObject* npc = GetTalkNpc();
    if (npc && player && (!IsWithinReach(*player, npc, Reach::Stay) || player->m_lifeState == CControlObject::kDead))
        RunInterfaceScript("Close_WND104_NpcDialog");
}

bool ClientGameplayState::IsWithinReach(const Player& player, const CRenderableObject* object, Reach use)
{
    return player.IsWithinRange(object, use == Reach::Stay ? kOperationRange : 0.0f);
}
