// HudFrame: what the portrait frames of the playing screen share: where they find the local player
// and the millisecond clock, the portrait file names built from a character's appearance values,
// the face-then-hair drawing of a player portrait, the images, rectangles and names of their
// drawing, the name colour of a player's PK standing, the bar arithmetic and the prepared item
// use aimed at a frame.
#pragma once

#include <cstddef>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Rect.h"

class CGraphicFont;
class ItemShortcut;
class Player;

namespace HudFrame
{
// The portrait names are formatted into buffers of this size (cut and terminated).
constexpr std::size_t kPortraitNameSize = 64;

// The local player (the game connection's control player by default) and the millisecond clock
// (the platform's real-time clock). Tests install their own; null puts the default back.
using PlayerSource = Player* (*)();
using Clock = RHXu32 (*)();
void SetPlayerSource(PlayerSource source);
void SetClock(Clock clock);
Player* LocalPlayer();
RHXu32 Now();

// The portrait of a player in the frames: "Player_Face_%02d_1%02d%d.png" with (body, face, face
// skin) and "Player_Hair_%02d_2%02d%d.png" with (body, hair, hair skin), below
// "Data/Character/Player/face/". The frames pass sex + 1 as body; the creation icon the values as
// given.
void FrameFaceName(char* out, std::size_t size, RHXi32 body, RHXi32 face, RHXi32 faceSkin);
void FrameHairName(char* out, std::size_t size, RHXi32 body, RHXi32 hair, RHXi32 hairSkin);
// The head control's pair: "Playerhead_%d_%d%d.png" and "Playerhair_%d_%d%d.png" with the sex.
void HeadFaceName(char* out, std::size_t size, RHXi32 sex, RHXi32 face, RHXi32 faceSkin);
void HeadHairName(char* out, std::size_t size, RHXi32 sex, RHXi32 hair, RHXi32 hairSkin);
// A monster's or NPC's face by the file name of its data record.
void MonsterFaceName(char* out, std::size_t size, const char* file);
void NpcFaceName(char* out, std::size_t size, const char* file);

// Loads a portrait image by name (interface texture, clamping off); a missing file leaves the
// handle empty. Releases the handle first.
void LoadPortraitImage(CTextureRef& image, const char* name);
// The face and then the hair, each stretched over the rectangle in the current modulate colour;
// an empty handle is skipped.
void DrawPortrait(const CTextureRef& face, const CTextureRef& hair, const CRectI& rect);

// Loads an interface image by name into an empty handle; a held image is kept, and no name leaves
// the handle as it is.
void LoadFrameImage(CTextureRef& image, const char* name, bool clamp = true);
// A frame's rectangle moved by the render offset, and whether a rectangle holds a point (its right
// and bottom edges are outside).
CRectI Moved(const CRectI& rect, const CPoint2I& by);
bool Holds(const CRectI& rect, const CPoint2I& point);
// The image stretched over the rectangle moved by the offset in plain colour; an empty handle is
// skipped.
void DrawFrameImage(const CTextureRef& image, const CRectI& rect, const CPoint2I& offset);
// The name as shown in a box of that width: whole when it fits the font, else cut at a line break
// within width - 10 and followed by "...". The result is cut at the buffer's end.
void FitName(char* out, std::size_t size, CGraphicFont& font, const char* name, RHXi32 width);

// The item shortcut of the prepared item use (an action waiting for the one object it is used
// on) the caster holds, or null: none prepared, or its item is gone, in which case the prepared
// use is dropped.
ItemShortcut* PreparedItemUse(Player& caster);
// Ends the prepared use clicked on a frame: used on the ghost when `use`, then dropped either way
// with the cursor put back.
void EndPreparedItemUse(bool use, RHXi32 ghostIndex);

// The name colour of a player by its PK standing (alpha 1): 0x860000 with PK flag 0x10 or 0x20 or
// a PK value of 10 or more, 0xFF0000 for 5-9, 0xFF8787 for 1-4; at 0 0x9D38E0 with the PvP flag,
// else white.
CColorF PlayerNameColor(const Player& player);

// A percentage current x 100 / maximum in floats, clamped to 0..100; 0 when the maximum is at
// most 0.0001 (a bar whose maximum is 0 or less is empty).
RHXf32 Percent(RHXi32 current, RHXi32 maximum);
// The filled width of a bar: truncate(width x percent) / 100 in integers (0 for a percentage that
// is not a finite number in range).
RHXi32 BarWidth(RHXi32 width, RHXf32 percent);
} // namespace HudFrame
