// The script evaluation state: the current object, the global variables and the call frames.
#include "Script/Runtime/EvalState.h"

#include "Common/Memory.h"
#include "Script/Runtime/Namespace.h"

#include <new>

CScriptEvalState gEvalState;

namespace
{
// Whether the eval state is there: code blocks freed at exit may come after it is gone.
bool gEvalStateLive = false;
} // namespace

CScriptEvalState::CScriptEvalState() : m_globalVars(this)
{
    gEvalStateLive = true;
}

CScriptEvalState::~CScriptEvalState()
{
    Reset();
    gEvalStateLive = false;
}

void CScriptEvalState::ForgetKeptParameters()
{
    if (!gEvalStateLive)
        return;
    for (FrameSlot& slot : m_frames)
        slot.dictionary->ForgetKeptParameters();
}

void CScriptEvalState::EnterNewFrame(const char* scopeName, CNamespace* scopeNamespace)
{
    void* memory = MEM_ALLOC(sizeof(CVariableDictionary));
    m_topFrame = new (memory) CVariableDictionary(this, scopeName, scopeNamespace);
    m_frames.PushBack({m_topFrame, {nullptr, 0}});
    ++m_depth;
}

void CScriptEvalState::LeaveDeepFrame()
{
    // Frames beyond the spare limit are only kept while in use, so the top frame is the last one.
    CVariableDictionary* frame = m_frames.Last().dictionary;
    m_frames.PopBack();
    --m_depth;
    m_topFrame = m_frames[m_depth - 1].dictionary;
    frame->~CVariableDictionary();
    MemFree(frame);
}

void CScriptEvalState::Reset()
{
    while (m_depth)
        LeaveFrame();
    for (FrameSlot& slot : m_frames)
    {
        slot.dictionary->~CVariableDictionary();
        MemFree(slot.dictionary);
    }
    m_frames.Free();
    m_topFrame = nullptr;
    m_globalVars.Clear();
    m_thisObject = nullptr;
    m_currentVariable = nullptr;
}

std::string CScriptEvalState::BuildBacktrace() const
{
    std::string text;
    for (RHXu32 i = 0; i < m_depth; ++i)
    {
        const CVariableDictionary* frame = m_frames[i].dictionary;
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
