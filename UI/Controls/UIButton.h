// The skin-piece buttons: UIButton (one profile piece per state, flash frames, inline icons, the
// held-button repeat, the replace image, help buttons) and UIButton3 (its label split into columns).
#pragma once

#include <vector>

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Controls/UIButtonBase.h"

// What the two classes share. Not a script class of its own: each subclass has its record and
// registers its fields in its own order.
class CUISkinButtonCore : public CUIButtonBase
{
  public:
    static constexpr RHXu32 kFlashFrames = 15;
    static constexpr RHXu32 kFlashInterval = 30; // ms per flash frame
    static constexpr RHXu32 kIcons = 4;
    // The flash frames: frame numbers 1 to 15 written with four digits.
    static constexpr const char* kFlashFramePath = "Client/GUI/Skins_en/NewTips_%04u.png";
    static constexpr const char* kTooFewStates = "Error! Button's states is less than 4";
    // Called by a help button's press in place of the help bar; null restores the help bar.
    using HelpClosedHandler = void (*)();
    static void SetHelpClosedHandler(HelpClosedHandler handler);

    CUISkinButtonCore();
    ~CUISkinButtonCore() override;

    bool OnWakeUp() override;
    void OnLaunch() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnFieldModified(const char* fieldName) override;

    // The state piece: 0 disabled, 1 normal, 2 hovered, 3 pressed or checked.
    RHXi32 CurrentState() const;
    const CTextureRef& FlashFrame(RHXu32 index) const { return m_flashTextures[index]; }
    RHXu32 CurrentFlashFrame() const { return m_flashFrame; }
    const CTextureRef& Icon(RHXu32 index) const { return m_icons[index]; }

    // ---- Fields ----
    RHXi32 m_arrowSize = 0;
    bool m_flash = false;
    bool m_isHelpButton = false;
    bool m_animate = false;
    CRectI m_imageBoundary{};
    const char* m_missionImageNames[kIcons];
    const char* m_leftButtonDowncontinuum;
    bool m_hasReplacePic = false;
    CObjectBase* m_replaceImage = nullptr;
    RHXi32 m_offsetOfJusity = 0;
    RHXi32 m_interval2 = 0;

  protected:
    // The press of both classes after the base press: the help button or the multiple click.
    // True when altCommand ran.
    bool PressExtras(const UIEvent& event);
    // Draws the label from its origin in a box; UIButton3 replaces it with its columns.
    virtual void DrawLabel(const CPoint2I& origin, RHXi32 boxWidth, RHXi32 boxHeight);
    // A label "?1" to "?4" selects an icon: drawn into ImageBroundary when loaded, the text moves
    // past it. True when the label had such a prefix (text then points after it).
    bool DrawIconPrefix(const char*& text, const CPoint2I& origin, RHXi32& x, RHXi32& boxWidth);
    // The label's text in one colour, shadowed and cut to its box when bShadow is set.
    void DrawLabelText(const char* text, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h, bool allowShadow);
    void LoadWakeTextures();
    void RunRepeat();
    void DrawFlash(const CPoint2I& offset);
    CUIControlBase* ReplaceImageControl() const;

    ScaledRectField m_imageBoundaryRef;
    CTextureRef m_icons[kIcons];
    CTextureRef m_flashTextures[kFlashFrames];
    char m_flashNames[kFlashFrames][64] = {};
    RHXu32 m_flashFrame = 0;
    RHXu32 m_lastFlashTime = 0;
    RHXu32 m_flashAccumulated = 0;
    RHXu32 m_lastRepeatTime = 0;
    RHXu32 m_repeatAccumulated = 0;
    bool m_statesChecked = false;
    CColorI m_labelColor{0, 0, 0, 255};
    bool m_tooFewStates = false;
    // The control the field named, cleared when that control leaves the registry (the field
    // itself is a plain pointer and is read only right after a script sets it).
    CObjectRef<CObjectBase> m_replaceRef;
};

// Main thread only. Script class "UIButton".
class UIButton : public CUISkinButtonCore
{
  public:
    UIButton();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIButtonBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<UIButton> sClassRecord;
    // The hit test's alpha test of the state piece (for UIButton and the classes made from it).
    static bool StatePieceIsTransparent(CUIControlBase* button, const CPoint2I& local, CUIControlBase*& answer);

    void OnMouseDown(const UIEvent& event) override;
};

// Main thread only. Script class "UIButton3": the label's tab-separated segments are drawn at
// the "columns" offsets in the "ContentSize" boxes.
class UIButton3 : public CUISkinButtonCore
{
  public:
    UIButton3();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIButtonBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<UIButton3> sClassRecord;

    void OnMouseDown(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnFieldModified(const char* fieldName) override;

    bool m_ownCheckTransparent = true;
    CDynamicArray<RHXi32> m_columns;
    CDynamicArray<RHXi32> m_contentSize;

  protected:
    void DrawLabel(const CPoint2I& origin, RHXi32 boxWidth, RHXi32 boxHeight) override;

  private:
    void CaptureListReferences();
    void ScaleLists();
    std::vector<RHXi32> m_columnsRef;
    std::vector<RHXi32> m_contentSizeRef;
    bool m_listsCaptured = false;
};
