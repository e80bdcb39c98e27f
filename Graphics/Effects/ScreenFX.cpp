// The motion blur and the bloom passes over the copied world view.
#include "Graphics/Effects/ScreenFX.h"

#include <cstring>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/Display.h"
#include "Video/ShaderManager.h"

namespace
{
// The pass shaders' sampler units: pass 4 reads the glow from unit 0 and the frame from unit 1.
constexpr RHXi32 kGlowUnit = 0;
constexpr RHXi32 kSceneUnit = 1;

CRectI WholeRect(const CRectI& rect)
{
    CRectI source;
    source.Set(0, 0, rect.extent.x, rect.extent.y);
    return source;
}

} // namespace

CTextureRef MakeScreenTexture(RHXi32 width, RHXi32 height)
{
    CTextureRef texture;
    if (width <= 0 || height <= 0)
        return texture;
    auto* image = new CGraphicImage(RHXu32(width), RHXu32(height), false, RGB);
    std::memset(image->getBits(), 0, image->getByteSize());
    // The manager takes the image, also when it refuses it.
    texture.set(nullptr, image, TextureRegistered, true);
    return texture;
}

void CopyViewIntoBoundTexture(const CRectI& rect)
{
    RHXi32 clientWidth = 0, clientHeight = 0;
    Platform::GetWindowClientSize(clientWidth, clientHeight);
    GLFunctionTable& gl = GLActiveTable;
    gl.glReadBuffer(GL_BACK);
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rect.point.x, clientHeight - rect.point.y - rect.extent.y,
                           rect.extent.x, rect.extent.y);
}

bool ScreenTextureFits(const CTextureRef& texture, const CRectI& rect)
{
    return !texture.isNull() && RHXi32(texture->bitmapWidth) == rect.extent.x &&
           RHXi32(texture->bitmapHeight) == rect.extent.y;
}

void CScreenFX::RenderBeforeCopy(const CTextureRef&, const CRectI&) {}

void CScreenFX::RenderAfterCopy(const CTextureRef&, const CRectI&) {}

void CMotionBlurScreenFX::RenderBeforeCopy(const CTextureRef& frameTexture, const CRectI& rect)
{
    if (!m_active || frameTexture.isNull())
        return;
    // The blit reads the modulate colour; what the views draw afterwards gets theirs back.
    const CColorI modulate = GSurfaceState.modulateColor;
    const CColorI base = GSurfaceState.baseModulateColor;
    GSurface::setModulateColor(CColorF{1.0f, 1.0f, 1.0f, m_alpha});
    GSurface::drawBitmapStretchSR(frameTexture, rect, WholeRect(rect), kBitmapFlipY);
    GSurfaceState.modulateColor = modulate;
    GSurfaceState.baseModulateColor = base;
}

bool CBloomScreenFX::EnsureShaders()
{
    bool usable = true;
    for (RHXu32 pass = 0; pass < kPassCount; ++pass)
    {
        if (!m_shaders[pass])
            m_shaders[pass] = gCgShaderManager.createShader(kVertexProgram, kFragmentPrograms[pass]);
        // A pair whose files are missing or do not compile stays without a program until the
        // shaders are reloaded; it is not made again every frame.
        if (!m_shaders[pass] || m_shaders[pass]->program == 0)
            usable = false;
    }
    return usable;
}

void CBloomScreenFX::RenderAfterCopy(const CTextureRef& frameTexture, const CRectI& rect)
{
    if (!m_active || frameTexture.isNull() || rect.extent.x <= 0 || rect.extent.y <= 0)
        return;
    if (!ScreenTextureFits(m_bloomTexture, rect))
        m_bloomTexture = MakeScreenTexture(rect.extent.x, rect.extent.y);
    if (m_bloomTexture.isNull() || !EnsureShaders())
        return;

    GLFunctionTable& gl = GLActiveTable;
    GSurface::setModulateColor(CColorF{1.0f, 1.0f, 1.0f, 1.0f});
    const CRectI source = WholeRect(rect);
    const RHXf32 texelWidth = 1.0f / RHXf32(m_bloomTexture->paddedWidth);
    const RHXf32 texelHeight = 1.0f / RHXf32(m_bloomTexture->paddedHeight);

    // Passes 1 to 3: each draws its input over the view and copies the result into the bloom
    // texture, which the next pass reads.
    for (RHXu32 pass = 0; pass < 3; ++pass)
    {
        CCgShader* shader = m_shaders[pass];
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!gCgShaderManager.bindShader(shader))
            break;
        if (pass == 0)
        {
            gCgShaderManager.setSampler(shader, "scene", 0);
            gCgShaderManager.setParameter1f(shader, "threshold", kThreshold);
        }
        else
        {
            gCgShaderManager.setSampler(shader, "source", 0);
            gCgShaderManager.setParameter1f(shader, "texelSize", pass == 1 ? texelWidth : texelHeight);
        }
        GSurface::drawBitmapStretchSR(pass == 0 ? frameTexture : m_bloomTexture, rect, source, kBitmapFlipY);
        gl.glBindTexture(GL_TEXTURE_2D, m_bloomTexture.getGLName());
        CopyViewIntoBoundTexture(rect);
    }

    // Pass 4: the glow (unit 0) added onto the frame (unit 1).
    CCgShader* combine = m_shaders[3];
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (gCgShaderManager.bindShader(combine))
    {
        gCgShaderManager.setSampler(combine, "glow", kGlowUnit);
        gCgShaderManager.setSampler(combine, "scene", kSceneUnit);
        gCgShaderManager.setParameter1f(combine, "intensity", kIntensity);
        const bool multitexture = gl.glActiveTextureARB && gl.glClientActiveTextureARB;
        if (multitexture)
        {
            gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
            gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        }
        gl.glEnable(GL_TEXTURE_2D);
        gl.glBindTexture(GL_TEXTURE_2D, m_bloomTexture.getGLName());
        if (multitexture)
        {
            gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
            gl.glActiveTextureARB(GL_TEXTURE1_ARB);
            gl.glEnable(GL_TEXTURE_2D);
            gl.glBindTexture(GL_TEXTURE_2D, frameTexture.getGLName());
        }
        const RHXf32 w = RHXf32(frameTexture->paddedWidth), h = RHXf32(frameTexture->paddedHeight);
        const RHXf32 x0 = RHXf32(rect.point.x), y0 = RHXf32(rect.point.y);
        const RHXf32 x1 = x0 + RHXf32(rect.extent.x), y1 = y0 + RHXf32(rect.extent.y);
        gl.glDisable(GL_BLEND);
        gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        gl.glBegin(GL_TRIANGLE_FAN);
        gl.glTexCoord2f(x0 / w, y0 / h);
        gl.glVertex2f(x0, y1);
        gl.glTexCoord2f(x1 / w, y0 / h);
        gl.glVertex2f(x1, y1);
        gl.glTexCoord2f(x1 / w, y1 / h);
        gl.glVertex2f(x1, y0);
        gl.glTexCoord2f(x0 / w, y1 / h);
        gl.glVertex2f(x0, y0);
        gl.glEnd();
        if (multitexture)
        {
            gl.glDisable(GL_TEXTURE_2D);
            gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
            gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        }
        gl.glDisable(GL_TEXTURE_2D);
    }
    gCgShaderManager.unbindShader();
}
