// The enumeration list: a spinner that shows one value of a range, as a number or as one picture
// of a strip, with a previous and a next image button that step it.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Controls/UIImageButton.h"

// Main thread only. Script class "CUIEnumList".
class CUIEnumList : public CUIControlBase
{
  public:
    enum EnumerationType : RHXi32
    {
        NumberMode = 0,
        PictureMode = 1,
    };
    // -1 in either place of the range: that side is open.
    static constexpr RHXi32 kOpen = -1;

    CUIEnumList();
    ~CUIEnumList() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIEnumList> sClassRecord;

    // Registers the two buttons and adopts them as children.
    bool OnAdd() override;
    const char* GetScriptValue() override;
    // The value read from the text and fitted to a closed range; no buttons, variable or command.
    void SetScriptValue(const char* value) override;
    // Picture mode loads and cuts the strip (no piece: the wake fails); the value goes to the low end.
    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // ---- Slots of its own ----
    virtual void Increment();
    virtual void Decrement();

    // Cuts the strip into its pictures by the profile-bitmap rule; 0 without pixels.
    static RHXu32 CutPieces(const CGraphicImage* strip, CDynamicArray<CRectI>& pieces);
    void UpdateButtons();
    bool IsOpen() const { return m_valueRange.x == kOpen || m_valueRange.y == kOpen; }
    CUIImageButton* PrevButton() const;
    CUIImageButton* NextButton() const;
    const CDynamicArray<CRectI>& Pieces() const { return m_pieces; }
    const CTextureRef& Texture() const { return m_texture; }

    RHXi32 m_enumerationType = PictureMode;
    RHXi32 m_value = 0;
    CPoint2I m_valueRange{kOpen, kOpen};
    bool m_loopEnumerate = false;
    CRectI m_enumValueBoundary{};
    const char* m_enumImageFilename;
    CRectI m_prevBoundary{};
    const char* m_prevImages[4]; // normal, hover, pressed, disabled
    CRectI m_nextBoundary{};
    const char* m_nextImages[4];

  private:
    // After a step: the variable, the buttons, altCommand and a repaint.
    void AfterStep();
    void AdoptButton(CUIImageButton*& owned, CObjectRef<CUIImageButton>& adopted, const CRectI& boundary,
                     const char* const images[4], CUIButtonBase::ClickCallback callback);

    CTextureRef m_texture;
    CDynamicArray<CRectI> m_pieces;
    // Owned until OnAdd makes them children (the group then owns them); the references clear
    // themselves when a button leaves the registry.
    CUIImageButton* m_ownedPrev = nullptr;
    CUIImageButton* m_ownedNext = nullptr;
    CObjectRef<CUIImageButton> m_prevButton;
    CObjectRef<CUIImageButton> m_nextButton;
};
