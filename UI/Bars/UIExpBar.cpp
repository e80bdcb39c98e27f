// The experience bar: its poll of the local player's level and experience and the percentage texts.
#include "UI/Bars/UIExpBar.h"

#include <cstdio>

#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIPlayerSource.h"
#include "UI/Controls/UIText.h"

CUIClass<UIExpBar> UIExpBar::sClassRecord("UIExpBar");

UIExpBar::UIExpBar()
{
    m_percentText[0] = '\0';
}

CClassBase* UIExpBar::GetClassRecord() const
{
    return &sClassRecord;
}

void UIExpBar::InitScriptMethods()
{
    RegisterProgressMethodsIn("UIExpBar");
}

bool UIExpBar::OnWakeUp()
{
    if (!WakeBar())
        return false;
    SetActiveFlag(true);
    m_nameText = LookupObject("CUIExpName");
    m_firstNameText = LookupObject("CUIExpName_First");
    return true;
}

void UIExpBar::Update()
{
    if (!m_visible || !PollDue())
        return;
    IUIPlayerSource* player = IUIPlayerSource::Current();
    if (!player)
        return;
    const RHXi32 level = player->GetLevel();
    const RHXu64 exp = player->GetExperience();
    RHXu64 prev = 0, next = 0;
    // Without the two table values there is no way through the level to show: the last stays.
    if (!player->GetLevelUpExp(level - 1, prev) || !player->GetLevelUpExp(level, next))
        return;
    const RHXf32 done = static_cast<RHXf32>(static_cast<RHXi64>(exp - prev));
    const RHXf32 span = static_cast<RHXf32>(static_cast<RHXi64>(next - prev));
    // A level whose table value does not exceed the previous one has no way through: full.
    const RHXf32 ratio = span > 0.0f ? done / span : 1.0f;
    m_useImage2 = player->GetExpBonusTimeLeft() > 0 || player->GetExpBonusTimeLeft2() > 0;
    SetProgress(ratio);
    RHXf32 percent = 99.99f;
    if (exp != next)
    {
        percent = ratio * 100.0f;
        if (!(percent >= 0.01f))
            percent = 0.01f;
    }
    std::snprintf(m_percentText, sizeof m_percentText, "%.2f%%", static_cast<RHXf64>(percent));
    if (!m_nameText && !m_firstNameText)
    {
        m_nameText = LookupObject("CUIExpName");
        m_firstNameText = LookupObject("CUIExpName_First");
    }
    for (CObjectRef<CObjectBase>* ref : {&m_nameText, &m_firstNameText})
        if (auto* text = dynamic_cast<CUIText*>(CUIControlBase::AsControl(ref->Get())))
            text->ApplyText(m_percentText);
    m_lastUpdateTick = m_currentTick;
}

void UIExpBar::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    Update();
    DrawBar(offset, updateRect);
}
