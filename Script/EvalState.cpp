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
    void* memory = MEM_ALLOC(sizeof(CVariableDictionary));
    m_frames.PushBack(new (memory) CVariableDictionary(this, scopeName, scopeNamespace));
}

void CScriptEvalState::LeaveFrame()
{
    if (m_frames.Empty())
        return;
    CVariableDictionary* frame = m_frames.Last();
    m_frames.PopBack();
    frame->~CVariableDictionary();
    MemFree(frame);
}

void CScriptEvalState::Reset()
{
    while (!m_frames.Empty())
        LeaveFrame();
    m_frames.Free();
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
