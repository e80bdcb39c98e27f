// The console edit line: Tab completion over the script engine's names.
#include "UI/Tools/GuiConsoleEditCtrl.h"

#include <cstring>
#include <string>

#include "Common/StringUtil.h"
#include "Input/KeyCodes.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/ObjectRegistry.h"

CUIClass<GuiConsoleEditCtrl> GuiConsoleEditCtrl::sClassRecord("GuiConsoleEditCtrl");

CClassBase* GuiConsoleEditCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiConsoleEditCtrl::InitPersistFields()
{
    CUITextEdit::InitPersistFields();
}

bool GuiConsoleEditCtrl::OnKeyDown(const UIEvent& event)
{
    InvalidateSelf();
    if (event.keyCode == KEY_TAB)
    {
        Complete((event.modifier & 3) == 0);
        return true;
    }
    return CUITextEdit::OnKeyDown(event);
}

void GuiConsoleEditCtrl::Complete(bool forward)
{
    std::string text = GetText();
    RHXi32 caret = std::min<RHXi32>(GetCaret(), static_cast<RHXi32>(text.size()));
    if (std::strcmp(text.c_str(), m_lastText) != 0)
    {
        // The user edited since the last completion: find the word before the caret again.
        GbkCopy(m_lastText, sizeof m_lastText, text.c_str());
        RHXi32 start = caret;
        while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '(' && text[start - 1] != '.')
            --start;
        m_completionStart = start;
        m_prefixLength = caret - start;
        if (start > 0 && text[start - 1] == '.')
        {
            const RHXi32 dot = start - 1;
            RHXi32 nameStart = dot;
            while (nameStart > 0 && text[nameStart - 1] != ' ')
                --nameStart;
            const std::string name = text.substr(nameStart, dot - nameStart);
            CObjectBase* object = dot >= 2 && !name.empty() ? LookupObject(name.c_str()) : nullptr;
            m_completionObject = object;
            if (!object)
                return;
        }
        else
            m_completionObject = nullptr;
    }
    else if (m_completionStart > 0 && text.size() > static_cast<std::size_t>(m_completionStart) - 1 &&
             text[m_completionStart - 1] == '.' && !m_completionObject)
        return; // the object named before the dot is gone (or never was)
    if (m_completionStart > caret)
        return;
    text.resize(caret);
    const std::string word = text.substr(m_completionStart);
    const char* candidate = nullptr;
    if (CObjectBase* object = m_completionObject.Get())
    {
        if (CNamespace* ns = object->GetNamespace())
            candidate = ns->CompleteName(word.c_str(), static_cast<RHXu32>(m_prefixLength), forward);
    }
    else
        candidate = Con::tabComplete(word.c_str(), static_cast<RHXu32>(m_prefixLength), forward);
    std::string result = text.substr(0, m_completionStart);
    if (candidate)
        result += candidate;
    else
        result += word.substr(0, static_cast<std::size_t>(m_prefixLength));
    if (result.size() > static_cast<std::size_t>(kMaxCompletedText))
        result.resize(kMaxCompletedText);
    ApplyText(result.c_str());
    SetCursorPosition(static_cast<RHXi32>(std::strlen(GetText())));
    GbkCopy(m_lastText, sizeof m_lastText, GetText());
}
