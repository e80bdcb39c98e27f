// The control base on script-built trees: fields, class records, lifecycle and profile binding,
// sizing rules, focus and Tab order, the hit test, hot keys, default handlers and script methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "RecordingCanvas.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "UI/Text/GuiTextEditSliderCtrl.h"
#include "UI/Controls/UIBackground.h"
#include "UI/Controls/UIButton.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UICheckBox.h"
#include "UI/Menus/UIContextMenu.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UICursor.h"
#include "UI/Lists/UIEnumList.h"
#include "UI/Lists/UIHeaderCtrl.h"
#include "UI/Menus/UIHelpTreeView.h"
#include "UI/Lists/UIHierarchy.h"
#include "UI/Controls/UIImage.h"
#include "UI/Controls/UIImage2.h"
#include "UI/Controls/UIImageArray.h"
#include "UI/Controls/UIImageButton.h"
#include "UI/Bars/UIMpBar.h"
#include "UI/Menus/UIPopupMenu.h"
#include "UI/Menus/UIScreenTip.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Text/UIShortCutTextEdit.h"
#include "UI/Controls/UISkinnedButton.h"
#include "UI/Controls/UISlider.h"
#include "UI/Bars/UISoldierStatus.h"
#include "UI/Text/UITextEdit.h"
#include "UI/Lists/UITextList.h"
#include "UI/Lists/UITextList2.h"
#include "UI/Lists/UITreeView.h"
// The menu bar, the frame set, the mouse event control and the control manager.
#include "UI/Tools/GuiFrameSetCtrl.h"
#include "UI/Controls/GuiMouseEventCtrl.h"
#include "UI/Core/UIControlManager.h"
#include "UI/Menus/UIMenuBar.h"
// The developer tools.
#include "UI/Tools/DebugFileView.h"
#include "UI/Tools/GuiConsoleEditCtrl.h"
#include "UI/Tools/GuiEditCtrl.h"
#include "UI/Tools/GuiConsoleTextCtrl.h"
#include "UI/Tools/UIConsole.h"
#include "UI/Tools/UIDebugView.h"
#include "UI/Controls/UIFilter.h"
// Screen messages and slips, bubble text, chapter view, emote picker, animated cursor and images.
#include "UI/Controls/UIAnimatedCursor.h"
#include "UI/Controls/UIAnimatedIm.h"
#include "UI/Controls/UIAnimatedImSpecial.h"
#include "UI/Controls/UIAnimatedImage.h"
#include "UI/Chat/UIBubbleText.h"
#include "UI/Controls/UIChapterView.h"
#include "UI/Chat/UIChatFace.h"
#include "UI/Chat/UIScreenMsg.h"
#include "UI/Chat/UIScreenSlip.h"
// The chat lists and message arrays.
#include "UI/Chat/MessageArray.h"
#include "UI/Chat/UIMessageArray.h"
#include "UI/Chat/UIMessageList.h"
// The bars, the game-state displays, the status panel and the selection preview.
#include "UI/GameView/UICommanderHud.h"
#include "UI/GameView/UICompass.h"
#include "UI/GameView/UIPlayerSelectPreview.h"
#include "UI/Menus/GuiControlListPopUp.h"
#include "UI/Controls/UIClock.h"
#include "UI/Bars/UIComposeRate.h"
#include "UI/Bars/UIExpBar.h"
#include "UI/Controls/UIHorizBar.h"
#include "UI/Bars/UIHpBar.h"
#include "UI/Controls/UIInputDevice.h"
#include "UI/Bars/UIJunXian.h"
#include "UI/Bars/UIPlayerStatus.h"
#include "UI/Bars/UIProgressBar.h"
#include "UI/Bars/UISkillProgressBar.h"
#include "UITestSupport.h"
// The game objects' classes of the table.
#include "GamePlay/GameObjects/Player.h"

namespace
{
// A control whose wake always fails.
class FailingControl : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CUIClass<FailingControl> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods() {}
    bool OnWakeUp() override { return false; }
};
CUIClass<FailingControl> FailingControl::sClassRecord("UITestFailingControl");

// Classes whose names steer the profile binding.
class PanelControl : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CUIClass<PanelControl> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods() {}
};
CUIClass<PanelControl> PanelControl::sClassRecord("UITestPanelCtrl");

class CtrlFirstControl : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CUIClass<CtrlFirstControl> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods() {}
};
CUIClass<CtrlFirstControl> CtrlFirstControl::sClassRecord("CtrlUITestThing");

CUIControlBase* Ctrl(const char* name)
{
    return dynamic_cast<CUIControlBase*>(LookupObject(name));
}

class ControlTest : public UITest::ConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::ConsoleTest::SetUp();
        InstallFont(12);
        DeclareDefaultProfile();
        MakeCanvas();
    }
    void MakeCanvas()
    {
        m_canvas = new RecordingCanvas;
        m_canvas->m_extent = {800, 600};
        ASSERT_TRUE(m_canvas->RegisterWithName("TestCanvas"));
        m_canvas->WakeUp();
        ASSERT_TRUE(m_canvas->IsAwake());
    }
    // A dialog on the canvas with the script's controls inside it.
    void Build(const std::string& script)
    {
        Eval(script);
        Eval("TestCanvas.addObject(Dialog);");
    }
    RecordingCanvas* m_canvas = nullptr;
};

// ---- Fields and class records ----

struct ClassRow
{
    const char* name;
    const char* baseNamespace;
    std::vector<const char*> fields;
};

const std::vector<const char*> kControlFields = {"bShadow",
                                                 "profile",
                                                 "horizSizing",
                                                 "vertSizing",
                                                 "position",
                                                 "extent",
                                                 "minExtent",
                                                 "visible",
                                                 "modal",
                                                 "ActivateInteraction",
                                                 "variable",
                                                 "command",
                                                 "altCommand",
                                                 "HotKey",
                                                 "TurnOffCursor",
                                                 "NeedInitPoint",
                                                 "helpTag",
                                                 "HelpTipText",
                                                 "HaveHelpTextBackground",
                                                 "HelpTextBackgroundColor",
                                                 "ActiveParent",
                                                 "CheckTransparent",
                                                 "OverMove",
                                                 "MouseLeave",
                                                 "ResizeOffsetInc",
                                                 "ResizeOffsetDec"};

// The frozen class table: later interface classes add their rows here.
std::vector<const char*> ScrollBarFields()
{
    std::vector<const char*> fields = kControlFields;
    for (const char* f : {"willFirstRespond", "hScrollBar", "vScrollBar", "vScrollBarPos", "constantThumbHeight",
                          "childMargin", "defaultLineHeight"})
        fields.push_back(f);
    return fields;
}

std::vector<const char*> HierarchyFields()
{
    std::vector<const char*> fields = kControlFields;
    fields.push_back("Size");
    fields.push_back("CellSize");
    return fields;
}

// The widget classes of the text family and the window, and of the lists.
std::vector<const char*> Extended(std::vector<const char*> fields, std::initializer_list<const char*> more)
{
    for (const char* f : more)
        fields.push_back(f);
    return fields;
}

const std::vector<const char*> kTextFields =
    Extended(kControlFields, {"text", "maxLength", "bShadowFont", "ShadowColor"});
const std::vector<const char*> kLabelFields =
    Extended(kControlFields, {"autoMultiLine", "lineSpacing", "ExHeight", "allowColorChars", "maxChars", "maxLines",
                              "leftOffset", "bShadow", "shadowColor", "justify", "vcenter", "extendbound", "nonewline"});
// The text edit and the numeric edit, after the static text's fields.
const std::vector<const char*> kTextEditFields =
    Extended(kTextFields, {"headText", "validate", "escapeCommand", "historySize", "password", "tabComplete",
                           "ImeCandidate", "ImeStatus", "WndCandidate", "candidatePos", "ImeAlone", "ableChinese",
                           "Enable", "AlwaysEnable", "ChangeTextColor", "bChannel", "Colors", "ChannelShortcut",
                           "HasEmote", "OnActive"});

std::vector<const char*> TextListFields()
{
    return Extended(HierarchyFields(), {"enumerate", "resizeCell", "ContentSize", "columns", "fitParentWidth",
                                        "clipColumnText", "fillImageName", "fillOverImageName", "PerInterval",
                                        "noDuplicates"});
}

std::vector<const char*> TextList2Fields()
{
    return Extended(HierarchyFields(),
                    {"enumerate", "resizeCell", "ContentSize", "columns", "fitParentWidth", "clipColumnText",
                     "fillImageName", "fillOverImageName", "PerInterval", "MissionImageName1", "MissionImageName2",
                     "MissionImageName3", "MissionImageName4", "headerctrl", "keepseltext", "addsort"});
}

std::vector<const char*> HeaderCtrlFields()
{
    return Extended(kControlFields, {"leftoffset"});
}

std::vector<const char*> TreeViewFields()
{
    return Extended(HierarchyFields(), {"allowMultipleSelections", "recurseSets", "ListFieldName"});
}

const std::vector<ClassRow> kClassTable = {
    {"CUIStyle",
     "CObjectBase",
     {"tab",
      "canKeyFocus",
      "mouseOverSelected",
      "modal",
      "opaque",
      "fillColor",
      "fillColorHL",
      "fillColorNA",
      "border",
      "borderThickness",
      "borderColor",
      "borderColorHL",
      "borderColorNA",
      "fontType",
      "fontSize",
      "fontColors",
      "fontColor",
      "fontColorHL",
      "fontColorNA",
      "fontColorSEL",
      "fontColorUser0",
      "fontColorUser1",
      "fontColorUser2",
      "fontColorUser3",
      "fontColorUser4",
      "fontColorUser5",
      "justify",
      "textOffset",
      "autoSizeWidth",
      "autoSizeHeight",
      "returnTab",
      "numbersOnly",
      "cursorColor",
      "bitmap",
      "SoundButtonDown",
      "SoundButtonOver",
      "SoundRightMouseDown",
      "FillAsTile"}},
    {"CUICursor",
     "CObjectBase",
     {"Hotspot", "BitmapName", "CursorImageName", "AnimateColor", "MinColor", "MaxColor", "AnimateColorSpeed"}},
    {"CUIControlBase", "CGroupBase", kControlFields},
    {"CUIMainWnd", "CUIControlBase", kControlFields},
    {"CUIScrollBar", "CUIControlBase", ScrollBarFields()},
    {"CUIHierarchy", "CUIControlBase", HierarchyFields()},
    {"CUIText", "CUIControlBase", kTextFields},
    {"CUITextLabel", "CUIControlBase", kLabelFields},
    {"GuiMLTextEditCtrl", "CUITextLabel", Extended(kLabelFields, {"escapeCommand"})},
    {"CUIWindow", "CUIText",
     Extended(kTextFields, {"resizeWidth", "resizeHeight", "canMove", "canClose", "canMinimize", "canMaximize", "minSize",
                            "closeCommand"})},
    {"CUITextEdit", "CUIText", kTextEditFields},
    {"GuiTextEditSliderCtrl", "CUITextEdit", Extended(kTextEditFields, {"format", "range", "increment"})},
    {"CUITextList", "CUIHierarchy", TextListFields()},
    {"CUITextList2", "CUIHierarchy", TextList2Fields()},
    {"CUIHeaderCtrl", "CUIControlBase", HeaderCtrlFields()},
    {"CUITreeView", "CUIHierarchy", TreeViewFields()},
};

// ---- Buttons, check boxes, images, sliders, status bars and the enumeration list ----
std::vector<const char*> ButtonBaseFields()
{
    return Extended(kControlFields, {"text", "shadowColor", "groupNum", "buttonType", "MouseOverCommand",
                                     "RightMouseCommand", "MouseLeaveCommand", "IsChecked", "Enable"});
}

std::vector<const char*> ImageFields()
{
    return Extended(kControlFields, {"bitmap", "wrap", "FillAsTile", "DrawOriginalImageSize"});
}

const std::vector<ClassRow> kWidgetClassTable = {
    {"CUIButtonBase", "CUIControlBase", ButtonBaseFields()},
    {"CUIButton", "CUIButtonBase", Extended(ButtonBaseFields(), {"arrowSize"})},
    {"CUIBorderButton", "CUIButtonBase", ButtonBaseFields()},
    {"UIButton", "CUIButtonBase",
     Extended(ButtonBaseFields(),
              {"arrowSize", "Flash", "IsHelpButton", "Animate", "ImageBroundary", "MissionImageName1",
               "MissionImageName2", "MissionImageName3", "MissionImageName4", "LeftButtonDowncontinuum",
               "HasReplacePic", "ReplaceImage", "OffsetOfJusity", "Interval2"})},
    {"UIButton3", "CUIButtonBase",
     Extended(ButtonBaseFields(),
              {"Flash", "IsHelpButton", "Animate", "pressed", "ImageBroundary", "MissionImageName1",
               "MissionImageName2", "MissionImageName3", "MissionImageName4", "LeftButtonDowncontinuum",
               "HasReplacePic", "ReplaceImage", "OffsetOfJusity", "Interval2", "CheckTransparent", "ContentSize",
               "columns"})},
    {"CUICheckBox", "CUIButtonBase", Extended(ButtonBaseFields(), {"textOffset", "boxOffset", "shadow"})},
    {"CUIRadioButton", "CUICheckBox", Extended(ButtonBaseFields(), {"textOffset", "boxOffset", "shadow"})},
    {"CUIImage", "CUIControlBase", ImageFields()},
    {"CUIMovableImage", "CUIImage", Extended(ImageFields(), {"MoveHotspot", "leftClick"})},
    {"CUIImage2", "CUIControlBase",
     Extended(kControlFields, {"bitmap", "wrap", "DrawOriginalImageSize", "usecolor", "AttenuationNum",
                               "AttenuationInterval", "color", "CheckTransparent", "alpha"})},
    {"CUIImageArray", "CUIControlBase", Extended(kControlFields, {"tile"})},
    // Names are interned without regard to case: the image button's "enable" reads as the base's "Enable".
    {"CUIImageButton", "CUIButtonBase",
     Extended(ButtonBaseFields(), {"bitmapnormal", "bitmapmouse", "bitmappressed", "bitmapdisable", "Enable"})},
    {"CUIBackground", "CUIControlBase", kControlFields},
    {"CUINoMouseRegion", "CGroupBase", kControlFields},
    {"UIMpBar", "CUIControlBase", kControlFields},
    {"CUIEnumList", "CUIControlBase",
     Extended(kControlFields,
              {"EnumerationType", "ValueRange", "LoopEnumerate", "EnumValueBoundary", "EnumImageFilename",
               "EnumPrevButtonBoundary", "EnumPrevButtonNormalImage", "EnumPrevButtonHoverImage",
               "EnumPrevButtonPressedImage", "EnumPrevButtonDisabledImage", "EnumNextButtonBoundary",
               "EnumNextButtonNormalImage", "EnumNextButtonHoverImage", "EnumNextButtonPressedImage",
               "EnumNextButtonDisabledImage"})},
    {"CUISlider", "CUIControlBase", Extended(kControlFields, {"range", "ticks", "value", "ShowValue"})},
    {"CUISliderImage", "CUIControlBase",
     Extended(kControlFields, {"bitmap", "UpdateInterval", "SliderType", "SliderStep", "DrawOriginalImageSize"})},
    {"UISoldierStatus", "CUIControlBase",
     Extended(kControlFields, {"SoldierSlot", "IconBoundary", "HpBarBoundary", "HpBarMinColor", "MpBarMaxColor",
                               "MpBarBoundary", "MpBarMinColor"})},
    {"CUIStaBar", "CUIControlBase", Extended(kControlFields, {"Image"})},
};

// Their records, named so the linker keeps every one of them in the test program.
const CClassBase* const kWidgetRecords[] = {
    &CUIButtonBase::sClassRecord,   &CUIButton::sClassRecord,        &CUIBorderButton::sClassRecord,
    &UIButton::sClassRecord,        &UIButton3::sClassRecord,        &CUICheckBox::sClassRecord,
    &CUIRadioButton::sClassRecord,  &CUIImage::sClassRecord,         &CUIMovableImage::sClassRecord,
    &CUIImage2::sClassRecord,       &CUIImageArray::sClassRecord,    &CUIImageButton::sClassRecord,
    &CUIBackground::sClassRecord,   &CUINoMouseRegion::sClassRecord, &UIMpBar::sClassRecord,
    &CUIEnumList::sClassRecord,     &CUISlider::sClassRecord,        &CUISliderImage::sClassRecord,
    &UISoldierStatus::sClassRecord, &CUIStaBar::sClassRecord,
};

// ---- The menu bar, the frame set, the mouse event control and the control manager ----
const std::vector<ClassRow> kMenuFrameClassTable = {
    {"CUIMenuBar", "CUIControlBase", kControlFields},
    {"GuiFrameSetCtrl", "CUIControlBase",
     Extended(kControlFields, {"columns", "rows", "borderWidth", "borderColor", "borderEnable", "borderMovable",
                               "autoBalance", "fudgeFactor"})},
    {"GuiMouseEventCtrl", "CUIControlBase", Extended(kControlFields, {"lockMouse"})},
    {"CUIControlManager", "CUIControlBase",
     Extended(kControlFields,
              {"execfunction", "callback", "Interval", "Count", "LoopNum", "StopAt", "Speed", "SpeedChangeMode"})},
};
const CClassBase* const kMenuFrameRecords[] = {&CUIMenuBar::sClassRecord, &GuiFrameSetCtrl::sClassRecord,
                                               &GuiMouseEventCtrl::sClassRecord, &CUIControlManager::sClassRecord};
// ---- The help tip, the help tree and the hot-key edit ----
const std::vector<ClassRow> kHelpClassTable = {
    {"UIScreenTip", "CUIControlBase", kControlFields},
    {"CUIHelpTreeView", "CUIHierarchy", Extended(HierarchyFields(), {"initextent", "StrHelpText", "HoldChoi"})},
    {"CUIShortCutTextEdit", "CUITextLabel",
     Extended(kLabelFields, {"number", "BackImageFile_Disable", "BackImageFile_Over", "BackImageFile_Normal",
                             "BackImageFile_Press", "Enable"})},
};
const CClassBase* const kHelpRecords[] = {&UIScreenTip::sClassRecord, &CUIHelpTreeView::sClassRecord,
                                          &CUIShortCutTextEdit::sClassRecord};
// ---- The context menu and the popup menu ----
const std::vector<ClassRow> kMenuClassTable = {
    {"CUIContextMenu", "CUIHierarchy",
     Extended(HierarchyFields(), {"enumerate", "resizeCell", "columns", "fitParentWidth", "clipColumnText",
                                  "hightlightbmp", "checkedbmp", "submenubmp"})},
    {"CUIPopupMenu", "CUIText", Extended(kTextFields, {"maxPopupHeight"})},
};
const CClassBase* const kMenuRecords[] = {&CUIContextMenu::sClassRecord, &CUIPopupMenu::sClassRecord};
// ---- The developer tools ----
const std::vector<ClassRow> kDeveloperClassTable = {
    {"CUIFilter", "CUIControlBase", Extended(kControlFields, {"controlPoints", "filter"})},
    {"CUIConsole", "CUIHierarchy", HierarchyFields()},
    {"GuiConsoleEditCtrl", "CUITextEdit", kTextEditFields},
    {"GuiConsoleTextCtrl", "CUIControlBase", Extended(kControlFields, {"expression"})},
    {"CDebugFileView", "CUIHierarchy", HierarchyFields()},
    {"CUIDebugView", "CUIText", kTextFields},
    {"GuiEditCtrl", "CUIControlBase", kControlFields},
};
const CClassBase* const kDeveloperRecords[] = {&CUIFilter::sClassRecord, &CUIConsole::sClassRecord,
                                               &GuiConsoleEditCtrl::sClassRecord, &GuiConsoleTextCtrl::sClassRecord,
                                               &CDebugFileView::sClassRecord, &CUIDebugView::sClassRecord,
                                               &GuiEditCtrl::sClassRecord};

// ---- The bars, the game-state displays, the status panel and the selection preview ----
std::vector<const char*> ProgressBarFields()
{
    return Extended(kControlFields, {"UpdateInterval", "Progress", "ProgressName", "ProgressImageFileName",
                                     "ProgressBackImageFile", "ProgressTopImageFile", "ProgressLightImageFile",
                                     "ProgressEffectImageFile", "ProgressRect", "ProgressTopRect", "ProgressLightRect",
                                     "ProgressEffectRect", "ProgressType", "ProgressImageFileName2"});
}
std::vector<const char*> CompassFields()
{
    std::vector<const char*> fields;
    for (const char* f : ImageFields())
        if (std::string(f) != "wrap" && std::string(f) != "command" && std::string(f) != "altCommand")
            fields.push_back(f);
    return Extended(fields, {"OuterRingBitmap", "NeedleBitmap"});
}
const std::vector<ClassRow> kBarClassTable = {
    {"CUIProgressBar", "CUIControlBase", ProgressBarFields()},
    {"UIPrestige", "CUIProgressBar", ProgressBarFields()},
    {"CUISkillProgressBar", "CUIProgressBar",
     Extended(ProgressBarFields(), {"SkillProgressType", "SkillTimeType", "FollowCursor"})},
    {"CUIHorizBar", "CUIText", Extended(kTextFields, {"CanMove"})},
    {"UIHpBar", "CUIControlBase", kControlFields},
    {"CUIInputDevice", "CUIControlBase", kControlFields},
    {"CUIKeySetButton", "UIButton",
     Extended(ButtonBaseFields(),
              {"arrowSize", "Flash", "IsHelpButton", "Animate", "ImageBroundary", "MissionImageName1",
               "MissionImageName2", "MissionImageName3", "MissionImageName4", "LeftButtonDowncontinuum",
               "HasReplacePic", "ReplaceImage", "OffsetOfJusity", "Interval2", "index"})},
    {"UIJunXian", "CUIProgressBar", ProgressBarFields()},
    {"GuiControlListPopUp", "CUIPopupMenu", Extended(kTextFields, {"maxPopupHeight"})},
    {"UIExpBar", "CUIProgressBar", ProgressBarFields()},
    {"CUIClock", "CUIControlBase",
     Extended(kControlFields, {"showFill", "showFrame", "fillColor", "frameColor", "textColor"})},
    {"CUICommanderHud", "CUIGameViewBase", Extended(kControlFields, {"panSpeed", "zoomSpeed"})},
    {"CUICompass", "CUIImage", CompassFields()},
    {"UIComposeRate", "CUIProgressBar", ProgressBarFields()},
    {"UIComposeBar", "CUIControlBase", kControlFields},
    {"CUIPlayerStatus", "CUIControlBase",
     Extended(kControlFields,
              {"BufferBoundary", "DebufferBoundary", "TeamStatusBoundary", "BufferIconBoundary", "DebufferIconBoundary",
               "TeamStatusIconBoundary", "IconFactionWarStatusFileName", "FactionWarIconBoundary", "IconWuxingFileName",
               "IconJobFileName", "BufferIconBack", "UpdateInterval", "bufaniname", "debufaniname",
               "updateintervalani"})},
    {"CUIPlayerSelectPreview", "CUIGameViewBase",
     Extended(kControlFields, {"CameraFOV", "UpdateInterval", "PlayerCount", "CurSelection", "SelectionRects"})},
};
const CClassBase* const kBarRecords[] = {
    &CUIProgressBar::sClassRecord,   &UIPrestige::sClassRecord,    &CUISkillProgressBar::sClassRecord,
    &CUIHorizBar::sClassRecord,      &UIHpBar::sClassRecord,       &CUIInputDevice::sClassRecord,
    &CUIKeySetButton::sClassRecord,  &UIJunXian::sClassRecord,     &GuiControlListPopUp::sClassRecord,
    &UIExpBar::sClassRecord,         &CUIClock::sClassRecord,      &CUICommanderHud::sClassRecord,
    &CUICompass::sClassRecord,       &UIComposeRate::sClassRecord, &UIComposeBar::sClassRecord,
    &CUIPlayerStatus::sClassRecord,  &CUIPlayerSelectPreview::sClassRecord,
};
// The game objects' classes: ghost classes (numbered in the object group), fields of the game object.
const std::vector<ClassRow> kGameObjectClassTable = {
    {"Player", "CGameObject", {"position", "rotation", "scale", "duplicate", "Datablock", "nameTag", "DataName"}},
};
const CClassBase* const kGameObjectRecords[] = {&Player::sClassRecord};

// ---- Screen messages and slips, bubble text, chapter view, emote picker, animations ----
const std::vector<ClassRow> kScreenTextClassTable = {
    {"CUIScreenMsg", "CUIControlBase",
     Extended(kControlFields, {"slipType", "UpdateInterval", "PerShiftSize", "InitIncrement", "bShadowFont", "loopcount",
                               "bitmap", "wrap", "FillAsTile", "DrawOriginalImageSize"})},
    {"CUIScreenSlip", "CUIControlBase",
     Extended(kControlFields, {"slipType", "Size", "CellSize", "ContentSize", "UpdateInterval", "PerShiftSize",
                               "InitIncrement", "bShadowFont", "ContentFileName"})},
    {"CUIBubbleText", "CUIText", kTextFields},
    {"CUIChapterView", "CUIImage",
     Extended(ImageFields(), {"ChapterFile", "ptSt", "SpeedPixels", "SpeedUnitTime", "LineInteval"})},
    {"CUIChatFace", "CUIControlBase", Extended(kControlFields, {"ColumnCount", "RowCount", "BackgroundImageName"})},
    {"CUIAnimatedCursor", "CUICursor",
     {"Hotspot", "BitmapName", "CursorImageName", "AnimateColor", "MinColor", "MaxColor", "AnimateColorSpeed",
      "Interval", "MaterialList"}},
    {"CUIAnimatedImage", "CUIImage",
     Extended(kControlFields, {"wrap", "FillAsTile", "DrawOriginalImageSize", "Interval", "MaterialList"})},
    {"CUIAnimatedImSpecial", "CUIImage",
     Extended(ImageFields(), {"Interval", "count", "strName", "callback", "loopnum", "stopat", "speed",
                              "callbackdetention", "speedmode"})},
    {"CUIAnimatedIm", "CUIImage",
     Extended(ImageFields(), {"Interval", "count", "strName", "loop", "callback", "offset", "offsetcallback",
                              "AniStage", "Stage"})},
};
const CClassBase* const kScreenTextRecords[] = {
    &CUIScreenMsg::sClassRecord,      &CUIScreenSlip::sClassRecord,         &CUIAnimatedCursor::sClassRecord,
    &CUIAnimatedImage::sClassRecord, &CUIAnimatedImSpecial::sClassRecord, &CUIAnimatedIm::sClassRecord,
    &CUIBubbleText::sClassRecord,     &CUIChapterView::sClassRecord,        &CUIChatFace::sClassRecord};

// ---- The chat message list, the message array and its control ----
const std::vector<ClassRow> kChatListClassTable = {
    {"UIMessageList", "CUIControlBase",
     Extended(kControlFields,
              {"TextOffset", "EntrySize", "ContentSize", "Colors", "TypeText", "ChannelIconFile", "IconBroundary"})},
    {"CMessageArray", "CObjectBase", {}},
    {"CUIMessageArray", "CUIControlBase",
     Extended(kControlFields, {"lineSpacing", "lineContinuedIndex", "allowedMatches", "matchColor", "maxColorIndex"})},
};
const CClassBase* const kChatListRecords[] = {&UIMessageList::sClassRecord, &CMessageArray::sClassRecord,
                                              &CUIMessageArray::sClassRecord};

CClassBase* FindRecord(const char* name)
{
    for (CClassBase* r = CClassBase::First(); r; r = r->m_next)
        if (std::string(r->m_className) == name)
            return r;
    return nullptr;
}

TEST_F(ControlTest, theClassTableIsFrozenInNamesBaseNamespacesAndFieldOrder)
{
    std::vector<ClassRow> rows = kClassTable;
    rows.insert(rows.end(), kWidgetClassTable.begin(), kWidgetClassTable.end());
    for (const CClassBase* record : kWidgetRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    rows.insert(rows.end(), kMenuFrameClassTable.begin(), kMenuFrameClassTable.end());
    for (const CClassBase* record : kMenuFrameRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    rows.insert(rows.end(), kHelpClassTable.begin(), kHelpClassTable.end());
    for (const CClassBase* record : kHelpRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    rows.insert(rows.end(), kMenuClassTable.begin(), kMenuClassTable.end());
    for (const CClassBase* record : kMenuRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    rows.insert(rows.end(), kDeveloperClassTable.begin(), kDeveloperClassTable.end());
    for (const CClassBase* record : kDeveloperRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    rows.insert(rows.end(), kScreenTextClassTable.begin(), kScreenTextClassTable.end());
    for (const CClassBase* record : kScreenTextRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    rows.insert(rows.end(), kChatListClassTable.begin(), kChatListClassTable.end());
    for (const CClassBase* record : kChatListRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    rows.insert(rows.end(), kBarClassTable.begin(), kBarClassTable.end());
    for (const CClassBase* record : kBarRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    for (const ClassRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CClassBase* record = FindRecord(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_classId, -1);
        ASSERT_NE(record->m_namespace, nullptr);
        ASSERT_NE(record->m_namespace->m_parent, nullptr);
        EXPECT_STREQ(record->m_namespace->m_parent->m_name, row.baseNamespace);
        ASSERT_EQ(record->m_fields.Count(), row.fields.size());
        for (RHXu32 i = 0; i < record->m_fields.Count(); ++i)
            EXPECT_STRCASEEQ(record->m_fields[i].m_name, row.fields[i]) << i; // field names are case-blind
    }
    const CFieldRecord* modal = CUIControlBase::sClassRecord.FindField(gStringTable->Intern("modal"));
    ASSERT_NE(modal, nullptr);
    EXPECT_TRUE(modal->IsNameOnly());
}

TEST_F(ControlTest, theGameObjectClassesJoinTheTableAsGhostClasses)
{
    for (const CClassBase* record : kGameObjectRecords)
        EXPECT_NE(FindRecord(record->m_className), nullptr);
    for (const ClassRow& row : kGameObjectClassTable)
    {
        SCOPED_TRACE(row.name);
        CClassBase* record = FindRecord(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_idGroup, kClassIdGroupObject);
        ASSERT_NE(record->m_namespace, nullptr);
        ASSERT_NE(record->m_namespace->m_parent, nullptr);
        EXPECT_STREQ(record->m_namespace->m_parent->m_name, row.baseNamespace);
        ASSERT_EQ(record->m_fields.Count(), row.fields.size());
        for (RHXu32 i = 0; i < record->m_fields.Count(); ++i)
            EXPECT_STRCASEEQ(record->m_fields[i].m_name, row.fields[i]) << i;
    }
}

TEST_F(ControlTest, aScriptBuiltControlHasTheDefaultsAndTakesNameOnlyFields)
{
    Eval("new CUIControlBase(Plain) { modal = true; ActivateInteraction = 1; };");
    CUIControlBase* c = Ctrl("Plain");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Eval("return Plain.extent;"), "64 64");
    EXPECT_EQ(Eval("return Plain.minExtent;"), "8 2");
    EXPECT_EQ(Eval("return Plain.modal;"), "");
    EXPECT_TRUE(c->m_visible);
    EXPECT_TRUE(c->m_activeParent);
    EXPECT_TRUE(c->m_needInitPoint);
    EXPECT_EQ(c->GetInitExtentRef().x, 10);
    EXPECT_STREQ(c->GetNamespaceName(), "Plain");
    EXPECT_EQ(c->GetGroup(), GetRootSet(RootSet::GuiGroup));
    EXPECT_EQ(Eval("return Plain.horizSizing;"), "origin");
    Eval("Plain.horizSizing = \"relative\"; Plain.vertSizing = \"bottom\";");
    EXPECT_EQ(c->m_horizSizing, SizingRelative);
    EXPECT_EQ(c->m_vertSizing, SizingFar);
}

TEST_F(ControlTest, methodsResolveThroughTheObjectNameThenTheClass)
{
    Eval("function CUIControlBase::Who(%this) { return \"class\"; }"
         "function Named::Who(%this) { return \"own\"; }");
    Eval("new CUIControlBase(Named); new CUIControlBase(Other); new UITestPanelCtrl(Panel);");
    EXPECT_EQ(Eval("return Named.Who();"), "own");
    EXPECT_EQ(Eval("return Other.Who();"), "class");
    EXPECT_EQ(Eval("return Panel.Who();"), "class");
    EXPECT_EQ(Eval("return Panel.GetSize();"), "64 64");
    // A control named after a class keeps its class namespace: the class chain stays as it was.
    Eval("new CUIControlBase(CGroupBase);");
    EXPECT_STREQ(CGroupBase::sClassRecord.m_namespace->m_parent->m_name, "CSetBase");
    EXPECT_EQ(Eval("return Other.Who();"), "class");
}

// ---- Lifecycle ----

TEST_F(ControlTest, addingToAnAwakeParentWakesTheSubtreeAndRemovingPutsItToSleep)
{
    Eval("new CUIControlBase(Dialog) { new CUIControlBase(Win) { new CUIControlBase(Leaf); }; };");
    EXPECT_FALSE(Ctrl("Leaf")->IsAwake());
    Eval("TestCanvas.addObject(Dialog);");
    EXPECT_TRUE(Ctrl("Dialog")->IsAwake());
    EXPECT_TRUE(Ctrl("Win")->IsAwake());
    EXPECT_TRUE(Ctrl("Leaf")->IsAwake());
    EXPECT_EQ(Ctrl("Leaf")->GetProfile(), Profile("style_default"));
    Ctrl("Dialog")->RemoveObject(Ctrl("Win"));
    EXPECT_FALSE(Ctrl("Win")->IsAwake());
    EXPECT_FALSE(Ctrl("Leaf")->IsAwake());
    EXPECT_EQ(Ctrl("Win")->GetGroup(), nullptr);
    Ctrl("Win")->DeleteObject(); // nobody owns it now
}

TEST_F(ControlTest, aControlAddedBeforeItRegistersStaysWithItsParent)
{
    Build("new CUIControlBase(Dialog);");
    auto* child = new CUIControlBase;
    Ctrl("Dialog")->AddObject(child);
    ASSERT_TRUE(child->RegisterWithName("NativeChild"));
    EXPECT_EQ(child->GetGroup(), Ctrl("Dialog"));
    EXPECT_TRUE(child->IsAwake());
}

TEST_F(ControlTest, addObjectIgnoresNonControlsAndRefusesAnAncestor)
{
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Win); };"
          "new ScriptObject(NotAControl);");
    ConsoleCapture capture;
    Eval("Win.addObject(NotAControl); Win.addObject(Dialog); Win.addObject(Win);");
    EXPECT_EQ(Ctrl("Win")->Count(), 0u);
    EXPECT_EQ(Ctrl("Win")->GetGroup(), Ctrl("Dialog"));
    EXPECT_EQ(Ctrl("Dialog")->GetGroup(), m_canvas);
    EXPECT_TRUE(capture.Contains("cannot hold its own ancestor"));
}

TEST_F(ControlTest, theFirstWakeRecordsTheReferenceGeometryOnce)
{
    Eval("new CUIControlBase(Dialog) { new CUIControlBase(A) { position = \"5 6\"; };"
         " new CUIControlBase(B) { extent = \"30 40\"; }; };"
         "B.SetInitExtent(200, 100);");
    Eval("TestCanvas.addObject(Dialog);");
    EXPECT_EQ(Ctrl("A")->GetInitExtentRef().x, 64);
    EXPECT_EQ(Ctrl("A")->GetInitPosition().x, 5);
    EXPECT_EQ(Ctrl("A")->GetInitPosition().y, 6);
    EXPECT_EQ(Ctrl("B")->GetInitExtentRef().x, 200);
    EXPECT_EQ(Ctrl("B")->GetInitExtentRef().y, 100);
    // Later wakes record nothing.
    Ctrl("A")->SleepTree();
    Eval("A.position = \"50 60\";");
    Ctrl("A")->WakeUp();
    EXPECT_EQ(Ctrl("A")->GetInitPosition().x, 5);
}

TEST_F(ControlTest, onWakeUpIsRaisedOnlyForAnObjectWithANamespace)
{
    Eval("$woke = 0; function CUIControlBase::onWakeUp(%this) { $woke++; }");
    Build("new CUIControlBase(Dialog);");
    EXPECT_EQ(Eval("return $woke;"), "1");
    CUIControlBase loose; // never registered: no namespace
    loose.WakeUp();
    EXPECT_TRUE(loose.IsAwake());
    EXPECT_EQ(Eval("return $woke;"), "1");
    loose.SleepTree();
}

TEST_F(ControlTest, aChildWhoseWakeFailsIsDeletedAndItsSiblingsStillWake)
{
    Eval("new CUIControlBase(Dialog) { new CUIControlBase(First); new UITestFailingControl(Broken);"
         " new CUIControlBase(Last); };");
    ConsoleCapture capture;
    Eval("TestCanvas.addObject(Dialog);");
    EXPECT_EQ(LookupObject("Broken"), nullptr);
    EXPECT_TRUE(Ctrl("First")->IsAwake());
    EXPECT_TRUE(Ctrl("Last")->IsAwake());
    EXPECT_TRUE(capture.Contains("CUIControlBase::WakeUp: failed OnWakeUp for obj: Broken"));
}

TEST_F(ControlTest, aControlDeletedInsideADispatchGoesWhenTheDispatchReturns)
{
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Doomed); };");
    {
        CUIControlBase::DispatchGuard outer;
        {
            CUIControlBase::DispatchGuard inner;
            Ctrl("Doomed")->DeleteWhenSafe();
            Ctrl("Doomed")->DeleteWhenSafe();
        }
        EXPECT_NE(Ctrl("Doomed"), nullptr);
    }
    EXPECT_EQ(LookupObject("Doomed"), nullptr);
    EXPECT_EQ(Ctrl("Dialog")->Count(), 0u);
}

TEST_F(ControlTest, aControlDeletingItselfFromItsCallbackGoesAfterTheCallbackReturns)
{
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Doomed); };"
          "function Doomed::OnClick(%this) { %this.delete(); $stillThere = isObject(%this); }");
    UIEvent event;
    Ctrl("Doomed")->OnRightMouseDown(event);
    EXPECT_EQ(Eval("return $stillThere;"), "1");
    EXPECT_EQ(LookupObject("Doomed"), nullptr);
    Eval("Dialog.delete();"); // no dispatch running: at once
    EXPECT_EQ(LookupObject("Dialog"), nullptr);
}

// ---- Profile binding ----

TEST_F(ControlTest, theProfileIsBoundFromTheClassNameUpToCtrlElseStyleDefault)
{
    Eval("new CUIStyle(UITestPanelProfile) { tab = true; };");
    Build("new CUIControlBase(Dialog) { new UITestPanelCtrl(Panel); new CtrlUITestThing(Thing);"
          " new CUIControlBase(Base); };");
    EXPECT_EQ(Ctrl("Panel")->GetProfile(), Profile("UITestPanelProfile"));
    EXPECT_EQ(Ctrl("Thing")->GetProfile(), Profile("style_default"));
    EXPECT_EQ(Ctrl("Base")->GetProfile(), Profile("style_default"));
    Eval("UITestPanelProfile.delete();");
    Build("new CUIControlBase(Dialog2) { new UITestPanelCtrl(Panel2); };");
    Eval("TestCanvas.addObject(Dialog2);");
    EXPECT_EQ(Ctrl("Panel2")->GetProfile(), Profile("style_default"));
}

TEST_F(ControlTest, withoutStyleDefaultTheWakeGoesOnWithNoProfileAndOneError)
{
    Eval("style_default.delete();");
    ConsoleCapture capture;
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Bare); };");
    CUIControlBase* bare = Ctrl("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->IsAwake());
    EXPECT_EQ(bare->GetProfile(), nullptr);
    EXPECT_EQ(bare->FirstFocusable(), nullptr);
    EXPECT_TRUE(capture.Contains("no profile for Bare"));
    bare->ParseMarkup();
    CRectI all;
    all.Set(0, 0, 100, 100);
    bare->OnRender({0, 0}, all); // draws nothing, reads no profile
    EXPECT_FALSE(bare->IsProfileAcquired());
}

// ---- Sizing ----

struct SizingCase
{
    const char* rule; // horizSizing, or vertSizing for the vertical cases
    bool vertical;
    int init, initExtent, dec;
    int reference, now;
    int expectPos, expectExtent;
};

class SizingRules : public ControlTest, public ::testing::WithParamInterface<SizingCase>
{
};

TEST_P(SizingRules, placeTheChildFromItsFirstWakeGeometry)
{
    const SizingCase& c = GetParam();
    CUIControlBase parent, child;
    parent.AddObject(&child);
    child.m_initPosition = c.vertical ? CPoint2I{0, c.init} : CPoint2I{c.init, 0};
    child.m_initExtent = c.vertical ? CPoint2I{50, c.initExtent} : CPoint2I{c.initExtent, 50};
    child.m_resizeOffsetDec = c.vertical ? CPoint2I{0, c.dec} : CPoint2I{c.dec, 0};
    const std::string assign = std::string(c.vertical ? "vertSizing" : "horizSizing");
    child.SetDataField(gStringTable->Intern(assign.c_str()), c.rule);
    const CPoint2I ref = c.vertical ? CPoint2I{100, c.reference} : CPoint2I{c.reference, 100};
    const CPoint2I now = c.vertical ? CPoint2I{100, c.now} : CPoint2I{c.now, 100};
    child.OnParentResized(ref, now);
    EXPECT_EQ(c.vertical ? child.m_position.y : child.m_position.x, c.expectPos);
    EXPECT_EQ(c.vertical ? child.m_extent.y : child.m_extent.x, c.expectExtent);
    parent.RemoveObject(&child);
}

INSTANTIATE_TEST_SUITE_P(ControlTest, SizingRules,
                         ::testing::Values(SizingCase{"right", false, 280, 100, 10, 400, 600, 490, 100},
                                           SizingCase{"right", false, 280, 100, 10, 400, 300, 215, 75},
                                           SizingCase{"center", false, 0, 100, 0, 300, 301, 100, 100},
                                           SizingCase{"width", false, 20, 100, 0, 400, 300, 200, 100},
                                           SizingCase{"width", false, 20, 100, 0, 400, 500, 400, 100},
                                           SizingCase{"height", true, 40, 100, 0, 400, 300, 30, 100},
                                           SizingCase{"origin", false, 40, 100, 0, 400, 800, 80, 100},
                                           SizingCase{"origin", false, 40, 100, 0, 400, 200, 20, 50},
                                           SizingCase{"relative", false, 40, 100, 0, 400, 800, 80, 200},
                                           SizingCase{"left", false, 40, 100, 0, 400, 800, 0, 100},
                                           SizingCase{"bottom", true, 40, 30, 5, 300, 450, 415, 30},
                                           SizingCase{"top", true, 40, 30, 0, 300, 150, 0, 15}));

TEST_F(ControlTest, resizingAScriptBuiltWindowMovesItsChildrenByTheirRules)
{
    Build("new CUIControlBase(Dialog) { extent = \"800 600\"; new CUIControlBase(Win) { extent = \"400 300\";"
          " new CUIControlBase(Close) { horizSizing = \"right\"; position = \"290 0\"; extent = \"100 20\";"
          " ResizeOffsetDec = \"10 0\"; }; }; };");
    Eval("Win.resize(0, 0, 600, 300);");
    EXPECT_EQ(Eval("return Close.GetPosition();"), "490 0");
    EXPECT_EQ(Eval("return Close.GetSize();"), "100 20");
    Eval("Win.resize(0, 0, 300, 300);");
    EXPECT_EQ(Eval("return Close.GetPosition();"), "215 0");
    EXPECT_EQ(Eval("return Close.GetSize();"), "75 20");
    // The same extent again tells the children nothing.
    Eval("Close.position = \"1 1\"; Win.resize(5, 5, 300, 300);");
    EXPECT_EQ(Eval("return Close.GetPosition();"), "1 1");
    EXPECT_EQ(Eval("return Win.GetPosition();"), "5 5");
    // The extent never goes below minExtent.
    Eval("Win.resize(0, 0, 1, 1);");
    EXPECT_EQ(Eval("return Win.GetSize();"), "8 2");
}

TEST_F(ControlTest, aZeroReferenceExtentLeavesTheChildUnscaled)
{
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Win) { extent = \"400 300\";"
          " new CUIControlBase(Kid) { position = \"40 30\"; extent = \"100 50\"; }; }; };");
    Eval("Win.SetInitExtent(0, 0); Win.resize(0, 0, 200, 150);");
    EXPECT_EQ(Eval("return Kid.GetPosition();"), "40 30");
    EXPECT_EQ(Eval("return Kid.GetSize();"), "100 50");
    CRectI r;
    r.Set(10, 20, 30, 40);
    CUIControlBase::ScaleRect(r, {0, 100}, {50, 50});
    EXPECT_EQ(r.point.x, 10);
    CUIControlBase::ScaleRect(r, {100, 100}, {50, 200});
    EXPECT_EQ(r.point.x, 5);
    EXPECT_EQ(r.extent.y, 80);
}

TEST_F(ControlTest, hugeAndNegativeScriptGeometryStaysInRange)
{
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Win) { extent = \"400 300\";"
          " new CUIControlBase(Far) { horizSizing = \"right\"; vertSizing = \"center\";"
          " ResizeOffsetInc = \"2147483647 2147483647\"; ResizeOffsetDec = \"-2147483647 -5\"; };"
          " new CUIControlBase(Rel) { horizSizing = \"relative\"; position = \"2147483647 0\"; }; }; };");
    Eval("Win.resize(0, 0, 2147483647, 2147483647);");
    EXPECT_EQ(Ctrl("Far")->GetPosition().x, 2147483647);
    EXPECT_EQ(Ctrl("Rel")->GetPosition().x, 2147483647);
    Eval("Win.resize(0, 0, -50, -50);");
    EXPECT_EQ(Eval("return Win.GetSize();"), "8 2");
}

TEST_F(ControlTest, scaledSettersNeedAParentThatHasBeenWoken)
{
    Eval("new CUIControlBase(Dialog) { extent = \"400 300\"; new CUIControlBase(Kid) { position = \"1 2\"; }; };");
    Eval("Kid.SetPositionOrg(7, 8); Kid.SetPosition(9, 9);");
    EXPECT_EQ(Eval("return Kid.GetPosition();"), "1 2");
    Eval("TestCanvas.addObject(Dialog); Dialog.resize(0, 0, 200, 150);");
    Eval("Kid.position = \"1 2\"; Kid.SetPositionOrg(7, 8);");
    EXPECT_EQ(Eval("return Kid.GetPosition();"), "7 8");
    Eval("Kid.SetPosition(100, 100); Kid.SetExtent(40, 40);");
    EXPECT_EQ(Eval("return Kid.GetPosition();"), "50 50");
    EXPECT_EQ(Eval("return Kid.GetSize();"), "20 20");
}

// ---- Visibility, focus and Tab order ----

TEST_F(ControlTest, showingAWindowRaisesItInItsDialogAndMovesItsHotKeysFirst)
{
    Build("new CUIControlBase(Dialog) { new CUIControlBase(W1) { new CUIControlBase(W1Button); };"
          " new CUIControlBase(W2); };");
    CUIControlBase* w1 = Ctrl("W1");
    CUIControlBase* w2 = Ctrl("W2");
    CUIControlBase* button = Ctrl("W1Button");
    m_canvas->accelerators.PushBack({w2, 0, 30, 0});
    m_canvas->accelerators.PushBack({w1, 0, 31, 0});
    m_canvas->accelerators.PushBack({button, 0, 32, 0});
    Eval("W1.SetVisible(false);");
    EXPECT_FALSE(w1->IsVisible());
    Eval("W1.SetVisible(true);");
    EXPECT_EQ(Ctrl("Dialog")->Last(), w1);
    ASSERT_EQ(m_canvas->accelerators.Count(), 3u);
    EXPECT_EQ(m_canvas->accelerators[0].control, button);
    EXPECT_EQ(m_canvas->accelerators[1].control, w1);
    EXPECT_EQ(m_canvas->accelerators[2].control, w2);
    // A click raises the clicked window's hot keys without moving the window.
    UIEvent event;
    w2->OnMouseDown(event);
    EXPECT_EQ(m_canvas->accelerators[0].control, w2);
    EXPECT_EQ(Ctrl("Dialog")->Last(), w1);
    w2->m_activeParent = false;
    button->OnMouseDown(event); // inside W1: W1's keys go first again, the last of them first
    EXPECT_EQ(m_canvas->accelerators[0].control, w1);
    EXPECT_EQ(m_canvas->accelerators[1].control, button);
    EXPECT_EQ(m_canvas->accelerators[2].control, w2);
}

TEST_F(ControlTest, focusIsRecordedUpTheChainAndTabWalksForwardAndBack)
{
    Eval("new CUIStyle(TabProfile) { tab = true; canKeyFocus = true; };");
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Win) {"
          " new CUIControlBase(E1) { profile = TabProfile; }; new CUIControlBase(Plain);"
          " new CUIControlBase(E2) { profile = TabProfile; }; new CUIControlBase(E3) { profile = TabProfile; }; }; };");
    CUIControlBase* e1 = Ctrl("E1");
    CUIControlBase* e2 = Ctrl("E2");
    CUIControlBase* e3 = Ctrl("E3");
    Eval("E1.SetActive(true); E2.SetActive(1); E3.SetActive(\"TRUE\");");
    // The wake focused each tab control in turn; the last one holds the focus.
    EXPECT_EQ(m_canvas->GetFirstResponder(), e3);
    EXPECT_EQ(Eval("return E3.IsInteracting();"), "1");
    e1->FocusSelf();
    EXPECT_EQ(Ctrl("Win")->GetFirstResponder(), e1);
    EXPECT_EQ(m_canvas->GetFirstResponder(), e1);
    EXPECT_EQ(m_canvas->NextFocusable(e1, true), e2);
    EXPECT_EQ(m_canvas->NextFocusable(e2, true), e3);
    EXPECT_EQ(m_canvas->PreviousFocusable(e3, true), e2);
    EXPECT_EQ(m_canvas->PreviousFocusable(e2, true), e1);
    EXPECT_EQ(m_canvas->LastFocusable(true), e3);
    // Deactivating drops the focus along the chain; an inactive control is skipped by Tab.
    e1->FocusSelf();
    Eval("E1.SetActive(false);");
    EXPECT_EQ(m_canvas->GetFirstResponder(), nullptr);
    EXPECT_EQ(m_canvas->PreviousFocusable(e2, true), nullptr);
    Eval("E1.SetActive(abc);");
    EXPECT_FALSE(e1->IsActive());
    Eval("E1.SetActive(2.5);");
    EXPECT_TRUE(e1->IsActive());
}

// ---- Hit test and input defaults ----

TEST_F(ControlTest, onlyModalProfilesAnswerTheHitTestTopmostFirst)
{
    Eval("new CUIStyle(ModalProfile) { modal = true; };");
    Build("new CUIControlBase(Dialog) { extent = \"400 300\"; profile = ModalProfile;"
          " new CUIControlBase(Low) { profile = ModalProfile; extent = \"100 100\"; };"
          " new CUIControlBase(High) { extent = \"100 100\"; };"
          " new CUIControlBase(GUIWindow01_BGPost) { profile = ModalProfile; extent = \"300 300\"; }; };");
    CUIControlBase* dialog = Ctrl("Dialog");
    EXPECT_EQ(dialog->FindControlAt({10, 10}, -1), Ctrl("Low"));
    EXPECT_EQ(dialog->FindControlAt({200, 200}, -1), dialog);
    Eval("High.profile = ModalProfile;");
    EXPECT_EQ(dialog->FindControlAt({10, 10}, -1), Ctrl("High"));
    Ctrl("High")->SetLayer(3);
    EXPECT_EQ(dialog->FindControlAt({10, 10}, 2), Ctrl("Low"));
    Eval("High.visible = false;");
    EXPECT_EQ(dialog->FindControlAt({10, 10}, -1), Ctrl("Low"));
}

TEST_F(ControlTest, aTransparentPixelOfAnAlphaTestedChildFallsThrough)
{
    Eval("new CUIStyle(ModalProfile) { modal = true; };");
    Build("new CUIControlBase(Dialog) { extent = \"400 300\"; profile = ModalProfile;"
          " new CUIControlBase(Below) { profile = ModalProfile; extent = \"100 100\"; };"
          " new UITestPanelCtrl(Image) { profile = ModalProfile; extent = \"100 100\"; CheckTransparent = true; }; };");
    // The test's image is transparent on its left half.
    UIControlHooks::SetTransparencyTest(&PanelControl::sClassRecord, [](CUIControlBase*, const CPoint2I& local,
                                                                        CUIControlBase*&) { return local.x < 50; });
    CUIControlBase* dialog = Ctrl("Dialog");
    EXPECT_EQ(dialog->FindControlAt({10, 10}, -1), Ctrl("Below"));
    EXPECT_EQ(dialog->FindControlAt({60, 10}, -1), Ctrl("Image"));
    UIControlHooks::SetTransparencyTest(&PanelControl::sClassRecord, nullptr);
    EXPECT_EQ(dialog->FindControlAt({10, 10}, -1), Ctrl("Image"));
}

TEST_F(ControlTest, theDefaultHandlersClimbRunScriptsAndLaunch)
{
    Build("new CUIControlBase(Dialog) { new CUIControlBase(Win) { new CUIControlBase(Btn) {"
          " OverMove = \"$over = $ThisControl;\"; MouseLeave = \"$left = 1;\";"
          " command = \"$launched = $ThisControl;\"; }; new CUIControlBase(Plain); }; };"
          "function Plain::OnLaunch(%this) { $plainLaunched = 1; }"
          "function Plain::OnClick(%this) { $clicked = 1; }");
    CUIControlBase* btn = Ctrl("Btn");
    UIEvent event;
    btn->OnMouseEnter(event);
    EXPECT_EQ(Eval("return $over;"), std::to_string(btn->GetId()));
    btn->OnMouseLeave(event);
    EXPECT_EQ(Eval("return $left;"), "1");
    btn->OnLaunch(); // not active: nothing
    EXPECT_EQ(Eval("return $launched;"), "");
    btn->SetActiveFlag(true);
    btn->OnAcceleratorUp(0);
    EXPECT_EQ(Eval("return $launched;"), std::to_string(btn->GetId()));
    Ctrl("Plain")->SetActiveFlag(true);
    Ctrl("Plain")->OnLaunch();
    EXPECT_EQ(Eval("return $plainLaunched;"), "1");
    Ctrl("Plain")->OnRightMouseDown(event);
    EXPECT_EQ(Eval("return $clicked;"), "1");
    // Keys climb to the canvas, which has no parent to ask; wheels over a sleeping control are taken.
    EXPECT_FALSE(btn->OnKeyDown(event));
    EXPECT_FALSE(btn->OnWheelUp(event));
    btn->SleepTree();
    EXPECT_TRUE(btn->OnWheelUp(event));
    EXPECT_TRUE(btn->OnWheelDown(event));
}

TEST_F(ControlTest, captureAndCursorTestsGoThroughTheCanvas)
{
    Build("new CUIControlBase(Dialog) { position = \"100 50\"; new CUIControlBase(Win) { position = \"10 10\";"
          " extent = \"20 20\"; }; };");
    CUIControlBase* win = Ctrl("Win");
    Eval("Win.LockMouse();");
    EXPECT_TRUE(win->IsMouseLocked());
    Eval("Win.UnLockMouse();");
    EXPECT_FALSE(win->IsMouseLocked());
    EXPECT_EQ(Eval("return Win.GetGlobalPosition();"), "110 60");
    m_canvas->cursor = {110.9f, 79.5f};
    EXPECT_TRUE(win->IsCursorOver());
    m_canvas->cursor = {130.0f, 60.0f};
    EXPECT_FALSE(win->IsCursorOver());
    m_canvas->dirty.clear();
    Eval("Win.SetUpdateThis();");
    ASSERT_EQ(m_canvas->dirty.size(), 1u);
    EXPECT_EQ(m_canvas->dirty[0].point.x, 110);
    EXPECT_EQ(m_canvas->dirty[0].extent.x, 20);
}

// ---- Script methods ----

TEST_F(ControlTest, wrongArgumentCountsPrintTheRegisteredUsage)
{
    Eval("new CUIControlBase(Any);");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Any.GetPosition(1);", "ctrl.GetPosition()"},
        {"Any.resize(1, 2, 3);", "ctrl.Resize(x,y,w,h)"},
        {"Any.SetPositionOrg(1);", "Control.SetPosition(%x,%y)"},
        {"Any.SetExtent(1);", "Control.SetExtent(%xLen,%yLen)"},
        {"Any.setProfile();", "ctrl.setProfile(profileI)"},
        {"Any.GetGlobalPosition(1);", "ctrl.GetGlobalPosition"},
        {"Any.LockMouse(1);", "ctrl.lockmouse()"},
    };
    for (const auto& [call, usage] : cases)
    {
        ConsoleCapture capture;
        Eval(call);
        EXPECT_TRUE(capture.Contains(usage)) << call;
    }
}

TEST_F(ControlTest, helpTipsCarryATagOrATextAndValuesDefaultToEmpty)
{
    Eval("new CUIControlBase(Tip) { helpTag = 5; }; new ScriptObject(NotAProfile);");
    CUIControlBase* tip = Ctrl("Tip");
    Eval("Tip.SetHelpText(\"Press me\");");
    EXPECT_STREQ(tip->GetHelpText(), "Press me");
    EXPECT_EQ(Eval("return Tip.helpTag;"), "0");
    tip->SetHelpTag(7);
    EXPECT_STREQ(tip->GetHelpText(), "");
    EXPECT_EQ(tip->GetHelpTag(), 7);
    EXPECT_EQ(Eval("return Tip.getValue();"), "");
    CUIStyle* before = tip->GetProfile();
    Eval("Tip.setProfile(NotAProfile);");
    EXPECT_EQ(tip->GetProfile(), before);
    Eval("Tip.setProfile(style_default);");
    EXPECT_EQ(tip->GetProfile(), Profile("style_default"));
    EXPECT_STREQ(CUIControlBase::IntToText(-42), "-42");
}

TEST_F(ControlTest, theVariableAndCommandHelpersBindGlobals)
{
    Eval("new CUIControlBase(Bound);");
    CUIControlBase* c = Ctrl("Bound");
    EXPECT_EQ(c->GetVariableValue(), nullptr);
    c->SetVariableInt(3); // no variable: nothing
    c->SetVariable("$bound");
    c->SetVariableInt(12);
    EXPECT_EQ(Eval("return $bound;"), "12");
    EXPECT_EQ(c->GetVariableInt(), 12);
    c->SetVariable(nullptr);
    EXPECT_EQ(c->GetVariableInt(), 0);
    c->SetCommand(nullptr);
    EXPECT_STREQ(c->GetCommand(), "");
}
} // namespace
