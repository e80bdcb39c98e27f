// ItemRepository: reads the item templates field by field and finds them by normalised code.
#include "GamePlay/Items/ItemRepository.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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
    std::string Text(std::size_t at, std::size_t size) const
    {
        const char* begin = reinterpret_cast<const char*>(m_bytes + at);
        std::size_t length = 0;
        while (length + 1 < size && begin[length] != 0)
            ++length;
        return std::string(begin, length);
    }
    const char* InternedText(std::size_t at, std::size_t size) const { return Intern(Text(at, size).c_str()); }

  private:
    const RHXu8* m_bytes;
};

std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

const char* ModelPath(const FixedFields& f, std::size_t at)
{
    const std::string path = "Data/Item/Weapon/" + Trimmed(f.Text(at, 33));
    return Intern(path.c_str());
}

void ReadFixedPart(const FixedFields& f, ItemTemplate& r)
{
    r.ItemId = f.U32(0);
    r.Code = f.InternedText(4, 33);
    r.Kind = f.U32(37);
    r.SubKind = f.U32(41);
    r.Number = f.U32(45);
    for (std::size_t i = 0; i < r.ModelPath.size(); ++i)
        r.ModelPath[i] = ModelPath(f, 49 + 33 * i);
    r.IconName = f.InternedText(181, 33);
    r.Name = f.InternedText(214, 120);
    r.DisplayName = f.InternedText(334, 120);
    r.Price = f.U32(454);
    r.StackLimit = f.I32(458);
    r.MaxDurability = std::min(f.U32(462), ItemTemplate::kMaxDurabilityLimit);
    r.Description = f.InternedText(466, 128);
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
        for (std::size_t i = 0; i < r.Block651[b].size(); ++i)
            r.Block651[b][i] = f.U8(651 + 50 * b + i);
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
    std::array<std::string, 3> texts;
    for (std::string& text : texts)
    {
        if (at + 1 > size)
            return false;
        const std::size_t length = bytes[at];
        if (at + 1 + length > size)
            return false;
        text.assign(reinterpret_cast<const char*>(bytes + at + 1), length);
        at += 1 + length;
    }
    if (at + kTailSize > size)
        return false;
    ItemTemplate r;
    ReadFixedPart(FixedFields(bytes), r);
    for (std::size_t i = 0; i < texts.size(); ++i)
        r.CountedText[i] = Intern(texts[i].c_str());
    const FixedFields tail(bytes + at);
    r.TailByte = tail.U8(0);
    r.TailValue1 = tail.U32(1);
    r.MaxLevel = tail.U32(5);
    r.TailValue2 = tail.U32(9);
    r.TailFlag = tail.Flag(13);
    r.TailWord = tail.U16(14);
    record = r;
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
    std::size_t at = kCountSize;
    RHXu32 read = 0;
    for (; read < count; ++read)
    {
        auto record = std::make_unique<ItemTemplate>();
        std::size_t used = 0;
        if (!ReadItemTemplate(data + at, size - at, *record, used))
            break;
        at += used;
        Insert(std::move(record));
    }
    if (read < count)
        Con::warn("ItemRepository: %s: the file ends after %u of its %u records; the rest are missing.", source, read,
                  count);
    AddBuiltIns();
    return true;
}

void ItemRepository::Insert(std::unique_ptr<ItemTemplate> record)
{
    std::string key = record->Code;
    m_records.emplace(std::move(key), std::move(record)); // an existing code keeps its record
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
        auto record = std::make_unique<ItemTemplate>();
        record->Code = Intern(b.code);
        record->ItemId = b.id;
        record->IconName = Intern(b.icon);
        record->Name = Intern(b.name);
        record->DisplayName = record->Name;
        record->StackLimit = -1;
        record->MaxDurability = 100;
        record->UseFlags = 13;
        record->UseTargetFlags = 255;
        Insert(std::move(record));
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
    const auto found = m_records.find(std::string_view(key, kCodeLength));
    return found == m_records.end() ? nullptr : found->second.get();
}

const ItemTemplate* ItemRepository::FindById(RHXu32 itemId) const
{
    return FindByCode(ItemIdToCode(itemId));
}

void ItemRepository::Clear()
{
    m_records.clear();
}
