// The quest view of the HUD. Not built yet: this is the least form of the timed-quest refresh the
// client update calls; the HUD issue replaces it.
#pragma once

class CUIMissionView
{
  public:
    // The quest view, or null while none exists. Not built yet: null.
    static CUIMissionView* Instance();
    // The one-second refresh of timed quests. Not built yet: nothing happens.
    void TickTimedMissions();
    // Collects the NPCs of the accepted quests again (a timed quest ran out). Not built yet:
    // nothing happens.
    void CollectMissionNpcs();
    // Rebuilds the quest log window for one quest (-1: all); a selected id of a quest becomes the
    // selected quest. Not built yet: nothing happens.
    void RefreshMissionLog(int questId, int selectedId);
    // Empties the log (and, with alsoFollowed, the followed quests). Not built yet: nothing.
    void ClearMissionLists(bool alsoFollowed);
    // Removes a quest from the log and the followed quests. Not built yet: nothing happens.
    void DeleteMissionFromLog(int questId);
    // Follows a newly accepted quest. Not built yet: nothing happens.
    void AutoTraceMission(int questId);
};
