// The bubble text: the bubble's holder, frame and label, opened on the canvas and closed again.
#include "UI/Chat/UIBubbleText.h"

#include <cstring>

#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UITextLabel.h"

CUIClass<CUIBubbleText> CUIBubbleText::sClassRecord("CUIBubbleText");

namespace
{
// The holder covers the screen it was designed for and stretches with the canvas.
constexpr CPoint2I kHolderExtent{640, 480};
constexpr CPoint2I kLabelPosition{2, 2};
constexpr CPoint2I kLabelExtent{296, 51};
constexpr RHXi32 kBubbleLayer = 0;

void BindProfile(CUIControlBase* control, const char* name)
{
    CUIStyle* profile = nullptr;
    if (CUIStyle::Find(name, profile))
        control->SetProfile(profile);
}
} // namespace

CClassBase* CUIBubbleText::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIBubbleText::OnMouseDown(const UIEvent& event)
{
    if (m_open)
        Close();
    else
        Open(event.point);
}

void CUIBubbleText::Open(const CPoint2I& point)
{
    auto* canvas = dynamic_cast<CUIMainWnd*>(GetCanvas());
    if (!canvas)
        return;
    auto* holder = new CUIControlBase;
    BindProfile(holder, kDialogProfile);
    holder->SetSizing(SizingStretch, SizingStretch);
    holder->SetRectRaw({0, 0}, kHolderExtent);
    auto* frame = new CUIControlBase;
    BindProfile(frame, kDialogProfile);
    auto* label = new CUITextLabel;
    BindProfile(label, kLabelProfile);
    label->SetRectRaw(kLabelPosition, kLabelExtent);
    if (!holder->Register() || !frame->Register() || !label->Register())
    {
        for (CUIControlBase* c : {holder, frame, static_cast<CUIControlBase*>(label)})
            if (c->IsAdded())
                c->DeleteObject();
            else
                delete c;
        return;
    }
    label->AssignText(GetText(), RHXu32(std::strlen(GetText())));
    frame->AddObject(label);
    holder->AddObject(frame);
    // The holder sits at the canvas origin: the click's canvas point is the frame's place in it.
    frame->SetRectRaw(point, {kFrameWidth, kFrameHeight});
    m_holder = holder;
    m_frame = frame;
    m_label = label;
    canvas->PushDialogControl(holder, kBubbleLayer);
    CaptureMouse();
    m_open = true;
}

void CUIBubbleText::Close()
{
    ReleaseMouse();
    CUIControlBase* holder = m_holder.Get();
    CUIControlBase* frame = m_frame.Get();
    CUITextLabel* label = m_label.Get();
    if (holder)
        if (auto* canvas = dynamic_cast<CUIMainWnd*>(holder->GetCanvas()))
            canvas->PopDialogControl(holder);
    if (frame && label && frame->IsMember(label))
        frame->RemoveObject(label);
    if (holder && frame && holder->IsMember(frame))
        holder->RemoveObject(frame);
    m_holder = nullptr;
    m_frame = nullptr;
    m_label = nullptr;
    // Closed from this control's own handler: the deletions wait until the dispatch returns.
    for (CUIControlBase* c : {holder, frame, static_cast<CUIControlBase*>(label)})
        if (c)
            c->DeleteWhenSafe();
    m_open = false;
}

void CUIBubbleText::OnSleep()
{
    if (m_open)
        Close();
    CUIText::OnSleep();
}

void CUIBubbleText::OnRemove()
{
    if (m_open)
        Close();
    CUIText::OnRemove();
}
