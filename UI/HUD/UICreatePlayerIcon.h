// CUICreatePlayerIcon: the face and hair portrait of a character being created, from the five
// appearance values the creation screen's script sets (sex, face, face skin, hair, hair skin).
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUICreatePlayerIcon".
class CUICreatePlayerIcon : public CUIControlBase
{
  public:
    static constexpr RHXi32 kValueCount = 5;
    static constexpr RHXu32 kNameSize = 256;

    CUICreatePlayerIcon() = default;
    ~CUICreatePlayerIcon() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<CUICreatePlayerIcon> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Stores the value at the index (0 sex, 1 face, 2 face skin, 3 hair, 4 hair skin) and loads
    // both images again; an index outside 0..4 changes nothing.
    void SetData(RHXi32 index, RHXi32 value);

    char m_faceName[kNameSize] = {};
    char m_hairName[kNameSize] = {};
    RHXi32 m_values[kValueCount] = {};
    CTextureRef m_face, m_hair;
};
