// The screen-effect manager, its frame copy and the script switches of its two effects.
#include "Graphics/Effects/ScreenFXManager.h"

#include <cstdlib>

#include "GamePlay/GameObjects/CameraHooks.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Script/Console/Console.h"

CScreenFXManager* gScreenFXManager = nullptr;

CScreenFXManager* CScreenFXManager::Create()
{
    if (!gScreenFXManager)
    {
        gScreenFXManager = new CScreenFXManager;
        gScreenFXManager->CreateDefaultEffects();
    }
    return gScreenFXManager;
}

void CScreenFXManager::Destroy()
{
    delete gScreenFXManager;
    gScreenFXManager = nullptr;
}

void CScreenFXManager::CreateDefaultEffects()
{
    if (!m_bloom)
    {
        m_bloom = new CBloomScreenFX;
        m_bloom->SetActive(false);
        m_effects.Append(m_bloom);
    }
    if (!m_motionBlur)
    {
        m_motionBlur = new CMotionBlurScreenFX;
        m_motionBlur->SetActive(false);
        m_effects.Append(m_motionBlur);
    }
}

void CScreenFXManager::Advance(RHXf32 dt)
{
    auto* node = m_effects.Head();
    while (node)
    {
        node->item->Advance(dt);
        if (node->item->IsFinished())
        {
            if (node->item == m_bloom)
                m_bloom = nullptr;
            if (node->item == m_motionBlur)
                m_motionBlur = nullptr;
            node = m_effects.RemoveAndDelete(node);
        }
        else
            node = node->next;
    }
    m_sinceCopy += dt;
    if (m_sinceCopy >= m_copyInterval)
    {
        m_sinceCopy -= m_copyInterval;
        m_copyPending = true;
    }
}

void CScreenFXManager::Render(const CRectI& rect)
{
    if (rect.extent.x <= 0 || rect.extent.y <= 0)
        return;
    // A texture of another size would take the copy only in part (or refuse it outside its
    // bounds); a new one is copied into at once.
    // A new texture holds no frame yet: the first pass, which would lay its black over the view,
    // waits for the copy.
    bool holdsFrame = true;
    if (!ScreenTextureFits(m_frameTexture, rect))
    {
        m_frameTexture = MakeScreenTexture(rect.extent.x, rect.extent.y);
        m_copyPending = true;
        holdsFrame = false;
    }
    if (m_frameTexture.isNull())
        return;
    if (holdsFrame)
        for (auto* node = m_effects.Head(); node; node = node->next)
            node->item->RenderBeforeCopy(m_frameTexture, rect);
    if (m_copyPending)
    {
        // The view's own area of the window (the lower-left corner for a view over the whole
        // window), as the bloom's copies read it.
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, m_frameTexture.getGLName());
        CopyViewIntoBoundTexture(rect);
        m_copyPending = false;
    }
    for (auto* node = m_effects.Head(); node; node = node->next)
        node->item->RenderAfterCopy(m_frameTexture, rect);
}

void CScreenFXManager::Release()
{
    m_frameTexture.release();
    if (m_bloom)
        m_effects.Remove(m_bloom);
    if (m_motionBlur)
        m_effects.Remove(m_motionBlur);
    delete m_bloom;
    delete m_motionBlur;
    m_bloom = nullptr;
    m_motionBlur = nullptr;
    // Effects added by others are the list's.
    for (auto* node = m_effects.Head(); node;)
        node = m_effects.RemoveAndDelete(node);
}

namespace
{
// The argument read as an integer, as the script engine converts text (a non-number is 0).
bool ArgumentSwitch(const char* text)
{
    return std::strtol(text, nullptr, 10) != 0;
}

void ScriptActiveBloom(CObjectBase*, RHXi32, const char** argv)
{
    if (gScreenFXManager && gScreenFXManager->GetBloom())
        gScreenFXManager->GetBloom()->SetActive(ArgumentSwitch(argv[1]));
}

void ScriptActiveBlur(CObjectBase*, RHXi32, const char** argv)
{
    if (gScreenFXManager && gScreenFXManager->GetMotionBlur())
        gScreenFXManager->GetMotionBlur()->SetActive(ArgumentSwitch(argv[1]));
}

void AdvanceGlobalManager(RHXf32 dt)
{
    if (gScreenFXManager)
        gScreenFXManager->Advance(dt);
}
} // namespace

void InstallScreenEffects()
{
    Con::addVoidFunction("ActiveBloom", ScriptActiveBloom, "ActiveBloom(enalbe)", 2, 2);
    Con::addVoidFunction("ActiveBlur", ScriptActiveBlur, "ActiveBlur(enalbe)", 2, 2);
    CameraHooks::SetScreenEffectsAdvance(AdvanceGlobalManager);
}
