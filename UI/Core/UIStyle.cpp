// Control profiles: fields, template copy, resource use counting, the bitmap-array cut and the
// "UIStyle" console type.
#include "UI/Core/UIStyle.h"

#include <cstring>
#include <unordered_set>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

namespace
{

// Fonts are designed for a 1024 x 768 client; smaller clients scale them down. The height factor
// is the single-precision value of 1/768 that the scaling has always used.
constexpr RHXi32 kReferenceWidth = 1024;
constexpr RHXi32 kReferenceHeight = 768;
constexpr RHXf32 kInverseReferenceHeight = 0.0013020834f;
constexpr RHXf32 kInverseReferenceWidth = 1.0f / 1024.0f;
constexpr RHXf64 kFontSizeRounding = 0.55;

// The profile pixels are read through the texture's kept bitmap (texture type 1, not clamped).
constexpr RHXu32 kProfileTextureType = TextureKeepBitmap;
constexpr bool kProfileTextureClamp = false;

const CEnumTable::Row kJustifyRows[] = {
    {CUIStyle::JustifyLeft, "left"},
    {CUIStyle::JustifyCenter, "center"},
    {CUIStyle::JustifyRight, "right"},
    {CUIStyle::JustifyTopRect, "toperect"},
};
const CEnumTable kJustifyTable{4, kJustifyRows};

CUIStyle::FontAcquirer gFontAcquirer = &CGraphicFont::acquire;

// Every profile object that exists, so that a holder of a pointer can tell a deleted one.
std::unordered_set<const CUIStyle*>& LiveProfiles()
{
    static std::unordered_set<const CUIStyle*> profiles;
    return profiles;
}

const char* EmptyText()
{
    return gStringTable ? gStringTable->Intern("") : "";
}

bool IsEmpty(const char* text)
{
    return !text || !*text;
}

bool SameColor(const CColorI& a, const CColorI& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// ---- The console type "UIStyle" ----

char gProfileNameText[kValueTextSize];

const char* GetUIStyle(void* data, const CEnumTable*, RHXu32)
{
    const CUIStyle* profile = *static_cast<CUIStyle**>(data);
    const char* name = CUIStyle::IsLive(profile) ? profile->GetName() : nullptr;
    FormatString(gProfileNameText, sizeof gProfileNameText, "%s", name ? name : "");
    return gProfileNameText;
}

void SetUIStyle(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    CUIStyle*& held = *static_cast<CUIStyle**>(data);
    CUIStyle* chosen = nullptr;
    if (argc != 1 || !CUIStyle::Find(argv[0], chosen))
        CUIStyle::Find(CUIStyle::kDefaultName, chosen);
    if (chosen == held)
        return;
    // A profile that was deleted meanwhile has nothing left to release.
    if (held && CUIStyle::IsLive(held))
        held->ReleaseResources();
    held = chosen;
}

} // namespace

CClass<CUIStyle> CUIStyle::sClassRecord("CUIStyle");

CClassBase* CUIStyle::GetClassRecord() const
{
    return &sClassRecord;
}

CUIStyle::CUIStyle()
    : m_fontType(EmptyText()), m_fontColor(m_fontColors[0]), m_fontColorHL(m_fontColors[1]),
      m_fontColorNA(m_fontColors[2]), m_fontColorSEL(m_fontColors[3]), m_bitmap(EmptyText()),
      m_soundButtonDown(EmptyText()), m_soundButtonOver(EmptyText()), m_soundRightMouseDown(EmptyText())
{
    SetFlags(ObjectFlags::MemberFieldsOpen | ObjectFlags::DynamicFieldsOpen);
    LiveProfiles().insert(this);
    CUIStyle* style = nullptr;
    if (Find(kDefaultName, style))
        CopyLookFrom(*style, true);
}

CUIStyle::~CUIStyle()
{
    m_bitmapArrayRects.Free();
    m_texture.release();
    m_font.Release();
    LiveProfiles().erase(this);
}

void CUIStyle::InitPersistFields()
{
    CObjectBase::InitPersistFields();
    CClassBase::AddField("tab", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_tab));
    CClassBase::AddField("canKeyFocus", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_canKeyFocus));
    CClassBase::AddField("mouseOverSelected", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_mouseOverSelected));
    CClassBase::AddField("modal", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_modal));
    CClassBase::AddField("opaque", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_opaque));
    CClassBase::AddField("fillColor", TypeColorI, OBJECT_FIELD_OFFSET(CUIStyle, m_fillColor));
    CClassBase::AddField("fillColorHL", TypeColorI, OBJECT_FIELD_OFFSET(CUIStyle, m_fillColorHL));
    CClassBase::AddField("fillColorNA", TypeColorI, OBJECT_FIELD_OFFSET(CUIStyle, m_fillColorNA));
    CClassBase::AddField("border", TypeS32, OBJECT_FIELD_OFFSET(CUIStyle, m_border));
    CClassBase::AddField("borderThickness", TypeS32, OBJECT_FIELD_OFFSET(CUIStyle, m_borderThickness));
    CClassBase::AddField("borderColor", TypeColorI, OBJECT_FIELD_OFFSET(CUIStyle, m_borderColor));
    CClassBase::AddField("borderColorHL", TypeColorI, OBJECT_FIELD_OFFSET(CUIStyle, m_borderColorHL));
    CClassBase::AddField("borderColorNA", TypeColorI, OBJECT_FIELD_OFFSET(CUIStyle, m_borderColorNA));
    CClassBase::AddField("fontType", TypeString, OBJECT_FIELD_OFFSET(CUIStyle, m_fontType));
    CClassBase::AddField("fontSize", TypeS32, OBJECT_FIELD_OFFSET(CUIStyle, m_fontSize));
    const RHXi32 colors = OBJECT_FIELD_OFFSET(CUIStyle, m_fontColors);
    const RHXi32 colorSize = static_cast<RHXi32>(sizeof(CColorI));
    CClassBase::AddField("fontColors", TypeColorI, colors, kFontColorCount);
    const char* const colorNames[kFontColorCount] = {"fontColor",      "fontColorHL",    "fontColorNA",
                                                     "fontColorSEL",   "fontColorUser0", "fontColorUser1",
                                                     "fontColorUser2", "fontColorUser3", "fontColorUser4",
                                                     "fontColorUser5"};
    for (RHXu32 i = 0; i < kFontColorCount; ++i)
        CClassBase::AddField(colorNames[i], TypeColorI, colors + static_cast<RHXi32>(i) * colorSize);
    CClassBase::AddField("justify", TypeEnum, OBJECT_FIELD_OFFSET(CUIStyle, m_justify), 1, &kJustifyTable);
    CClassBase::AddField("textOffset", TypePoint2I, OBJECT_FIELD_OFFSET(CUIStyle, m_textOffset));
    CClassBase::AddField("autoSizeWidth", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_autoSizeWidth));
    CClassBase::AddField("autoSizeHeight", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_autoSizeHeight));
    CClassBase::AddField("returnTab", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_returnTab));
    CClassBase::AddField("numbersOnly", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_numbersOnly));
    CClassBase::AddField("cursorColor", TypeColorI, OBJECT_FIELD_OFFSET(CUIStyle, m_cursorColor));
    CClassBase::AddField("bitmap", TypeFilename, OBJECT_FIELD_OFFSET(CUIStyle, m_bitmap));
    CClassBase::AddField("SoundButtonDown", TypeString, OBJECT_FIELD_OFFSET(CUIStyle, m_soundButtonDown));
    CClassBase::AddField("SoundButtonOver", TypeString, OBJECT_FIELD_OFFSET(CUIStyle, m_soundButtonOver));
    CClassBase::AddField("SoundRightMouseDown", TypeString, OBJECT_FIELD_OFFSET(CUIStyle, m_soundRightMouseDown));
    CClassBase::AddField("FillAsTile", TypeBool, OBJECT_FIELD_OFFSET(CUIStyle, m_fillAsTile));
}

bool CUIStyle::OnAdd()
{
    CSetBase* group = GetRootSet(RootSet::GuiDataGroup);
    if (!group)
    {
        Con::error("CUIStyle %s: there is no GuiDataGroup to hold the profile", GetName() ? GetName() : "");
        return false;
    }
    if (!CObjectBase::OnAdd())
        return false;
    group->AddObject(this);
    return true;
}

void CUIStyle::CopyLookFrom(const CUIStyle& other, bool withFillAsTile)
{
    m_tab = other.m_tab;
    m_canKeyFocus = other.m_canKeyFocus;
    m_opaque = other.m_opaque;
    m_fillColor = other.m_fillColor;
    m_fillColorHL = other.m_fillColorHL;
    m_fillColorNA = other.m_fillColorNA;
    m_border = other.m_border;
    m_borderThickness = other.m_borderThickness;
    m_borderColor = other.m_borderColor;
    m_borderColorHL = other.m_borderColorHL;
    m_borderColorNA = other.m_borderColorNA;
    m_fontType = other.m_fontType;
    m_fontSize = other.m_fontSize;
    for (RHXu32 i = 0; i < kFontColorCount; ++i)
        m_fontColors[i] = other.m_fontColors[i];
    m_bitmap = other.m_bitmap;
    m_textOffset = other.m_textOffset;
    m_soundButtonDown = other.m_soundButtonDown;
    m_soundButtonOver = other.m_soundButtonOver;
    m_soundRightMouseDown = other.m_soundRightMouseDown;
    m_modal = other.m_modal;
    m_justify = other.m_justify;
    m_autoSizeWidth = other.m_autoSizeWidth;
    m_autoSizeHeight = other.m_autoSizeHeight;
    m_returnTab = other.m_returnTab;
    m_numbersOnly = other.m_numbersOnly;
    m_cursorColor = other.m_cursorColor;
    if (withFillAsTile)
        m_fillAsTile = other.m_fillAsTile;
}

void CUIStyle::SetFontAcquirer(FontAcquirer acquirer)
{
    gFontAcquirer = acquirer ? acquirer : &CGraphicFont::acquire;
}

RHXi32 CUIStyle::ScaleFontSize(RHXi32 fontSize, RHXi32 clientWidth, RHXi32 clientHeight)
{
    if (clientWidth == 0 || clientHeight == 0)
        return fontSize;
    // The product is formed in 64 bits: a script may give any font size.
    if (clientHeight < kReferenceHeight)
    {
        const RHXf32 scaled = static_cast<RHXf32>(static_cast<RHXi64>(clientHeight) * fontSize) * kInverseReferenceHeight;
        return Con::truncToInt(static_cast<RHXf64>(scaled) + kFontSizeRounding);
    }
    if (clientWidth < kReferenceWidth)
    {
        const RHXf32 scaled = static_cast<RHXf32>(static_cast<RHXi64>(clientWidth) * fontSize) * kInverseReferenceWidth;
        return Con::truncToInt(static_cast<RHXf64>(scaled) + kFontSizeRounding);
    }
    return fontSize;
}

bool CUIStyle::LoadBitmap()
{
    return m_texture.set(m_bitmap, kProfileTextureType, kProfileTextureClamp);
}

void CUIStyle::AcquireResources()
{
    if (m_useCount++ != 0)
        return;
    const char* cacheDirectory = Con::getVariable("$GUI::fontCacheDirectory");
    RHXi32 width = 0, height = 0;
    Platform::GetWindowClientSize(width, height);
    const RHXi32 size = ScaleFontSize(m_fontSize, width, height);
    // The acquisition would raise a size below 1 to its smallest font; such a size means no font.
    CResourceRef font = size >= 1 ? gFontAcquirer(m_fontType, size, cacheDirectory) : CResourceRef();
    m_font = font;
    if (!GetFont())
    {
        m_font.Release();
        Con::error("Failed to load/create profile font (%s/%d)", m_fontType ? m_fontType : "", size);
    }
    if (!IsEmpty(m_bitmap) && !LoadBitmap())
        Con::error("Failed to load profile bitmap (%s)", m_bitmap);
}

void CUIStyle::ReleaseResources()
{
    if (m_useCount == 0)
        return;
    if (--m_useCount != 0)
        return;
    m_font.Release();
    m_texture.release();
}

CGraphicFont* CUIStyle::GetFont() const
{
    return m_font.Get<CGraphicFont>();
}

RHXu32 CUIStyle::BuildBitmapArrayRects()
{
    if (m_bitmapArrayRects.Count() != 0)
        return m_bitmapArrayRects.Count();
    if (m_texture.isNull() || !m_texture->bitmap)
    {
        Con::printf("Unable to load images.");
        return 0;
    }
    return CutBitmapArray(*m_texture->bitmap, m_bitmapArrayRects);
}

void CUIStyle::SyncFromNamedProfile()
{
    CUIStyle* named = nullptr;
    if (!GetName() || !Find(GetName(), named))
        return;
    if (named != this)
        CopyLookFrom(*named, false);
    m_bitmapArrayRects.Clear();
    if (IsEmpty(m_bitmap))
    {
        // No bitmap any more: the old one must not be cut for the new look.
        m_texture.release();
        return;
    }
    if (!LoadBitmap())
        Con::error("Error! Failed to load image: (%s)", m_bitmap);
}

bool CUIStyle::Find(const char* name, CUIStyle*& profile)
{
    profile = dynamic_cast<CUIStyle*>(LookupObject(name));
    return profile != nullptr;
}

bool CUIStyle::IsLive(const CUIStyle* profile)
{
    return profile && LiveProfiles().count(profile) != 0;
}

// The layout of a profile bitmap: pixel (0, 0) gives the separator colour; pieces are areas of
// other colours between separator lines, cut band by band from the top and left to right within
// a band. A band starts at a row whose pixel in the band column is not the separator, and ends
// where that column meets the separator again; each piece reaches down its own left column to the
// separator. The band column is column 0 when the pieces start at the left edge; a bitmap framed
// on the left by a separator line uses the first column that is not wholly separator instead
// (column 0 there holds no piece, and scanning it would find none).
RHXu32 CutBitmapArray(const CGraphicImage& image, CDynamicArray<CRectI>& rects)
{
    rects.Clear();
    CColorI separator;
    if (!image.getColor(0, 0, separator))
        return 0;
    const RHXi32 width = static_cast<RHXi32>(image.getWidth());
    const RHXi32 height = static_cast<RHXi32>(image.getHeight());
    // A pixel that cannot be read counts as separator, so a piece never reaches past it.
    auto isSeparator = [&](RHXi32 x, RHXi32 y) {
        CColorI color;
        return !image.getColor(static_cast<RHXu32>(x), static_cast<RHXu32>(y), color) || SameColor(color, separator);
    };

    RHXi32 bandColumn = 0;
    for (; bandColumn < width; ++bandColumn)
    {
        RHXi32 y = 0;
        while (y < height && isSeparator(bandColumn, y))
            ++y;
        if (y < height)
            break;
    }
    if (bandColumn == width)
        return 0; // all one colour: no piece

    RHXi32 y = 0;
    RHXi32 top = 0;
    while (y < height)
    {
        if (isSeparator(bandColumn, y))
        {
            ++y;
            top = y;
            continue;
        }
        RHXi32 x = 0;
        while (x < width)
        {
            if (isSeparator(x, y))
            {
                ++x;
                continue;
            }
            const RHXi32 left = x;
            while (x < width && !isSeparator(x, y))
                ++x;
            RHXi32 bottom = y;
            while (bottom < height && !isSeparator(left, bottom))
                ++bottom;
            CRectI piece;
            piece.Set(left, top, x - left, bottom - top);
            rects.PushBack(piece);
        }
        // The band ends where its column meets the separator; the row at top is not one, so the
        // scan always moves on.
        y = top;
        while (y < height && !isSeparator(bandColumn, y))
            ++y;
        top = y;
    }
    return rects.Count();
}

void registerUIStyleType()
{
    Con::registerType("UIStyle", TypeUIStyle, sizeof(CUIStyle*), GetUIStyle, SetUIStyle);
}
