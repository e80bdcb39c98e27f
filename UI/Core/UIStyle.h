// Control profiles: the shared look of interface controls (flags, colours, font, frame bitmap cut
// into pieces, button sounds), with the font and bitmap loaded only while some control uses them.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectBase.h"

class CGraphicFont;

// The console type of every control's "profile" field: one CUIStyle pointer per element.
constexpr RHXi32 TypeUIStyle = 24;

// A script object of class "CUIStyle", declared by name in the interface scripts and shared by
// many controls. Main thread only.
class CUIStyle : public CObjectBase
{
  public:
    // The fallback of controls without a profile and the template of every new profile.
    static constexpr const char* kDefaultName = "style_default";
    static constexpr RHXu32 kFontColorCount = 10;
    // Text alignment values of "justify".
    enum Justify : RHXi32
    {
        JustifyLeft = 0,
        JustifyRight = 1,
        JustifyCenter = 2,
        JustifyTopRect = 3,
    };
    // The font acquisition the profile uses: CGraphicFont::acquire unless a test installs another.
    using FontAcquirer = CResourceRef (*)(const char* face, RHXi32 size, const char* directory);

    // The built-in defaults, then the listed fields of "style_default" when it exists.
    CUIStyle();
    ~CUIStyle() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CUIStyle> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    // The persistent fields in their registration order (the class record's init runs it).
    static void InitPersistFields();
    static void RegisterFields() { InitPersistFields(); }

    // Registers, then joins GuiDataGroup, which owns the profile until shutdown. Refused (false,
    // with an error) when that group does not exist.
    bool OnAdd() override;

    // One more user; the first loads the font (scaled to the main window's client size) and the
    // bitmap. A missing font or bitmap is reported; the profile stays in use without it.
    void AcquireResources();
    // One user less (nothing at 0); the last gives the font and the bitmap back. The cut pieces stay.
    void ReleaseResources();
    // Cuts the bitmap into its pieces once and returns their count; 0 without a loaded bitmap.
    // Callers check the count before they read a piece.
    RHXu32 BuildBitmapArrayRects();
    // Takes the look of the profile object that now bears this profile's name (a script may
    // declare the name again, which makes a new object); the pieces are cut again on next use.
    void SyncFromNamedProfile();
    // True, with the profile, when an object of that name exists and is a profile.
    static bool Find(const char* name, CUIStyle*& profile);

    // True while the profile object exists (it was constructed and not yet destroyed). Holders of
    // a profile pointer ask before they touch it, since a script may delete a profile.
    static bool IsLive(const CUIStyle* profile);

    static void SetFontAcquirer(FontAcquirer acquirer); // null: CGraphicFont::acquire
    // The font size for the client size: the height rule below 768 rows, else the width rule
    // below 1024 columns, else the size itself (both sizes must be non-zero for a rule to apply).
    static RHXi32 ScaleFontSize(RHXi32 fontSize, RHXi32 clientWidth, RHXi32 clientHeight);

    // The loaded font, or null (not in use, or it could not be loaded).
    CGraphicFont* GetFont() const;
    // The handle of the loaded font (empty when none), for controls that hold a reference of their own.
    const CResourceRef& GetFontResource() const { return m_font; }
    const CTextureRef& GetBitmapTexture() const { return m_texture; }
    RHXi32 GetUseCount() const { return m_useCount; }
    RHXu32 GetBitmapRectCount() const { return m_bitmapArrayRects.Count(); }
    // A cut piece; index must be below the count BuildBitmapArrayRects returned.
    const CRectI& GetBitmapRect(RHXu32 index) const { return m_bitmapArrayRects[index]; }

    // ---- Persistent fields (controls read them directly) ----
    bool m_tab = false;
    bool m_canKeyFocus = false;
    bool m_mouseOverSelected = false;
    bool m_modal = false;
    bool m_opaque = false;
    CColorI m_fillColor{0, 0, 0, 0};
    CColorI m_fillColorHL{0, 0, 0, 0};
    CColorI m_fillColorNA{0, 0, 0, 0};
    RHXi32 m_border = 0;
    RHXi32 m_borderThickness = 1;
    CColorI m_borderColor{0, 0, 0, 0};
    CColorI m_borderColorHL{0, 0, 0, 0};
    CColorI m_borderColorNA{0, 0, 0, 0};
    const char* m_fontType;
    RHXi32 m_fontSize = 0;
    // The ten font colours; the first four are also reachable by name below.
    CColorI m_fontColors[kFontColorCount] = {};
    CColorI& m_fontColor;    // 0: normal text
    CColorI& m_fontColorHL;  // 1: highlighted text
    CColorI& m_fontColorNA;  // 2: text of a control that is not active
    CColorI& m_fontColorSEL; // 3: selected text
    RHXi32 m_justify = JustifyLeft;
    CPoint2I m_textOffset{0, 0};
    bool m_autoSizeWidth = false;
    bool m_autoSizeHeight = false;
    bool m_returnTab = false;
    bool m_numbersOnly = false;
    CColorI m_cursorColor{0, 0, 0, 0};
    const char* m_bitmap;
    const char* m_soundButtonDown;
    const char* m_soundButtonOver;
    const char* m_soundRightMouseDown;
    bool m_fillAsTile = false;

  private:
    // The look shared by the template copy and the refresh; FillAsTile only for the template.
    void CopyLookFrom(const CUIStyle& other, bool withFillAsTile);
    // Loads the bitmap as the frame pieces need it (pixels kept, no clamping).
    bool LoadBitmap();

    CResourceRef m_font;
    CTextureRef m_texture;
    CDynamicArray<CRectI> m_bitmapArrayRects;
    RHXi32 m_useCount = 0;
};

// Cuts an image into its pieces (see UIStyle.cpp for the layout rules) and returns their count.
RHXu32 CutBitmapArray(const CGraphicImage& image, CDynamicArray<CRectI>& rects);

// Registers the console type "UIStyle" (id 24). The application's init runs it before the class
// records initialise, as every control class has a field of the type.
void registerUIStyleType();
