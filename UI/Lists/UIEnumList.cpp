// The enumeration list: stepping with and without looping, the button states, the script value,
// the picture strip and its pieces, and drawing.
#include "UI/Lists/UIEnumList.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIEnumList> CUIEnumList::sClassRecord("CUIEnumList");

namespace
{
void PrevClicked(bool, CUIButtonBase* button)
{
    if (auto* list = dynamic_cast<CUIEnumList*>(button->GetParentControl()))
        list->Decrement();
}

void NextClicked(bool, CUIButtonBase* button)
{
    if (auto* list = dynamic_cast<CUIEnumList*>(button->GetParentControl()))
        list->Increment();
}

// Leading digits after an optional sign; 0 when none; clamped to 32 bits.
RHXi32 ReadInt(const char* text)
{
    const long long v = std::strtoll(text ? text : "", nullptr, 10);
    return static_cast<RHXi32>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

RHXi32 Step(RHXi32 v, RHXi32 delta)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(RHXi64(v) + delta, INT_MIN, INT_MAX));
}
} // namespace

CUIEnumList::CUIEnumList()
{
    const char* empty = gStringTable->Intern("");
    m_enumImageFilename = empty;
    for (RHXu32 i = 0; i < 4; ++i)
        m_prevImages[i] = m_nextImages[i] = empty;
    m_ownedPrev = new CUIImageButton;
    m_ownedNext = new CUIImageButton;
}

CUIEnumList::~CUIEnumList()
{
    // Adopted buttons are children: the group deletes them.
    delete m_ownedPrev;
    delete m_ownedNext;
    m_pieces.Clear();
    m_texture.release();
}

CClassBase* CUIEnumList::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIEnumList::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIEnumList;
    CClassBase::AddField("EnumerationType", TypeS32, OBJECT_FIELD_OFFSET(C, m_enumerationType));
    CClassBase::AddField("ValueRange", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_valueRange));
    CClassBase::AddField("LoopEnumerate", TypeBool, OBJECT_FIELD_OFFSET(C, m_loopEnumerate));
    CClassBase::AddField("EnumValueBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_enumValueBoundary));
    CClassBase::AddField("EnumImageFilename", TypeString, OBJECT_FIELD_OFFSET(C, m_enumImageFilename));
    const char* states[] = {"Normal", "Hover", "Pressed", "Disabled"};
    char name[64];
    CClassBase::AddField("EnumPrevButtonBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_prevBoundary));
    for (RHXu32 i = 0; i < 4; ++i)
    {
        std::snprintf(name, sizeof name, "EnumPrevButton%sImage", states[i]);
        CClassBase::AddField(gStringTable->Intern(name), TypeString,
                             OBJECT_FIELD_OFFSET(C, m_prevImages) + static_cast<RHXi32>(i * sizeof(const char*)));
    }
    CClassBase::AddField("EnumNextButtonBoundary", TypeRectI, OBJECT_FIELD_OFFSET(C, m_nextBoundary));
    for (RHXu32 i = 0; i < 4; ++i)
    {
        std::snprintf(name, sizeof name, "EnumNextButton%sImage", states[i]);
        CClassBase::AddField(gStringTable->Intern(name), TypeString,
                             OBJECT_FIELD_OFFSET(C, m_nextImages) + static_cast<RHXi32>(i * sizeof(const char*)));
    }
}

void CUIEnumList::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUIEnumList");
}

CUIImageButton* CUIEnumList::PrevButton() const
{
    return m_ownedPrev ? m_ownedPrev : m_prevButton.Get();
}

CUIImageButton* CUIEnumList::NextButton() const
{
    return m_ownedNext ? m_ownedNext : m_nextButton.Get();
}

void CUIEnumList::AdoptButton(CUIImageButton*& owned, CObjectRef<CUIImageButton>& adopted, const CRectI& boundary,
                              const char* const images[4], CUIButtonBase::ClickCallback callback)
{
    CUIImageButton* button = owned;
    if (!button)
        return;
    button->SetClickCallback(callback);
    button->SetRectRaw(boundary.point, boundary.extent);
    button->SetSizing(SizingFar, SizingFar);
    button->SetNormalBitmap(images[0]);
    button->SetMouseBitmap(images[1]);
    button->SetPressedBitmap(images[2]);
    button->SetDisabledBitmap(images[3]);
    if (!button->Register())
        return; // still owned: the destructor deletes it
    owned = nullptr;
    adopted = button;
    AddObject(button);
}

bool CUIEnumList::OnAdd()
{
    if (!CUIControlBase::OnAdd())
        return false;
    AdoptButton(m_ownedPrev, m_prevButton, m_prevBoundary, m_prevImages, PrevClicked);
    AdoptButton(m_ownedNext, m_nextButton, m_nextBoundary, m_nextImages, NextClicked);
    return true;
}

// ---- Value ----

void CUIEnumList::Increment()
{
    if (IsOpen() || m_valueRange.y >= Step(m_value, 1))
        m_value = Step(m_value, 1);
    else if (m_loopEnumerate)
        m_value = m_valueRange.x;
    AfterStep();
}

void CUIEnumList::Decrement()
{
    if (IsOpen() || Step(m_value, -1) >= m_valueRange.x)
        m_value = Step(m_value, -1);
    else if (m_loopEnumerate)
        m_value = m_valueRange.y;
    AfterStep();
}

void CUIEnumList::AfterStep()
{
    DispatchGuard guard;
    if (*m_variable)
        SetVariableInt(m_value);
    UpdateButtons();
    if (*m_altCommand)
        RunScript(m_altCommand);
    InvalidateSelf();
}

void CUIEnumList::UpdateButtons()
{
    if (m_loopEnumerate)
        return;
    if (CUIImageButton* next = NextButton())
        next->SetEnabled(IsOpen() || m_valueRange.y >= Step(m_value, 1));
    if (CUIImageButton* prev = PrevButton())
        prev->SetEnabled(IsOpen() || Step(m_value, -1) >= m_valueRange.x);
}

const char* CUIEnumList::GetScriptValue()
{
    return IntToText(m_value);
}

void CUIEnumList::SetScriptValue(const char* text)
{
    RHXi32 v = ReadInt(text);
    const RHXi32 low = m_valueRange.x, high = m_valueRange.y;
    // With one side open this still compares with -1, as the range's fitting rule does.
    if (!(low == kOpen && high == kOpen))
    {
        if (low >= std::min(v, high))
            v = low;
        else if (v >= high)
            v = high;
    }
    m_value = v;
}

// ---- Strip ----

RHXu32 CUIEnumList::CutPieces(const CGraphicImage* strip, CDynamicArray<CRectI>& pieces)
{
    pieces.Clear();
    if (!strip || strip->getWidth() == 0 || strip->getHeight() == 0)
        return 0;
    return CutBitmapArray(*strip, pieces);
}

bool CUIEnumList::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    if (m_enumerationType == PictureMode)
    {
        if (*m_enumImageFilename)
            m_texture.set(m_enumImageFilename, TextureKeepBitmap, true);
        if (m_texture.isNull())
            return false;
        if (m_pieces.Empty())
            CutPieces(m_texture->bitmap, m_pieces);
        if (m_pieces.Empty())
            return false;
        m_valueRange = {0, static_cast<RHXi32>(m_pieces.Count()) - 1};
    }
    m_value = m_valueRange.x;
    UpdateButtons();
    return true;
}

void CUIEnumList::OnSleep()
{
    m_texture.release();
    CUIControlBase::OnSleep();
}

void CUIEnumList::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    GSurface::clearModulateColor();
    const CPoint2I at{offset.x + m_enumValueBoundary.point.x, offset.y + m_enumValueBoundary.point.y};
    if (m_enumerationType == PictureMode)
    {
        if (m_texture.isNull())
            return;
        // Only the pieces there are have a picture.
        if (m_value >= 0 && static_cast<RHXu32>(m_value) < m_pieces.Count())
            GSurface::drawBitmapSR(m_texture, at, m_pieces[static_cast<RHXu32>(m_value)]);
    }
    else if (m_enumerationType == NumberMode)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_value);
        RenderJustifiedText(at.x, at.y, m_enumValueBoundary.extent.x, m_enumValueBoundary.extent.y, text);
    }
    RenderChildren(offset, updateRect);
}
