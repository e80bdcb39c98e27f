// IMissionViewHost: what the quest view asks of the game: the local player's quests and items,
// the NPC repository's quest queries, the game connection's requests and NPC marks, and the
// mission item slots of the offer window. The gameplay layer above registers its implementation
// at start-up; while none is registered the quest view acts as without a game connection.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Common/Types.h"
#include "UI/Core/QuestTextSubstitution.h"

class CUIControlBase;

// Main thread only.
class IMissionViewHost
{
  public:
    using Variables = QuestTextSubstitution::Variables;

    virtual ~IMissionViewHost() = default;

    static IMissionViewHost* Get() { return sHost; }
    static void Set(IMissionViewHost* host) { sHost = host; }

    // ---- The connection and the local player ----
    // The game connection and its local player exist.
    virtual bool HasPlayer() = 0;
    // The game connection exists (requests can be sent).
    virtual bool HasConnection() = 0;
    // The connection's control object is a player.
    virtual bool ControlIsPlayer() = 0;
    // Milliseconds since system start.
    virtual RHXu32 TickCount() = 0;

    // ---- Quest progress ----
    // The accepted quests, in the accepted-quest table's order.
    virtual std::vector<RHXi32> AcceptedQuests() = 0;
    // The quest's variables in their order; false when the quest is not accepted.
    virtual bool QuestVariables(RHXi32 questId, Variables& variables) = 0;
    virtual bool IsQuestCompleted(RHXi32 questId) = 0;
    // Refreshes the "time" variable of a timed quest; false when the quest is not a running timed
    // quest with such a variable.
    virtual bool RefreshTimedQuest(RHXi32 questId) = 0;
    // The player's sex, name, item counts and the dialog texts.
    virtual QuestTextContext TextContext() = 0;

    // ---- Item lists of the player ----
    virtual void ClearQuestItems(RHXi32 questId) = 0;
    virtual void AddQuestItem(RHXi32 questId, RHXi32 index, const char* code, RHXi32 count) = 0;
    // Stores the viewed quest (-1: none) and shows its items.
    virtual void SetViewedQuest(RHXi32 questId) = 0;
    virtual void ClearQueryItems() = 0;
    virtual void AddQueryItem(RHXi32 index, const char* code, RHXi32 count) = 0;
    virtual void ShowQueryItems() = 0;

    // ---- NPCs ----
    // The NPC is in the NPC repository.
    virtual bool HasNpc(const char* npcName) = 0;
    // Its display name ("" when it is not there).
    virtual std::string NpcDisplayName(const char* npcName) = 0;
    // The NPC's finish (accept) condition of the quest holds for the local player.
    virtual bool NpcCanFinish(const char* npcName, RHXi32 questId) = 0;
    virtual bool NpcCanAccept(const char* npcName, RHXi32 questId) = 0;
    // Kind 1: the quests to hand in there, kind 2: the quests offered.
    virtual std::vector<RHXi32> NpcQuestList(const char* npcName, RHXi32 kind) = 0;
    // Empties the player's marked NPCs and marks every NPC ghost again.
    virtual void RefreshNpcMarks() = 0;

    // ---- Requests ----
    // Request 67 (follow 1 / stop 0, quest id).
    virtual void SendTraceRequest(bool follow, RHXi32 questId) = 0;

    // ---- The offer window's slots ----
    virtual void ClearMissionItemSlots() = 0;
    // The control is an item slot control.
    virtual bool IsItemSlot(CUIControlBase* control) = 0;
    // Puts a new item of the code (count 1) into the mission item slot of the index (0-4).
    virtual void SetMissionItemSlot(RHXi32 index, const char* code) = 0;

  private:
    static inline IMissionViewHost* sHost = nullptr;
};
