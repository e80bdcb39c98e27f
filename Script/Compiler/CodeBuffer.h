// The code words being emitted for one compilation.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Script/Runtime/Instructions.h"

// Holds the code words; a write past the counted size grows the buffer instead of overrunning it,
// so a count that disagrees with the emitted code is reported rather than corrupting memory.
class CodeBuffer
{
  public:
    void Reserve(RHXu32 size) { m_words.assign(size, 0); }
    CodeWord& operator[](RHXu32 position)
    {
        if (position >= m_words.size())
            m_words.resize(static_cast<std::size_t>(position) + 1, 0);
        return m_words[position];
    }
    std::vector<CodeWord>& Words() { return m_words; }

  private:
    std::vector<CodeWord> m_words;
};
