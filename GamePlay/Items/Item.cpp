// CItem: initial values, attribute entries, the attribute query and the trade value.
#include "GamePlay/Items/Item.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>

#include "GamePlay/Items/ItemPropertyTables.h"

namespace
{
constexpr float kRaiseFactor = 1.1f;
constexpr float kStrengthenStep = 0.08f;

// The query type that each strengthening slot feeds, in slot order.
constexpr RHXi32 kSlotTypes[ItemTemplate::kStrengthenSlots] = {0, 1, 6, 18, 23, 26, 29, 31, 40, 41, 16, 14, 15};

// The strengthening slot of a query type, -1 for none.
RHXi32 SlotOf(RHXi32 type)
{
    for (RHXi32 slot = 0; slot < static_cast<RHXi32>(ItemTemplate::kStrengthenSlots); ++slot)
        if (kSlotTypes[slot] == type)
            return slot;
    return -1;
}

// The base template value of the query types that read one directly.
RHXi32 BaseOf(const ItemTemplate& t, RHXi32 type)
{
    switch (type)
    {
    case 0:
        return t.AttributeValue[0];
    case 1:
        return t.AttributeValue[1];
    case 14:
        return t.AttributeValue[6];
    case 15:
        return t.AttributeValue[7];
    case 16:
        return t.AttributeValue[8];
    case 20:
        return t.AttributeValue[10];
    case 21:
        return t.AttributeValue[11];
    case 25:
        return t.AttributeValue[14];
    case 26:
        return t.AttributeValue[15];
    case 27:
        return t.AttributeValue[16];
    case 31:
    case 48:
        return t.AttributeValue[18];
    case 32:
        return t.AttributeValue[19];
    case 33:
        return t.AttributeValue[20];
    case 40:
        return t.AttributeValue[21];
    case 41:
        return t.AttributeValue[22];
    default:
        if (type >= 34 && type <= 39)
            return t.WideAttribute[type - 34];
        if (type >= 42 && type <= 47)
            return t.WideAttribute[type - 42 + 6];
        return 0;
    }
}

// The flag-and-value pair of the paired query types (-1: none).
constexpr RHXi32 PairOf(RHXi32 type)
{
    switch (type)
    {
    case 2:
    case 3:
    case 4:
        return 2;
    case 6:
    case 7:
        return 3;
    case 9:
    case 10:
        return 4;
    case 12:
    case 13:
        return 5;
    case 17:
    case 18:
    case 19:
        return 9;
    case 22:
    case 23:
    case 24:
        return 12;
    case 28:
    case 29:
    case 30:
        return 17;
    default:
        return -1;
    }
}

// The named quantities: the query types that are base attribute codes.
bool IsNamedType(RHXi32 type)
{
    return type >= 0 && type <= 255 && ItemPropertyTables::IsAttributeCode(static_cast<RHXu8>(type)) &&
           ItemPropertyTables::GetBaseCode(static_cast<RHXu8>(type)) == type;
}

// Toward zero, held inside 32 bits (file values can make sums that do not fit).
RHXi64 Truncate(float value)
{
    if (!(value > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (!(value < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<RHXi64>(value); // the conversion truncates toward zero
}

RHXi32 Clamp(RHXi64 value)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(value, INT_MIN, INT_MAX));
}
} // namespace

CItem::CItem() : TimeStamp(static_cast<RHXi32>(std::time(nullptr)))
{
    for (RHXi32 i = kFirstGemEntry; i < kFirstBonusEntry; ++i)
        Attributes[i].Code = kNoPlace;
    for (RHXi32 i = kFirstBonusEntry; i <= kLastBonusEntry; ++i)
        Attributes[i].Code = kNone;
}

bool CItem::SetTemplateByCode(const char* code)
{
    const ItemTemplate* record = g_ItemRepository.FindByCode(code);
    if (!record)
        return false;
    SetTemplate(record);
    return true;
}

void CItem::SetTemplate(const ItemTemplate* record)
{
    Template = record;
    StackLimit = record ? record->StackLimit : 0;
}

bool CItem::IsEquipment() const
{
    switch (GetKind())
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        return true;
    default:
        return false;
    }
}

bool CItem::IsAmmo() const
{
    return GetKind() == 8;
}

bool CItem::SetAttribute(RHXi32 index, RHXu8 code)
{
    if (index < 0 || index >= kAttributeCount)
        return false;
    const RHXi32 row = GetTableRow();
    Attribute& entry = Attributes[index];
    entry.Code = code;
    if (index < kExtensionEntries)
    {
        entry.Param = static_cast<RHXu8>(g_ItemPropertyTables ? g_ItemPropertyTables->GetExtValue(row, code) : 0);
        return true;
    }
    const RHXi32 value = g_ItemPropertyTables ? g_ItemPropertyTables->GetInlayValue(row, code) : 0;
    entry.Param = value == 0 ? kNone : static_cast<RHXu8>(value);
    return true;
}

bool CItem::HasExtras() const
{
    for (RHXi32 i = 0; i < kExtensionEntries; ++i)
        if (Attributes[i].Param != 0)
            return true;
    for (RHXi32 i = kFirstGemEntry; i <= kLastBonusEntry; ++i)
        if (Attributes[i].Code != kNoPlace && Attributes[i].Code != kNone)
            return true;
    return false;
}

RHXi32 CItem::CountFilledEntries() const
{
    RHXi32 n = 0;
    for (RHXi32 i = kFirstGemEntry; i < kFirstBonusEntry; ++i)
        n += (Attributes[i].Code != kNoPlace && Attributes[i].Code != kNone) ? 1 : 0;
    for (RHXi32 i = kFirstBonusEntry; i <= kLastBonusEntry; ++i)
        n += Attributes[i].Code != kNone ? 1 : 0;
    return n;
}

RHXi32 CItem::QueryAttribute(RHXi32 type, RHXi32 a, RHXi32 b) const
{
    return Clamp(Query(type, a, b));
}

bool CItem::GrantsSkill(RHXi32 skillId) const
{
    constexpr RHXi32 kGrantedSkillTypes[] = {44, 45};
    if (skillId == 0)
        return false;
    for (const RHXi32 type : kGrantedSkillTypes)
        if (QueryAttribute(type) == skillId)
            return true;
    return false;
}

RHXi64 CItem::Query(RHXi32 type, RHXi64 a, RHXi64 b) const
{
    if (!Template || type < 0 || type > 48)
        return 0;
    const ItemTemplate& t = *Template;
    const ItemPropertyTables* tables = g_ItemPropertyTables;
    const float m = Attributes[kRaiseEntry].Code == kNone ? kRaiseFactor : 1.0f;
    const bool extras = HasExtras();
    const RHXi32 row = GetTableRow();

    // A slot's value is its amount while its flag is set; the strengthening sum takes the place of
    // the first slot that is set and has an amount.
    const auto slotValue = [&](RHXi32 index) -> RHXi64
    {
        if (index < 0 || !t.StrengthenFlag[index])
            return 0;
        for (RHXi32 i = 0; i < index; ++i)
            if (t.StrengthenFlag[i] && t.StrengthenAmount[i] != 0)
                return t.StrengthenAmount[index];
        if (t.StrengthenAmount[index] == 0)
            return 0;
        return tables ? tables->GetStrengthenSum(t.Code, StrengthenLevel) : 0;
    };

    RHXi64 r = 0;
    if (extras && tables)
    {
        const float strengthen = 1.0f + kStrengthenStep * static_cast<float>(StrengthenLevel);
        for (RHXi32 i = 0; i < kExtensionEntries; ++i)
        {
            const Attribute& e = Attributes[i];
            if (e.Param != 0 && ItemPropertyTables::IsAttributeCode(e.Code) &&
                ItemPropertyTables::GetBaseCode(e.Code) == type)
                r += Truncate(static_cast<float>(tables->GetExtValue(row, e.Code)) * strengthen);
        }
        if (IsNamedType(type))
            for (RHXi32 i = kFirstGemEntry; i <= kLastBonusEntry; ++i)
            {
                const RHXu8 code = Attributes[i].Code;
                if (ItemPropertyTables::IsAttributeCode(code) && ItemPropertyTables::GetBaseCode(code) == type)
                    r += tables->GetInlayValue(row, code);
            }
    }

    const auto combine = [m](RHXi64 v, RHXi64 add) -> RHXi64
    { return v != 0 ? Truncate(static_cast<float>(v + add) * m) : add; };
    const RHXi64 slot = slotValue(SlotOf(type));
    const RHXi32 pairIndex = PairOf(type);
    const bool flag = pairIndex >= 0 && t.AttributeFlag[pairIndex];
    const RHXi64 pair = pairIndex >= 0 ? t.AttributeValue[pairIndex] : 0;
    const RHXi64 base = BaseOf(t, type);

    switch (type)
    {
    case 0:
    case 1:
    case 14:
    case 15:
    case 16:
    case 31:
    case 40:
    case 41:
        return combine(base, r + slot);
    case 2:
        return combine(flag ? pair * (13 * a + 9 * b + 51) / 100 : pair, r);
    case 17:
        return combine(flag ? pair * (6 * a + 100) / 100 : pair, r);
    case 22:
        return combine(flag ? pair * (4 * a + 15) / 100 : pair, r);
    case 28:
        return combine(flag ? pair * (2 * a + 5) / 100 : pair, r);
    case 3:
    case 9:
    case 12:
        return !flag ? combine(pair, r) : r;
    case 4:
    case 10:
    case 13:
        return flag ? combine(pair, r) : r;
    case 6:
    case 18:
    case 23:
    case 29:
        return !flag ? combine(pair, r + slot) : r + slot;
    case 7:
    case 19:
    case 24:
    case 30:
        if (!extras)
        {
            // Without extras these read the slot of the type before them (6, 18, 23, 29).
            const RHXi64 previousSlot = slotValue(SlotOf(type - 1));
            return flag ? combine(pair, previousSlot) : previousSlot;
        }
        return flag ? combine(pair, r) : r;
    case 20:
    case 21:
    case 25:
    case 32:
    case 33:
    case 34:
    case 35:
    case 44:
    case 45:
    case 46:
    case 47:
        return base + r;
    case 26:
        return (extras ? Truncate(static_cast<float>(base) * m) : base) + r + slot;
    case 27:
        return (extras ? Truncate(static_cast<float>(base) * m) : base) + r;
    case 36:
    case 37:
    case 38:
    case 39:
    case 42:
    case 43:
        return combine(base, r);
    case 48:
        if (extras)
            return IsAmmo() ? 0 : r / 10;
        return IsAmmo() ? base / 10 : 0;
    default:
        return 0;
    }
}

RHXi32 CItem::GetGradeValue() const
{
    if (IsEquipment())
    {
        RHXi32 n = 0;
        for (RHXi32 i = 0; i < kExtensionEntries; ++i)
            n += Attributes[i].Param != 0 ? 1 : 0;
        return n;
    }
    const RHXi64 level = Template ? static_cast<RHXi64>(Template->LevelValue) : 0;
    return level > 1 ? static_cast<RHXi32>(level - 1) : 0;
}

bool CItem::IsMidRangeEquipment() const
{
    return IsEquipment() && Template->Number > 300 && Template->Number < 700;
}

bool CItem::IsOtherEquipment() const
{
    return IsEquipment() && !(Template->Number > 300 && Template->Number < 700);
}

RHXi32 CItem::GetBaseValue() const
{
    if (!Template)
        return 0;
    const float base = static_cast<float>(Template->BasePrice);
    if (!IsEquipment())
        return Clamp(Template->BasePrice);
    const float value = base * std::pow(1.1f, static_cast<float>(CountFilledEntries())) *
                        std::pow(1.11f, static_cast<float>(StrengthenLevel)) *
                        std::pow(1.17f, static_cast<float>(GetGradeValue()));
    return Clamp(Truncate(value));
}

RHXi32 CItem::GetSellValue() const
{
    if (!Template)
        return 0;
    if (IsEquipment())
    {
        // A zero maximum (of the item or its template) counts as a whole ratio rather than a
        // division by zero.
        const float durability = MaxDurability != 0 ? static_cast<float>(CurrentDurability) / MaxDurability : 1.0f;
        const float capacity =
            Template->MaxDurability != 0 ? static_cast<float>(MaxDurability) / Template->MaxDurability : 1.0f;
        const float value = static_cast<float>(GetBaseValue()) * std::max(durability, 0.15f) * std::max(capacity, 0.2f);
        return Clamp(Truncate(value));
    }
    if (IsAmmo())
    {
        if (MaxAmount == 0)
            return 0;
        return Clamp(Truncate(static_cast<float>(CurrentAmount) / static_cast<float>(MaxAmount) *
                              static_cast<float>(Template->BasePrice)));
    }
    return Clamp(Template->BasePrice);
}

// ---- Sameness and enhancement effects ----

namespace
{
// Entries 23 and 24 never decide sameness.
constexpr RHXi32 kComparedEntries = 23;
constexpr RHXi32 kItemEffectBase = 160000;
constexpr RHXi32 kWeaponEffectBase = 100000;
} // namespace

bool CItem::HasSameAttributes(const CItem& other) const
{
    RHXi32 mine = 0;
    RHXi32 theirs = 0;
    for (RHXi32 i = 0; i < kComparedEntries; ++i)
    {
        if (other.Attributes[i].Param != 0)
            ++theirs;
        if (Attributes[i].Param == 0)
            continue;
        ++mine;
        if (!(Attributes[i] == other.Attributes[i]))
            return false;
    }
    return mine == theirs;
}

bool CItem::IsSameItem(const CItem& other, bool ignoreBind) const
{
    if (!Template || Template != other.Template)
        return false;
    if (!ignoreBind && BindState != other.BindState)
        return false;
    return HasSameAttributes(other);
}

bool CItem::CanStackWith(const CItem& other, RHXi32 combinedCount, bool ignoreBind) const
{
    if (!IsSameItem(other, ignoreBind))
        return false;
    return StackLimit == -1 || (combinedCount >= 0 && combinedCount <= StackLimit);
}

RHXi32 CItem::GetEnhanceTier() const
{
    const RHXi32 level = StrengthenLevel;
    if (level < 1 || level > 12)
        return -1;
    if (level == 12)
        return 4;
    if (level >= 10)
        return 3;
    return (level - 1) / 3;
}

RHXi32 CItem::GetEnhanceEffectId() const
{
    const RHXi32 tier = GetEnhanceTier();
    return tier < 0 ? 0 : kItemEffectBase + tier;
}

RHXi32 CItem::GetWeaponEnhanceEffectId() const
{
    const RHXi32 tier = GetEnhanceTier();
    if (tier < 0 || !Template)
        return 0;
    RHXi32 e = -1;
    RHXi32 d = -1;
    switch (GetTypeCode())
    {
    case 23:
    case 24:
        e = 2;
        d = 3;
        break;
    case 21: e = 0; break;
    case 22: e = 1; break;
    case 27: e = 2; break;
    case 25: e = 3; break;
    case 26: e = 4; break;
    default: return 0;
    }
    if (d < 0)
    {
        switch (Template->ClassGroup)
        {
        case 0: d = 0; break;
        case 2: d = 1; break;
        case 3: d = 2; break;
        default: return 0;
        }
    }
    return kWeaponEffectBase + 1000 * e + 100 * d + tier;
}

RHXi32 CItem::EffectSlotOfType(RHXu32 typeCode)
{
    switch (typeCode)
    {
    case 23:
    case 27: return 1;
    case 21:
    case 22:
    case 24: return 2;
    case 25: return 3;
    case 26: return 4;
    default: return 0;
    }
}

namespace
{
// A byte group: the mask of the real bytes, then each byte, 255 in place of a 0.
void AppendGroup(std::string& out, RHXu32 value, RHXi32 bytes)
{
    char mask = 0;
    std::string body;
    for (RHXi32 i = bytes - 1; i >= 0; --i)
    {
        const RHXu8 b = static_cast<RHXu8>((value >> (8 * i)) & 0xFF);
        if (b != 0)
            mask = static_cast<char>(mask | (1 << i));
        body += static_cast<char>(b != 0 ? b : 255);
    }
    out += mask;
    out += body;
}
} // namespace

void CItem::BuildLinkText(std::string& output) const
{
    const RHXu32 id = GetItemId() & 0xFFFFFF;
    RHXu32 first = 1;
    RHXu32 second = 1;
    if (IsEquipment())
    {
        first = static_cast<RHXu32>(MaxDurability) + 1;
        second = static_cast<RHXu32>(CurrentDurability) + 1;
    }
    else if (IsAmmo())
    {
        first = static_cast<RHXu32>(MaxAmount) + 1;
        second = static_cast<RHXu32>(CurrentAmount) + 1;
    }
    const RHXu32 values[4] = {first, second, static_cast<RHXu32>(StrengthenLevel) + 1,
                              static_cast<RHXu32>(TimeStamp) + 1};
    bool writable = id != 0;
    for (RHXu32 v : values)
        writable = writable && v != 0;
    if (!writable)
    {
        output += '[';
        output.append(GetName(), std::min<std::size_t>(std::strlen(GetName()), 63));
        output += ']';
        return;
    }
    output += "{i^";
    AppendGroup(output, id, 3);
    for (RHXu32 v : values)
        AppendGroup(output, v, 4);
    output += '*';

    RHXu64 mask = 0;
    std::string carried;
    for (RHXi32 i = 0; i < kAttributeCount; ++i)
    {
        const Attribute& a = Attributes[static_cast<std::size_t>(i)];
        if (a.Param == 0 || a.Code == 255)
            continue;
        mask |= RHXu64{1} << i;
        carried += static_cast<char>(a.Code + 1);
    }
    if (mask == 0)
    {
        output += '\x01';
        output += '}';
        return;
    }
    char flags = 0;
    std::string maskBytes;
    for (RHXi32 i = 4; i >= 0; --i)
    {
        const RHXu8 b = static_cast<RHXu8>((mask >> (8 * i)) & 0xFF);
        if (b == 0)
            continue;
        flags = static_cast<char>(flags | (1 << i));
        maskBytes += static_cast<char>(b);
    }
    output += static_cast<char>(2 + maskBytes.size() + carried.size());
    output += flags;
    output += maskBytes;
    output += carried;
    output += '}';
}
