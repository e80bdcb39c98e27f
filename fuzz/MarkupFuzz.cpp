// Lays out arbitrary marked-up text in a control (a font built in code, a game-link table that
// knows one id) and strips its tags. The first two bytes choose the width and the text inset.
#include <cstdint>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "SyntheticFont.h"
#include "UIScriptStart.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIMarkupTags.h"
#include "UI/Core/UIStyle.h"

namespace
{
// A solid box 10 high at x origin 1 for the glyph, or an empty glyph when width is 0.
void AddBox(CGraphicFont& font, RHXu32 code, RHXu16 width, RHXi16 advance)
{
    AddSolidGlyph(font, code, width, width ? 10 : 0, 1, 10, advance);
}

// Fonts of the sizes the tags snap to, entered into the resource cache under their file names.
void AddFonts()
{
    for (RHXi32 size = 10; size <= 34; size += 2)
    {
        auto* font = new CGraphicFont;
        AddBox(*font, ' ', 0, 8);
        for (RHXu32 code = 33; code <= 126; ++code)
            AddBox(*font, code, 6, static_cast<RHXi16>(4 + size / 4));
        font->pack(static_cast<RHXu32>(size + 4), static_cast<RHXu32>(size));
        const std::string path = "fonts/Fuzz_" + std::to_string(size) + ".fnt";
        gResourceManager->AddInstance(path.c_str(), font, false);
    }
}

bool KnownLink(const char* id, UIMarkupTags::GameLinkTargetInfo& target)
{
    if (std::strcmp(id, "AAAAAAAAAA") != 0)
        return false;
    target.displayName = "Far Castle of the Long Name";
    target.kind = 1;
    return true;
}

CUIControlBase* Setup()
{
    StartUIScriptEngine();
    Platform::SetWindowClientSize(800, 600);
    AddFonts();
    Con::evaluate("new CUIStyle(style_default) { fontType = \"Fuzz\"; fontSize = 12; fillColorHL = \"1 2 3 255\"; };");
    UIMarkupTags::SetGameLinkLookup(KnownLink);
    auto* control = new CUIControlBase;
    CUIStyle::Find("style_default", control->m_profile);
    return control;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CUIControlBase* control = Setup();
    if (size < 2)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2); // cut at the first zero
    // Widths up to 510, and now and then a negative or a huge one (scripts may set any extent).
    const RHXi32 width = data[0] == 255 ? 2147483647 : data[0] == 254 ? -100 : data[0] * 2;
    control->m_extent = {width, 20};
    control->m_textInset = data[1] % 32;
    control->m_centreVertically = (data[1] & 0x40) != 0;
    control->m_fixedLineCount = (data[1] & 0x80) ? 3 : -1;
    control->SetMarkupText(text.c_str());
    control->ParseMarkup();
    control->FindRunAt(data[0], data[1]);
    UIMarkupTags::StripMarkupTags(text.c_str());
    return 0;
}
