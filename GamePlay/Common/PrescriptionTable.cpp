// The recipe table: its records, the load with the kind lists, and the recipe checks.
#include "GamePlay/Common/PrescriptionTable.h"

#include <algorithm>
#include <cstring>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/DataTableReader.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Platform/ConsoleOutput.h"

PrescriptionTable g_PrescriptionTable;

namespace
{
RHXu32 U32At(const RHXu8* data, std::size_t at)
{
    return static_cast<RHXu32>(data[at]) | (static_cast<RHXu32>(data[at + 1]) << 8) |
           (static_cast<RHXu32>(data[at + 2]) << 16) | (static_cast<RHXu32>(data[at + 3]) << 24);
}

const std::vector<RHXi32>& ListAt(const std::vector<RHXi32>* lists, RHXi32 count, RHXi32 index)
{
    static const std::vector<RHXi32> kNone;
    return index >= 0 && index < count ? lists[index] : kNone;
}

// The kind-2 product groups by type code.
RHXi32 Kind2Group(RHXu32 typeCode)
{
    switch (typeCode)
    {
    case 22:
        return 2;
    case 25:
        return 3;
    case 27:
        return 1;
    default:
        return 0;
    }
}

RHXi32 Kind2ClassGroup(RHXu8 classGroup)
{
    return classGroup == 2 ? 1 : (classGroup == 3 ? 2 : 0);
}

// The kind-5 list of a type code, -1 for none.
RHXi32 Kind5List(RHXu32 typeCode)
{
    switch (typeCode)
    {
    case 52:
        return 0;
    case 53:
        return 1;
    case 55:
        return 2;
    case 56:
        return 3;
    default:
        return -1;
    }
}
} // namespace

// ---- PrescriptionData ----

PrescriptionData::PrescriptionData()
{
    Bytes[kInUseAt] = 1;
}

RHXu32 PrescriptionData::MakeValue() const
{
    return U32At(Bytes.data(), kMakeValueAt);
}

const char* PrescriptionData::MaterialCode(RHXi32 i) const
{
    if (i < 0 || i >= kMaxMaterials)
        return "";
    return Text(kMaterialsAt + static_cast<std::size_t>(i) * kMaterialSize);
}

RHXu16 PrescriptionData::MaterialAmount(RHXi32 i) const
{
    if (i < 0 || i >= kMaxMaterials)
        return 0;
    return U16(kMaterialsAt + static_cast<std::size_t>(i) * kMaterialSize + kMaterialCodeSize);
}

RHXi32 PrescriptionData::GetMaterialCount() const
{
    RHXi32 count = 0;
    while (count < kMaxMaterials && *MaterialCode(count))
        ++count;
    return count;
}

bool PrescriptionData::HasMaterials(const Player& player) const
{
    const RHXi32 count = GetMaterialCount();
    if (count == 0)
        return false;
    for (RHXi32 i = 0; i < count; ++i)
        if (!player.HasItemCount(MaterialCode(i), MaterialAmount(i), false))
            return false;
    return true;
}

bool PrescriptionData::CanMake() const
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || !player->GetSplitSlot(0))
        return false;
    if (player->GetMoney() < static_cast<RHXi32>(Cost()) || GetMaterialCount() == 0)
        return false;
    return MakeValue() != 0;
}

void PrescriptionData::TerminateTexts()
{
    Bytes[kNameAt + kNameSize - 1] = 0;
    Bytes[kProductAt + kProductSize - 1] = 0;
    Bytes[kDescriptionAt + kDescriptionSize - 1] = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxMaterials); ++i)
        Bytes[kMaterialsAt + i * kMaterialSize + kMaterialCodeSize - 1] = 0;
}

// ---- PrescriptionTable ----

PrescriptionTable::PrescriptionTable() : m_records(kRecordCount) {}

bool PrescriptionTable::Load(const char* path)
{
    return g_PrescriptionTable.LoadFile(path);
}

void PrescriptionTable::Reset()
{
    std::fill(m_records.begin(), m_records.end(), PrescriptionData());
    for (auto& list : m_weapons)
        list.clear();
    for (auto& list : m_kind2)
        list.clear();
    for (auto& list : m_kind5)
        list.clear();
    m_kind9.clear();
}

bool PrescriptionTable::LoadFile(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Con::warn("PrescriptionTable: cannot open %s.", path ? path : "(none)");
        return false;
    }
    return LoadBytes(bytes.data(), bytes.size(), path);
}

bool PrescriptionTable::LoadBytes(const RHXu8* data, std::size_t size, const char* source)
{
    source = source ? source : "(memory)";
    Reset();
    if (!data || size < kHeaderSize)
    {
        Con::warn("PrescriptionTable: %s is shorter than its header; no recipe is read.", source);
        return false;
    }
    const std::size_t claimed = U32At(data, 12);
    const std::size_t held = size - kHeaderSize;
    const std::size_t read = std::min({claimed, held, kTableBytes});
    if (read < claimed)
        Con::warn("PrescriptionTable: %s names %zu record bytes; %zu are read.", source, claimed, read);
    // The bytes go into the start of the array as one block: a last record the block only partly
    // covers keeps its constructed tail.
    const RHXu8* bytes = data + kHeaderSize;
    for (std::size_t done = 0, index = 0; done < read; done += PrescriptionData::kRecordSize, ++index)
    {
        PrescriptionData& record = m_records[index];
        std::memcpy(record.Bytes.data(), bytes + done, std::min(PrescriptionData::kRecordSize, read - done));
        record.TerminateTexts();
    }
    BuildKindLists();
    return true;
}

void PrescriptionTable::BuildKindLists()
{
    for (const PrescriptionData& record : m_records)
    {
        const ItemTemplate* product = g_ItemRepository.FindByCode(record.Product());
        if (!product)
            continue;
        const RHXu32 typeCode = product->Kind * 10 + product->SubKind;
        const RHXi32 grade = record.Grade();
        const bool graded = grade >= kMinGrade && grade <= kMaxGrade;
        const RHXi32 id = record.Id();
        if (typeCode == 11)
        {
            if (product->WeaponClass < 3 && graded)
                m_weapons[product->WeaponClass * 5 + grade].push_back(id);
        }
        else if (product->Kind == 2)
        {
            if (graded)
                m_kind2[Kind2Group(typeCode) * 15 + Kind2ClassGroup(product->ClassGroup) * 5 + grade].push_back(id);
        }
        else if (Kind5List(typeCode) >= 0)
            m_kind5[Kind5List(typeCode)].push_back(id);
        else if (product->Kind == 9)
            m_kind9.push_back(id);
    }
}

const PrescriptionData* PrescriptionTable::GetRecord(RHXi32 index) const
{
    return index >= 0 && index < kRecordCount ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

const PrescriptionData* PrescriptionTable::FindByProduct(const char* product, RHXi32 grade) const
{
    // An empty code names no product (the unused records have none).
    if (!product || !*product)
        return nullptr;
    for (const PrescriptionData& record : m_records)
        if (record.Grade() == grade && std::strcmp(record.Product(), product) == 0)
            return &record;
    return nullptr;
}

RHXi32 PrescriptionTable::FindIndexByName(const char* name) const
{
    // An empty name names no recipe (the unused records have none).
    if (!name || !*name)
        return -1;
    for (RHXi32 i = 0; i < kRecordCount; ++i)
        if (std::strcmp(m_records[static_cast<std::size_t>(i)].Name(), name) == 0)
            return i;
    return -1;
}

const std::vector<RHXi32>& PrescriptionTable::GetWeaponList(RHXi32 index) const
{
    return ListAt(m_weapons.data(), kWeaponLists, index);
}

const std::vector<RHXi32>& PrescriptionTable::GetKind2List(RHXi32 index) const
{
    return ListAt(m_kind2.data(), kKind2Lists, index);
}

const std::vector<RHXi32>& PrescriptionTable::GetKind5List(RHXi32 index) const
{
    return ListAt(m_kind5.data(), kKind5Lists, index);
}

RHXi32 CountOwnedItems(const ItemTemplate* item)
{
    const Player* player = ClientGameplayState::GetControlPlayer();
    if (!player || !item || !item->Code)
        return 0;
    ItemShortcut probe;
    if (!probe.SetItemByCode(item->Code, 1))
        return 0;
    return player->CountSameItems(&probe);
}
