// NoticeOutput: the chat sink, the interface sounds and the script calls of the notices.
#include "GamePlay/Events/NoticeOutput.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Common/StringUtil.h"
#include "Network/ChatProtocolHost.h"
#include "Script/Console/Console.h"
#include "UI/Core/UIControlHooks.h"

namespace
{
constexpr RHXi32 kRedCode = 2;
// The code page's full-width '<': shows like the opener but never starts a tag.
constexpr const char* kFullWidthLess = "\xA3\xBC";
constexpr std::size_t kFormatSize = 1024;
} // namespace

namespace NoticeOutput
{
void Chat(const std::string& text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->AddNoticeToChat(text.c_str());
}

void Red(const std::string& text)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text.c_str(), kRedCode, 0);
}

void Middle(const std::string& text, RHXu32 colour)
{
    if (CChatNoticeSink* sink = GetChatNoticeSink())
        sink->PostMiddleScreenMessage(text.c_str(), static_cast<RHXi32>(colour), 0);
}

void Sound(const char* profile)
{
    UIControlHooks::PlayInterfaceSound(profile, 1);
}

void Fail(const std::string& text)
{
    Chat(text);
    Sound(kFailSound);
}

void Ok(const std::string& text)
{
    Chat(text);
    Sound(kDoneSound);
}

void Call(const char* function, std::initializer_list<const char*> arguments)
{
    if (!Con::isFunction(function))
        return;
    std::vector<const char*> argv{function};
    for (const char* argument : arguments)
        argv.push_back(argument ? argument : "");
    Con::executeGlobal(static_cast<RHXi32>(argv.size()), argv.data());
}

std::string Number(RHXi64 value)
{
    return std::to_string(value);
}

std::string WireName(const char* name)
{
    char field[kWireNameSize];
    GbkCopy(field, sizeof field, name ? name : "");
    return EscapeMarkup(field);
}

std::string EscapeMarkup(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (std::size_t i = 0; text[i] != '\0'; ++i)
    {
        const char c = text[i];
        if (c == '<')
            out += kFullWidthLess;
        else
        {
            out += c;
            // A trail byte goes with its lead byte.
            if (static_cast<RHXu8>(c) >= 0x81 && static_cast<RHXu8>(c) <= 0xFE && text[i + 1] != '\0')
                out += text[++i];
        }
    }
    return out;
}

std::string Format(const char* format, ...)
{
    char text[kFormatSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}
} // namespace NoticeOutput
