// The help button bar: offering topics once, raising the buttons and recording closed ones.
#include "UI/Menus/HelpButtonBar.h"

#include <cstdio>

#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIControlHooks.h"

namespace
{
constexpr const char* kHelpFlag = "$Config::HelpFlag";
constexpr const char* kHelpFlagShow = "$Config::HelpFlagShow";
// Play mode of a sound played once.
constexpr RHXi32 kPlayOnce = 1;
} // namespace

HelpButtonBar& HelpButtonBar::Instance()
{
    static HelpButtonBar bar;
    return bar;
}

RHXi32 HelpButtonBar::ReadInteger(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    RHXu32 value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<RHXu32>(*text - '0');
    return static_cast<RHXi32>(negative ? 0u - value : value);
}

void HelpButtonBar::Reset()
{
    *this = HelpButtonBar{};
}

void HelpButtonBar::ResolveButtons()
{
    if (m_resolved)
        return;
    for (RHXi32 i = 0; i < kButtonCount; ++i)
        if (m_buttons[i] == 0)
        {
            char name[32];
            std::snprintf(name, sizeof name, "HelpButton%d", i + 1);
            CObjectBase* button = LookupObject(name);
            m_buttons[i] = button ? button->GetId() : 0;
        }
    m_showEnabled = ReadInteger(Con::getVariable(kHelpFlagShow));
    m_shownMask = static_cast<RHXu32>(ReadInteger(Con::getVariable(kHelpFlag)));
    m_resolved = true;
}

void HelpButtonBar::ShowHelpButton(RHXi32 topicId, const char* topicText)
{
    m_showEnabled = ReadInteger(Con::getVariable(kHelpFlagShow));
    if (m_showEnabled == 0 || m_shownCount >= kButtonCount)
        return;
    ResolveButtons();
    // The remainder keeps the sign of a negative id; the unsigned cast folds it into 0..31.
    const RHXu32 bit = 1u << (static_cast<RHXu32>(topicId % 32) & 31u);
    if (m_shownMask & bit)
        return;
    // Recorded before a free button is looked for: a topic raised while none is free is offered.
    ++m_shownCount;
    m_shownMask |= bit;
    for (RHXi32 id : m_buttons)
    {
        CUIControlBase* button = id ? CUIControlBase::AsControl(LookupObjectById(id)) : nullptr;
        if (!button || button->IsVisible())
            continue;
        UIControlHooks::PlayInterfaceSound(kRaiseSound, kPlayOnce);
        button->ApplyVisible(true);
        button->SetHelpText(topicText ? topicText : "");
        return;
    }
}

void HelpButtonBar::HelpButtonClosed()
{
    if (m_shownCount < 0)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<RHXi32>(m_shownMask));
    Con::setVariable(kHelpFlag, text);
    --m_shownCount;
}

void HelpButtonBar::SetShownMask(const char* value)
{
    m_shownMask = static_cast<RHXu32>(ReadInteger(value));
    Con::setVariable(kHelpFlag, value ? value : "");
}
