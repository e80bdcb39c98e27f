// The selection preview's selection side: the slots, the screen's buttons, the selection index
// and the info texts, over the gameplay state's character list.
#include "UI/GameView/UIPlayerSelectPreview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Bars/UIPlayerSource.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIText.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIPlayerSelectPreview> CUIPlayerSelectPreview::sClassRecord("CUIPlayerSelectPreview");

namespace
{
// Where a character record keeps the texts and numbers the screen shows: name and map name in
// 20-byte fields (not always terminated), the level as 16 bits, low byte first.
constexpr std::size_t kNameOffset = 20;
constexpr std::size_t kLevelOffset = 44;
constexpr std::size_t kMapOffset = 76;
constexpr std::size_t kRecordTextSize = 20;

std::string RecordText(const CharacterRecord& record, std::size_t offset)
{
    const char* at = reinterpret_cast<const char*>(record.data() + offset);
    return std::string(at, strnlen(at, kRecordTextSize));
}

RHXu16 RecordLevel(const CharacterRecord& record)
{
    return static_cast<RHXu16>(record[kLevelOffset] | (record[kLevelOffset + 1] << 8));
}

CUIButtonBase* Button(const char* name)
{
    return dynamic_cast<CUIButtonBase*>(CUIControlBase::AsControl(LookupObject(name)));
}

CUIButtonBase* SlotButton(RHXi32 slot)
{
    char name[40];
    std::snprintf(name, sizeof name, "GUILogin04_Button_selchar%d", slot);
    return Button(name);
}

void Enable(const char* name, bool on)
{
    if (CUIButtonBase* b = Button(name))
    {
        b->SetEnable(on);
        b->InvalidateSelf();
    }
}

void SetLabel(CObjectRef<CObjectBase>& ref, const char* text)
{
    if (auto* label = dynamic_cast<CUIText*>(CUIControlBase::AsControl(ref.Get())))
        if (std::strcmp(label->GetText(), text) != 0)
            label->ApplyText(text);
}

CUIPlayerSelectPreview* Self(CObjectBase* o)
{
    return static_cast<CUIPlayerSelectPreview*>(o);
}
} // namespace

CUIPlayerSelectPreview::CUIPlayerSelectPreview()
{
    for (CRectI& r : m_selectionRects)
        r.Set(0, 0, 0, 0);
    ClearSlots();
}

CUIPlayerSelectPreview::~CUIPlayerSelectPreview()
{
    ClearSlots();
}

CClassBase* CUIPlayerSelectPreview::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIPlayerSelectPreview::InitPersistFields()
{
    CUIGameViewBase::InitPersistFields();
    using C = CUIPlayerSelectPreview;
    CClassBase::AddField("CameraFOV", TypeF32, OBJECT_FIELD_OFFSET(C, m_cameraFov));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("PlayerCount", TypeS32, OBJECT_FIELD_OFFSET(C, m_playerCount));
    CClassBase::AddField("CurSelection", TypeS32, OBJECT_FIELD_OFFSET(C, m_curSelection));
    CClassBase::AddField("SelectionRects", TypeRectI, OBJECT_FIELD_OFFSET(C, m_selectionRects), kSlots);
}

void CUIPlayerSelectPreview::InitScriptMethods()
{
    const char* c = "CUIPlayerSelectPreview";
    RegisterScriptMethodsIn(c);
    Con::addBoolMethod(
        c, "OnResetPreview", [](CObjectBase* o, RHXi32, const char**) { return Self(o)->RefreshSlots(); },
        "%ui.OnResetPreview();", 2, 2);
    Con::addVoidMethod(
        c, "ClearPlayerInfos", [](CObjectBase* o, RHXi32, const char**) { Self(o)->ClearSlots(); },
        "%ui.ClearPlayerInfos();", 2, 2);
    Con::addVoidMethod(
        c, "SetSelectedIndex", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->SelectSlot(Con::readInt(a[2])); },
        "%ui.SetSelectedIndex(value);", 3, 3);
    Con::addIntMethod(
        c, "GetSelectedIndex", [](CObjectBase* o, RHXi32, const char**) { return Self(o)->m_curSelection; },
        "%ui.GetSelectedIndex();", 2, 2);
}

void CUIPlayerSelectPreview::OnFieldModified(const char* fieldName)
{
    CUIGameViewBase::OnFieldModified(fieldName);
    if (fieldName == gStringTable->Intern("SelectionRects"))
        for (RHXi32 i = 0; i < kSlots; ++i)
            m_selectionRefs[i].Reset(m_selectionRects[i]);
}

void CUIPlayerSelectPreview::OnMouseDown(const UIEvent&)
{
    if (IsVisible() && IsAwake() && IsActive())
        CaptureMouse();
}

void CUIPlayerSelectPreview::OnMouseUp(const UIEvent&)
{
    ReleaseMouse();
}

void CUIPlayerSelectPreview::ClearSlots()
{
    for (auto& scene : m_characterPreviews)
        scene->Clear();
    for (auto& scene : m_mechPreviews)
        scene->Clear();
    m_characterPreviews.clear();
    m_mechPreviews.clear();
    m_curSelection = -1;
}

void CUIPlayerSelectPreview::RebuildSelected()
{
    ClientGameplayState* state = g_ClientGameplayState;
    if (!state || m_curSelection < 0 || static_cast<RHXu32>(m_curSelection) >= SlotCount())
        return;
    const CharacterRecord* record = state->GetSelectedCharacter();
    if (!record)
        return;
    IPreviewSceneBuilder& builder = IPreviewSceneBuilder::Get();
    PreviewScene& body = *m_characterPreviews[static_cast<RHXu32>(m_curSelection)];
    PreviewScene& mech = *m_mechPreviews[static_cast<RHXu32>(m_curSelection)];
    body.bodyBuilt = builder.BuildCharacterBody(body, *record);
    mech.mechBuilt = builder.BuildMech(mech, *record);
}

void CUIPlayerSelectPreview::SelectSlot(RHXi32 value)
{
    m_curSelection = std::clamp(value, -1, kSlots - 1);
    ClientGameplayState* state = g_ClientGameplayState;
    if (!state || value >= static_cast<RHXi32>(state->GetCharacterCount()))
        return;
    // A negative value clears the selection: there is no slot to build, and the list keeps its
    // own index for the next selection.
    if (m_curSelection < 0)
        return;
    state->SetSelectedCharacterIndex(m_curSelection);
    RebuildSelected();
    // The texts follow at once (the frame's update would show them one frame late).
    UpdateInfoTexts();
}

bool CUIPlayerSelectPreview::RefreshSlots()
{
    ClientGameplayState* state = g_ClientGameplayState;
    if (!state)
        return false;
    const RHXi32 count = static_cast<RHXi32>(std::min<RHXu32>(state->GetCharacterCount(), kSlots));
    m_playerCount = count;
    if (static_cast<RHXu32>(count) != SlotCount())
    {
        ClearSlots();
        for (RHXi32 i = 0; i < count; ++i)
        {
            m_characterPreviews.push_back(std::make_unique<PreviewScene>());
            m_mechPreviews.push_back(std::make_unique<PreviewScene>());
        }
    }
    for (RHXi32 slot = 1; slot <= kSlots; ++slot)
    {
        CUIButtonBase* button = SlotButton(slot);
        if (!button)
            continue;
        if (slot <= count)
        {
            const CharacterRecord& record = *state->GetCharacter(static_cast<RHXu32>(slot - 1));
            const std::string text = RecordText(record, kNameOffset) + "\tLV " + std::to_string(RecordLevel(record));
            button->SetButtonText(text.c_str());
            button->SetEnable(true);
        }
        else
        {
            button->SetEnable(false);
            button->SetCheckedFlag(false);
            button->SetButtonText("");
        }
        button->InvalidateSelf();
    }
    if (count == 0)
    {
        Enable("GUILogin04_ButtonLoad", false);
        Enable("GUILogin04_ButtonDelete", false);
    }
    else
    {
        if (m_curSelection == -1)
        {
            m_curSelection = Con::getIntVariable("$Config::AccountActorID") - 1;
            if (m_curSelection < 0 || m_curSelection >= count)
                m_curSelection = 0;
        }
        // A selection beyond the list (set while the list was longer) falls back to the first.
        if (m_curSelection >= count)
            m_curSelection = 0;
        state->SetSelectedCharacterIndex(m_curSelection);
        RebuildSelected();
        if (CUIButtonBase* selected = SlotButton(m_curSelection + 1))
        {
            selected->SetCheckedFlag(true);
            selected->InvalidateSelf();
        }
        Enable("GUILogin04_ButtonLoad", true);
        Enable("GUILogin04_ButtonDelete", true);
        Enable("GUILogin04_ButtonCreate", count < kSlots);
    }
    m_turnAngle = 0;
    UpdateInfoTexts();
    return true;
}

void CUIPlayerSelectPreview::UpdateInfoTexts()
{
    ClientGameplayState* state = g_ClientGameplayState;
    if (!state || state->GetCharacterCount() == 0)
    {
        SetLabel(m_nameLabel, "");
        SetLabel(m_levelLabel, "");
        SetLabel(m_mapLabel, "");
        return;
    }
    // Without a selected slot (none, or one past the list) the texts stay as they were.
    if (m_curSelection < 0 || m_curSelection >= static_cast<RHXi32>(state->GetCharacterCount()))
        return;
    const CharacterRecord* record = state->GetSelectedCharacter();
    if (!record)
        return;
    SetLabel(m_nameLabel, RecordText(*record, kNameOffset).c_str());
    SetLabel(m_levelLabel, std::to_string(RecordLevel(*record)).c_str());
    SetLabel(m_mapLabel, RecordText(*record, kMapOffset).c_str());
}

bool CUIPlayerSelectPreview::OnWakeUp()
{
    if (!CUIGameViewBase::OnWakeUp())
        return false;
    CUIControlBase* root = this;
    while (CUIControlBase* parent = root->GetParentControl())
        root = parent;
    const CPoint2I client = root != this ? root->GetExtent() : CPoint2I{0, 0};
    if (client.x != 0 && client.y != 0)
        for (RHXi32 i = 0; i < kSlots; ++i)
            m_selectionRefs[i].Apply(m_selectionRects[i], m_extent, client);
    m_view.Reset();
    m_nameLabel = LookupObject("GUILogin04_PlayerName");
    m_levelLabel = LookupObject("GUILogin04_LevelName");
    m_mapLabel = LookupObject("GUILogin04_MapName");
    RefreshSlots();
    const RHXu32 now = IUIPlayerSource::Ticks();
    if (now - m_lastTurnTick >= static_cast<RHXu32>(m_updateInterval))
    {
        if (!g_ClientGameplayState)
            return false;
        m_turnAngle -= kTurnStep;
        m_lastTurnTick = now;
    }
    return true;
}

void CUIPlayerSelectPreview::OnHide()
{
    ClearSlots();
    CUIGameViewBase::OnHide();
}

void CUIPlayerSelectPreview::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIGameViewBase::OnRender(offset, updateRect);
    UpdateInfoTexts();
}

bool CUIPlayerSelectPreview::GetCameraView(CameraQuery& camera)
{
    return m_view.Fill(camera, m_cameraFov);
}

RHXi32 CUIPlayerSelectPreview::DrawnSlot() const
{
    // A selection at or past the count is kept as set but shows nothing.
    if (m_playerCount <= 0 || m_curSelection < 0 || m_curSelection >= m_playerCount ||
        static_cast<RHXu32>(m_curSelection) >= SlotCount())
        return -1;
    return m_curSelection;
}

void CUIPlayerSelectPreview::DrawWorldView(const CRectI& updateRect)
{
    PreviewScene::BeginViewDrawing();
    const RHXi32 slot = DrawnSlot();
    if (slot >= 0)
    {
        PreviewPose mech = PreviewPose::SelectionMech();
        PreviewPose player = PreviewPose::SelectionPlayer();
        mech.rotateZ += static_cast<RHXf32>(m_turnAngle);
        player.rotateZ += static_cast<RHXf32>(m_turnAngle);
        m_mechPreviews[static_cast<RHXu32>(slot)]->Draw(mech);
        m_characterPreviews[static_cast<RHXu32>(slot)]->Draw(player);
    }
    PreviewScene::EndViewDrawing(updateRect);
}
