// The hot-key edit: key names, capturing and freeing bindings, the table's texts and the drawing.
#include "UI/Text/UIShortCutTextEdit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Input/ImeManager.h"
#include "Input/InputState.h"
#include "Input/KeyCodes.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlHooks.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIShortCutTextEdit> CUIShortCutTextEdit::sClassRecord("CUIShortCutTextEdit");

namespace
{
constexpr const char* kClass = "CUIShortCutTextEdit";
// The white and the red mark-up of the button and message texts.
constexpr const char* kWhiteFormat = "<lmargin:8><spush><font:宋体:12><just:center><color:FFFFFF>%s<spop>";
constexpr const char* kRedFormat = "<lmargin:8><spush><font:宋体:12><just:center><color:FF0000>%s<spop>";
constexpr const char* kSetFormat = "<lmargin:8><spush><font:宋体:12><just:center><color:FFFFFF>Set %s<spop>";
constexpr const char* kFreedFormat = "<lmargin:8><spush><font:宋体:12><just:center><color:FFFFFF>The hotkey has "
                                     "setted to %s. System will save the new settings.<spop>";
constexpr const char* kRefused = "Can not set this key as hotkey.";
constexpr const char* kMouseButtonText = "<lmargin:8><spush><font:宋体:12><just:center><color:FFFFFF>M-Btn<spop>";
constexpr const char* kNoSettingText = "<lmargin:8><spush><font:宋体:12><just:center><color:FFFFFF>No Setting<spop>";
constexpr RHXu32 kShiftBits = 0x03;
constexpr RHXu32 kCtrlBits = 0x0C;
constexpr RHXu32 kAltBits = 0x30;
// Images in the order of the texture slots.
enum Image
{
    ImageDisable = 0,
    ImageOver = 1,
    ImageNormal = 2,
    ImagePress = 3,
};

CUIShortCutTextEdit::HotKeyTableReader gTableReader = nullptr;

void SetText(char (&out)[HotKeyBinding::kTextSize], const char* text)
{
    std::snprintf(out, sizeof out, "%s", text);
}

bool IsSet(const char* name)
{
    return name && *name;
}

std::string NumberText(RHXi32 n)
{
    return std::to_string(n);
}

// The action's display name from the window scripts.
std::string ActionName(RHXi32 slot)
{
    const std::string action = NumberText(CUIShortCutTextEdit::ActionOfSlot(slot));
    const char* name = Con::callFunction(2, "GetGUIWindow101_Text", action.c_str());
    return name ? name : "";
}

void SaveInScript(const char* descriptor, RHXi32 slot)
{
    const std::string number = NumberText(slot);
    Con::callFunction(3, "HotKeySaveInScript", descriptor, number.c_str());
}

void SwitchImeOff()
{
    if (CImeManager* ime = CImeManager::Get())
        ime->SwitchOff();
}

void ScriptInitFileTextEdit(CObjectBase*, RHXi32, const char**) {}
} // namespace

void CUIShortCutTextEdit::SetHotKeyTableReader(HotKeyTableReader reader)
{
    gTableReader = reader;
}

HotKeyBinding CUIShortCutTextEdit::ReadTable(RHXi32 slot)
{
    HotKeyBinding binding;
    SetText(binding.descriptor, kUnset);
    SetText(binding.display, kUnset);
    if (gTableReader && slot >= 0 && slot < kSlotCount && gTableReader(slot, binding))
    {
        // The table's texts are 64-byte fields: they are terminated here whatever they hold.
        binding.descriptor[HotKeyBinding::kTextSize - 1] = '\0';
        binding.display[HotKeyBinding::kTextSize - 1] = '\0';
        return binding;
    }
    SetText(binding.descriptor, kUnset);
    SetText(binding.display, kUnset);
    return binding;
}

CUIShortCutTextEdit::CUIShortCutTextEdit()
{
    m_imageDisable = m_imageOver = m_imageNormal = m_imagePress = gStringTable->Intern("");
    SetText(m_displayText, kUnset);
    SetText(m_bindText, kUnset);
}

CUIShortCutTextEdit::~CUIShortCutTextEdit()
{
    for (CTextureRef& texture : m_textures)
        texture.release();
}

CClassBase* CUIShortCutTextEdit::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIShortCutTextEdit::InitPersistFields()
{
    CUITextLabel::InitPersistFields();
    using C = CUIShortCutTextEdit;
    CClassBase::AddField("number", TypeS32, OBJECT_FIELD_OFFSET(C, m_number));
    CClassBase::AddField("BackImageFile_Disable", TypeString, OBJECT_FIELD_OFFSET(C, m_imageDisable));
    CClassBase::AddField("BackImageFile_Over", TypeString, OBJECT_FIELD_OFFSET(C, m_imageOver));
    CClassBase::AddField("BackImageFile_Normal", TypeString, OBJECT_FIELD_OFFSET(C, m_imageNormal));
    CClassBase::AddField("BackImageFile_Press", TypeString, OBJECT_FIELD_OFFSET(C, m_imagePress));
    CClassBase::AddField("Enable", TypeBool, OBJECT_FIELD_OFFSET(C, m_enable));
}

void CUIShortCutTextEdit::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "InitFileTextEdit", ScriptInitFileTextEdit, "ctrl.InitFileTextEdit()", 2, 2);
}

// ---- Keys ----

RHXi32 CUIShortCutTextEdit::ActionOfSlot(RHXi32 slot)
{
    return slot >= kSecondBinding ? slot - kSecondBinding + 1 : slot + 1;
}

RHXi32 CUIShortCutTextEdit::ModifierClassOf(RHXu32 modifier)
{
    if (modifier & kCtrlBits)
        return ModifierCtrl;
    if (modifier & kAltBits)
        return ModifierAlt;
    if (modifier & kShiftBits)
        return ModifierShift;
    return ModifierNone;
}

const char* CUIShortCutTextEdit::KeyName(RHXu32 keyCode)
{
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const kKeypad[] = {"num0", "num1", "num2", "num3", "num4",
                                          "num5", "num6", "num7", "num8", "num9"};
    static const char* const kFunction[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                            "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                            "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    switch (keyCode)
    {
    case KEY_TAB:
        return "tab";
    case KEY_SPACE:
        return "space";
    case 11:
        return "pagedown";
    case 12:
        return "pageup";
    case 15:
        return "left";
    case 16:
        return "up";
    case 17:
        return "right";
    case 18:
        return "down";
    case 59:
        return "tilde";
    default:
        break;
    }
    if (keyCode >= KEY_0 && keyCode < KEY_0 + 10)
        return kDigits[keyCode - KEY_0];
    if (keyCode >= KEY_A && keyCode < KEY_A + 26)
        return kLetters[keyCode - KEY_A];
    if (keyCode >= KEY_NUMPAD0 && keyCode < KEY_NUMPAD0 + 10)
        return kKeypad[keyCode - KEY_NUMPAD0];
    if (keyCode >= KEY_F1 && keyCode < KEY_F1 + 24)
        return kFunction[keyCode - KEY_F1];
    return nullptr;
}

void CUIShortCutTextEdit::ShowMessage(const char* text)
{
    if (CUITextLabel* label = dynamic_cast<CUITextLabel*>(LookupObject(kMessageLabel)))
        label->AssignText(text, static_cast<RHXu32>(std::strlen(text)));
}

void CUIShortCutTextEdit::SetWhiteText(const char* text)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, kWhiteFormat, text);
    if (std::strcmp(buffer, GetText()) != 0)
        AssignText(buffer, static_cast<RHXu32>(std::strlen(buffer)));
}

void CUIShortCutTextEdit::SetBinding(const char* bindText, const char* displayText)
{
    GbkCopy(m_bindText, sizeof m_bindText, bindText ? bindText : "");
    GbkCopy(m_displayText, sizeof m_displayText, displayText ? displayText : "");
    SetWhiteText(std::strcmp(m_displayText, kUnset) != 0 ? m_displayText : "");
}

void CUIShortCutTextEdit::CaptureKey(RHXi32 modifierClass, const char* name)
{
    // A slot outside the table is ignored.
    if (!SlotIsValid() || !name)
        return;
    Con::setBoolVariable("$HotKeyIsChange", true);
    const bool pageDown = std::strcmp(name, "pagedown") == 0, pageUp = std::strcmp(name, "pageup") == 0;
    const bool tilde = std::strcmp(name, "tilde") == 0;
    // The display of a key after a modifier's prefix.
    auto shown = [&](const char* prefix)
    {
        std::snprintf(m_displayText, sizeof m_displayText, "%s%s", prefix,
                      pageDown ? "PgDn"
                      : pageUp ? "PgUp"
                      : tilde  ? "~"
                               : name);
    };
    bool refused = false, changed = true;
    switch (modifierClass)
    {
    case ModifierNone:
        if (std::strcmp(name, "tab") == 0)
            refused = true;
        else
        {
            shown("");
            if (std::strncmp(name, "num", 3) == 0)
                std::snprintf(m_bindText, sizeof m_bindText, "numpad%c", name[3]);
            else
                SetText(m_bindText, name);
        }
        break;
    case ModifierShift:
        shown("Shift + ");
        std::snprintf(m_bindText, sizeof m_bindText, "shift %s", name);
        break;
    case ModifierCtrl:
        if (std::strcmp(name, "up") == 0 || std::strcmp(name, "down") == 0)
            changed = false;
        else
        {
            shown("Ctrl + ");
            std::snprintf(m_bindText, sizeof m_bindText, "ctrl %s", name);
        }
        break;
    default:
        if (std::strcmp(name, "Z") == 0)
            refused = true;
        else
        {
            shown("Alt + ");
            std::snprintf(m_bindText, sizeof m_bindText, "alt %s", name);
        }
        break;
    }
    if (refused)
    {
        char message[256];
        std::snprintf(message, sizeof message, kWhiteFormat, kRefused);
        ShowMessage(message);
    }
    else if (changed)
        FreeDuplicateKey(m_displayText);
    if (refused || std::strcmp(m_bindText, kUnset) == 0)
        Con::error("CUIShortCutTextEdit worry!");
    else
        SaveInScript(m_bindText, m_number);
}

void CUIShortCutTextEdit::FreeDuplicateKey(const char* display)
{
    const std::string wanted = display ? display : "";
    for (RHXi32 i = 0; i < kSlotCount; ++i)
    {
        char name[48];
        std::snprintf(name, sizeof name, "ShortCutButtonDefault%d", i);
        CUIShortCutTextEdit* other = dynamic_cast<CUIShortCutTextEdit*>(LookupObject(name));
        if (!other || wanted != other->m_displayText)
            continue;
        if (other->m_number != m_number)
        {
            char message[320];
            std::snprintf(message, sizeof message, kFreedFormat, ActionName(other->m_number).c_str());
            ShowMessage(message);
            SetText(other->m_displayText, kUnset);
            SetText(other->m_bindText, kUnset);
            other->InvalidateSelf();
            SaveInScript("", other->m_number);
            return;
        }
        ShowMessage("");
    }
    ShowMessage("");
}

// ---- Control operations ----

bool CUIShortCutTextEdit::OnWakeUp()
{
    if (!CUITextLabel::OnWakeUp())
        return false;
    const char* const names[4] = {m_imageDisable, m_imageOver, m_imageNormal, m_imagePress};
    for (RHXu32 i = 0; i < 4; ++i)
        if (IsSet(names[i]))
            m_textures[i].set(names[i], 0, true);
    if (SlotIsValid())
    {
        const HotKeyBinding table = ReadTable(m_number);
        if (std::strcmp(table.display, kUnset) != 0)
        {
            SetWhiteText(table.display);
            SaveInScript(table.descriptor, m_number);
        }
        SetText(m_displayText, table.display);
        SetText(m_bindText, table.descriptor);
        if (m_number > kBindAgainAbove)
            Con::callFunction(1, "bindagain");
    }
    AcquireProfileResources();
    SetFocus(false);
    return true;
}

void CUIShortCutTextEdit::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    if (!IsSet(m_imageDisable) || !IsSet(m_imageOver) || !IsSet(m_imageNormal))
        return;
    if (!m_enable)
        m_buttonState = StateDisabled;
    const CTextureRef* image;
    if (m_buttonState == StateDisabled)
        image = &m_textures[ImageDisable];
    else if (IsFirstResponder())
    {
        image = &m_textures[ImagePress];
        m_buttonState = StateCapturing;
    }
    else if (m_buttonState == StateOver)
        image = &m_textures[ImageOver];
    else
        image = &m_textures[ImageNormal];
    const CTextureRef& disabled = m_textures[ImageDisable];
    if (!image->isNull() && !disabled.isNull())
    {
        CRectI dst, src;
        dst.Set(offset.x, offset.y, m_extent.x, m_extent.y);
        src.Set(0, 0, static_cast<RHXi32>(disabled->bitmapWidth), static_cast<RHXi32>(disabled->bitmapHeight));
        GSurface::drawBitmapStretchSR(*image, dst, src);
    }
    if (m_number == kMouseSlot)
    {
        if (std::strcmp(GetText(), kMouseButtonText) != 0)
            AssignText(kMouseButtonText, static_cast<RHXu32>(std::strlen(kMouseButtonText)));
    }
    else if (std::strcmp(m_displayText, kUnset) == 0)
    {
        if (std::strcmp(GetText(), kNoSettingText) != 0)
            AssignText(kNoSettingText, static_cast<RHXu32>(std::strlen(kNoSettingText)));
    }
    else
    {
        // A binding that differs from the saved table is shown in red.
        const HotKeyBinding table = ReadTable(m_number);
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, std::strcmp(m_displayText, table.display) == 0 ? kWhiteFormat : kRedFormat,
                      m_displayText);
        if (std::strcmp(GetText(), buffer) != 0)
            AssignText(buffer, static_cast<RHXu32>(std::strlen(buffer)));
    }
    CUITextLabel::OnRender(offset, updateRect);
}

void CUIShortCutTextEdit::OnMouseDown(const UIEvent& event)
{
    if (!m_enable)
        return;
    char message[256];
    std::snprintf(message, sizeof message, kSetFormat, ActionName(m_number).c_str());
    ShowMessage(message);
    SwitchImeOff();
    Con::callFunction(1, "PopHotKeyMap");
    FocusSelf();
    m_buttonState = StateCapturing;
    CUITextLabel::OnMouseDown(event);
}

void CUIShortCutTextEdit::OnMouseEnter(const UIEvent& event)
{
    m_buttonState = StateOver;
    const CPoint2I local = GlobalToLocal(event.point);
    EnsureLayout();
    const UIMarkupTags::TextRun* run = FindRunAt(local.x - m_textInset, local.y - m_topOffset);
    UIControlHooks::SetGameplayCursorMode(run && run->link ? kLinkCursorMode : 0);
}

void CUIShortCutTextEdit::OnMouseLeave(const UIEvent&)
{
    m_buttonState = StateNormal;
}

bool CUIShortCutTextEdit::OnKeyDown(const UIEvent& event)
{
    if (IsImeComposing())
        return true;
    InvalidateSelf();
    if (event.keyCode == KEY_ESCAPE)
    {
        m_buttonState = StateNormal;
        SwitchImeOff();
        Con::callFunction(1, "PushHotKeyMap");
        SetFocus(false);
        return true;
    }
    if (const char* name = KeyName(event.keyCode))
        CaptureKey(ModifierClassOf(event.modifier), name);
    return true;
}
