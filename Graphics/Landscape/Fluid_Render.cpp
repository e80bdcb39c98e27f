// The water surface's drawing: the per-frame drift, then the shader path, the two-unit path or the
// single-texture path over the shared buffers, the fog pass and the wire-frame overlay.
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Landscape/Fluid.h"
#include "Graphics/Landscape/Sky/DayNightCycle.h"
#include "Graphics/Landscape/WaterObject.h"
#include "Platform/Clock.h"
#include "UI/GameView/UIWaterReflection.h"
#include "Video/ShaderManager.h"

namespace
{
CCgShader* gWaterShader = nullptr;
bool gWaterShaderMade = false;

constexpr GLsizei kStride = sizeof(FluidVertex);
constexpr RHXf32 kLayerTurn = 30.0f;           // degrees between the two texture layers
constexpr RHXf32 kSpecularScale = 0.2f;        // repeats of the specular mask against the surface
constexpr RHXf32 kSingleTextureSquares = 6.0f; // the single-texture path repeats every 6 squares

bool MultitextureUsable()
{
    return gGLExtensionFlags.hasMultitexture && !gGLConfig.disableARBMultitexture &&
           GLActiveTable.glActiveTextureARB != nullptr && GLActiveTable.glClientActiveTextureARB != nullptr;
}

bool CompiledArraysUsable()
{
    return gGLExtensionFlags.hasCompiledVertexArray && !gGLConfig.disableEXTCompiledVertexArray &&
           GLActiveTable.glLockArraysEXT != nullptr && GLActiveTable.glUnlockArraysEXT != nullptr;
}

const FluidVertex* V()
{
    return Fluid::vertices();
}

void Draw()
{
    GLActiveTable.glDrawElements(GL_TRIANGLES, GLsizei(Fluid::indexCount()), GL_UNSIGNED_INT, Fluid::indices());
}

void SelectUnit(RHXu32 unit)
{
    GLFunctionTable& gl = GLActiveTable;
    if (gl.glActiveTextureARB)
    {
        gl.glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB + unit);
    }
}

// A unit with a texture (GL name 0 for an empty handle), a coordinate set and modulate.
void BindUnit(RHXu32 unit, RHXu32 glName, const RHXf32* coords)
{
    GLFunctionTable& gl = GLActiveTable;
    SelectUnit(unit);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, glName);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, kStride, coords);
}

void ReleaseUnit(RHXu32 unit)
{
    GLFunctionTable& gl = GLActiveTable;
    SelectUnit(unit);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_TEXTURE_2D);
}

// The current unit's texture matrix saved, then set to the drift (optionally turned first).
void PushTextureMatrix(bool turn, RHXf32 dx, RHXf32 dy)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_TEXTURE);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    if (turn)
        gl.glRotatef(kLayerTurn, 0.0f, 0.0f, 1.0f);
    gl.glTranslatef(dx, dy, 0.0f);
}

void PopTextureMatrix()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_TEXTURE);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
}

void ColourArray(const RHXf32* colours)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glColorPointer(4, GL_FLOAT, kStride, colours);
}

void NoColourArray()
{
    GLActiveTable.glDisableClientState(GL_COLOR_ARRAY);
}

void FogPass()
{
    GLFunctionTable& gl = GLActiveTable;
    for (RHXi32 unit = 2; unit >= 0; --unit)
        if (unit == 0 || gl.glActiveTextureARB)
        {
            SelectUnit(RHXu32(unit));
            gl.glDisable(GL_TEXTURE_2D);
        }
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    ColourArray(&V()->fogR);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Draw();
    NoColourArray();
}
} // namespace

CCgShader* waterShader()
{
    return gWaterShader;
}

void Fluid::render(bool* underwater)
{
    GLFunctionTable& gl = GLActiveTable;
    bool under = false;
    m_time = RHXf32(GetGameTimeMs()) / 1000.0f - m_startTime;
    buildGeometry(&under);
    if (underwater)
        *underwater = under;
    computeSpecular(IWaterLightSource::Get().GetLightDirection());
    if (Fluid::indexCount() == 0 || !gl.glDrawElements)
        return;

    RHXf32 driftX, driftY;
    if (m_shading.useDepthMask)
    {
        const RHXf32 angle = m_shading.flowAngle * 3.1415927f * 0.0055555557f;
        const RHXf32 amount = m_shading.flowRate * m_time;
        m_flowOffsetX = std::cos(angle) * amount;
        m_flowOffsetY = std::sin(angle) * amount;
        driftX = m_flowOffsetX;
        driftY = m_flowOffsetY;
    }
    else
    {
        driftX = m_time * 0.02f;
        driftY = std::cos(std::fmod(m_time * 0.7853982f, 6.2831855f)) * 0.03f;
    }

    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, kStride, &V()->x);

    if (m_wireFrame)
    {
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
        Draw();
        gl.glDisable(GL_BLEND);
        gl.glEnable(GL_DEPTH_TEST);
        gl.glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        Draw();
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

    // The triangles wind counter-clockwise seen from above: from above the back faces go, from
    // below the front faces.
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(under ? GL_FRONT : GL_BACK);
    const CTextureRef& environment = m_textures[under ? EnvMapUnderTexture : EnvMapOverTexture];

    if (!gWaterShaderMade)
    {
        gWaterShaderMade = true;
        gWaterShader = gCgShaderManager.createShader("water_vp11.cg", "water_fp20.cg");
    }

    if (!MultitextureUsable())
        renderSingleTexture(driftX, driftY, environment);
    else
    {
        const bool locked = CompiledArraysUsable();
        if (locked)
            gl.glLockArraysEXT(0, GLsizei(Fluid::vertexCount()));
        m_shading.surfaceOpacity = 1.0f;
        const bool shaders = gGLExtensionFlags.maxTextureUnits > 3 && gWaterShader && gWaterShader->program != 0 &&
                             gCgShaderManager.vertexProfile != kShaderProfileUnknown &&
                             gCgShaderManager.fragmentProfile != kShaderProfileUnknown;
        if (shaders)
            renderShader(driftX, driftY, under);
        else
            renderTwoUnits(driftX, driftY, environment);
        FogPass();
        gl.glMatrixMode(GL_MODELVIEW);
        if (locked)
            gl.glUnlockArraysEXT();
    }

    gl.glCullFace(GL_BACK);
    gl.glDisable(GL_CULL_FACE);
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_BLEND);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Fluid::renderShader(RHXf32 driftX, RHXf32 driftY, bool under)
{
    GLFunctionTable& gl = GLActiveTable;
    const FluidVertex* v = V();
    gl.glColor4f(1.0f, 1.0f, 1.0f, m_shading.surfaceOpacity);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Unit 0: the reflection view's picture while the eye is above the water, else the
    // environment map seen from above.
    RHXu32 unit0 = m_textures[EnvMapOverTexture].getGLName();
    RHXf32 ratioX = 1.0f, ratioY = 1.0f;
    CUIWaterReflection* view = CUIWaterReflection::GetReflectionView();
    if (view && view->IsVisible() && !view->GetReflectionTexture().isNull() && !under)
    {
        const CTextureRef& reflection = view->GetReflectionTexture();
        unit0 = reflection.getGLName();
        const CTextureEntry* e = reflection.getEntry();
        if (e->uploadWidth && e->uploadHeight)
        {
            ratioX = RHXf32(e->bitmapWidth) / RHXf32(e->uploadWidth);
            ratioY = RHXf32(e->bitmapHeight) / RHXf32(e->uploadHeight);
        }
    }
    BindUnit(0, unit0, &v->surfaceU);
    PushTextureMatrix(false, driftX, driftY);
    BindUnit(1, m_textures[NormalMapTexture].getGLName(), &v->surfaceU);
    PushTextureMatrix(true, m_shading.surfaceParallax * driftX, m_shading.surfaceParallax * driftY);
    BindUnit(2, m_textures[DepthMaskTexture].getGLName(), &v->blockU);
    gl.glMatrixMode(GL_MODELVIEW);

    GLfloat modelView[16], projection[16], mvp[16];
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    gl.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (RHXi32 c = 0; c < 4; ++c)
        for (RHXi32 r = 0; r < 4; ++r)
        {
            RHXf32 sum = 0.0f;
            for (RHXi32 k = 0; k < 4; ++k)
                sum += projection[k * 4 + r] * modelView[c * 4 + k];
            mvp[c * 4 + r] = sum;
        }
    // The inverse transpose of the model-view (column-major in and out).
    CMatrixF inverse;
    for (RHXi32 r = 0; r < 4; ++r)
        for (RHXi32 c = 0; c < 4; ++c)
            inverse(r, c) = modelView[c * 4 + r];
    inverse.Inverse();
    GLfloat inverseTranspose[16];
    for (RHXi32 r = 0; r < 4; ++r)
        for (RHXi32 c = 0; c < 4; ++c)
            inverseTranspose[c * 4 + r] = inverse(c, r);

    CCgShaderManager& m = gCgShaderManager;
    const CCgShader* s = gWaterShader;
    m.bindShader(s);
    m.setParameterMatrix4f(s, "ModelViewProj", mvp);
    m.setParameterMatrix4f(s, "ModelView", modelView);
    m.setParameterMatrix4f(s, "ModelViewIT", inverseTranspose);
    m.setParameter3f(s, "EyePos", m_eyeX, m_eyeY, m_eyeZ);
    m.setParameter2f(s, "BaseDrift", driftX, driftY);
    m.setParameter1f(s, "SurfaceParallax", m_shading.surfaceParallax);
    m.setParameter2f(s, "TextureRatio", ratioX, ratioY);
    m.setParameter3f(s, "WaterColor", m_shading.waterColor[0], m_shading.waterColor[1], m_shading.waterColor[2]);
    m.setSampler(s, "reflectMap", 0);
    m.setSampler(s, "normalMap", 1);
    m.setSampler(s, "depthMask", 2);
    Draw();
    m.unbindShader();

    ReleaseUnit(2);
    SelectUnit(1);
    PopTextureMatrix();
    ReleaseUnit(1);
    SelectUnit(0);
    PopTextureMatrix();
    ReleaseUnit(0);
}

void Fluid::renderTwoUnits(RHXf32 driftX, RHXf32 driftY, const CTextureRef& environment)
{
    GLFunctionTable& gl = GLActiveTable;
    const FluidVertex* v = V();
    CDayNightCycle* cycle = gDayNightCycle;
    const bool daylight = cycle && cycle->active;
    const RHXu32 depthMask = m_textures[DepthMaskTexture].getGLName();
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glColor4f(1.0f, 1.0f, 1.0f, m_shading.surfaceOpacity);
    if (daylight)
        cycle->applyMaterial(1.0f);

    // One pass: unit 0 as given, unit 1 the mask, both released after.
    auto pass = [&](RHXu32 texture, const RHXf32* coords, bool turn, RHXf32 dx, RHXf32 dy, RHXu32 mask)
    {
        BindUnit(1, mask, &v->blockU);
        BindUnit(0, texture, coords);
        PushTextureMatrix(turn, dx, dy);
        gl.glMatrixMode(GL_MODELVIEW);
        Draw();
        SelectUnit(0);
        PopTextureMatrix();
    };
    pass(m_textures[SurfaceTexture].getGLName(), &v->surfaceU, false, driftX, driftY, depthMask);
    pass(m_textures[SurfaceTexture].getGLName(), &v->surfaceU, true, m_shading.surfaceParallax * driftX,
         m_shading.surfaceParallax * driftY, depthMask);
    if (daylight)
        cycle->applyMaterial(1.0f);
    pass(m_textures[ShoreTexture].getGLName(), &v->shoreU, false, driftX, driftY,
         m_textures[ShoreMaskTexture].getGLName());
    if (daylight)
        cycle->resetMaterial();

    // Specular: the mask turned and scaled, added by the per-vertex highlight.
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    ColourArray(&v->specR);
    BindUnit(1, depthMask, &v->blockU);
    BindUnit(0, m_textures[SpecularMaskTexture].getGLName(), &v->surfaceU);
    gl.glMatrixMode(GL_TEXTURE);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glRotatef(kLayerTurn, 0.0f, 0.0f, 1.0f);
    gl.glScalef(kSpecularScale, kSpecularScale, kSpecularScale);
    gl.glMatrixMode(GL_MODELVIEW);
    Draw();
    SelectUnit(0);
    PopTextureMatrix();
    NoColourArray();

    if (m_shading.envMapIntensity > 0.0f)
    {
        ColourArray(&v->r);
        BindUnit(1, depthMask, &v->blockU);
        BindUnit(0, environment.getGLName(), &v->reflectU);
        Draw();
        NoColourArray();
    }
    ReleaseUnit(1);
    ReleaseUnit(0);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Fluid::renderSingleTexture(RHXf32 driftX, RHXf32 driftY, const CTextureRef& environment)
{
    GLFunctionTable& gl = GLActiveTable;
    const FluidVertex* v = V();
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const RHXf32 repeat = 1.0f / (kSingleTextureSquares * RHXf32(m_squareSize));
    const GLfloat sPlane[4] = {repeat, 0.0f, 0.0f, 0.0f};
    const GLfloat tPlane[4] = {0.0f, repeat, 0.0f, 0.0f};
    gl.glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    gl.glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    gl.glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
    gl.glTexGenfv(GL_T, GL_OBJECT_PLANE, tPlane);
    gl.glEnable(GL_TEXTURE_GEN_S);
    gl.glEnable(GL_TEXTURE_GEN_T);
    gl.glBindTexture(GL_TEXTURE_2D, m_textures[SurfaceTexture].getGLName());
    gl.glColor4f(1.0f, 1.0f, 1.0f, m_shading.surfaceOpacity);
    PushTextureMatrix(false, driftX, driftY);
    gl.glMatrixMode(GL_MODELVIEW);
    Draw();
    gl.glMatrixMode(GL_TEXTURE);
    gl.glRotatef(kLayerTurn, 0.0f, 0.0f, 1.0f);
    gl.glTranslatef(m_shading.surfaceParallax * driftX, m_shading.surfaceParallax * driftY, 0.0f);
    gl.glMatrixMode(GL_MODELVIEW);
    Draw();
    PopTextureMatrix();
    gl.glDisable(GL_TEXTURE_GEN_S);
    gl.glDisable(GL_TEXTURE_GEN_T);

    CDayNightCycle* cycle = gDayNightCycle;
    RHXf32 a = m_shading.envMapIntensity;
    if (cycle && cycle->active)
        a = (cycle->lightColor.r + cycle->lightColor.g + cycle->lightColor.b) / 3.0f;
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glColor4f(1.0f, 1.0f, 1.0f, a);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, kStride, &v->reflectU);
    gl.glBindTexture(GL_TEXTURE_2D, environment.getGLName());
    Draw();
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisable(GL_TEXTURE_2D);

    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ColourArray(&v->fogR);
    Draw();
    NoColourArray();
}
