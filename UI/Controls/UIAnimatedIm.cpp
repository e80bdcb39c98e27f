// The staged animated image: stages, looping or a single pass, the end callback and the offset
// callback.
#include "UI/Controls/UIAnimatedIm.h"

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Controls/UIAnimatedImage.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIAnimatedIm> CUIAnimatedIm::sClassRecord("CUIAnimatedIm");

namespace
{
constexpr const char* kClass = "CUIAnimatedIm";
constexpr RHXu32 kImageTextureType = 1;
// Stage numbers run from 1; stage s plays from stages[s - 1] to just before stages[s].
constexpr RHXi32 kFirstStage = 1;

void ScriptSetAnimatedShow(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* image = dynamic_cast<CUIAnimatedIm*>(object))
        image->SetAnimating(Con::textIsTrue(argv[2]));
}

void ScriptSetImage(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* image = dynamic_cast<CUIAnimatedIm*>(object))
        image->SetImage(Con::readInt(argv[2]), argv[3]);
}

void ScriptSetAniOffset(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* image = dynamic_cast<CUIAnimatedIm*>(object))
        image->SetStage(Con::readInt(argv[2]));
}
} // namespace

CUIAnimatedIm::CUIAnimatedIm()
{
    m_frameBaseName = gStringTable->Intern("");
    m_callback = m_frameBaseName;
    m_offsetCallback = m_frameBaseName;
}

CClassBase* CUIAnimatedIm::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIAnimatedIm::InitPersistFields()
{
    CUIImage::InitPersistFields();
    using C = CUIAnimatedIm;
    CClassBase::AddField("Interval", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval));
    CClassBase::AddField("count", TypeS32, OBJECT_FIELD_OFFSET(C, m_frameCount));
    CClassBase::AddField("strName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_frameBaseName));
    CClassBase::AddField("loop", TypeBool, OBJECT_FIELD_OFFSET(C, m_loop));
    CClassBase::AddField("callback", TypeString, OBJECT_FIELD_OFFSET(C, m_callback));
    CClassBase::AddField("offset", TypeS32, OBJECT_FIELD_OFFSET(C, m_offset));
    CClassBase::AddField("offsetcallback", TypeString, OBJECT_FIELD_OFFSET(C, m_offsetCallback));
    CClassBase::AddField("AniStage", TypeBool, OBJECT_FIELD_OFFSET(C, m_useStages));
    CClassBase::AddField("Stage", TypeS32, OBJECT_FIELD_OFFSET(C, m_stages), UIAnimationFrames::kSlots);
}

void CUIAnimatedIm::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "SetAnimatedShow", ScriptSetAnimatedShow, "aniimage.SetAnimatedShow(id)", 3, 3);
    Con::addVoidMethod(kClass, "SetImage", ScriptSetImage, "aniimage.SetImage(idx, filename)", 4, 4);
    Con::addVoidMethod(kClass, "SetAniOffset", ScriptSetAniOffset, "aniimage.SetAniOffset(id)", 3, 3);
}

void CUIAnimatedIm::SetAnimating(bool animating)
{
    m_animating = animating;
    InvalidateSelf();
}

void CUIAnimatedIm::SetImage(RHXi32 index, const char* name)
{
    if (m_frames.SetFrame(index, name, kImageTextureType))
        InvalidateSelf();
}

bool CUIAnimatedIm::OnWakeUp()
{
    if (!CUIImage::OnWakeUp())
        return false;
    SetActiveFlag(true);
    m_currentFrame = -1;
    m_lastTime = GetGameTimeMs();
    m_frameCount = UIAnimationFrames::ClampIndex(m_frameCount);
    m_frames.LoadBaseName(m_frameBaseName, m_frameCount, 1);
    return true;
}

void CUIAnimatedIm::OnSleep()
{
    m_frames.ClearNames();
    CUIImage::OnSleep();
}

void CUIAnimatedIm::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!m_profileAcquired)
        AcquireProfileResources();
    // The callbacks may delete the image: the deletion waits for this guard.
    DispatchGuard guard;
    m_shownFrame = -1;
    if (!m_animating || !m_visible)
    {
        m_currentFrame = 0;
        return;
    }
    GSurface::clearModulateColor();
    const RHXu32 now = GetGameTimeMs();
    const RHXi64 elapsed = RHXi64(now - m_lastTime);
    if (m_currentStage < kFirstStage || m_currentStage > UIAnimationFrames::kLastSlot)
        m_currentStage = kFirstStage;
    const RHXi32 interval = UIAnimationFrames::StepInterval(m_interval);
    if (m_accumulated + elapsed < interval)
        m_accumulated += static_cast<RHXi32>(elapsed);
    else
    {
        m_currentFrame += 1;
        const RHXi32 start = m_useStages ? StageBound(m_currentStage - 1) : 0;
        const RHXi32 end = m_useStages ? StageBound(m_currentStage) : m_frameCount;
        if (m_offset != 0 && start + m_offset + m_currentFrame == end)
        {
            if (!m_loop && *m_offsetCallback)
                RunScript(m_offsetCallback);
        }
        else if (start + m_currentFrame >= end)
        {
            if (!m_loop)
            {
                // The pass is over: nothing is drawn and the clock stays where it was.
                const char* callback = m_callback;
                if (*callback)
                {
                    RunScript(callback);
                    m_currentFrame = -1;
                }
                return;
            }
            m_currentFrame = 0;
        }
        m_accumulated = static_cast<RHXi32>((m_accumulated + elapsed) % interval);
    }
    InvalidateSelf();
    m_currentFrame = std::max(m_currentFrame, 0);
    const RHXi32 frame = StageBound(m_currentStage - 1) + m_currentFrame;
    if (UIAnimationFrames::IsSlot(frame))
    {
        DrawAnimationFrame(m_frames.Texture(frame), offset, m_extent);
        m_shownFrame = frame;
    }
    RenderChildren(offset, updateRect);
    m_lastTime = now;
}
