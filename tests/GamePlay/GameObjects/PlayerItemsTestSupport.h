// What the tests of the player's item containers and item rules share: the engine pieces a player
// needs, item templates kept by the test, shortcuts of them that count their frees, and the item
// list host double.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerItemListHost.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/NetConn.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

// An item shortcut that counts the live ones, so that a test sees every free.
class CountedShortcut : public ItemShortcut
{
  public:
    CountedShortcut() { ++alive; }
    ~CountedShortcut() override { --alive; }
    static inline int alive = 0;
};

// A skill shortcut as the shortcut bar sees it (shortcut type 1), kept by the test.
class SkillShortcutStandIn : public ShortcutObject
{
  public:
    SkillShortcutStandIn() { ShortcutKind = 1; }
};

// The item lists double: each list answers the shortcut the test put under its key.
class TestItemListHost : public CPlayerItemListHost
{
  public:
    TestItemListHost() { SetPlayerItemListHost(this); }
    ~TestItemListHost() override { SetPlayerItemListHost(nullptr); }

    ItemShortcut* GetKeyedItemSlot(const Player&, RHXi32 i) override { return Item("keyed", i); }
    ItemShortcut* GetItemQuerySlot(const Player&, RHXi32 i) override { return Item("query", i); }

    // The shortcut answered for (list, index, entry); the host keeps it.
    ItemShortcut* Put(const std::string& list, RHXi32 index, RHXi32 entry = 0)
    {
        items.push_back(std::make_unique<ItemShortcut>());
        entries[{list, index, entry}] = items.back().get();
        return items.back().get();
    }

  private:
    ShortcutObject* Find(const std::string& list, RHXi32 index, RHXi32 entry)
    {
        auto it = entries.find({list, index, entry});
        return it == entries.end() ? nullptr : it->second;
    }
    ItemShortcut* Item(const std::string& list, RHXi32 index)
    {
        return static_cast<ItemShortcut*>(Find(list, index, 0));
    }
    std::map<std::tuple<std::string, RHXi32, RHXi32>, ShortcutObject*> entries;
    std::vector<std::unique_ptr<ItemShortcut>> items;
};

class PlayerItemsTestBase : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        g_ItemRepository.Clear();
        CountedShortcut::alive = 0;
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    void TearDown() override
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        CObjectAddonRepository::Instance().Clear();
        g_ItemRepository.Clear();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }

    // A template kept for the test's length (the code interned, Kind and SubKind set).
    ItemTemplate& Template(const char* code, RHXu32 kind, RHXu32 subKind)
    {
        ItemTemplate& record = m_templates.emplace_back();
        record.Code = gStringTable->Intern(code, true);
        record.Kind = kind;
        record.SubKind = subKind;
        record.StackLimit = 1;
        return record;
    }
    // A shortcut of the template (count 1, durability 100 of 100), handed over as an owned handle.
    static OwnedItemShortcut Make(const ItemTemplate* record, RHXi32 count = 1)
    {
        auto* shortcut = new CountedShortcut();
        auto* item = new CItem();
        item->SetTemplate(record);
        item->CurrentDurability = item->MaxDurability = 100;
        shortcut->ReplaceItem(item);
        shortcut->Count = count;
        return OwnItemShortcut(shortcut);
    }
    static CItem& ItemIn(ItemShortcut* shortcut) { return *shortcut->Item; }

    std::deque<ItemTemplate> m_templates;
};
