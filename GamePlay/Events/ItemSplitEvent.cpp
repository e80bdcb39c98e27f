// The split slot event and the split preview.
#include "GamePlay/Events/ItemSplitEvent.h"

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/CraftingSlotReader.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/PacketStream.h"

IMPLEMENT_NET_EVENT(ItemSplitEvent, kEventDirectionServerToClient);

namespace
{
// A new shortcut of one item of the code; one the repository lacks holds no item.
OwnedItemShortcut One(const char* code)
{
    OwnedItemShortcut item = OwnItemShortcut(new ItemShortcut());
    item->SetItemByCode(code, 1);
    return item;
}
} // namespace

RHXi32 ItemSplitEvent::RecipeKey(RHXi32 sockets)
{
    const RHXi32 key = (sockets + 2) / 3;
    return key < 1 ? 1 : key;
}

const char* ItemSplitEvent::ExtraMaterial(RHXi32 strengthenLevel)
{
    if (strengthenLevel >= 10)
        return kExtraMaterials[3];
    if (strengthenLevel >= 7)
        return kExtraMaterials[2];
    if (strengthenLevel >= 4 || strengthenLevel <= 0)
        return kExtraMaterials[1];
    return kExtraMaterials[0];
}

void ItemSplitEvent::BuildPreview(Player& player)
{
    ClientGameplayState& state = GetClientGameplayState();
    state.ClearPrescriptionMaterials();
    const ItemShortcut* slot = player.GetSplitSlot(0);
    const CItem* item = slot ? slot->Item : nullptr;
    // Without a template there is no product to look the recipe up by.
    if (!item || !item->Template)
        return;
    RHXi32 sockets = 0;
    for (RHXi32 i = 0; i < CItem::kExtensionEntries; ++i)
        sockets += item->Attributes[i].Param != 0 ? 1 : 0;
    const PrescriptionData* recipe = g_PrescriptionTable.FindByProduct(item->Template->Code, RecipeKey(sockets));
    player.m_splitRecipe = 0;
    if (recipe)
    {
        state.SetPrescriptionProduct(One(recipe->Product()));
        player.m_splitRecipe = recipe->Id();
        for (RHXi32 i = 0; i < recipe->GetMaterialCount(); ++i)
        {
            if (!g_ItemRepository.FindByCode(recipe->MaterialCode(i)))
                return;
            state.AddPrescriptionMaterial(One(recipe->MaterialCode(i)));
        }
    }
    state.AddPrescriptionMaterial(One(ExtraMaterial(item->StrengthenLevel)));
}

void ItemSplitEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag() || !IsCraftingEventReadable(*stream, Player::kSplitSlots, "ItemSplitEvent"))
        return;
    const CraftingContainer split{Player::kSplitSlots, &Player::GetSplitSlot, &Player::SetSplitSlot,
                                  &Player::ClearSplitSlot};
    Player* player = GetEventPlayer(connection);
    ReadCraftingSlots(*stream, player, split);
    if (player)
        BuildPreview(*player);
}
