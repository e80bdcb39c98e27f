// CUIMissionView: the native control of the quest window "GUIWindow24": the quest log with its
// step records, the followed quests the play view's tracker draws, the timed-quest refresh, the
// quest query page and the NPC's quest offer window "GUIWindow104". The game it shows is reached
// through IMissionViewHost.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Controls/UIImage.h"
#include "UI/Core/QuestFiles.h"
#include "UI/Core/QuestTextSubstitution.h"
#include "UI/Core/UIClassRecord.h"

class CUIButtonBase;
class CUIHelpTreeView;
class CUIText;
class CUITextLabel;
class CUITextList2;
class IMissionViewHost;

// A row of the log list.
struct QuestLogRow
{
    RHXi16 questId = 0;
    RHXi16 level = 0;
    std::string title;
};

// A followed quest as the play view's tracker draws it.
struct QuestTraceEntry
{
    std::string title;
    RHXu8 ready = 0;
    std::vector<std::string> lines;
};

// Main thread only. Script class "CUIMissionView". The most recently constructed instance is the
// global quest view; its destructor clears the global while it names this view.
class CUIMissionView : public CUIMovableImage
{
  public:
    static constexpr RHXi32 kMaxTraced = 5;
    static constexpr RHXu32 kTimedInterval = 1000;
    static constexpr const char* kCannotFollow = "Can not be followed!";
    static constexpr const char* kFollowLimit = "You have reached the maximum of quest following.!";

    // The controls of the window, found by name on the first wake-up and again whenever gone.
    enum Control : RHXi32
    {
        LogList,
        Description,
        Objectives,
        Name,
        Difficulty,
        Experience,
        EC,
        FollowButton,
        QueryTree,
        QueryList,
        QueryEC,
        QueryExperience,
        QueryPlace,
        QueryName,
        QueryDifficulty,
        QueryDescription,
        FilterAcceptable,
        FilterUnacceptable,
        FilterDone,
        OfferNpcName,
        OfferText,
        ControlCount
    };
    static const char* const kControlNames[ControlCount];

    CUIMissionView();
    ~CUIMissionView() override;
    CUIMissionView(const CUIMissionView&) = delete;
    CUIMissionView& operator=(const CUIMissionView&) = delete;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIMovableImage::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIMissionView> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;

    // The global quest view, or null while none exists.
    static CUIMissionView* Instance();

    // ---- Quest files ----
    // Loads every step of "Data/Mission/%d.mi" under the quest id with the variables substituted
    // into its texts. False when the file cannot be opened or its header is invalid.
    bool ReadMissionFile(RHXi32 questId, const QuestTextSubstitution::Variables& variables);
    // Reads the query list once per view and fills the query tables.
    void LoadMissionQuery();

    // ---- The log ----
    void InitMissionData();
    // Reloads one quest (1001-5999) or, for -1, every accepted quest; a selected id in the range
    // becomes the selected quest.
    void RefreshMissionLog(RHXi32 questId, RHXi32 selectedId);
    // Empties the log (and the followed quests too when alsoFollowed).
    void ClearMissionLists(bool alsoFollowed);
    // Removes a quest from the log and from the followed quests.
    void DeleteMissionFromLog(RHXi32 questId);
    // Follows a newly accepted quest.
    void AutoTraceMission(RHXi32 questId);
    // Shows the quest's content in the log page (none: the page is emptied).
    void UpdateMissionContent(RHXi32 questId);
    // Follows or stops following the quest.
    void TraceMission(RHXi32 questId);
    // Refreshes the timed quests once a second.
    void TickTimedMissions();
    // Marks the quest NPCs of the world again.
    void CollectMissionNpcs();

    QuestStepRecord* FindCurrentStep(RHXi32 questId);
    bool IsTraced(RHXi32 questId) const { return m_traced.count(static_cast<RHXi16>(questId)) != 0; }
    // "<color:FFCC00>" (colour wanted and ready), "[level] " (with level), the name, " [Done]"
    // (with level and ready); empty without a current step. ready gets the step's ready flag.
    std::string MakeLogTitle(RHXi32 questId, bool colour, bool withLevel, RHXu8* ready = nullptr);
    // False (nothing changed) when the quest is not followed and five already are.
    bool AddTracedMission(RHXi32 questId, const std::string& title, const std::string& text, RHXu8 ready);
    void UpdateTracker(RHXi32 questId);

    // ---- The query page and the offer window ----
    void InitMissionQueryData();
    // Fills the query list for the tree item id.
    void UpdateMissionQuery(RHXu32 itemId);
    // Shows the details of a quest of the query list.
    void UpdateMissionQueryList(RHXi32 questId);
    void ClearQueryDetails();
    void ShowMissionOffer(RHXi32 questId);
    // The big map's quest list of an NPC (kind 1 hand in, 2 accept, 3 both); true when a quest to
    // hand in was kept.
    bool GetNpcQuestListText(const char* npcName, std::string& text, RHXi32 kind);
    // 1 acceptable, 2 not acceptable, 4 done, 9 in progress.
    RHXu8 QueryStateOf(const QuestQueryEntry& entry);
    std::string MakeQueryTitle(const QuestQueryEntry& entry, RHXu8 state);
    // The mask the filter buttons give: bits 1 acceptable, 2 not acceptable, 4 done.
    RHXu8 FilterMask();
    // The tree item id of an NPC under a map item, or -1 when it does not fit 32 bits.
    static RHXi64 NpcItemId(RHXi32 mapItemId, RHXi32 npcNumber);

    // ---- What the tests and the tracker read ----
    const std::map<RHXi16, QuestTraceEntry>& TracedMissions() const { return m_traced; }
    const std::vector<QuestLogRow>& LogRows() const { return m_rows; }
    const std::vector<QuestStepRecord>* StepsOf(RHXi32 questId) const;
    RHXi16 SelectedQuest() const { return m_selected; }
    const std::map<RHXi16, QuestQueryEntry>& QueryEntries() const { return m_queryEntries; }
    using EntryList = std::vector<const QuestQueryEntry*>;
    // The category (1-4) table: map id -> entries.
    const std::map<RHXi16, EntryList>& CategoryTable(RHXi32 category) const;
    const std::map<RHXi16, std::map<std::string, EntryList>>& NpcIndex() const { return m_npcIndex; }
    // The control of the window, found again by name when gone (null when absent).
    CUIControlBase* ControlOf(Control control);

  private:
    struct ControlRef
    {
        CObjectRef<CObjectBase> object;
        const char* name = nullptr;
    };
    template <class T> T* Get(Control control) { return dynamic_cast<T*>(ControlOf(control)); }

    IMissionViewHost* Host() const;
    // The host when the connection and the local player exist, else null.
    IMissionViewHost* PlayerHost() const;
    bool LoadQuestIntoLog(RHXi32 questId);
    void WriteCounter();
    void SortRows();
    void FillLogList();
    static std::string CutAtBracket(const std::string& text);
    void PostUpperMessage(const char* text);
    void SortEntries(EntryList& list) const;

    ControlRef m_controls[ControlCount];
    RHXu32 m_timerDue = 0;
    RHXi16 m_selected = 0;
    std::map<RHXi16, std::vector<QuestStepRecord>> m_steps;
    bool m_controlsFound = false;
    std::map<RHXi16, QuestTraceEntry> m_traced;
    std::map<RHXi16, QuestQueryEntry> m_queryEntries;
    std::map<RHXi16, EntryList> m_categories[4];
    std::map<RHXi16, std::map<std::string, EntryList>> m_npcIndex;
    bool m_queryLoaded = false;
    std::vector<QuestLogRow> m_rows;
};
