// The legion notices.
#include "GamePlay/Events/LegionNotices.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/NoticeOutput.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/GameObjects/LegionInfo.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemDataRecord.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatSocket.h"
#include "Network/MessageReader.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"

using namespace NoticeOutput;

namespace
{
constexpr RHXi32 kCityWar = 49;
constexpr const char* kCityWarText = "Operation is unavailable during city war.";
constexpr const char* kBankMoneyControl = "Tong_Bank_Money";
// The legion request that answers an invitation, and its refusal.
constexpr RHXi32 kInviteAnswerOperation = 26;
constexpr RHXu8 kRefusedAnswer = 46;
constexpr RHXi32 kNameReadSize = 64;
constexpr RHXi32 kNoticeReadSize = LegionInfo::kNoticeSize;
constexpr RHXu32 kMemberHeaderSize = 20;
// The officers in the order the blobs send them.
constexpr RHXi32 kSentOfficers[LegionInfo::kOfficerCount] = {LegionInfo::kLeader, LegionInfo::kAdminOfficer,
                                                             LegionInfo::kMilitaryOfficer, LegionInfo::kQuartermaster};

using Record = std::array<RHXu8, ItemDataRecord::kSize>;

// The operations that refuse everything during a city war with one text.
bool StopsInCityWar(RHXi32 op)
{
    switch (op)
    {
    case 5:
    case 7:
    case 9:
    case 21:
    case 23:
    case 25:
    case 28:
    case 37:
    case 40:
        return true;
    default:
        return false;
    }
}

void JoinChannel(RHXu32 legionId)
{
    ChatSocketInstance.Protocol().JoinLegionChannel(legionId);
}

void LeaveChannel(RHXu32 legionId)
{
    ChatSocketInstance.Protocol().LeaveLegionChannel(legionId);
}

bool IsLocal(const Player& player, RHXi32 id)
{
    return static_cast<RHXu32>(id) == player.m_playerId;
}

// The reader's rest inflated into a buffer of that capacity; false when it does not inflate.
bool Inflate(CMessageReader& blob, RHXu32 length, RHXu32 capacity, std::vector<RHXu8>& out)
{
    out.assign(capacity, 0);
    uLongf inflated = capacity;
    if (length > blob.Remaining() || uncompress(out.data(), &inflated, blob.Position(), length) != Z_OK)
        return false;
    out.resize(inflated);
    return true;
}

// A 16-bit counted text cut at a character boundary into a field of size bytes.
void ReadText(CMessageReader& reader, char* field, std::size_t size)
{
    char text[kNoticeReadSize + 1] = {};
    reader.ReadString(text, static_cast<RHXi32>(size < sizeof text ? size : sizeof text));
    GbkCopy(field, size, text);
}

void ReadName(CMessageReader& reader, char (&field)[LegionInfo::kNameSize])
{
    ReadText(reader, field, sizeof field);
}

// A signed 8-bit count and that many {id, byte, name} entries.
void ReadLegionEntries(CMessageReader& reader, std::vector<LegionInfo::LegionEntry>& entries)
{
    RHXi8 count = 0;
    reader.ReadI8(count);
    for (RHXi32 i = 0; i < count && !reader.Failed(); ++i)
    {
        LegionInfo::LegionEntry entry;
        reader.ReadU32(entry.legionId);
        reader.ReadU8(entry.value);
        ReadName(reader, entry.name);
        if (!reader.Failed())
            entries.push_back(entry);
    }
}

void ReadI32(CMessageReader& reader, RHXi32& out)
{
    RHXu32 value = 0;
    reader.ReadU32(value);
    out = static_cast<RHXi32>(value);
}

void ReadOfficers(CMessageReader& reader, LegionInfo& record)
{
    for (RHXi32 position : kSentOfficers)
    {
        LegionInfo::Officer& officer = *record.OfficerOf(position);
        reader.ReadU32(officer.playerId);
        ReadName(reader, officer.name);
    }
}

// The legion block the interface's legion functions read follows the own record.
void MirrorOwnRecord(Player& player)
{
    const LegionInfo& own = player.m_ownLegion;
    GbkCopy(player.m_legionName, sizeof player.m_legionName, own.name);
    player.m_legionLevel = static_cast<RHXi8>(own.level);
    player.m_legionLogo = own.logo;
    player.m_legionMemberCount = own.playerCount;
    std::memcpy(player.m_legionResources, own.resources, sizeof player.m_legionResources);
    GbkCopy(player.m_legionNote, sizeof player.m_legionNote, own.notice);
    GbkCopy(player.m_legionDeclaration, sizeof player.m_legionDeclaration, own.declaration);
    player.m_enemyLegions.clear();
    for (const LegionInfo::LegionEntry& enemy : own.hostiles)
        player.m_enemyLegions.emplace_back(enemy.name);
}

void ShowBankMoney(Player& player, RHXi32 money)
{
    if (auto* control = dynamic_cast<CUIControlBase*>(LookupObject(kBankMoneyControl)))
        control->SetScriptValue(Number(money).c_str());
    player.SetFactionBankMoney(money);
}

// The item of a bank record into its slot; a record without an item, or one no template knows,
// empties the slot.
void StoreBankRecord(Player& player, RHXi32 slot, const RHXu8* bytes)
{
    const ItemDataRecord record = ItemDataRecord::FromBytes(bytes);
    ItemShortcut* item = record.ItemId != 0 ? CreateItemShortcut(record) : nullptr;
    if (item)
        player.SetFactionBankSlot(slot, OwnItemShortcut(item));
    else
        player.ClearFactionBankSlot(slot);
}

// ---- The answers ----

void FoundRefusal(RHXi32 result)
{
    switch (result)
    {
    case 13:
        Fail("Failed to found a legion.");
        return;
    case 18:
        Fail("This name already exists, please modify!");
        return;
    case 19:
        Fail("You have a legion already!");
        return;
    case 31:
        Fail("Not enough executive value, you can not found a legion.");
        return;
    case 32:
        Fail("Not enough stratagem value, you can not found a legion.");
        return;
    case 33:
        Fail("Your level is too low, keep trying!");
        return;
    case 34:
        Fail("You have no enough EC!");
        return;
    case 35:
        Fail("Not enough resources, you can not found a legion.");
        return;
    case 41:
        Sound(kFailSound);
        return;
    default:
        return;
    }
}

void Founded(Player& player, const CServerGamePlayEvent& notice)
{
    LegionInfo& own = player.m_ownLegion;
    own.legionId = notice.GetIntArg(0);
    own.logo = static_cast<RHXu16>(notice.GetShortArg(2));
    own.SetName(notice.GetString(0));
    own.level = 1;
    own.playerCount = 1;
    own.counters[0] = 1;
    own.SetPosition(player.m_playerId, player.GetName(), LegionInfo::kLeader);
    player.m_inLegion = true;
    const std::string text = Format("%s legion has been found successfully!", WireName(notice.GetString(0)).c_str());
    Chat(text);
    Red(text);
}

void Dismissal(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
        LeaveChannel(static_cast<RHXu32>(notice.GetIntArg(0)));
        player.ClearLegion();
        Red("The legion has been dismissed!");
        Chat("The legion has been dismissed!");
        Call("CloseGUIWindow12");
        Sound(kDoneSound);
        return;
    case 11:
        Fail("You have no legion to dismiss.");
        return;
    case 13:
        Fail("Failed to dismiss the legion.");
        return;
    case 16:
        Fail("Not being the legion leader, you can not dismiss the legion.");
        return;
    case 45:
        Call("InitResponseDismissFaction", {"Are you sure to dismiss your legion?"});
        return;
    default:
        return;
    }
}

void Upgrade(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
        player.m_ownLegion.level = static_cast<RHXu8>(notice.GetShortArg(2));
        Chat("Your legion has upgraded successfully.");
        Red("Your legion has upgraded successfully.");
        Sound(kDoneSound);
        return;
    case 11:
        Fail("Having no legion, you can not upgrade one.");
        return;
    case 13:
        Fail("Failed to upgrade your legion.");
        return;
    case 16:
        Fail("Not enough authority, you can not upgrade your legion.");
        return;
    case 31:
        Fail("Not enough executive value of legion leader, the legion can not be upgraded.");
        return;
    case 34:
        Fail("Not enough fund, you can not upgrade your legion.");
        return;
    case 35:
        Fail("Not enough resources to upgrade your legion.");
        return;
    case 37:
        Fail("Not enough members, your legion can not be upgraded.");
        return;
    case 38:
        Fail("Your legion has reached the highest level already.");
        return;
    case 39:
        Fail("Your legion can not be upgraded without a counselor.");
        return;
    case 40:
        Fail("Your legion can not be upgraded without an assistant.");
        return;
    default:
        return;
    }
}

void JoinRequest(RHXi32 result)
{
    switch (result)
    {
    case 0:
        Ok("The application for joining the legion has been submitted.");
        return;
    case 11:
        Fail("The legion you want to join does not exist.");
        return;
    case 13:
        Fail("Failed to join the legion.");
        return;
    case 19:
        Fail("Having one legion already, you can not join another one.");
        return;
    case 42:
        Fail("You can not join a legion in different realm.");
        return;
    case 43:
        Fail("Many applications for this legion, so you can not apply now.");
        return;
    case 47:
        Call("OpenWindow", {"45"});
        Sound(kDoneSound);
        return;
    default:
        return;
    }
}

void Logo(Player& player, const CServerGamePlayEvent& notice)
{
    const RHXi32 result = notice.GetShortArg(2);
    if (result == 0)
    {
        player.m_ownLegion.logo = static_cast<RHXu16>(notice.GetShortArg(1));
        Chat("Succeeded to set the legion logo.");
    }
    else if (result == 16)
        Chat("You have no authority to set legion logo.");
    else if (result == kCityWar)
        Chat(kCityWarText);
    else
        Chat("Failed to set the legion logo.");
    Sound(kFailSound);
}

void Appointment(Player& player, const CServerGamePlayEvent& notice)
{
    const RHXi32 position = notice.GetShortArg(1);
    const std::string name = WireName(notice.GetString(0));
    const char* n = name.c_str();
    const char* p = LegionInfo::PositionName(position);
    switch (notice.GetShortArg(2))
    {
    case 0:
        Chat(Format("[%s] has been changed to %s!", n, p));
        Sound(kDoneSound);
        player.m_ownLegion.SetPosition(static_cast<RHXu32>(notice.GetIntArg(0)), notice.GetString(0), position);
        Call("ShowTongMemberList");
        return;
    case 13:
        Fail(Format("Failed to set [%s] to %s.", n, p));
        return;
    case 14:
        Fail(Format("The position %s exists already, so you can not set [%s] to be %s.", p, n, p));
        return;
    case 15:
        Fail(Format("No vacancy for this position %s, so you can not set [%s] as %s.", p, n, p));
        return;
    case 16:
        Fail(Format("Not enough authority, you can not set [%s] to %s.", n, p));
        return;
    case 17:
        Fail(Format("[%s] has higher authority, so you can not change the position of [%s].", n, n));
        return;
    case 20:
        Fail(Format("You and [%s] belong to different legion, so you can not set %s to %s.", n, n, p));
        return;
    case 31:
        Fail(Format("Not enough executive value, [%s] can not be set as %s.", n, p));
        return;
    case 32:
        Fail(Format("Not enough stratagem value, [%s] can not be set as %s.", n, p));
        return;
    case 33:
        Fail(Format("Not enough action value, [%s] can not be set as %s.", n, p));
        return;
    case 36:
        Fail(Format("Not enough contribution point, [%s] can not be set as %s.", n, p));
        return;
    default:
        return;
    }
}

// The player is out of the legion it was in: its record and member list empty.
void OutOfLegion(Player& player)
{
    player.m_ownLegion.Reset();
    player.m_legionMembers.clear();
    player.m_inLegion = false;
}

void Removal(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
        if (IsLocal(player, notice.GetIntArg(0)))
        {
            OutOfLegion(player);
            Chat("You has been removed from your legion.");
            LeaveChannel(static_cast<RHXu32>(notice.GetIntArg(1)));
            Call("CloseGUIWindow12");
            return;
        }
        player.m_ownLegion.SetPosition(static_cast<RHXu32>(notice.GetIntArg(0)), "", 0);
        Chat(Format("[%s] has been removed from the legion.", WireName(notice.GetString(0)).c_str()));
        Sound(kDoneSound);
        Call("ReflashTongInfo");
        if (IsLocal(player, notice.GetIntArg(2)))
            Call("QueryFactionMemberList");
        return;
    case 13:
        Fail("Legion failed to remove member.");
        return;
    case 16:
        Fail("Not enough authority, you can not remove members.");
        return;
    case 17:
        Fail("Your authority is lower, so you can not remove this member.");
        return;
    case 20:
        Fail("Not in the same legion, you can not remove this player.");
        return;
    default:
        return;
    }
}

void Leaving(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
        if (IsLocal(player, notice.GetIntArg(1)))
        {
            OutOfLegion(player);
            LeaveChannel(static_cast<RHXu32>(notice.GetIntArg(0)));
            Chat("You have left the legion.");
            Call("CloseWindow", {"12"});
        }
        else
        {
            Chat(Format("[%s] has left the legion.", WireName(notice.GetString(0)).c_str()));
            player.m_ownLegion.SetPosition(static_cast<RHXu32>(notice.GetIntArg(1)), "", 0);
            Call("ReflashTongInfo");
        }
        Sound(kDoneSound);
        return;
    case 11:
        Fail("You are not the legion member.");
        return;
    case 13:
        Fail("Failed to leave the legion.");
        return;
    case 24:
        Fail("Being the legion leader, you can not leave the legion.");
        return;
    case 47:
        Call("InitResponseLeaveFaction", {"Are you sure to leave legion?"});
        Sound(kDoneSound);
        return;
    default:
        return;
    }
}

void Invitation(const CServerGamePlayEvent& notice)
{
    const RHXi32 legionId = notice.GetIntArg(0);
    if (Con::getBoolVariable(LegionNotices::kForbidVariable, false))
    {
        ClientGameplayState& state = GetClientGameplayState();
        state.SetAction(std::make_unique<ClientGameplayAction_FactionHandle>());
        auto param = std::make_unique<ClientGameplayParam_FactionHandleInfo>(kInviteAnswerOperation);
        // The request carries the legion as its value; the member id names it too.
        param->memberId = legionId;
        param->value = legionId;
        param->answer = kRefusedAnswer;
        state.AddParam(std::move(param));
        return;
    }
    const std::string text = "[" + WireName(notice.GetString(1)) + "] legion has invited you to join. ";
    Call("InitFactionInviteRequest", {text.c_str(), Number(legionId).c_str()});
    Sound(kRequestSound);
}

void InvitationAnswer(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    const bool invitee = IsLocal(player, notice.GetIntArg(0));
    switch (result)
    {
    case 0:
        if (invitee)
        {
            Ok("You have joined the legion.");
            return;
        }
        Chat(Format("[%s] has been invited to join the legion.", WireName(notice.GetString(0)).c_str()));
        if (IsLocal(player, notice.GetIntArg(1)))
            Call("QueryFactionMemberList");
        Sound(kDoneSound);
        return;
    case 11:
    case 13:
    case 16:
        if (invitee)
            Sound(kFailSound);
        else if (result == 11)
            Fail("Not being the legion member, you can not invite other to join.");
        else if (result == 13)
            Fail("Failed to invite.");
        else
            Fail("Without authority, you can not invite.");
        return;
    case 19:
        Fail(invitee ? "Having a legion already, you can not accept invitation."
                     : "This character belongs to another legion!");
        return;
    case 44:
        Fail("Full members already, you can not join.");
        return;
    case 46:
        Chat("The player rejected to join legion.");
        return;
    case 48:
        Chat("Being offline, the player can not join legion.");
        return;
    case 54:
        Chat("This player is busy now, please try later!");
        return;
    case 55:
        Chat("The player has no responses, invitation failed!");
        return;
    default:
        return;
    }
}

void LeaderChange(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
    {
        const std::string legion = WireName(player.GetFactionNameString());
        const std::string name = WireName(notice.GetString(0));
        std::string text;
        if (IsLocal(player, notice.GetIntArg(1)))
        {
            player.m_ownLegion.SetPosition(player.m_playerId, player.GetName(), LegionInfo::kLeader);
            text = Format("You have become the legion leader of [%s].", legion.c_str());
        }
        else if (IsLocal(player, notice.GetIntArg(0)))
        {
            player.m_ownLegion.SetPosition(player.m_playerId, player.GetName(), 1);
            text = Format("Succeeded to replace the legion leader. [%s] has become the legion leader of [%s].",
                          name.c_str(), legion.c_str());
        }
        else
        {
            player.m_ownLegion.SetPosition(static_cast<RHXu32>(notice.GetIntArg(1)), notice.GetString(0),
                                           LegionInfo::kLeader);
            text = Format("[%s] has become the leader of [%s].", name.c_str(), legion.c_str());
        }
        Chat(text);
        Call("QueryFactionMemberList");
        Sound(kDoneSound);
        return;
    }
    case 11:
        Fail("Having no legion, you can not operate.");
        return;
    case 13:
        Fail("Failed to set legion leader.");
        return;
    case 16:
        Fail("Not enough authority, you can not set legion leader.");
        return;
    case 23:
        Fail("This player has no legion, you can not operate.");
        return;
    case 31:
        Fail("Not enough exploit value, this player can not be set as legion leader.");
        return;
    case 32:
        Fail("Not enough wits, this player can not be set as legion leader.");
        return;
    default:
        return;
    }
}

// Op 30: the bank money and, with the flag, one slot's record from the blob. A slot outside the
// bank is passed over.
void BankSlot(Player& player, const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    const RHXi32 money = notice.GetIntArg(0);
    player.SetFactionBankMoney(money);
    if (auto* control = dynamic_cast<CUIControlBase*>(LookupObject(kBankMoneyControl)))
        control->SetScriptValue(Number(money).c_str());
    if (notice.GetShortArg(2) != 1)
        return;
    Record record = {};
    if (!blob.ReadBytes(record.data(), static_cast<RHXi32>(record.size())))
        return;
    const RHXi32 slot = notice.GetShortArg(1);
    if (slot >= 0 && slot < Player::kFactionBankSlots)
        StoreBankRecord(player, slot, record.data());
}

void Donation(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    if (result == 11)
        Fail("Having no legion, you can not donate.");
    else if (result == 13)
        Fail("Failed to donate.");
    if (result != 0)
        return;
    player.m_legionExperience = static_cast<RHXu32>(notice.GetIntArg(0));
    player.SetMaskBits(Player::kLegionMaskBit);
    const RHXi32 resource = notice.GetShortArg(2);
    if (resource >= 0 && resource < LegionInfo::kResourceCount)
    {
        // The server's sum: 32-bit arithmetic that wraps.
        RHXi32& value = player.m_ownLegion.resources[resource];
        value = static_cast<RHXi32>(static_cast<RHXu32>(value) + static_cast<RHXu32>(notice.GetIntArg(1)));
    }
    Call("ReflashTongMoney");
    Ok("Succeed to donate.");
}

void NoticeEdited(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
        player.m_ownLegion.SetNotice(notice.GetString(0));
        player.m_ownLegion.SetDeclaration(notice.GetString(1));
        Call("ReflashTongNotify");
        Ok("Succeeded to modify the legion notice.");
        return;
    case 11:
        Fail("The legion does not exist, you can not modify the legion notice.");
        return;
    case 13:
        Fail("Modify legion notice error.");
        return;
    case 16:
        Fail("You have no authority to modify legion notice.");
        return;
    default:
        return;
    }
}

void Allied(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    switch (result)
    {
    case 0:
    {
        LegionInfo::LegionEntry ally;
        ally.legionId = static_cast<RHXu32>(notice.GetIntArg(0));
        LegionInfo::CopyName(ally.name, notice.GetString(0));
        player.m_ownLegion.allies.push_back(ally);
        Ok(Format("Your legion has allied with the legion [%s].", WireName(notice.GetString(0)).c_str()));
        return;
    }
    case 13:
        Fail("Failed to ally.");
        return;
    case 16:
        Fail("Not being legion leader, you can not operate.");
        return;
    case 17:
        Fail("Not being legion leader, the player can not operate.");
        return;
    case 28:
        Fail("Your legion has full alliance.");
        return;
    case 29:
        Fail("The legion has full alliance.");
        return;
    default:
        return;
    }
}

void ApplicationDecided(Player& player, const CServerGamePlayEvent& notice, RHXi32 result)
{
    const bool applicant = IsLocal(player, notice.GetIntArg(0));
    const bool decider = IsLocal(player, notice.GetIntArg(1));
    const RHXi32 second = notice.GetShortArg(2);
    switch (result)
    {
    case 0:
        if (applicant)
            Ok("You application for joining the legion has been approved.");
        else if (second == 0)
        {
            Chat(Format("%s has joined the legion!", WireName(notice.GetString(0)).c_str()));
            if (decider)
                Call("QueryFactionApplyList");
            Sound(kDoneSound);
        }
        else if (second == 44)
            Ok("The number of members in this legion has reached the maximum!");
        else if (second == kCityWar)
            Ok(kCityWarText);
        else
            Ok("Failed to pass the examination for joining the legion.");
        return;
    case 13:
        Fail("Failed to join the legion.");
        return;
    case 16:
        if (applicant)
            Fail("The legion leader rejected your invitation.");
        else if (second != 0)
            Fail("Failed to reject to the examination.");
        else
        {
            Chat("Succeeded to reject the examination.");
            if (decider)
                Call("QueryFactionApplyList");
            Sound(kFailSound);
        }
        return;
    case 19:
        Fail("Having a legion already, you can not join another one.");
        return;
    case 44:
        Fail("The number of members in this legion has reached the maximum!");
        return;
    default:
        return;
    }
}

void FriendLegion(const CServerGamePlayEvent& notice)
{
    FriendLegionRecord& record = GetClientGameplayState().GetFriendLegion();
    for (RHXi32 i = 0; i < 3; ++i)
    {
        record.values[i] = notice.GetIntArg(i + 1);
        record.texts[i] = notice.GetString(i);
    }
    Call("InitGUIWindow100_friendTong", {WireName(notice.GetString(1)).c_str(), WireName(notice.GetString(2)).c_str()});
    if (notice.GetIntArg(0) > 0)
        Call("OpenGUIWindow100friendTong");
}
} // namespace

void LegionNotices::Install()
{
    CServerNoticeDispatcher::SetHandler(kLegionNotice, &Handle);
}

void LegionNotices::Handle(const CServerGamePlayEvent& notice, CMessageReader& blob)
{
    const RHXi32 op = notice.GetShortArg(0);
    const RHXi32 result = notice.GetShortArg(1) & 0xFF;
    if (op == 41)
    {
        FriendLegion(notice);
        return;
    }
    Player* player = ClientGameplayState::GetControlPlayer();
    if (!player)
        return;
    if (StopsInCityWar(op) && result == kCityWar)
    {
        Fail(kCityWarText);
        return;
    }
    switch (op)
    {
    case 1:
        if (result == 0)
            Call("OpenWindow", {"44"});
        else
            FoundRefusal(result);
        break;
    case 3:
        if (result == 0)
            Founded(*player, notice);
        else
            FoundRefusal(result);
        break;
    case 5:
        Dismissal(*player, notice, result);
        break;
    case 7:
        Upgrade(*player, notice, result);
        break;
    case 9:
        JoinRequest(result);
        break;
    case 11:
        Logo(*player, notice);
        break;
    case 13:
        ReadOwnLegion(*player, blob, notice.GetShortArg(1) != 0);
        break;
    case 15:
        if (ReadLegionDetails(*player, blob))
            Call("ShowTongInfo");
        break;
    case 17:
        ReadMemberList(*player, blob);
        break;
    case 19:
        Appointment(*player, notice);
        break;
    case 21:
        Removal(*player, notice, result);
        break;
    case 23:
        Leaving(*player, notice, result);
        break;
    case 24:
        Invitation(notice);
        break;
    case 25:
        InvitationAnswer(*player, notice, result);
        break;
    case 28:
        LeaderChange(*player, notice, result);
        break;
    case 29:
        if (ReadLegionBank(*player, blob))
            Call("OpenFactionBank");
        break;
    case 30:
        BankSlot(*player, notice, blob);
        break;
    case 31:
        ShowBankMoney(*player, notice.GetIntArg(0));
        if (notice.GetShortArg(2) == 1)
            player->ClearFactionBankSlot(notice.GetShortArg(1));
        break;
    case 33:
        Donation(*player, notice, result);
        break;
    case 35:
        NoticeEdited(*player, notice, result);
        break;
    case 36:
        // Sent to the players of the asked legion.
        Chat(Format("Legion [%s] has asked to ally your legion.", WireName(notice.GetString(0)).c_str()));
        break;
    case 37:
        Allied(*player, notice, result);
        break;
    case 40:
        ApplicationDecided(*player, notice, result);
        break;
    case 45:
        if (ReadViewedLegion(player->m_viewedLegion, blob, notice.GetShortArg(1) != 0))
            Call("OpenWindow", {"54"});
        break;
    default:
        return;
    }
    MirrorOwnRecord(*player);
}

// ---- The blobs ----

bool LegionNotices::ReadOwnLegion(Player& player, CMessageReader& blob, bool compressed)
{
    std::vector<RHXu8> inflated;
    CMessageReader reader = blob;
    if (compressed)
    {
        if (!Inflate(blob, blob.Remaining(), kLegionDataSize, inflated))
            return false;
        reader.Start(inflated.data(), inflated.data() + inflated.size());
    }
    RHXu8 present = 0;
    if (!reader.ReadU8(present) || present == 0)
        return false;
    LegionInfo record = player.m_ownLegion;
    ReadI32(reader, record.legionId);
    reader.ReadU8(record.level);
    reader.ReadU16(record.logo);
    ReadName(reader, record.name);
    reader.ReadU8(record.hasToken);
    if (record.hasToken != 0)
    {
        Record token = {};
        reader.ReadBytes(token.data(), static_cast<RHXi32>(token.size()));
        record.token = ItemDataRecord::FromBytes(token.data());
    }
    record.allies.clear();
    record.hostiles.clear();
    ReadLegionEntries(reader, record.allies);
    ReadLegionEntries(reader, record.hostiles);
    if (reader.Failed())
        return false;
    player.m_ownLegion = record;
    player.m_inLegion = true;
    for (const LegionInfo::LegionEntry& enemy : record.hostiles)
        Chat(Format("Your legion is in battle with the legion [%s].", WireName(enemy.name).c_str()));
    const auto received = static_cast<RHXu32>(record.legionId);
    if (player.m_legionId != received || (received != 0 && player.m_legionRank != 0))
        JoinChannel(received);
    return true;
}

bool LegionNotices::ReadViewedLegion(LegionInfo& target, CMessageReader& blob, bool compressed)
{
    std::vector<RHXu8> inflated;
    CMessageReader reader = blob;
    if (compressed)
    {
        if (!Inflate(blob, blob.Remaining(), kLegionDataSize, inflated))
            return false;
        reader.Start(inflated.data(), inflated.data() + inflated.size());
    }
    RHXu8 present = 0;
    if (!reader.ReadU8(present) || present == 0)
        return false;
    LegionInfo record;
    ReadI32(reader, record.legionId);
    reader.ReadU8(record.level);
    reader.ReadU16(record.logo);
    ReadName(reader, record.name);
    ReadI32(reader, record.playerCount);
    for (RHXi32& counter : record.counters)
        ReadI32(reader, counter);
    reader.ReadU8(record.hasToken);
    if (record.hasToken != 0)
    {
        Record token = {};
        reader.ReadBytes(token.data(), static_cast<RHXi32>(token.size()));
        record.token = ItemDataRecord::FromBytes(token.data());
    }
    for (RHXi32& resource : record.resources)
        ReadI32(reader, resource);
    ReadOfficers(reader, record);
    ReadLegionEntries(reader, record.allies);
    ReadLegionEntries(reader, record.hostiles);
    if (reader.Failed())
        return false;
    target = record;
    return true;
}

bool LegionNotices::ReadLegionDetails(Player& player, CMessageReader& blob)
{
    RHXu8 present = 0;
    if (!blob.ReadU8(present) || present == 0)
        return false;
    LegionInfo record = player.m_ownLegion;
    ReadText(blob, record.notice, sizeof record.notice);
    ReadI32(blob, record.playerCount);
    for (RHXi32& counter : record.counters)
        ReadI32(blob, counter);
    for (RHXi32& resource : record.resources)
        ReadI32(blob, resource);
    ReadOfficers(blob, record);
    ReadText(blob, record.declaration, sizeof record.declaration);
    if (blob.Failed())
        return false;
    player.m_ownLegion = record;
    return true;
}

bool LegionNotices::ReadMemberList(Player& player, CMessageReader& blob)
{
    RHXu8 kind = 0, compressed = 0;
    RHXi16 playerCount = 0, emptyFirst = 0, count = 0;
    RHXu32 length = 0;
    blob.Skip(4);
    blob.ReadU8(kind);
    blob.ReadI16(playerCount);
    blob.ReadI16(emptyFirst);
    blob.Skip(4);
    blob.ReadI16(count);
    blob.ReadU8(compressed);
    blob.ReadU32(length);
    if (blob.Failed())
        return false;
    std::vector<RHXu8> inflated;
    CMessageReader reader = blob;
    if (compressed != 0 && count > 0)
    {
        if (!Inflate(blob, length, kMemberListSize, inflated))
            return false;
        reader.Start(inflated.data(), inflated.data() + inflated.size());
    }
    std::vector<Player::LegionMember> members;
    for (RHXi32 i = 0; i < count; ++i)
    {
        Player::LegionMember member;
        RHXu16 level = 0;
        RHXu8 online = 0;
        reader.ReadU32(member.memberId);
        ReadText(reader, member.name, LegionInfo::kNameSize);
        reader.ReadU16(level);
        reader.ReadU8(member.job);
        reader.ReadU32(member.experience);
        reader.ReadU8(online);
        if (reader.Failed())
            return false;
        member.level = static_cast<RHXi16>(level);
        member.online = online != 0;
        members.push_back(member);
    }
    player.m_ownLegion.playerCount = playerCount;
    if (emptyFirst == 1)
        player.m_legionMembers.clear();
    player.m_legionMembers.insert(player.m_legionMembers.end(), members.begin(), members.end());
    Call(kind == 1 ? "RefreshFactionApplyList" : "RefreshFactionMemberList");
    return true;
}

bool LegionNotices::ReadLegionBank(Player& player, CMessageReader& blob)
{
    RHXu8 first = 1, compressed = 0;
    RHXu32 length = 0;
    blob.ReadU8(first);
    blob.ReadU8(compressed);
    blob.ReadU32(length);
    if (blob.Failed() || first != 0 || length > kBankDataSize || length > blob.Remaining())
        return false;
    // The data goes into a zeroed buffer of the whole bank's size: entries the data stops short of
    // read as empty records (a plain bank never fits a notice whole).
    std::vector<RHXu8> data;
    if (compressed != 0)
    {
        if (!Inflate(blob, length, kBankDataSize, data))
            return false;
    }
    else
        data.assign(blob.Position(), blob.Position() + length);
    data.resize(kBankDataSize, 0);
    CMessageReader reader(data.data(), data.data() + data.size());
    RHXu32 money = 0;
    reader.ReadU32(money);
    std::vector<Record> records(kBankEntries);
    for (Record& record : records)
    {
        reader.Skip(4);
        reader.ReadBytes(record.data(), static_cast<RHXi32>(record.size()));
    }
    if (reader.Failed())
        return false;
    player.SetFactionBankMoney(static_cast<RHXi32>(money));
    for (RHXi32 slot = 0; slot < kBankEntries; ++slot)
        StoreBankRecord(player, slot, records[static_cast<std::size_t>(slot)].data());
    return true;
}
