// ControllingBot: the automatic movement of the local player. The bot holds at most one goal (walk
// to a point, walk to the target or follow object, face a point) and one action (the move input of
// the next move). Once per move of the game connection the goal decides whether to walk, turn or
// stop; on arrival the bot follows the navigation route on, talks to an NPC or attacks. Main thread
// only, inside the move collection.
#pragma once

#include "Common/Types.h"
#include "GamePlay/GameObjects/MoveInputs.h"
#include "Math/Point.h"
#include "Script/Objects/ObjectRef.h"

class CGameObject;
class CMonsterObject;
class CUIControlBase;
class Player;

// The signed turn from the heading toward (dx, dy) in (-pi, pi]: headings are atan2(dx, dy), 0
// facing +y, positive toward +x. The heading is first brought into [-2pi, 2pi].
RHXf32 ControllingTurnAngle(RHXf32 dx, RHXf32 dy, RHXf32 heading);

// What the play view knows under the mouse cursor: the game view registers itself while it exists.
class IControllingBotView
{
  public:
    virtual ~IControllingBotView() = default;
    // The object under the cursor, null when none.
    virtual CGameObject* GetHoverObject() = 0;
    // The world point under the cursor; false when the cursor is over no ground.
    virtual bool GetCursorWorldPoint(CPoint3F& out) = 0;

    static IControllingBotView* Get();
    // Null clears the registration.
    static void Set(IControllingBotView* view);
    // Clears it only while it is view.
    static void Clear(const IControllingBotView* view);
};

// ---- Actions: values written into the move input at the next move ----

class ControllingAction
{
  public:
    ControllingAction() = default;
    ControllingAction(const ControllingAction&) = delete;
    ControllingAction& operator=(const ControllingAction&) = delete;
    virtual ~ControllingAction() = default;
    virtual void Apply() {}
    virtual void OnBegin() {}
    virtual void OnEnd() {}

    RHXf32 m_forward = 0;
    RHXf32 m_vertical = 0;
    RHXf32 m_pitch = 0;
    RHXf32 m_yaw = 0;
    RHXf32 m_roll = 0;
    RHXi32 m_unused = 0;

  protected:
    void Reset();
};

// With a control player: "mvForwardAction", the vertical move, pitch, "mvYaw" and roll from the
// action; then every value of the action is 0.
class ControllingAction_Move : public ControllingAction
{
  public:
    void Apply() override;
};

// The same without the forward action.
class ControllingAction_Face : public ControllingAction
{
  public:
    void Apply() override;
};

// ---- Goals ----

class ControllingGoal
{
  public:
    // Reach distance per axis, set at every refresh.
    static constexpr RHXf32 kTolerance = 2.0f;
    // A follow goal is reached within this 3-D distance of the follow object.
    static constexpr RHXf32 kFollowDistance = 5.0f;

    ControllingGoal(const CPoint3F& target, bool attack, bool route, bool quiet)
        : m_attack(attack), m_route(route), m_quiet(quiet), m_target(target)
    {
    }
    ControllingGoal(const ControllingGoal&) = delete;
    ControllingGoal& operator=(const ControllingGoal&) = delete;
    virtual ~ControllingGoal() = default;

    // The player point and the tolerance from the control object.
    virtual void UpdatePositions();
    virtual bool IsReached() { return true; }
    virtual bool IsFacing() { return true; }
    void Begin() { UpdatePositions(); }
    void End() { Stop(); }
    virtual void Stop() {}
    virtual void MoveStep() {}
    virtual void TurnStep() {}

    bool GetAttackFlag() const { return m_attack; }
    void SetAttackFlag(bool on) { m_attack = on; }
    bool GetRouteFlag() const { return m_route; }
    void SetRouteFlag(bool on) { m_route = on; }
    bool GetQuietFlag() const { return m_quiet; }
    void SetQuietFlag(bool on) { m_quiet = on; }
    void SetTarget(const CPoint3F& point) { m_target = point; }
    const CPoint3F& GetTarget() const { return m_target; }
    const CPoint3F& GetPlayerPoint() const { return m_player; }
    RHXf32 GetTolerance() const { return m_tolerance; }

  protected:
    // The box test around the target (height ignored).
    bool IsInBox() const;
    // The turn from the control object's heading toward the point; false without a connection or
    // control object.
    static bool TurnToward(const CPoint3F& point, RHXf32& turn, RHXf32& tolerance);
    // Walk and steer toward the stored target point (walking goals).
    void SteerAndWalk();
    // A zero move action, the target brought onto the player, the move input cleared.
    void StopMoving();
    // The target object when it exists and is not the control object.
    static CGameObject* OtherTargetObject();

    bool m_attack;
    bool m_route;
    bool m_quiet;
    CPoint3F m_target;
    CPoint3F m_player{0, 0, 0};
    RHXf32 m_tolerance = kTolerance;
};

// Walk to a point.
class ControllingGoal_AutoMoveTo : public ControllingGoal
{
  public:
    using ControllingGoal::ControllingGoal;
    bool IsReached() override;
    bool IsFacing() override;
    void Stop() override { StopMoving(); }
    void MoveStep() override { SteerAndWalk(); }
    void TurnStep() override;
};

// Walk to the target object (then act on it), or keep near the follow object.
class ControllingGoal_FollowTo : public ControllingGoal
{
  public:
    using ControllingGoal::ControllingGoal;
    void UpdatePositions() override;
    bool IsReached() override;
    bool IsFacing() override;
    void Stop() override { StopMoving(); }
    void MoveStep() override { SteerAndWalk(); }
    void TurnStep() override;
};

// Turn toward a point (with the attack flag the stored point, else the target object).
class ControllingGoal_FaceTo : public ControllingGoal
{
  public:
    using ControllingGoal::ControllingGoal;
    void UpdatePositions() override;
    bool IsFacing() override;
    void Stop() override;
    void TurnStep() override;

  private:
    CPoint3F FacePoint() const;
};

// ---- The bot ----

class ControllingBot
{
  public:
    // The script global that marks a running NPC talk, and what refuses a second one.
    static constexpr const char* kTalkNpcVariable = "$IsTalkNpc";
    static constexpr RHXi32 kBusyMessage = 4;
    static constexpr const char* kNpcDialogWindow = "GUIWindow104";
    // The middle-screen colour code of refusals.
    static constexpr RHXi32 kRefusalColour = 2;
    // A face point must differ from the player by more than this in x and in y.
    static constexpr RHXf32 kFacePointMargin = 0.1f;

    ControllingBot() = default;
    ControllingBot(const ControllingBot&) = delete;
    ControllingBot& operator=(const ControllingBot&) = delete;
    ~ControllingBot();

    void UpdateGoal();
    // The per-move decision (walk, turn, or act on arrival).
    void Tick();
    void ApplyAction();
    // Takes the goal over; the old one stops and goes (its route kept only for a route goal).
    void SetGoal(ControllingGoal* goal);
    ControllingGoal* GetGoal() const { return m_goal; }
    void ClearGoal(bool clearRoute);
    void SetAction(ControllingAction* action);
    ControllingAction* GetAction() const { return m_action; }
    void ClearAction();
    bool IsReached() const { return m_reached; }
    // Deletes goal (without ending it) and action; a route goal clears the route unless kept.
    void Abandon(bool keepRoute);
    // Ends and deletes an attacking goal and the action (the attack mode switched off).
    void AbandonAttackGoal();
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetFacePoint(const CPoint3F& point);
    // Adds the turn toward the face point to "mvYaw" until it is within the turn tolerance.
    void TurnToFacePoint();
    bool IsFaceDone() const { return m_faceDone; }
    // Sets an attack action and offers its target parameter (freed here when refused).
    void IssueAttack(RHXi32 ghostIndex, bool hasTarget, const CPoint3F& point);

    // Back to the start-up state (tests, a new world entry): no goal, action or face point.
    void Reset();

  private:
    bool MonsterAttack(CMonsterObject& monster);
    bool PlayerAttack(CGameObject& object);
    void PlayerArrival(CGameObject& object);
    void TalkToNpc(CGameObject& npc);
    // Refuses with the player's action check: the message and the goal abandoned; true when
    // refused.
    bool RefusedByActionCheck(Player& player);

    ControllingGoal* m_goal = nullptr;
    ControllingAction* m_action = nullptr;
    bool m_reached = false;
    CPoint3F m_facePoint{0, 0, 0};
    bool m_faceDone = true;
    bool m_enabled = true;
    CObjectRef<CUIControlBase> m_npcDialog;
};

// The one bot (static, enabled from the start).
extern ControllingBot* g_ControllingBot;
ControllingBot& GetControllingBot();

// The game connection's move source with the bot: before each move the goal, tick and action, the
// operation-window check, then the turn toward the face point; an immobile control object clears
// the goal and the action as well as the input.
class ControllingBotMoveSource : public CMoveInputSource
{
  public:
    void Prepare() override;
    void Immobilise() override;
    static ControllingBotMoveSource& Instance();
};

// Makes the bot's source the game connection's move source (start-up, after RegisterMoveVariables).
void InstallControllingBot();
