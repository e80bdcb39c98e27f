// The special animated image: loops, the eight speed modes, the stop frame and the delayed callback.
#include "UI/Controls/UIAnimatedImSpecial.h"

#include <algorithm>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Controls/UIAnimatedImage.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIAnimatedImSpecial> CUIAnimatedImSpecial::sClassRecord("CUIAnimatedImSpecial");

namespace
{
constexpr const char* kClass = "CUIAnimatedImSpecial";
// SetImage frames keep their pixels and are clamped.
constexpr RHXu32 kImageTextureType = 1;

const CEnumTable::Row kSpeedModeRows[] = {
    {CUIAnimatedImSpecial::FrameFast, "framefast"},
    {CUIAnimatedImSpecial::LoopFast, "loopfast"},
    {CUIAnimatedImSpecial::FrameSlow, "frameslow"},
    {CUIAnimatedImSpecial::LoopSlow, "loopslow"},
    {CUIAnimatedImSpecial::FrameFastFusiform, "framefast_fusiform"},
    {CUIAnimatedImSpecial::LoopFastFusiform, "loopfast_fusiform"},
    {CUIAnimatedImSpecial::FrameSlowFusiform, "frameslow_fusiform"},
    {CUIAnimatedImSpecial::LoopSlowFusiform, "loopslow_fusiform"},
};
const CEnumTable kSpeedModeTable{8, kSpeedModeRows};

void ScriptSetAnimatedShow(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* image = dynamic_cast<CUIAnimatedImSpecial*>(object))
        image->SetAnimating(Con::textIsTrue(argv[2]));
}

void ScriptSetAniLoopStopAt(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* image = dynamic_cast<CUIAnimatedImSpecial*>(object))
        image->m_stopFrame = UIAnimationFrames::ClampIndex(Con::readInt(argv[2]));
}

void ScriptSetImage(CObjectBase* object, RHXi32, const char** argv)
{
    if (auto* image = dynamic_cast<CUIAnimatedImSpecial*>(object))
        image->SetImage(Con::readInt(argv[2]), argv[3]);
}
} // namespace

CUIAnimatedImSpecial::CUIAnimatedImSpecial()
{
    m_frameBaseName = gStringTable->Intern("");
    m_callback = m_frameBaseName;
}

CClassBase* CUIAnimatedImSpecial::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIAnimatedImSpecial::InitPersistFields()
{
    CUIImage::InitPersistFields();
    using C = CUIAnimatedImSpecial;
    CClassBase::AddField("Interval", TypeS32, OBJECT_FIELD_OFFSET(C, m_interval));
    CClassBase::AddField("count", TypeS32, OBJECT_FIELD_OFFSET(C, m_frameCount));
    CClassBase::AddField("strName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_frameBaseName));
    CClassBase::AddField("callback", TypeString, OBJECT_FIELD_OFFSET(C, m_callback));
    CClassBase::AddField("loopnum", TypeS32, OBJECT_FIELD_OFFSET(C, m_loopCount));
    CClassBase::AddField("stopat", TypeS32, OBJECT_FIELD_OFFSET(C, m_stopFrame));
    CClassBase::AddField("speed", TypeS32, OBJECT_FIELD_OFFSET(C, m_speedStep));
    CClassBase::AddField("callbackdetention", TypeS32, OBJECT_FIELD_OFFSET(C, m_callbackDelay));
    CClassBase::AddField("speedmode", TypeEnum, OBJECT_FIELD_OFFSET(C, m_speedMode), 1, &kSpeedModeTable);
}

void CUIAnimatedImSpecial::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "SetAnimatedShow", ScriptSetAnimatedShow, "aniimage.SetAnimatedShow(id)", 3, 3);
    Con::addVoidMethod(kClass, "SetAniLoopStopAt", ScriptSetAniLoopStopAt, "aniimage.SetAniLoopStopAt(num)", 3, 3);
    Con::addVoidMethod(kClass, "SetImage", ScriptSetImage, "aniimage.SetImage(idx, filename)", 4, 4);
}

void CUIAnimatedImSpecial::SetAnimating(bool animating)
{
    m_animating = animating;
    InvalidateSelf();
}

void CUIAnimatedImSpecial::ResetTiming()
{
    m_currentInterval = m_interval;
    m_lastTime = 0;
    m_loopsDone = 0;
}

void CUIAnimatedImSpecial::SetImage(RHXi32 index, const char* name)
{
    if (m_frames.SetFrame(index, name, kImageTextureType))
        InvalidateSelf();
}

bool CUIAnimatedImSpecial::OnWakeUp()
{
    if (!CUIImage::OnWakeUp())
        return false;
    SetActiveFlag(true);
    m_currentInterval = m_interval;
    m_currentFrame = 0;
    m_lastTime = GetGameTimeMs();
    // Counts and stop frames name frame slots: at most the last one.
    m_frameCount = UIAnimationFrames::ClampIndex(m_frameCount);
    m_stopFrame = UIAnimationFrames::ClampIndex(std::min(m_stopFrame, m_frameCount));
    m_frames.LoadBaseName(m_frameBaseName, m_frameCount, 0);
    return true;
}

void CUIAnimatedImSpecial::OnSleep()
{
    m_frames.ClearNames();
    m_currentFrame = 0;
    m_animating = false;
    CUIImage::OnSleep();
}

bool CUIAnimatedImSpecial::EndOfSequence()
{
    if (m_currentFrame < m_frameCount)
        return false;
    m_loopsDone += 1;
    m_currentFrame = 0;
    return true;
}

void CUIAnimatedImSpecial::Step(RHXu32 now, RHXi64 elapsed)
{
    m_currentFrame += 1;
    if (m_loopsDone >= m_loopCount && m_currentFrame >= m_stopFrame)
    {
        if (elapsed <= m_callbackDelay)
        {
            // The stop frame waits until the delay has passed since the last step.
            m_currentFrame = m_stopFrame;
            return;
        }
        // The callback may delete the image: the deletion waits for the guard.
        DispatchGuard guard;
        const char* callback = m_callback;
        if (*callback)
            RunScript(callback);
        if (*callback)
            m_currentFrame = m_stopFrame;
        m_animating = false;
        return;
    }
    const RHXi32 half = m_loopCount / 2;
    auto faster = [this] { m_currentInterval -= m_speedStep; };
    auto slower = [this] { m_currentInterval += m_speedStep; };
    switch (m_speedMode)
    {
    case FrameFast:
        faster();
        EndOfSequence();
        break;
    case FrameSlow:
        slower();
        EndOfSequence();
        break;
    case LoopFast:
        if (EndOfSequence())
            faster();
        break;
    case LoopSlow:
        if (EndOfSequence())
            slower();
        break;
    case FrameFastFusiform:
        m_loopsDone <= half ? faster() : slower();
        EndOfSequence();
        break;
    case FrameSlowFusiform:
        m_loopsDone <= half ? slower() : faster();
        EndOfSequence();
        break;
    case LoopFastFusiform:
        if (EndOfSequence())
            m_loopsDone <= half ? faster() : slower();
        break;
    case LoopSlowFusiform:
        if (EndOfSequence())
            m_loopsDone <= half ? slower() : faster();
        break;
    default:
        break;
    }
    m_lastTime = now;
}

void CUIAnimatedImSpecial::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!m_profileAcquired)
        AcquireProfileResources();
    if (!m_animating)
    {
        m_lastTime = 0;
        m_currentInterval = m_interval;
        m_loopsDone = 0;
        DrawAnimationFrame(m_frames.Texture(m_currentFrame), offset, m_extent);
        RenderChildren(offset, updateRect);
        return;
    }
    GSurface::clearModulateColor();
    InvalidateSelf();
    m_currentFrame = std::max(m_currentFrame, 0);
    DrawAnimationFrame(m_frames.Texture(m_currentFrame), offset, m_extent);
    RenderChildren(offset, updateRect);
    const RHXu32 now = GetGameTimeMs();
    // Unsigned: the clock wraps, and a reset lastTime of 0 means "due now".
    const RHXi64 elapsed = RHXi64(now - m_lastTime);
    if (elapsed < m_currentInterval)
        return;
    Step(now, elapsed);
}
