// The learn-flag event.
#include "GamePlay/Events/LearnFlagEvent.h"

#include <string>

#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/NoticeOutput.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(LearnFlagEvent, kEventDirectionServerToClient);

namespace
{
constexpr const char* kLearnedText = "You have learned prescription.";
} // namespace

void LearnFlagEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Silent = stream->ReadFlag();
    const bool hasKind = stream->ReadFlag();
    const RHXi16 kind = hasKind ? static_cast<RHXi16>(stream->ReadInt(16)) : 0;
    const bool hasLevel = stream->ReadFlag();
    const RHXi16 level = hasLevel ? static_cast<RHXi16>(stream->ReadInt(16)) : 0;
    const bool hasRecipes = stream->ReadFlag();
    const bool single = hasRecipes && stream->ReadFlag();
    RHXi32 recipe = -1;
    RHXu32 words[kRecipeWords] = {};
    if (single)
        recipe = static_cast<RHXi32>(stream->ReadInt(16));
    else if (hasRecipes)
        for (RHXu32& word : words)
            word = stream->ReadInt(32);
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in LearnFlagEvent::Unpack()");
        return;
    }
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    if (hasKind)
        player->m_livingSkillKind = kind;
    if (hasLevel)
        player->m_livingSkillLevel = level;
    if (!hasRecipes)
        return;
    if (!single)
    {
        for (RHXi32 i = 0; i < Player::kRecipeCount; ++i)
            player->SetLearnedRecipe(i, ((words[i / 32] >> (i % 32)) & 1u) != 0);
        return;
    }
    if (recipe >= Player::kRecipeCount)
        return;
    player->SetLearnedRecipe(recipe, true);
    const PrescriptionData* record = g_PrescriptionTable.GetRecord(recipe);
    if (!Silent && record)
        NoticeOutput::Middle(std::string(kLearnedText) + record->Name(), kMessageColour);
}
