// Collects the console's warning and error lines for the length of a test.
#include "ConsoleCapture.h"

#include <cassert>

#include "Platform/ConsoleOutput.h"

namespace
{
// Console consumers are plain functions, so the active capture is found through this pointer.
ConsoleCapture* gActive = nullptr;
} // namespace

ConsoleCapture::ConsoleCapture(RHXi32 traceMode)
{
    assert(!gActive && "one console capture at a time");
    gActive = this;
    Con::setTraceMode(traceMode);
    Con::addConsumer(Consume);
}

ConsoleCapture::~ConsoleCapture()
{
    Con::removeConsumer(Consume);
    Con::setTraceMode(0);
    gActive = nullptr;
}

bool ConsoleCapture::Contains(const std::string& text) const
{
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void ConsoleCapture::Clear()
{
    m_lines.clear();
    m_levels.clear();
}

void ConsoleCapture::Consume(RHXi32 level, const char* text)
{
    if (!gActive)
        return;
    gActive->m_lines.push_back(text);
    gActive->m_levels.push_back(level);
}
