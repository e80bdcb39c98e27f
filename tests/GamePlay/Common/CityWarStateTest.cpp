// The city war: its ghost-update part, the phase announcements, the countdowns on a fake calendar
// clock, and the sides and hostility the attack checks ask about.
#include "GamePlay/Common/CityWarState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/PacketStream.h"
#include "PlayerUpdateWriter.h"

namespace
{
using Line = GameplayDoubles::RecordingPlayControl::Line;

// The texts as the system shows them (the sources are UTF-8; the literals are the GBK bytes).
const std::string kCollapse = "\xBB\xF9\xB5\xD8\xB5\xC4\xB7\xC0\xD3\xF9\xCF\xB5\xCD\xB3\xD2\xD1\xBE\xAD\xB1\xC0"
                              "\xC0\xA3\xA3\xAC\xBD\xF8\xC8\xEB\xD5\xBC\xC1\xEC\xBD\xD7\xB6\xCE\xA3\xA1";
const std::string kWarEnd = "\xBE\xFC\xCD\xC5\xD5\xBD\xBD\xE1\xCA\xF8\xA3\xA1";
const std::string kOccupationCountdown = "\xBD\xF8\xC8\xEB\xD5\xBC\xC1\xEC\xB5\xB9\xBC\xC6\xCA\xB1\xA3\xA1";

std::vector<Line> Times(const std::string& text, int n)
{
    return std::vector<Line>(static_cast<std::size_t>(n), Line{text, 2});
}

class CityWarStateTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        g_CityWarState = CityWarState();
    }
    void TearDown() override
    {
        g_CityWarState = CityWarState();
        GameplayDoubles::StopScriptWorld();
    }
    // One ghost-update part with the phase and, when set, the names (owner 10, allies 11 and 12,
    // challengers 20, 21 and 22).
    static std::vector<RHXu8> Part(RHXu32 phase, RHXu32 seconds, bool names = false, bool withdraw = false)
    {
        PlayerUpdate::CityWar war;
        war.phase = phase;
        war.remainingSeconds = seconds;
        war.phaseZeroValue = 0xABCD;
        war.names = names;
        war.cityName = "Harbour";
        const RHXu32 ids[6] = {10, 11, 12, 20, 21, 22};
        const char* legionNames[6] = {"Owners", "AllyA", "AllyB", "ChalA", "ChalB", "A twenty-byte name cut here"};
        for (int i = 0; i < 6; ++i)
        {
            war.legionIds[i] = ids[i];
            war.legionNames[i] = legionNames[i];
        }
        war.withdraw = withdraw;
        std::vector<RHXu8> bytes(512, 0);
        CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
        PlayerUpdate::WriteCityWar(stream, war);
        bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
        return bytes;
    }
    static bool Unpack(std::vector<RHXu8> bytes)
    {
        CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
        return g_CityWarState.Unpack(&stream);
    }
    static std::unique_ptr<CGameObject> Member(RHXu32 legion, RHXu32 typeBits = 0)
    {
        auto object = std::make_unique<CGameObject>();
        object->m_legionId = legion;
        if (typeBits)
            object->SetTypeMaskBits(typeBits);
        return object;
    }

    GameplayDoubles::FakeGameplayClock m_clock;
    GameplayDoubles::RecordingPlayControl m_play;
};

TEST_F(CityWarStateTest, theUpdatePartIsReadAsLaidOutAndNamesAreCutToTheirFields)
{
    // Phase 0 (3 bits), 5 s (13 bits), the value (32), names flag clear, withdraw clear.
    const std::vector<RHXu8> bytes = Part(0, 5, false);
    EXPECT_EQ(bytes, (std::vector<RHXu8>{0x28, 0x00, 0xCD, 0xAB, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(Unpack(bytes));
    EXPECT_EQ(g_CityWarState.phaseZeroValue, 0xABCD);
    EXPECT_EQ(g_CityWarState.remainingSeconds, 5);

    ASSERT_TRUE(Unpack(Part(2, 300, true, true)));
    EXPECT_EQ(g_CityWarState.phase, 2);
    EXPECT_STREQ(g_CityWarState.sides.cityName, "Harbour");
    EXPECT_EQ(g_CityWarState.sides.ownerLegionId, 10);
    EXPECT_STREQ(g_CityWarState.sides.ownerLegionName, "Owners");
    EXPECT_EQ(g_CityWarState.sides.allyLegionId[1], 12);
    EXPECT_EQ(g_CityWarState.sides.challengerLegionId[2], 22);
    EXPECT_STREQ(g_CityWarState.sides.challengerLegionName[2], "A twenty-byte name ");
    EXPECT_EQ(g_CityWarState.withdrawCountdownOn, 1);
    EXPECT_EQ(g_CityWarState.withdrawTime, static_cast<RHXi32>(m_clock.seconds + 10));
    EXPECT_EQ(g_CityWarState.phaseZeroValue, 0xABCD) << "only phase 0 carries the value";

    // A cut part changes nothing.
    std::vector<RHXu8> cut = Part(3, 1, true);
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(Unpack(cut));
    EXPECT_EQ(g_CityWarState.phase, 2);
}

TEST_F(CityWarStateTest, phaseThreeTwiceAnnouncesOnceAndTheEngineersFollowFiveSecondsLater)
{
    ASSERT_TRUE(Unpack(Part(3, 100)));
    ASSERT_TRUE(Unpack(Part(3, 99)));
    EXPECT_EQ(m_play.middle, Times(kCollapse, 4));
    m_play.middle.clear();
    for (int second = 0; second <= 6; ++second)
    {
        CityWarState::Tick();
        ++m_clock.seconds;
    }
    const std::string engineers = "\xB9\xA4\xB3\xCC\xCA\xA6\xBF\xAA\xCA\xBC\xC7\xC0\xD5\xBC\xBB\xF9\xB5\xD8\xBF\xD8"
                                  "\xD6\xC6\xCF\xB5\xCD\xB3\xA3\xAC\xC7\xEB\xB1\xA3\xD6\xA4\xB9\xA4\xB3\xCC\xCA\xA6"
                                  "\xB0\xB2\xC8\xAB\xA3\xA1";
    EXPECT_EQ(m_play.middle, Times(engineers, 4)) << "once, at the fifth second";
    ASSERT_EQ(m_play.upper.size(), 7u);
    // "军团战剩余时间：99 秒"
    EXPECT_EQ(m_play.upper[0].text, "\xBE\xFC\xCD\xC5\xD5\xBD\xCA\xA3\xD3\xE0\xCA\xB1\xBC\xE4\xA3\xBA"
                                    "99 \xC3\xEB");
    EXPECT_EQ(CityWarSecondsCounter, 99);
}

TEST_F(CityWarStateTest, phaseOneCountsTheBattleDownFromTenToZero)
{
    g_CityWarState.SetPhase(1);
    EXPECT_TRUE(m_play.middle.empty());
    std::vector<Line> expected;
    for (int left = 10; left >= 0; --left)
        expected.push_back({"Battle will begin " + std::to_string(left) + " s later.", 2});
    for (int second = 0; second <= 12; ++second)
    {
        CityWarState::Tick();
        ++m_clock.seconds;
    }
    expected.push_back({"Battle will begin 0 s later.", 2}); // the tick past the start stops it
    EXPECT_EQ(m_play.middle, expected);
    EXPECT_EQ(g_CityWarState.battleCountdownOn, 0);
    EXPECT_TRUE(m_play.upper.empty()) << "no remaining time before the battle";
}

TEST_F(CityWarStateTest, phaseChangesAnnounceTheEndTheOccupationCountdownAndOutOfRangePhases)
{
    g_CityWarState.SetPhase(0);
    EXPECT_TRUE(m_play.middle.empty()) << "0 to 0 is silent";
    g_CityWarState.SetPhase(2);
    EXPECT_TRUE(m_play.middle.empty());
    g_CityWarState.SetPhase(0);
    EXPECT_EQ(m_play.middle, Times(kWarEnd, 4));
    m_play.middle.clear();
    g_CityWarState.SetPhase(4);
    EXPECT_EQ(m_play.middle, Times(kOccupationCountdown, 4));
    m_play.middle.clear();
    // A phase of 7 ends the war.
    ASSERT_TRUE(Unpack(Part(7, 0)));
    EXPECT_EQ(m_play.middle, Times(kWarEnd, 4));
    EXPECT_EQ(g_CityWarState.occupationPending, 0);
    // Without a play control nothing is posted, but the phase changes.
    m_play.middle.clear();
    IPlayControl::ClearInstance(&m_play);
    g_CityWarState.SetPhase(3);
    CityWarState::Tick();
    IPlayControl::SetInstance(&m_play);
    EXPECT_TRUE(m_play.middle.empty());
    EXPECT_EQ(g_CityWarState.phase, 3);
}

TEST_F(CityWarStateTest, sidesAndHostilityFollowThePhaseAndTheLegions)
{
    ASSERT_TRUE(Unpack(Part(1, 0, true)));
    const auto ownerObject = Member(10), allyObject = Member(12), challengerObject = Member(21),
               strangerObject = Member(99), noneObject = Member(0), guardObject = Member(0, TypeMasks::MonsterObject),
               owner2Object = Member(10);
    const CGameObject &owner = *ownerObject, &ally = *allyObject, &challenger = *challengerObject,
                      &stranger = *strangerObject, &none = *noneObject, &guard = *guardObject, &owner2 = *owner2Object;
    EXPECT_EQ(g_CityWarState.GetSide(&owner), -1);
    EXPECT_EQ(g_CityWarState.GetSide(&ally), -1);
    EXPECT_EQ(g_CityWarState.GetSide(&challenger), 1);
    EXPECT_EQ(g_CityWarState.GetSide(&stranger), 0);
    EXPECT_EQ(g_CityWarState.GetSide(&guard), 0) << "with an owner the type flag does not count";
    bool hostile = true;
    EXPECT_FALSE(CityWarState::CheckHostile(&owner, &challenger, hostile)) << "phase 1 decides nothing";
    EXPECT_FALSE(hostile);

    g_CityWarState.SetPhase(2);
    EXPECT_TRUE(CityWarState::CheckHostile(&owner, &challenger, hostile));
    EXPECT_TRUE(hostile);
    EXPECT_TRUE(CityWarState::CheckHostile(&owner, &ally, hostile));
    EXPECT_FALSE(hostile);
    EXPECT_FALSE(CityWarState::CheckHostile(&stranger, &owner, hostile));
    EXPECT_FALSE(CityWarState::CheckHostile(&owner, nullptr, hostile));
    EXPECT_FALSE(CityWarState::CheckHostile(nullptr, &owner, hostile));

    // Without an owner the defenders are the objects of the type flag.
    g_CityWarState.sides.ownerLegionId = 0;
    g_CityWarState.sides.allyLegionId[0] = g_CityWarState.sides.allyLegionId[1] = 0;
    EXPECT_EQ(g_CityWarState.GetSide(&guard), -1);
    EXPECT_EQ(g_CityWarState.GetSide(&none), 0);
    EXPECT_EQ(g_CityWarState.GetSide(&challenger), 1);
    EXPECT_TRUE(CityWarState::CheckHostile(&guard, &challenger, hostile));
    EXPECT_TRUE(hostile);

    // In the occupation the legion ids decide.
    g_CityWarState.sides.ownerLegionId = 10;
    g_CityWarState.SetPhase(3);
    EXPECT_TRUE(CityWarState::CheckHostile(&owner, &challenger, hostile));
    EXPECT_TRUE(hostile);
    EXPECT_TRUE(CityWarState::CheckHostile(&owner, &owner2, hostile));
    EXPECT_FALSE(hostile);
    EXPECT_FALSE(CityWarState::CheckHostile(&ally, &challenger, hostile)) << "an ally decides nothing here";
    EXPECT_FALSE(CityWarState::CheckHostile(&none, &challenger, hostile));
}

} // namespace
