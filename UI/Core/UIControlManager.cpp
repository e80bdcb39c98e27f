// The control manager: the timed calls of its script function in loops, the nine interval modes,
// the stop rule with StopAt and the closing callback.
#include "UI/Core/UIControlManager.h"

#include <cstdio>

#include "Common/StringTable.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIControlManager> CUIControlManager::sClassRecord("CUIControlManager");

namespace
{
constexpr const char* kClass = "CUIControlManager";

const CEnumTable::Row kModeRows[] = {
    {CUIControlManager::Normal, "normal"},
    {CUIControlManager::FrameFast, "framefast"},
    {CUIControlManager::LoopFast, "loopfast"},
    {CUIControlManager::FrameSlow, "frameslow"},
    {CUIControlManager::LoopSlow, "loopslow"},
    {CUIControlManager::FrameFastFusiform, "framefast_fusiform"},
    {CUIControlManager::LoopFastFusiform, "loopfast_fusiform"},
    {CUIControlManager::FrameSlowFusiform, "frameslow_fusiform"},
    {CUIControlManager::LoopSlowFusiform, "loopslow_fusiform"},
};
const CEnumTable kModeTable{9, kModeRows};

void ScriptSetStart(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* manager = dynamic_cast<CUIControlManager*>(object))
        manager->m_running = Con::textIsTrue(argv[2]);
}

void ScriptSetStopAt(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* manager = dynamic_cast<CUIControlManager*>(object))
        manager->m_stopAt = Con::readInt(argv[2]);
}
} // namespace

CUIControlManager::CUIControlManager()
{
    m_execFunction = gStringTable->Intern("");
    m_callback = m_execFunction;
}

CClassBase* CUIControlManager::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIControlManager::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIControlManager;
    CClassBase::AddField("execfunction", TypeFilename, OBJECT_FIELD_OFFSET(C, m_execFunction));
    CClassBase::AddField("callback", TypeFilename, OBJECT_FIELD_OFFSET(C, m_callback));
    CClassBase::AddField("Interval", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval));
    CClassBase::AddField("Count", TypeS32, OBJECT_FIELD_OFFSET(C, m_count));
    CClassBase::AddField("LoopNum", TypeS32, OBJECT_FIELD_OFFSET(C, m_loopNum));
    CClassBase::AddField("StopAt", TypeS32, OBJECT_FIELD_OFFSET(C, m_stopAt));
    CClassBase::AddField("Speed", TypeS32, OBJECT_FIELD_OFFSET(C, m_speed));
    CClassBase::AddField("SpeedChangeMode", TypeEnum, OBJECT_FIELD_OFFSET(C, m_speedChangeMode), 1, &kModeTable);
}

void CUIControlManager::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "SetStart", ScriptSetStart, "ctrl.SetStart(value)", 3, 3);
    Con::addVoidMethod(kClass, "SetStopAt", ScriptSetStopAt, "ctrl.SetStopAt(value)", 3, 3);
}

bool CUIControlManager::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    m_currentInterval = StartInterval();
    return true;
}

void CUIControlManager::Reset()
{
    m_lastCallTime = 0;
    m_running = false;
    m_callsInLoop = 0;
    m_loopsDone = 0;
    m_stopAt = -1;
    m_currentInterval = StartInterval();
}

void CUIControlManager::OnSleep()
{
    Reset();
    CUIControlBase::OnSleep();
}

void CUIControlManager::OnHide()
{
    Reset();
    CUIControlBase::OnHide();
}

void CUIControlManager::EndLoop()
{
    m_loopsDone += 1;
    m_callsInLoop = 0;
}

void CUIControlManager::Advance()
{
    // A loop ends when the calls of this loop reach Count (compared unsigned, as the counters are).
    const bool loopEnd = m_callsInLoop >= static_cast<RHXu32>(m_count);
    const RHXu32 half = static_cast<RHXu32>(m_loopNum / 2);
    switch (m_speedChangeMode)
    {
    case FrameFast:
        m_currentInterval -= m_speed;
        break;
    case FrameSlow:
        m_currentInterval += m_speed;
        break;
    case FrameFastFusiform:
        m_currentInterval += m_loopsDone <= half ? m_speed : -m_speed;
        break;
    case FrameSlowFusiform:
        m_currentInterval += m_loopsDone <= half ? -m_speed : m_speed;
        break;
    default:
        break;
    }
    if (!loopEnd)
        return;
    EndLoop();
    switch (m_speedChangeMode)
    {
    case LoopFast:
        m_currentInterval -= m_speed;
        break;
    case LoopSlow:
        m_currentInterval += m_speed;
        break;
    case LoopFastFusiform:
        m_currentInterval += m_loopsDone <= half ? m_speed : -m_speed;
        break;
    case LoopSlowFusiform:
        m_currentInterval += m_loopsDone <= half ? -m_speed : m_speed;
        break;
    default:
        break;
    }
}

void CUIControlManager::OnRender(const CPoint2I&, const CRectI&)
{
    if (!m_running)
        return;
    const RHXu32 now = GetGameTimeMs();
    if (static_cast<RHXi32>(now - m_lastCallTime) <= m_currentInterval)
        return;
    Advance();
    // The script run below may delete this control: it is deleted once the guard goes, after
    // the last member access.
    DispatchGuard guard;
    if (m_loopsDone >= static_cast<RHXu32>(m_loopNum))
    {
        if (m_stopAt <= 0 || m_callsInLoop >= static_cast<RHXu32>(m_stopAt))
        {
            m_currentInterval = StartInterval();
            m_running = false;
            m_loopsDone = 0;
            m_callsInLoop = 0;
            if (*m_callback)
                RunScript(m_callback);
            return;
        }
    }
    char index[16];
    std::snprintf(index, sizeof index, "%d", static_cast<RHXi32>(m_callsInLoop));
    m_callsInLoop += 1;
    m_lastCallTime = now;
    Con::callFunction(2, m_execFunction, index);
}
