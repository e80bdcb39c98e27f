// The skill shortcut's wire form.
#include "GamePlay/Common/SkillShortcut.h"

#include "Network/PacketStream.h"

void SkillShortcut::Unpack(CNetConn* /*connection*/, CPacketStream* stream)
{
    if (!stream)
        return;
    HasState = stream->ReadFlag();
    if (HasState)
    {
        State = static_cast<RHXi32>(stream->ReadInt(kStateBits));
        StateValue = static_cast<RHXi32>(stream->ReadInt(kStateValueBits));
    }
    const auto id = static_cast<RHXi32>(stream->ReadInt(kSkillIdBits));
    if (!Spell || Spell->Id != id)
        Spell = g_SpellData.Find(id);
}
