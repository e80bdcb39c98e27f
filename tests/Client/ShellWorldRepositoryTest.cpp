// The model preload's repository questions answered by the shell's real services from the
// monster, NPC and player data repositories.
#include <gtest/gtest.h>

#include <string>

#include "Client/ShellWorldServices.h"
#include "Common/StringTable.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/PlayerDataRepository.h"

namespace
{
using namespace std::string_literals;

template <class T> void Load(T& table, const std::string& bytes)
{
    ASSERT_TRUE(table.LoadBytes(reinterpret_cast<const RHXu8*>(bytes.data()), static_cast<RHXu32>(bytes.size()), "t"));
}

TEST(ShellWorldRepositories, thePreloadFindsShapesAndPlayerModelsInTheRepositories)
{
    const bool ownStrings = gStringTable == nullptr;
    if (ownStrings)
        CStringTable::Create();
    Load(MonsterDataRepository::Instance(),
         "ZTB1MONR\x01\0\0\0\x02\0m1\x05\0a.dts\0\0\0\0\0\0"s + std::string(20, '\0'));
    Load(NpcDataRepository::Instance(), "ZTB1NPCR\x01\0\0\0\x02\0n1\0\0\0\0\0\0\0\0\x05\0b.dts\0\0\0\0"s);
    Load(PlayerDataRepository::Instance(), "ZTB1PLDR\x01\0\0\0\x02\0p1\x05\0c.dts\0\0\x01\0\x04\0hair\0\0"s);
    CShellWorldServices services;
    EXPECT_STREQ(services.FindMonsterShape("m1"), "a.dts");
    EXPECT_EQ(services.FindMonsterShape("m2"), nullptr);
    EXPECT_STREQ(services.FindNpcShape("N1"), "b.dts");
    EXPECT_EQ(services.FindNpcShape("m1"), nullptr);
    std::vector<PlayerPreloadModels> players;
    services.GetPlayerModels(players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0].shapeName, "c.dts");
    EXPECT_TRUE(players[0].lists[0].empty());
    EXPECT_EQ(players[0].lists[1], std::vector<std::string>{"hair"});
    MonsterDataRepository::Instance().Clear();
    NpcDataRepository::Instance().Clear();
    PlayerDataRepository::Instance().Clear();
    if (ownStrings)
        CStringTable::Destroy();
}
} // namespace
