// The rank display: the rank names and the poll of the local player's rank and merit.
#include "UI/Bars/UIJunXian.h"

#include <cstdio>

#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIPlayerSource.h"
#include "UI/Controls/UIText.h"

CUIClass<UIJunXian> UIJunXian::sClassRecord("UIJunXian");

namespace
{
const char* const kRankNames[UIJunXian::kRankCount] = {
    "Private Soldier",    "Corporal",          "Sergeant",        "Staff Sergeant",       "Warrant Officer",
    "Second Lieutenant",  "First Lieutenant",  "Lieutenant",      "Lieutenant Commander", "Lieutenant Colonel",
    "Captain",            "Senior Colonel",    "Brigadier",       "Major General",        "Lieutenant General",
    "General",            "Marshal",           "Generalissimo",
};
} // namespace

const char* UIJunXian::RankName(RHXi32 rank)
{
    return rank >= 0 && rank < kRankCount ? kRankNames[rank] : nullptr;
}

UIJunXian::UIJunXian()
{
    m_text[0] = '\0';
    m_rankName[0] = '\0';
}

CClassBase* UIJunXian::GetClassRecord() const
{
    return &sClassRecord;
}

void UIJunXian::InitScriptMethods()
{
    RegisterProgressMethodsIn("UIJunXian");
}

bool UIJunXian::OnWakeUp()
{
    if (!WakeBar())
        return false;
    SetActiveFlag(true);
    m_window = LookupObject("GUIWindow09_junxian");
    return true;
}

void UIJunXian::Update()
{
    if (!m_visible || !PollDue())
        return;
    IUIPlayerSource* player = IUIPlayerSource::Current();
    if (!player)
        return;
    const RHXi32 rank = player->GetRankIndex();
    // A rank outside the table keeps the last name, progress and text: there is no entry to divide by.
    const char* name = RankName(rank);
    if (!name)
    {
        m_lastUpdateTick = m_currentTick;
        return;
    }
    m_rank = rank;
    std::snprintf(m_rankName, sizeof m_rankName, "%s", name);
    const RHXu32 merit = player->GetMeritPoints();
    const RHXu32 need = player->GetRankMeritRequirement(rank);
    if (CUIText* window = FindText(m_window, "GUIWindow09_junxian"))
        window->ApplyText(m_rankName);
    SetProgress(need == 0 ? 1.0f : static_cast<RHXf32>(merit) / static_cast<RHXf32>(need));
    m_lastUpdateTick = m_currentTick;
}

void UIJunXian::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    Update();
    DrawBar(offset, updateRect);
}
