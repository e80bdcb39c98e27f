// TooltipSection: one section of a slot tooltip, a GBK mark-up text in a fixed 4096-byte buffer.
// Every append is bounded: what does not fit is cut before the first character that would not
// fit whole (a byte with its top bit set starts a two-byte character), and a full section stops
// growing.
#pragma once

#include <cstddef>

#include "Common/Types.h"

class TooltipSection
{
  public:
    static constexpr std::size_t kSize = 4096;

    TooltipSection() { m_text[0] = '\0'; }

    void Clear()
    {
        m_length = 0;
        m_text[0] = '\0';
        m_full = false;
    }
    // Appends the text, cut on a whole character when it does not fit.
    void Append(const char* text);
    void Append(const char* text, std::size_t length);
    // Formats into a line buffer of 1024 bytes (longer results are cut there on a whole character),
    // then appends it.
    void Appendf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Replaces the text.
    void Assign(const char* text)
    {
        Clear();
        Append(text);
    }

    const char* Text() const { return m_text; }
    std::size_t Length() const { return m_length; }
    bool Empty() const { return m_length == 0; }
    // Something was cut: the section holds all it can.
    bool Full() const { return m_full; }

    // The length of the longest prefix of text[0..length) of at most limit bytes that ends on a
    // whole character.
    static std::size_t WholeCharacters(const char* text, std::size_t length, std::size_t limit);

  private:
    char m_text[kSize];
    std::size_t m_length = 0;
    bool m_full = false;
};
