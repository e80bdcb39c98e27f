// The shared pieces of the portrait frames: seams, portrait names, portrait drawing, frame images
// and names, name colours, bar arithmetic and the prepared item use.
#include "UI/HUD/HudFrame.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "GamePlay/Common/ClientGameplayAction.h"
#include "GamePlay/Common/ClientGameplayParam.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Clock.h"

namespace
{
Player* DefaultPlayerSource()
{
    return ClientGameplayState::GetControlPlayer();
}

HudFrame::PlayerSource gPlayerSource = DefaultPlayerSource;
HudFrame::Clock gClock = GetRealTimeMs;

constexpr const char* kPlayerFaceFolder = "Data/Character/Player/face/";

// snprintf never writes past the buffer and always terminates it; a value too wide for its
// place only makes the name longer, and the name is cut at the buffer's end.
void Format(char* out, std::size_t size, const char* format, RHXi32 a, RHXi32 b, RHXi32 c)
{
    if (!out || size == 0)
        return;
    std::snprintf(out, size, format, kPlayerFaceFolder, a, b, c);
}
} // namespace

namespace HudFrame
{
void SetPlayerSource(PlayerSource source)
{
    gPlayerSource = source ? source : DefaultPlayerSource;
}

void SetClock(Clock clock)
{
    gClock = clock ? clock : GetRealTimeMs;
}

Player* LocalPlayer()
{
    return gPlayerSource();
}

RHXu32 Now()
{
    return gClock();
}

void FrameFaceName(char* out, std::size_t size, RHXi32 body, RHXi32 face, RHXi32 faceSkin)
{
    Format(out, size, "%sPlayer_Face_%02d_1%02d%d.png", body, face, faceSkin);
}

void FrameHairName(char* out, std::size_t size, RHXi32 body, RHXi32 hair, RHXi32 hairSkin)
{
    Format(out, size, "%sPlayer_Hair_%02d_2%02d%d.png", body, hair, hairSkin);
}

void HeadFaceName(char* out, std::size_t size, RHXi32 sex, RHXi32 face, RHXi32 faceSkin)
{
    Format(out, size, "%sPlayerhead_%d_%d%d.png", sex, face, faceSkin);
}

void HeadHairName(char* out, std::size_t size, RHXi32 sex, RHXi32 hair, RHXi32 hairSkin)
{
    Format(out, size, "%sPlayerhair_%d_%d%d.png", sex, hair, hairSkin);
}

void MonsterFaceName(char* out, std::size_t size, const char* file)
{
    if (out && size)
        std::snprintf(out, size, "Data/Character/Monster/face/%s", file ? file : "");
}

void NpcFaceName(char* out, std::size_t size, const char* file)
{
    if (out && size)
        std::snprintf(out, size, "Data/Character/NPC/face/%s", file ? file : "");
}

void LoadPortraitImage(CTextureRef& image, const char* name)
{
    image.release();
    if (name && *name)
        image.set(name, TextureInterface, false);
}

void DrawPortrait(const CTextureRef& face, const CTextureRef& hair, const CRectI& rect)
{
    if (!face.isNull())
        GSurface::drawBitmapStretch(face, rect);
    if (!hair.isNull())
        GSurface::drawBitmapStretch(hair, rect);
}

void LoadFrameImage(CTextureRef& image, const char* name, bool clamp)
{
    if (image.isNull() && name && *name)
        image.set(name, TextureInterface, clamp);
}

CRectI Moved(const CRectI& rect, const CPoint2I& by)
{
    CRectI out = rect;
    out.point.x += by.x;
    out.point.y += by.y;
    return out;
}

bool Holds(const CRectI& r, const CPoint2I& p)
{
    return p.x >= r.point.x && p.y >= r.point.y && p.x < r.point.x + r.extent.x && p.y < r.point.y + r.extent.y;
}

void DrawFrameImage(const CTextureRef& image, const CRectI& rect, const CPoint2I& offset)
{
    if (image.isNull())
        return;
    GSurface::clearModulateColor();
    GSurface::drawBitmapStretch(image, Moved(rect, offset));
}

void FitName(char* out, std::size_t size, CGraphicFont& font, const char* name, RHXi32 width)
{
    if (!out || size == 0)
        return;
    std::snprintf(out, size, "%s", name);
    if (font.getTextWidth(name) > width)
    {
        const RHXu32 cut = font.findLineBreak(name, static_cast<RHXu32>(std::strlen(name)), width - 10, false);
        std::snprintf(out, size, "%.*s...", static_cast<int>(cut), name);
    }
}

ItemShortcut* PreparedItemUse(Player& caster)
{
    ClientGameplayState& state = GetClientGameplayState();
    ClientGameplayAction* prepared = state.GetPrepareAction();
    if (!prepared || prepared->GetTypeId() != 6 || prepared->GetParamCount() != 1)
        return nullptr;
    const auto* place = dynamic_cast<const ClientGameplayParam_ShortcutInfo*>(prepared->GetCurrentParam());
    auto* item = dynamic_cast<ItemShortcut*>(
        place ? caster.GetShortcutBySlotType(place->slot.slotType, place->slot.slotIndex, place->slot.subIndex)
              : nullptr);
    if (!item || !item->GetItem())
    {
        state.ClearPrepareAction();
        return nullptr;
    }
    return item;
}

void EndPreparedItemUse(bool use, RHXi32 ghostIndex)
{
    ClientGameplayState& state = GetClientGameplayState();
    if (use)
    {
        auto param = std::make_unique<ClientGameplayParam_ObjectInfo>();
        param->ghostIndex = ghostIndex;
        state.AddPrepareParam(std::move(param));
        state.CommitPrepareAction();
    }
    state.ClearPrepareAction();
    state.CancelAction();
    state.ResetCursor(0);
    state.SetCursorMode(0);
}

CColorF PlayerNameColor(const Player& player)
{
    RHXu32 rgb = 0xFFFFFF;
    if ((player.m_pkFlags & 0x30) != 0 || player.m_pkValue >= 10)
        rgb = 0x860000;
    else if (player.m_pkValue >= 5)
        rgb = 0xFF0000;
    else if (player.m_pkValue >= 1)
        rgb = 0xFF8787;
    else if (player.GetPvPFlag())
        rgb = 0x9D38E0;
    CColorF color;
    color.setFromRGB(rgb, 1.0f);
    return color;
}

RHXf32 Percent(RHXi32 current, RHXi32 maximum)
{
    if (static_cast<RHXf32>(maximum) <= 0.0001f)
        return 0.0f;
    const RHXf32 p = static_cast<RHXf32>(current) * 100.0f / static_cast<RHXf32>(maximum);
    return p < 0.0f ? 0.0f : (p > 100.0f ? 100.0f : p);
}

RHXi32 BarWidth(RHXi32 width, RHXf32 percent)
{
    if (!std::isfinite(percent) || percent <= 0.0f)
        return 0;
    const RHXf32 product = static_cast<RHXf32>(width) * (percent > 100.0f ? 100.0f : percent);
    if (!(std::fabs(product) < 2.0e9f))
        return 0;
    return static_cast<RHXi32>(product) / 100;
}
} // namespace HudFrame
