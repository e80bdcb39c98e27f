#include "UI/HUD/TooltipSection.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::size_t TooltipSection::WholeCharacters(const char* text, std::size_t length, std::size_t limit)
{
    std::size_t keep = 0;
    while (keep < length)
    {
        // A lead byte without its second byte inside the text is a cut character: it goes too.
        const std::size_t step = (static_cast<RHXu8>(text[keep]) & 0x80) ? 2 : 1;
        if (keep + step > limit || keep + step > length)
            break;
        keep += step;
    }
    return keep;
}

void TooltipSection::Append(const char* text)
{
    if (text)
        Append(text, std::strlen(text));
}

void TooltipSection::Append(const char* text, std::size_t length)
{
    if (!text || length == 0 || m_full)
        return;
    const std::size_t room = kSize - 1 - m_length;
    const std::size_t keep = length <= room ? length : WholeCharacters(text, length, room);
    if (keep < length)
        m_full = true;
    std::memcpy(m_text + m_length, text, keep);
    m_length += keep;
    m_text[m_length] = '\0';
}

void TooltipSection::Appendf(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (written < 0)
        return;
    std::size_t length = static_cast<std::size_t>(written);
    if (length >= sizeof(line))
        length = WholeCharacters(line, sizeof(line) - 1, sizeof(line) - 1);
    Append(line, length);
}
