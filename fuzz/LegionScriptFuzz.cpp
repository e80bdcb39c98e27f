// Fuzz target: the trade, team, legion and invitation script functions with arbitrary argument
// texts. The first byte picks the function, the second the player's legion job and team role, the
// rest splits at zero bytes into the arguments (missing ones are empty). The legion name test
// answers 0, 1 or 2; the team and legion requests carry texts of whole characters; nothing leaks.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringUtil.h"
#include "FuzzConsoleStart.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/GameplayFunctions.h"
#include "GamePlay/Interface/LegionFunctions.h"
#include "Network/GameConn.h"
#include "Script/Runtime/Namespace.h"

namespace
{
const char* const kFunctions[] = {"AgreeTrade",
                                  "LockTrade",
                                  "IsInTrade",
                                  "CloseTeam",
                                  "ChangeRule",
                                  "ChangeLeader",
                                  "ResponseBuild",
                                  "TimeOut",
                                  "ResponseTeamInvite",
                                  "ResponseTeamApplication",
                                  "TimeoutTeamApplication",
                                  "DelFactionDefenceByIndex",
                                  "ResponseFactionInvite",
                                  "CityBuild",
                                  "CityGetMoney",
                                  "CardExchange",
                                  "CreateFaction",
                                  "JoinFaction",
                                  "QueryFactionMember",
                                  "SetFactionLogo",
                                  "QueryFactionInfoByName",
                                  "AddFactionDefenceByName",
                                  "FactionInvite",
                                  "AffirmFactionJoinApply",
                                  "KickMember",
                                  "AppointHeader",
                                  "AppointJunXu",
                                  "AppointMember",
                                  "SaveFactionNote",
                                  "TongMoney",
                                  "CheckFactionName",
                                  "ParseString",
                                  "IsAccordForbidLangList",
                                  "GetFactionMemberJob",
                                  "GetFactionPowerInfo",
                                  "SetFactionBankMoney",
                                  "GetFactionEnounce",
                                  "IsFriendHaveFaction",
                                  "InviteOtherToTeamByName",
                                  "InviteOtherToTeam",
                                  "AddToOtherTeamByName",
                                  "AddToOtherTeam",
                                  "KickOutFromTeam",
                                  "SetCurrentViewTeamate",
                                  "ApplyTrade",
                                  "WatchOtherEquipment",
                                  "SendMsgByname",
                                  "SendMsgByRight",
                                  "SendMsgByTeamRight",
                                  "SendGMHelpMessage"};
constexpr std::size_t kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];

class QueueConn : public CGameConn
{
  public:
    RHXu32 Count() const { return GetOrderedSendQueueLength(); }
    const CClientGamePlayEvent* At(RHXu32 i) const
    {
        return dynamic_cast<const CClientGamePlayEvent*>(GetOrderedSendEvent(i));
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CClientRequestPoster poster;
    if (FuzzConsole::StartOnce())
    {
        RegisterGameplayFunctions();
        SetGameplayRequestPoster(&poster);
    }
    if (size < 2)
        return 0;
    std::vector<std::string> texts;
    std::string current;
    for (std::size_t i = 2; i < size; ++i)
    {
        if (data[i] == 0)
        {
            texts.push_back(current);
            current.clear();
        }
        else
            current += static_cast<char>(data[i]);
    }
    texts.push_back(current);

    auto connection = std::make_unique<QueueConn>();
    CNetConn::SetServerConnection(connection.get());
    auto player = std::make_unique<Player>();
    player->SetName("Ann");
    player->m_playerId = 7;
    player->m_legionId = 3;
    player->m_legionJob = data[1] % 6;
    player->m_teamRole = (data[1] / 6) % 3;
    player->m_legionLevel = 1;
    player->m_legionMemberCount = 20;
    Player::LegionMember member;
    std::strcpy(member.name, "Bob");
    member.job = 1;
    member.online = true;
    player->m_legionMembers.push_back(member);
    connection->SetControlObject(player.get());
    g_TeamList.Reset(30);

    const char* name = kFunctions[data[0] % kFunctionCount];
    CNamespaceEntry* entry = Con::findNamespace(nullptr)->FindEntry(gStringTable->Intern(name));
    FuzzConsole::Require(entry != nullptr);
    std::vector<const char*> argv{name};
    for (RHXi32 i = 1; i < entry->m_maxArgs; ++i)
        argv.push_back(static_cast<std::size_t>(i - 1) < texts.size() ? texts[i - 1].c_str() : "");
    Con::executeGlobal(static_cast<RHXi32>(argv.size()), argv.data());

    const RHXi32 check = CheckLegionName(texts[0].c_str());
    FuzzConsole::Require(check >= 0 && check <= 2);
    // Team (5) and legion (7) requests carry names and notes cut on whole characters.
    for (RHXu32 i = 0; i < connection->Count(); ++i)
    {
        const CClientGamePlayEvent* event = connection->At(i);
        if (!event || (event->GetRequestCode() != 5 && event->GetRequestCode() != 7))
            continue;
        for (RHXi32 s = 0; s < event->GetStringCount(); ++s)
        {
            const char* text = event->GetStringSlot(s);
            const std::size_t length = strnlen(text, CClientGamePlayEvent::kStringSlot);
            FuzzConsole::Require(GbkCutLength(text, length) == length);
        }
    }

    GetClientGameplayState().SetSelectObject(nullptr);
    GetClientGameplayState().CancelAction();
    g_TeamList.Reset(CTeamList::kNoTeam);
    connection->SetControlObject(nullptr);
    CNetConn::SetServerConnection(nullptr);
    connection.reset();
    player.reset();
    return 0;
}
