// The panel texts of the shortcut slots.
#include "UI/HUD/ShortcutPanelText.h"

#include <cstdio>
#include <cstring>

namespace
{
// The full-width less-than sign of the code page.
constexpr const char* kFullWidthLess = "\xA3\xBC";

std::string Format(const char* format, RHXi32 value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string Wrap(const char* before, const std::string& inner, const char* after)
{
    return std::string(before) + inner + after;
}

// The first maxChars characters of text (a byte with its top bit set starts a two-byte one).
std::string FirstChars(const char* text, std::size_t maxChars)
{
    std::size_t at = 0, chars = 0;
    while (text[at] && chars < maxChars)
    {
        at += (static_cast<unsigned char>(text[at]) & 0x80) && text[at + 1] ? 2 : 1;
        ++chars;
    }
    return std::string(text, at);
}

struct Kind
{
    const char* name;
    RHXi32 icon;
};
const Kind kKinds[34] = {
    {"MaxHP", 423},
    {"MaxES", 427},
    {"MaxMP", 431},
    {"HP Rec. Speed", 425},
    {"ES Rec. Speed", 429},
    {"MP Rec. Speed", 433},
    {"Laser Res.", 409},
    {"EM Res.", 411},
    {"Bullet Res.", 407},
    {"Hit Rating", 403},
    {"Defence Rating", 421},
    {"Dam. Absorb Rate", 413},
    {"Dam. Absorb Prop.", 415},
    {"C.S. Point", 405},
    {"Pierce Rate", 417},
    {"Pierce Dam. Value", 419},
    {"DPS", 401},
    {"DPS", 402},
    {"Hit Rating", 404},
    {"Defence Rating", 422},
    {"C.S. Point", 406},
    {"Pierce Rate", 418},
    {"Pierce Dam. Value", 420},
    {"MaxHP", 424},
    {"HP Rec. Speed", 426},
    {"MaxES", 428},
    {"ES Rec. Speed", 430},
    {"MaxMP", 432},
    {"MP Rec. Speed", 434},
    {"Bullet Res.", 408},
    {"Laser Res.", 410},
    {"EM Res.", 412},
    {"Dam. Absorb Rate", 414},
    {"Dam. Absorb Prop.", 416},
};
} // namespace

std::string ShortcutPanelText::Escape(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (std::size_t i = 0; text[i]; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0x80) && text[i + 1])
        {
            out += text[i];
            out += text[++i];
        }
        else if (c == '<')
            out += kFullWidthLess;
        else
            out += text[i];
    }
    return out;
}

std::string ShortcutPanelText::MailListSender(const char* sender, RHXi32 flag)
{
    return Wrap(flag == 0 ? "<spush><color:FFFF00>" : "<spush><color:FF0000>", Escape(sender), "<spop>");
}

std::string ShortcutPanelText::MailListTitle(const char* title, RHXi32 flag, RHXi32 kind)
{
    const bool returned = kind == 1 || kind == 3;
    const char* colour = flag == 0 ? "<spush><color:FFFF00><just:left>" : "<spush><color:FF0000><just:left>";
    return returned ? Wrap(colour, "[Back]" + Escape(title), " <spop>") : Wrap(colour, Escape(title), "<spop>");
}

std::string ShortcutPanelText::MailDaysLeft(RHXi32 days)
{
    return Format("%d d. left.", days);
}

std::string ShortcutPanelText::MailButtonTip(const char* attachmentName, RHXi32 secondByte, RHXi32 points, RHXi32 money)
{
    std::string tip;
    if (attachmentName)
        tip = Escape(attachmentName) + "\n";
    char line[128];
    line[0] = '\0';
    if (secondByte == 0 || secondByte == 1 || secondByte == 3)
    {
        if (points > 0 && money > 0)
            std::snprintf(line, sizeof(line), "Include%dVelmar Point and%dEC\n", points, money);
        else if (points > 0)
            std::snprintf(line, sizeof(line), "Include%dVelmar Point\n", points);
        else if (money > 0)
            std::snprintf(line, sizeof(line), "Include %dEC\n", money);
    }
    else if (secondByte == 2)
        std::snprintf(line, sizeof(line), "Need pay %dEC\n", money);
    tip += line;
    return FirstChars(tip.c_str(), 255);
}

std::string ShortcutPanelText::OpenMailSender(const char* sender)
{
    return Wrap("<spush><color:FFFFFF>", Escape(sender), "<spop>");
}

std::string ShortcutPanelText::OpenMailTitle(const char* title, RHXi32 kind)
{
    if (kind == 1 || kind == 3)
        return Wrap("<spush><color:FFFFFF>[Back]", Escape(title), " <spop>");
    return Wrap("<spush><color:FFFFFF>", Escape(title), "<spop>");
}

std::string ShortcutPanelText::OpenMailContent(const char* content)
{
    return Escape(FirstChars(content ? content : "", 240).c_str());
}

std::string ShortcutPanelText::MoneyText(RHXi32 money)
{
    return Format("%d E-currency", money);
}

std::string ShortcutPanelText::AuctionTimeLeft(RHXi32 minutes)
{
    if (minutes >= 60)
        return Format("%dHour", minutes / 60);
    if (minutes >= 10)
        return Format("%dMin", minutes);
    return "Right away";
}

std::string ShortcutPanelText::AuctionBid(RHXi32 bid, RHXi32 startPrice)
{
    if (bid != 0)
        return Format("%d", bid);
    return startPrice != 0 ? Format("%d", startPrice) : std::string();
}

std::string ShortcutPanelText::AuctionBuyNow(RHXi32 price)
{
    return price != 0 ? Format("%d", price) : std::string();
}

RHXi32 ShortcutPanelText::MarketPrice(RHXi32 price, RHXi32 discountPercent, RHXu32 flags)
{
    if ((flags & 0x8) == 0)
        return price;
    return static_cast<RHXi32>(static_cast<RHXi64>(price) * discountPercent / 100);
}

std::string ShortcutPanelText::Bullets(RHXi32 count)
{
    return Format(count < 100 ? "<spush><just:center><color:FF0000>%d<spop>"
                              : "<spush><just:center><color:FFFFFF>%d<spop>",
                  count);
}

RHXi32 ShortcutPanelText::RecycleMaterialCount(RHXi32 count)
{
    return static_cast<RHXi32>(static_cast<RHXf32>(count) * 0.6666667f);
}

std::string ShortcutPanelText::ComposeStars(RHXi32 count)
{
    // The star of the code page, and the colours that mark the higher ones.
    const char* star = "\xA1\xEF";
    std::string out;
    for (RHXi32 j = 0; j < count; ++j)
    {
        if (j >= 3 && j <= 5)
            out += "<color:FFFF00>";
        else if (j >= 6 && j <= 8)
            out += "<color:FFCC00>";
        else if (j == 11)
            out += "<color:FF6600>";
        else if (j >= 9)
            out += "<color:F47A02>";
        out += star;
    }
    return out;
}

std::string ShortcutPanelText::ComposeAttributeLine(RHXi32 kind, RHXi32 inlayValue, RHXi32 level)
{
    RHXi32 value = static_cast<RHXi32>(static_cast<RHXf64>(inlayValue) * (1.0 + static_cast<RHXf64>(level) * 0.08));
    if (kind == 16 || kind == 17)
        value /= 10;
    char line[160];
    std::snprintf(line, sizeof(line), "<spush><color:29EF01><just:center>%s  +%d<spop>\n", AttributeKindName(kind),
                  value);
    return line;
}

std::string ShortcutPanelText::ComposeName(const char* name, const char* colour, RHXi32 stars)
{
    char head[256];
    std::snprintf(head, sizeof(head), "<spush><color:%s><just:center>%s<spop>\n", colour, name ? name : "");
    return std::string(head) + "<spush><color:FFFFFF><just:center>" + ComposeStars(stars) + "<spop>";
}

std::string ShortcutPanelText::ExtensionSetName(const char* name)
{
    if (!name || !*name)
        return "<spush><just:center><color:FFFFFF> ??? <spop>";
    return Wrap("<spush><just:center><color:FFFFFF>", name, "<spop>");
}

std::string ShortcutPanelText::ExtensionBonus(const char* text)
{
    return Wrap("<spush><color:FFFFFF>", text ? text : "", "<spop>");
}

RHXi32 ShortcutPanelText::AttributeKind(RHXi32 code)
{
    static const RHXi32 kCodes[18] = {0, 1, 3, 6, 9, 12, 14, 15, 16, 18, 23, 36, 37, 41, 42, 43, 48, 49};
    for (RHXi32 k = 0; k < 18; ++k)
        if (kCodes[k] == code)
            return k;
    if (code >= 50 && code <= 65)
        return 18 + (code - 50);
    return -1;
}

const char* ShortcutPanelText::AttributeKindName(RHXi32 kind)
{
    return kind >= 0 && kind < 34 ? kKinds[kind].name : "";
}

std::string ShortcutPanelText::ExtensionIcon(RHXi32 kind)
{
    if (kind < 0 || kind >= 34)
        return std::string();
    return Format("data/item/item_05_%dN.png", kKinds[kind].icon);
}

std::string ShortcutPanelText::ExtensionLine(RHXi32 code, RHXi32 value)
{
    if (code >= 66)
        return "Unknown status type";
    const RHXi32 kind = AttributeKind(code);
    if (kind < 0)
        return std::string();
    char line[128];
    std::snprintf(line, sizeof(line), "%s  +%d\n", kKinds[kind].name, kind == 16 || kind == 17 ? value / 10 : value);
    return line;
}
