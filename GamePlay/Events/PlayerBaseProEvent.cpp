// The player property event.
#include "GamePlay/Events/PlayerBaseProEvent.h"

#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/NoticeOutput.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "UI/Bars/UIJunXian.h"
#include "UI/Core/UIMissionView.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/Menus/HelpButtonBar.h"

IMPLEMENT_NET_EVENT(PlayerBaseProEvent, kEventDirectionServerToClient);

namespace
{
using NoticeOutput::Call;
using NoticeOutput::Chat;
using NoticeOutput::Format;
using NoticeOutput::Number;

constexpr RHXi32 kRaisedColour = 0, kDemotedColour = 1;

void CollectMissionNpcs()
{
    if (CUIMissionView* view = CUIMissionView::Instance())
        view->CollectMissionNpcs();
}

// The name of a rank; empty outside 0-17.
const char* RankName(RHXi32 rank)
{
    const char* name = UIJunXian::RankName(rank);
    return name ? name : "";
}

// A gain or a loss of the difference between two stored values; nothing when they are equal.
bool AnnounceChange(RHXi64 before, RHXi64 after, const char* gained, const char* lost)
{
    if (after == before)
        return false;
    const RHXi64 difference = after > before ? after - before : before - after;
    Chat(Format(after > before ? gained : lost, static_cast<RHXi32>(difference)));
    return true;
}
} // namespace

void PlayerBaseProEvent::Read(CPacketStream& stream, Fields& fields)
{
    fields.silent = stream.ReadFlag();
    if ((fields.hasState = stream.ReadFlag()))
        fields.stateFlags = static_cast<RHXu16>(stream.ReadInt(16));
    if ((fields.hasAmmoSlots = stream.ReadFlag()))
        fields.ammoSlots = static_cast<RHXu8>(stream.ReadInt(kAmmoSlotBits));
    if ((fields.hasMoney = stream.ReadFlag()))
        fields.money = static_cast<RHXi32>(stream.ReadInt(32));
    if ((fields.hasExperience = stream.ReadFlag()))
    {
        const RHXu64 low = stream.ReadInt(32);
        const RHXu64 high = stream.ReadInt(32);
        fields.experience = static_cast<RHXi64>(low | (high << 32));
    }
    if ((fields.hasRank = stream.ReadFlag()))
    {
        fields.rank = static_cast<RHXu8>(stream.ReadInt(16) & 0xFF);
        fields.honour = static_cast<RHXi32>(stream.ReadInt(32));
        fields.reputation = static_cast<RHXi32>(stream.ReadInt(32));
    }
    if ((fields.hasTitles = stream.ReadFlag()))
        for (RHXi32& title : fields.titles)
            title = static_cast<RHXi32>(stream.ReadInt(32));
    if ((fields.hasBonusTimes = stream.ReadFlag()))
        for (RHXu32& seconds : fields.bonusSeconds)
            seconds = stream.ReadInt(32);
    if ((fields.hasPoints = stream.ReadFlag()))
        fields.points = static_cast<RHXi32>(stream.ReadInt(32));
    if ((fields.hasBags = stream.ReadFlag()))
        fields.bagFlags = static_cast<RHXu8>(stream.ReadInt(32) & 0xFF);
}

void PlayerBaseProEvent::ApplyState(CNetConn* connection, Player& player, RHXu16 flags)
{
    const bool wasZero = player.m_stateFlags == 0;
    const bool wasOn = (player.m_stateFlags & Player::kStateViewMode) != 0;
    const bool on = (flags & Player::kStateViewMode) != 0;
    player.m_stateFlags = flags;
    if (auto* game = dynamic_cast<CGameConn*>(connection))
        game->SetFirstPerson(on);
    if (!wasZero && wasOn == on)
        return;
    Call("ChangeViewMode", {on ? "1" : "0"});
    if (IPlayControl* control = IPlayControl::Instance())
    {
        control->SetViewMode(on);
        if (!on)
            control->ResetCamera();
    }
}

void PlayerBaseProEvent::ApplyMoney(Player& player, RHXi32 money, bool silent)
{
    const RHXi32 before = player.GetMoney();
    player.SetMoney(money);
    const RHXi32 after = player.GetMoney();
    if (!silent && AnnounceChange(before, after, "You got %d EC.", "You spent %d EC."))
        NoticeOutput::Sound(kMoneySound);
    Call("UpdateMoney", {Number(after).c_str()});
}

void PlayerBaseProEvent::ApplyExperience(Player& player, RHXi64 experience, bool silent)
{
    const RHXi64 before = player.GetExperience();
    player.SetExperience(experience);
    const RHXu64 needed = GetLevelUpExp(player.m_level);
    if (experience >= 0 && static_cast<RHXu64>(experience) >= needed)
    {
        HelpButtonBar::Instance().ShowHelpButton(kLevelUpHelpTopic, "attribution points");
        Call("SetCharacterButtonFlash");
        Call("SetObjectFlash");
    }
    if (silent)
        return;
    CollectMissionNpcs();
    if (experience == before)
        return;
    // The difference in unsigned arithmetic, so that no pair of values overflows; its low 32
    // bits are shown.
    const bool gained = experience > before;
    const RHXu64 difference = gained ? static_cast<RHXu64>(experience) - static_cast<RHXu64>(before)
                                     : static_cast<RHXu64>(before) - static_cast<RHXu64>(experience);
    Chat(Format(gained ? "You got %d experience." : "You lost %d experience.",
                static_cast<RHXi32>(static_cast<RHXu32>(difference))));
}

void PlayerBaseProEvent::ApplyRank(Player& player, const Fields& fields)
{
    const RHXi32 rankBefore = player.GetMilitaryRank();
    const RHXi32 honourBefore = player.m_honour;
    const RHXi32 reputationBefore = player.m_reputation;
    player.SetMilitaryRank(fields.rank);
    player.m_honour = fields.honour;
    player.m_reputation = fields.reputation;
    if (fields.silent)
        return;
    if (Con::getBoolVariable("$Config::DisplayCreditInfo"))
        AnnounceChange(reputationBefore, player.m_reputation, "You get %d reputation", "You lost %d reputation");
    if (Con::getBoolVariable("$Config::DisplayHonourInfo"))
        AnnounceChange(honourBefore, player.m_honour, "You get %d honor point", "You lost %d honor point");
    const RHXi32 rank = player.GetMilitaryRank();
    if (rank == rankBefore)
        return;
    if (Con::getBoolVariable("$Config::DisplayTitleInfo"))
    {
        if (rank > rankBefore)
            NoticeOutput::Middle(Format("Congratulate to you on your promotion to【%s】", RankName(rank)),
                                 kRaisedColour);
        else
            NoticeOutput::Middle(Format("You demote to【%s】", RankName(rank)), kDemotedColour);
    }
    CollectMissionNpcs();
}

void PlayerBaseProEvent::ApplyPoints(Player& player, RHXi32 points, bool silent)
{
    const RHXi32 before = player.GetPointCurrency();
    player.SetPointCurrency(points);
    const RHXi32 after = player.GetPointCurrency();
    const std::string text = Number(after);
    Call("UpdateYBMarketMyGold", {text.c_str()});
    Call("SetVelmarPoints", {text.c_str()});
    Call("UpdateToken", {text.c_str()});
    if (!silent && AnnounceChange(before, after, "You got %d Velmar Points.", "You spent %d Velmar Points."))
        NoticeOutput::Sound(kMoneySound);
}

void PlayerBaseProEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Fields fields;
    Read(*stream, fields);
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in PlayerBaseProEvent::Unpack()");
        return;
    }
    Silent = fields.silent;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    if (fields.hasState)
        ApplyState(connection, *player, fields.stateFlags);
    if (fields.hasAmmoSlots)
        player->SetRawAmmoSlotValue(fields.ammoSlots);
    if (fields.hasMoney)
        ApplyMoney(*player, fields.money, fields.silent);
    if (fields.hasExperience)
        ApplyExperience(*player, fields.experience, fields.silent);
    if (fields.hasRank)
        ApplyRank(*player, fields);
    if (fields.hasTitles)
        for (RHXi32 i = 0; i < Player::kTitleSlotCount; ++i)
            player->m_titles[i] = fields.titles[i];
    if (fields.hasBonusTimes)
        player->SetExpBonusTimes(fields.bonusSeconds[0], fields.bonusSeconds[1]);
    if (fields.hasPoints)
        ApplyPoints(*player, fields.points, fields.silent);
    if (fields.hasBags)
        player->m_bagFlags = fields.bagFlags;
    Call("GUIWindow17_AddBag");
}
