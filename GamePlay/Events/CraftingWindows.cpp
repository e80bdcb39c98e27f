// The crafting windows' controls and progress sounds.
#include "GamePlay/Events/CraftingWindows.h"

#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Core/UIControlBase.h"

namespace
{
CraftingWindows::ISoundPlayer* gSounds = nullptr;

template <class T> T* Control(const char* name)
{
    return dynamic_cast<T*>(LookupObject(name));
}
} // namespace

namespace CraftingWindows
{
void SetControlText(const char* name, const char* text)
{
    if (auto* control = Control<CUIText>(name))
        control->ApplyText(text);
}

void ClearLabel(const char* name)
{
    if (auto* label = Control<CUITextLabel>(name))
        label->AssignText("", 0);
}

void DisableButton(const char* name)
{
    if (auto* button = Control<CUIButtonBase>(name))
        button->SetEnabledState(false);
}

void HideControl(const char* name)
{
    if (auto* control = Control<CUIControlBase>(name))
        control->ApplyVisible(false);
}

void ResetComposeWindow()
{
    DisableButton("GUIWindow74_OK");
    SetControlText("GUIWindow74_EC");
    ClearLabel("GUIWindow74_Attribute_Append_0");
    ClearLabel("GUIWindow74_Attribute_Name");
}

void SetSoundPlayer(ISoundPlayer* player)
{
    gSounds = player;
}

void PlaySound(const char* profile)
{
    if (gSounds)
        gSounds->Play(profile);
}

void PlayProgressSound(ProgressSound sound, const char* profile)
{
    if (gSounds)
        gSounds->PlayKept(sound, profile);
}

void StopProgressSound(ProgressSound sound)
{
    if (gSounds)
        gSounds->Stop(sound);
}

void StopProgressSounds()
{
    StopProgressSound(kComposeSound);
    StopProgressSound(kEmbedSound);
}
} // namespace CraftingWindows
