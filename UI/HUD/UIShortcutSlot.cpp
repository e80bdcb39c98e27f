// The shortcut slot's data model and script interface: fields, class record, script methods,
// watched references, wake-up lookups and the lifecycle.
#include "UI/HUD/UIShortcutSlot.h"

#include <cstddef>
#include <cstring>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SkillShortcut.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<UIShortcutSlot> UIShortcutSlot::sClassRecord("UIShortcutSlot");

const char* const UIShortcutSlot::kTextTargetNames[kTextTargetCount] = {
    "ComboTextlabel",      "NumTextLabel",        "PriceText",          "LevelLimitText",   "MoneyLimitText",
    "ExpLimitText",        "SenderNameText",      "MailTitleText",      "MailMoneyText",    "MailTokenText",
    "MailTitleTextEdit",   "MailContentText",     "MailTimeText",       "SaleRoomItemName", "SaleRoomItemQuality",
    "SaleRoomItemLevel",   "SaleRoomLeftTime",    "SaleRoomSellerName", "SaleRoomPrice1",   "SaleRoomPrice2",
    "YuanBaoObjName",      "YuanBaoObjType",      "YuanBaoObjPrice",    "YuanBaoObjState1", "YuanBaoObjState2",
    "YuanBaoMarketNumber", "YuanBaoObjpurchaser", "PackCopyName",       "PackCopyPrice",    "PackCopyNumber",
    "Description",
};

namespace
{
constexpr const char* kClass = "UIShortcutSlot";

Player* DefaultPlayerSource()
{
    return ClientGameplayState::GetControlPlayer();
}

UIShortcutSlot::PlayerSource gPlayerSource = DefaultPlayerSource;
UIShortcutSlot::Clock gClock = GetRealTimeMs;

UIShortcutSlot* SlotOf(CObjectBase* object)
{
    return dynamic_cast<UIShortcutSlot*>(object);
}

void ScriptSetSlotType(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* slot = SlotOf(object))
        slot->SetSlotType(argv[2]);
}

void ScriptSetSlotState(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* slot = SlotOf(object))
        slot->SetSlotStateValue(argv[2]);
}

void ScriptNothing(CObjectBase*, RHXi32, const char**) {}

void ScriptSetSlotActive(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* slot = SlotOf(object))
        slot->SetSlotActive(argv[2]);
}

void ScriptSetTopShow(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* slot = SlotOf(object))
        slot->SetTopShow(argv[2]);
}

void ScriptSetFlashStatus(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* slot = SlotOf(object))
        slot->m_flashOn = Con::textIsTrue(argv[2]);
}

RHXi32 ScriptGetItemNumber(CObjectBase* object, RHXi32, const char**)
{
    auto* slot = SlotOf(object);
    return slot ? slot->GetItemNumber() : 0;
}

// Whether the skill of the slot is known to the player: the player keeps no skill list the slot
// can ask yet, so no skill counts as learnt.
RHXi32 ScriptIsLearnedSkill(CObjectBase* object, RHXi32, const char**)
{
    auto* slot = SlotOf(object);
    return slot ? slot->IsLearnedSkill() : 0;
}

// GamePlay::LearnAndUpgradeSkill(occupation, skill id): the occupation is not used.
void ScriptLearnAndUpgradeSkill(CObjectBase*, RHXi32, const char** argv)
{
    UIShortcutSlot::LearnAndUpgradeSkill(Con::readInt(argv[2]));
}

void ScriptOnShotcut(CObjectBase* object, RHXi32, const char**)
{
    if (auto* slot = SlotOf(object))
        slot->UseOnTarget();
}

void ScriptOnShotcutToSelf(CObjectBase* object, RHXi32, const char**)
{
    if (auto* slot = SlotOf(object))
        slot->UseOnSelf();
}

void ScriptOnUsingShotcutItem(CObjectBase*, RHXi32, const char**)
{
    UIShortcutSlot::OnUsingShotcutItem();
}

void ScriptUpdateData(CObjectBase* object, RHXi32, const char**)
{
    if (auto* slot = SlotOf(object))
        slot->Refresh();
}
} // namespace

void UIShortcutSlot::SetPlayerSource(PlayerSource source)
{
    gPlayerSource = source ? source : DefaultPlayerSource;
}

void UIShortcutSlot::SetClock(Clock clock)
{
    gClock = clock ? clock : GetRealTimeMs;
}

Player* UIShortcutSlot::CurrentPlayer()
{
    return gPlayerSource();
}

RHXu32 UIShortcutSlot::Now()
{
    return gClock();
}

UIShortcutSlot::UIShortcutSlot()
{
    m_iconBoundary.Set(0, 0, 1, 1);
    m_backgroundFilename = m_topFilename = gStringTable->Intern("");
    m_mouseOverCommand = m_mouseLeaveCommand = m_backgroundFilename;
    m_itemPriceShow = m_itemNameShow = m_backgroundFilename;
}

UIShortcutSlot::~UIShortcutSlot()
{
    ReleaseTextures();
    m_highlightTexture.release();
    for (WatchedRef& ref : m_textTargets)
        Unwatch(ref);
    Unwatch(m_animateFile);
    for (WatchedRef& ref : m_chatEdit)
        Unwatch(ref);
    Unwatch(m_tooltipParent);
    for (WatchedRef& ref : m_tooltipLabels)
        Unwatch(ref);
    if (m_displayItem)
        DestroyItemShortcut(m_displayItem);
}

CClassBase* UIShortcutSlot::GetClassRecord() const
{
    return &sClassRecord;
}

void UIShortcutSlot::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = UIShortcutSlot;
    const RHXi32 refObject = static_cast<RHXi32>(offsetof(WatchedRef, object));
    CClassBase::AddField("SlotType", TypeS32, OBJECT_FIELD_OFFSET(C, m_slotType));
    CClassBase::AddField("SlotRow", TypeS32, OBJECT_FIELD_OFFSET(C, m_slotRow));
    CClassBase::AddField("SlotCol", TypeS32, OBJECT_FIELD_OFFSET(C, m_slotCol));
    CClassBase::AddField("IconBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_iconBoundary));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("UseCustomBackground", TypeBool, OBJECT_FIELD_OFFSET(C, m_useCustomBackground));
    CClassBase::AddField("BackgroundFilename", TypeFilename, OBJECT_FIELD_OFFSET(C, m_backgroundFilename));
    CClassBase::AddField("TopFilename", TypeFilename, OBJECT_FIELD_OFFSET(C, m_topFilename));
    CClassBase::AddField("AnimateFile", TypeObjectBasePtr, OBJECT_FIELD_OFFSET(C, m_animateFile) + refObject);
    CClassBase::AddField("ShowShortcutNum", TypeBool, OBJECT_FIELD_OFFSET(C, m_showShortcutNum));
    CClassBase::AddField("ActiveShortCut", TypeBool, OBJECT_FIELD_OFFSET(C, m_activeShortCut));
    CClassBase::AddField("ShowTop", TypeBool, OBJECT_FIELD_OFFSET(C, m_showTop));
    CClassBase::AddField("MouseOverCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_mouseOverCommand));
    CClassBase::AddField("MouseLeaveCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_mouseLeaveCommand));
    CClassBase::AddField("ItemPriceShow", TypeString, OBJECT_FIELD_OFFSET(C, m_itemPriceShow));
    CClassBase::AddField("ItemNameShow", TypeString, OBJECT_FIELD_OFFSET(C, m_itemNameShow));
    const RHXi32 targets = OBJECT_FIELD_OFFSET(C, m_textTargets);
    const auto addTarget = [&](RHXi32 i)
    {
        CClassBase::AddField(kTextTargetNames[i], TypeObjectBasePtr,
                             targets + i * static_cast<RHXi32>(sizeof(WatchedRef)) + refObject);
    };
    for (RHXi32 i = 0; i < kTextTargetsBeforeShopFlag; ++i)
        addTarget(i);
    CClassBase::AddField("NpcShopEC", TypeBool, OBJECT_FIELD_OFFSET(C, m_npcShopEC));
    addTarget(Description);
}

void UIShortcutSlot::InitScriptMethods()
{
    Con::setParentNamespaceByName("CUIControlBase", kClass);
    Con::addVoidMethod(kClass, "SetSlotType", ScriptSetSlotType, "ctrl.SetSlotType(%value)", 3, 3);
    Con::addVoidMethod(kClass, "SetSlotState", ScriptSetSlotState, "ctrl.SetSlotState(%value)", 3, 3);
    Con::addVoidMethod(kClass, "SetIsMouseOver", ScriptNothing, "ctrl.SetIsMouseOver(%value)", 3, 3);
    Con::addVoidMethod(kClass, "OnShotcut", ScriptOnShotcut, "ctrl.OnShotcut()", 2, 2);
    Con::addVoidMethod(kClass, "OnShotcutToSelf", ScriptOnShotcutToSelf, "ctrl.OnShotcutToSelf()", 2, 2);
    Con::addVoidMethod(kClass, "SetFlashStatus", ScriptSetFlashStatus, "ctrl.SetFlashStatus(value)", 3, 3);
    Con::addVoidMethod(kClass, "SetSlotActive", ScriptSetSlotActive, "ctrl.SetShortcutActive(value)", 3, 3);
    // The top bitmap's switch carries the active switch's usage text.
    Con::addVoidMethod(kClass, "SetTopShow", ScriptSetTopShow, "ctrl.SetShortcutActive(value)", 3, 3);
    Con::addIntMethod(kClass, "IsLearnedSkill", ScriptIsLearnedSkill, "ctrl.IsLearnedSkill()", 2, 2);
    Con::addVoidMethod("GamePlay", "LearnAndUpgradeSkill", ScriptLearnAndUpgradeSkill,
                       "GamePlay::LearnAndUpgradeSkill(%Occpution,%SkillId)", 3, 3);
    Con::addIntMethod(kClass, "GetItemNumber", ScriptGetItemNumber, "ctrl.GetItemNumber()", 2, 2);
    Con::addVoidMethod(kClass, "UpdateData", ScriptUpdateData, "ctrl.UpdateData", 2, 2);
    // The Yes command of the experience-item confirmation.
    Con::addVoidMethod(kClass, "OnUsingShotcutItem", ScriptOnUsingShotcutItem, "UIShortcutSlot::OnUsingShotcutItem()",
                       1, 1);
}

// ---- Script methods ----

void UIShortcutSlot::SetSlotType(const char* value)
{
    // Kept to its low 16 bits, read unsigned: 70000 is 4464 and -1 is 65535.
    m_slotType = static_cast<RHXi32>(static_cast<RHXu16>(static_cast<RHXu32>(Con::readInt(value))));
}

void UIShortcutSlot::SetSlotActive(const char* value)
{
    m_activeShortCut = Con::textIsTrue(value);
}

void UIShortcutSlot::SetTopShow(const char* value)
{
    m_showTop = Con::textIsTrue(value);
}

void UIShortcutSlot::SetSlotStateValue(const char* value)
{
    m_slotState = Con::readInt(value);
}

// ---- Helpers of the class ----

CRectI UIShortcutSlot::GrowRect(const CRectI& rect)
{
    CRectI grown;
    grown.Set(rect.point.x - 2, rect.point.y - 2, rect.extent.x + 4, rect.extent.y + 4);
    return grown;
}

void UIShortcutSlot::CutText(char* out, std::size_t size, const char* text, RHXi32 maxChars)
{
    if (size == 0)
        return;
    out[0] = '\0';
    if (!text)
        return;
    std::size_t at = 0;
    RHXi32 chars = 0;
    while (text[at] && chars < maxChars)
    {
        const std::size_t step = (static_cast<RHXu8>(text[at]) & 0x80) && text[at + 1] ? 2 : 1;
        at += step;
        ++chars;
    }
    const bool cut = text[at] != '\0';
    std::size_t keep = at;
    const std::size_t room = size - 1 - (cut ? 3 : 0);
    if (keep > room)
    {
        // Back to a whole character within the room.
        std::size_t whole = 0;
        while (whole < keep)
        {
            const std::size_t step = (static_cast<RHXu8>(text[whole]) & 0x80) && text[whole + 1] ? 2 : 1;
            if (whole + step > room)
                break;
            whole += step;
        }
        keep = whole;
    }
    std::memcpy(out, text, keep);
    out[keep] = '\0';
    if (cut && size > 3)
        std::strcat(out, "...");
}

const char* UIShortcutSlot::SkillKindName(RHXi32 kind)
{
    switch (kind)
    {
    case 1:
        return "Passive Skill";
    case 2:
        return "Activate Skill";
    default:
        return "No Type";
    }
}

// ---- Watched references ----

void UIShortcutSlot::Unwatch(WatchedRef& ref)
{
    if (ref.watched)
    {
        CObjectBase* was = ref.watched;
        was->RemovePointerWatch(&ref.object);
        was->RemovePointerWatch(&ref.watched);
        ref.watched = nullptr;
    }
}

void UIShortcutSlot::Watch(WatchedRef& ref)
{
    Unwatch(ref);
    ref.watched = ref.object;
    if (!ref.watched)
        return;
    ref.watched->AddPointerWatch(&ref.object);
    ref.watched->AddPointerWatch(&ref.watched);
    if (ref.watched->GetName() && *ref.watched->GetName())
        ref.name = ref.watched->GetName();
}

CObjectBase* UIShortcutSlot::Resolve(WatchedRef& ref)
{
    if (!ref.object && ref.name)
    {
        ref.object = LookupObject(ref.name);
        Watch(ref);
    }
    return ref.object;
}

void UIShortcutSlot::OnFieldModified(const char* fieldName)
{
    CUIControlBase::OnFieldModified(fieldName);
    if (!fieldName)
        return;
    for (RHXi32 i = 0; i < kTextTargetCount; ++i)
        if (fieldName == gStringTable->Intern(kTextTargetNames[i]))
        {
            // A script that clears the field means it: nothing is found again.
            m_textTargets[i].name = nullptr;
            Watch(m_textTargets[i]);
            return;
        }
    if (fieldName == gStringTable->Intern("AnimateFile"))
    {
        m_animateFile.name = nullptr;
        Watch(m_animateFile);
    }
    else if (fieldName == gStringTable->Intern("BackgroundFilename") && m_useCustomBackground)
    {
        m_backgroundTexture.release();
        if (m_backgroundFilename && *m_backgroundFilename)
            m_backgroundTexture.set(m_backgroundFilename, TextureInterface, true);
    }
}

void UIShortcutSlot::SetBackground(const char* path)
{
    m_backgroundFilename = gStringTable->Intern(path ? path : "");
    m_backgroundTexture.release();
    if (m_useCustomBackground && *m_backgroundFilename)
        m_backgroundTexture.set(m_backgroundFilename, TextureInterface, true);
}

CUIControlBase* UIShortcutSlot::TextControl(TextTarget target)
{
    if (target < 0 || target >= kTextTargetCount)
        return nullptr;
    return AsControl(Resolve(m_textTargets[target]));
}

void UIShortcutSlot::SetTargetText(TextTarget target, const char* text)
{
    if (CUIControlBase* control = TextControl(target))
        control->SetScriptValue(text);
}

CObjectBase* UIShortcutSlot::ChatEdit(RHXi32 which)
{
    return which == 0 || which == 1 ? Resolve(m_chatEdit[which]) : nullptr;
}

CObjectBase* UIShortcutSlot::TooltipParent()
{
    return Resolve(m_tooltipParent);
}

CUITextLabel* UIShortcutSlot::TooltipLabel(RHXi32 which)
{
    return which == 0 || which == 1 ? dynamic_cast<CUITextLabel*>(Resolve(m_tooltipLabels[which])) : nullptr;
}

// ---- Lifecycle ----

bool UIShortcutSlot::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    // The background a sleep dropped comes back with the wake-up.
    if (m_useCustomBackground && m_backgroundTexture.isNull() && m_backgroundFilename && *m_backgroundFilename)
        m_backgroundTexture.set(m_backgroundFilename, TextureInterface, true);
    // The controls the slot works with, by the names the windows give them; each is found again
    // by that name whenever it is gone.
    const auto lookUp = [](WatchedRef& ref, const char* name)
    {
        ref.name = gStringTable->Intern(name);
        ref.object = LookupObject(ref.name);
        Watch(ref);
    };
    lookUp(m_tooltipLabels[1], "GUIShortcutDesc");
    lookUp(m_tooltipLabels[0], "GUIShortcutDesc1");
    if (!m_tooltipStyle)
    {
        m_tooltipStyle = dynamic_cast<CUIStyle*>(LookupObject("style_ShortcutTip"));
        if (m_tooltipStyle)
            m_tooltipStyle->AcquireResources();
    }
    lookUp(m_tooltipParent, "GUIWindow01_Top");
    lookUp(m_chatEdit[0], "UichatText");
    lookUp(m_chatEdit[1], "UichatText_First");
    return true;
}

void UIShortcutSlot::ReleaseTextures()
{
    m_iconTexture.release();
    m_backgroundTexture.release();
    m_topTexture.release();
    m_qualityTexture.release();
    m_keyIconTexture.release();
}

void UIShortcutSlot::OnSleep()
{
    m_iconTexture.release();
    m_backgroundTexture.release();
    m_topTexture.release();
    m_qualityTexture.release();
    for (WatchedRef& ref : m_tooltipLabels)
    {
        Unwatch(ref);
        ref.object = nullptr;
    }
    if (m_tooltipStyle)
    {
        m_tooltipStyle->ReleaseResources();
        m_tooltipStyle = nullptr;
    }
    CUIControlBase::OnSleep();
}

void UIShortcutSlot::OnHide()
{
    CUITextLabel* first = TooltipLabel(0);
    CUITextLabel* second = TooltipLabel(1);
    if (first && second)
    {
        first->Hide();
        second->Hide();
    }
    for (const char* name : {"GUIShortcutDesc2", "GUIShortcutDesc3"})
        if (auto* label = dynamic_cast<CUITextLabel*>(LookupObject(name)))
            label->Hide();
    if (CUIControlBase* compare = AsControl(LookupObject("ShoutCut_Compare")))
        compare->Hide();
    CUIControlBase::OnHide();
}
