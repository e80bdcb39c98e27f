// The fixture of the gameplay script function tests: the script world with every gameplay
// function registered, a local player "Ann" (player id 7, object id 70, 500 money) on a capturing
// game connection, a second player "Bob" (player id 201, object id 55) beside her, a play control
// and a chat sink that record the screen lines, and the requests read back as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Interface/GameplayFunctions.h"
#include "GamePlay/Interface/WordFilter.h"
#include "GameplayDoubles.h"
#include "Math/Matrix.h"
#include "Network/ChatSocket.h"
#include "UI/Core/UIPlayControl.h"
#include "NullPlayControl.h"

namespace GameplayScriptTest
{
// The lower and middle screen bands as the play control is given them.
class RecordingPlayControl : public NullPlayControl
{
  public:
    // Red lines (colour code 2) only are kept as they are; others are marked with their code.
    void PostLowerScreenMessage(const char* text, RHXi32 colourCode, RHXi32) override
    {
        lower.push_back(colourCode == 2 ? std::string(text) : std::to_string(colourCode) + ":" + text);
    }
    std::vector<std::string> lower;
};

class Fixture : public testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        RegisterGameplayFunctions();
        SetGameplayRequestPoster(&m_poster);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = MakePlayer("Ann", 7, 70, {0.0f, 0.0f, 0.0f});
        m_player->SetMoney(500);
        m_connection->SetControlObject(m_player.get());
        m_other = MakePlayer("Bob", 201, 55, {2.0f, 0.0f, 0.0f});
        RegisterPlayer(m_other.get());
        g_TeamList.Reset(CTeamList::kNoTeam);
        std::strcpy(ChatSocketInstance.Protocol().m_ownName, "Ann");
    }
    void TearDown() override
    {
        ChatSocketInstance.Protocol().m_ownName[0] = '\0';
        ChatSocketInstance.Protocol().m_whisperTarget.clear();
        ChatSocketInstance.Protocol().m_friends.clear();
        GetClientGameplayState().SetSelectObject(nullptr);
        GetClientGameplayState().CancelAction();
        GetClientGameplayState().SetDefenceValue(0);
        GetClientGameplayState().SetDefenceSlot(1, 0);
        GetClientGameplayState().SetDefenceSlot(2, 0);
        g_TeamList.Reset(CTeamList::kNoTeam);
        for (auto& extra : m_extraPlayers)
            UnregisterPlayer(extra.get());
        m_extraPlayers.clear();
        UnregisterPlayer(m_other.get());
        if (m_connection)
            m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_other.reset();
        m_player.reset();
        SetGameplayRequestPoster(nullptr);
        CBadWordFilter::Get().ReadLists({}, "BadWord.dat", {}, "BadName.dat");
        GameplayDoubles::StopScriptWorld();
    }

    static std::unique_ptr<Player> MakePlayer(const char* name, RHXu32 playerId, RHXu32 objectId, const CPoint3F& at)
    {
        auto player = std::make_unique<Player>();
        player->SetName(name);
        player->m_playerId = playerId;
        player->m_objectId = objectId;
        Place(*player, at);
        return player;
    }
    // A box of half width 0.5 at the point.
    static void Place(CGameObject& object, const CPoint3F& at)
    {
        object.SetObjectBox({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}});
        CMatrixF m{};
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
        m.SetColumn(3, at);
        object.ApplyTransform(m);
    }
    // Another registered player the test keeps.
    Player* AddPlayer(const char* name, RHXu32 playerId)
    {
        m_extraPlayers.push_back(MakePlayer(name, playerId, playerId + 1000, {1.0f, 1.0f, 0.0f}));
        RegisterPlayer(m_extraPlayers.back().get());
        return m_extraPlayers.back().get();
    }
    // Team 30 with the player as its leader (role 1) or member (2) and the named members.
    void FormTeam(RHXu8 role, const std::vector<std::pair<RHXu32, const char*>>& members)
    {
        g_TeamList.Reset(30);
        for (const auto& [id, name] : members)
        {
            TeamMemberInfo member;
            member.playerId = id;
            std::strncpy(member.name, name, sizeof member.name - 1);
            g_TeamList.AddMember(member);
        }
        m_player->m_teamRole = role;
    }
    void AddLegionMember(const char* name, RHXu8 job, RHXu32 id, bool online)
    {
        Player::LegionMember member;
        std::strncpy(member.name, name, sizeof member.name - 1);
        member.job = job;
        member.memberId = id;
        member.online = online;
        m_player->m_legionMembers.push_back(member);
    }
    void Select(CGameObject* object) { GetClientGameplayState().SetSelectObject(object); }

    static std::string Eval(const std::string& expression)
    {
        return Con::evaluate(("return " + expression + ";").c_str());
    }
    RHXu32 PostedCount() const { return m_connection->PostedCount(); }
    // "code;shorts;ints;[text][text]" of the request at that place, "none" when there is none.
    std::string Request(RHXu32 index) const
    {
        const CClientGamePlayEvent* posted = m_connection->Posted(index);
        if (!posted)
            return "none";
        std::string text = std::to_string(posted->GetRequestCode()) + ";";
        for (RHXi32 i = 0; i < posted->GetShortCount(); ++i)
            text += (i ? " " : "") + std::to_string(posted->GetShortArg(i));
        text += ";";
        for (RHXi32 i = 0; i < posted->GetIntCount(); ++i)
            text += (i ? " " : "") + std::to_string(posted->GetIntArg(i));
        text += ";";
        for (RHXi32 i = 0; i < posted->GetStringCount(); ++i)
            text += "[" + std::string(posted->GetStringSlot(i), strnlen(posted->GetStringSlot(i), 255)) + "]";
        return text;
    }
    // The request the expression posts: "none" when it posts nothing, "many" for more than one.
    std::string RequestOf(const std::string& expression, std::string* result = nullptr)
    {
        const RHXu32 before = PostedCount();
        const std::string value = Eval(expression);
        if (result)
            *result = value;
        const RHXu32 after = PostedCount();
        return after == before ? "none" : after == before + 1 ? Request(before) : "many";
    }

    CClientRequestPoster m_poster;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<Player> m_other;
    std::vector<std::unique_ptr<Player>> m_extraPlayers;
    RecordingPlayControl m_play;
    GameplayDoubles::ScopedChatSink m_chat;
};
} // namespace GameplayScriptTest
