// Fuzz target: the skill, equipped-skill, cool-down and shortcut-bar events read one after
// another from the bytes against a control player that owns a few skills. The first byte picks
// the order of the events. Nothing may crash, leak or leave the bar pointing at a freed skill.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/EquipSkillEvent.h"
#include "GamePlay/Events/ItemCoolTimeEvent.h"
#include "GamePlay/Events/ShortcutPanelEvent.h"
#include "GamePlay/Events/SkillCoolTimeEvent.h"
#include "GamePlay/Events/SkillEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SpellTableWriter.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    std::vector<SpellRecordFixture> spells;
    for (std::int32_t id : {1, 2, 3, 10001, 26500})
    {
        SpellRecordFixture s;
        s.id = id;
        s.level = id % 3;
        s.page = id % 2 ? 2 : 0;
        s.nextLevel = id + 1;
        s.name = "skill";
        spells.push_back(s);
    }
    const std::vector<std::uint8_t> table = WriteSpellTable(spells);
    g_SpellData.LoadBytes(table.data(), table.size(), "fuzz");
}

void Deliver(int kind, CGameConn& connection, CPacketStream& stream)
{
    switch (kind)
    {
    case 0: SkillEvent().Unpack(&connection, &stream); break;
    case 1: EquipSkillEvent().Unpack(&connection, &stream); break;
    case 2: ItemCoolTimeEvent().Unpack(&connection, &stream); break;
    case 3: SkillCoolTimeEvent().Unpack(&connection, &stream); break;
    default: ShortcutPanelEvent().Unpack(&connection, &stream); break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Prepare();
    auto player = std::make_unique<Player>();
    CGameConn connection;
    connection.SetControlObject(player.get());
    for (std::int32_t id : {1, 2, 10001})
        player->GetSkillList().AddSkill(id, 0, 0);
    player->SetShortcutPanelSlot(0, player->GetSkillShortcut(1));
    player->SetShortcutPanelSlot(1, new ItemShortcut());
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    CPacketStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SetLastNetError("%s", "");
    for (int i = 0; i < 8 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i)
        Deliver(((data[0] >> (i % 4)) + i) % 5, connection, stream);
    // Every bar slot holds an item of its own or a skill the player still owns.
    for (std::int32_t i = 0; i < Player::kShortcutPanelSlots; ++i)
        if (ShortcutObject* slot = player->GetShortcutPanelSlot(i); slot && slot->GetType() == 1)
        {
            bool owned = false;
            for (std::int32_t id : {1, 2, 3, 10001, 26500})
                owned = owned || slot == player->GetSkillShortcut(id);
            Require(owned);
        }
    connection.SetControlObject(nullptr);
    return 0;
}
