// The auction sale list event.
#include "GamePlay/Events/GetSaleListEvent.h"

#include <vector>

#include "Common/StringUtil.h"
#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemDataRecord.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"

IMPLEMENT_NET_EVENT(GetSaleListEvent, kEventDirectionServerToClient);

namespace
{
// A string of the stream cut to a text field at a character boundary.
template <std::size_t N> void ReadText(CPacketStream& stream, char (&field)[N])
{
    char text[CPacketStream::kMaxStringLength + 1] = {};
    stream.ReadString(text);
    GbkCopy(field, N, text);
}

void ReadEntry(CPacketStream& stream, AuctionEntry& entry, ItemDataRecord& record)
{
    entry.offerId = static_cast<RHXi32>(stream.ReadInt(32));
    entry.sellerId = static_cast<RHXi32>(stream.ReadInt(32));
    ReadText(stream, entry.sellerName);
    entry.bidderId = static_cast<RHXi32>(stream.ReadInt(32));
    ReadText(stream, entry.bidderName);
    entry.startPrice = static_cast<RHXi32>(stream.ReadInt(32));
    entry.buyNowPrice = static_cast<RHXi32>(stream.ReadInt(32));
    entry.currentBid = static_cast<RHXi32>(stream.ReadInt(32));
    entry.price4 = static_cast<RHXi32>(stream.ReadInt(32));
    entry.category = static_cast<RHXu8>(stream.ReadInt(8));
    entry.extraValue = static_cast<RHXu16>(stream.ReadInt(16));
    if (entry.category == AuctionEntry::kMoneyCategory)
        return;
    entry.extraByte = static_cast<RHXu8>(stream.ReadInt(8));
    ReadText(stream, entry.note);
    RHXu8 bytes[ItemDataRecord::kSize] = {};
    stream.readBits(static_cast<RHXi32>(ItemDataRecord::kBits), bytes);
    record = ItemDataRecord::FromBytes(bytes);
}

void EnableButton(const char* name)
{
    if (auto* button = dynamic_cast<CUIButtonBase*>(LookupObject(name)))
        button->SetEnabledState(true);
}
} // namespace

void GetSaleListEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    Player* player = GetEventPlayer(connection);
    if (!player)
        return;
    const RHXi32 count = static_cast<RHXi32>(stream->ReadInt(kCountBits));
    const bool clear = stream->ReadFlag();
    const bool hasPage = stream->ReadFlag();
    const RHXi32 list = static_cast<RHXi32>(stream->ReadInt(kListBits));
    std::vector<AuctionEntry> entries(static_cast<std::size_t>(count));
    std::vector<ItemDataRecord> records(static_cast<std::size_t>(count));
    for (RHXi32 i = 0; i < count; ++i)
        ReadEntry(*stream, entries[static_cast<std::size_t>(i)], records[static_cast<std::size_t>(i)]);
    RHXi32 page = 0, pageCount = 0;
    if (hasPage)
    {
        page = static_cast<RHXi32>(stream->ReadInt(kPageBits));
        pageCount = static_cast<RHXi32>(stream->ReadInt(kPageBits));
    }
    if (stream->GetError())
    {
        SetLastNetError("Invalid packet in GetSaleListEvent::Unpack()");
        return;
    }
    // Lists 1 and 2 by their values, the search list for any other.
    const RHXi32 target =
        list == Player::kAuctionAttention || list == Player::kAuctionOwn ? list : Player::kAuctionSearch;
    if (clear)
        player->ClearAuctionList(target);
    for (RHXi32 i = 0; i < count; ++i)
    {
        AuctionEntry& entry = entries[static_cast<std::size_t>(i)];
        // An offer of points has an empty shortcut; an item whose id has no template has none.
        entry.item = entry.category == AuctionEntry::kMoneyCategory
                         ? OwnItemShortcut(new ItemShortcut())
                         : OwnItemShortcut(CreateItemShortcut(records[static_cast<std::size_t>(i)]));
        player->AddAuctionEntry(target, std::move(entry));
    }
    if (!hasPage)
        return;
    player->SetAuctionPageInfo(target, page, pageCount);
    if (player->m_auctionWindowKind == Player::kItemAuctionWindow)
    {
        player->ShowAuctionPage();
        if (target == Player::kAuctionAttention)
            EnableButton("GUIWindow71_Auction_Btn_refur");
        else if (target == Player::kAuctionSearch)
            EnableButton("GUIWindow71_Auction_Query");
    }
    else if (player->m_auctionWindowKind == Player::kMoneyAuctionWindow)
    {
        player->ShowMoneyAuctionPage();
        if (target == Player::kAuctionAttention)
            EnableButton("GUIWindow31_Auction_Btn_refur");
        else if (target == Player::kAuctionSearch)
            EnableButton("GUIWindow31_Auction_Query");
    }
}
