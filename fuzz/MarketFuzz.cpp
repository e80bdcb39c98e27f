// Fuzz target: the point market's table and its two events. The first byte picks the reader: 0
// the market table from the rest; 1 the sale list and 2 the market event, read one after another
// from the rest against a control player (the table holding two goods). The table never keeps
// more records than the bytes hold; no event read leaves the input; the auction texts stay
// within their fields; nothing leaks.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzItemEvents.h"
#include "GamePlay/Events/GetSaleListEvent.h"
#include "GamePlay/Events/YuanBaoMarkEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/MarketInfoTable.h"
#include "MarketTableWriter.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
template <class E> void ReadEvents(CGameConn& connection, CPacketStream& stream)
{
    for (int i = 0; i < 6 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i)
        E().Unpack(&connection, &stream);
}

void PrepareMarket()
{
    PrepareItemEvents({5, 2});
    MarketRecordFixture first, second;
    first.key = "YB01";
    first.title = ItemIdToCode(1);
    second.key = "YB02";
    second.title = ItemIdToCode(2);
    const std::vector<std::uint8_t> table = MarketTableWriter::Write({first, second});
    MarketInfoTable::Instance().LoadBytes(table.data(), table.size(), "fuzz");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (PrepareMarket(), true);
    (void)prepared;
    if (size == 0)
        return 0;
    // An exact copy, so that any read past the input is caught by the sanitizer.
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (data[0] % 3 == 0)
    {
        MarketInfoTable table;
        table.LoadBytes(bytes.data(), bytes.size(), "fuzz");
        Require(table.Records().size() <= bytes.size() / MarketInfoRecord::kFileSize);
        for (const MarketInfoRecord& record : table.Records())
            Require(table.Find(record.Key.c_str()) != nullptr && record.Key.size() <= 32);
        return 0;
    }
    auto player = std::make_unique<Player>();
    player->m_auctionWindowKind = static_cast<std::uint8_t>(size % 3);
    CGameConn connection;
    connection.SetControlObject(player.get());
    SetLastNetError("%s", "");
    CPacketStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    if (data[0] % 3 == 1)
        ReadEvents<GetSaleListEvent>(connection, stream);
    else
        ReadEvents<YuanBaoMarkEvent>(connection, stream);
    Require(stream.GetBitPosition() <= static_cast<std::int32_t>(bytes.size() * 8) || stream.GetError());
    for (std::int32_t list = 0; list < Player::kAuctionLists; ++list)
        for (std::int32_t i = 0; i < player->GetAuctionListSize(list); ++i)
        {
            const AuctionEntry* entry = player->GetAuctionEntry(list, i);
            Require(std::strlen(entry->sellerName) < sizeof entry->sellerName);
            Require(std::strlen(entry->bidderName) < sizeof entry->bidderName);
            Require(std::strlen(entry->note) < sizeof entry->note);
        }
    for (std::int32_t i = 0; i < player->GetPurchaseListSize(); ++i)
        player->GetMarketListItem(i);
    connection.SetControlObject(nullptr);
    return 0;
}
