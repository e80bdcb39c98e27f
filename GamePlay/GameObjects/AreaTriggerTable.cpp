// The area table's reader and lookup, the area datablock with its switch between areas, and the
// area trigger's datablock binding.
#include "GamePlay/GameObjects/AreaTriggerTable.h"

#include <cstring>
#include <unordered_map>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"

CClass<CTriggerObjectDataForArea> CTriggerObjectDataForArea::sClassRecord("CTriggerObjectDataForArea",
                                                                          kClassIdGroupDataBlock,
                                                                          kClassGroupDefault, kEventDirectionAny);
CClass<CTriggerObjectForArea> CTriggerObjectForArea::sClassRecord("CTriggerObjectForArea", kClassIdGroupObject,
                                                                  kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr char kMagic[4] = {'T', 'D', '0', '1'};

// The table fills the time-critical objects' lookup slot from static initialisation on.
struct RegisterAreaTriggerSource
{
    RegisterAreaTriggerSource()
    {
        SetTimeCriticalDataSource(TimeCriticalDataSource::AreaTriggerTable,
                                  [](const char* name) -> CTimeCriticalObjectData* {
                                      return AreaTriggerTable::Find(name);
                                  });
    }
} gRegisterAreaTriggerSource;

struct AreaTable
{
    std::unordered_map<std::string, std::unique_ptr<CTriggerObjectDataForArea>> byName;
    std::vector<std::string> names;
};

AreaTable& Table()
{
    static AreaTable table;
    return table;
}

RHXu32 U32At(const RHXu8* bytes, RHXu32 offset)
{
    return RHXu32(bytes[offset]) | RHXu32(bytes[offset + 1]) << 8 | RHXu32(bytes[offset + 2]) << 16 |
           RHXu32(bytes[offset + 3]) << 24;
}

RHXf32 F32At(const RHXu8* bytes, RHXu32 offset)
{
    const RHXu32 bits = U32At(bytes, offset);
    RHXf32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A text field of the width at the offset, ending at its first zero or at the field's end.
template <std::size_t N> void TextAt(char (&field)[N], const RHXu8* bytes, RHXu32 offset)
{
    static_assert(N > 1);
    std::memcpy(field, bytes + offset, N - 1);
    field[N - 1] = '\0';
}

// The new-player help buttons of the areas, shown on entering; a row with a mission only while the
// player holds it.
struct HelpRow
{
    const char* area;
    RHXi32 mission; // 0: none needed
    struct Button
    {
        RHXi32 id;
        const char* text;
    } buttons[2];
};
constexpr HelpRow kHelpRows[] = {
    {"MAP9001_A2", 1501, {{6, "common battle"}, {0, nullptr}}},
    {"MAP9001_A3", 1502, {{7, "battle modes"}, {0, nullptr}}},
    {"MAP9001_A4", 1503, {{8, "use the skills"}, {0, nullptr}}},
    {"MAP9005_A1", 0, {{11, "team"}, {10, "sociality"}}},
};

void ShowAreaHelp(const char* area, const Player& player)
{
    for (const HelpRow& row : kHelpRows)
    {
        if (std::strcmp(row.area, area) != 0 || (row.mission != 0 && !player.HasMission(row.mission)))
            continue;
        for (const HelpRow::Button& button : row.buttons)
            if (button.text)
                GetAreaActionHost().ShowHelpButton(button.id, button.text);
        return;
    }
}
} // namespace

// ---- The record ----

void AreaTriggerRecord::Decode(const RHXu8* bytes)
{
    TextAt(name, bytes, 0);
    TextAt(mapName, bytes, 24);
    position = {F32At(bytes, 44), F32At(bytes, 48), F32At(bytes, 52)};
    actionBits = U32At(bytes, 56);
    TextAt(displayName, bytes, 60);
    TextAt(musicName, bytes, 92);
    TextAt(enterTip, bytes, 109);
    TextAt(leaveTip, bytes, 237);
    TextAt(enterNotice, bytes, 365);
    areaFlags = U32At(bytes, 496);
    TextAt(enterScript, bytes, 722);
    TextAt(leaveScript, bytes, 978);
    chatAreaId = U32At(bytes, 1748);
}

// ---- CTriggerObjectDataForArea ----

CTriggerObjectDataForArea::CTriggerObjectDataForArea()
{
    m_tickPeriodMs = kDefaultTickPeriodMs;
}

CTriggerObjectDataForArea::~CTriggerObjectDataForArea()
{
    // The actions go last first.
    while (!m_actions.empty())
        m_actions.pop_back();
}

void CTriggerObjectDataForArea::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
}

void CTriggerObjectDataForArea::Pack(CPacketStream&) {}

void CTriggerObjectDataForArea::Unpack(CPacketStream&) {}

bool CTriggerObjectDataForArea::ReadRecord(CStream& stream)
{
    RHXu8 bytes[AreaTriggerRecord::kSize];
    if (!stream.ReadExact(sizeof bytes, bytes))
        return false;
    AreaTriggerRecord record;
    record.Decode(bytes);
    SetRecord(record);
    return true;
}

void CTriggerObjectDataForArea::SetRecord(const AreaTriggerRecord& record)
{
    m_record = record;
    AssignName(gStringTable->Intern(m_record.name));
    m_actions.clear();
    for (const AreaActionKind& kind : AreaActionKinds())
        if (m_record.actionBits & kind.bit)
            m_actions.push_back(kind.make(&m_record));
}

void CTriggerObjectDataForArea::RunEnterActions(Player& player)
{
    for (const std::unique_ptr<CTriggerForAreaAction>& action : m_actions)
        action->OnEnterArea(player);
}

void CTriggerObjectDataForArea::RunLeaveActions(Player& player)
{
    for (const std::unique_ptr<CTriggerForAreaAction>& action : m_actions)
        action->OnLeaveArea(player);
}

void CTriggerObjectDataForArea::OnEnterTriggerPhysicalSpace(CRenderableObject* object)
{
    Player* player = dynamic_cast<Player*>(object);
    if (!player)
    {
        Con::error("client:CTriggerObjectDataForArea::OnEnterTriggerPhysicalSpace: player object is invalid.");
        return;
    }
    const char* current = player->GetCurrentArea();
    if (std::strcmp(current, m_record.name) == 0)
        return;
    ShowAreaHelp(m_record.name, *player);
    // No area yet (the server's initial-area event sets the first one and runs its enter
    // actions): nothing switches. An area this client's table lacks is reported, and the switch
    // goes on without its leave actions, so that the player is not held in it for the rest of
    // the visit.
    if (current[0] == '\0')
    {
        Con::error("client:CTriggerObjectDataForArea::OnEnterTriggerPhysicalSpace: CTriggerObjectDataForArea "
                   "object is invalid.");
        return;
    }
    CTriggerObjectDataForArea* old = AreaTriggerTable::Find(current);
    if (!old)
        Con::error("client:CTriggerObjectDataForArea::OnEnterTriggerPhysicalSpace: CTriggerObjectDataForArea "
                   "object is invalid.");
    else
        old->RunLeaveActions(*player);
    player->SetCurrentArea(m_record.name);
    RunEnterActions(*player);
}

// ---- CTriggerObjectForArea ----

void CTriggerObjectForArea::InitPersistFields()
{
    CTriggerObject::InitPersistFields();
}

bool CTriggerObjectForArea::OnNewDataBlock(CTimeCriticalObjectData*)
{
    CTriggerObjectDataForArea* record = AreaTriggerTable::Find(GetDataName());
    if (!record)
        return false;
    return CTriggerObject::OnNewDataBlock(record);
}

// ---- AreaTriggerTable ----

bool AreaTriggerTable::Load(const char* path)
{
    CStream* stream = (gResourceManager && path) ? gResourceManager->OpenStream(path) : nullptr;
    if (!stream)
        return false;
    const bool read = Read(*stream);
    gResourceManager->CloseStream(stream);
    return read;
}

bool AreaTriggerTable::Read(CStream& stream)
{
    char magic[4] = {};
    RHXi32 count = 0;
    if (!stream.ReadExact(sizeof magic, magic) || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return false;
    if (!stream.ReadExact(sizeof count, &count))
    {
        Con::warn("AreaTriggerTable: the file ends before its record count.");
        return true;
    }
    for (RHXi32 i = 0; i < count; ++i)
    {
        auto record = std::make_unique<CTriggerObjectDataForArea>();
        if (!record->ReadRecord(stream))
        {
            Con::warn("AreaTriggerTable: the file ends after %d of %d records.", i, count);
            return true;
        }
        Add(std::move(record));
    }
    for (RHXi32 i = 0; i < count; ++i)
    {
        char name[kNameBytes + 1] = {};
        if (!stream.ReadExact(kNameBytes, name))
        {
            Con::warn("AreaTriggerTable: the file ends after %d of %d names.", i, count);
            return true;
        }
        Table().names.emplace_back(name);
    }
    return true;
}

CTriggerObjectDataForArea* AreaTriggerTable::Find(const char* name)
{
    if (!name)
        return nullptr;
    auto it = Table().byName.find(name);
    return it == Table().byName.end() ? nullptr : it->second.get();
}

bool AreaTriggerTable::Add(std::unique_ptr<CTriggerObjectDataForArea> record)
{
    if (!record)
        return false;
    const std::string name = record->Record().name;
    return Table().byName.emplace(name, std::move(record)).second;
}

RHXu32 AreaTriggerTable::Count()
{
    return static_cast<RHXu32>(Table().byName.size());
}

const std::vector<std::string>& AreaTriggerTable::Names()
{
    return Table().names;
}

void AreaTriggerTable::Clear()
{
    Table().byName.clear();
    Table().names.clear();
}
