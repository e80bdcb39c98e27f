// CBadWordFilter: the listed words masked in chat and mail and refused in names.
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"

// Two word lists from data files: words that must not appear in chat and mail (the bad words)
// and words that must not appear in names (the bad names). Texts are GBK; matching works on
// UTF-16, so a Chinese word matches whole characters, and ignores the case of ASCII letters: both
// the words and the texts are upper-cased byte by byte ("a" to "z" only, trail bytes of double-byte
// characters included, which both sides share). A word is a plain substring, without word
// boundaries.
//
// Word files: lines of at most 1023 bytes ending at LF (a longer line is cut there), CR dropped,
// empty lines skipped; a line that upper-cases to exactly "END" ends the list. A line that is not
// valid GBK is skipped with a warning naming the file and the line.
//
// Texts longer than 1023 bytes are tested and masked over their first 1023 bytes, cut on a whole
// character; the rest is left as it is.
class CBadWordFilter
{
  public:
    static constexpr std::size_t kMaxLine = 1023;
    static constexpr std::size_t kMaxText = 1023;

    // The process's one filter, empty until the start-up load step fills it.
    static CBadWordFilter& Get();
    // The start-up load step: the one filter reads both files (see Read). Always true.
    static bool Load(const char* badWordPath, const char* badNamePath);

    // Replaces the lists by the words of the bad-word file, then those of the bad-name file, each
    // in file order, duplicates kept. A file that cannot be read leaves its list empty.
    void Read(const char* badWordPath, const char* badNamePath);
    // The same from the files' bytes; the names say which file a skipped line is in.
    void ReadLists(const std::vector<RHXu8>& badWords, const char* badWordName, const std::vector<RHXu8>& badNames,
                   const char* badNameName);

    // Whether a bad word occurs in the text.
    bool HasBadWord(const char* text) const;
    // Whether a bad word or a bad name occurs in the text (the test of names).
    bool HasBadWordOrName(const char* text) const;
    // Masks every occurrence of every bad word in place with "*" (a double-byte character becomes
    // two); words are taken in file order, so a masked stretch takes part in no later match. True
    // when anything was masked.
    bool MaskBadWords(char* text) const { return FilterText(text, nullptr, nullptr, 0); }
    // The same outside the protected ranges (starts and lengths in bytes): no byte inside a range
    // changes, and an occurrence that begins inside one is not masked.
    bool FilterText(char* text, const RHXi32* starts, const RHXi32* lengths, RHXi32 count) const;

    std::size_t GetBadWordCount() const { return m_badWordCount; }
    std::size_t GetBadNameCount() const { return m_words.size() - m_badWordCount; }

  private:
    void AddWords(const std::vector<RHXu8>& bytes, const char* name);
    bool Occurs(const char* text, std::size_t firstWord, std::size_t endWord) const;

    // The bad words, then the bad names, each as UTF-16 of its upper-cased line.
    std::vector<std::u16string> m_words;
    std::size_t m_badWordCount = 0;
};
