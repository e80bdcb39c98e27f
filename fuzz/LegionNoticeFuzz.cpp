// Fuzz target: the data blocks of the team and legion notices. The first byte picks the reader
// (the own legion's data plain or compressed, the viewed legion, the details, the member list,
// the bank, the team's member list, a canned team line) and the rest is its blob, read against a
// player with a known item. Every read stays inside the blob, the kept texts stay terminated
// within their fields and the bank holds only items.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/Events/LegionNotices.h"
#include "GamePlay/Events/TeamNotices.h"
#include "GamePlay/GameObjects/LegionInfo.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "ItemTableWriter.h"
#include "Network/MessageReader.h"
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
    ItemRecordFixture record;
    record.itemId = 1;
    record.code = ItemIdToCode(record.itemId);
    record.kind = 5;
    record.name = "item";
    const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({record});
    g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "fuzz");
}

bool Terminated(const char* field, std::size_t size)
{
    return std::memchr(field, '\0', size) != nullptr;
}

void CheckRecord(const LegionInfo& record)
{
    Require(Terminated(record.name, sizeof record.name));
    Require(Terminated(record.notice, sizeof record.notice));
    Require(Terminated(record.declaration, sizeof record.declaration));
    for (const LegionInfo::Officer& officer : record.officers)
        Require(Terminated(officer.name, sizeof officer.name));
    for (const auto* list : {&record.allies, &record.hostiles})
        for (const LegionInfo::LegionEntry& entry : *list)
            Require(Terminated(entry.name, sizeof entry.name));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    if (size == 0)
        return 0;
    // An exact copy, so that any read past the blob is caught by the sanitizer.
    std::vector<RHXu8> blob(data + 1, data + size);
    CMessageReader reader(blob.data(), blob.data() + blob.size());
    auto player = std::make_unique<Player>();
    player->m_playerId = 7;
    switch (data[0] % 8)
    {
    case 0:
    case 1:
        LegionNotices::ReadOwnLegion(*player, reader, data[0] % 8 == 1);
        break;
    case 2:
        LegionNotices::ReadViewedLegion(player->m_viewedLegion, reader, (data[0] & 0x80) != 0);
        break;
    case 3:
        LegionNotices::ReadLegionDetails(*player, reader);
        break;
    case 4:
        LegionNotices::ReadMemberList(*player, reader);
        break;
    case 5:
        LegionNotices::ReadLegionBank(*player, reader);
        break;
    case 6:
    {
        CTeamList list;
        TeamNotices::ReadMemberList(list, (data[0] & 0x80) ? player.get() : nullptr, reader);
        for (RHXi32 i = 0; i < list.GetMemberCount(); ++i)
            Require(Terminated(list.GetMember(i)->name, TeamMemberInfo::kNameSize));
        break;
    }
    default:
    {
        CMemoryStream stream(static_cast<RHXu32>(blob.size()), blob.data(), true, false);
        std::string line;
        TeamNotices::ReadCannedLine(stream, (data[0] >> 3) + 1, line);
        Require(line.size() < TeamNotices::kCannedLineSize);
        break;
    }
    }
    Require(reader.Consumed() <= blob.size());
    CheckRecord(player->m_ownLegion);
    CheckRecord(player->m_viewedLegion);
    for (const Player::LegionMember& member : player->m_legionMembers)
        Require(Terminated(member.name, sizeof member.name));
    for (RHXi32 slot = 0; slot < Player::kFactionBankSlots; ++slot)
        if (const ItemShortcut* item = player->GetFactionBankSlot(slot))
            Require(item->Item != nullptr);
    return 0;
}
