// The chat message list: fields, the add operation with its heads and line layout, the line and
// name-region limits, bounds, scrolling, drawing and the script methods.
#include "UI/Chat/UIMessageList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <boost/make_shared.hpp>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Library/StringFunctions.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"

CUIClass<UIMessageList> UIMessageList::sClassRecord("UIMessageList");
UIMessageListHooks MessageListHooks;

namespace
{
constexpr const char* kClass = "UIMessageList";
constexpr RHXi32 kBottom = 2147483647;
constexpr RHXi32 kReferenceWidth = 1024;
constexpr RHXi32 kReferenceHeight = 768;
// Whisper texts of the channel-5 sent form are copied into this many bytes.
constexpr size_t kWhisperBytes = 256;

// The text cut to at most max bytes at a character boundary.
std::string Bounded(const std::string& text, size_t max)
{
    if (text.size() <= max)
        return text;
    return text.substr(0, GbkCutLength(text.c_str(), max));
}

RHXi32 Clamp64(RHXi64 v)
{
    return static_cast<RHXi32>(std::max<RHXi64>(std::min<RHXi64>(v, 2147483647), -2147483647 - 1));
}

UIMessageList* AsList(CObjectBase* object)
{
    return dynamic_cast<UIMessageList*>(object);
}

UIMessageList* FindList(const char* name)
{
    return AsList(LookupObject(name));
}
} // namespace

UIMessageList::TagList UIMessageList::sParsedTags;

void UIMessageList::BuildByteWidths(const CGraphicFont& font)
{
    for (int b = 0; b < 256; ++b)
    {
        const char c = static_cast<char>(b);
        m_byteWidths[b] = font.getTextWidthN(&c, 1);
    }
    m_byteWidthsNonNegative = std::all_of(m_byteWidths, m_byteWidths + 256, [](RHXi32 w) { return w >= 0; });
    m_widthFont = &font;
    m_widthGlyphs = font.getGlyphCount();
}

namespace
{
// Enough spare lines for a full list turning over.
constexpr size_t kMaxSpares = 4 * UIMessageList::kMaxEntries;
} // namespace

UIMessageList::EntryRef UIMessageList::NewEntry()
{
    if (m_spareEntries.empty())
        return boost::make_shared<Entry>();
    EntryRef entry = std::move(m_spareEntries.back());
    m_spareEntries.pop_back();
    return entry;
}

void UIMessageList::Recycle(EntryRef& entry)
{
    // Only a line nobody else holds is reused. It goes back to the state it was made in (its
    // buffers keep their capacity) while its memory is being read anyway.
    if (entry.use_count() != 1 || m_spareEntries.size() >= kMaxSpares)
        return;
    entry->tags.clear();
    entry->channel = 0;
    entry->useChannelColour = true;
    entry->colour = CColorI{255, 255, 255, 255};
    m_spareEntries.push_back(std::move(entry));
}

void UIMessageList::LineRing::Grow()
{
    std::vector<EntryRef> grown(std::max<size_t>(8, 2 * m_slots.size()));
    for (size_t i = 0; i < m_count; ++i)
        grown[i] = std::move(m_slots[(m_first + i) & (m_slots.size() - 1)]);
    m_slots.swap(grown);
    m_first = 0;
}

void UIMessageList::LineRing::clear()
{
    for (EntryRef& slot : m_slots)
        slot.reset();
    m_first = 0;
    m_count = 0;
}

UIMessageList* UIMessageList::MainList()
{
    if (LookupObject("UiChatTextDisplay") && LookupObject("UiChatTextDisplay_First"))
        return FindList("UiChatTextDisplay");
    if (LookupObject("UiDefineTextDisplay") && LookupObject("UiDefineTextDisplay_First"))
        return FindList("UiDefineTextDisplay");
    return nullptr;
}

UIMessageList::UIMessageList()
{
    const char* empty = gStringTable->Intern("");
    for (RHXu32 c = 0; c < kChannelCount; ++c)
        m_typeText[c] = m_channelIconFile[c] = empty;
    // Until the window definition sets them every line is white.
    for (CColorI& colour : m_colors)
        colour = CColorI{255, 255, 255, 255};
    m_iconBoundary.Set(0, 0, 1, 1);
    m_iconBoundaryRef = m_iconBoundary;
    Reset();
}

UIMessageList::~UIMessageList() = default;

CClassBase* UIMessageList::GetClassRecord() const
{
    return &sClassRecord;
}

void UIMessageList::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = UIMessageList;
    CClassBase::AddField("TextOffset", TypeS32, OBJECT_FIELD_OFFSET(C, m_textOffset));
    CClassBase::AddField("EntrySize", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_entrySize));
    CClassBase::AddField("ContentSize", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_contentSize));
    CClassBase::AddField("Colors", TypeColorI, OBJECT_FIELD_OFFSET(C, m_colors), kChannelCount * 2);
    CClassBase::AddField("TypeText", TypeString, OBJECT_FIELD_OFFSET(C, m_typeText), kChannelCount);
    CClassBase::AddField("ChannelIconFile", TypeString, OBJECT_FIELD_OFFSET(C, m_channelIconFile), kChannelCount);
    CClassBase::AddField("IconBroundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_iconBoundary));
}

CGraphicFont* UIMessageList::ListFont() const
{
    // The cast is redone only when the resource's instance changes.
    CVFileBase* instance = m_listFont.GetInstance();
    if (instance != m_listFontInstance)
    {
        m_listFontInstance = instance;
        m_listFontCast = dynamic_cast<CGraphicFont*>(instance);
    }
    return m_listFontCast;
}

// The profile's resources held (acquired once), its bitmap cut and listFont following its font;
// false when the bitmap cannot be cut (then nothing is held).
bool UIMessageList::HoldResources()
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return false;
    if (IsProfileAcquired())
        return true;
    AcquireProfileResources();
    if (profile->BuildBitmapArrayRects() == 0)
    {
        ReleaseProfileResources();
        return false;
    }
    m_listFont = profile->GetFontResource();
    return true;
}

// ---- Adding ----

void UIMessageList::AddMessage(RHXi32 channel, const char* text, RHXi32 kind, const char* name, bool hasColour,
                               RHXu32 colour)
{
    if (channel < 0 || channel >= static_cast<RHXi32>(kChannelCount))
        return;
    UIMessageList* main = MainList();
    const bool isMain = main == this;
    if (!HoldResources())
        return;

    const std::string who = name ? name : "";
    std::string head;
    std::string channelLabel = "0";
    switch (kind)
    {
    case ChannelSpeech:
        head = std::string(m_typeText[channel]) + "[" + who + "]Speak:";
        channelLabel = m_typeText[channel];
        break;
    case WhisperSent:
        head = "You whisper to [" + who + "]: ";
        channelLabel = "You whisper to [";
        break;
    case WhisperReceived: head = "[" + who + "]whisper to you:"; break;
    case SystemMessage: head = "[System Message]"; break;
    case NamedLine: head = who.empty() ? "" : "[" + who + "]"; break;
    case GMLine: head = "[GM]"; break;
    default: break;
    }
    // Heads and messages longer than the work buffer are cut at a character boundary.
    head = Bounded(head, kMaxMessageBytes);
    const std::string full = Bounded(head + (text ? text : ""), kMaxMessageBytes);
    ParseText(*this, full.c_str());

    LayOutParsedTags(channel, full, channelLabel, name, hasColour, colour, isMain);

    const size_t removed = TrimToLimit();
    SetNodeCount(static_cast<RHXi32>(m_entries.size()));
    if (m_autoScroll)
    {
        if (static_cast<RHXi64>(m_entries.size()) * m_entrySize.y >= m_extent.y)
            ScrollTo(0, kBottom);
    }
    else
    {
        // While the reader is scrolled up, lines pushed out at the top keep the view on the lines
        // it showed.
        if (removed)
            ScrollTo(m_scrollPos.x, Clamp64(RHXi64(m_scrollPos.y) - RHXi64(removed) * m_entrySize.y));
        Con::callFunction(1, "UISetDownButtonFlash");
    }
}

namespace
{
// How many bytes of text, whole characters, fit on a line at x: a character goes while x stays
// below lineWidth, and an empty line takes at least one, however wide. width gets their width.
size_t FittingBytes(const char* text, size_t size, RHXi32 x, RHXi32 lineWidth, bool lineEmpty,
                    const RHXi32* byteWidths, bool nonNegative, const CGraphicFont& font, RHXi32& width)
{
    size_t cut = 0;
    RHXi32 px = x;
    // Eight ASCII bytes at a time while all of them fit (with no negative advance in the table no
    // byte in between can have crossed the edge).
    if (nonNegative)
        while (cut + 8 <= size)
        {
            RHXu64 word;
            std::memcpy(&word, text + cut, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            const auto* bytes = reinterpret_cast<const RHXu8*>(text + cut);
            const RHXi32 w = byteWidths[bytes[0]] + byteWidths[bytes[1]] + byteWidths[bytes[2]] + byteWidths[bytes[3]] +
                             byteWidths[bytes[4]] + byteWidths[bytes[5]] + byteWidths[bytes[6]] + byteWidths[bytes[7]];
            if (px + w >= lineWidth)
                break;
            px += w;
            cut += 8;
        }
    while (cut < size)
    {
        const RHXu8 lead = static_cast<RHXu8>(text[cut]);
        const size_t bytes = IsGbkLeadByte(lead) && cut + 1 < size ? 2 : 1;
        const RHXi32 w = bytes == 1 ? byteWidths[lead] : font.getTextWidthN(text + cut, 2);
        if (px + w >= lineWidth && !(lineEmpty && cut == 0))
            break;
        px += w;
        cut += bytes;
    }
    width = px - x;
    return cut;
}
} // namespace

void UIMessageList::LayOutParsedTags(RHXi32 channel, const std::string& full, const std::string& channelLabel,
                                     const char* name, bool hasColour, RHXu32 colour, bool isMain)
{
    TagList& parsed = ParsedTags();
    CGraphicFont* font = ListFont();
    if (!font || parsed.empty())
        return;
    const RHXi32 lineWidth = m_contentSize.x - m_textOffset - 5;
    LineContext context{channel, full, channelLabel, name, LineCode{}, hasColour, colour, isMain};
    // The (last) player code names the player of the message's first line.
    if (parsed.m_lastCode >= 0)
    {
        const Tag& code = parsed.m_tags[static_cast<size_t>(parsed.m_lastCode)];
        context.code = LineCode{true, code.codeFlag, code.codeNumber};
    }
    CUIStyle* profile = GetProfile();
    const RHXi32* byteWidths = ByteWidths(*font);
    const bool nonNegative = m_byteWidthsNonNegative;
    const RHXi32 height = m_entrySize.y;
    Tag* tags = parsed.m_tags.data();
    const size_t count = parsed.m_tags.size();
    const char* text = parsed.m_text.data();

    RHXi32 x = 0;
    bool firstLine = true;
    EntryRef line = NewEntry();
    TagList* out = &line->tags;
    size_t next = 0;
    while (next < count)
    {
        // The tags from next on that fit whole; a tag wider than the line goes alone on an empty
        // line, so the layout always moves on.
        const bool startEmpty = out->m_tags.empty() && x == 0;
        size_t end = next;
        RHXi32 px = x;
        bool alone = false;
        for (; end < count; ++end)
        {
            Tag& t = tags[end];
            // Text runs and links were measured by the scanner with this font; player codes have
            // no width.
            if (t.kind == Tag::KindImage)
                t.width =
                    profile && t.index < profile->GetBitmapRectCount() ? profile->GetBitmapRect(t.index).extent.x : 0;
            if (px + t.width <= lineWidth)
            {
                px += t.width;
                continue;
            }
            if (end == next && startEmpty && t.kind != Tag::KindString)
            {
                px += t.width;
                ++end;
                alone = true;
            }
            break;
        }
        if (end > next)
        {
            Tag* placed = out->m_tags.Extend(end - next);
            for (size_t i = next; i < end; ++i, ++placed)
            {
                const Tag& t = tags[i];
                // Field by field: the scanned tag was just written field by field, and a copy of
                // it as a whole would wait for those writes.
                placed->width = t.width;
                placed->start = 0;
                placed->length = t.length;
                placed->kind = t.kind;
                placed->codeFlag = t.codeFlag;
                placed->index = t.index;
                placed->codeNumber = t.codeNumber;
                if (t.length)
                {
                    placed->start = static_cast<RHXu16>(out->m_text.size());
                    out->m_text.AppendBlocks(text + t.start, t.length);
                }
                if (t.kind == Tag::KindItem)
                {
                    placed->index = static_cast<RHXu16>(out->m_items.size());
                    ItemRegion& region = out->m_items.emplace_back(parsed.Item(t));
                    region.left = x;
                    region.top = 0;
                    region.right = x + t.width;
                    region.height = height;
                }
                x += t.width;
            }
        }
        if (end == count)
        {
            CloseLine(line, firstLine, true, context);
            break;
        }
        Tag& t = tags[end];
        if (!alone && t.kind == Tag::KindString)
        {
            // Split by characters: what fits stays on this line, the rest starts the next.
            const bool lineEmpty = out->m_tags.empty() && x == 0;
            RHXi32 pieceWidth = 0;
            const size_t cut =
                FittingBytes(text + t.start, t.length, x, lineWidth, lineEmpty, byteWidths, nonNegative, *font, pieceWidth);
            if (cut > 0)
            {
                Tag& piece = out->AddTag();
                piece.kind = Tag::KindString;
                piece.width = pieceWidth;
                piece.length = static_cast<RHXu16>(cut);
                piece.start = static_cast<RHXu16>(out->m_text.size());
                out->m_text.AppendBlocks(text + t.start, cut);
            }
            // Widths add up character by character: the rest keeps its measured width.
            t.start = static_cast<RHXu16>(t.start + cut);
            t.length = static_cast<RHXu16>(t.length - cut);
            t.width -= pieceWidth;
            if (t.length == 0 && ++end == count)
            {
                CloseLine(line, firstLine, true, context);
                break;
            }
        }
        next = end;
        CloseLine(line, firstLine, false, context);
        line = NewEntry();
        out = &line->tags;
        x = 0;
        firstLine = false;
    }
    // The line opened last is unused when the tags ended on a full line.
    if (line)
        Recycle(line);
    parsed.clear();
}

size_t UIMessageList::TrimToLimit()
{
    size_t removed = 0;
    const size_t count = m_entries.size();
    if (count > kMaxEntries)
    {
        removed = count - kMaxEntries;
        for (size_t i = 0; i < removed; ++i)
        {
            Recycle(m_entries.front());
            m_entries.pop_front();
        }
    }
    while (!m_nameRegions.empty() && m_nameRegions.size() > kMaxEntries)
        m_nameRegions.pop_front();
    return removed;
}

void UIMessageList::CloseLine(EntryRef& line, bool firstLine, bool atEnd, const LineContext& context)
{
    Entry& entry = *line;
    const RHXi32 channel = context.channel;
    entry.channel = firstLine ? channel : channel + static_cast<RHXi32>(kChannelCount);
    if (context.hasColour)
    {
        const RHXu32 colour = context.colour;
        entry.useChannelColour = false;
        entry.colour = CColorI{static_cast<RHXu8>(colour), static_cast<RHXu8>(colour >> 8),
                               static_cast<RHXu8>(colour >> 16), static_cast<RHXu8>(colour >> 24)};
    }
    if (context.isMain)
        AddNameRegion(firstLine, atEnd, context);
    m_entries.push_back(std::move(line));
}

void UIMessageList::AddNameRegion(bool firstLine, bool atEnd, const LineContext& context)
{
    NameRegion region;
    const char* name = context.name;
    CGraphicFont* font = firstLine && name ? ListFont() : nullptr;
    if (font)
    {
        const std::string bracketed = std::string("[") + name + "]";
        region.name = name;
        region.height = m_entrySize.y;
        if (atEnd)
            region.left = font->getTextWidth(context.channelLabel.c_str());
        else
        {
            const size_t at = context.full.find(bracketed);
            region.left = static_cast<RHXi32>(at == std::string::npos ? 0 : at) * font->getTextWidth("[");
        }
        const RHXi32 channel = context.channel;
        if (channel >= 1 && channel <= 3 && !m_channelIcons[channel].isNull())
            region.left += m_iconBoundary.extent.x;
        region.right = region.left + font->getTextWidth(bracketed.c_str());
        if (context.code.has)
        {
            region.codeFlag = context.code.flag;
            region.codeNumber = context.code.number;
            region.hasCode = true;
        }
    }
    m_nameRegions.push_back(std::move(region));
}

void UIMessageList::AddMsg(RHXi32 channel, const char* text, const char* name1, const char* name2)
{
    const bool has1 = name1 && *name1, has2 = name2 && *name2;
    switch (channel)
    {
    case 0: AddMessage(0, text, PlainLine, nullptr, false, 0); break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9: AddMessage(channel, text, ChannelSpeech, name1, false, 0); break;
    case 5:
        if (!has1)
        {
            char buffer[kWhisperBytes];
            GbkCopy(buffer, sizeof buffer, text ? text : "");
            ReplacePlayerCodes(*this, buffer);
            AddMessage(5, buffer, WhisperSent, name2, false, 0);
        }
        else if (!has2)
        {
            AddMessage(5, text, WhisperReceived, name1, false, 0);
            UIControlHooks::PlayInterfaceSound("GUI_0021", 2);
        }
        break;
    case 11: AddMessage(11, text, NamedLine, name1, false, 0); break;
    case 12: AddMessage(12, text, GMLine, nullptr, false, 0); break;
    default: break;
    }
}

// ---- Bounds and scrolling ----

void UIMessageList::SetNodeCount(RHXi32 count)
{
    m_nodeCount = count;
    const RHXi32 height = Clamp64(RHXi64(count) * m_entrySize.y);
    m_totalExtent = CPoint2I{m_entrySize.x, height};
    SetBounds(m_position, CPoint2I{m_entrySize.x, std::max(m_extent.y, height)});
    m_entrySize.x = m_extent.x;
    m_scrollStep = m_entrySize.y;
}

void UIMessageList::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CPoint2I e = extent;
    e.y = m_nodeCount > 0 ? Clamp64(RHXi64(m_nodeCount) * m_entrySize.y) : m_extent.y;
    CUIControlBase::SetBounds(position, e);
    // ContentSize and IconBroundary follow the width from their reference copies (the height
    // follows the line count, not the screen), so repeated calls never make them drift.
    if (m_haveReferences && m_initExtent.x != 0 && m_initExtent.y != 0)
    {
        CRectI content;
        content.Set(0, 0, m_contentSizeRef.x, m_contentSizeRef.y);
        const CPoint2I from{m_initExtent.x, 1}, to{m_extent.x, 1};
        ScaleRect(content, from, to);
        m_contentSize = CPoint2I{content.extent.x, m_contentSizeRef.y};
        CRectI icon = m_iconBoundaryRef;
        ScaleRect(icon, from, to);
        m_iconBoundary.Set(icon.point.x, m_iconBoundaryRef.point.y, icon.extent.x, m_iconBoundaryRef.extent.y);
    }
    m_scrollStep = m_entrySize.y;
    m_entrySize.x = m_extent.x;
    m_position = m_scrolledPosition;
}

void UIMessageList::ScrollTo(RHXi32 x, RHXi32 y)
{
    InvalidateSelf();
    const RHXi32 nx = std::max<RHXi64>(std::min<RHXi64>(x, RHXi64(m_totalExtent.x) - m_contentSize.x), 0);
    const RHXi32 ny = std::max<RHXi64>(std::min<RHXi64>(y, RHXi64(m_totalExtent.y) - m_contentSize.y), 0);
    m_position.x = Clamp64(RHXi64(m_position.x) + m_scrollPos.x - nx);
    m_position.y = Clamp64(RHXi64(m_position.y) + m_scrollPos.y - ny);
    m_scrollPos = CPoint2I{nx, ny};
    m_scrolledPosition = m_position;
}

void UIMessageList::ScrollArrow(RHXi32 direction)
{
    ScrollTo(m_scrollPos.x, Clamp64(RHXi64(m_scrollPos.y) + RHXi64(direction) * m_scrollStep));
    m_autoScroll = false;
}

void UIMessageList::SetContentSize(RHXi32 x, RHXi32 y)
{
    static RHXi32 lastWidth = kReferenceWidth, lastHeight = kReferenceHeight;
    RHXi32 width = 0, height = 0;
    Platform::GetWindowClientSize(width, height);
    if (width == 0 || height == 0)
    {
        width = lastWidth;
        height = lastHeight;
    }
    lastWidth = width;
    lastHeight = height;
    m_contentSize.x = width > 1023 ? x : Con::truncToInt(RHXf32(width) * RHXf32(x) * (1.0f / 1024.0f) + 0.55f);
    m_contentSize.y = height > 767 ? y : Con::truncToInt(RHXf32(height) * RHXf32(y) * (1.0f / 768.0f) + 0.55f);
    // The new size is the reference at the current width.
    m_contentSizeRef = m_contentSize;
    if (m_haveReferences && m_extent.x != 0 && m_initExtent.x != 0)
        m_contentSizeRef.x = Clamp64(RHXi64(m_contentSize.x) * m_initExtent.x / m_extent.x);
    SetNodeCount(m_nodeCount);
    ScrollTo(0, kBottom);
}

void UIMessageList::Reset()
{
    m_entries.clear();
    RHXi32 width = 0, height = 0;
    Platform::GetWindowClientSize(width, height);
    CPoint2I extent = m_initExtent;
    if (height != 0 && height <= 767)
        extent = CPoint2I{Con::truncToInt(RHXf64(m_initExtent.x) * width / 1024 + 0.55),
                          Con::truncToInt(RHXf64(m_initExtent.y) * height / 768 + 0.55)};
    // The list goes back to the top: its scrolled position is the origin again.
    m_scrolledPosition = CPoint2I{0, 0};
    m_nodeCount = 0;
    SetBounds(CPoint2I{0, 0}, extent);
    // Each list clears only its own regions: the main list's stay with the main list's lines.
    m_nameRegions.clear();
    SetNodeCount(0);
    m_scrollPos = CPoint2I{0, 0};
    ScrollTo(0, kBottom);
}

// ---- Lifecycle and drawing ----

bool UIMessageList::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    m_entrySize.x = m_extent.x;
    m_scrollStep = m_entrySize.y;
    for (RHXu32 c = 0; c < kChannelCount; ++c)
        if (m_channelIconFile[c] && *m_channelIconFile[c])
            m_channelIcons[c].set(m_channelIconFile[c], TextureInterface, false);
    if (m_savedInitRect[2] != 0)
    {
        m_initPosition = CPoint2I{m_savedInitRect[0], m_savedInitRect[1]};
        m_initExtent = CPoint2I{m_savedInitRect[2], m_savedInitRect[3]};
    }
    if (!m_haveReferences)
    {
        m_contentSizeRef = m_contentSize;
        m_iconBoundaryRef = m_iconBoundary;
        m_haveReferences = true;
    }
    m_scrolledPosition = m_position;
    return true;
}

void UIMessageList::OnSleep()
{
    CUIControlBase::OnSleep();
    m_savedInitRect[0] = 0;
    m_savedInitRect[1] = 0;
    m_savedInitRect[2] = m_initExtent.x;
    m_savedInitRect[3] = m_initExtent.y;
}

void UIMessageList::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!HoldResources())
        return;
    for (size_t c = 0; c < m_entries.size(); ++c)
    {
        const RHXi64 top = RHXi64(offset.y) + RHXi64(c) * m_entrySize.y;
        if (top + m_entrySize.y < updateRect.point.y)
            continue;
        if (top >= RHXi64(updateRect.point.y) + updateRect.extent.y)
            break;
        DrawLine(*m_entries[c], CPoint2I{offset.x, static_cast<RHXi32>(top)});
    }
    GSurface::clearModulateColor();
}

void UIMessageList::DrawLine(const Entry& entry, const CPoint2I& origin)
{
    CPoint2I pen{1, 0};
    const RHXi32 c = entry.channel;
    const CColorI lineColour =
        entry.useChannelColour && c >= 0 && c < static_cast<RHXi32>(kChannelCount * 2) ? m_colors[c] : entry.colour;
    if (c < static_cast<RHXi32>(kChannelCount) && !m_channelIcons[c].isNull())
    {
        GSurface::clearModulateColor();
        CRectI dst;
        dst.Set(origin.x + 1, origin.y, m_iconBoundary.extent.x, m_iconBoundary.extent.y);
        GSurface::drawBitmapStretch(m_channelIcons[c], dst);
        pen.x += m_textOffset + m_iconBoundary.extent.x;
    }
    CGraphicFont* font = ListFont();
    CUIStyle* profile = GetProfile();
    const CColorF lineColourF = ToColorF(lineColour);
    const CColorF shadow{0.0f, 0.0f, 0.0f, 0.5f};
    const TagList& tags = entry.tags;
    for (const Tag& tag : tags)
    {
        GSurface::setModulateColor(lineColourF);
        switch (tag.kind)
        {
        case Tag::KindString:
            if (font)
                GSurface::drawTextNShadow(font, CPoint2I{origin.x + pen.x, origin.y + pen.y}, tags.TextData(tag),
                                          tag.length, shadow);
            break;
        case Tag::KindImage:
            // Emoticons are drawn in their own colours.
            GSurface::clearModulateColor();
            if (profile && tag.index < profile->GetBitmapRectCount())
                GSurface::drawBitmapSR(profile->GetBitmapTexture(), CPoint2I{origin.x + pen.x, origin.y + pen.y},
                                       profile->GetBitmapRect(tag.index));
            break;
        case Tag::KindItem:
            GSurface::setModulateColor(ToColorF(tags.Item(tag).colour));
            if (font)
                GSurface::drawTextNShadow(font, CPoint2I{origin.x + pen.x, origin.y + pen.y}, tags.TextData(tag),
                                          tag.length, shadow);
            break;
        default: break;
        }
        pen.x += tag.width;
    }
}

// ---- Script methods ----

namespace
{
void AddMsgMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (UIMessageList* list = AsList(object))
        list->AddMsg(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
}

void AddMsgSysMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (UIMessageList* list = AsList(object))
        list->AddLine(argv[2]);
}

void ClearMethod(CObjectBase* object, RHXi32, const char**)
{
    if (UIMessageList* list = AsList(object))
        list->Reset();
}

void ScrollUpArrowMethod(CObjectBase* object, RHXi32, const char**)
{
    if (UIMessageList* list = AsList(object))
        list->ScrollArrow(-1);
}

void ScrollDownArrowMethod(CObjectBase* object, RHXi32, const char**)
{
    if (UIMessageList* list = AsList(object))
        list->ScrollArrow(1);
}

void ScrollUpMethod(CObjectBase* object, RHXi32, const char**)
{
    if (UIMessageList* list = AsList(object))
    {
        list->ScrollTo(0, -1);
        list->SetAutoScroll(true);
    }
}

void ScrollDownMethod(CObjectBase* object, RHXi32, const char**)
{
    if (UIMessageList* list = AsList(object))
    {
        list->ScrollTo(0, kBottom);
        list->SetAutoScroll(true);
    }
}

void SetContentSizeMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (UIMessageList* list = AsList(object))
        list->SetContentSize(std::atoi(argv[2]), std::atoi(argv[3]));
}

const char* GetPlayerTranInfoMethod(CObjectBase* object, RHXi32, const char**)
{
    UIMessageList* list = AsList(object);
    return list ? ScriptText::ReturnText(list->GetPlayerCode()) : "";
}

void SetNodeCountMethod(CObjectBase* object, RHXi32, const char** argv)
{
    if (UIMessageList* list = AsList(object))
        list->SetNodeCount(std::atoi(argv[2]));
}

RHXi32 GetNodeCountMethod(CObjectBase* object, RHXi32, const char**)
{
    UIMessageList* list = AsList(object);
    return list ? static_cast<RHXi32>(list->Entries().size()) : 0;
}

void RefreshMethod(CObjectBase* object, RHXi32, const char**)
{
    if (UIMessageList* list = AsList(object))
        list->SetNodeCount(static_cast<RHXi32>(list->Entries().size()));
}

void SetLastWhisperFunction(CObjectBase*, RHXi32, const char**)
{
    UIMessageList::SetLastWhisper();
}
} // namespace

void UIMessageList::InitScriptMethods()
{
    RegisterScriptMethodsIn(kClass);
    Con::addVoidMethod(kClass, "AddMsg", AddMsgMethod, "%ui.AddMsg(channel,text,mame1,name2,camp)", 7, 7);
    Con::addVoidMethod(kClass, "AddMsgSys", AddMsgSysMethod, "%ui.AddMsgSys(text)", 3, 3);
    Con::addVoidMethod(kClass, "Clear", ClearMethod, "%ui.Clear()", 2, 2);
    Con::addVoidMethod(kClass, "ScrollUpArrow", ScrollUpArrowMethod, "%ui.ScrollUpArrow()", 2, 2);
    Con::addVoidMethod(kClass, "ScrollDownArrow", ScrollDownArrowMethod, "%ui.ScrollDownArrow()", 2, 2);
    Con::addVoidMethod(kClass, "ScrollUp", ScrollUpMethod, "%ui.ScrollUp()", 2, 2);
    Con::addVoidMethod(kClass, "ScrollDown", ScrollDownMethod, "%ui.ScrollDown()", 2, 2);
    Con::addVoidMethod(kClass, "SetContentSize", SetContentSizeMethod, "%ui.SetContentSize(%x,%y)", 4, 4);
    Con::addStringMethod(kClass, "GetPlayerTranInfo", GetPlayerTranInfoMethod, "%ui.GetPlayerTranInfo()", 2, 2);
    Con::addVoidMethod(kClass, "SetNodeCount", SetNodeCountMethod, "%ui.SetNodeCount()", 3, 3);
    Con::addIntMethod(kClass, "GetNodeCount", GetNodeCountMethod, "%ui.GetNodeCount()", 2, 2);
    Con::addVoidMethod(kClass, "Refresh", RefreshMethod, "%ui.Refresh()", 2, 2);
    Con::addVoidMethod("GamePlay", "SetLastWhisper", SetLastWhisperFunction, "SetLastWhisper", 1, 1);
}
