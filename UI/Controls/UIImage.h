// The bitmap control (CUIImage: one bitmap stretched, tiled or at its own size) and the image the
// player drags inside its parent (CUIMovableImage), with the drawing and alpha test they share
// with the fading image.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "UI/Core/UIControlBase.h"

namespace UIImageDrawing
{
// Draws the texture over (offset, extent): tiled from tileOffset with wrap, else at its own size
// with original, else stretched.
void Draw(const CTextureRef& texture, const CPoint2I& offset, const CPoint2I& extent, bool wrap, bool original,
          const CPoint2I& tileOffset);
// True when the bitmap pixel drawn at local (control coordinates) has alpha 0. A texture without
// its bitmap, or a point the bitmap does not cover, counts as opaque.
bool IsTransparentAt(const CTextureRef& texture, const CPoint2I& local, const CPoint2I& extent, bool wrap,
                     bool original, const CPoint2I& tileOffset);
// Takes name (null counts as empty) as the bitmap name and loads its texture, keeping the bitmap
// for the alpha test; an empty name lets go of the texture.
void SetBitmap(const char* name, const char*& bitmapName, CTextureRef& texture);
} // namespace UIImageDrawing

// Main thread only. Script class "CUIImage".
class CUIImage : public CUIControlBase
{
  public:
    CUIImage();
    ~CUIImage() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIImage> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;

    // Stores the name and loads it (kept bitmap, clamped); an empty name empties the texture.
    void SetBitmap(const char* name);
    const CTextureRef& GetTexture() const { return m_texture; }
    static bool AlphaTest(CUIControlBase* control, const CPoint2I& local, CUIControlBase*& answer);

    const char* m_bitmapName;
    CTextureRef m_texture;
    CPoint2I m_tileOffset{0, 0};
    bool m_wrap = false;
    bool m_drawOriginalSize = false;

  protected:
    static void AddImageFields();
};

// Main thread only. Script class "CUIMovableImage".
class CUIMovableImage : public CUIImage
{
  public:
    CUIMovableImage();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIImage::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIMovableImage> sClassRecord;

    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;

    void SetMovable(bool movable) { m_movable = movable; }
    bool IsDragging() const { return m_dragging; }

    CRectI m_moveHotspot{};
    CPoint2I m_dragStartPosition{0, 0};
    CPoint2I m_dragStartExtent{0, 0};
    bool m_dragging = false;
    CPoint2I m_dragStartPoint{0, 0};
    const char* m_leftClick;
    bool m_movable = true;
};
