// IUIPlayerSource: the local player's values that the bars, displays and the status panel read,
// and the system tick clock that those polling controls run on.
#pragma once

#include "Common/Types.h"

// One status effect of the local player's list, as the status panel reads it each refresh.
struct UIStatusEffectView
{
    bool hasRecord = false; // the entry has an effect record
    const char* name = "";
    const char* description = "";
    const char* iconName = ""; // empty: the entry gets no icon
    bool debuff = false;
    RHXu32 remainingMs = 0;
    bool newlyGained = false;
    RHXi32 id = 0; // the entry's id, by which the panel finds it again
};

// One embed-window slot's item as the compose rate reads it.
struct UIEmbedItemView
{
    bool present = false;
    bool equipment = false;
    RHXi32 embedLevel = 0;     // the item instance's level value
    RHXi32 rateBonus = 0;      // 16-bit rate bonus of the item's repository record
    RHXi32 attribute23 = 0;    // value of attribute pair 23 of the item instance
};

// The gameplay layer sits above the UI and registers one implementation whose answers come from
// the game connection's control object when it is a player. Until it does (and while no player is
// controlled) HasPlayer answers false and every control that reads the player keeps its last
// state. Main thread only.
class IUIPlayerSource
{
  public:
    virtual ~IUIPlayerSource() = default;

    // The connection's control object exists and is a player (type bit 0x8000).
    virtual bool HasPlayer() = 0;
    virtual RHXi32 GetCurHP() = 0;
    virtual RHXi32 GetMaxHP() = 0;
    virtual RHXi32 GetRankIndex() = 0;
    virtual RHXu32 GetMeritPoints() = 0;
    virtual RHXu32 GetPrestigePoints() = 0;
    virtual RHXu8 GetPrestigeGrade() = 0;
    virtual RHXu16 GetLevel() = 0;
    virtual RHXu64 GetExperience() = 0;
    virtual RHXi32 GetExpBonusTimeLeft() = 0;
    virtual RHXi32 GetExpBonusTimeLeft2() = 0;
    // Milliseconds of the system tick clock when the compose started; 0 when none.
    virtual RHXu32 GetComposeStartTime() = 0;
    // Embed window slots 0..4.
    virtual UIEmbedItemView GetEmbedItem(RHXi32 slot) = 0;
    // The status-effect list, freshly read at each call.
    virtual RHXu32 GetStatusEffectCount() = 0;
    virtual UIStatusEffectView GetStatusEffect(RHXu32 index) = 0;
    // Clears the newly-gained mark of the entry with that id; nothing when it is gone.
    virtual void ClearNewlyGained(RHXi32 id) = 0;
    virtual bool GetShowBuffs() = 0;
    virtual bool GetShowDebuffs() = 0;
    virtual bool IsLegionAtWar() = 0;

    // The gameplay state's tables: merit and prestige per military rank (0..17); 0 outside.
    virtual RHXu32 GetRankMeritRequirement(RHXi32 rank) = 0;
    virtual RHXu32 GetPrestigeRequirement(RHXi32 grade) = 0;
    // The level table's experience of a level (0..300); false while the table has no such level.
    virtual bool GetLevelUpExp(RHXi32 level, RHXu64& experience) = 0;

    // The registered source, or null while none is registered.
    static IUIPlayerSource* Get();
    // Null unregisters.
    static void Set(IUIPlayerSource* source);
    // The registered source when it has a player, else null.
    static IUIPlayerSource* Current();

    // The system tick count in milliseconds (GetRealTimeMs unless a test installs another clock).
    using TickSource = RHXu32 (*)();
    static RHXu32 Ticks();
    static void SetTickSource(TickSource source); // null: GetRealTimeMs
};
