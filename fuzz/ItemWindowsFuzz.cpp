// Fuzz target: the item windows' events and the mail list. The first byte picks the reader: 0-5
// the shop, bank, mail, trade state, trade data and sale events read one after another from the
// rest against a control player trading with a partner; 6 the mail-list blob read into the
// player's mailbox. No read may leave the input; afterwards every slot written holds a shortcut,
// the mailbox holds at most 24 mails whose texts stay within their fields, and nothing leaks.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzItemEvents.h"
#include "GamePlay/Events/BankEvent.h"
#include "GamePlay/Events/ItemWindowNotices.h"
#include "GamePlay/Events/MailEvent.h"
#include "GamePlay/Events/NpcShopEvent.h"
#include "GamePlay/Events/SaleItemEvent.h"
#include "GamePlay/Events/TradeDataEvent.h"
#include "GamePlay/Events/TradeStateEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Network/GameConn.h"
#include "Network/MessageReader.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
template <class E> void ReadEvents(CGameConn& connection, CPacketStream& stream)
{
    for (int i = 0; i < 6 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i)
        E().Unpack(&connection, &stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (PrepareItemEvents({5, 8, 5}), true);
    (void)prepared;
    if (size == 0)
        return 0;
    auto player = std::make_unique<Player>();
    auto partner = std::make_unique<Player>();
    player->SetInteractObject(partner.get());
    CGameConn connection;
    connection.SetControlObject(player.get());
    // An exact copy, so that any read past the input is caught by the sanitizer.
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    SetLastNetError("%s", "");
    if (data[0] % 7 == 6)
    {
        CMessageReader blob(bytes.data(), bytes.data() + bytes.size());
        ItemWindowNotices::ReadMailList(*player, blob);
        Require(blob.Consumed() <= bytes.size());
        Require(player->GetMailCount() <= Player::kMaxMails);
        for (const auto& [id, mail] : player->GetMails())
        {
            Require(mail.senderName.size() <= MailEntry::kSenderSize);
            Require(mail.title.size() <= MailEntry::kTitleSize);
            Require(mail.content.size() <= MailEntry::kContentSize);
        }
    }
    else
    {
        CPacketStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        switch (data[0] % 7)
        {
        case 0: ReadEvents<NpcShopEvent>(connection, stream); break;
        case 1: ReadEvents<BankEvent>(connection, stream); break;
        case 2: ReadEvents<MailEvent>(connection, stream); break;
        case 3: ReadEvents<TradeStateEvent>(connection, stream); break;
        case 4: ReadEvents<TradeDataEvent>(connection, stream); break;
        default: ReadEvents<SaleItemEvent>(connection, stream); break;
        }
        for (std::int32_t slot = 0; slot < Player::kBankSlots; ++slot)
            Require(!player->GetBankSlot(slot) || player->GetBankSlot(slot)->GetType() == ItemShortcut::kItemKind);
        Require(player->GetTradeMoney() >= 0 && player->GetTradeMoney() <= Player::kMaxTradeMoney);
        Require(partner->GetTradeMoney() >= 0 && partner->GetTradeMoney() <= Player::kMaxTradeMoney);
    }
    connection.SetControlObject(nullptr);
    return 0;
}
