// Drawing of a particle emitter: one render image per traversal, one quad per live particle
// (turned to the camera and spun, or stretched along a direction), the additive and alpha blends
// and the lit path on two texture units.
#include <cmath>

#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"

namespace
{
// The billboard corners in the camera's frame (x right, z up), in drawing order.
const CPoint3F kCorners[4] = {{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}};
const RHXf32 kBillboardTexCoords[8] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
const RHXf32 kOrientedTexCoords[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
// Degrees per second times milliseconds into radians.
constexpr RHXf32 kSpinFactor = 1.7453292e-5f;
// Sort kind of the particle images.
constexpr RHXi32 kParticleSortKind = 3;

CPoint3F Unit(CPoint3F p)
{
    p.NormalizeUnit();
    return p;
}
} // namespace

bool ParticleEmitter::ParticleQuad(const Particle* p, const CMatrixF& basis, const CPoint3F& camera,
                                   CPoint3F corners[4], RHXf32 texCoords[8]) const
{
    const RHXf32 w = p->size * 0.5f;
    if (m_emitterData && m_emitterData->orientParticles)
    {
        CPoint3F d = p->orientationAxis;
        if (m_emitterData->orientOnVelocity)
        {
            if (p->velocity.Len() == 0.0f)
                return false;
            d = p->velocity;
        }
        CPoint3F x = Unit(CPoint3F::Cross(p->position - camera, d)) * w;
        d = Unit(d) * w;
        const CPoint3F a = p->position - d;
        const CPoint3F b = p->position + d;
        corners[0] = a + x;
        corners[1] = a - x;
        corners[2] = b - x;
        corners[3] = b + x;
        for (RHXu32 i = 0; i < 8; ++i)
            texCoords[i] = kOrientedTexCoords[i];
        return true;
    }
    const RHXf32 angle = static_cast<RHXf32>(p->age) * p->spinSpeed * kSpinFactor;
    const RHXf32 s = std::sin(angle);
    const RHXf32 c = std::cos(angle);
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const CPoint3F& k = kCorners[i];
        const CPoint3F r{k.x * c - k.z * s, k.y, k.x * s + k.z * c};
        corners[i] = p->position + basis.MulP(r) * w;
    }
    for (RHXu32 i = 0; i < 8; ++i)
        texCoords[i] = kBillboardTexCoords[i];
    return true;
}

bool ParticleEmitter::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey) || !state || !state->IsObjectRendered(this))
        return false;
    InsertTranslucentImage(state, kParticleSortKind);
    return false;
}

void ParticleEmitter::SetupLighting(bool wanted)
{
    m_lightingInUse = wanted && gLightManagerPreferences.dynamicParticleSystemLighting;
    m_glLighting = m_lightingInUse;
    if (!m_lightingInUse)
        return;
    const GLFunctionTable& gl = GLActiveTable;
    if (m_whiteTexture.isNull())
        m_whiteTexture.set("Data/Effects/whiteNoAlpha", TextureWorld, false);
    if (gClientSceneGraph && gClientSceneGraph->GetLightManager())
        gClientSceneGraph->GetLightManager()->setupGLLighting(this);
    gl.glNormal3f(0.0f, 0.0f, 1.0f);
    if (!gl.glActiveTextureARB)
        return;
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, m_whiteTexture.isNull() ? 0 : m_whiteTexture.getGLName());
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_CONSTANT_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, GL_CONSTANT_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA);
    gl.glActiveTextureARB(GL_TEXTURE1_ARB);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, m_whiteTexture.isNull() ? 0 : m_whiteTexture.getGLName());
    CLightManager::setupModulate2X();
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_PREVIOUS_ARB);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
    gl.glActiveTextureARB(GL_TEXTURE0_ARB);
}

void ParticleEmitter::ApplyParticleColor(const Particle* p)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!m_lightingInUse)
    {
        gl.glColor4f(p->colour.r, p->colour.g, p->colour.b, p->colour.a);
        return;
    }
    const RHXf32 colour[4] = {p->colour.r, p->colour.g, p->colour.b, p->colour.a};
    gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    const bool allowed = p->dataBlock && p->dataBlock->allowLighting;
    if (allowed != m_glLighting)
    {
        if (allowed)
            gl.glEnable(GL_LIGHTING);
        else
        {
            gl.glDisable(GL_LIGHTING);
            // Doubled by unit 1 into full brightness.
            gl.glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        }
        m_glLighting = allowed;
    }
}

void ParticleEmitter::RenderBillboard(const Particle* p, const CPoint3F[4], const CMatrixF& basis, RHXf32)
{
    const GLFunctionTable& gl = GLActiveTable;
    CPoint3F corners[4];
    RHXf32 tex[8];
    if (!ParticleQuad(p, basis, {0.0f, 0.0f, 0.0f}, corners, tex))
        return;
    ApplyParticleColor(p);
    gl.glBegin(GL_QUADS);
    for (RHXu32 i = 0; i < 4; ++i)
    {
        gl.glTexCoord2f(tex[2 * i], tex[2 * i + 1]);
        gl.glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
    gl.glEnd();
}

void ParticleEmitter::RenderOriented(const Particle* p, const CPoint3F& camera)
{
    const GLFunctionTable& gl = GLActiveTable;
    CMatrixF unused;
    unused.Identity();
    CPoint3F corners[4];
    RHXf32 tex[8];
    if (!ParticleQuad(p, unused, camera, corners, tex))
        return;
    ApplyParticleColor(p);
    gl.glBegin(GL_QUADS);
    for (RHXu32 i = 0; i < 4; ++i)
    {
        gl.glTexCoord2f(tex[2 * i], tex[2 * i + 1]);
        gl.glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
    gl.glEnd();
}

void ParticleEmitter::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glMatrixMode || !gl.glBlendFunc || !m_emitterData)
        return;
    const CRectI viewport = GSurface::getViewport();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    GSurface::multWorldMatrix(GetTransform());

    CMatrixF basis;
    GSurface::getWorldMatrix(basis);
    // The transpose of the modelview turns the camera's axes back into the world's.
    basis.Transpose();

    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.glDepthMask(GL_FALSE);

    bool anyLit = false;
    for (const Particle* p = m_particles; p && !anyLit; p = p->next)
        anyLit = p->dataBlock && p->dataBlock->allowLighting;
    SetupLighting(anyLit);

    const CPoint3F camera = state ? state->GetCamera() : CPoint3F{0.0f, 0.0f, 0.0f};
    bool invAlpha = false;
    for (const Particle* p = m_particles; p; p = p->next)
    {
        const CParticleData* d = p->dataBlock;
        if (!d)
            continue;
        if (d->useInvAlpha != invAlpha)
        {
            gl.glBlendFunc(GL_SRC_ALPHA, d->useInvAlpha ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
            invAlpha = d->useInvAlpha;
        }
        RHXu32 glName = 0;
        // With no frame loaded no frame can be chosen: no texture then.
        if (d->animateTexture)
        {
            if (d->numFrames > 0)
            {
                const RHXu32 frame =
                    static_cast<RHXu32>(static_cast<RHXf32>(d->framesPerSec) * static_cast<RHXf32>(p->age) * 0.001f) %
                    static_cast<RHXu32>(d->numFrames);
                if (frame < CParticleData::kMaxTextures && !d->GetTexture(frame).isNull())
                    glName = d->GetTexture(frame).getGLName();
            }
        }
        else if (!d->GetTexture(0).isNull())
            glName = d->GetTexture(0).getGLName();
        gl.glBindTexture(GL_TEXTURE_2D, glName);
        if (m_emitterData->orientParticles)
            RenderOriented(p, camera);
        else
            RenderBillboard(p, kCorners, basis, kSpinFactor);
    }

    if (m_lightingInUse)
    {
        if (gClientSceneGraph && gClientSceneGraph->GetLightManager())
            gClientSceneGraph->GetLightManager()->resetGLLights();
        if (gl.glActiveTextureARB)
        {
            gl.glActiveTextureARB(GL_TEXTURE1_ARB);
            CLightManager::resetModulate2X();
            gl.glDisable(GL_TEXTURE_2D);
            gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        }
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.glDisable(GL_LIGHTING);
    }

    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDepthMask(GL_TRUE);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    GSurface::setViewport(viewport);
}
