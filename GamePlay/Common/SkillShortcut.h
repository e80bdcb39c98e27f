// SkillShortcut: the slot object of a skill the player owns, pointing at its spell record.
#pragma once

#include "Common/Types.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/Items/ShortcutObject.h"

class SkillShortcut : public ShortcutObject
{
  public:
    static constexpr RHXi32 kSkillKind = 1;
    static constexpr RHXi32 kStateBits = 4;
    static constexpr RHXi32 kStateValueBits = 8;
    static constexpr RHXi32 kSkillIdBits = 20;

    SkillShortcut() { ShortcutKind = kSkillKind; }

    void Reset() override {}
    // The flag, then state (4 bits) and value (8 bits) when it is set, then always a 20-bit
    // skill id: the spell becomes that id's record unless it already is (null when the table
    // lacks it).
    void Unpack(CNetConn* connection, CPacketStream* stream) override;
    // The icon name of the spell record; null without a spell.
    const char* GetIconPath() const override { return Spell ? Spell->Icon : nullptr; }

    PSpellData Spell = nullptr; // a record of g_SpellData, never owned
};
