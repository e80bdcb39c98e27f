// The one manager of the screen effects: it keeps a copy of the world view in a texture and runs
// every effect before and after that copy.
#pragma once

#include "Common/Types.h"
#include "Graphics/Effects/EffectList.h"
#include "Graphics/Effects/ScreenFX.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Rect.h"

class CScreenFXManager
{
  public:
    static constexpr RHXf32 kCopyInterval = 0.05f;

    CScreenFXManager() = default;
    ~CScreenFXManager() { Release(); }
    CScreenFXManager(const CScreenFXManager&) = delete;
    CScreenFXManager& operator=(const CScreenFXManager&) = delete;

    // The canvas's creation: makes the global manager with its default effects (a second call
    // keeps the first manager) and returns it.
    static CScreenFXManager* Create();
    // Shutdown: releases and deletes the global manager.
    static void Destroy();

    // The bloom, then the motion blur, each switched off, appended to the list.
    void CreateDefaultEffects();
    // Advances every effect, deleting those that have finished, and schedules the next frame copy
    // once copyInterval seconds have gathered.
    void Advance(RHXf32 dt);
    // After the world is drawn into rect (window pixels, y down, the 2-D clip set to it): the
    // effects' first pass, the frame copy when one is due, then their second pass. The textures
    // are made again whenever the rectangle's size changes (the first pass then waits for the
    // copy into the new one); a rectangle without area does nothing.
    void Render(const CRectI& rect);
    // Empties the frame texture, deletes the two default effects and clears the list.
    void Release();

    // Appends an effect, which the manager then owns.
    void AddEffect(CScreenFX* effect) { m_effects.Append(effect); }
    const CEffectList<CScreenFX>& GetEffects() const { return m_effects; }
    CBloomScreenFX* GetBloom() const { return m_bloom; }
    CMotionBlurScreenFX* GetMotionBlur() const { return m_motionBlur; }
    const CTextureRef& GetFrameTexture() const { return m_frameTexture; }
    bool IsCopyPending() const { return m_copyPending; }

  private:
    CEffectList<CScreenFX> m_effects;
    CTextureRef m_frameTexture;
    RHXf32 m_copyInterval = kCopyInterval;
    RHXf32 m_sinceCopy = 0.0f;
    bool m_copyPending = true;
    CBloomScreenFX* m_bloom = nullptr;
    CMotionBlurScreenFX* m_motionBlur = nullptr;
};

extern CScreenFXManager* gScreenFXManager;

// Start-up: the script functions "ActiveBloom" and "ActiveBlur" and the local player's per-frame
// advance of the global manager.
void InstallScreenEffects();
