// The local player's values for the interface, with the gameplay code's rank and level tables.
#include "GamePlay/Common/GameplayPlayerSource.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/GameObjects/Player.h"

namespace
{
CGameplayPlayerSource gSource;
} // namespace

RHXu32 CGameplayPlayerSource::GetRankMeritRequirement(RHXi32 rank)
{
    return static_cast<RHXu32>(GetMilitaryRankThreshold(rank));
}

RHXu32 CGameplayPlayerSource::GetPrestigeRequirement(RHXi32 rank)
{
    return static_cast<RHXu32>(GetReputationThreshold(rank));
}

bool CGameplayPlayerSource::GetLevelUpExp(RHXi32 level, RHXu64& experience)
{
    if (level < 0 || level > kMaxCharacterLevel)
        return false;
    experience = ::GetLevelUpExp(level);
    return true;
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
