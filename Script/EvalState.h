// The script evaluation state: the current object, the global variables and the call frames.
#pragma once

#include <string>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Script/VariableDictionary.h"

class CObjectBase;
class CNamespace;
class CCodeBlock;

class CScriptEvalState
{
  public:
    CScriptEvalState();
    ~CScriptEvalState();
    CScriptEvalState(const CScriptEvalState&) = delete;
    CScriptEvalState& operator=(const CScriptEvalState&) = delete;

    // Pushes an empty frame dictionary for the function scopeName of scopeNamespace.
    void EnterFrame(const char* scopeName, CNamespace* scopeNamespace);
    // Pops and frees the top frame; nothing when there is none.
    void LeaveFrame();
    RHXu32 FrameCount() const { return m_frames.Count(); }
    // The innermost frame, or null outside every script function.
    CVariableDictionary* TopFrame() { return m_frames.Empty() ? nullptr : m_frames.Last(); }
    CVariableDictionary* Frame(RHXu32 index) { return m_frames[index]; }
    // Where a frame's function runs, for the debugger's stack listing: its unit and the position
    // of its latest line mark or call (null unit when not recorded). Index 0 is the outermost.
    struct FramePosition
    {
        CCodeBlock* code;
        RHXu32 position;
    };
    FramePosition GetFramePosition(RHXu32 index) const { return m_positions[index]; }
    // Records the innermost frame's position; nothing when there is no frame.
    void SetTopFramePosition(CCodeBlock* code, RHXu32 position)
    {
        if (!m_positions.Empty())
            m_positions.Last() = {code, position};
    }
    // Frees every frame and every global variable.
    void Reset();

    // "->ns::fn" for each frame from the bottom up ("->fn" for a global function).
    std::string BuildBacktrace() const;

    CObjectBase* m_thisObject = nullptr;         // the object whose method runs
    CVariableEntry* m_currentVariable = nullptr; // set by the interpreter's variable-name steps
    CVariableDictionary m_globalVars;

  private:
    // Enough spare frames for the call depth of ordinary scripts; deeper ones allocate.
    static constexpr RHXu32 kMaxSpareFrames = 64;

    CDynamicArray<CVariableDictionary*> m_frames;
    // One entry per frame, kept alongside m_frames.
    CDynamicArray<FramePosition> m_positions;
    // Emptied frame dictionaries, reused by the next calls instead of allocating new ones.
    CDynamicArray<CVariableDictionary*> m_spareFrames;
};

// The one evaluation state of the console.
extern CScriptEvalState gEvalState;
