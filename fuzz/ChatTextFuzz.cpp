// Arbitrary chat text through the item-link reader at every offset and through the chat list's
// scanner and line layout. A link read must lie inside the text and end at its brace, a link
// that can be written must read back the same, and the laid-out lines must hold the scanned text
// (text runs, emoticons, links and player codes) in order, every line within its width or alone.
#include <cstdint>
#include <cstring>
#include <string>

#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "SyntheticFont.h"
#include "UIScriptStart.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"

namespace
{
// Ids below 0x800000 name an item; the rest do not.
bool SomeItems(RHXu32 id, const ItemLinkAttributes&, TextEditItemInfo& info)
{
    if (id >= 0x800000)
        return false;
    info = {id % 3 != 0, std::string(id % 70, 'n'), static_cast<RHXi32>(id % 5), static_cast<RHXi32>(id % 8),
            static_cast<RHXi32>(id % 7), "ITEM0-0-" + std::to_string(id)};
    return true;
}

UIMessageList* Setup()
{
    StartUIScriptEngine();
    Platform::SetWindowClientSize(1024, 768);
    gResourceManager->AddInstance("fonts/Fuzz_12.fnt", MakeSyntheticFont().release(), false);
    TextEditHooks.findItem = SomeItems;
    auto* list = new UIMessageList;
    list->SetListFont(CGraphicFont::acquire("Fuzz", 12, "fonts"));
    return list;
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void CheckLinks(const std::string& text)
{
    const RHXi32 size = static_cast<RHXi32>(text.size());
    for (RHXi32 at = 0; at < size; ++at)
    {
        ItemLinkReading link;
        if (!ReadItemLink(text.data(), size, at, link))
            continue;
        Check(link.length >= 30 && at + link.length <= size && text[at + link.length - 1] == '}');
        ItemLinkContent content;
        content.id = link.id;
        for (int v = 0; v < kItemLinkValueCount; ++v)
            content.values[v] = link.values[v];
        for (RHXu32 i = 0; i < kItemLinkAttributeCount; ++i)
            if (link.attributes.mask & (RHXu64(1) << i))
                content.attributes[i] = static_cast<RHXu8>(link.attributes.values[i] + 1);
        char out[64];
        const RHXi32 n = WriteItemLink(content, out, sizeof out);
        if (n == 0)
            continue;
        Check(static_cast<RHXi32>(std::strlen(out)) == n);
        ItemLinkReading again;
        Check(ReadItemLink(out, n, 0, again) && again.id == link.id && again.length == n);
        for (int v = 0; v < kItemLinkValueCount; ++v)
            Check(again.values[v] == link.values[v]);
    }
}

std::string Flatten(const UIMessageList::TagList& tags)
{
    std::string out;
    for (const UIMessageList::Tag& tag : tags)
        if (tag.kind == UIMessageList::Tag::KindString)
            out += tags.Text(tag);
        else
            out += '\x01';
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static UIMessageList* list = Setup();
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckLinks(text);
    const std::string message = text.substr(0, std::strlen(text.c_str()));
    list->m_contentSize.x = 5 + data[0] % 128; // lines of 0 .. 127 pixels
    list->m_textOffset = 0;
    UIMessageList::ParseText(*list, message.c_str());
    const std::string scanned = Flatten(UIMessageList::ParsedTags());
    Check(scanned.size() <= UIMessageList::kMaxMessageBytes);
    const size_t before = list->Entries().size();
    list->LayOutParsedTags(0, message, "0", nullptr, false, 0, false);
    Check(UIMessageList::ParsedTags().empty());
    std::string laid;
    const RHXi32 lineWidth = list->m_contentSize.x - 5;
    for (size_t e = before; e < list->Entries().size(); ++e)
    {
        const auto& tags = list->Entries()[e]->tags;
        RHXi32 width = 0;
        for (const UIMessageList::Tag& tag : tags)
            width += tag.width;
        Check(width <= lineWidth || tags.size() == 1);
        laid += Flatten(tags);
    }
    Check(laid == scanned);
    list->Reset();
    return 0;
}
