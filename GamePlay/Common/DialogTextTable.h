// CDialogTextTable: the dialog texts by name ("Data/Dialog.dat"), and the composed texts that the
// conversations and the new-player quests show.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "Common/Types.h"

class CStream;

// Main thread only. File layout, little-endian: count (signed 32); count index records of a
// 20-byte NUL-padded name and a text length (unsigned 32); then the texts one after another in
// index order, without terminators. Every stored text ends with one added newline.
class CDialogTextTable
{
  public:
    static constexpr std::size_t kIndexRecordBytes = 24;
    static constexpr std::size_t kNameBytes = 20;
    // A longer text keeps this many bytes (the stream still passes its whole length).
    static constexpr std::size_t kTextCut = 1022;

    // Reads "Data/<name>" into the table. False when the file is missing or its count is
    // negative (the table is left as it was).
    bool LoadFile(const char* name);
    // Reads the table from an opened file. A count or a length larger than the file allows is
    // cut to what the file holds; a name keeps at most its 20 bytes. A name met twice keeps its
    // first text.
    bool Read(CStream& stream);
    // The stored text; a name not in the table is inserted with the empty text.
    const std::string& Find(const char* name);
    bool Contains(const char* name) const { return m_texts.count(name ? name : "") != 0; }
    RHXu32 Count() const { return static_cast<RHXu32>(m_texts.size()); }
    void RemoveAll() { m_texts.clear(); }

    // Start-up and shutdown of the one table (g_DialogTexts).
    static bool Load(const char* name);
    static void Clear();

  private:
    std::unordered_map<std::string, std::string> m_texts;
};

extern CDialogTextTable g_DialogTexts;

// The text of g_DialogTexts as stored (no substitutions).
const char* GetDialogText(const char* name);
// The text copied into the buffer (cut at a character boundary), then the kinship terms and the
// player name substituted. Returns buffer.
char* CopyDialogText(const char* name, char* buffer, std::size_t size);
