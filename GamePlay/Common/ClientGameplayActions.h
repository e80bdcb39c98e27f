// The catalogue of gameplay actions: each collects its parameters and, when it executes, posts one
// request (code and the short, int and text lists) on the server's game connection, or, for the
// two destination actions, hands a goal to the controlling bot.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "GamePlay/Common/ClientGameplayAction.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"

class CGameConn;

// The lists of one request, filled by an action before it is posted.
struct GameplayRequestLists
{
    std::vector<RHXi32> shorts;
    std::vector<RHXi32> ints;
    // Each text is copied from its bounded field, so a full field is never read past its end.
    std::vector<std::string> texts;
};

// A float coordinate times 1000, truncated toward zero and held within the signed 32-bit range (a
// point beyond about 2.1 million units would otherwise overflow the conversion).
RHXi32 ScaleAttackCoordinate(RHXf32 value);

// The common shape of the request actions: without a server game connection nothing is sent; the
// request is built from Fill (false sends nothing) and posted; AfterPost learns whether the
// connection took it.
template <RHXi32 Slots> class ClientGameplayRequestAction : public ClientGameplaySlotAction<Slots>
{
  public:
    ClientGameplayRequestAction(RHXu8 typeId, RHXi32 neededCount, RHXu32 requestCode)
        : ClientGameplaySlotAction<Slots>(typeId, neededCount), m_requestCode(requestCode)
    {
    }
    void Execute() override;
    RHXu32 GetRequestCode() const { return m_requestCode; }

  protected:
    virtual bool Fill(CGameConn& connection, GameplayRequestLists& lists) = 0;
    virtual void AfterPost(bool posted) { (void)posted; }

  private:
    RHXu32 m_requestCode;
};

// One parameter of class P, which must be there when the action executes.
template <class P> class ClientGameplaySingleAction : public ClientGameplayRequestAction<1>
{
  public:
    ClientGameplaySingleAction(RHXu8 typeId, RHXu32 requestCode) : ClientGameplayRequestAction<1>(typeId, 1, requestCode)
    {
    }
    bool AcceptParam(const ClientGameplayParam* param) override
    {
        return ClientGameplayRequestAction<1>::AcceptParam(param) && IsParamOf<P>(param);
    }

  protected:
    bool Fill(CGameConn& connection, GameplayRequestLists& lists) override
    {
        const auto* param = static_cast<const P*>(Slot(0));
        return param && FillFrom(connection, *param, lists);
    }
    virtual bool FillFrom(CGameConn& connection, const P& param, GameplayRequestLists& lists) = 0;
};

#define ZEV_SINGLE_ACTION(Name, Param, TypeId, Code)                                                                   \
    class Name : public ClientGameplaySingleAction<Param>                                                              \
    {                                                                                                                  \
      public:                                                                                                          \
        static constexpr RHXu32 kRequestCode = Code;                                                                   \
        Name() : ClientGameplaySingleAction<Param>(TypeId, Code) {}                                                    \
                                                                                                                       \
      protected:                                                                                                       \
        bool FillFrom(CGameConn& connection, const Param& param, GameplayRequestLists& lists) override;               \
    };

// The same for the actions whose End returns the cursor to mode 0.
#define ZEV_SINGLE_ACTION_NORMAL_END(Name, Param, TypeId, Code)                                                        \
    class Name : public ClientGameplaySingleAction<Param>                                                              \
    {                                                                                                                  \
      public:                                                                                                          \
        static constexpr RHXu32 kRequestCode = Code;                                                                   \
        Name() : ClientGameplaySingleAction<Param>(TypeId, Code) {}                                                    \
        void End() override { ClientGameplayCursor::Normal(); }                                                        \
                                                                                                                       \
      protected:                                                                                                       \
        bool FillFrom(CGameConn& connection, const Param& param, GameplayRequestLists& lists) override;               \
    };

// ---- The destination actions (no request: a goal of the controlling bot) ----

// A goal at the position: with the route flag the first leg of a navigation route, with the walk
// flag a quiet walk to the point, else a walk to the target or follow object.
class ClientGameplayAction_SetMoveDestination : public ClientGameplaySlotAction<1>
{
  public:
    ClientGameplayAction_SetMoveDestination() : ClientGameplaySlotAction<1>(2, 1) {}
    bool AcceptParam(const ClientGameplayParam* param) override
    {
        return ClientGameplaySlotAction<1>::AcceptParam(param) && IsParamOf<ClientGameplayParam_Position>(param);
    }
    void Execute() override;
    RHXu8 m_routeFlag = 0;
    RHXu8 m_walkFlag = 0;
};

// A face goal at the position; the flag becomes the goal's attack flag.
class ClientGameplayAction_SetFaceDestination : public ClientGameplaySlotAction<1>
{
  public:
    ClientGameplayAction_SetFaceDestination() : ClientGameplaySlotAction<1>(1, 1) {}
    bool AcceptParam(const ClientGameplayParam* param) override
    {
        return ClientGameplaySlotAction<1>::AcceptParam(param) && IsParamOf<ClientGameplayParam_Position>(param);
    }
    void Execute() override;
    RHXu8 m_attackFlag = 0;
};

// ---- Request actions ----

// Request 21; only for a Player control object. A posted attack ends the player's auto-run.
class ClientGameplayAction_DoAttack : public ClientGameplaySingleAction<ClientGameplayParam_ObjectInfoEx>
{
  public:
    static constexpr RHXu32 kRequestCode = 21;
    ClientGameplayAction_DoAttack() : ClientGameplaySingleAction(3, kRequestCode) {}

  protected:
    bool FillFrom(CGameConn& connection, const ClientGameplayParam_ObjectInfoEx& param,
                  GameplayRequestLists& lists) override;
    void AfterPost(bool posted) override;

  private:
    class Player* m_player = nullptr;
};

// Request 11: two shortcut places and the exchange flag; nothing for the same place twice. After
// the first place the shortcut there shows on the cursor.
class ClientGameplayAction_ShortcutExchange : public ClientGameplayRequestAction<2>
{
  public:
    static constexpr RHXu32 kRequestCode = 11;
    ClientGameplayAction_ShortcutExchange() : ClientGameplayRequestAction<2>(4, 2, kRequestCode) {}
    bool AcceptParam(const ClientGameplayParam* param) override
    {
        return ClientGameplayRequestAction<2>::AcceptParam(param) && IsParamOf<ClientGameplayParam_ShortcutInfo>(param);
    }
    void OnParamAdded() override;
    void End() override { ClientGameplayCursor::RestoreModes(); }
    void Cancel() override { ClientGameplayCursor::RestoreModes(); }
    RHXi32 m_exchangeFlag = 1;

  protected:
    bool Fill(CGameConn& connection, GameplayRequestLists& lists) override;
};

ZEV_SINGLE_ACTION(ClientGameplayAction_ShortcutDrop, ClientGameplayParam_ShortcutInfo, 5, 13)
ZEV_SINGLE_ACTION(ClientGameplayAction_BindingItem, ClientGameplayParam_BindingItemInfo, 5, 49)
ZEV_SINGLE_ACTION(ClientGameplayAction_EraseExt, ClientGameplayParam_EraseExtInfo, 5, 51)
ZEV_SINGLE_ACTION(ClientGameplayAction_ChangePicture, ClientGameplayParam_ChangePictureInfo, 5, 48)
ZEV_SINGLE_ACTION(ClientGameplayAction_AddBag, ClientGameplayParam_AddBagInfo, 5, 52)
ZEV_SINGLE_ACTION(ClientGameplayAction_ResetProPoint, ClientGameplayParam_ResetProPointInfo, 5, 53)
ZEV_SINGLE_ACTION(ClientGameplayAction_ResetSkillPoint, ClientGameplayParam_ResetSkillPointInfo, 5, 54)
ZEV_SINGLE_ACTION(ClientGameplayAction_Extend, ClientGameplayParam_ExtendInfo, 5, 40)
ZEV_SINGLE_ACTION(ClientGameplayAction_ClearPKPoint, ClientGameplayParam_ClearPKPointInfo, 5, 41)
ZEV_SINGLE_ACTION(ClientGameplayAction_DoubleExp, ClientGameplayParam_DoubleExpInfo, 5, 42)
ZEV_SINGLE_ACTION(ClientGameplayAction_ItemAdd, ClientGameplayParam_AddItemInfo, 6, 16)
ZEV_SINGLE_ACTION(ClientGameplayAction_TouchNpc, ClientGameplayParam_ObjectInfo, 10, 8)
ZEV_SINGLE_ACTION_NORMAL_END(ClientGameplayAction_TeamHandle, ClientGameplayParam_TeamHandleInfo, 11, 5)
ZEV_SINGLE_ACTION(ClientGameplayAction_TradeHandle, ClientGameplayParam_TradeHandleInfo, 12, 22)
ZEV_SINGLE_ACTION(ClientGameplayAction_ItemComposeHandle, ClientGameplayParam_ComposeItemHandleInfo, 14, 26)
ZEV_SINGLE_ACTION(ClientGameplayAction_MoveItemObject, ClientGameplayParam_MoveItemObjectInfo, 16, 12)
ZEV_SINGLE_ACTION(ClientGameplayAction_Bank, ClientGameplayParam_BankInfo, 19, 27)
ZEV_SINGLE_ACTION(ClientGameplayAction_Expression, ClientGameplayParam_ExpressionInfo, 20, 31)
ZEV_SINGLE_ACTION(ClientGameplayAction_MailHandle, ClientGameplayParam_MailHandleInfo, 21, 6)
ZEV_SINGLE_ACTION(ClientGameplayAction_Gather, ClientGameplayParam_GatherInfo, 23, 36)
ZEV_SINGLE_ACTION(ClientGameplayAction_Compose, ClientGameplayParam_ComposeInfo, 24, 37)
ZEV_SINGLE_ACTION(ClientGameplayAction_LivingSplit, ClientGameplayParam_LivingSplitInfo, 25, 38)
ZEV_SINGLE_ACTION(ClientGameplayAction_LivingPurity, ClientGameplayParam_LivingPurityInfo, 26, 39)
ZEV_SINGLE_ACTION(ClientGameplayAction_Embed, ClientGameplayParam_EmbedInfo, 27, 43)
ZEV_SINGLE_ACTION(ClientGameplayAction_LearnLivingSkill, ClientGameplayParam_LivingSkillInfo, 29, 44)
ZEV_SINGLE_ACTION(ClientGameplayAction_LearnSkill, ClientGameplayParam_LearnSkillInfo, 30, 19)
ZEV_SINGLE_ACTION(ClientGameplayAction_Repair, ClientGameplayParam_Repair, 31, 46)
ZEV_SINGLE_ACTION(ClientGameplayAction_Embedtype, ClientGameplayParam_Embedtype, 32, 47)
ZEV_SINGLE_ACTION_NORMAL_END(ClientGameplayAction_FactionHandle, ClientGameplayParam_FactionHandleInfo, 33, 7)
ZEV_SINGLE_ACTION_NORMAL_END(ClientGameplayAction_RankHandle, ClientGameplayParam_RankHandleInfo, 34, 69)
ZEV_SINGLE_ACTION(ClientGameplayAction_LuckyStar, ClientGameplayParam_LuckyStarInfo, 36, 101)
ZEV_SINGLE_ACTION(ClientGameplayAction_LuckyStarData, ClientGameplayParam_LuckyStarDataInfo, 36, 102)
ZEV_SINGLE_ACTION(ClientGameplayAction_QuilosFate, ClientGameplayParam_QuilosFateInfo, 38, 104)

#undef ZEV_SINGLE_ACTION
#undef ZEV_SINGLE_ACTION_NORMAL_END

// Request 103: the container and the order text. The text holds whole swaps only: a swap is two
// bytes, and the request's string carries at most 255, so at most kMaxNeatenOrderBytes (127 swaps)
// are sent; the sorter that records the swaps stops at the same limit.
class ClientGameplayAction_NeatenInventory : public ClientGameplaySingleAction<ClientGameplayParam_NeatenInfo>
{
  public:
    static constexpr RHXu32 kRequestCode = 103;
    static constexpr RHXu32 kMaxNeatenOrderBytes = 254;
    static constexpr RHXu32 kMaxNeatenSwaps = kMaxNeatenOrderBytes / 2;
    ClientGameplayAction_NeatenInventory() : ClientGameplaySingleAction(37, kRequestCode) {}

  protected:
    bool FillFrom(CGameConn& connection, const ClientGameplayParam_NeatenInfo& param,
                  GameplayRequestLists& lists) override;

};

// Request 14: an item place and the target object.
class ClientGameplayAction_ItemUse : public ClientGameplayTargetingAction
{
  public:
    static constexpr RHXu32 kRequestCode = 14;
    ClientGameplayAction_ItemUse() : ClientGameplayTargetingAction(6, 10) {}
    bool AcceptParam(const ClientGameplayParam* param) override;
    void Execute() override;
};

// Request 17: a learned skill (its id given to the constructor, the first slot) and the target. A
// skill of short cool-down stamps the quick cast.
class ClientGameplayAction_SkillCast : public ClientGameplayTargetingAction
{
  public:
    static constexpr RHXu32 kRequestCode = 17;
    static constexpr RHXu32 kQuickCoolDownMs = 1000;
    ClientGameplayAction_SkillCast() : ClientGameplayTargetingAction(7, 8) {}
    // The skill id takes the first slot.
    bool AddSkill(RHXi32 skillId);
    bool AcceptParam(const ClientGameplayParam* param) override;
    void Execute() override;
    void End() override { ClientGameplayCursor::Normal(); }
    void Cancel() override { ClientGameplayCursor::RestoreModes(); }
    RHXi32 GetSkillId() const { return m_skillId; }

  private:
    RHXi32 m_skillId = 0;
};

// Request 18; needs a control object.
class ClientGameplayAction_SkillCancel : public ClientGameplayAction
{
  public:
    static constexpr RHXu32 kRequestCode = 18;
    ClientGameplayAction_SkillCancel() : ClientGameplayAction(8, 0) {}
    void Execute() override;
};

// Request 10: up to 12 shop entries; mode 0 sends index and count of each, mode 1 the index.
class ClientGameplayAction_NpcShop : public ClientGameplayRequestAction<12>
{
  public:
    static constexpr RHXu32 kRequestCode = 10;
    explicit ClientGameplayAction_NpcShop(RHXi32 mode) : ClientGameplayRequestAction<12>(10, 12, kRequestCode), m_mode(mode)
    {
    }
    bool AcceptParam(const ClientGameplayParam* param) override
    {
        return ClientGameplayRequestAction<12>::AcceptParam(param) &&
               IsParamOf<ClientGameplayParam_NpcShopShortInfo>(param);
    }
    RHXi32 GetMode() const { return m_mode; }

  protected:
    bool Fill(CGameConn& connection, GameplayRequestLists& lists) override;

  private:
    RHXi32 m_mode;
};

// Request 15: source place, target place and the count; nothing for the same place.
class ClientGameplayAction_SplitItem : public ClientGameplayRequestAction<3>
{
  public:
    static constexpr RHXu32 kRequestCode = 15;
    ClientGameplayAction_SplitItem() : ClientGameplayRequestAction<3>(17, 3, kRequestCode) {}

  protected:
    bool Fill(CGameConn& connection, GameplayRequestLists& lists) override;
};
