// CGameplayPlayerSource: the local player's values for the interface's bars and displays, read
// from the game connection's control object when it is a Player, with the gameplay code's rank
// and level tables.
#pragma once

#include "UI/Bars/UIPlayerSource.h"

class Player;

// Main thread only. Registered at start-up by InstallGameplayPlayerSource.
class CGameplayPlayerSource : public IUIPlayerSource
{
  public:
    // The connection's control object when it is a Player, else null.
    static Player* LocalPlayer();

    bool HasPlayer() override;
    RHXi32 GetCurHP() override;
    RHXi32 GetMaxHP() override;
    RHXi32 GetRankIndex() override;
    RHXu32 GetMeritPoints() override;
    RHXu32 GetPrestigePoints() override;
    RHXu8 GetPrestigeGrade() override;
    RHXu16 GetLevel() override;
    RHXu64 GetExperience() override;
    RHXi32 GetExpBonusTimeLeft() override;
    RHXi32 GetExpBonusTimeLeft2() override;
    // The player keeps no compose start time yet: 0 (none).
    RHXu32 GetComposeStartTime() override { return 0; }
    // The embed window's slots come with the player's containers, not held here yet: empty.
    UIEmbedItemView GetEmbedItem(RHXi32) override { return {}; }
    // The player keeps no status-effect list yet: empty.
    RHXu32 GetStatusEffectCount() override { return 0; }
    UIStatusEffectView GetStatusEffect(RHXu32) override { return {}; }
    void ClearNewlyGained(RHXi32) override {}
    bool GetShowBuffs() override;
    bool GetShowDebuffs() override;
    // The legion's war state is not kept by the player yet: not at war.
    bool IsLegionAtWar() override { return false; }
    // The military rank and reputation tables (GetMilitaryRankThreshold, GetReputationThreshold):
    // both are indexed by the military rank; 0 outside 0..17.
    RHXu32 GetRankMeritRequirement(RHXi32 rank) override;
    RHXu32 GetPrestigeRequirement(RHXi32 rank) override;
    // The experience table (GetLevelUpExp) for levels 0..300; false outside.
    bool GetLevelUpExp(RHXi32 level, RHXu64& experience) override;
};

// Registers the one source with the interface (and null unregisters it at shutdown).
void InstallGameplayPlayerSource();
void UninstallGameplayPlayerSource();
