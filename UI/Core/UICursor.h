// Cursor objects: a drawn mouse cursor described by script (bitmap with a hot spot, an optional
// pulsing colour and an optional overlay image under or over it), drawn for whichever caller asks.
#pragma once

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Point.h"
#include "Script/Objects/ObjectBase.h"

// A script object of class "CUICursor" (not a control). Main thread only; Render inside the GL
// context of the drawing layer.
class CUICursor : public CObjectBase
{
  public:
    enum OverlayMode : RHXi32
    {
        OverlayNone = 0,
        OverlayOver = 1,  // at half its size over the cursor
        OverlayUnder = 2, // at its own size, centred on the point, under the cursor
    };

    CUICursor();
    ~CUICursor() override;

    CClassBase* GetClassRecord() const override;
    static CClass<CUICursor> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CObjectBase::sClassRecord; }
    // "Hotspot", "BitmapName", "CursorImageName", "AnimateColor", "MinColor", "MaxColor",
    // "AnimateColorSpeed", after the object base's fields.
    static void InitPersistFields();

    // Registers, then joins GuiDataGroup; refused (false, with an error) when that group does not exist.
    bool OnAdd() override;

    // Ignored for an empty name. Loads the bitmap (clamped); the size becomes the texture's (0 0
    // when it cannot be loaded) and the hot spot its centre.
    virtual void SetBitmap(const char* name);
    virtual CPoint2I GetHotspot() const;
    virtual CPoint2I GetExtent() const;
    // Draws the cursor with its top-left corner at point (the caller has taken the hot spot into
    // account): the under overlay, the cursor modulated by the pulse (white without it), the
    // over overlay. Without a loadable bitmap nothing is drawn and the size stays.
    virtual void Render(const CPoint2I& point);
    // Mode 0 drops the overlay; another mode with an empty name keeps the overlay it has, with a
    // name loads that one (not clamped).
    virtual void SetOverlay(RHXi32 mode, const char* name);

    RHXi32 GetOverlayMode() const { return m_overlayMode; }
    const CTextureRef& GetTexture() const { return m_texture; }
    const CTextureRef& GetOverlayTexture() const { return m_overlayTexture; }
    const CColorF& GetCurrentColor() const { return m_currentColor; }
    RHXf32 GetPhase() const { return m_phase; }

    // ---- Fields (the persistent ones are named in InitPersistFields) ----
    const char* m_cursorImageName; // a cursor image name for the canvas; not used here
    const char* m_bitmapName;
    CPoint2I m_hotspot{0, 0};
    CPoint2I m_size{1, 1};
    bool m_animateColor = false;
    CColorF m_minColor{1.0f, 1.0f, 1.0f, 1.0f};
    CColorF m_maxColor{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 m_animateColorSpeed = 1.0f;

  protected:
    // The bitmap drawn (the animated cursor shows its frames through it).
    CTextureRef m_texture;

  private:
    // Sets the modulate colour of this frame: the pulse at the game time, or white.
    void SetFrameColor();

    CColorF m_currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 m_phase = 0.0f;
    RHXi32 m_overlayMode = OverlayNone;
    CTextureRef m_overlayTexture;
};
