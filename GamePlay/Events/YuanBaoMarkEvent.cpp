// The point market event.
#include "GamePlay/Events/YuanBaoMarkEvent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/MarketInfoTable.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"

IMPLEMENT_NET_EVENT(YuanBaoMarkEvent, kEventDirectionServerToClient);

namespace
{
constexpr RHXi32 kMarketPage = 0, kPurchaseList = 1, kBoth = 2;

std::string ReadText(CPacketStream& stream)
{
    char text[CPacketStream::kMaxStringLength + 1] = {};
    stream.ReadString(text);
    return text;
}

// One entry as read: absent ones keep their place.
struct ReadEntry
{
    bool present = false;
    MarketEntry entry;
};

// What the event carries, read whole before any of it is applied.
struct Contents
{
    RHXi32 hasEntries = 0;
    RHXi32 saleType = 0;
    RHXi32 count = 0, page = 0, pageCount = 0;
    RHXi32 total = 0;
    std::vector<ReadEntry> market;
    std::vector<ReadEntry> purchases;
};

void ReadValues(CPacketStream& stream, MarketEntry& entry, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        entry.values[i] = static_cast<RHXi32>(stream.ReadInt(32));
}

void ReadPurchase(CPacketStream& stream, ReadEntry& read, bool secondText)
{
    read.present = stream.ReadFlag();
    if (!read.present)
        return;
    read.entry.saleId = ReadText(stream);
    if (secondText)
        ReadText(stream);
    ReadValues(stream, read.entry, 4);
    read.entry.recipient = ReadText(stream);
    read.entry.message = ReadText(stream);
}

void ReadPage(CPacketStream& stream, Contents& c)
{
    c.count = static_cast<RHXi32>(stream.ReadInt(YuanBaoMarkEvent::kCountBits));
    c.page = static_cast<RHXi32>(stream.ReadInt(YuanBaoMarkEvent::kPageBits));
    c.pageCount = static_cast<RHXi32>(stream.ReadInt(YuanBaoMarkEvent::kPageBits));
}

void Read(CPacketStream& stream, RHXi32 kind, Contents& c)
{
    c.hasEntries = static_cast<RHXi32>(stream.ReadInt(16));
    if (kind == kMarketPage || kind == kBoth)
    {
        c.saleType = static_cast<RHXi32>(stream.ReadInt(32));
        if (c.hasEntries >= 1)
        {
            ReadPage(stream, c);
            c.market.resize(static_cast<std::size_t>(c.count));
            for (ReadEntry& read : c.market)
            {
                read.present = stream.ReadFlag();
                if (!read.present)
                    continue;
                if (kind == kMarketPage)
                    read.entry.saleId = ReadText(stream);
                ReadValues(stream, read.entry, 3);
            }
        }
    }
    if (kind == kPurchaseList && c.hasEntries >= 1)
    {
        ReadPage(stream, c);
        c.total = static_cast<RHXi32>(stream.ReadInt(32));
        c.purchases.resize(static_cast<std::size_t>(c.count));
        for (ReadEntry& read : c.purchases)
            ReadPurchase(stream, read, false);
    }
    if (kind == kBoth)
    {
        // Grown as the entries are read, so that a count the packet cannot hold stops at its end.
        const RHXu32 count = stream.ReadInt(YuanBaoMarkEvent::kPurchaseCountBits);
        for (RHXu32 i = 0; i < count && !stream.GetError(); ++i)
            ReadPurchase(stream, c.purchases.emplace_back(), true);
    }
}

// The texts and flags of the entry's record, and an item of its title as code (count 1).
void TakeRecord(MarketEntry& entry, const MarketInfoRecord& record)
{
    entry.flags = record.Flags;
    entry.title = record.Title;
    entry.caption = record.Caption;
    entry.texts = record.Text;
    OwnedItemShortcut item = OwnItemShortcut(new ItemShortcut());
    if (item->SetItemByCode(record.Title.c_str(), 1))
        entry.item = std::move(item);
}

void Call(const char* function, RHXi32 value)
{
    if (!Con::isFunction(function))
        return;
    const std::string text = std::to_string(value);
    Con::callFunction(2, function, text.c_str());
}
} // namespace

void YuanBaoMarkEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    const RHXi32 kind = static_cast<RHXi32>(stream->ReadInt(kKindBits));
    if (kind != kMarketPage && kind != kPurchaseList && kind != kBoth)
        return;
    Contents c;
    Read(*stream, kind, c);
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in YuanBaoMarkEvent::Unpack()");
        return;
    }
    m_kind = kind;
    const MarketInfoTable& table = MarketInfoTable::Instance();
    if (kind == kMarketPage || kind == kBoth)
    {
        m_saleType = c.saleType;
        player->m_marketType = c.saleType;
        player->ClearMarketPage();
        if (c.hasEntries < 1)
            player->m_marketPage = player->m_marketPageCount = 0;
        else
        {
            player->m_marketPage = c.page;
            player->m_marketPageCount = kind == kBoth ? c.pageCount + 1 : c.pageCount;
        }
        // The page holds 12 entries; more are dropped.
        for (std::size_t i = 0; i < c.market.size() && i < static_cast<std::size_t>(Player::kMarketPageEntries); ++i)
        {
            if (!c.market[i].present)
                continue;
            MarketEntry& entry = player->GetMarketEntry(static_cast<RHXi32>(i));
            entry = std::move(c.market[i].entry);
            // Entries of kind 2 carry no sale id and so match no record.
            if (const MarketInfoRecord* record = entry.saleId.empty() ? nullptr : table.Find(entry.saleId.c_str()))
                TakeRecord(entry, *record);
        }
        if (kind == kMarketPage)
            Call("ShowPageNo", c.hasEntries < 1 ? 0 : c.count);
    }
    if (kind == kPurchaseList)
    {
        player->ClearPurchaseList();
        if (c.hasEntries < 1)
        {
            player->m_purchaseListPage = player->m_purchasePageCount = 0;
            player->m_purchaseTotal = 0;
        }
        else
        {
            player->m_purchaseListPage = c.page;
            player->m_purchasePageCount = c.pageCount;
            player->m_purchaseTotal = c.total;
        }
        for (ReadEntry& read : c.purchases)
        {
            const MarketInfoRecord* record = read.present ? table.Find(read.entry.saleId.c_str()) : nullptr;
            if (!record)
                continue;
            TakeRecord(read.entry, *record);
            player->AddPurchaseEntry(std::move(read.entry));
        }
        Call("SetPaymentNumber", player->m_purchaseTotal);
        Call("UpdatePaymentWndBtn", c.hasEntries < 1 ? 0 : c.count);
    }
    if (kind == kBoth)
    {
        player->ClearPurchaseList();
        // The total of this list: it starts again with every list the server sends.
        RHXi64 total = 0;
        for (ReadEntry& read : c.purchases)
        {
            if (read.present)
            {
                total += read.entry.values[2];
                if (const MarketInfoRecord* record = table.Find(read.entry.saleId.c_str()))
                    TakeRecord(read.entry, *record);
                player->AddPurchaseEntry(std::move(read.entry));
            }
            player->m_purchaseTotal = static_cast<RHXi32>(std::clamp<RHXi64>(total, -0x7fffffffLL - 1, 0x7fffffffLL));
            Call("SetPaymentNumber", player->m_purchaseTotal);
        }
    }
}
