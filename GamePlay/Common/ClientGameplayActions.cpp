// The gameplay action catalogue: the request each action posts and the checks before it.
#include "GamePlay/Common/ClientGameplayActions.h"

#include <cmath>
#include <cstring>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/ControllingBot.h"
#include "GamePlay/Common/GameplayClock.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"

namespace
{
// A fixed text field up to its first zero or its end.
std::string Field(const char* text, std::size_t size)
{
    const void* end = std::memchr(text, 0, size);
    return std::string(text, end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : size);
}

template <std::size_t N> std::string Field(const char (&text)[N])
{
    return Field(text, N);
}

void Append(std::vector<RHXi32>& list, std::initializer_list<RHXi32> values)
{
    list.insert(list.end(), values.begin(), values.end());
}

void AppendSlot(std::vector<RHXi32>& list, const GameplaySlotTriple& slot)
{
    Append(list, {slot.slotType, slot.slotIndex, slot.subIndex});
}

bool SameSlot(const GameplaySlotTriple& a, const GameplaySlotTriple& b)
{
    return a.slotType == b.slotType && a.slotIndex == b.slotIndex && a.subIndex == b.subIndex;
}

// Builds the event from the lists and posts it on the connection.
bool PostLists(CGameConn& connection, RHXu32 code, const GameplayRequestLists& lists)
{
    auto* event = new CClientGamePlayEvent(code);
    if (!lists.shorts.empty())
        event->SetShortArgArray(lists.shorts.data(), static_cast<RHXi32>(lists.shorts.size()));
    if (!lists.ints.empty())
        event->SetIntArgArray(lists.ints.data(), static_cast<RHXi32>(lists.ints.size()));
    if (!lists.texts.empty())
    {
        std::vector<const char*> texts;
        for (const std::string& text : lists.texts)
            texts.push_back(text.c_str());
        event->SetStringArgArray(texts.data(), static_cast<RHXi32>(texts.size()));
    }
    return PostClientGamePlayEvent(&connection, event);
}

Player* ControlPlayerOf(const CGameConn& connection)
{
    return dynamic_cast<Player*>(connection.GetControlObject());
}
} // namespace

RHXi32 ScaleAttackCoordinate(RHXf32 value)
{
    const double scaled = static_cast<double>(value) * 1000.0;
    if (!(scaled == scaled))
        return 0;
    if (scaled >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (scaled <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<RHXi32>(scaled);
}

template <RHXi32 Slots> void ClientGameplayRequestAction<Slots>::Execute()
{
    CGameConn* connection = GetServerGameConn();
    if (!connection)
        return;
    GameplayRequestLists lists;
    if (!Fill(*connection, lists))
        return;
    AfterPost(PostLists(*connection, m_requestCode, lists));
}

template class ClientGameplayRequestAction<1>;
template class ClientGameplayRequestAction<2>;
template class ClientGameplayRequestAction<3>;
template class ClientGameplayRequestAction<12>;

// ---- Destinations ----

void ClientGameplayAction_SetMoveDestination::Execute()
{
    const auto* position = static_cast<const ClientGameplayParam_Position*>(Slot(0));
    if (!position)
        return;
    const CPoint3F point{position->x, position->y, position->z};
    ControllingGoal* goal = nullptr;
    if (m_routeFlag)
        goal = new ControllingGoal_AutoMoveTo(point, false, true, false);
    else if (m_walkFlag)
        goal = new ControllingGoal_AutoMoveTo(point, false, false, true);
    else
        goal = new ControllingGoal_FollowTo(point, false, false, false);
    GetControllingBot().SetGoal(goal);
}

void ClientGameplayAction_SetFaceDestination::Execute()
{
    const auto* position = static_cast<const ClientGameplayParam_Position*>(Slot(0));
    if (!position)
        return;
    GetControllingBot().SetGoal(
        new ControllingGoal_FaceTo(CPoint3F{position->x, position->y, position->z}, m_attackFlag != 0, false, false));
}

// ---- Attack ----

bool ClientGameplayAction_DoAttack::FillFrom(CGameConn& connection, const ClientGameplayParam_ObjectInfoEx& param,
                                             GameplayRequestLists& lists)
{
    m_player = ControlPlayerOf(connection);
    if (!m_player)
        return false;
    Append(lists.ints, {param.flag != 0 ? 1 : 0, param.ghostIndex, ScaleAttackCoordinate(param.x),
                        ScaleAttackCoordinate(param.y), ScaleAttackCoordinate(param.z)});
    return true;
}

void ClientGameplayAction_DoAttack::AfterPost(bool posted)
{
    if (posted && m_player)
        m_player->m_autoForward = 0;
}

// ---- Shortcuts ----

bool ClientGameplayAction_ShortcutExchange::Fill(CGameConn&, GameplayRequestLists& lists)
{
    const auto* first = static_cast<const ClientGameplayParam_ShortcutInfo*>(Slot(0));
    const auto* second = static_cast<const ClientGameplayParam_ShortcutInfo*>(Slot(1));
    if (!first || !second || SameSlot(first->slot, second->slot))
        return false;
    AppendSlot(lists.shorts, first->slot);
    AppendSlot(lists.shorts, second->slot);
    lists.shorts.push_back(m_exchangeFlag);
    return true;
}

void ClientGameplayAction_ShortcutExchange::OnParamAdded()
{
    if (m_paramCount != 1)
        return;
    CGameConn* connection = GetServerGameConn();
    Player* player = connection ? ControlPlayerOf(*connection) : nullptr;
    const auto* first = static_cast<const ClientGameplayParam_ShortcutInfo*>(Slot(0));
    if (!player || !first)
        return;
    if (ShortcutObject* shortcut =
            player->GetShortcutBySlotType(first->slot.slotType, first->slot.slotIndex, first->slot.subIndex))
        GetClientGameplayState().ShowShortcutOnCursor(shortcut);
}

bool ClientGameplayAction_ShortcutDrop::FillFrom(CGameConn&, const ClientGameplayParam_ShortcutInfo& param,
                                                 GameplayRequestLists& lists)
{
    AppendSlot(lists.shorts, param.slot);
    return true;
}

bool ClientGameplayAction_BindingItem::FillFrom(CGameConn&, const ClientGameplayParam_BindingItemInfo& param,
                                                GameplayRequestLists& lists)
{
    AppendSlot(lists.shorts, param.source);
    AppendSlot(lists.shorts, param.target);
    return true;
}

bool ClientGameplayAction_EraseExt::FillFrom(CGameConn&, const ClientGameplayParam_EraseExtInfo& param,
                                             GameplayRequestLists& lists)
{
    AppendSlot(lists.shorts, param.source);
    AppendSlot(lists.shorts, param.target);
    return true;
}

#define ZEV_SLOT_FILL(Name, Param)                                                                                     \
    bool Name::FillFrom(CGameConn&, const Param& param, GameplayRequestLists& lists)                                   \
    {                                                                                                                  \
        AppendSlot(lists.shorts, param.slot);                                                                          \
        return true;                                                                                                   \
    }
ZEV_SLOT_FILL(ClientGameplayAction_ChangePicture, ClientGameplayParam_ChangePictureInfo)
ZEV_SLOT_FILL(ClientGameplayAction_AddBag, ClientGameplayParam_AddBagInfo)
ZEV_SLOT_FILL(ClientGameplayAction_ResetProPoint, ClientGameplayParam_ResetProPointInfo)
ZEV_SLOT_FILL(ClientGameplayAction_ResetSkillPoint, ClientGameplayParam_ResetSkillPointInfo)
ZEV_SLOT_FILL(ClientGameplayAction_ClearPKPoint, ClientGameplayParam_ClearPKPointInfo)
ZEV_SLOT_FILL(ClientGameplayAction_DoubleExp, ClientGameplayParam_DoubleExpInfo)
ZEV_SLOT_FILL(ClientGameplayAction_Repair, ClientGameplayParam_Repair)
#undef ZEV_SLOT_FILL

bool ClientGameplayAction_Extend::FillFrom(CGameConn&, const ClientGameplayParam_ExtendInfo& param,
                                           GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.mode, param.value1, param.value2, param.value3});
    return true;
}

// ---- Items and skills ----

bool ClientGameplayAction_ItemUse::AcceptParam(const ClientGameplayParam* param)
{
    if (!ClientGameplayTargetingAction::AcceptParam(param))
        return false;
    return m_paramCount == 0 ? IsParamOf<ClientGameplayParam_ShortcutInfo>(param)
                             : IsParamOf<ClientGameplayParam_ObjectInfo>(param);
}

void ClientGameplayAction_ItemUse::Execute()
{
    CGameConn* connection = GetServerGameConn();
    const auto* item = static_cast<const ClientGameplayParam_ShortcutInfo*>(Slot(0));
    const auto* target = static_cast<const ClientGameplayParam_ObjectInfo*>(Slot(1));
    if (!connection || !item || !target)
        return;
    GameplayRequestLists lists;
    AppendSlot(lists.shorts, item->slot);
    lists.ints.push_back(target->ghostIndex);
    PostLists(*connection, kRequestCode, lists);
}

bool ClientGameplayAction_ItemAdd::FillFrom(CGameConn&, const ClientGameplayParam_AddItemInfo& param,
                                            GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.value1, param.value2});
    lists.texts.push_back(param.text);
    return true;
}

bool ClientGameplayAction_SkillCast::AddSkill(RHXi32 skillId)
{
    if (m_paramCount != 0)
        return false;
    m_skillId = skillId;
    ++m_paramCount;
    AfterParamStored();
    OnParamAdded();
    return true;
}

bool ClientGameplayAction_SkillCast::AcceptParam(const ClientGameplayParam* param)
{
    return m_paramCount == 1 && ClientGameplayTargetingAction::AcceptParam(param) &&
           IsParamOf<ClientGameplayParam_ObjectInfo>(param);
}

void ClientGameplayAction_SkillCast::Execute()
{
    CGameConn* connection = GetServerGameConn();
    const auto* target = static_cast<const ClientGameplayParam_ObjectInfo*>(Slot(1));
    if (!connection || m_paramCount < 2 || !target || !connection->GetControlObject())
        return;
    Player* player = ControlPlayerOf(*connection);
    if (!player || !player->GetSkillShortcut(m_skillId))
        return;
    GameplayRequestLists lists;
    Append(lists.ints, {target->ghostIndex, m_skillId, target->x, target->y, target->z});
    PostLists(*connection, kRequestCode, lists);
    const PSpellData spell = player->GetSkillSpellData(m_skillId);
    if (spell && spell->CoolDown < static_cast<RHXi32>(kQuickCoolDownMs))
        GetClientGameplayState().SetQuickCastStamp(GameplayClock::Milliseconds());
}

void ClientGameplayAction_SkillCancel::Execute()
{
    CGameConn* connection = GetServerGameConn();
    if (!connection || !connection->GetControlObject())
        return;
    PostLists(*connection, kRequestCode, {});
}

// ---- NPCs, shops, trade ----

bool ClientGameplayAction_TouchNpc::FillFrom(CGameConn&, const ClientGameplayParam_ObjectInfo& param,
                                             GameplayRequestLists& lists)
{
    Append(lists.ints, {param.ghostIndex, 0});
    return true;
}

bool ClientGameplayAction_NpcShop::Fill(CGameConn&, GameplayRequestLists& lists)
{
    lists.shorts.push_back(m_mode);
    for (RHXi32 i = 0; i < m_paramCount; ++i)
    {
        const auto* entry = static_cast<const ClientGameplayParam_NpcShopShortInfo*>(Slot(i));
        if (!entry)
            continue;
        if (m_mode == 0)
            Append(lists.shorts, {entry->itemIndex, entry->count});
        else if (m_mode == 1)
            lists.shorts.push_back(entry->itemIndex);
    }
    return true;
}

bool ClientGameplayAction_TradeHandle::FillFrom(CGameConn&, const ClientGameplayParam_TradeHandleInfo& param,
                                                GameplayRequestLists& lists)
{
    Append(lists.ints, {param.operation, param.amount});
    if (param.partnerId != 0)
        lists.ints.push_back(param.partnerId);
    return true;
}

bool ClientGameplayAction_ItemComposeHandle::FillFrom(CGameConn&, const ClientGameplayParam_ComposeItemHandleInfo& param,
                                                      GameplayRequestLists& lists)
{
    lists.shorts.push_back(param.value);
    return true;
}

bool ClientGameplayAction_MoveItemObject::FillFrom(CGameConn&, const ClientGameplayParam_MoveItemObjectInfo& param,
                                                   GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.slot[0], param.slot[1], param.slot[2], param.slot[3]});
    Append(lists.ints, {param.value5, param.value6});
    return true;
}

bool ClientGameplayAction_SplitItem::Fill(CGameConn&, GameplayRequestLists& lists)
{
    const auto* source = dynamic_cast<const ClientGameplayParam_ShortcutInfo*>(Slot(0));
    const auto* target = dynamic_cast<const ClientGameplayParam_ShortcutInfo*>(Slot(1));
    const auto* count = dynamic_cast<const ClientGameplayParam_Num_Info*>(Slot(2));
    if (!source || !target || !count || SameSlot(source->slot, target->slot))
        return false;
    AppendSlot(lists.shorts, source->slot);
    AppendSlot(lists.shorts, target->slot);
    lists.shorts.push_back(count->count);
    return true;
}

bool ClientGameplayAction_Bank::FillFrom(CGameConn&, const ClientGameplayParam_BankInfo& param,
                                         GameplayRequestLists& lists)
{
    Append(lists.ints, {param.operation, param.value});
    return true;
}

bool ClientGameplayAction_Expression::FillFrom(CGameConn&, const ClientGameplayParam_ExpressionInfo& param,
                                               GameplayRequestLists& lists)
{
    lists.shorts.push_back(param.expression);
    return true;
}

// ---- Mail, team, faction ----

bool ClientGameplayAction_MailHandle::FillFrom(CGameConn&, const ClientGameplayParam_MailHandleInfo& param,
                                               GameplayRequestLists& lists)
{
    const RHXi32 op = param.operation;
    switch (op)
    {
    case 2:
    case 3:
        lists.shorts.push_back(op);
        break;
    case 4:
    case 5:
        lists.shorts.push_back(op);
        Append(lists.ints, {param.money, param.flagValue});
        lists.texts = {Field(param.recipient), Field(param.title), Field(param.content)};
        break;
    case 7:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17:
    case 19:
    case 22:
        lists.shorts.push_back(op);
        lists.ints.push_back(param.mailId);
        break;
    default:
        break;
    }
    return true;
}

bool ClientGameplayAction_TeamHandle::FillFrom(CGameConn&, const ClientGameplayParam_TeamHandleInfo& param,
                                               GameplayRequestLists& lists)
{
    const RHXi32 op = param.operation;
    switch (op)
    {
    case 1:
    case 6:
    case 9:
        lists.shorts.push_back(op);
        lists.ints.push_back(param.otherPlayerId);
        lists.texts.push_back(Field(param.otherPlayerName));
        break;
    case 3:
        Append(lists.shorts, {3, param.answer});
        lists.ints.push_back(param.otherPlayerId);
        break;
    case 4:
    case 14:
        lists.shorts.push_back(op);
        lists.ints.push_back(param.teamId);
        break;
    case 8:
        Append(lists.shorts, {8, param.answer});
        Append(lists.ints, {param.otherPlayerId, param.teamId, param.ownPlayerId});
        break;
    case 11:
        Append(lists.shorts, {11, param.answer});
        lists.ints.push_back(param.teamId);
        break;
    case 12:
    case 22:
        lists.shorts.push_back(op);
        lists.ints.push_back(param.otherPlayerId);
        break;
    case 18:
    case 20:
        Append(lists.shorts, {op, param.rule});
        break;
    case 24:
        lists.shorts.push_back(24);
        break;
    default:
        break;
    }
    return true;
}

bool ClientGameplayAction_FactionHandle::FillFrom(CGameConn&, const ClientGameplayParam_FactionHandleInfo& param,
                                                  GameplayRequestLists& lists)
{
    const RHXi32 op = param.operation;
    switch (op)
    {
    case 2:
        Append(lists.shorts, {2, param.flagId});
        lists.texts = {param.factionName, param.declaration};
        break;
    case 4:
    case 14:
    case 22:
        lists.shorts.push_back(op);
        break;
    case 8:
        lists.shorts.push_back(8);
        lists.ints.push_back(param.value);
        lists.texts = {param.factionName};
        break;
    case 10:
        Append(lists.shorts, {10, param.flagId});
        break;
    case 16:
        Append(lists.shorts, {16, param.page, param.askFlag});
        break;
    case 18:
        Append(lists.shorts, {18, param.position, param.askFlag});
        lists.ints.push_back(param.memberId);
        lists.texts = {param.memberName};
        break;
    case 20:
    case 24:
    case 27:
        lists.shorts.push_back(op);
        lists.ints.push_back(param.memberId);
        lists.texts = {param.memberName};
        break;
    case 26:
        Append(lists.shorts, {26, param.answer});
        lists.ints.push_back(param.value);
        break;
    case 34:
        lists.shorts.push_back(34);
        lists.texts = {param.note, param.declaration};
        break;
    case 39:
        lists.shorts.push_back(39);
        Append(lists.ints, {param.memberId, param.answer});
        lists.texts = {param.memberName};
        break;
    case 42:
        lists.shorts.push_back(42);
        lists.ints.push_back(param.defenceValue);
        lists.texts = {param.factionName};
        break;
    case 43:
        lists.shorts.push_back(43);
        Append(lists.ints, {param.defenceValue, param.value});
        break;
    case 44:
        lists.shorts.push_back(44);
        lists.texts = {param.factionName};
        break;
    default:
        break;
    }
    return true;
}

// ---- Crafting and the rest ----

bool ClientGameplayAction_Gather::FillFrom(CGameConn&, const ClientGameplayParam_GatherInfo& param,
                                           GameplayRequestLists& lists)
{
    Append(lists.ints, {param.flag, param.ghostIndex});
    return true;
}

bool ClientGameplayAction_Compose::FillFrom(CGameConn&, const ClientGameplayParam_ComposeInfo& param,
                                            GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.operation, param.value, param.value2});
    return true;
}

bool ClientGameplayAction_LivingSplit::FillFrom(CGameConn&, const ClientGameplayParam_LivingSplitInfo& param,
                                                GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.operation, param.value});
    return true;
}

bool ClientGameplayAction_LivingPurity::FillFrom(CGameConn&, const ClientGameplayParam_LivingPurityInfo& param,
                                                 GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.operation, param.value, param.value2});
    return true;
}

bool ClientGameplayAction_Embed::FillFrom(CGameConn&, const ClientGameplayParam_EmbedInfo& param,
                                          GameplayRequestLists& lists)
{
    lists.shorts.push_back(param.operation);
    return true;
}

bool ClientGameplayAction_LearnLivingSkill::FillFrom(CGameConn&, const ClientGameplayParam_LivingSkillInfo& param,
                                                     GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.value1, param.value2});
    return true;
}

bool ClientGameplayAction_LearnSkill::FillFrom(CGameConn&, const ClientGameplayParam_LearnSkillInfo& param,
                                               GameplayRequestLists& lists)
{
    Append(lists.ints, {param.operation, param.skillId});
    return true;
}

bool ClientGameplayAction_Embedtype::FillFrom(CGameConn&, const ClientGameplayParam_Embedtype& param,
                                              GameplayRequestLists& lists)
{
    Append(lists.ints, {param.value1, param.value2});
    return true;
}

bool ClientGameplayAction_RankHandle::FillFrom(CGameConn&, const ClientGameplayParam_RankHandleInfo& param,
                                               GameplayRequestLists& lists)
{
    if (param.operation == 1)
        Append(lists.shorts, {1, param.listType, param.page});
    return true;
}

bool ClientGameplayAction_LuckyStar::FillFrom(CGameConn&, const ClientGameplayParam_LuckyStarInfo& param,
                                              GameplayRequestLists& lists)
{
    Append(lists.shorts, {param.operation, param.value});
    return true;
}

bool ClientGameplayAction_LuckyStarData::FillFrom(CGameConn&, const ClientGameplayParam_LuckyStarDataInfo& param,
                                                  GameplayRequestLists& lists)
{
    lists.shorts.assign(std::begin(param.values), std::end(param.values));
    return true;
}

bool ClientGameplayAction_NeatenInventory::FillFrom(CGameConn&, const ClientGameplayParam_NeatenInfo& param,
                                                    GameplayRequestLists& lists)
{
    lists.ints.push_back(param.container);
    std::string text;
    for (RHXu32 i = 0; i < ClientGameplayParam_NeatenInfo::kOrderSize && text.size() < kMaxNeatenOrderBytes; ++i)
    {
        const auto byte = static_cast<RHXu8>(param.order[i] + 1);
        if (byte == 0)
            break;
        text.push_back(static_cast<char>(byte));
    }
    lists.texts.push_back(std::move(text));
    return true;
}

bool ClientGameplayAction_QuilosFate::FillFrom(CGameConn&, const ClientGameplayParam_QuilosFateInfo& param,
                                               GameplayRequestLists& lists)
{
    lists.ints.assign(std::begin(param.values), std::end(param.values));
    lists.texts.push_back(param.text);
    return true;
}
