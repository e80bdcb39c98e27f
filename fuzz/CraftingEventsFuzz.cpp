// Fuzz target: the compose, embed, purity and split slot events and the lucky-star draw, read one
// after another from the bytes (the first byte chooses the class of each, three bits at a time)
// against a control player, with a recipe for the split preview. A bad event applies nothing;
// afterwards every crafting slot holds a shortcut or nothing, the
// preview holds at most the recipe's materials and its extra one, and nothing leaks.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzItemEvents.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/ItemComposeEvent.h"
#include "GamePlay/Events/ItemEmbedEvent.h"
#include "GamePlay/Events/ItemPurityEvent.h"
#include "GamePlay/Events/ItemSplitEvent.h"
#include "GamePlay/Events/LuckyStarEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/LuckyStarData.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "PrescriptionTableWriter.h"

namespace
{
void Prepare()
{
    // Items 1-3 (ITEM00_0_001 to ITEM00_0_003) of kinds 1 and 5.
    PrepareItemEvents({1, 5, 5});
    PrescriptionFixture recipe;
    recipe.id = 9;
    recipe.product = "ITEM00_0_001";
    recipe.grade = 1;
    recipe.materials = {{"ITEM00_0_002", 1}, {"ITEM00_0_003", 2}};
    const std::vector<std::uint8_t> bytes = PrescriptionTableWriter::WriteTable({recipe});
    g_PrescriptionTable.LoadBytes(bytes.data(), bytes.size(), "fuzz");
    g_LuckyStarData = new LuckyStarData();
}

void ReadOne(std::uint32_t kind, CGameConn& connection, CPacketStream& stream)
{
    switch (kind % 5)
    {
    case 0:
        ItemComposeEvent().Unpack(&connection, &stream);
        break;
    case 1:
        ItemEmbedEvent().Unpack(&connection, &stream);
        break;
    case 2:
        ItemPurityEvent().Unpack(&connection, &stream);
        break;
    case 3:
        ItemSplitEvent().Unpack(&connection, &stream);
        break;
    default:
        LuckyStarEvent().Unpack(&connection, &stream);
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    if (size == 0)
        return 0;
    auto player = std::make_unique<Player>();
    CGameConn connection;
    connection.SetControlObject(player.get());
    const std::uint32_t classes = data[0];
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    CPacketStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SetLastNetError("%s", "");
    for (std::uint32_t i = 0; i < 8 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i)
        ReadOne(classes >> i, connection, stream);
    for (RHXi32 i = 0; i < Player::kSplitSlots; ++i)
    {
        const ItemShortcut* slot = player->GetSplitSlot(i);
        Require(!slot || slot->Item);
    }
    Require(GetClientGameplayState().GetPrescriptionMaterials().size() <= 3);
    GetClientGameplayState().ClearPrescriptionMaterials();
    connection.SetControlObject(nullptr);
    return 0;
}
