// An inventory page of ten items with a pending item (reason 3, so each item's gain text and link
// are built), unpacked against a control player whose slots it rewrites, against its peer: the same
// bits read from the same bytes with bare CPacketStream::ReadInt. Goal: Page under 20 us (one game
// packet every 32 ms carries at most a few such pages).
#include <benchmark/benchmark.h>

#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/InventoryEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GameplayEventEncoder.h"
#include "ItemTableWriter.h"
#include "Network/GameConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr RHXu32 kPotion = 50001;
constexpr RHXu32 kHerb = 12003;

// The console, the item repository and a control player on a game connection.
struct Environment
{
    Environment()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        Con::setBoolVariable("$Config::ChatGetItem", true);
        ItemRecordFixture potion;
        potion.itemId = kPotion;
        potion.code = "ITEM05_0_001";
        potion.kind = 5;
        potion.name = "Potion";
        potion.stackLimit = 20;
        ItemRecordFixture herb = potion;
        herb.itemId = kHerb;
        herb.code = "ITEM01_2_003";
        herb.name = "Herb";
        repository = ItemTableWriter::WriteRepository({potion, herb});
        g_ItemRepository.LoadBytes(repository.data(), repository.size(), "bench");
        connection.SetControlObject(&player);

        // Page 2 (slots 10-19): ten potions of counts 1-10, then a pending herb.
        GameplayEventEncoder e;
        e.Flag(true).Flag(false).Int(3, InventoryEvent::kReasonBits).Signed(-2, InventoryEvent::kSlotBits);
        for (RHXu32 i = 0; i < InventoryEvent::kPageSlots; ++i)
            e.Item(kPotion, i + 1);
        e.Item(kHerb, 1);
        bits = e.Bits();
        page = e.Bytes();
    }
    ~Environment()
    {
        connection.SetControlObject(nullptr);
        g_ItemRepository.Clear();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    std::vector<std::uint8_t> repository;
    Player player;
    CGameConn connection;
    std::vector<RHXu8> page;
    RHXi32 bits = 0;
};

void Page(benchmark::State& state)
{
    Environment environment;
    for (auto _ : state)
    {
        CPacketStream stream(environment.page.data(), static_cast<RHXi32>(environment.page.size()));
        InventoryEvent event;
        event.Unpack(&environment.connection, &stream);
        benchmark::DoNotOptimize(environment.player.GetInventorySlot(19));
    }
    const ItemShortcut* last = environment.player.GetInventorySlot(19);
    if (!last || last->Count != 10 || !environment.player.GetPendingItemSlot())
        state.SkipWithError("the page was not applied");
    state.counters["bits"] = environment.bits;
}
BENCHMARK(Page);

void BareBits(benchmark::State& state)
{
    Environment environment;
    for (auto _ : state)
    {
        CPacketStream stream(environment.page.data(), static_cast<RHXi32>(environment.page.size()));
        RHXu32 sum = 0;
        RHXi32 left = environment.bits;
        for (; left >= 32; left -= 32)
            sum += stream.ReadInt(32);
        if (left > 0)
            sum += stream.ReadInt(left);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BareBits);
} // namespace

BENCHMARK_MAIN();
