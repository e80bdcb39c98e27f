// The legion windows' script functions. The requests install the legion action with its
// parameter, which posts the legion request at once; the bank request is posted directly. What
// the client checks here (names, jobs, the member list) only spares the server needless requests:
// the server decides every right itself. Without the game connection or a local player nothing
// is sent and the answer is 0 or the empty text.
#include "GamePlay/Interface/LegionFunctions.h"

#include <cstring>
#include <memory>
#include <string>

#include "Common/StringUtil.h"
#include "GamePlay/Common/ClientGameplayActions.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/ScriptArguments.h"
#include "GamePlay/Interface/WordFilter.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Script/Console/Console.h"
#include "Script/Library/StringFunctions.h"

namespace
{
using ScriptArguments::Int;

// Legion jobs.
constexpr RHXu8 kJobHead = 5;
constexpr RHXu8 kJobDeputy = 4;
constexpr RHXu8 kJobTreasurer = 3;
constexpr RHXu8 kJobSecretary = 2;
constexpr RHXu8 kJobMember = 1;
constexpr RHXu8 kJobNone = 0;

// Legion operations.
constexpr RHXi32 kCreate = 2;
constexpr RHXi32 kDissolve = 4;
constexpr RHXi32 kJoin = 8;
constexpr RHXi32 kLogo = 10;
constexpr RHXi32 kQueryOwn = 14;
constexpr RHXi32 kQueryMembers = 16;
constexpr RHXi32 kAppoint = 18;
constexpr RHXi32 kKick = 20;
constexpr RHXi32 kLeave = 22;
constexpr RHXi32 kInvite = 24;
constexpr RHXi32 kHandOver = 27;
constexpr RHXi32 kNote = 34;
constexpr RHXi32 kAnswerApplication = 39;
constexpr RHXi32 kAddDefence = 42;
constexpr RHXi32 kQueryByName = 44;

// The legion bank request and its withdrawal kind.
constexpr RHXu32 kRequestBank = 105;
constexpr RHXi32 kBankWithdraw = 2;

// A legion of level 1 holds at most this many members.
constexpr RHXi32 kLevelOneMembers = 19;
constexpr RHXi8 kSmallestLevel = 1;
// A new legion's name is shorter than this many bytes.
constexpr std::size_t kLegionNameLimit = 19;
// Names travel in fields of 20 bytes, notes in fields of 256 (the terminator included).
constexpr std::size_t kNameField = 20;
constexpr std::size_t kTextField = 256;

constexpr const char* kIllegalName = "Illegal name, please modify!";
constexpr const char* kNameTooLong = "This name is too long, please modify!";
constexpr const char* kLegionFull = "Full members already, you can not join.";
constexpr const char* kNoNoteRight = "You do not have authority to modify legion info.";
constexpr const char* kNoBankRight = "You have no authority to drag this item.";
constexpr const char* kInvalidContent = "Invalid content, operation failed!";

ClientGameplayState& State()
{
    return GetClientGameplayState();
}

Player* LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

void Notice(const char* text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text);
}

// The text cut to what its field holds, on a whole GBK character.
std::string FieldText(const char* text, std::size_t field)
{
    if (!text)
        return {};
    return std::string(text, GbkCutLength(text, strnlen(text, field - 1)));
}

bool SendLegion(std::unique_ptr<ClientGameplayParam_FactionHandleInfo> param)
{
    State().SetAction(std::make_unique<ClientGameplayAction_FactionHandle>());
    ClientGameplayParamPtr offered = std::move(param);
    return State().AddParam(std::move(offered));
}

std::unique_ptr<ClientGameplayParam_FactionHandleInfo> LegionParam(RHXi32 operation)
{
    return std::make_unique<ClientGameplayParam_FactionHandleInfo>(operation);
}

// A request about a member: the member's id from the list (0 when absent) and the name.
std::unique_ptr<ClientGameplayParam_FactionHandleInfo> MemberParam(RHXi32 operation, const Player& player,
                                                                   const char* name)
{
    auto param = LegionParam(operation);
    param->memberId = static_cast<RHXi32>(player.GetLegionMemberId(name));
    param->memberName = FieldText(name, kNameField);
    return param;
}

// Whether the player may apply action kind power to the player of that name: the windows' rights
// table (the server decides what is allowed).
bool HasLegionPower(const Player& player, const char* name, RHXi32 power)
{
    const RHXu8 job = player.m_legionJob;
    const bool other = std::strcmp(name ? name : "", player.GetName()) != 0;
    const RHXu8 memberJob = player.GetLegionMemberJob(name);
    const bool online = player.IsLegionMemberOnline(name);
    const bool head = job == kJobHead;
    const bool deputy = job == kJobDeputy;
    switch (power)
    {
    case 0:
    case 24:
        return head && other;
    case 3:
        return head ? other && memberJob != kJobNone : deputy && memberJob < kJobDeputy;
    case 4:
        return !head && !other;
    case 5:
        return other;
    case 6:
        return other && online;
    case 7:
        return other && online && (player.IsTeamLeader() || !player.IsInTeam());
    case 8:
        return other && online && !player.IsInTeam();
    case 9:
        return head ? other : deputy && other && memberJob < kJobDeputy;
    case 21:
        return ((head && other) || deputy) && memberJob == kJobNone;
    case 22:
    case 23:
        return head ? other : deputy && (memberJob == kJobNone || memberJob == kJobMember);
    default:
        return false;
    }
}

// ---- Legion life, logo and queries ----

void CreateFaction(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return;
    const char* name = argv[1];
    if (CBadWordFilter::Get().HasBadWordOrName(name))
    {
        Notice(kIllegalName);
        return;
    }
    if (std::strlen(name) >= kLegionNameLimit)
    {
        Notice(kNameTooLong);
        return;
    }
    auto param = LegionParam(kCreate);
    param->factionName = FieldText(name, kNameField);
    param->flagId = static_cast<RHXu16>(Int(argv[2]));
    SendLegion(std::move(param));
}

void JoinFaction(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return;
    auto param = LegionParam(kJoin);
    param->factionName = FieldText(argv[1], kNameField);
    SendLegion(std::move(param));
}

template <RHXi32 Operation> void PlainLegionRequest(CObjectBase*, RHXi32, const char**)
{
    if (LocalPlayer())
        SendLegion(LegionParam(Operation));
}

void QueryFactionMember(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return;
    auto param = LegionParam(kQueryMembers);
    param->page = static_cast<RHXu16>(Int(argv[1]));
    param->askFlag = static_cast<RHXu8>(Int(argv[2]));
    SendLegion(std::move(param));
}

void SetFactionLogo(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return;
    auto param = LegionParam(kLogo);
    param->flagId = static_cast<RHXu16>(Int(argv[1]));
    SendLegion(std::move(param));
}

bool QueryFactionInfoByName(CObjectBase*, RHXi32, const char** argv)
{
    State().CancelAction();
    if (!LocalPlayer())
        return false;
    auto param = LegionParam(kQueryByName);
    param->factionName = FieldText(argv[1], kNameField);
    SendLegion(std::move(param));
    return true;
}

// The legion joins the defence list of the city the defence record names.
bool AddFactionDefenceByName(CObjectBase*, RHXi32, const char** argv)
{
    State().CancelAction();
    if (!LocalPlayer())
        return false;
    auto param = LegionParam(kAddDefence);
    param->factionName = FieldText(argv[1], kNameField);
    param->defenceValue = State().GetDefenceValue();
    SendLegion(std::move(param));
    return true;
}

// ---- Members, jobs and notes ----

void FactionInvite(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return;
    if (player->m_legionLevel == kSmallestLevel && player->m_legionMemberCount > kLevelOneMembers)
    {
        Notice(kLegionFull);
        return;
    }
    auto param = LegionParam(kInvite);
    param->memberName = FieldText(argv[1], kNameField);
    SendLegion(std::move(param));
}

void AffirmFactionJoinApply(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return;
    auto param = MemberParam(kAnswerApplication, *player, argv[1]);
    param->answer = static_cast<RHXu8>(Int(argv[2]));
    SendLegion(std::move(param));
}

void KickMember(CObjectBase*, RHXi32, const char** argv)
{
    if (const Player* player = LocalPlayer())
        SendLegion(MemberParam(kKick, *player, argv[1]));
}

// The headship goes to another member, never to the head itself.
void AppointHeader(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player || player->GetLegionMemberId(argv[1]) == player->m_playerId)
        return;
    SendLegion(MemberParam(kHandOver, *player, argv[1]));
}

// The member's new job, with the job the list gives it now.
void Appoint(const char* name, RHXu8 job)
{
    const Player* player = LocalPlayer();
    if (!player)
        return;
    auto param = MemberParam(kAppoint, *player, name);
    param->position = job;
    param->askFlag = player->GetLegionMemberJob(name);
    SendLegion(std::move(param));
}

template <RHXu8 Job> void AppointTo(CObjectBase*, RHXi32, const char** argv)
{
    Appoint(argv[1], Job);
}

// The head keeps its job: only the headship hand-over changes it.
void AppointMember(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player || player->GetLegionMemberJob(argv[1]) > kJobDeputy)
        return;
    Appoint(argv[1], kJobMember);
}

void SaveFactionNote(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return;
    if (player->m_legionJob != kJobSecretary && player->m_legionJob != kJobHead)
    {
        Notice(kNoNoteRight);
        return;
    }
    auto param = LegionParam(kNote);
    param->note = FieldText(argv[1], kTextField);
    param->declaration = FieldText(argv[2], kTextField);
    SendLegion(std::move(param));
}

// ---- Legion bank ----

void TongMoney(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    if (!player)
        return;
    const RHXi32 kind = Int(argv[1]);
    if (kind == kBankWithdraw && player->m_legionJob != kJobHead && player->m_legionJob != kJobTreasurer)
    {
        Notice(kNoBankRight);
        return;
    }
    auto* event = new CClientGamePlayEvent(kRequestBank);
    event->SetIntArgs(2, kind, Int(argv[2]));
    PostClientGamePlayEvent(event);
}

// ---- Name and text checks ----

RHXi32 CheckFactionName(CObjectBase*, RHXi32, const char** argv)
{
    return LocalPlayer() ? CheckLegionName(argv[1]) : 0;
}

bool ParseString(CObjectBase*, RHXi32, const char** argv)
{
    return LocalPlayer() && CheckLegionName(argv[1]) == 0;
}

bool IsAccordForbidLangList(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer() || !CBadWordFilter::Get().HasBadWord(argv[1]))
        return false;
    Notice(kInvalidContent);
    return true;
}

// ---- Queries ----

bool GetPlayerHaveFaction(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_legionId != 0;
}

RHXi32 GetPlayerFactionJob(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->m_legionJob : 0;
}

bool FactionHasInviteRight(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player && player->m_legionId != 0 && (player->m_legionJob == kJobDeputy || player->m_legionJob == kJobHead);
}

RHXi32 GetFactionMemberJob(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player ? player->GetLegionMemberJob(argv[1]) : 0;
}

bool GetFactionPowerInfo(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    return player && HasLegionPower(*player, argv[1], Int(argv[2]));
}

RHXi32 GetFactionBankMoney(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    return player ? player->GetFactionBankMoney() : 0;
}

void SetFactionBankMoney(CObjectBase*, RHXi32, const char** argv)
{
    if (Player* player = LocalPlayer())
        player->SetFactionBankMoney(Int(argv[1]));
}

const char* GetFactionName(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player)
        return "";
    return ScriptText::ReturnText(
        std::string_view(player->m_legionName, strnlen(player->m_legionName, sizeof player->m_legionName)));
}

// The index is unsigned: a negative one lies outside the list.
RHXi32 GetFactionCityLevel(CObjectBase*, RHXi32, const char** argv)
{
    const Player* player = LocalPlayer();
    const RHXu32 index = static_cast<RHXu32>(Int(argv[1]));
    return player && index < player->m_legionCities.size() ? player->m_legionCities[index].level : 0;
}

const char* GetFactionEnemyName(CObjectBase*, RHXi32, const char**)
{
    const Player* player = LocalPlayer();
    if (!player || player->m_enemyLegions.empty())
        return "";
    return ScriptText::ReturnText(player->m_enemyLegions.front());
}

// The note and the declaration travel as one text joined by the first "*": flag 1 gives the part
// before it, flag 2 the part after it; a text without one, or that begins with it, gives nothing.
const char* GetFactionEnounce(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return "";
    const std::string_view info(argv[1] ? argv[1] : "");
    const std::size_t star = info.find('*');
    if (star == std::string_view::npos || star == 0)
        return "";
    switch (Int(argv[2]))
    {
    case 1:
        return ScriptText::ReturnText(info.substr(0, star));
    case 2:
        return ScriptText::ReturnText(info.substr(star + 1));
    default:
        return "";
    }
}

// The friend's entry is found by its player id without adding one to the list.
bool IsFriendHaveFaction(CObjectBase*, RHXi32, const char** argv)
{
    if (!LocalPlayer())
        return false;
    CChatProtocol& chat = ChatSocketInstance.Protocol();
    const RHXu32 id = chat.GetFriendId(argv[1]);
    if (id == 0)
        return false;
    for (const auto& [entryId, record] : chat.m_friends)
        if (record.listKind == 0 && record.characterId == id)
            return record.legionId != 0;
    return false;
}
} // namespace

RHXi32 CheckLegionName(const char* text)
{
    const char* begin = text ? text : "";
    const char* end = begin + std::strlen(begin);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (begin < end && blank(*begin))
        ++begin;
    while (end > begin && blank(end[-1]))
        --end;
    if (begin == end)
        return 1;
    for (const char* c = begin; c < end; ++c)
    {
        const unsigned char byte = static_cast<unsigned char>(*c);
        const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        if (byte != '-' && !(byte >= '0' && byte <= '9') && !letter)
            return 2;
    }
    return CBadWordFilter::Get().HasBadWordOrName(std::string(begin, end).c_str()) ? 2 : 0;
}

void RegisterLegionFunctions()
{
    Con::addVoidFunction("CreateFaction", CreateFaction, "CreateFaction(%factionName,%flagId);", 3, 3);
    Con::addVoidFunction("JoinFaction", JoinFaction, "JoinFaction(%factionName)", 2, 2);
    Con::addVoidFunction("DisMissFaction", PlainLegionRequest<kDissolve>, "DisMissFaction()", 1, 1);
    Con::addVoidFunction("LeaveFaction", PlainLegionRequest<kLeave>, "LeaveFaction()", 1, 1);
    Con::addVoidFunction("QueryFaction", PlainLegionRequest<kQueryOwn>, "QueryFaction();", 1, 1);
    Con::addVoidFunction("QueryFactionMember", QueryFactionMember, "QueryFactionMember(%page,%AskFlag);", 3, 3);
    Con::addVoidFunction("SetFactionLogo", SetFactionLogo, "SetFactionLogo(%LogoId);", 2, 2);
    Con::addBoolFunction("QueryFactionInfoByName", QueryFactionInfoByName, "QueryFactionInfoByName(%FactionName);", 2,
                         2);
    Con::addBoolFunction("AddFactionDefenceByName", AddFactionDefenceByName, "AddFactionDefenceByName(%FactionName);",
                         2, 2);

    Con::addVoidFunction("FactionInvite", FactionInvite, "FactionInvite(%name);", 2, 2);
    Con::addVoidFunction("AffirmFactionJoinApply", AffirmFactionJoinApply, "AffirmFactionJoinApply(%name,%RetCode)", 3,
                         3);
    Con::addVoidFunction("KickMember", KickMember, "KickMember(%name);", 2, 2);
    Con::addVoidFunction("AppointHeader", AppointHeader, "AppointHeader(%name);", 2, 2);
    Con::addVoidFunction("AppointJunXu", AppointTo<kJobTreasurer>, "AppointJunXu(%name);", 2, 2);
    Con::addVoidFunction("AppointJunWu", AppointTo<kJobSecretary>, "AppointJunWu(%name);", 2, 2);
    Con::addVoidFunction("AppointZhengWu", AppointTo<kJobDeputy>, "AppointZhengWu(%name);", 2, 2);
    Con::addVoidFunction("AppointJinBi", AppointTo<kJobNone>, "AppointJinBi(%name);", 2, 2);
    Con::addVoidFunction("AppointMember", AppointMember, "AppointMember(%name);", 2, 2);
    Con::addVoidFunction("SaveFactionNote", SaveFactionNote, "SaveFactionNote(%note,%declaration);", 3, 3);

    Con::addVoidFunction("TongMoney", TongMoney, "TongMoney(%id,%money);", 3, 3);

    Con::addIntFunction("CheckFactionName", CheckFactionName, "CheckFactionName(%FactionName);", 2, 2);
    Con::addBoolFunction("ParseString", ParseString, "ParseString(%txt);", 2, 2);
    Con::addBoolFunction("IsAccordForbidLangList", IsAccordForbidLangList, "IsAccordForbidLangList(%note);", 2, 2);

    Con::addBoolFunction("GetPlayerHaveFaction", GetPlayerHaveFaction, "GetPlayerHaveFaction", 1, 1);
    Con::addIntFunction("GetPlayerFactionJob", GetPlayerFactionJob, "GetPlayerFactionJob", 1, 1);
    Con::addBoolFunction("FactionHasInviteRight", FactionHasInviteRight, "FactionHasInviteRight()", 1, 1);
    Con::addIntFunction("GetFactionMemberJob", GetFactionMemberJob, "GetFactionMemberJob(%name)", 2, 2);
    Con::addBoolFunction("GetFactionPowerInfo", GetFactionPowerInfo, "GetFactionPowerInfo(%playername,%power)", 3, 3);
    Con::addIntFunction("GetFactionBankMoney", GetFactionBankMoney, "GetFactionBankMoney();", 1, 1);
    Con::addVoidFunction("SetFactionBankMoney", SetFactionBankMoney, "SetFactionBankMoney(%money);", 2, 2);
    Con::addStringMethod("Faction", "GetFactionName", GetFactionName, "City::GetFactionName()", 1, 1);
    Con::addIntMethod("Faction", "GetFactionCityLevel", GetFactionCityLevel, "City::GetFactionCityLevel(%index)", 2, 2);
    Con::addStringMethod("Faction", "GetFactionEnemyName", GetFactionEnemyName, "City::GetFactionEnemyName()", 1, 1);
    Con::addStringFunction("GetFactionEnounce", GetFactionEnounce, "GetFactionEnounce(%Info, %Flag)", 3, 3);
    Con::addBoolFunction("IsFriendHaveFaction", IsFriendHaveFaction, "IsFriendHaveFaction(name)", 2, 2);
}
