// CMissionViewGameHost: the quest view's host over the game: the game connection's control
// player, the NPC repository, the client requests and the item slots. Installed at start-up.
#pragma once

#include "UI/Core/MissionViewHost.h"

class Player;

// Main thread only.
class CMissionViewGameHost : public IMissionViewHost
{
  public:
    // Where the dialog texts of the "DIALOG" quest variable come from; none set: every dialog
    // text is empty.
    using DialogTextSource = std::string (*)(const char* name);
    static void SetDialogTextSource(DialogTextSource source);

    static CMissionViewGameHost& Instance();
    // Registers (or removes) the instance as the quest view's host.
    static void Install();
    static void Remove();

    bool HasPlayer() override;
    bool HasConnection() override;
    bool ControlIsPlayer() override;
    RHXu32 TickCount() override;
    std::vector<RHXi32> AcceptedQuests() override;
    bool QuestVariables(RHXi32 questId, Variables& variables) override;
    bool IsQuestCompleted(RHXi32 questId) override;
    bool RefreshTimedQuest(RHXi32 questId) override;
    QuestTextContext TextContext() override;
    void ClearQuestItems(RHXi32 questId) override;
    void AddQuestItem(RHXi32 questId, RHXi32 index, const char* code, RHXi32 count) override;
    void SetViewedQuest(RHXi32 questId) override;
    void ClearQueryItems() override;
    void AddQueryItem(RHXi32 index, const char* code, RHXi32 count) override;
    void ShowQueryItems() override;
    bool HasNpc(const char* npcName) override;
    std::string NpcDisplayName(const char* npcName) override;
    bool NpcCanFinish(const char* npcName, RHXi32 questId) override;
    bool NpcCanAccept(const char* npcName, RHXi32 questId) override;
    std::vector<RHXi32> NpcQuestList(const char* npcName, RHXi32 kind) override;
    void RefreshNpcMarks() override;
    void SendTraceRequest(bool follow, RHXi32 questId) override;
    void ClearMissionItemSlots() override;
    bool IsItemSlot(CUIControlBase* control) override;
    void SetMissionItemSlot(RHXi32 index, const char* code) override;

  private:
    static Player* LocalPlayer();
};
