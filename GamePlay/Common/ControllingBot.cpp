// ControllingBot: goals, actions and the per-move decision of the automatic movement.
#include "GamePlay/Common/ControllingBot.h"

#include <cmath>
#include <memory>

#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/NavigationMap.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectBase.h"
#include "UI/Core/UIControlBase.h"

namespace
{
constexpr RHXf32 kTwoPi = 6.2831855f;
constexpr RHXf32 kPi = 3.1415927f;

IControllingBotView* gView = nullptr;
ControllingBot gBot;

CGameObject* ControlObject()
{
    CGameConn* connection = GetServerGameConn();
    return connection ? dynamic_cast<CGameObject*>(connection->GetControlObject()) : nullptr;
}

// The heading of the control object: a player's yaw, 0 for anything else.
RHXf32 HeadingOf(const CGameObject& object)
{
    const auto* player = dynamic_cast<const Player*>(&object);
    return player ? player->m_yaw : 0.0f;
}

void PostRefusal(RHXi32 message)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
    {
        const char* text = gSystemMessages.GetText(message);
        sink->PostMiddleScreenMessage(text ? text : "", ControllingBot::kRefusalColour, 0);
    }
}

RHXi32 GhostIndexOf(CGameObject& object)
{
    CGameConn* connection = GetServerGameConn();
    return connection ? connection->GetGhostIndex(&object) : -1;
}
} // namespace

ControllingBot* g_ControllingBot = &gBot;

ControllingBot& GetControllingBot()
{
    return *g_ControllingBot;
}

RHXf32 ControllingTurnAngle(RHXf32 dx, RHXf32 dy, RHXf32 heading)
{
    RHXf32 h = heading;
    while (h > kTwoPi)
        h -= kTwoPi;
    while (h < -kTwoPi)
        h += kTwoPi;
    RHXf32 d = std::atan2(dx, dy) - h;
    if (d < 0)
        d += kTwoPi;
    else if (d >= kTwoPi)
        d -= kTwoPi;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    return d;
}

// ---- The view ----

IControllingBotView* IControllingBotView::Get()
{
    return gView;
}

void IControllingBotView::Set(IControllingBotView* view)
{
    gView = view;
}

void IControllingBotView::Clear(const IControllingBotView* view)
{
    if (gView == view)
        gView = nullptr;
}

// ---- Actions ----

void ControllingAction::Reset()
{
    m_forward = m_vertical = m_pitch = m_yaw = m_roll = 0;
    m_unused = 0;
}

void ControllingAction_Move::Apply()
{
    if (ClientGameplayState::GetControlPlayer())
    {
        gMoveInputs.forwardAction = m_forward;
        gMoveInputs.moveValues[MoveInputs::kVerticalMove] = m_vertical;
        gMoveInputs.pitch = m_pitch;
        gMoveInputs.yaw = m_yaw;
        gMoveInputs.roll = m_roll;
    }
    Reset();
}

void ControllingAction_Face::Apply()
{
    if (ClientGameplayState::GetControlPlayer())
    {
        gMoveInputs.moveValues[MoveInputs::kVerticalMove] = m_vertical;
        gMoveInputs.pitch = m_pitch;
        gMoveInputs.yaw = m_yaw;
        gMoveInputs.roll = m_roll;
    }
    Reset();
}

// ---- Goals ----

void ControllingGoal::UpdatePositions()
{
    if (CGameObject* control = ControlObject())
    {
        m_player = control->GetPosition();
        m_tolerance = kTolerance;
    }
}

bool ControllingGoal::IsInBox() const
{
    return std::fabs(m_target.x - m_player.x) <= m_tolerance && std::fabs(m_target.y - m_player.y) <= m_tolerance;
}

bool ControllingGoal::TurnToward(const CPoint3F& point, RHXf32& turn, RHXf32& tolerance)
{
    CGameObject* control = ControlObject();
    if (!control)
        return false;
    const CPoint3F at = control->GetPosition();
    turn = ControllingTurnAngle(point.x - at.x, point.y - at.y, HeadingOf(*control));
    tolerance = control->GetTurnTolerance();
    return true;
}

CGameObject* ControllingGoal::OtherTargetObject()
{
    CGameObject* target = GetClientGameplayState().GetTargetObject();
    return target && target != ControlObject() ? target : nullptr;
}

void ControllingGoal::SteerAndWalk()
{
    CGameObject* control = ControlObject();
    if (!control)
        return;
    if (auto* player = dynamic_cast<Player*>(control); player && player->IsMovementLocked())
    {
        Stop();
        return;
    }
    RHXf32 turn = 0, tolerance = 0;
    TurnToward(m_target, turn, tolerance);
    auto* action = new ControllingAction_Move;
    action->m_yaw = gMoveInputs.yaw + turn;
    if (std::fabs(turn) < tolerance)
    {
        action->m_pitch = 0;
        action->m_forward = 1.0f;
    }
    GetControllingBot().SetAction(action);
}

void ControllingGoal::StopMoving()
{
    GetControllingBot().SetAction(new ControllingAction_Move);
    m_target.x = m_player.x;
    m_target.y = m_player.y;
    ClearMoveInputs();
}

bool ControllingGoal_AutoMoveTo::IsReached()
{
    return ControlObject() && IsInBox();
}

bool ControllingGoal_AutoMoveTo::IsFacing()
{
    RHXf32 turn = 0, tolerance = 0;
    return TurnToward(m_target, turn, tolerance) && std::fabs(turn) < tolerance;
}

void ControllingGoal_AutoMoveTo::TurnStep()
{
    RHXf32 turn = 0, tolerance = 0;
    if (TurnToward(m_target, turn, tolerance) && std::fabs(turn) >= tolerance)
    {
        auto* action = new ControllingAction_Move;
        action->m_yaw = gMoveInputs.yaw + turn;
        GetControllingBot().SetAction(action);
    }
}

void ControllingGoal_FollowTo::UpdatePositions()
{
    ControllingGoal::UpdatePositions();
    if (!ControlObject())
        return;
    if (CGameObject* target = OtherTargetObject())
        m_target = target->GetPosition();
}

bool ControllingGoal_FollowTo::IsReached()
{
    CGameObject* control = ControlObject();
    if (!control)
        return false;
    if (CGameObject* target = OtherTargetObject())
    {
        auto* player = dynamic_cast<Player*>(control);
        if (!player)
            return false;
        const bool reached = ClientGameplayState::IsWithinReach(*player, target, ClientGameplayState::Reach::Arrive);
        if (!reached && (player->IsInMoveOrAttackSequence() || player->IsInStandSequence() || player->m_castState != 2))
            player->RefreshStandAction();
        return reached;
    }
    CGameObject* follow = GetClientGameplayState().GetFollowObject();
    if (follow && follow != control)
        return (follow->GetPosition() - m_player).Len() <= kFollowDistance;
    return IsInBox();
}

bool ControllingGoal_FollowTo::IsFacing()
{
    CGameObject* target = OtherTargetObject();
    RHXf32 turn = 0, tolerance = 0;
    return TurnToward(target ? target->GetPosition() : m_target, turn, tolerance) && std::fabs(turn) < tolerance;
}

void ControllingGoal_FollowTo::TurnStep()
{
    CGameObject* target = OtherTargetObject();
    RHXf32 turn = 0, tolerance = 0;
    if (TurnToward(target ? target->GetPosition() : m_target, turn, tolerance) && std::fabs(turn) >= tolerance)
    {
        auto* action = new ControllingAction_Move;
        action->m_yaw = gMoveInputs.yaw + turn;
        GetControllingBot().SetAction(action);
    }
}

void ControllingGoal_FaceTo::UpdatePositions()
{
    ControllingGoal::UpdatePositions();
    if (!ControlObject() || m_attack)
        return;
    if (CGameObject* target = OtherTargetObject())
        m_target = target->GetPosition();
}

CPoint3F ControllingGoal_FaceTo::FacePoint() const
{
    if (!m_attack)
        if (CGameObject* target = OtherTargetObject())
            return target->GetPosition();
    return m_target;
}

bool ControllingGoal_FaceTo::IsFacing()
{
    auto* player = dynamic_cast<Player*>(ControlObject());
    if (!player)
        return false;
    if ((player->m_stateFlags & Player::kStateViewMode) != 0 && GetClientGameplayState().IsPostAnimationOption())
        return true;
    RHXf32 turn = 0, tolerance = 0;
    return TurnToward(FacePoint(), turn, tolerance) && std::fabs(turn) < tolerance;
}

void ControllingGoal_FaceTo::Stop()
{
    GetControllingBot().SetAction(new ControllingAction_Face);
}

void ControllingGoal_FaceTo::TurnStep()
{
    RHXf32 turn = 0, tolerance = 0;
    if (TurnToward(FacePoint(), turn, tolerance) && std::fabs(turn) >= tolerance)
    {
        auto* action = new ControllingAction_Face;
        action->m_yaw = gMoveInputs.yaw + turn;
        GetControllingBot().SetAction(action);
    }
}

// ---- The bot ----

ControllingBot::~ControllingBot()
{
    delete m_goal;
    delete m_action;
}

void ControllingBot::Reset()
{
    delete m_goal;
    delete m_action;
    m_goal = nullptr;
    m_action = nullptr;
    m_reached = false;
    m_facePoint = {0, 0, 0};
    m_faceDone = true;
    m_enabled = true;
}

void ControllingBot::UpdateGoal()
{
    if (m_enabled && m_goal)
        m_goal->UpdatePositions();
}

void ControllingBot::ApplyAction()
{
    if (m_enabled && m_action)
        m_action->Apply();
}

void ControllingBot::SetGoal(ControllingGoal* goal)
{
    if (!m_enabled)
    {
        delete goal;
        return;
    }
    if (m_goal)
    {
        m_goal->Stop();
        ClearGoal(!(goal && goal->GetRouteFlag()));
    }
    m_goal = goal;
    if (m_goal)
        m_goal->Begin();
}

void ControllingBot::ClearGoal(bool clearRoute)
{
    if (!m_enabled)
        return;
    if (m_goal)
    {
        m_goal->End();
        if (clearRoute && m_goal->GetRouteFlag())
            CNavigationMap::Instance().ClearRoute();
        delete m_goal;
        m_goal = nullptr;
    }
    delete m_action;
    m_action = nullptr;
}

void ControllingBot::SetAction(ControllingAction* action)
{
    if (!m_enabled)
    {
        delete action;
        return;
    }
    if (m_action)
        ClearAction();
    m_action = action;
    if (m_action)
        m_action->OnBegin();
}

void ControllingBot::ClearAction()
{
    if (!m_enabled || !m_action)
        return;
    m_action->OnEnd();
    delete m_action;
    m_action = nullptr;
}

void ControllingBot::Abandon(bool keepRoute)
{
    if (!m_enabled)
        return;
    if (m_goal)
    {
        if (!keepRoute && m_goal->GetRouteFlag())
            CNavigationMap::Instance().ClearRoute();
        delete m_goal;
        m_goal = nullptr;
    }
    delete m_action;
    m_action = nullptr;
}

void ControllingBot::AbandonAttackGoal()
{
    if (!m_enabled || !m_goal || !m_goal->GetAttackFlag())
        return;
    m_goal->End();
    delete m_goal;
    m_goal = nullptr;
    delete m_action;
    m_action = nullptr;
}

void ControllingBot::Tick()
{
    // A route goal reached within its tolerance starts the next leg in the same move; the legs are
    // chained here rather than by recursion, at most once per way point of the route.
    std::size_t legs = CNavigationMap::Instance().GetRoute().size() + 1;
    while (m_enabled && m_goal)
    {
        CGameConn* connection = GetServerGameConn();
        CGameObject* control = ControlObject();
        if (!connection || !control)
        {
            Abandon(false);
            return;
        }
        m_reached = m_goal->IsReached();
        if (!m_reached)
        {
            m_goal->MoveStep();
            return;
        }
        if (!m_goal->IsFacing())
        {
            m_goal->TurnStep();
            return;
        }
        m_goal->Stop();

        if (m_goal->GetAttackFlag())
        {
            IControllingBotView* view = IControllingBotView::Get();
            CGameObject* hover = view ? view->GetHoverObject() : nullptr;
            if (hover && hover != control)
            {
                if (dynamic_cast<CNpcObject*>(hover))
                    Abandon(false);
                else if (auto* monster = dynamic_cast<CMonsterObject*>(hover))
                {
                    if (MonsterAttack(*monster))
                    {
                        Abandon(false);
                        return;
                    }
                }
                else if (dynamic_cast<Player*>(hover) && PlayerAttack(*hover))
                {
                    Abandon(false);
                    return;
                }
            }
            CPoint3F point{0, 0, 0};
            if (view && view->GetCursorWorldPoint(point))
                IssueAttack(0, false, point);
            Abandon(false);
            return;
        }

        if (m_goal->GetRouteFlag())
        {
            Abandon(true);
            CPoint3F next{0, 0, 0};
            if (legs == 0 || !CNavigationMap::Instance().PopWaypoint(next))
                return;
            --legs;
            SetGoal(new ControllingGoal_AutoMoveTo(next, false, true, false));
            UpdateGoal();
            continue;
        }

        if (!m_goal->GetQuietFlag())
        {
            CGameObject* target = GetClientGameplayState().GetTargetObject();
            if (target && target != control)
            {
                if (dynamic_cast<CNpcObject*>(target))
                {
                    TalkToNpc(*target);
                    Abandon(false);
                    return;
                }
                if (dynamic_cast<CMonsterObject*>(target))
                {
                    Abandon(false);
                    return;
                }
                if (dynamic_cast<Player*>(target))
                    PlayerArrival(*target);
            }
        }
        Abandon(false);
        return;
    }
}

bool ControllingBot::RefusedByActionCheck(Player& player)
{
    const RHXi32 answer = player.CheckCanAct(0);
    if (answer == Player::kActionAllowed)
        return false;
    Abandon(false);
    PostRefusal(answer);
    return true;
}

bool ControllingBot::MonsterAttack(CMonsterObject& monster)
{
    if (!m_enabled)
        return true;
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
    {
        Abandon(false);
        return true;
    }
    if (player->CanAttackMonster(&monster) && monster.GetLifeState() == 0)
    {
        IssueAttack(GhostIndexOf(monster), true, monster.GetPosition());
        return true;
    }
    return false;
}

bool ControllingBot::PlayerAttack(CGameObject& object)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!m_enabled || !player)
        return true;
    if (RefusedByActionCheck(*player))
        return true;
    auto* other = dynamic_cast<Player*>(&object);
    if (!other)
    {
        Abandon(false);
        return false;
    }
    if (other == player)
    {
        GetClientGameplayState().CancelAction();
        return false;
    }
    if (!player->CanAttackPlayer(other) || other->GetLifeState() != 0)
        return false;
    IssueAttack(GhostIndexOf(*other), true, other->GetPosition());
    return true;
}

void ControllingBot::PlayerArrival(CGameObject& object)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || RefusedByActionCheck(*player))
        return;
    auto* other = dynamic_cast<Player*>(&object);
    if (!other)
        Abandon(false);
    else if (other == player)
        GetClientGameplayState().CancelAction();
}

void ControllingBot::TalkToNpc(CGameObject& npc)
{
    if (Con::getBoolVariable(kTalkNpcVariable))
    {
        PostRefusal(kBusyMessage);
        return;
    }
    Abandon(false);
    // The interface scripts recreate their windows (leaving the world, reloading the interface):
    // the watched reference reads null then and the window is looked up again.
    if (!m_npcDialog.Get())
        m_npcDialog = dynamic_cast<CUIControlBase*>(LookupObject(kNpcDialogWindow));
    if (!ClientGameplayState::GetControlPlayer())
        return;
    ClientGameplayState& state = GetClientGameplayState();
    CUIControlBase* dialog = m_npcDialog.Get();
    if (state.GetTalkNpc() == &npc && (!dialog || dialog->IsVisible()))
        return;
    state.SetAction(std::make_unique<ClientGameplayAction_TouchNpc>());
    auto param = std::make_unique<ClientGameplayParam_ObjectInfo>();
    param->ghostIndex = GhostIndexOf(npc);
    if (state.AddParam(std::move(param)))
        state.SetTalkNpc(&npc);
}

void ControllingBot::IssueAttack(RHXi32 ghostIndex, bool hasTarget, const CPoint3F& point)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.SetAction(std::make_unique<ClientGameplayAction_DoAttack>());
    auto param = std::make_unique<ClientGameplayParam_ObjectInfoEx>();
    param->ghostIndex = ghostIndex;
    param->x = point.x;
    param->y = point.y;
    param->z = point.z;
    param->flag = hasTarget ? 1 : 0;
    state.AddParam(std::move(param));
}

void ControllingBot::SetFacePoint(const CPoint3F& point)
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!m_enabled || !player)
        return;
    const CPoint3F at = player->GetPosition();
    if (std::fabs(at.x - point.x) > kFacePointMargin && std::fabs(at.y - point.y) > kFacePointMargin)
    {
        m_facePoint = point;
        m_faceDone = false;
    }
}

void ControllingBot::TurnToFacePoint()
{
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!m_enabled || m_faceDone || !player)
        return;
    const CPoint3F at = player->GetPosition();
    const RHXf32 turn = ControllingTurnAngle(m_facePoint.x - at.x, m_facePoint.y - at.y, player->m_yaw);
    if (std::fabs(turn) > player->GetTurnTolerance())
        gMoveInputs.yaw += turn;
    else
        m_faceDone = true;
}

// ---- The move source ----

void ControllingBotMoveSource::Prepare()
{
    ControllingBot& bot = GetControllingBot();
    bot.UpdateGoal();
    bot.Tick();
    bot.ApplyAction();
    GetClientGameplayState().CheckOperationWindows();
    bot.TurnToFacePoint();
}

void ControllingBotMoveSource::Immobilise()
{
    ControllingBot& bot = GetControllingBot();
    bot.ClearGoal(true);
    bot.ClearAction();
    CMoveInputSource::Immobilise();
}

ControllingBotMoveSource& ControllingBotMoveSource::Instance()
{
    static ControllingBotMoveSource source;
    return source;
}

void InstallControllingBot()
{
    IMoveSource::Set(&ControllingBotMoveSource::Instance());
}
