// The script evaluation state: the current object, the global variables and the call frames.
#pragma once

#include <string>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Script/Runtime/VariableDictionary.h"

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
    void EnterFrame(const char* scopeName, CNamespace* scopeNamespace)
    {
        CVariableDictionary* frame = EnterFunctionFrame(scopeName, scopeNamespace, nullptr, 0);
        if (frame->EntryCount())
            frame->SpareEntries();
    }
    // Pushes the frame of a script function running in code from position, which is recorded as
    // the frame's position. The dictionary may still hold the variables that the previous call at
    // this depth left (see CVariableDictionary::EndCall): the caller takes them over as its
    // parameters or empties it before anything else can see the frame.
    CVariableDictionary* EnterFunctionFrame(const char* scopeName, CNamespace* scopeNamespace, CCodeBlock* code,
                                            RHXu32 position)
    {
        // Every call enters a frame: the common case reuses a frame left by an earlier call.
        if (m_depth < m_frames.Count())
        {
            FrameSlot& slot = m_frames[m_depth++];
            slot.dictionary->SetScope(scopeName, scopeNamespace);
            slot.position = {code, position};
            m_topFrame = slot.dictionary;
            return m_topFrame;
        }
        EnterNewFrame(scopeName, scopeNamespace);
        m_frames.Last().position = {code, position};
        return m_topFrame;
    }
    // The dictionary that EnterFunctionFrame would enter next when it reuses a frame left by an
    // earlier call, or null when it would allocate a new one.
    CVariableDictionary* SpareFrame() const
    {
        return m_depth < m_frames.Count() ? m_frames.Data()[m_depth].dictionary : nullptr;
    }
    // EnterFunctionFrame when SpareFrame() is not null (the frame it returns is entered).
    void EnterSpareFrame(const char* scopeName, CNamespace* scopeNamespace, CCodeBlock* code, RHXu32 position)
    {
        FrameSlot& slot = m_frames[m_depth++];
        slot.dictionary->SetScope(scopeName, scopeNamespace);
        slot.position = {code, position};
        m_topFrame = slot.dictionary;
    }
    // Pops and frees the top frame; nothing when there is none.
    void LeaveFrame()
    {
        if (m_depth == 0)
            return;
        if (m_depth > kMaxSpareFrames)
        {
            LeaveDeepFrame();
            return;
        }
        // The frame's values are unreachable when the call returns; its entries stay for the next call.
        const FrameSlot* frames = m_frames.Data();
        const RHXu32 depth = --m_depth;
        frames[depth].dictionary->EndCall();
        m_topFrame = depth ? frames[depth - 1].dictionary : nullptr;
    }
    RHXu32 FrameCount() const { return m_depth; }
    // The innermost frame, or null outside every script function.
    CVariableDictionary* TopFrame() { return m_topFrame; }
    CVariableDictionary* Frame(RHXu32 index) { return m_frames[index].dictionary; }
    // Where a frame's function runs, for the debugger's stack listing: its unit and the position
    // of its latest line mark or call (null unit when not recorded). Index 0 is the outermost.
    struct FramePosition
    {
        CCodeBlock* code;
        RHXu32 position;
    };
    FramePosition GetFramePosition(RHXu32 index) const { return m_frames[index].position; }
    // Records the innermost frame's position; nothing when there is no frame.
    void SetTopFramePosition(CCodeBlock* code, RHXu32 position)
    {
        if (m_depth)
            m_frames[m_depth - 1].position = {code, position};
    }
    // Frees every frame and every global variable.
    void Reset();
    // Code is freed: no frame may go on taking its variables for the parameters noted at an
    // address of the code (see CVariableDictionary::KeptParameters).
    void ForgetKeptParameters();

    // "->ns::fn" for each frame from the bottom up ("->fn" for a global function).
    std::string BuildBacktrace() const;

    CObjectBase* m_thisObject = nullptr;         // the object whose method runs
    CVariableEntry* m_currentVariable = nullptr; // set by the interpreter's variable-name steps
    CVariableDictionary m_globalVars;

  private:
    // Frames are kept for reuse up to this depth, enough for the call depth of ordinary scripts;
    // deeper ones are allocated when entered and freed when left.
    static constexpr RHXu32 kMaxSpareFrames = 64;

    struct FrameSlot
    {
        CVariableDictionary* dictionary;
        FramePosition position;
        // Makes the size a power of two, so that every call finds its frame's slot by a shift.
        RHXu64 unused = 0;
    };
    static_assert(sizeof(FrameSlot) == 32);

    void EnterNewFrame(const char* scopeName, CNamespace* scopeNamespace);
    void LeaveDeepFrame();

    // The frames in use (the first m_depth, the top frame last), then the emptied ones kept for
    // the next calls. Each dictionary is allocated on its own, so its address stays put.
    CDynamicArray<FrameSlot> m_frames;
    RHXu32 m_depth = 0;
    // The dictionary of the innermost frame (every local variable is looked up in it), or null.
    CVariableDictionary* m_topFrame = nullptr;
};

// The one evaluation state of the console.
extern CScriptEvalState gEvalState;
