// A test double of the local player's value source, with a settable tick clock.
#pragma once

#include <string>
#include <vector>

#include "UI/Bars/UIPlayerSource.h"

namespace UITest
{
class PlayerSourceDouble : public IUIPlayerSource
{
  public:
    struct Effect
    {
        std::string name, description, icon;
        bool debuff = false;
        RHXu32 remainingMs = 0;
        bool newlyGained = false;
        RHXi32 id = 0;
        bool hasRecord = true;
    };

    PlayerSourceDouble()
    {
        IUIPlayerSource::Set(this);
        sTicks = 100000;
        IUIPlayerSource::SetTickSource([] { return sTicks; });
    }
    ~PlayerSourceDouble() override
    {
        IUIPlayerSource::Set(nullptr);
        IUIPlayerSource::SetTickSource(nullptr);
    }
    static void Advance(RHXu32 ms) { sTicks += ms; }

    bool HasPlayer() override { return hasPlayer; }
    RHXi32 GetCurHP() override { return hp; }
    RHXi32 GetMaxHP() override { return maxHp; }
    RHXi32 GetRankIndex() override { return rank; }
    RHXu32 GetMeritPoints() override { return merit; }
    RHXu32 GetPrestigePoints() override { return prestige; }
    RHXu8 GetPrestigeGrade() override { return prestigeGrade; }
    RHXu16 GetLevel() override { return level; }
    RHXu64 GetExperience() override { return experience; }
    RHXi32 GetExpBonusTimeLeft() override { return bonus1; }
    RHXi32 GetExpBonusTimeLeft2() override { return bonus2; }
    RHXu32 GetComposeStartTime() override { return composeStart; }
    UIEmbedItemView GetEmbedItem(RHXi32 slot) override { return slot >= 0 && slot < 5 ? embed[slot] : UIEmbedItemView{}; }
    RHXu32 GetStatusEffectCount() override { return static_cast<RHXu32>(effects.size()); }
    UIStatusEffectView GetStatusEffect(RHXu32 i) override
    {
        const Effect& e = effects[i];
        UIStatusEffectView v;
        v.hasRecord = e.hasRecord;
        v.name = e.name.c_str();
        v.description = e.description.c_str();
        v.iconName = e.icon.c_str();
        v.debuff = e.debuff;
        v.remainingMs = e.remainingMs;
        v.newlyGained = e.newlyGained;
        v.id = e.id;
        return v;
    }
    void ClearNewlyGained(RHXi32 id) override
    {
        cleared.push_back(id);
        for (Effect& e : effects)
            if (e.id == id)
                e.newlyGained = false;
    }
    bool GetShowBuffs() override { return showBuffs; }
    bool GetShowDebuffs() override { return showDebuffs; }
    bool IsLegionAtWar() override { return atWar; }
    RHXu32 GetRankMeritRequirement(RHXi32 r) override { return r >= 0 && r < 18 ? kMerit[r] : 0; }
    RHXu32 GetPrestigeRequirement(RHXi32 g) override { return g >= 0 && g < 18 ? kPrestige[g] : 0; }
    bool GetLevelUpExp(RHXi32 l, RHXu64& exp) override
    {
        if (l < 0 || l >= static_cast<RHXi32>(levels.size()))
            return false;
        exp = levels[l];
        return true;
    }

    static constexpr RHXu32 kMerit[18] = {20,   78,    206,   393,   714,   1185,  1878,   2896,   4606,
                                          7119, 10813, 16244, 25225, 38426, 57831, 86357, 132949, 208287};
    static constexpr RHXu32 kPrestige[18] = {2000,  4000,  6000,   8000,   13000,  18000,  23000,  28000,  40000,
                                             52000, 64000, 76000, 103000, 130000, 157000, 184000, 250000, 400000};

    bool hasPlayer = true;
    RHXi32 hp = 0, maxHp = 0, rank = 0;
    RHXu32 merit = 0, prestige = 0;
    RHXu8 prestigeGrade = 0;
    RHXu16 level = 1;
    RHXu64 experience = 0;
    RHXi32 bonus1 = 0, bonus2 = 0;
    RHXu32 composeStart = 0;
    UIEmbedItemView embed[5];
    std::vector<Effect> effects;
    std::vector<RHXi32> cleared;
    bool showBuffs = true, showDebuffs = true, atWar = false;
    std::vector<RHXu64> levels = {0, 100, 300, 600};

    static inline RHXu32 sTicks = 100000;
};
} // namespace UITest
