// The text mark-up of labels, tooltips and game texts: its tag table, the layout records the
// controls carve from their chunk allocators, the game-link target lookup and tag stripping.
#pragma once

#include <cstddef>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/ResourceManager.h"

class CGraphicFont;

namespace UIMarkupTags
{
// The tags, in the order they are tried. A name ending in ':' takes an argument, one ending in '>'
// takes none. "gamelink" is no tag: an "a:" target starting with it makes the link a game link.
enum Tag : RHXi32
{
    TagFont,
    TagTag,
    TagColor,
    TagBitmap,
    TagStylePush,
    TagStylePop,
    TagBreak,
    TagJustLeft,
    TagJustRight,
    TagJustCenter,
    TagLink,
    TagLinkEnd,
    TagLeftMarginPercent,
    TagLeftMargin,
    TagRightMarginPercent,
    TagRightMargin,
    TagClip,
    TagClipEnd,
    TagDivision,
    TagTabStops,
    TagCount
};
// The tag names, indexed by Tag.
extern const char* const kTagNames[TagCount];
constexpr const char* kGameLinkPrefix = "gamelink";

// The text buffer of every control: 1023 characters and the terminator.
constexpr RHXu32 kTextCapacity = 1024;
// The script result of StripMarkupTags: 63 characters and the terminator.
constexpr RHXu32 kStrippedSize = 64;
// Bitmap names are copied into a buffer of this size before loading; longer names are refused.
constexpr RHXu32 kBitmapNameSize = 256;
// Font tag sizes outside 1..64 are text.
constexpr RHXi32 kMinFontSize = 1;
constexpr RHXi32 kMaxFontSize = 64;
// A tab always moves the pen on by this much, after the tab stop (if any).
constexpr RHXi32 kTabAdvance = 15;
// The height of the region list's sentinel: taller than any text.
constexpr RHXi32 kSentinelHeight = 8388607;
// A game-link id is exactly this long.
constexpr RHXu32 kGameLinkIdLength = 10;

// A target of the game-link table: what a 10-character id in an "a:" tag names.
struct GameLinkTargetInfo
{
    const char* displayName = nullptr; // inserted into the text in place of the id
    RHXu16 kind = 0;
    RHXf32 position[3] = {0, 0, 0};
};
// Looks a 10-character id up; false when the table does not know it. The game objects layer
// installs the real table at start-up; until then (and in a program without it) every id is
// unknown, so links stay ordinary links.
using GameLinkLookup = bool (*)(const char* id, GameLinkTargetInfo& target);
void SetGameLinkLookup(GameLinkLookup lookup); // null: no table
bool LookupGameLinkTarget(const char* id, GameLinkTargetInfo& target);

// Copies text without its tags, tabs, newlines and other control characters, at most 63
// characters, into one shared 64-byte result (valid until the next call). Null gives null.
const char* StripMarkupTags(const char* text);

// ---- Layout records, carved from a control's chunk allocators ----
struct FontCacheEntry
{
    char* face; // owned copy
    RHXu32 faceLength;
    RHXi32 size;
    CResourceRef font; // one reference for the life of the cache
    FontCacheEntry* next;
    CGraphicFont* Font() const;
};

struct BitmapCacheEntry
{
    const char* name; // points into the text buffer at parse time; compared with nameLength
    RHXu32 nameLength;
    CTextureRef texture;
    BitmapCacheEntry* next;
};

struct Style
{
    RHXu8 color[4];
    FontCacheEntry* font;
    bool used;
    Style* previous;
};

struct Link
{
    RHXu8 active;
    RHXu32 textStart;
    RHXu32 textLength;
    RHXu8 underline;
};

struct TextRun
{
    RHXu32 start;
    RHXu32 length;
    RHXi32 x, y;
    RHXi32 width;
    RHXi32 baseline;
    RHXi32 descent;
    Style* style;
    bool ellipsis;
    Link* link;
    TextRun* next;
};

struct Line
{
    RHXi32 y;
    RHXi32 height;
    RHXi32 division;
    RHXu32 textStart;
    RHXu32 textLength;
    TextRun* runs;
    Line* next;
};

struct Region
{
    RHXi32 x, y, width, height;
    Region* next;
};

// A placed bitmap is at the same time a region text must avoid.
struct PlacedBitmap : Region
{
    BitmapCacheEntry* bitmap;
    PlacedBitmap* nextBitmap;
};

struct LineTag
{
    RHXi32 number;
    RHXi32 y;
    LineTag* next;
};

// An entry of a control's game-link table, keyed by text position.
struct GameLinkEntry
{
    RHXf32 position[3];
    RHXu32 textPosition;
    RHXu16 kind;
};
} // namespace UIMarkupTags
