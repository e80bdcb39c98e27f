// The catalogue of the program's event classes: every record linked into the program, so that
// the numbering (and with it every wire value) is the one client and server agree on.
#include "GamePlay/Events/EventCatalogue.h"

#include "GamePlay/Events/BankEvent.h"
#include "GamePlay/Events/BeSummonedEvent.h"
#include "GamePlay/Events/ClientGamePlayEvent.h"
#include "GamePlay/Events/ConversationEvent.h"
#include "GamePlay/Events/DataBlockEvent.h"
#include "GamePlay/Events/DropItemEvent.h"
#include "GamePlay/Events/EquipSkillEvent.h"
#include "GamePlay/Events/EquipmentEvent.h"
#include "GamePlay/Events/GetSaleListEvent.h"
#include "GamePlay/Events/InventoryEvent.h"
#include "GamePlay/Events/InitAreaEvent.h"
#include "GamePlay/Events/ItemComposeEvent.h"
#include "GamePlay/Events/ItemCoolTimeEvent.h"
#include "GamePlay/Events/ItemEmbedEvent.h"
#include "GamePlay/Events/ItemPurityEvent.h"
#include "GamePlay/Events/ItemSplitEvent.h"
#include "GamePlay/Events/LearnFlagEvent.h"
#include "GamePlay/Events/LightningStrikeEvent.h"
#include "GamePlay/Events/LuckyStarEvent.h"
#include "GamePlay/Events/MailEvent.h"
#include "GamePlay/Events/MapCompleteFlagEvent.h"
#include "GamePlay/Events/MissionCompleteFlagEvent.h"
#include "GamePlay/Events/MissionEvent.h"
#include "GamePlay/Events/NpcShopEvent.h"
#include "GamePlay/Events/OtherEquipmentEvent.h"
#include "GamePlay/Events/PickupAllItemEvent.h"
#include "GamePlay/Events/PlayerBaseProEvent.h"
#include "GamePlay/Events/ReliveQuestionEvent.h"
#include "GamePlay/Events/SaleItemEvent.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ShortcutPanelEvent.h"
#include "GamePlay/Events/SkillCoolTimeEvent.h"
#include "GamePlay/Events/SkillEvent.h"
#include "GamePlay/Events/TradeDataEvent.h"
#include "GamePlay/Events/TradeStateEvent.h"
#include "GamePlay/Events/TransportEvent.h"
#include "GamePlay/Events/WarnMessageEvent.h"
#include "GamePlay/Events/YuanBaoMarkEvent.h"
#include "Messenger/ClientMessageEvent.h"
#include "Messenger/ServerMessageEvent.h"
#include "Network/GhostEvents.h"
#include "Network/NetStringEvent.h"
#include "Network/RemoteCommandEvent.h"

namespace
{
CClassBase* const kRecords[] = {
    &BankEvent::sClassRecord,
    &BeSummonedEvent::sClassRecord,
    &CClientGamePlayEvent::sClassRecord,
    &CClientMessageEvent::sClassRecord,
    &CDataBlockEvent::sClassRecord,
    &CServerGamePlayEvent::sClassRecord,
    &CServerMessageEvent::sClassRecord,
    &ConversationEvent::sClassRecord,
    &DropItemEvent::sClassRecord,
    &EquipSkillEvent::sClassRecord,
    &EquipmentEvent::sClassRecord,
    &GetSaleListEvent::sClassRecord,
    &GhostAlwaysObjectEvent::sClassRecord,
    &GhostingMessageEvent::sClassRecord,
    &InitAreaEvent::sClassRecord,
    &InventoryEvent::sClassRecord,
    &ItemComposeEvent::sClassRecord,
    &ItemCoolTimeEvent::sClassRecord,
    &ItemEmbedEvent::sClassRecord,
    &ItemPurityEvent::sClassRecord,
    &ItemSplitEvent::sClassRecord,
    &LearnFlagEvent::sClassRecord,
    &LightningStrikeEvent::sClassRecord,
    &LuckyStarEvent::sClassRecord,
    &MailEvent::sClassRecord,
    &MapCompleteFlagEvent::sClassRecord,
    &MissionCompleteFlagEvent::sClassRecord,
    &MissionEvent::sClassRecord,
    &NetStringEvent::sClassRecord,
    &NpcShopEvent::sClassRecord,
    &OtherEquipmentEvent::sClassRecord,
    &PickupAllItemEvent::sClassRecord,
    &PlayerBaseProEvent::sClassRecord,
    &ReliveQuestionEvent::sClassRecord,
    &RemoteCommandEvent::sClassRecord,
    &SaleItemEvent::sClassRecord,
    &SetMissionCRCEvent::sClassRecord,
    &ShortcutPanelEvent::sClassRecord,
    &SkillCoolTimeEvent::sClassRecord,
    &SkillEvent::sClassRecord,
    &TradeDataEvent::sClassRecord,
    &TradeStateEvent::sClassRecord,
    &TransportEvent::sClassRecord,
    &WarnMessageEvent::sClassRecord,
    &YuanBaoMarkEvent::sClassRecord,
};
} // namespace

RHXu32 LinkEventClasses(CClassBase* const** records)
{
    if (records)
        *records = kRecords;
    return static_cast<RHXu32>(sizeof kRecords / sizeof kRecords[0]);
}
