// The trade data event.
#include "GamePlay/Events/TradeDataEvent.h"

#include <cstdio>

#include "GamePlay/Events/EventReadCheck.h"
#include "GamePlay/Events/ItemEntryReader.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlHooks.h"

IMPLEMENT_NET_EVENT(TradeDataEvent, kEventDirectionServerToClient);

namespace
{
constexpr const char* kPartnerMoneySound = "GUI_0015";

void CallScript(const char* function, const char* argument = nullptr)
{
    const char* argv[] = {function, argument};
    Con::executeGlobal(argument ? 2 : 1, argv);
}

ItemEntrySlot TradeSlot(Player& side, RHXi32 index)
{
    return {[&side, index] { return side.GetTradeSlot(index); },
            [&side, index](OwnedItemShortcut item) { side.SetTradeSlot(index, std::move(item)); },
            [&side, index] { side.ClearTradeSlot(index); }};
}
} // namespace

bool TradeDataEvent::ReadItems(CPacketStream& stream, Player* side, RHXi32& money)
{
    if (!stream.ReadFlag())
        return false;
    if (stream.ReadFlag())
    {
        for (RHXi32 i = 0; i < Player::kTradeSlots; ++i)
        {
            const ItemEntrySlot slot = side ? TradeSlot(*side, i) : ItemEntrySlot{};
            ReadItemEntry(stream, side ? &slot : nullptr);
        }
    }
    else
    {
        const RHXi32 index = static_cast<RHXi32>(stream.ReadInt(kSlotBits));
        const ItemEntrySlot slot = side ? TradeSlot(*side, index) : ItemEntrySlot{};
        ReadItemEntry(stream, side ? &slot : nullptr);
    }
    money = static_cast<RHXi32>(stream.ReadInt(kMoneyBits));
    return true;
}

void TradeDataEvent::Unpack(CNetConn* connection, CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return;
    if (!IsEventReadable(*stream, [](CPacketStream& probe) {
            probe.ReadFlag();
            RHXi32 money = 0;
            ReadItems(probe, nullptr, money);
        }))
    {
        SetLastNetError("Invalid packet in TradeDataEvent::Unpack()");
        return;
    }
    m_ownSide = stream->ReadFlag();
    Player* player = GetEventPlayer(connection);
    Player* side = player;
    if (player && !m_ownSide)
    {
        side = dynamic_cast<Player*>(player->GetInteractObject());
        if (side)
        {
            side->m_tradeState = Player::kTradeLocked;
            CallScript("GUIWindow20_ShowLockImage");
        }
    }
    RHXi32 money = 0;
    if (ReadItems(*stream, side, money) && side)
    {
        side->SetTradeMoney(money);
        if (!m_ownSide)
        {
            UIControlHooks::PlayInterfaceSound(kPartnerMoneySound, 1);
            char text[16];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(side->GetTradeMoney()));
            CallScript("ShowTradeMoney", text);
        }
    }
    if (!player || !side)
        return;
    const auto* partner = dynamic_cast<Player*>(player->GetInteractObject());
    if (player->m_tradeState == Player::kTradeLocked && partner && partner->m_tradeState == Player::kTradeLocked)
        CallScript("EnabledTradeButton");
}
