// The script evaluation state: the current object, the global variables and the call frames.
#include "Script/EvalState.h"

#include "Common/Memory.h"
#include "Script/Namespace.h"

#include <new>

CScriptEvalState gEvalState;

CScriptEvalState::CScriptEvalState() : m_globalVars(this) {}

CScriptEvalState::~CScriptEvalState()
{
    Reset();
}

void CScriptEvalState::EnterFrame(const char* scopeName, CNamespace* scopeNamespace)
{
    m_positions.PushBack({nullptr, 0});
    if (!m_spareFrames.Empty())
    {
        CVariableDictionary* frame = m_spareFrames.Last();
        m_spareFrames.PopBack();
        frame->Reopen(scopeName, scopeNamespace);
        m_frames.PushBack(frame);
        return;
    }
    void* memory = MEM_ALLOC(sizeof(CVariableDictionary));
    m_frames.PushBack(new (memory) CVariableDictionary(this, scopeName, scopeNamespace));
}

void CScriptEvalState::LeaveFrame()
{
    if (m_frames.Empty())
        return;
    CVariableDictionary* frame = m_frames.Last();
    m_frames.PopBack();
    m_positions.PopBack();
    if (m_spareFrames.Count() < kMaxSpareFrames)
    {
        // Emptied now, so the frame's values are gone when the call returns.
        frame->Reopen(nullptr, nullptr);
        m_spareFrames.PushBack(frame);
        return;
    }
    frame->~CVariableDictionary();
    MemFree(frame);
}

void CScriptEvalState::Reset()
{
    while (!m_frames.Empty())
        LeaveFrame();
    m_frames.Free();
    m_positions.Free();
    for (CVariableDictionary* frame : m_spareFrames)
    {
        frame->~CVariableDictionary();
        MemFree(frame);
    }
    m_spareFrames.Free();
    m_globalVars.Clear();
    m_thisObject = nullptr;
    m_currentVariable = nullptr;
}

std::string CScriptEvalState::BuildBacktrace() const
{
    std::string text;
    for (const CVariableDictionary* frame : m_frames)
    {
        text += "->";
        if (frame->ScopeNamespace() && frame->ScopeNamespace()->m_name)
        {
            text += frame->ScopeNamespace()->m_name;
            text += "::";
        }
        if (frame->ScopeName())
            text += frame->ScopeName();
    }
    return text;
}
