// ItemRepository: reads the item templates field by field and finds them by normalised code.
#include "GamePlay/Items/ItemRepository.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/DataTableReader.h"
#include "GamePlay/Items/ItemCode.h"
#include "Platform/ConsoleOutput.h"

ItemRepository g_ItemRepository;

namespace
{
constexpr RHXu32 kCountSize = 4;
constexpr std::size_t kTailSize = 16;

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text, true) : "";
}

// The same field of neighbouring records often holds the same text (model paths, icons, empty
// texts): each field remembers its last text, so that a repeat costs one comparison rather than a
// string-table lookup. The table's serial tells a memo of an earlier table apart.
struct InternMemo
{
    RHXu64 serial = 0;
    std::string text;
    const char* interned = nullptr;
};
enum MemoField
{
    kMemoModel = 0, // four model paths
    kMemoIcon = 4,
    kMemoName,
    kMemoDisplayName,
    kMemoDescription,
    kMemoCountedText, // three counted texts
    kMemoFields = kMemoCountedText + 3,
};
InternMemo sMemos[kMemoFields];

// Texts of the file are at most 255 bytes, so the bounded intern takes them in place.
const char* InternN(const char* text, std::size_t length, int memoField = -1)
{
    if (!gStringTable)
        return "";
    InternMemo* memo = memoField >= 0 ? &sMemos[memoField] : nullptr;
    if (memo && memo->interned && memo->serial == gStringTable->Serial() && memo->text.size() == length &&
        std::memcmp(memo->text.data(), text, length) == 0)
        return memo->interned;
    const char* interned = gStringTable->InternN(text, static_cast<RHXu32>(length), true);
    if (memo)
    {
        memo->serial = gStringTable->Serial();
        memo->text.assign(text, length);
        memo->interned = interned;
    }
    return interned;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Little-endian fields at fixed offsets of one record.
class FixedFields
{
  public:
    explicit FixedFields(const RHXu8* bytes) : m_bytes(bytes) {}
    RHXu8 U8(std::size_t at) const { return m_bytes[at]; }
    template <std::size_t N> void Bytes(std::size_t at, std::array<RHXu8, N>& out) const
    {
        std::memcpy(out.data(), m_bytes + at, N);
    }
    bool Flag(std::size_t at) const { return m_bytes[at] != 0; }
    RHXu16 U16(std::size_t at) const { return static_cast<RHXu16>(m_bytes[at] | (m_bytes[at + 1] << 8)); }
    RHXi16 I16(std::size_t at) const { return static_cast<RHXi16>(U16(at)); }
    RHXu32 U32(std::size_t at) const
    {
        return static_cast<RHXu32>(m_bytes[at]) | (static_cast<RHXu32>(m_bytes[at + 1]) << 8) |
               (static_cast<RHXu32>(m_bytes[at + 2]) << 16) | (static_cast<RHXu32>(m_bytes[at + 3]) << 24);
    }
    RHXi32 I32(std::size_t at) const { return static_cast<RHXi32>(U32(at)); }
    // A zero-terminated text of at most size - 1 characters: a field without a terminator is cut
    // before its last byte.
    std::string_view Text(std::size_t at, std::size_t size) const
    {
        const char* begin = reinterpret_cast<const char*>(m_bytes + at);
        const void* end = std::memchr(begin, 0, size - 1);
        return std::string_view(begin,
                                end ? static_cast<std::size_t>(static_cast<const char*>(end) - begin) : size - 1);
    }
    const char* InternedText(std::size_t at, std::size_t size, int memoField = -1) const
    {
        const std::string_view text = Text(at, size);
        return InternN(text.data(), text.size(), memoField);
    }

  private:
    const RHXu8* m_bytes;
};

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

const char* ModelPath(const FixedFields& f, std::size_t at, int memoField)
{
    static constexpr char kPrefix[] = "Data/Item/Weapon/";
    char path[sizeof kPrefix + 33];
    const std::string_view name = Trimmed(f.Text(at, 33));
    std::memcpy(path, kPrefix, sizeof kPrefix - 1);
    std::memcpy(path + sizeof kPrefix - 1, name.data(), name.size());
    return InternN(path, sizeof kPrefix - 1 + name.size(), memoField);
}

void ReadFixedPart(const FixedFields& f, ItemTemplate& r)
{
    r.ItemId = f.U32(0);
    r.Code = f.InternedText(4, 33);
    r.Kind = f.U32(37);
    r.SubKind = f.U32(41);
    r.Number = f.U32(45);
    for (std::size_t i = 0; i < r.ModelPath.size(); ++i)
        r.ModelPath[i] = ModelPath(f, 49 + 33 * i, kMemoModel + static_cast<int>(i));
    r.IconName = f.InternedText(181, 33, kMemoIcon);
    r.Name = f.InternedText(214, 120, kMemoName);
    r.DisplayName = f.InternedText(334, 120, kMemoDisplayName);
    r.Price = f.U32(454);
    r.StackLimit = f.I32(458);
    r.MaxDurability = std::min(f.U32(462), ItemTemplate::kMaxDurabilityLimit);
    r.Description = f.InternedText(466, 128, kMemoDescription);
    r.LevelValue = f.U32(594);
    r.Value598 = f.U32(598);
    r.Value602 = f.U32(602);
    r.ReputationPrice = f.U32(606);
    r.Byte610 = f.U8(610);
    r.TypeValue = f.U16(611);
    r.BasePrice = f.U32(613);
    r.Value617 = f.U32(617);
    r.ReputationSellValue = f.U32(621);
    r.Word625 = f.U16(625);
    r.UseFlags = f.U32(627);
    r.ItemLevel = f.U32(631);
    r.Value635 = f.U32(635);
    r.CooldownGroup = f.U32(639);
    r.Value643 = f.U32(643);
    r.UseTargetFlags = f.U32(647);
    for (std::size_t b = 0; b < r.Block651.size(); ++b)
        f.Bytes(651 + 50 * b, r.Block651[b]);
    r.Value851 = f.U32(851);
    r.RequiredSpirit = f.U32(855);
    r.RequiredPhysical = f.U32(859);
    r.RequiredOperation = f.U32(863);
    r.DefaultBindState = f.U8(867);
    r.NotInBattle = f.Flag(868);
    r.RequiredPartnerKind = f.U8(869);
    r.RequiredPartnerSubKind = f.U8(870);
    r.RequiredPartnerLevel = f.U32(871);
    r.AllowedWeaponClasses = f.U8(875);
    for (std::size_t i = 0; i <= 20; ++i)
        r.AttributeValue[i] = f.I16(876 + 2 * i);
    for (std::size_t i = 0; i < 6; ++i)
        r.WideAttribute[i] = f.I32(918 + 4 * i);
    r.AttributeValue[21] = f.I16(942);
    r.AttributeValue[22] = f.I16(944);
    for (std::size_t i = 0; i < 5; ++i)
        r.WideAttribute[6 + i] = f.I32(946 + 4 * i);
    r.QuestFlag = f.Flag(966);
    r.AmmoClass = f.U8(967);
    r.ClassGroup = f.U8(968);
    r.WideAttribute[11] = f.I32(969);
    r.Flag973 = f.Flag(973);
    r.WeaponClass = f.U8(974);
    r.ChargeCapacity = f.U32(975);
    for (std::size_t i = 0; i < ItemTemplate::kAttributeFlags; ++i)
        r.AttributeFlag[i] = f.Flag(979 + i);
    for (std::size_t i = 0; i < ItemTemplate::kStrengthenSlots; ++i)
    {
        r.StrengthenFlag[i] = f.Flag(1000 + i);
        r.StrengthenAmount[i] = f.I32(1013 + 4 * i);
    }
    r.HasEffect = f.U8(1065);
    r.EffectGrade = f.U8(1066);
    r.Byte1067 = f.U8(1067);
    // Stored in hundredths: the rule reads whole units.
    r.AttributeValue[14] = static_cast<RHXi16>(r.AttributeValue[14] / 100);
}
} // namespace

bool ReadItemTemplate(const RHXu8* bytes, std::size_t size, ItemTemplate& record, std::size_t& used)
{
    if (size < ItemRepository::kMinRecordSize)
        return false;
    // The counted texts come first: their lengths decide whether the whole record is there.
    std::size_t at = ItemTemplate::kFixedSize;
    std::array<std::size_t, 3> textAt = {};
    for (std::size_t& text : textAt)
    {
        if (at + 1 > size || at + 1 + bytes[at] > size)
            return false;
        text = at;
        at += 1 + bytes[at];
    }
    if (at + kTailSize > size)
        return false;
    ReadFixedPart(FixedFields(bytes), record);
    for (std::size_t i = 0; i < textAt.size(); ++i)
        record.CountedText[i] = InternN(reinterpret_cast<const char*>(bytes + textAt[i] + 1), bytes[textAt[i]],
                                        kMemoCountedText + static_cast<int>(i));
    const FixedFields tail(bytes + at);
    record.TailByte = tail.U8(0);
    record.TailValue1 = tail.U32(1);
    record.MaxLevel = tail.U32(5);
    record.TailValue2 = tail.U32(9);
    record.TailFlag = tail.Flag(13);
    record.TailWord = tail.U16(14);
    used = at + kTailSize;
    return true;
}

bool ItemRepository::Load(const char* path)
{
    return g_ItemRepository.LoadFile(path);
}

bool ItemRepository::LoadFile(const char* path)
{
    std::vector<RHXu8> bytes;
    if (!ReadDataTableFile(path, bytes))
    {
        Con::warn("ItemRepository: cannot open %s.", path ? path : "(none)");
        return false;
    }
    return LoadBytes(bytes.data(), bytes.size(), path);
}

bool ItemRepository::LoadBytes(const RHXu8* data, std::size_t size, const char* source)
{
    source = source ? source : "(memory)";
    if (!data || size < kCountSize)
    {
        Con::warn("ItemRepository: %s: the file is too short for its record count.", source);
        return false;
    }
    const RHXu32 count = FixedFields(data).U32(0);
    ReserveRecords(std::min<std::size_t>(count, (size - kCountSize) / kMinRecordSize) + 3);
    std::size_t at = kCountSize;
    RHXu32 read = 0;
    ItemTemplate record; // every field is read anew for each record
    for (; read < count; ++read)
    {
        std::size_t used = 0;
        if (!ReadItemTemplate(data + at, size - at, record, used))
            break;
        at += used;
        Insert(record);
    }
    if (read < count)
        Con::warn("ItemRepository: %s: the file ends after %u of its %u records; the rest are missing.", source, read,
                  count);
    AddBuiltIns();
    return true;
}

void ItemRepository::ReserveRecords(std::size_t count)
{
    if (!m_blocks.empty() && m_blocks.back().capacity() - m_blocks.back().size() >= count)
        return;
    m_index.reserve(m_index.size() + count);
    m_blocks.emplace_back().reserve(std::max<std::size_t>(count, 16));
}

void ItemRepository::Insert(const ItemTemplate& record)
{
    if (m_index.count(std::string_view(record.Code)))
        return; // an existing code keeps its record
    ReserveRecords(1);
    std::vector<ItemTemplate>& block = m_blocks.back();
    block.push_back(record);
    m_index.emplace(std::string_view(block.back().Code), &block.back());
}

void ItemRepository::AddBuiltIns()
{
    struct BuiltIn
    {
        const char* code;
        RHXu32 id;
        const char* icon;
        const char* name;
    };
    static constexpr BuiltIn kBuiltIns[] = {
        {"ITEM00_0_000", 0, "ITEM0_0_000", "E-currency"},
        {"ITEM00_0_002", 2, "ITEM0_0_002", ""},
        {"ITEM00_0_001", 1, "ITEM0_0_001", ""},
    };
    for (const BuiltIn& b : kBuiltIns)
    {
        ItemTemplate record;
        record.Code = Intern(b.code);
        record.ItemId = b.id;
        record.IconName = Intern(b.icon);
        record.Name = Intern(b.name);
        record.DisplayName = record.Name;
        record.StackLimit = -1;
        record.MaxDurability = 100;
        record.UseFlags = 13;
        record.UseTargetFlags = 255;
        Insert(record);
    }
}

const ItemTemplate* ItemRepository::FindByCode(const char* code) const
{
    if (!code)
        return nullptr;
    while (IsBlank(*code))
        ++code;
    std::size_t length = std::strlen(code);
    while (length > 0 && IsBlank(code[length - 1]))
        --length;
    if (length != kCodeLength)
        return nullptr;
    char key[kCodeLength];
    for (std::size_t i = 0; i < kCodeLength; ++i)
        key[i] = (code[i] >= 'a' && code[i] <= 'z') ? static_cast<char>(code[i] - 'a' + 'A') : code[i];
    const auto found = m_index.find(std::string_view(key, kCodeLength));
    return found == m_index.end() ? nullptr : found->second;
}

const ItemTemplate* ItemRepository::FindById(RHXu32 itemId) const
{
    return FindByCode(ItemIdToCode(itemId));
}

void ItemRepository::Clear()
{
    m_index.clear();
    m_blocks.clear();
}
