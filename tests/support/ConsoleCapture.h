// Collects the console's warning and error lines for the length of a test.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// Sets the trace mode (2 shows warnings and errors), registers a consumer and keeps every line it
// receives; the destructor removes the consumer and sets the trace mode back to 0. One at a time.
class ConsoleCapture
{
  public:
    explicit ConsoleCapture(RHXi32 traceMode = 2);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::vector<RHXi32>& Levels() const { return m_levels; }
    // True when some line contains the text.
    bool Contains(const std::string& text) const;
    void Clear();

  private:
    static void Consume(RHXi32 level, const char* text);

    std::vector<std::string> m_lines;
    std::vector<RHXi32> m_levels;
};
