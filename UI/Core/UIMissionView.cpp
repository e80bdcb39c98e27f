// The quest view: class record, script methods, controls, the step reader and the quest log with
// the followed quests and the timed-quest refresh.
#include "UI/Core/UIMissionView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <strings.h>

#include "Common/StringTable.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/MissionViewHost.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIPlayControl.h"
#include "UI/Lists/UITextList2.h"

CUIClass<CUIMissionView> CUIMissionView::sClassRecord("CUIMissionView");

const char* const CUIMissionView::kControlNames[ControlCount] = {
    "GUIWindow24_execute_mission_list",
    "GUIWindow24_MissionInfo",
    "GUIWindow24_MissionSchedule",
    "GUIWindow24_execute_mission_name",
    "GUIWindow24_execute_mission_difficulty",
    "GUIWindow24_Exp",
    "GUIWindow24_EC",
    "GUIWindow24_Lock_Mission",
    "GUIWindow24_Query_MissionList",
    "GUIWindow24_query_Label",
    "GUIWindow24_EC2",
    "GUIWindow24_Exp2",
    "GUIWindow24_query_mission_place",
    "GUIWindow24_query_mission_name",
    "GUIWindow24_query_mission_level",
    "GUIWindow24_query_mission_info",
    "GUIWindow24_Filter_Acceptable",
    "GUIWindow24_Filter_Unacceptable",
    "GUIWindow24_Filter_Done",
    "GUIWindow104_TextNpcName",
    "GUIWindow104_MissText",
};

namespace
{
constexpr const char* kClass = "CUIMissionView";
constexpr const char* kCounterControl = "GUIWindow24_MissionNum";

CUIMissionView* gMissionView = nullptr;

CUIMissionView* ViewOf(CObjectBase* object)
{
    return dynamic_cast<CUIMissionView*>(object);
}

void ScriptInitMissionData(CObjectBase* object, RHXi32, const char**)
{
    if (auto* view = ViewOf(object))
        view->InitMissionData();
}

void ScriptUpdateMissionContent(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* view = ViewOf(object))
        view->UpdateMissionContent(Con::readInt(argv[2]));
}

void ScriptUpdateMission(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* view = ViewOf(object))
        view->RefreshMissionLog(Con::readInt(argv[2]), Con::readInt(argv[3]));
}

void ScriptTraceMission(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* view = ViewOf(object))
        view->TraceMission(Con::readInt(argv[2]));
}

void ScriptInitMissionQueryData(CObjectBase* object, RHXi32, const char**)
{
    if (auto* view = ViewOf(object))
        view->InitMissionQueryData();
}

void ScriptUpdateMissionQuery(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* view = ViewOf(object))
        view->UpdateMissionQuery(static_cast<RHXu32>(Con::readInt(argv[2])));
}

void ScriptUpdateMissionQueryList(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* view = ViewOf(object))
        view->UpdateMissionQueryList(Con::readInt(argv[2]));
}

void SetText(CUIText* control, const std::string& text)
{
    if (control)
        control->ApplyText(text.c_str());
}

void SetLabel(CUITextLabel* control, const std::string& text)
{
    if (control)
        control->AssignText(text.c_str(), static_cast<RHXu32>(text.size()));
}

bool IsStepVariable(const std::pair<std::string, std::string>& variable)
{
    return strcasecmp(variable.first.c_str(), "step") == 0 && strcasecmp(variable.second.c_str(), "-1") != 0;
}

bool MatchesStep(const QuestStepRecord& record, RHXi32 questId, const std::string& value)
{
    return record.questId == questId && strcasecmp(record.conditionName.c_str(), "step") == 0 &&
           strcasecmp(record.conditionValue.c_str(), value.c_str()) == 0;
}
} // namespace

// ---- Class record, lifecycle and controls ----

CUIMissionView::CUIMissionView()
{
    for (RHXi32 i = 0; i < ControlCount; ++i)
        m_controls[i].name = kControlNames[i];
    gMissionView = this;
}

CUIMissionView::~CUIMissionView()
{
    if (gMissionView == this)
        gMissionView = nullptr;
}

CUIMissionView* CUIMissionView::Instance()
{
    return gMissionView;
}

CClassBase* CUIMissionView::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIMissionView::InitPersistFields()
{
    CUIMovableImage::InitPersistFields();
}

void CUIMissionView::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIMovableImage", kClass);
    Con::addVoidMethod(kClass, "InitMissionData", ScriptInitMissionData, "%ui.InitMissionData();", 2, 2);
    Con::addVoidMethod(kClass, "UpdateMissionContent", ScriptUpdateMissionContent, "%ui.UpdateMissionContent(%index);", 3,
                       3);
    Con::addVoidMethod(kClass, "UpdateMission", ScriptUpdateMission, "%ui.UpdateMission(%index,%curid);", 4, 4);
    Con::addVoidMethod(kClass, "TraceMission", ScriptTraceMission, "%ui.TraceMission(%index);", 3, 3);
    Con::addVoidMethod(kClass, "InitMissionQueryData", ScriptInitMissionQueryData, "%ui.InitMissionQueryData();", 2, 2);
    Con::addVoidMethod(kClass, "UpdateMissionQuery", ScriptUpdateMissionQuery, "%ui.UpdateMissionQuery(%index);", 3, 3);
    Con::addVoidMethod(kClass, "UpdateMissionQueryList", ScriptUpdateMissionQueryList,
                       "%ui.UpdateMissionQueryList(%index);", 3, 3);
}

bool CUIMissionView::OnWakeUp()
{
    if (!CUIMovableImage::OnWakeUp())
        return false;
    if (!m_controlsFound)
    {
        for (ControlRef& ref : m_controls)
            ref.object = LookupObject(ref.name);
        m_controlsFound = true;
    }
    return true;
}

void CUIMissionView::OnSleep()
{
    CUIMovableImage::OnSleep();
}

void CUIMissionView::OnHide()
{
    CUIMovableImage::OnHide();
}

CUIControlBase* CUIMissionView::ControlOf(Control control)
{
    if (control < 0 || control >= ControlCount)
        return nullptr;
    ControlRef& ref = m_controls[control];
    if (!ref.object)
        ref.object = LookupObject(ref.name);
    return dynamic_cast<CUIControlBase*>(ref.object.Get());
}

IMissionViewHost* CUIMissionView::Host() const
{
    return IMissionViewHost::Get();
}

IMissionViewHost* CUIMissionView::PlayerHost() const
{
    IMissionViewHost* host = IMissionViewHost::Get();
    return host && host->HasPlayer() ? host : nullptr;
}

const std::vector<QuestStepRecord>* CUIMissionView::StepsOf(RHXi32 questId) const
{
    const auto found = m_steps.find(static_cast<RHXi16>(questId));
    return found == m_steps.end() ? nullptr : &found->second;
}

// ---- The step reader ----

bool CUIMissionView::ReadMissionFile(RHXi32 questId, const QuestTextSubstitution::Variables& variables)
{
    if (!gResourceManager)
        return false;
    const std::string path = QuestFiles::StepFilePath(static_cast<RHXi16>(questId));
    CStreamGuard stream(gResourceManager->OpenStream(path.c_str()));
    if (!stream)
        return false;
    IMissionViewHost* host = PlayerHost();
    const QuestTextContext context = host ? host->TextContext() : QuestTextContext();
    std::vector<QuestStepRecord>& steps = m_steps[static_cast<RHXi16>(questId)];
    const bool valid = QuestFiles::ReadRecords(*stream.Get(), QuestStepRecord::kSize,
                                               [&](const RHXu8* bytes)
                                               {
                                                   QuestStepRecord record = QuestStepRecord::Parse(bytes);
                                                   for (char& c : record.conditionName)
                                                       c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                                                   QuestTextSubstitution::Apply(record, variables, context);
                                                   record.ready = 0;
                                                   steps.push_back(std::move(record));
                                               });
    if (!valid)
    {
        Con::printf("Quest file %s is not a quest step file (bad header); skipped.", path.c_str());
        if (steps.empty())
            m_steps.erase(static_cast<RHXi16>(questId));
        return false;
    }
    return true;
}

// ---- The log ----

QuestStepRecord* CUIMissionView::FindCurrentStep(RHXi32 questId)
{
    IMissionViewHost* host = PlayerHost();
    QuestTextSubstitution::Variables variables;
    if (!host || !host->QuestVariables(questId, variables))
        return nullptr;
    const auto steps = m_steps.find(static_cast<RHXi16>(questId));
    if (steps == m_steps.end())
        return nullptr;
    for (const auto& variable : variables)
    {
        if (!IsStepVariable(variable))
            continue;
        for (QuestStepRecord& record : steps->second)
            if (MatchesStep(record, questId, variable.second))
                return &record;
    }
    return nullptr;
}

std::string CUIMissionView::MakeLogTitle(RHXi32 questId, bool colour, bool withLevel, RHXu8* ready)
{
    const QuestStepRecord* step = FindCurrentStep(questId);
    if (ready)
        *ready = step ? step->ready : 0;
    if (!step)
        return {};
    std::string title;
    if (colour && step->ready)
        title += "<color:FFCC00>";
    if (withLevel)
        title.append("[").append(std::to_string(step->level)).append("] ");
    title += step->name;
    if (withLevel && step->ready)
        title += " [Done]";
    return title;
}

std::string CUIMissionView::CutAtBracket(const std::string& text)
{
    const std::size_t at = text.find('[');
    return at == std::string::npos ? text : text.substr(0, at);
}

bool CUIMissionView::LoadQuestIntoLog(RHXi32 questId)
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return false;
    host->RefreshTimedQuest(questId);
    QuestTextSubstitution::Variables variables;
    host->QuestVariables(questId, variables);
    if (!ReadMissionFile(questId, variables))
        return false;
    QuestStepRecord* step = FindCurrentStep(questId);
    if (!step)
        return false;
    host->ClearQuestItems(questId);
    for (RHXi32 i = 0; i < QuestStepRecord::kItemCount; ++i)
        if (!step->items[i].IsEmpty())
            host->AddQuestItem(questId, i, step->items[i].code.c_str(), step->items[i].count);
    step->ready = 0;
    if (!step->npcName.empty() && host->HasNpc(step->npcName.c_str()))
        step->ready = host->NpcCanFinish(step->npcName.c_str(), questId) ? 1 : 0;
    return true;
}

void CUIMissionView::WriteCounter()
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    if (auto* counter = dynamic_cast<CUIText*>(LookupObject(kCounterControl)))
    {
        char text[32];
        std::snprintf(text, sizeof text, "%d/20", static_cast<int>(host->AcceptedQuests().size()));
        counter->ApplyText(text);
    }
}

void CUIMissionView::SortRows()
{
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const QuestLogRow& a, const QuestLogRow& b) { return a.level < b.level; });
}

void CUIMissionView::FillLogList()
{
    if (auto* list = Get<CUITextList2>(LogList))
    {
        list->ClearRows();
        for (const QuestLogRow& row : m_rows)
        {
            list->AppendRow(row.questId, row.title.c_str());
            if (m_selected != 0 && row.questId == m_selected)
                list->SelectLastRowIndex();
        }
    }
}

void CUIMissionView::InitMissionData()
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    ClearMissionLists(false);
    for (RHXi32 questId : host->AcceptedQuests())
        if (LoadQuestIntoLog(questId))
        {
            const QuestStepRecord* step = FindCurrentStep(questId);
            m_rows.push_back({static_cast<RHXi16>(questId), step->level, MakeLogTitle(questId, true, true)});
        }
    SortRows();
    FillLogList();
    WriteCounter();
}

void CUIMissionView::RefreshMissionLog(RHXi32 questId, RHXi32 selectedId)
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    if (QuestFiles::IsQuestId(selectedId))
        m_selected = static_cast<RHXi16>(selectedId);
    QuestTextSubstitution::Variables variables;
    if (QuestFiles::IsQuestId(questId) && host->QuestVariables(questId, variables))
    {
        const RHXi16 id = static_cast<RHXi16>(questId);
        const bool shown = m_steps.erase(id) != 0;
        if (LoadQuestIntoLog(questId))
        {
            const QuestStepRecord* step = FindCurrentStep(questId);
            const std::string title = MakeLogTitle(questId, true, true);
            const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const QuestLogRow& r) { return r.questId == id; });
            if (shown && row != m_rows.end())
            {
                row->title = title;
                row->level = step->level;
                if (auto* list = Get<CUITextList2>(LogList))
                    list->SetRowTextById(id, title.c_str());
            }
            else
            {
                if (row != m_rows.end())
                    m_rows.erase(row);
                m_rows.push_back({id, step->level, title});
                SortRows();
                FillLogList();
            }
            UpdateTracker(questId);
            if (id == m_selected)
                UpdateMissionContent(questId);
        }
    }
    else if (questId == -1)
    {
        if (auto* list = Get<CUITextList2>(LogList))
            list->ClearRows();
        m_rows.clear();
        m_selected = 0;
        for (RHXi32 accepted : host->AcceptedQuests())
            if (LoadQuestIntoLog(accepted))
            {
                const QuestStepRecord* step = FindCurrentStep(accepted);
                m_rows.push_back({static_cast<RHXi16>(accepted), step->level, MakeLogTitle(accepted, true, true)});
                UpdateTracker(accepted);
            }
        FillLogList();
        UpdateMissionContent(m_selected);
    }
    WriteCounter();
}

void CUIMissionView::UpdateMissionContent(RHXi32 questId)
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    WriteCounter();
    QuestTextSubstitution::Variables variables;
    const auto steps = m_steps.find(static_cast<RHXi16>(questId));
    if (host->QuestVariables(questId, variables) && steps != m_steps.end())
        for (const auto& variable : variables)
        {
            if (!IsStepVariable(variable))
                continue;
            for (const QuestStepRecord& record : steps->second)
            {
                if (!MatchesStep(record, questId, variable.second))
                    continue;
                std::string description = CutAtBracket(record.description);
                if (description.empty())
                    continue;
                QuestFiles::CutText(description, QuestTextSubstitution::kMaxTextBytes);
                std::string objective = CutAtBracket(record.objective);
                QuestFiles::CutText(objective, QuestTextSubstitution::kMaxTextBytes);
                SetLabel(Get<CUITextLabel>(Description), description);
                SetLabel(Get<CUITextLabel>(Objectives), objective);
                char name[128];
                std::snprintf(name, sizeof name, "%s [%s]", record.name.c_str(),
                              CUIMainWnd::LookupMapNameById(record.mapId).c_str());
                SetText(Get<CUIText>(Name), name);
                SetText(Get<CUIText>(Difficulty), QuestFiles::Stars(record.difficulty));
                SetText(Get<CUIText>(Experience), std::to_string(record.experience));
                SetText(Get<CUIText>(EC), std::to_string(record.ec));
                if (auto* button = Get<CUIButtonBase>(FollowButton))
                    button->SetCheckedFlag(IsTraced(questId));
                host->SetViewedQuest(questId);
                return;
            }
        }
    SetLabel(Get<CUITextLabel>(Description), "");
    SetLabel(Get<CUITextLabel>(Objectives), "");
    for (Control control : {Name, Difficulty, Experience, EC})
        SetText(Get<CUIText>(control), "");
    if (auto* button = Get<CUIButtonBase>(FollowButton))
        button->SetCheckedFlag(false);
    host->SetViewedQuest(-1);
}

void CUIMissionView::PostUpperMessage(const char* text)
{
    if (IPlayControl* control = IPlayControl::Instance())
        control->PostUpperScreenMessage(text, 1, 0);
}

void CUIMissionView::TraceMission(RHXi32 questId)
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    bool followed = false;
    const QuestStepRecord* step = QuestFiles::IsQuestId(questId) ? FindCurrentStep(questId) : nullptr;
    if (step && IsTraced(questId))
    {
        m_traced.erase(static_cast<RHXi16>(questId));
        if (host->HasConnection())
            host->SendTraceRequest(false, questId);
    }
    else if (step)
    {
        if (step->tracking.empty())
            PostUpperMessage(kCannotFollow);
        else
        {
            RHXu8 ready = 0;
            const std::string title = MakeLogTitle(questId, true, true, &ready);
            if (!AddTracedMission(questId, title, step->tracking, ready))
                PostUpperMessage(kFollowLimit);
            else
            {
                followed = true;
                UpdateTracker(questId);
                if (host->HasConnection())
                    host->SendTraceRequest(true, questId);
            }
        }
    }
    if (auto* button = Get<CUIButtonBase>(FollowButton))
        button->SetCheckedFlag(followed);
}

bool CUIMissionView::AddTracedMission(RHXi32 questId, const std::string& title, const std::string& text, RHXu8 ready)
{
    if (!IsTraced(questId) && m_traced.size() >= static_cast<std::size_t>(kMaxTraced))
        return false;
    QuestTraceEntry entry;
    entry.title = title;
    entry.ready = ready;
    std::size_t from = 0;
    while (from <= text.size())
    {
        std::size_t end = text.find(';', from);
        if (end == std::string::npos)
            end = text.size();
        if (end > from)
            entry.lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    m_traced[static_cast<RHXi16>(questId)] = std::move(entry);
    return true;
}

void CUIMissionView::UpdateTracker(RHXi32 questId)
{
    if (!IsTraced(questId))
        return;
    RHXu8 ready = 0;
    const std::string title = MakeLogTitle(questId, false, true, &ready);
    const QuestStepRecord* step = FindCurrentStep(questId);
    const std::string text = step ? CutAtBracket(step->tracking) : std::string();
    if (text.empty())
        m_traced.erase(static_cast<RHXi16>(questId));
    else
        AddTracedMission(questId, title, text, ready);
}

void CUIMissionView::AutoTraceMission(RHXi32 questId)
{
    IMissionViewHost* host = PlayerHost();
    if (!host || !QuestFiles::IsQuestId(questId))
        return;
    const QuestStepRecord* step = FindCurrentStep(questId);
    if (!step || step->tracking.empty())
        return;
    RHXu8 ready = 0;
    const std::string title = MakeLogTitle(questId, true, true, &ready);
    if (AddTracedMission(questId, title, step->tracking, ready) && host->HasConnection())
        host->SendTraceRequest(true, questId);
    UpdateTracker(questId);
}

void CUIMissionView::DeleteMissionFromLog(RHXi32 questId)
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    const RHXi16 id = static_cast<RHXi16>(questId);
    m_steps.erase(id);
    if (m_selected == id)
        m_selected = 0;
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&](const QuestLogRow& r) { return r.questId == id; }),
                 m_rows.end());
    if (auto* list = Get<CUITextList2>(LogList))
        list->RemoveRowById(id);
    m_traced.erase(id);
    if (host->HasConnection())
        host->SendTraceRequest(false, questId);
    UpdateMissionContent(m_selected);
}

void CUIMissionView::ClearMissionLists(bool alsoFollowed)
{
    m_selected = 0;
    m_steps.clear();
    if (alsoFollowed)
        m_traced.clear();
    m_rows.clear();
    if (auto* list = Get<CUITextList2>(LogList))
        list->ClearRows();
    UpdateMissionContent(0);
}

void CUIMissionView::TickTimedMissions()
{
    IMissionViewHost* host = PlayerHost();
    if (!host)
        return;
    const RHXu32 now = host->TickCount();
    if (static_cast<RHXi32>(now - m_timerDue) < 0)
        return;
    for (RHXi32 questId : host->AcceptedQuests())
        if (host->RefreshTimedQuest(questId))
            RefreshMissionLog(questId, 0);
    m_timerDue = now + kTimedInterval;
}

void CUIMissionView::CollectMissionNpcs()
{
    if (IMissionViewHost* host = PlayerHost())
        host->RefreshNpcMarks();
}
