// The hot-key edit: one key-binding button of the hot-key settings, showing the key bound to a
// slot and capturing the next key press (with at most one modifier) as its new binding.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "UI/Controls/UITextLabel.h"

// One slot's binding in the gameplay state's hot-key table: the descriptor for the action map and
// the text shown; "null" marks a binding that is not set.
struct HotKeyBinding
{
    static constexpr RHXu32 kTextSize = 64;
    char descriptor[kTextSize];
    char display[kTextSize];
};

// Main thread only. Script class "CUIShortCutTextEdit". Slots 0 to 99 are the first binding of
// actions 1 to 100, slots 100 to 199 their second binding. The settings window provides the
// buttons "ShortCutButtonDefault0" to "...199", the message label "GUIWindow101_TextLabel" and
// the script functions GetGUIWindow101_Text, HotKeySaveInScript, PopHotKeyMap, PushHotKeyMap and
// bindagain.
class CUIShortCutTextEdit : public CUITextLabel
{
  public:
    static constexpr RHXi32 kSlotCount = 200;
    // Slots of the second binding start here.
    static constexpr RHXi32 kSecondBinding = 100;
    // The slot that always shows the middle mouse button.
    static constexpr RHXi32 kMouseSlot = 86;
    // Slots above this call "bindagain" at every wake.
    static constexpr RHXi32 kBindAgainAbove = 184;
    static constexpr const char* kUnset = "null";
    static constexpr const char* kMessageLabel = "GUIWindow101_TextLabel";

    enum ButtonState : RHXi32
    {
        StateNormal = 0,
        StateOver = 1,
        StateCapturing = 2,
        StateDisabled = 3,
    };
    // Modifier classes of a key event.
    enum ModifierClass : RHXi32
    {
        ModifierNone = 0,
        ModifierShift = 1,
        ModifierCtrl = 2,
        ModifierAlt = 3,
    };

    // The gameplay layer's hot-key table, which sits above this library: its owner installs the
    // reader at start-up; without one every slot reads as unset ("null").
    using HotKeyTableReader = bool (*)(RHXi32 slot, HotKeyBinding& out);
    static void SetHotKeyTableReader(HotKeyTableReader reader); // null: every slot unset
    // The table's binding of a slot (both texts "null" when the table has none).
    static HotKeyBinding ReadTable(RHXi32 slot);

    CUIShortCutTextEdit();
    ~CUIShortCutTextEdit() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUITextLabel::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIShortCutTextEdit> sClassRecord;

    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;

    // The modifier class of modifier bits: ctrl before alt before shift.
    static RHXi32 ModifierClassOf(RHXu32 modifier);
    // The name of a key the edit can bind, or null.
    static const char* KeyName(RHXu32 keyCode);
    // Binds the key (see the .cpp for the texts of each class); refused keys keep the binding.
    void CaptureKey(RHXi32 modifierClass, const char* name);
    // Frees the display from the other button that shows it and names its action in the label.
    void FreeDuplicateKey(const char* display);
    // Action number (from 1) of a slot.
    static RHXi32 ActionOfSlot(RHXi32 slot);

    // Takes a binding from the script functions of the key-setting window (texts of 64 bytes or
    // more are cut at 63 bytes on a whole character) and shows its display text ("null": none).
    void SetBinding(const char* bindText, const char* displayText);
    const char* GetDisplayText() const { return m_displayText; }
    const char* GetBindText() const { return m_bindText; }
    RHXi32 GetButtonState() const { return m_buttonState; }

    // ---- Persistent fields ----
    RHXi32 m_number = 0;
    const char* m_imageDisable;
    const char* m_imageOver;
    const char* m_imageNormal;
    const char* m_imagePress;
    bool m_enable = true;

  private:
    // The slot's number as valid for the table (false outside 0..199: the slot is ignored).
    bool SlotIsValid() const { return m_number >= 0 && m_number < kSlotCount; }
    void ShowMessage(const char* text);
    void SetWhiteText(const char* text);

    CTextureRef m_textures[4];
    RHXi32 m_buttonState = StateNormal;
    char m_displayText[HotKeyBinding::kTextSize];
    char m_bindText[HotKeyBinding::kTextSize];
};
