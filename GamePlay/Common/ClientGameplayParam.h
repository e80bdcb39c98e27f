// ClientGameplayParam: the parameter records that gameplay actions collect before they send their
// request, each with the validity test the action applies before it takes one.
#pragma once

#include <memory>
#include <string>

#include "Common/Types.h"

// The base of every parameter. Actions tell parameters apart by their concrete class (one class
// per slot), never by a field. Parameters are owned through ClientGameplayParamPtr from creation
// on: an action that accepts one takes it over, a refused one stays with (and is freed by) its
// creator. Deleting a parameter frees the texts it owns.
class ClientGameplayParam
{
  public:
    virtual ~ClientGameplayParam() = default;
    virtual bool IsValid() const { return true; }
};

using ClientGameplayParamPtr = std::unique_ptr<ClientGameplayParam>;

// A slot triple names an item or shortcut place: slot type, slot index, sub-index (-1 for none).
struct GameplaySlotTriple
{
    RHXi32 slotType = -1;
    RHXi32 slotIndex = -1;
    RHXi32 subIndex = -1;
    bool IsSet() const { return slotType >= 0 && slotIndex >= 0 && subIndex >= 0; }
};

// A point in the world.
class ClientGameplayParam_Position : public ClientGameplayParam
{
  public:
    RHXf32 x = 0.0f, y = 0.0f, z = 0.0f;
};

// An object by its ghost index; the position in tenths of a unit where the creator fills it.
class ClientGameplayParam_ObjectInfo : public ClientGameplayParam
{
  public:
    RHXi32 ghostIndex = 0;
    RHXi32 x = 0, y = 0, z = 0;
};

// A target object and its position; flag 1 when there is a target.
class ClientGameplayParam_ObjectInfoEx : public ClientGameplayParam
{
  public:
    RHXi32 ghostIndex = 0;
    RHXf32 x = 0.0f, y = 0.0f, z = 0.0f;
    RHXu8 flag = 1;
};

// A shortcut place; valid when all three values are set.
class ClientGameplayParam_ShortcutInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return slot.IsSet(); }
    GameplaySlotTriple slot;
};

// A source and a target item place; valid when all six values are set.
class ClientGameplayParam_BindingItemInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return source.IsSet() && target.IsSet(); }
    GameplaySlotTriple source, target;
};

class ClientGameplayParam_EraseExtInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return source.IsSet() && target.IsSet(); }
    GameplaySlotTriple source, target;
};

// The item used, for requests that need a set place.
class ClientGameplayParam_ChangePictureInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return slot.IsSet(); }
    GameplaySlotTriple slot;
};

class ClientGameplayParam_AddBagInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return slot.IsSet(); }
    GameplaySlotTriple slot;
};

class ClientGameplayParam_ResetProPointInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return slot.IsSet(); }
    GameplaySlotTriple slot;
};

class ClientGameplayParam_ResetSkillPointInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return slot.IsSet(); }
    GameplaySlotTriple slot;
};

// The item used, for requests that take any place.
class ClientGameplayParam_ClearPKPointInfo : public ClientGameplayParam
{
  public:
    GameplaySlotTriple slot;
};

class ClientGameplayParam_DoubleExpInfo : public ClientGameplayParam
{
  public:
    GameplaySlotTriple slot;
};

class ClientGameplayParam_ExtendInfo : public ClientGameplayParam
{
  public:
    RHXu8 mode = 0;
    RHXi32 value1 = -1, value2 = -1, value3 = -1;
};

// One entry of an NPC shop list: valid with an index and a count of at least 1.
class ClientGameplayParam_NpcShopShortInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return itemIndex >= 0 && count >= 1; }
    RHXi32 itemIndex = -1;
    RHXi32 count = -1;
};

// Team requests.
class ClientGameplayParam_TeamHandleInfo : public ClientGameplayParam
{
  public:
    static constexpr RHXu32 kNameSize = 20;
    explicit ClientGameplayParam_TeamHandleInfo(RHXi32 op = 0) : operation(op) {}
    bool IsValid() const override { return operation != 0; }
    RHXi32 operation;
    RHXi32 ownPlayerId = -1;
    RHXi32 otherPlayerId = -1;
    char otherPlayerName[kNameSize] = {};
    RHXi32 teamId = -1;
    RHXi8 answer = 0;
    RHXi8 rule = 0;
};

// Rank-list requests.
class ClientGameplayParam_RankHandleInfo : public ClientGameplayParam
{
  public:
    explicit ClientGameplayParam_RankHandleInfo(RHXi32 op = 0) : operation(op) {}
    bool IsValid() const override { return operation != 0; }
    RHXi32 operation;
    RHXi8 listType = 0;
    RHXi32 page = 0;
};

// Mail requests.
class ClientGameplayParam_MailHandleInfo : public ClientGameplayParam
{
  public:
    static constexpr RHXu32 kRecipientSize = 20;
    static constexpr RHXu32 kTitleSize = 25;
    static constexpr RHXu32 kContentSize = 243;
    explicit ClientGameplayParam_MailHandleInfo(RHXi32 op = 0) : operation(op) {}
    bool IsValid() const override { return operation != 0; }
    RHXi32 operation;
    RHXi32 money = 0;
    char recipient[kRecipientSize] = {};
    char title[kTitleSize] = {};
    char content[kContentSize] = {};
    RHXi32 flagValue = 0;
    RHXi32 mailId = 0;
};

// Trade requests; an operation without an amount carries amount 0.
class ClientGameplayParam_TradeHandleInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return operation != 0; }
    RHXi32 operation = 0;
    RHXi32 partnerId = 0;
    RHXi32 amount = 0;
};

// Faction (legion) requests; value is the defended party's id for operation 43.
class ClientGameplayParam_FactionHandleInfo : public ClientGameplayParam
{
  public:
    explicit ClientGameplayParam_FactionHandleInfo(RHXi32 op = 0) : operation(op) {}
    bool IsValid() const override { return operation != 0; }
    RHXi32 operation;
    RHXi32 value = 0;
    std::string factionName;
    RHXu16 flagId = 0;
    RHXu8 position = 0;
    RHXi32 memberId = 0;
    std::string memberName;
    RHXu8 answer = 0;
    std::string note;
    RHXu16 page = 0;
    RHXu8 askFlag = 0;
    std::string declaration;
    RHXi32 defenceValue = 0;
};

class ClientGameplayParam_ComposeItemHandleInfo : public ClientGameplayParam
{
  public:
    explicit ClientGameplayParam_ComposeItemHandleInfo(RHXi32 v = -1) : value(v) {}
    bool IsValid() const override { return value != -1; }
    RHXi32 value;
};

// Moves an item: four slot values (all set for a valid move) and two further values.
class ClientGameplayParam_MoveItemObjectInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return slot[0] >= 0 && slot[1] >= 0 && slot[2] >= 0 && slot[3] >= 0; }
    RHXi32 slot[4] = {-1, -1, -1, -1};
    RHXi32 value5 = 0;
    RHXi32 value6 = -1;
};

class ClientGameplayParam_BankInfo : public ClientGameplayParam
{
  public:
    explicit ClientGameplayParam_BankInfo(RHXi32 op = -1) : operation(op) {}
    bool IsValid() const override { return operation >= 0; }
    RHXi32 operation;
    RHXi32 value = -1;
};

// The expressions 0, 1 and 2.
class ClientGameplayParam_ExpressionInfo : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return expression >= 0 && expression <= 2; }
    RHXi32 expression = -1;
};

// Gathering from an object; flag 1 cancels.
class ClientGameplayParam_GatherInfo : public ClientGameplayParam
{
  public:
    RHXi32 ghostIndex = -1;
    RHXu8 flag = 0;
};

class ClientGameplayParam_ComposeInfo : public ClientGameplayParam
{
  public:
    RHXi32 value = 0;
    RHXu8 operation = 0;
    RHXi32 value2 = 0;
};

class ClientGameplayParam_LivingSplitInfo : public ClientGameplayParam
{
  public:
    RHXi32 value = 0;
    RHXu8 operation = 0;
};

class ClientGameplayParam_LivingPurityInfo : public ClientGameplayParam
{
  public:
    RHXi32 value = 0;
    RHXu8 operation = 0;
    RHXi32 value2 = 0;
};

class ClientGameplayParam_EmbedInfo : public ClientGameplayParam
{
  public:
    RHXu8 operation = 0;
};

// No operation of the client fills the text.
class ClientGameplayParam_QuilosFateInfo : public ClientGameplayParam
{
  public:
    RHXi32 values[4] = {0, 0, 255, 0};
    std::string text;
};

class ClientGameplayParam_LuckyStarInfo : public ClientGameplayParam
{
  public:
    RHXi32 operation = 0;
    RHXi32 value = -1;
};

// Sorting a container: pairs of slot indexes to swap, 0xFF where the list ends; container 0 the
// inventory, 1 the bank.
class ClientGameplayParam_NeatenInfo : public ClientGameplayParam
{
  public:
    static constexpr RHXu32 kOrderSize = 300;
    ClientGameplayParam_NeatenInfo();
    RHXu8 order[kOrderSize];
    RHXi32 container = 0;
};

class ClientGameplayParam_LuckyStarDataInfo : public ClientGameplayParam
{
  public:
    static constexpr RHXu32 kValueCount = 32;
    RHXi32 values[kValueCount] = {};
};

class ClientGameplayParam_LearnSkillInfo : public ClientGameplayParam
{
  public:
    RHXi32 skillId = -1;
    RHXi32 operation = -1;
};

// The item to repair, or slot type 0 for every equipped item.
class ClientGameplayParam_Repair : public ClientGameplayParam
{
  public:
    GameplaySlotTriple slot{0, 0, 0};
};

class ClientGameplayParam_Embedtype : public ClientGameplayParam
{
  public:
    explicit ClientGameplayParam_Embedtype(RHXi32 v1 = 0) : value1(v1) {}
    RHXi32 value1;
    RHXi32 value2 = 0;
};

// The split count entered in the split dialog: 1 to 254.
class ClientGameplayParam_Num_Info : public ClientGameplayParam
{
  public:
    bool IsValid() const override { return count >= 1 && count <= 254; }
    RHXi32 count = 0;
};

// A stall request (a parameter class despite its name).
class ClientGameplayAction_StallHandleInfo : public ClientGameplayParam
{
  public:
    explicit ClientGameplayAction_StallHandleInfo(RHXi32 op = -1) : operation(op) {}
    bool IsValid() const override { return operation >= 0; }
    RHXi32 operation;
    RHXi32 value = -1;
    const char* text = "Set Stall";
    RHXi32 value2 = -1;
};

class ClientGameplayParam_AddItemInfo : public ClientGameplayParam
{
  public:
    RHXi32 value1 = 0;
    std::string text;
    RHXi32 value2 = 0;
};

class ClientGameplayParam_LivingSkillInfo : public ClientGameplayParam
{
  public:
    RHXi32 value1 = 0;
    RHXi32 value2 = 0;
};
