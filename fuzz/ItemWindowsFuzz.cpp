// Fuzz target: the item windows' events and the mail list. The first byte picks the reader: 0-5
// the shop, bank, mail, trade state, trade data and sale events read one after another from the
// rest against a control player trading with a partner; 6 the mail-list blob read into the
// player's mailbox. No read may leave the input; afterwards every slot written holds a shortcut,
// the mailbox holds at most 24 mails whose texts stay within their fields, and nothing leaks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/BankEvent.h"
#include "GamePlay/Events/ItemWindowNotices.h"
#include "GamePlay/Events/MailEvent.h"
#include "GamePlay/Events/NpcShopEvent.h"
#include "GamePlay/Events/SaleItemEvent.h"
#include "GamePlay/Events/TradeDataEvent.h"
#include "GamePlay/Events/TradeStateEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"
#include "Network/GameConn.h"
#include "Network/MessageReader.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Prepare()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    std::vector<ItemRecordFixture> records;
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        ItemRecordFixture r;
        r.itemId = 1 + i;
        r.code = ItemIdToCode(r.itemId);
        r.kind = i == 1 ? 8 : 5;
        r.name = "item";
        records.push_back(r);
    }
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
    g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "fuzz");
}

template <class E> void ReadEvents(CGameConn& connection, CPacketStream& stream)
{
    for (int i = 0; i < 6 && !stream.GetError() && CNetConn::GetLastErrorBuffer()[0] == '\0'; ++i)
        E().Unpack(&connection, &stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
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
