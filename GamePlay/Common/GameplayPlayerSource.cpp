// The local player's values for the interface, and the merit and prestige tables.
#include "GamePlay/Common/GameplayPlayerSource.h"

#include <iterator>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"

namespace
{
constexpr RHXu32 kRankMerit[] = {20,   78,    206,   393,   714,   1185,  1878,   2896,   4606,
                                 7119, 10813, 16244, 25225, 38426, 57831, 86357, 132949, 208287};
constexpr RHXu32 kGradePrestige[] = {2000,  4000,  6000,   8000,   13000,  18000,  23000,  28000,  40000,
                                     52000, 64000, 76000, 103000, 130000, 157000, 184000, 250000, 400000};

CGameplayPlayerSource gSource;
} // namespace

RHXu32 GetRankMeritRequirement(RHXi32 rank)
{
    return rank >= 0 && rank < static_cast<RHXi32>(std::size(kRankMerit)) ? kRankMerit[rank] : 0;
}

RHXu32 GetPrestigeRequirement(RHXi32 grade)
{
    return grade >= 0 && grade < static_cast<RHXi32>(std::size(kGradePrestige)) ? kGradePrestige[grade] : 0;
}

Player* CGameplayPlayerSource::LocalPlayer()
{
    return ClientGameplayState::GetControlPlayer();
}

bool CGameplayPlayerSource::HasPlayer()
{
    return LocalPlayer() != nullptr;
}

// Every reader below is asked only after HasPlayer answered true (IUIPlayerSource::Current()); a
// player that has gone meanwhile reads as zeros.
RHXi32 CGameplayPlayerSource::GetCurHP()
{
    Player* p = LocalPlayer();
    return p ? p->GetCurHP() : 0;
}

RHXi32 CGameplayPlayerSource::GetMaxHP()
{
    Player* p = LocalPlayer();
    return p ? p->GetMaxHP() : 0;
}

RHXi32 CGameplayPlayerSource::GetRankIndex()
{
    Player* p = LocalPlayer();
    return p ? p->GetMilitaryRank() : 0;
}

RHXu32 CGameplayPlayerSource::GetMeritPoints()
{
    Player* p = LocalPlayer();
    return p ? p->m_meritPoints : 0;
}

RHXu32 CGameplayPlayerSource::GetPrestigePoints()
{
    Player* p = LocalPlayer();
    return p ? p->m_prestigePoints : 0;
}

RHXu8 CGameplayPlayerSource::GetPrestigeGrade()
{
    Player* p = LocalPlayer();
    return p ? p->m_prestigeGrade : 0;
}

RHXu16 CGameplayPlayerSource::GetLevel()
{
    Player* p = LocalPlayer();
    return p ? p->m_level : 0;
}

RHXu64 CGameplayPlayerSource::GetExperience()
{
    Player* p = LocalPlayer();
    // A negative experience (never sent by a server) reads as 0.
    return p && p->GetExperience() > 0 ? static_cast<RHXu64>(p->GetExperience()) : 0;
}

RHXi32 CGameplayPlayerSource::GetExpBonusTimeLeft()
{
    Player* p = LocalPlayer();
    return p ? static_cast<RHXi32>(p->GetExpBonusTimeLeft()) : 0;
}

RHXi32 CGameplayPlayerSource::GetExpBonusTimeLeft2()
{
    Player* p = LocalPlayer();
    return p ? static_cast<RHXi32>(p->GetExpBonusTimeLeft2()) : 0;
}

bool CGameplayPlayerSource::GetShowBuffs()
{
    Player* p = LocalPlayer();
    return p && p->m_statusDisplayHelpful != 0;
}

bool CGameplayPlayerSource::GetShowDebuffs()
{
    Player* p = LocalPlayer();
    return p && p->m_statusDisplayHarmful != 0;
}

void InstallGameplayPlayerSource()
{
    IUIPlayerSource::Set(&gSource);
}

void UninstallGameplayPlayerSource()
{
    if (IUIPlayerSource::Get() == &gSource)
        IUIPlayerSource::Set(nullptr);
}
