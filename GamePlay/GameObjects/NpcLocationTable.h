// NpcLocationTable: where the NPCs and monsters of every map stand, from "Data/NPCIndefine.dat",
// and NpcRoleTextTable, the role words of the location flags, from "Data/NpcRoleText.dat".
#pragma once

#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameDataTable.h"

struct NpcLocationRecord
{
    // Flag bit 0 marks an NPC (clear: a monster); bits 1-14 and 18-25 are roles, 15-17 monster
    // classes.
    static constexpr RHXu32 kNpcFlag = 0x1;
    // A record with exactly these flags shows no role words.
    static constexpr RHXu32 kNoRoleTextFlags = 0x1000;

    std::string name;
    std::string npcKey;
    std::string pointLinkId;
    RHXu32 flags = 0;
    RHXu32 mapNumber = 0;

    bool IsNpc() const { return (flags & kNpcFlag) != 0; }
    // The role words of the set role bits, each followed by a blank, in bit order; empty when the
    // flags are exactly 0x1000. A bit whose word the role-text table lacks adds nothing.
    std::string GetRoleText() const;
};

// File layout: no header; the whole file is an array of 104-byte records, little-endian:
//   name (64 bytes, zero-terminated), NPC key (20 bytes), point-link id (12 bytes),
//   flags u32, map number u32.
// A text field without a terminator is taken whole. A partial last record is refused with a
// warning line; the whole records before it are kept.
class NpcLocationTable : public CGameDataTable
{
  public:
    static constexpr RHXu32 kNameBytes = 64;
    static constexpr RHXu32 kKeyBytes = 20;
    static constexpr RHXu32 kPointLinkBytes = 12;
    static constexpr RHXu32 kRecordSize = kNameBytes + kKeyBytes + kPointLinkBytes + 4 + 4;

    static NpcLocationTable& Instance();
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_records.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_records.size()); }
    const NpcLocationRecord* At(RHXu32 index) const { return index < m_records.size() ? &m_records[index] : nullptr; }

    // Append, in table order, every record of that map whose flags have bit 0 set (NPCs),
    // respectively clear (monsters).
    void CollectNpcs(RHXu32 mapNumber, std::vector<const NpcLocationRecord*>& out) const;
    void CollectMonsters(RHXu32 mapNumber, std::vector<const NpcLocationRecord*>& out) const;

  private:
    NpcLocationTable() : CGameDataTable("CNpcLocationTable") {}
    std::vector<NpcLocationRecord> m_records;
};
using CNpcLocationTable = NpcLocationTable;

// File layout (the project's "ZTB1" table, tag "ROLE"): at most 32 records, one text (63) each;
// record n is the word of flag bit n.
class NpcRoleTextTable : public CGameDataTable
{
  public:
    static constexpr char kTag[] = "ROLE";
    static constexpr RHXu32 kBitCount = 32;
    static constexpr RHXu32 kWordLength = 63;

    static NpcRoleTextTable& Instance();
    // Replaces the words (the table describes all 32 bits at once).
    bool LoadBytes(const RHXu8* data, RHXu32 size, const char* source) override;
    void Clear() override { m_words.clear(); }
    RHXu32 Count() const override { return static_cast<RHXu32>(m_words.size()); }
    // The word of that bit; "" when there is none.
    const char* GetWord(RHXu32 bit) const { return bit < m_words.size() ? m_words[bit].c_str() : ""; }

  private:
    NpcRoleTextTable() : CGameDataTable("NpcRoleTextTable") {}
    std::vector<std::string> m_words;
};
