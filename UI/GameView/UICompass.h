// CUICompass: a compass card turned with the camera's heading, between an outer ring and a needle.
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "UI/Controls/UIImage.h"

// Main thread only. Script class "CUICompass". The card is the image's own bitmap.
class CUICompass : public CUIImage
{
  public:
    CUICompass();
    ~CUICompass() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIImage::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUICompass> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Degrees of the heading for the camera's forward axis (x, y): 0 north (+y), 90 east, 180
    // south, 270 west; -1 when the axis has no horizontal part.
    static RHXf32 HeadingFor(RHXf32 forwardX, RHXf32 forwardY);
    RHXf32 GetHeading() const { return m_heading; }

    const char* m_outerRingName;
    const char* m_needleName;

  private:
    void ReleaseTextures();
    RHXf32 m_heading = 0;
    CTextureRef m_ringTexture;
    CTextureRef m_needleTexture;
};
