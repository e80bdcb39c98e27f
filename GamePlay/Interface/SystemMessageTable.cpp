// CSystemMessageTable: the texts of both columns.
#include "GamePlay/Interface/SystemMessageTable.h"

#include <cstring>

#include "Common/StringUtil.h"

namespace
{
// The English column by number; 85 has no text. 129 to 146 are GBK texts in both columns. The
// trailing blanks of 105, 129, 159 and 160 are part of their texts.
const char* const kEnglish[CSystemMessageTable::kCount] = {
    "Your Reputation Point has reached the maximum!",
    "You can promote your Title by finishing quests.",
    "Parameter error",
    "Distance is too far",
    "Player is busy now",
    "Trade completed",
    "Warehouse is full.",
    "Trade Box is full.",
    "It's not tradable.",
    "Trade has been cancelled.",
    "Fixed totally.",
    "Unmatched position.",
    "Can not drop this item!",
    "Your Item Bin is full!",
    "Your Ammo Bin is full!",
    "You have new mail.",
    "Quest log is full.",
    "Sorry, you can not use that.",
    "Sorry, you have unsuitable player level.",
    "Sorry, you can not equip this item.",
    "The item doesn't exist or it is an illegal.",
    "It can not be equipped to this weapon.",
    "This type of item can not be auctioned.",
    "This skill is a passive one, so its icon can not be dragged.",
    "The appointed player is busy now.",
    "You can not equip other items without a Mechbody.",
    "Item's data is wrong.",
    "Your PK value is 0.",
    "You can not use this skill yet.",
    "Invalid target.",
    "You have outreached the function of this skill.",
    "Failed in casting the skill.",
    "Target missing.",
    "Compose succeeded.",
    "Decompose succeeded.",
    "This item has already synchronized.",
    "Purification succeeded.",
    "Purification failed.",
    "Enhance failed.",
    "Enhance succeeded.",
    "Highest-level item can not be upgraded.",
    "Not enough item to split.",
    "There is not enough space to put split items in appointed party.",
    "Can not drag.",
    "There are not enough items in the item bin.",
    "Not enough E-Currency.",
    "Not enough V-Point.",
    "You can not attack.",
    "You are dead.",
    "You are too far from the target.",
    "This item can not be used in battle state!",
    "Unsuitable player level.",
    "Not enough reputation points.",
    "This item can not be sold.",
    "You are in high-speed state.",
    "You can not use this item yet.",
    "Your Space Bin is full.",
    "The legion needs to reach higher level.",
    "Your level is too low to use this item.",
    "You have joined a legion already.",
    "Purchase list is full, please pay first!",
    "The item is cooling down now, so it can not be used.",
    "Action interpreted.",
    "Unmatched type of ammo or ammo is used up.",
    "Unmatched type of ammo or ammo is used up.",
    "Weapon is cooling down.",
    "Enable the expansion slot?",
    "Plug in the component to expansion slot?",
    "To dismantle the plugin?  It will be damaged after being disassembled.",
    "Main-hand Weapon is not available.  Can not attack.",
    "This skill is cooling down now.",
    "This equipment can not be unequipped.",
    "You can not have more space bin.",
    "You can not have more warehouse.",
    "This equipment has been bounded.",
    "This item can not be used to plug in.",
    "This item has no extra attribute",
    "This item does not match.",
    "Bid failed!",
    "Bid succeeded!",
    "Buy-now price failed.",
    "Buy-now price succeeded.",
    "Cancel sale failed.",
    "Cancel sale succeeded.",
    "Invalid trade currency.",
    nullptr, // 85: nothing to report
    "No valid target map in transport.",
    "Can not transport without enough qualification.",
    "Transportation overtime, please have another try.",
    "The skill of anti-lock can only be used once in half an hour.",
    "The skill of anti-lock can only be used in non-battle state.",
    "Error, action terminated.",
    "Operation failed.",
    "Trade Failed.",
    "Trade succeeded.",
    "Invitation of trade failed.",
    "Invitation of trade cancelled.",
    "The player rejected the trade.",
    "The player cancelled the trade.",
    "No item in the shop for trade.",
    "You can not do others in current state.",
    "System is busy, please try later!",
    "Please input correct numbers.",
    "You must be in standing status to use the skill.",
    "Your team has been dismissed!",
    "You're now setting to refuse any team invite. ",
    "Target has set to refuse any team invite",
    "You have learned one living skill.",
    "This item can not be dragged.",
    "It is not item, invalid operation.",
    "This item can not be equipped.",
    "Invalid operation!",
    "This item can not be put into the target position.",
    "You have no authority to drag this item.",
    "No target.",
    "Error, maybe there is error in target.",
    "Fail to find this item.",
    "Wrong script of item.",
    "Operation is banned.",
    "Change your mechbody at Mech Replacement.",
    "This equipment can not be repaired.",
    "This item needs no repair.",
    "Use of item cancelled.",
    "You are not allowed to pick up item.",
    "Card ID cannot be null.",
    "Invaid Card ID.",
    "Card ID is used by someone.",
    "Card ID is locked.",
    "Gift has been send to mail.",
    "你还没有军团！ ",
    "你不是军团长！",
    "不能攻击或协防自己军团的基地",
    "攻占军团不能参与协防",
    "不能重复申请",
    "申请名单已满",
    "军团声望不够",
    "指定名称的军团不存在",
    "当前不是军团战宣战时间",
    "当前不是军团战申请协防时间",
    "没有军团对该基地宣战, 不能修改协防名单",
    "军团战期间不能领取城防资金",
    "炮台数量已满",
    "城建材料或资金不够",
    "该基地不属于你",
    "炮台数量已达上限",
    "城防资金不足",
    "未知错误",
    "You have not enough EC.",
    "Faction have not enough EC.",
    "No space bin is available.",
    "The second space bin has not been activated.",
    "The third space bin has not been activated.",
    "Can not invite your own faction.",
    "This legion does not exist.",
    "The battleground will be shutdown in 5 min.",
    "The battleground will be shutdown in 1 min.",
    "The battleground will be shutdown in 30 s.",
    "The battleground will be shutdown in 10 s.",
    "GM Command: Success kick your goal",
    "GM Command:Success show yourself ",
    "GM Command:Success hide yourself ",
    "GM Command:Success move yourself to other",
    "GM Command:Success move yourself to location",
    "GM Command:Success move your goal",
    "GM Command:Success mute your goal",
    "GM Command:Success ban your goal",
    "GM Command:Success ban your goal",
    "GM Command:Success set your level",
    "GM Command:Success recover yourself",
    "GM Command:Success bulletin",
    "GM Command:Success set tip",
    "Unknown error.",
};

constexpr RHXi32 kFirstChinese = 129;
constexpr RHXi32 kLastChinese = 146;

// Every text fits its slot with its terminator; a longer one would be cut on a whole character.
void CopyInto(char* slot, std::size_t size, const char* text)
{
    if (text)
        GbkCopy(slot, size, text);
}
} // namespace

const CSystemMessageTable gSystemMessages;

CSystemMessageTable::CSystemMessageTable()
{
    std::memset(m_chinese, 0, sizeof(m_chinese));
    std::memset(m_english, 0, sizeof(m_english));
    for (RHXi32 n = 0; n < kCount; ++n)
    {
        CopyInto(m_english[n], kEnglishSlot, kEnglish[n]);
        if (n >= kFirstChinese && n <= kLastChinese)
            CopyInto(m_chinese[n], kChineseSlot, kEnglish[n]);
    }
}

const char* CSystemMessageTable::GetText(RHXi32 n) const
{
    return n >= 0 && n < kCount ? m_english[n] : nullptr;
}

const char* CSystemMessageTable::GetChineseSlot(RHXi32 n) const
{
    return n >= 0 && n < kCount ? m_chinese[n] : nullptr;
}
