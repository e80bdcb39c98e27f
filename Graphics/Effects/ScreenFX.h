// The full-screen effects laid over the finished world view: the base effect, the motion blur and
// the bloom.
#pragma once

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Rect.h"

struct CCgShader;

// An effect the screen-effect manager runs every frame: once before and once after it copies the
// frame into its texture. The base effect is finished once its duration has run.
class CScreenFX
{
  public:
    CScreenFX() = default;
    CScreenFX(const CScreenFX&) = delete;
    CScreenFX& operator=(const CScreenFX&) = delete;
    virtual ~CScreenFX() = default;

    virtual bool IsFinished() const { return m_elapsed >= m_duration; }
    virtual void SetDuration(RHXf32 seconds) { m_duration = seconds; }
    virtual void Advance(RHXf32 dt) { m_elapsed += dt; }
    // frameTexture holds a recent copy of the view; rect is the view in window pixels (y down).
    virtual void RenderBeforeCopy(const CTextureRef& frameTexture, const CRectI& rect);
    virtual void RenderAfterCopy(const CTextureRef& frameTexture, const CRectI& rect);

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    RHXf32 GetElapsed() const { return m_elapsed; }
    RHXf32 GetDuration() const { return m_duration; }

  protected:
    RHXf32 m_elapsed = 0.0f;
    RHXf32 m_duration = 8.0f;
    bool m_active = true;
};

// Lays the last copied frame over the new one at alpha; the blended-in frame becomes part of the
// next copy, so a moving object's trail decays geometrically (alpha, alpha^2, ...).
class CMotionBlurScreenFX : public CScreenFX
{
  public:
    static constexpr RHXf32 kDefaultAlpha = 0.2f;

    bool IsFinished() const override { return false; }
    void RenderBeforeCopy(const CTextureRef& frameTexture, const CRectI& rect) override;

    void SetAlpha(RHXf32 alpha) { m_alpha = alpha; }
    RHXf32 GetAlpha() const { return m_alpha; }

  private:
    RHXf32 m_alpha = kDefaultAlpha;
};

// Four shader passes over the copied frame: the bright parts, blurred across, blurred down, then
// added onto the frame. One texture holds every intermediate image: the back buffer is copied into
// it after each pass.
class CBloomScreenFX : public CScreenFX
{
  public:
    static constexpr RHXu32 kPassCount = 4;
    static constexpr const char* kVertexProgram = "bloom_vp11.cg";
    static constexpr const char* kFragmentPrograms[kPassCount] = {"bloom1_fp11.cg", "bloom2_fp11.cg",
                                                                 "bloom3_fp11.cg", "bloom4_fp11.cg"};
    // What the programs are given: the luminance the bright pass keeps above, and the strength
    // with which the glow is added.
    static constexpr RHXf32 kThreshold = 0.6f;
    static constexpr RHXf32 kIntensity = 1.0f;

    bool IsFinished() const override { return false; }
    void Advance(RHXf32) override {}
    void RenderAfterCopy(const CTextureRef& frameTexture, const CRectI& rect) override;

    const CTextureRef& GetBloomTexture() const { return m_bloomTexture; }
    CCgShader* GetShader(RHXu32 pass) const { return m_shaders[pass]; }
    // Empties the bloom texture (the manager does so when the view changes size).
    void ReleaseTexture() { m_bloomTexture.release(); }

  private:
    // Creates the missing pass shaders; false when any pass has no usable program.
    bool EnsureShaders();

    CTextureRef m_bloomTexture;
    CCgShader* m_shaders[kPassCount] = {};
};

// A zero-filled RGB texture of the size without mip levels, registered without a name; empty when
// the texture manager refuses it or the size has no area.
CTextureRef MakeScreenTexture(RHXi32 width, RHXi32 height);
// Whether the texture was made for a view of the rectangle's size.
bool ScreenTextureFits(const CTextureRef& texture, const CRectI& rect);
// Copies the view's area of the back buffer into the bound texture's lower-left corner (row 0 is
// the view's bottom row).
void CopyViewIntoBoundTexture(const CRectI& rect);
