// The quest text substitution.
#include "UI/Core/QuestTextSubstitution.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "UI/Core/QuestFiles.h"

namespace
{
// A full-width "<": shows like the opener but never starts a tag.
constexpr const char* kHarmlessOpener = "\xA3\xBC";

std::string Escaped(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (c == '<')
            out += kHarmlessOpener;
        else
        {
            out += c;
            // The trail byte of a double-byte character is copied with its lead byte.
            if ((static_cast<RHXu8>(c) & 0x80) && i + 1 < value.size())
                out += value[++i];
        }
    }
    return out;
}

bool AllDigits(const std::string& text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

RHXi32 NumberOf(const std::string& text)
{
    return static_cast<RHXi32>(std::strtol(text.c_str(), nullptr, 10));
}

void ReplaceAll(std::string& text, const char* tag, const std::string& word)
{
    const std::string key = tag;
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos)
    {
        text.replace(at, key.size(), word);
        at += word.size();
    }
}
} // namespace

namespace QuestTextSubstitution
{
std::string ReplacementOf(const Variables& variables, std::size_t index, const QuestTextContext& context)
{
    const auto& [name, value] = variables[index];
    if (context.hasPlayer && name.size() == 7 && (name[0] == 'I' || name[0] == 'i') && AllDigits(name, 1, 6))
    {
        char code[32];
        std::snprintf(code, sizeof code, "ITEM%02d_%01d_%03d", NumberOf(name.substr(1, 2)), NumberOf(name.substr(3, 1)),
                      NumberOf(name.substr(4, 3)));
        const RHXi32 owned = context.countItems ? context.countItems(code) : 0;
        RHXi32 needed = 0;
        for (const auto& [otherName, otherValue] : variables)
            if (otherName.size() == 8 && otherName.compare(0, 7, name) == 0)
            {
                needed = NumberOf(otherValue);
                break;
            }
        return std::to_string(owned < needed ? owned : needed);
    }
    if (strcasecmp(name.c_str(), "DIALOG") == 0)
        return context.dialogText ? context.dialogText(value.c_str()) : std::string();
    return Escaped(value);
}

void ReplaceFirstTag(std::string& text, const std::string& name, const std::string& replacement)
{
    const std::string tag = "<<" + name + ">>";
    const std::size_t at = text.find(tag);
    if (at != std::string::npos)
        text.replace(at, tag.size(), replacement);
}

void ReplacePlayerWords(std::string& text, const QuestTextContext& context)
{
    if (context.hasPlayer && (context.sex == 0 || context.sex == 1))
    {
        ReplaceAll(text, kElderTag, context.sex == 0 ? "older brother" : "older sister");
        ReplaceAll(text, kYoungTag, context.sex == 0 ? "young fellow" : "little girl");
    }
    if (context.hasPlayer)
        ReplaceAll(text, kNameTag, context.playerName);
    QuestFiles::CutText(text, kMaxTextBytes);
}

void Apply(QuestStepRecord& record, const Variables& variables, const QuestTextContext& context)
{
    for (std::size_t i = 0; i < variables.size(); ++i)
    {
        const std::string replacement = ReplacementOf(variables, i, context);
        ReplaceFirstTag(record.description, variables[i].first, replacement);
        ReplaceFirstTag(record.objective, variables[i].first, replacement);
        ReplaceFirstTag(record.tracking, variables[i].first, replacement);
    }
    for (std::string* text : {&record.description, &record.objective, &record.tracking})
    {
        QuestFiles::CutText(*text, kMaxTextBytes);
        if (!text->empty())
            ReplacePlayerWords(*text, context);
    }
}
} // namespace QuestTextSubstitution
